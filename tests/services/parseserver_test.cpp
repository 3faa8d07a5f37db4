// The cloud client against a real Parse Server (tests/kit/parse), started by
// the test command on the test PostgreSQL server and seeded with partners,
// minimum prices, messages, shared goods, the MRCDate parameter and the users
// "cashier" and "other".
#include "services/syncdatamodule.h"

#include "core/net/curlhandle.h"
#include "core/net/restdatamodule.h"
#include "core/settings/deployment.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>

using json = nlohmann::ordered_json;

namespace {

// Each test talks to the live server through a deployment.ini and a trusted certificate set up
// here. Both settings are global, and TearDown resets them; googletest calls it even after a
// skipped or failed SetUp.
class ParseServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Six fields joined by "|": server URL, application id, REST key, master key, certificate
        // file, mail log. An unset variable splits into one empty part, so the size is 1 and the
        // check below catches it.
        const QStringList parts = QString::fromLocal8Bit(qgetenv("MIRVALT_TEST_PARSE")).split(u'|');
        if (parts.size() < 6) {
            // Any non-empty value turns the missing server from a skip into a failure, so a run
            // that must cover these tests cannot pass without them. Both macros return from SetUp.
            if (!qgetenv("MIRVALT_TEST_REQUIRE_SERVERS").isEmpty())
                FAIL() << "MIRVALT_TEST_PARSE is not set: the test command starts the Parse Server";
            GTEST_SKIP() << "no Parse Server (MIRVALT_TEST_PARSE)";
        }
        url = parts[0];
        masterKey = parts[3];
        mailLog = parts[5];
        QFile cert(parts[4]);
        ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
        TCurlHandle::SetTestTrustedCertificate(cert.readAll());
        QFile ini(dir.filePath("deployment.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[CLOUD]\nServerURL=" + url + "\nApplicationId=" + parts[1] + "\nRESTAPIKey=" + parts[2] + "\n")
                      .toUtf8());
        // Closing flushes the text to disk before the file name is handed to TDeployment.
        ini.close();
        TDeployment::SetFileName(ini.fileName());
    }
    void TearDown() override
    {
        TDeployment::SetFileName(QString());
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
    }
    // What an administrator sees with the master key.
    json admin(const QString &resource)
    {
        TRestDataModule rest;
        rest.SetBaseURL(url + u'/' + resource);
        rest.SetMethod(TRESTRequestMethod::rmGET);
        rest.AddParameter("X-Parse-Application-Id", "mirvalt-test", TRESTRequestParameterKind::pkHTTPHEADER);
        rest.AddParameter("X-Parse-Master-Key", masterKey, TRESTRequestParameterKind::pkHTTPHEADER);
        rest.Execute();
        return rest.JSONValue() ? *rest.JSONValue() : json();
    }

    kit::SettingsScope settings;
    kit::TempDir dir;
    QString url, masterKey, mailLog;
    // Built with the fixture, before SetUp names the ini file, so the tests rely on the cloud
    // settings being read later than construction.
    TSyncDataModule client;
};

} // namespace

TEST_F(ParseServerTest, LoginReadsTheUsersDetailsAndOnlyExactTrueGrants)
{
    // The seeded name is "cashier": the login must work in another letter case, and UserName must
    // hold the spelling given here.
    client.LoginUser("Cashier", "secret");
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_FALSE(client.UserObjectId().isEmpty());
    EXPECT_EQ(client.UserInfo.UserName, "Cashier");
    EXPECT_EQ(client.UserInfo.email, "cashier@example.org");
    EXPECT_EQ(client.UserInfo.PartnerCod, "Вескадо");
    EXPECT_TRUE(client.UserInfo.CanEdit);
    EXPECT_FALSE(client.UserInfo.CanCreate);   // "True"
    client.Logout();
    EXPECT_FALSE(client.isLoggedIn());
    try {
        client.LoginUser("cashier", "wrong");
        ADD_FAILURE() << "a wrong password logged in";
    } catch (const TCloudError &e) {
        // Parse's code for a wrong user name or password.
        EXPECT_EQ(e.Code, 101);
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
}

TEST_F(ParseServerTest, ServiceReadGivesThePartnersRecordsForTheUserAndForAll)
{
    std::vector<TCloudMessage> list;
    ASSERT_TRUE(client.GetNewCloudMessages("Вескадо", "7", list));
    QStringList texts;
    for (const TCloudMessage &m : list)
        texts << m.fmessage;
    // Sorted because the order of the messages is not part of what is checked. The date below is
    // taken from the unsorted list.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Для всех", "Для кассира 7"}));
    // The server's time is UTC while the message carries local time, hence the conversion of 11:05
    // UTC.
    EXPECT_EQ(list.front().fmessageDate, QDateTime(QDate(2024, 12, 25), QTime(11, 5), Qt::UTC).toLocalTime());
    // Without a partner the call reports false instead of reading messages for everybody.
    EXPECT_FALSE(client.GetNewCloudMessages("", "7", list));
}

TEST_F(ParseServerTest, MinimumPricesPartnersParametersAndSharedGoods)
{
    std::vector<TAlcoMRCInfo> prices;
    ASSERT_TRUE(client.GetAlcoMRCInfoList(prices));
    ASSERT_EQ(prices.size(), 3u);
    // One stored record is spread over several prices: the first keeps the record's id, and the
    // others add "_" and their product code, as in id + "_229" for code 229. This keeps the ids
    // unique within the list.
    const QString id = prices[0].objectId;
    EXPECT_EQ(prices[1].objectId, id + "_212");
    EXPECT_EQ(prices[2].objectId, id + "_229");
    EXPECT_EQ(prices[2].ProductVCode, "229");
    EXPECT_EQ(prices[2].Price, Currency::fromString("349.5"));

    TPartnerInfo partner;
    // Set beforehand to prove that reading a partner leaves this field alone.
    partner.fSuperPass = "deployment";
    // An unknown partner is no failure: the default partner's record is returned with true.
    ASSERT_TRUE(client.GetPartnerInfo("Никто", partner));
    EXPECT_EQ(partner.fPartnerName, "Партнёр по умолчанию");
    EXPECT_EQ(partner.fSuperPass, "deployment");   // never the cloud's
    ASSERT_TRUE(client.GetPartnerInfo("Вескадо", partner));
    EXPECT_EQ(partner.fSupportMail, "help@example.org");

    QDateTime mrc;
    ASSERT_TRUE(client.GetServerParam("MRCDate", mrc));
    // QDateTime compares moments, so this holds whichever time zone the returned value is
    // expressed in.
    EXPECT_EQ(mrc, QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC));

    TCloudProductInfo info;
    ASSERT_TRUE(client.GetCloudProductInfo("4600000000015", info));
    EXPECT_EQ(info.name, "Пиво облачное");
    EXPECT_EQ(info.productType, 2);
    EXPECT_EQ(info.AlcCodes, QStringList{"0123"});
    EXPECT_FALSE(client.GetCloudProductInfo("4600000000022", info));
}

