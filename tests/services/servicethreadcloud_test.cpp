// The cloud hour and the status report of the service thread against the
// real Parse Server (tests/kit/parse) the test command starts, over real
// register and EGAIS databases of both engines.
#include "services/servicethread.h"

#include "backoffice/backofficetestkit.h"
#include "core/atomicfile.h"
#include "core/log.h"
#include "core/net/curlhandle.h"
#include "core/net/restdatamodule.h"
#include "core/settings/deployment.h"
#include "core/settings/partnerinfo.h"
#include "kit/httpstandin.h"
#include "kit/waitfor.h"

#include <QFile>
#include <QMutex>
#include <QUuid>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

class CloudStepsTest : public backofficetest::BackDBTest {
protected:
    void SetUp() override
    {
        backofficetest::BackDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QStringList parts = QString::fromLocal8Bit(qgetenv("MIRVALT_TEST_PARSE")).split(u'|');
        if (parts.size() < 6) {
            if (!qgetenv("MIRVALT_TEST_REQUIRE_SERVERS").isEmpty())
                FAIL() << "MIRVALT_TEST_PARSE is not set: the test command starts the Parse Server";
            GTEST_SKIP() << "no Parse Server (MIRVALT_TEST_PARSE)";
        }
        url = parts[0];
        appId = parts[1];
        masterKey = parts[3];
        QFile cert(parts[4]);
        ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
        TCurlHandle::SetTestTrustedCertificate(cert.readAll());
        pointAt(url, parts[2]);
        SetLogObserver([this](TLogType level, const QString &text, const QString &tag) {
            QMutexLocker lock(&logMutex);
            log.push_back({level, text, tag});
        });
        service.onShowCloudMessages = [this] { ++cloudMessages; };
        service.CloudTimeoutMs = 10000;
    }
    void TearDown() override
    {
        SetLogObserver(nullptr);
        TDeployment::SetFileName(QString());
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        backofficetest::BackDBTest::TearDown();
    }
    void pointAt(const QString &serverUrl, const QString &restKey)
    {
        QFile ini(dir.filePath("deployment.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[CLOUD]\nServerURL=" + serverUrl + "\nApplicationId=" + appId + "\nRESTAPIKey=" + restKey + "\n").toUtf8());
        ini.close();
        TDeployment::SetFileName(ini.fileName());
    }
    // What an administrator does with the master key.
    json admin(TRESTRequestMethod method, const QString &resource, const json &body = json())
    {
        TRestDataModule rest;
        rest.SetBaseURL(url + u'/' + resource);
        rest.SetMethod(method);
        rest.AddParameter("X-Parse-Application-Id", appId, TRESTRequestParameterKind::pkHTTPHEADER);
        rest.AddParameter("X-Parse-Master-Key", masterKey, TRESTRequestParameterKind::pkHTTPHEADER);
        if (!body.is_null())
            rest.SetBody(body);
        rest.Execute();
        return rest.JSONValue() ? *rest.JSONValue() : json();
    }
    int logged(const QString &text, const QString &tag)
    {
        QMutexLocker lock(&logMutex);
        return int(std::count_if(log.begin(), log.end(), [&](const auto &l) { return l.text == text && l.tag == tag; }));
    }
    bool loggedPart(const QString &part)
    {
        QMutexLocker lock(&logMutex);
        return std::any_of(log.begin(), log.end(), [&](const auto &l) { return l.text.contains(part); });
    }
    // A partner code of this test alone: the server is shared by the run.
    static QString uniquePartner() { return "Тест-" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8); }

    struct Line {
        TLogType level;
        QString text, tag;
    };
    kit::TempDir dir;
    QString url, appId, masterKey;
    QMutex logMutex;
    std::vector<Line> log;
    int cloudMessages = 0;
    TServiceThread service;
};

} // namespace

TEST_P(CloudStepsTest, MinimumPricesLoadWhenTheServersDateDiffersAndOnlyThen)
{
    const QDateTime serverDate = QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC).toLocalTime();
    service.UpdatePartnerData();
    EXPECT_EQ(logged("Есть обновление МРЦ на алкоголь", "UpdateAlcoMRC"), 1);
    EXPECT_EQ(logged("Обновление МРЦ на алкоголь выполнено", "UpdateAlcoMRC"), 1);
    EXPECT_EQ(countOf("select count(*) from AlcoMRC"), 3);
    EXPECT_EQ(Options->LastAlcoMRCUpdate(), serverDate);

    service.UpdatePartnerData();
    EXPECT_EQ(logged("Обновление МРЦ на алкоголь не требуется", "UpdateAlcoMRC"), 1);
    // A stored date later than the server's still reloads.
    Options->SetLastAlcoMRCUpdate(serverDate.addDays(3));
    service.UpdatePartnerData();
    EXPECT_EQ(logged("Обновление МРЦ на алкоголь выполнено", "UpdateAlcoMRC"), 2);
    EXPECT_EQ(Options->LastAlcoMRCUpdate(), serverDate);
}

TEST_P(CloudStepsTest, UnreadMessagesAskTheRegisterMenuAtEveryCloudHour)
{
    Options->SetPartnerCod("Вескадо");
    Options->SetUserCod("7");
    Options->SetCheckAlcoMRC(false);
    service.UpdatePartnerData();
    EXPECT_EQ(countOf("select count(*) from CloudMessages"), 2);
    EXPECT_FALSE(Options->LastCloudMessagesUpdate().isNull());
    ASSERT_TRUE(kit::waitUntil([&] { return cloudMessages == 1; }));
    service.UpdatePartnerData();
    ASSERT_TRUE(kit::waitUntil([&] { return cloudMessages == 2; }));
    EXPECT_EQ(countOf("select count(*) from CloudMessages"), 2);
}

