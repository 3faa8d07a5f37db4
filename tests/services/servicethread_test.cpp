// The schedule of the service thread: passes run synchronously with the
// steps recorded, the pause and the thread starts replaced.
#include "services/servicethread.h"

#include "core/critical.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "kit/httpstandinutm.h"
#include "kit/settingsscope.h"
#include "kit/waitfor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <thread>

namespace {

// The steps as names, with the pass they ran in.
class RecordingThread : public TServiceThread {
public:
    RecordingThread()
    {
        SetSleeper([](TServiceThread &, int) {});
        StartUTMThread = [this](const QString &host, int port, std::function<void(const QString &)>) -> QThread * {
            record(QStringLiteral("UTM %1:%2").arg(host).arg(port));
            return nullptr;
        };
        StartSyncThread = [this] { record("Sync"); };
        StartProductsThread = [this] { record("Products"); };
    }

    void record(const QString &step)
    {
        QMutexLocker lock(&mutex);
        steps.emplace_back(pass, step);
        if (auto it = faults.find(step); it != faults.end()) {
            const QString what = it->second;
            lock.unlock();
            if (what == "stop")
                Terminate();
            else
                throw std::runtime_error(what.toStdString());
        }
    }
    // The passes a step ran in.
    std::vector<int> passesOf(const QString &step)
    {
        QMutexLocker lock(&mutex);
        std::vector<int> out;
        for (const auto &[p, s] : steps)
            if (s == step)
                out.push_back(p);
        return out;
    }
    int countOf(const QString &step) { return int(passesOf(step).size()); }
    void runPasses(int n)
    {
        for (int i = 0; i < n; ++i, ++pass)
            if (!RunPass())
                return;
    }

    bool SendMonitoringInfo() override { record("SendMonitoringInfo"); return true; }
    void ExchangeVeskadoTasks() override { record("ExchangeVeskadoTasks"); }
    void UpdatePartnerInfo() override { record("UpdatePartnerInfo"); }
    void UpdatePartnerData() override { record("UpdatePartnerData"); }
    void LoadVeskadoData() override { record("LoadVeskadoData"); }
    void LoadOptionsIni(const TExchangeParams &c) override { record("LoadOptionsIni " + QString::number(c.Number)); }
    bool SendOperativeSales(const TExchangeParams &) override { record("SendOperativeSales"); return true; }
    void DoDailyMaintenance() override { record("DoDailyMaintenance"); }
    void SendVeskadoSmenaData() override { record("SendVeskadoSmenaData"); }
    bool SendSalesToOffice() override { record("SendSalesToOffice"); return true; }
    bool SendEGAISRestsToOffice(const TExchangeParams &) override { record("SendEGAISRestsToOffice"); return true; }
    bool SendEGAISDocsToOffice(const TExchangeParams &) override { record("SendEGAISDocsToOffice"); return true; }
    bool SendTTNToOffice(const TExchangeParams &) override { record("SendTTNToOffice"); return true; }
    bool SendRestDocsToOffice(const TExchangeParams &) override { record("SendRestDocsToOffice"); return true; }
    bool CheckFTPExchange() override { record("CheckFTPExchange"); return true; }

    QMutex mutex;
    int pass = 0;
    std::vector<std::pair<int, QString>> steps;
    std::map<QString, QString> faults;   // step -> error text, or "stop"
};

struct LogLine {
    TLogType level;
    QString text, tag;
};

class ServiceThreadTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetLogObserver([this](TLogType level, const QString &text, const QString &tag) {
            QMutexLocker lock(&logMutex);
            log.push_back({level, text, tag});
        });
        Options->ExchangeSpravCheckPeriod = 5;
        Options->ExchangeFTPPeriod = 100;
        Options->SetUseExchange(true);
        TExchangeParams channel;
        Options->LoadExchangeParams(1, channel);
        channel.EGAISDocs = true;
        channel.RestsDocs = true;
        Options->SaveExchangeParams(1, channel);
    }
    void TearDown() override { SetLogObserver(nullptr); }
    int logged(const QString &text, const QString &tag)
    {
        QMutexLocker lock(&logMutex);
        return int(std::count_if(log.begin(), log.end(), [&](const LogLine &l) { return l.text == text && l.tag == tag; }));
    }
    std::vector<int> every(int first, int period, int passes)
    {
        std::vector<int> out;
        for (int p = first; p < passes; p += period)
            out.push_back(p);
        return out;
    }

    kit::SettingsScope settings;
    QMutex logMutex;
    std::vector<LogLine> log;
};

} // namespace

