// The catalogue sync against the real Parse Server of the test run, each
// test with a cloud user of its own.
#include "services/syncthread.h"

#include "catalog/catalogtestsupport.h"
#include "catalog/product.h"
#include "core/datetimeutils.h"
#include "core/net/curlhandle.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "kit/httpstandinrelay.h"
#include "services/syncdatamodule.h"

#include <QFile>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

class ParseSyncTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QStringList parts = QString::fromLocal8Bit(qgetenv("MIRVALT_TEST_PARSE")).split(u'|');
        if (parts.size() < 6) {
            if (!qgetenv("MIRVALT_TEST_REQUIRE_SERVERS").isEmpty())
                FAIL() << "MIRVALT_TEST_PARSE is not set: the test command starts the Parse Server";
            GTEST_SKIP() << "no Parse Server (MIRVALT_TEST_PARSE)";
        }
        QFile cert(parts[4]);
        ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
        TCurlHandle::SetTestTrustedCertificate(cert.readAll());
        QFile ini(folder() + "/deployment.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[CLOUD]\nServerURL=" + parts[0] + "\nApplicationId=" + parts[1] + "\nRESTAPIKey=" + parts[2] + "\n")
                      .toUtf8());
        ini.close();
        TDeployment::SetFileName(ini.fileName());
        parse = parts;
        user = "sync-" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(12);
        TSyncDataModule().createNewUser(user, "secret", QString());
        Options->SetSyncUser(user);
        Options->SetSyncPass("secret");
    }
    void TearDown() override
    {
        TDeployment::SetFileName(QString());
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        catalogtest::KassaDBTest::TearDown();
    }
    QString run()
    {
        QString message;
        bool ended = false;
        auto *thread = new TSyncThread(true, false);
        thread->onLoadEnd = [&](const QString &text) { message = text, ended = true; };
        thread->Start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000));
        return message;
    }
    TProduct load(int cod)
    {
        TProduct p;
        EXPECT_TRUE(kassa->LoadProduct(cod, p));
        return p;
    }

    QString user;
    QStringList parse;
};

} // namespace

TEST_P(ParseSyncTest, CardsGoUpOnceAndNewerCloudEditsComeDown)
{
    TProduct p;
    p.ShortName = p.FullName = "Хлеб ржаной";
    p.AddBarcode("4600000000039");
    p.LastEditDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0, 250));
    const int cod = kassa->SaveProduct(p, false);
    EXPECT_EQ(run(), TSyncThread::DoneText());
    const QString id = load(cod).ObjectId;
    ASSERT_FALSE(id.isEmpty());

    TSyncDataModule cloud;
    cloud.LoginUser(user, "secret");
    std::unique_ptr<TProductInfo> record;
    ASSERT_TRUE(cloud.GetProductInfo(id, record));
    EXPECT_EQ(record->fShortName, "Хлеб ржаной");
    EXPECT_EQ(record->fUpdateDate, p.LastEditDate);
    EXPECT_EQ(record->fBarcodes, QStringList{"4600000000039"});

    // Nothing changed: nothing more is created.
    EXPECT_EQ(run(), TSyncThread::DoneText());
    EXPECT_EQ(cloud.QueryUserProducts(QString(), 0).size(), 1u);

    // Another till edits the record later: it comes down.
    record->fShortName = "Хлеб ржаной нарезной";
    record->fUpdateDate = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
    cloud.PutProductInfo(*record);
    EXPECT_EQ(run(), TSyncThread::DoneText());
    EXPECT_EQ(load(cod).ShortName, "Хлеб ржаной нарезной");
    EXPECT_EQ(load(cod).LastEditDate, QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    EXPECT_EQ(Options->LastSyncFromCloudDate(), QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    EXPECT_EQ(cloud.QueryUserProducts(QString(), 0).size(), 1u);
}

// The faulty cloud: the real server stores each create, and the answers of a
// seeded share of them are dropped on the way back. Every card ends with one
// record: a later run finds the orphan by the card instead of creating again.
TEST_P(ParseSyncTest, CreatesWhoseAnswersAreDroppedLeaveOneRecordPerCard)
{
    const unsigned seed = qEnvironmentVariableIsSet("MIRVALT_FAULT_SEED")
                              ? qEnvironmentVariableIntValue("MIRVALT_FAULT_SEED")
                              : std::random_device()();
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    kit::HttpRelay relay(parse[0], parse[4]);
    int dropped = 0;
    relay.onAnswer = [&](const kit::HttpRecord &r, kit::HttpReply &reply) {
        if (r.method == "POST" && r.path.endsWith("/classes/UserProducts") && reply.status < 300 && rng() % 3 == 0) {
            reply.dropConnection = true;
            ++dropped;
        }
    };
    QFile ini(folder() + "/deployment.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[CLOUD]\nServerURL=" + relay.baseUrl() + "\nApplicationId=" + parse[1] + "\nRESTAPIKey=" + parse[2] + "\n")
                  .toUtf8());
    ini.close();
    TDeployment::SetFileName(ini.fileName());
    TCurlHandle::SetTestTrustedCertificate(relay.certificatePem());

    constexpr int Cards = 20;
    std::map<int, QString> names;
    for (int i = 0; i < Cards; ++i) {
        TProduct p;
        p.ShortName = p.FullName = QString("Товар %1").arg(i);
        p.LastEditDate = QDateTime(QDate(2024, 3, 5), QTime(10, i));
        names[kassa->SaveProduct(p, false)] = p.ShortName;
    }
    // Downloads ask only for records edited after this: an orphan, dated by
    // its card, never comes down to be matched.
    Options->SetLastSyncFromCloudDate(QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
    int runs = 0;
    while (run() != TSyncThread::DoneText() && ++runs < 3 * Cards) {
    }
    relay.onAnswer = nullptr;
    EXPECT_EQ(run(), TSyncThread::DoneText());
    std::printf("Cloud create trial (seed %u): %d answers dropped, %d failed runs\n", seed, dropped, runs);

    TSyncDataModule cloud;
    cloud.LoginUser(user, "secret");
    const auto records = cloud.QueryUserProducts(QString(), 0);
    std::map<int, int> perCard;
    for (const auto &o : records)
        ++perCard[o.value("cod", 0)];
    EXPECT_EQ(records.size(), size_t(Cards));
    for (const auto &[cod, name] : names) {
        EXPECT_EQ(perCard[cod], 1) << name.toStdString();
        const QString id = load(cod).ObjectId;
        ASSERT_FALSE(id.isEmpty()) << name.toStdString();
        std::unique_ptr<TProductInfo> record;
        ASSERT_TRUE(cloud.GetProductInfo(id, record));
        EXPECT_EQ(record->fShortName, name);
    }
    EXPECT_TRUE(Options->UnknownCloudCreates().isEmpty());
}

MIRVALT_DB_TEST_SUITE(ParseSyncTest);