TEST_F(ParseServerTest, StatusReportIsOneObjectCreatedThenUpdated)
{
    TMonitorInfo info;
    info.fuserCod = "монитор-1";
    info.fdiscSpace = 100;
    // The first call finds fobjectId empty, creates the object and writes the new id back into
    // info. The second call sends that id and so updates the same object; a changed id would mean
    // a second record.
    ASSERT_TRUE(client.SendMonitoring(info));
    ASSERT_FALSE(info.fobjectId.isEmpty());
    const QString id = info.fobjectId;
    info.fdiscSpace = 50;
    ASSERT_TRUE(client.SendMonitoring(info));
    EXPECT_EQ(info.fobjectId, id);
    const json stored = admin("classes/Monitor/" + id);
    EXPECT_EQ(stored["discSpace"], 50);
    EXPECT_EQ(stored["userCod"], "монитор-1");
}

TEST_F(ParseServerTest, ACreatedCardIsTheUsersAloneAndClassesAreNotMadeByClients)
{
    client.LoginUser("cashier", "secret");
    TProductInfo card;
    card.fShortName = "Только мой";
    card.fBarcodes = {"4600000000039"};
    // Fills in card.fObjectId, which every later step of this test uses to address the record.
    ASSERT_TRUE(client.CreateProductInfo(card));
    std::unique_ptr<TProductInfo> read;
    ASSERT_TRUE(client.GetProductInfo(card.fObjectId, read));
    EXPECT_EQ(read->fShortName, "Только мой");
    EXPECT_EQ(read->fUserID, client.UserObjectId());

    TSyncDataModule other;
    other.LoginUser("other", "secret");
    // A foreign card looks as if it did not exist: reading gives false and the list leaves it out,
    // whereas the attempt to change it below throws.
    EXPECT_FALSE(other.GetProductInfo(card.fObjectId, read));
    const json page = other.QueryUserProducts(QString(), 0);
    EXPECT_TRUE(std::none_of(page.begin(), page.end(),
                             [&](const json &o) { return o["objectId"] == card.fObjectId.toStdString(); }));
    card.fShortName = "Чужая правка";
    EXPECT_THROW(other.PutProductInfo(card), TCloudError);

    ASSERT_TRUE(client.DeleteProductInfo(card));   // marked, never removed
    // The owner can still read the card after deletion, and only the flag tells that it is gone.
    ASSERT_TRUE(client.GetProductInfo(card.fObjectId, read));
    EXPECT_TRUE(read->fDeleted);

    TCloudMessage m;
    // Creating objects must keep working for classes the server already has, here with an
    // otherwise untouched message.
    EXPECT_NO_THROW(client.CreateCloudMessage(m));   // an existing class
    TCloudProductInfo shared;
    shared.barcode = "4600000000046";
    EXPECT_NO_THROW(client.CreateCloudProductInfo(shared));
}

TEST_F(ParseServerTest, PasswordResetMailGoesOut)
{
    // The log is read as soon as this returns, with no wait in between, so the mail must have been
    // written by then.
    client.RestorePass("cashier@example.org");
    QFile log(mailLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("cashier@example.org"));
}