TEST_F(ServiceThreadTest, CountdownsStartAtTheirFirstValuesAndReloadWhenDue)
{
    RecordingThread t;
    t.Begin();
    ASSERT_EQ(t.ExchOptionsArray.size(), 1u);
    const int passes = 7300;
    t.runPasses(passes);

    EXPECT_EQ(t.passesOf("UTM 127.0.0.1:8080"), every(10, 300, passes));
    EXPECT_EQ(logged("Запускаем загрузку УТМ", "ServiceTh"), int(every(10, 300, passes).size()));
    EXPECT_EQ(t.passesOf("SendMonitoringInfo"), every(15, 780, passes));
    EXPECT_EQ(t.passesOf("UpdatePartnerInfo"), every(10, 3600, passes));
    EXPECT_EQ(t.passesOf("UpdatePartnerData"), every(10, 3600, passes));
    EXPECT_EQ(t.passesOf("LoadOptionsIni 1"), every(5, 5, passes));
    EXPECT_EQ(t.passesOf("DoDailyMaintenance"), every(20, 1800, passes));
    EXPECT_EQ(t.passesOf("SendSalesToOffice"), every(20, 1800, passes));
    EXPECT_EQ(t.passesOf("SendEGAISRestsToOffice"), every(20, 1800, passes));
    EXPECT_EQ(t.passesOf("SendRestDocsToOffice"), every(20, 1800, passes));
    EXPECT_EQ(t.passesOf("CheckFTPExchange"), every(20, 100, passes));
    // The product names at the first cloud hour, then only after two whole days.
    EXPECT_EQ(t.passesOf("Products"), std::vector<int>{10});
    EXPECT_FALSE(Options->LastUpdateProductFromServer().isNull());
    // Neither the chain partner's steps nor the sync without their settings.
    EXPECT_EQ(t.countOf("ExchangeVeskadoTasks") + t.countOf("LoadVeskadoData") + t.countOf("SendVeskadoSmenaData") +
                  t.countOf("Sync"),
              0);
}

TEST_F(ServiceThreadTest, ChainPartnerStepsAndCloudSyncRunWithTheirSettings)
{
    Options->SetPartnerCod(PARTNER_VESKADO);
    Options->SetKassaINN("7700000000");
    Options->SetUseSync(true);
    Options->SetSyncUser("кассир");
    Options->SetSyncPass("секрет");
    RecordingThread t;
    t.Begin();
    t.runPasses(21);
    // Without an FSRARID the status report runs but the chain's status and tasks do not.
    EXPECT_EQ(t.countOf("SendMonitoringInfo"), 1);
    EXPECT_EQ(t.countOf("ExchangeVeskadoTasks"), 0);
    EXPECT_EQ(t.countOf("LoadVeskadoData"), 0);
    EXPECT_EQ(t.passesOf("SendVeskadoSmenaData"), std::vector<int>{20});
    EXPECT_EQ(t.passesOf("Sync"), std::vector<int>{20});
    EXPECT_EQ(logged("Запускаем синхронизацию с облаком", "ServiceTh"), 1);

    Options->SetFSRARID("030000123456");
    RecordingThread withId;
    withId.Begin();
    withId.runPasses(16);
    EXPECT_EQ(withId.passesOf("ExchangeVeskadoTasks"), std::vector<int>{15});
    EXPECT_EQ(withId.passesOf("LoadVeskadoData"), std::vector<int>{10});
}

TEST_F(ServiceThreadTest, TheChannelsComeFromTheExchangeSettingsAndThePartnerProfiles)
{
    struct Case {
        bool use1, use2;
        const char *partner;
        const char *inn, *kpp;
        size_t channels;
    } cases[] = {
        {false, false, "", "", "", 0},   {true, false, "", "", "", 1},
        {true, true, "", "", "", 2},     {false, true, "", "", "", 0},
        {false, false, "Торвель", "7700000000", "770001001", 1},
        {false, false, "Заряна", "7700000000", "", 0},
        {true, false, "Калдорин", "", "", 2},
    };
    for (const Case &c : cases) {
        Options->SetUseExchange(c.use1);
        Options->SetUseExchange2(c.use2);
        Options->SetPartnerCod(QString::fromUtf8(c.partner));
        Options->SetKassaINN(c.inn);
        Options->SetKassaKPP(c.kpp);
        RecordingThread t;
        t.Begin();
        EXPECT_EQ(t.ExchOptionsArray.size(), c.channels) << c.use1 << c.use2 << c.partner;
        t.runPasses(25);
        // With no channel no folder check, office send or FTP download runs.
        const bool any = c.channels > 0;
        EXPECT_EQ(t.countOf("SendSalesToOffice") > 0, any) << c.partner;
        EXPECT_EQ(t.countOf("CheckFTPExchange") > 0, any) << c.partner;
        if (!any) {
            EXPECT_LT(t.FTPLoadTimer, 0);
            EXPECT_TRUE(t.passesOf("LoadOptionsIni 1").empty());
        }
    }
}

