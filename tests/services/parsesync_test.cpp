// The catalogue sync against the real Parse Server of the test run, each
// test with a cloud user of its own.
#include "services/syncthread.h"

#include "catalog/catalogtestsupport.h"
#include "catalog/product.h"
#include "core/datetimeutils.h"
#include "core/net/curlhandle.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "services/syncdatamodule.h"

#include <QFile>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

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

MIRVALT_DB_TEST_SUITE(ParseSyncTest);