TEST_P(CloudStepsTest, PartnerSettingsMergeThroughTheFilteredImportAndAreLoggedWithoutSecrets)
{
    const QString partner = uniquePartner();
    Options->SetPartnerCod(partner);
    Options->SetUserCod("1");
    Options->SetCheckAlcoMRC(false);
    Options->WriteString("PARTNER", "SuperPass", "из-поставки");
    admin(TRESTRequestMethod::rmPOST, "classes/PartnerOptions",
          {{"partnerCod", partner.toStdString()},
           {"userCod", "ALL"},
           {"options", "[KASSA]\nKassaName=Облачный магазин\n[SYNC]\nSyncPass=тайна\n[PARTNER]\nSuperPass=взлом\n"}});

    service.UpdatePartnerData();
    EXPECT_EQ(Options->KassaName(), "Облачный магазин");
    EXPECT_EQ(Options->SyncPass(), "тайна");
    EXPECT_EQ(Options->ReadString("PARTNER", "SuperPass", ""), "из-поставки");
    EXPECT_EQ(logged("Настройка [KASSA] KassaName=Облачный магазин", "ServiceTh"), 1);
    EXPECT_EQ(logged("Настройка [SYNC] SyncPass=***", "ServiceTh"), 1);
    EXPECT_FALSE(loggedPart("тайна"));
    EXPECT_FALSE(loggedPart("взлом"));
}

static std::atomic<int> settingsWritesToFail{0};
static int failSettingsWrite(AtomicFile::Step step, const QString &fileName)
{
    if (step == AtomicFile::Step::Rename && fileName.endsWith("EgaisOptions.db") && settingsWritesToFail > 0) {
        --settingsWritesToFail;
        return ENOSPC;
    }
    return 0;
}

TEST_P(CloudStepsTest, APartnerRecordThatDoesNotMergeIsLoggedAndTheNextOneFollows)
{
    const QString partner = uniquePartner();
    Options->SetPartnerCod(partner);
    Options->SetCheckAlcoMRC(false);
    for (const char *text : {"[KASSA]\nKassaName=Первая запись\n", "[KASSA]\nKassaAdres=Вторая запись\n"})
        admin(TRESTRequestMethod::rmPOST, "classes/PartnerOptions",
              {{"partnerCod", partner.toStdString()}, {"userCod", "ALL"}, {"options", text}});
    settingsWritesToFail = 1;
    AtomicFile::setFaultHook(&failSettingsWrite);
    service.UpdatePartnerData();
    AtomicFile::setFaultHook(nullptr);
    EXPECT_EQ(settingsWritesToFail.load(), 0);
    QMutexLocker lock(&logMutex);
    const int errors = int(std::count_if(log.begin(), log.end(), [](const auto &l) {
        return l.level == TLogType::Error && l.tag == "UpdatePartnerOptions" &&
               l.text.startsWith("Ошибка загрузки настроек партнера: ");
    }));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Options->KassaAdres(), "Вторая запись");
}

TEST_P(CloudStepsTest, PartnerContactsComeFromTheCloudButTheMasterPasswordStays)
{
    Options->SetPartnerCod("Никто");
    Options->WriteString("PARTNER", "SuperPass", "из-поставки");
    service.UpdatePartnerInfo();
    EXPECT_EQ(Options->ReadString("PARTNER", "PartnerName", ""), "Партнёр по умолчанию");
    EXPECT_EQ(Options->ReadString("PARTNER", "SuperPass", ""), "из-поставки");
}

TEST_P(CloudStepsTest, TheStatusReportKeepsItsObjectAndUpdatesItNextTime)
{
    Options->SetUserCod("монитор-" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
    Options->SetKassaName("Магазин №1");
    Options->SetKassaAdres("ул. Ленина, 1");
    Options->SetFSRARID("030000123456");
    Options->WriteString("030000123456", "UTMVersion", "4.2.0");
    ASSERT_TRUE(service.SendMonitoringInfo());
    const QString id = Options->MonitorObjectId();
    ASSERT_FALSE(id.isEmpty());
    json stored = admin(TRESTRequestMethod::rmGET, "classes/Monitor/" + id);
    EXPECT_EQ(stored["alcoSalesPeriod"], "08:00-23:00");
    EXPECT_EQ(stored["firm"], "Магазин №1, ул. Ленина, 1");
    EXPECT_EQ(stored["utmVersion"], "4.2.0");
    EXPECT_FALSE(stored.contains("frSerialNumber2"));   // no second register

    Options->SetKassaName("Магазин №2");
    ASSERT_TRUE(service.SendMonitoringInfo());
    EXPECT_EQ(Options->MonitorObjectId(), id);
    stored = admin(TRESTRequestMethod::rmGET, "classes/Monitor/" + id);
    EXPECT_EQ(stored["firm"], "Магазин №2, ул. Ленина, 1");
}

// A report whose answer is lost after it went out is not taken as delivered:
// no object id is kept and the pass fails, so it goes again.
TEST_P(CloudStepsTest, AStatusReportWithALostAnswerKeepsNothing)
{
    kit::HttpStandIn cloud(kit::HttpStandIn::Tls::SelfSigned);
    TCurlHandle::SetTestTrustedCertificate(cloud.certificatePem());
    kit::HttpReply cut(201, R"({"objectId":"lost-1","createdAt":"2024-03-05T10:00:00.000Z"})", "application/json");
    cut.cutAfterBytes = 10;
    cloud.on("POST", "/parse/classes/Monitor", cut);
    pointAt(cloud.baseUrl() + "/parse", "rest-key");
    EXPECT_ANY_THROW(service.SendMonitoringInfo());
    EXPECT_TRUE(Options->MonitorObjectId().isEmpty());
}

MIRVALT_DB_TEST_SUITE(CloudStepsTest);