TEST_F(ServiceThreadTest, AnErrorOfAPassSetsTheRecoveryCountdownsAndTheLoopGoesOn)
{
    RecordingThread t;
    t.faults["SendMonitoringInfo"] = "диск недоступен";
    t.Begin();
    t.runPasses(16);   // the status report fails in pass 15
    EXPECT_EQ(t.waitTimer, 900);
    EXPECT_EQ(t.MonitorWaitTimer, 600);
    EXPECT_EQ(t.UTMWaitTimer, 300);
    EXPECT_EQ(t.ExchangeWaitTimer, 60);
    EXPECT_EQ(t.SyncServerWaitTimer, 3600);
    EXPECT_EQ(t.FTPLoadTimer, 300);
    EXPECT_EQ(logged("диск недоступен", "ServiceTh"), 1);
    // The rest of the failed pass was skipped; the next passes run.
    EXPECT_TRUE(t.passesOf("LoadOptionsIni 1") == std::vector<int>({5, 10}));
    t.runPasses(61);
    EXPECT_EQ(t.passesOf("LoadOptionsIni 1").back(), 76);
}

TEST_F(ServiceThreadTest, AnErrorOfTheCloudHourSkipsItsOtherStepsAndKeepsTheCountdowns)
{
    RecordingThread t;
    t.faults["UpdatePartnerInfo"] = "облако не отвечает";
    t.Begin();
    t.runPasses(11);
    EXPECT_EQ(logged("облако не отвечает", "ServiceTh"), 1);
    EXPECT_EQ(t.countOf("UpdatePartnerData"), 0);
    EXPECT_EQ(t.countOf("Products"), 0);
    EXPECT_EQ(t.SyncServerWaitTimer, 3599);
    EXPECT_EQ(t.waitTimer, 9);
    // The same pass went on with the folder check.
    EXPECT_EQ(t.passesOf("LoadOptionsIni 1"), std::vector<int>({5, 10}));
}

TEST_F(ServiceThreadTest, TerminationInAStepLeavesAtTheNextStopCheckWithoutLoweringTheCountdowns)
{
    RecordingThread t;
    t.faults["SendSalesToOffice"] = "stop";
    t.Begin();
    t.runPasses(30);
    EXPECT_EQ(t.pass, 20);
    EXPECT_EQ(t.countOf("SendSalesToOffice"), 1);
    EXPECT_EQ(t.countOf("SendEGAISRestsToOffice"), 0);
    EXPECT_EQ(t.countOf("CheckFTPExchange"), 0);
    EXPECT_EQ(t.waitTimer, 1800);
    EXPECT_EQ(t.UTMWaitTimer, 290);
}

TEST_F(ServiceThreadTest, TheFolderCheckWaitsForAFreeReceiptLock)
{
    RecordingThread t;
    t.Begin();
    QSemaphore held, release;
    std::thread receipt([&] {
        Critical->inCheckCriticalSection.lock();
        held.release();
        release.acquire();
        Critical->inCheckCriticalSection.unlock();
    });
    held.acquire();
    t.runPasses(11);
    EXPECT_TRUE(t.passesOf("LoadOptionsIni 1").empty());
    // The countdown was reloaded all the same.
    EXPECT_EQ(t.ExchangeWaitTimer, 4);
    Options->SetExchangeControlCheckStatus(false);
    t.runPasses(5);
    EXPECT_EQ(t.passesOf("LoadOptionsIni 1"), std::vector<int>{15});
    release.release();
    receipt.join();
}

TEST_F(ServiceThreadTest, TheSecondUTMStartsOnlyAfterTheFirstEndedAndNotWhileStopping)
{
    Options->SetSendBeerToUTM2(true);
    Options->SetUTM2Adres("10.0.0.2");
    Options->SetUTM2port("8082");
    RecordingThread t;
    t.Begin();
    t.runPasses(11);
    EXPECT_EQ(t.countOf("UTM 127.0.0.1:8080"), 1);
    EXPECT_EQ(t.countOf("UTM 10.0.0.2:8082"), 0);
    t.UTMLoadEnd(QString());
    EXPECT_EQ(t.countOf("UTM 10.0.0.2:8082"), 1);
    EXPECT_EQ(logged("Запускаем загрузку УТМ 2", "ServiceTh"), 1);
    t.Terminate();
    t.UTMLoadEnd(QString());
    EXPECT_EQ(t.countOf("UTM 10.0.0.2:8082"), 1);
}

TEST_F(ServiceThreadTest, AFirstUTMPortThatIsNoNumberFailsThePass)
{
    Options->SetUtmPort("порт");
    RecordingThread t;
    t.Begin();
    t.runPasses(11);
    EXPECT_EQ(t.countOf("UTM 127.0.0.1:0"), 0);
    EXPECT_EQ(t.UTMWaitTimer, 300);
    EXPECT_EQ(t.waitTimer, 900);
}

TEST_F(ServiceThreadTest, TheRunningThreadStopsPromptlyFromItsPause)
{
    RecordingThread t;
    t.SetSleeper(nullptr);   // the real one-second pause
    t.start();
    ASSERT_TRUE(kit::waitUntil([&] { return TServiceThread::Running() == 1; }));
    QThread::msleep(50);
    QElapsedTimer clock;
    clock.start();
    t.Stop();
    EXPECT_TRUE(t.isFinished());
    EXPECT_LT(clock.elapsed(), 500);
}

// The exchange thread's end is a blocking call to the main thread; the service
// thread's end waits for the exchange thread, and the main thread waits for
// the service thread. The main thread's wait serves the call.
TEST_F(ServiceThreadTest, StoppingWhileTheExchangeThreadCallsTheMainThreadEndsInBoundedTime)
{
    QSemaphore inEndCall;
    std::atomic<bool> served{false};
    RecordingThread t;
    t.StartUTMThread = [&](const QString &, int, std::function<void(const QString &)>) -> QThread * {
        QThread *exchange = QThread::create([&] {
            inEndCall.release();
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { served = true; },
                                      Qt::BlockingQueuedConnection);
        });
        exchange->start();
        return exchange;
    };
    t.SetSleeper([](TServiceThread &, int) { QThread::msleep(1); });
    t.start();
    inEndCall.acquire();
    QElapsedTimer clock;
    clock.start();
    t.Stop();
    EXPECT_TRUE(t.isFinished());
    EXPECT_TRUE(served.load());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(t.UpdateUTMThread.load(), nullptr);
}

// One run of the real exchange cycle, started by the schedule against the
// stand-in UTM and freed by it once it has reported its end.
class ServiceThreadUTMTest : public egaisdbtest::EgaisDBTest {
protected:
    // The recording schedule with the real start of the exchange thread.
    void realUTM(RecordingThread &t)
    {
        const TServiceThread plain;
        t.StartUTMThread = plain.StartUTMThread;
    }
};

TEST_P(ServiceThreadUTMTest, TheScheduleStartsTheRealExchangeCycleAndFreesItWhenItEnded)
{
    kit::UTMStandIn utm;
    Options->SetUtmHost(utm.host());
    Options->SetUtmPort(QString::number(utm.port()));
    RecordingThread t;
    realUTM(t);
    t.Begin();
    for (int pass = 0; pass <= 10; ++pass)
        ASSERT_TRUE(t.RunPass());
    ASSERT_NE(t.UpdateUTMThread.load(), nullptr);
    // The end call comes to this (the main) thread and clears the reference.
    ASSERT_TRUE(kit::waitUntil([&] { return t.UpdateUTMThread.load() == nullptr; }));
    EXPECT_FALSE(utm.http().requests().isEmpty());
    t.Finish();
}

TEST_P(ServiceThreadUTMTest, StoppingTheScheduleStopsARunningCycleAndWaitsForIt)
{
    kit::UTMStandIn utm;
    utm.setLateMs(300);
    Options->SetUtmHost(utm.host());
    Options->SetUtmPort(QString::number(utm.port()));
    RecordingThread t;
    realUTM(t);
    t.SetSleeper([](TServiceThread &, int) { QThread::msleep(1); });
    t.start();
    ASSERT_TRUE(kit::waitUntil([&] { return !utm.http().requests().isEmpty(); }));
    QElapsedTimer clock;
    clock.start();
    t.Stop();
    EXPECT_TRUE(t.isFinished());
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(t.UpdateUTMThread.load(), nullptr);
}

MIRVALT_DB_TEST_SUITE(ServiceThreadUTMTest);
