#include "core/critical.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisindicators.h"
#include "egais/egaispartnerhooks.h"
#include "egais/updateutmthread.h"
#include "egais/utm.h"
#include "egais/egaisfixture.h"
#include "exchangetestkit.h"
#include "kit/waitfor.h"
#include "kit/freeport.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <thread>

using kit::UTMStandIn;
using namespace egaisdbtest;

namespace {

const QString Id = QStringLiteral("030000123456");

class CycleTest : public EgaisDBTest {
protected:
    QString run(const QString &host, int port)
    {
        TUpdateUTMThread cycle(host, port);
        // The cycle is a local object and is destroyed when this function returns, so it must not
        // free itself.
        cycle.SetFreeOnTerminate(false);
        cycle.SetClock([this] { return now; });
        cycle.onWorkProgress = [this](const QString &t) { progress << t; };
        cycle.onWorkEnd = [this](const QString &t) { ends << t; };
        // The facade is created inside the cycle, so this callback is the place to shorten its
        // timeout. It keeps a request that gets no answer from holding up the test for more than 3
        // seconds.
        cycle.onFacadeCreated = [](TEGAIS &egais) { egais.UTM().SetRequestTimeoutMs(3000); };
        return cycle.Execute();
    }
    QString run() { return run(stand.host(), stand.port()); }
    QList<QByteArray> posts()
    {
        QList<QByteArray> out;
        for (const auto &i : stand.issued())
            out << i.path;
        return out;
    }

    QDateTime now{QDate(2026, 12, 20), QTime(10, 0)};
    UTMStandIn stand{Id};
    QStringList progress, ends;
};

TEST_P(CycleTest, ASecondCycleEndsAtOnceAndASilentUTMEndsWithItsAddress)
{
    // The lock is taken by another thread, as a parallel cycle would take it. Waiting for held
    // makes sure run() does not get there first, and the same thread has to unlock, since a mutex
    // belongs to the thread that locked it.
    std::atomic<bool> held{false}, release{false};
    std::thread other([&] {
        Critical->UTMCriticalSection.lock();
        held = true;
        while (!release)
            std::this_thread::yield();
        Critical->UTMCriticalSection.unlock();
    });
    while (!held)
        std::this_thread::yield();
    // This must return without waiting for the lock. release is set only afterwards, so a cycle
    // that blocked here would hang the test.
    EXPECT_EQ(run(), QString());
    release = true;
    other.join();
    // Even a cycle that does nothing reports its end once, with an empty text, so whoever waits
    // for onWorkEnd is not left waiting.
    EXPECT_EQ(ends, QStringList({""}));
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(stand.http().requestCount(), 0);

    const int port = kit::freePort();
    const QString error = run("127.0.0.1", port);
    EXPECT_EQ(error, QStringLiteral("Ошибка подключения к УТМ по адресу: http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(ends.last(), error);
    // The one entry comes from the second run, as the first stopped before any progress was
    // reported.
    EXPECT_EQ(progress, QStringList({"Подключение к УТМ"}));
    EXPECT_TRUE(logged("УТМ", error));
    // The lock was left.
    ASSERT_TRUE(Critical->UTMCriticalSection.tryLock());
    // Released at once, or later cycles would take it for a running exchange and end without doing
    // anything.
    Critical->UTMCriticalSection.unlock();
}

TEST_P(CycleTest, AWholeCycleStoresSendsTheQueueAndAsksFullThenShortRests)
{
    stand.addDocument("ReplyRests_v2", restsXML("2026-12-20T09:00:00", {{"VODKA", 2}}).toUtf8());
    TEGAISDOC queued;
    queued.FSRARID = Id;
    queued.DocType = 11;
    queued.XML = "<act/>";
    // Both sides have work before the cycle starts: a rests reply waits on the UTM and a write-off
    // act waits in the local queue.
    egais->SaveDocToSendQueue(queued);
    EXPECT_EQ(run(), QString());
    EXPECT_EQ(ends, QStringList({""}));
    EXPECT_EQ(Options->FSRARID(), Id);
    EXPECT_EQ(count("select count(*) from Docs where DocType = 5"), 1);
    EXPECT_EQ(count("select count(*) from DocsQueue where DocType = 11"), 0);
    // The marked rests row has no marks yet: they are asked for through the queue.
    EXPECT_EQ(count("select count(*) from DocsQueue where DocType = 28 and RegID = 'FB-0'"), 1);
    const auto first = posts();
    EXPECT_TRUE(first.contains("/opt/in/ActWriteOff_v3"));
    EXPECT_TRUE(first.contains("/opt/in/QueryRests_v2"));
    EXPECT_TRUE(first.contains("/opt/in/QueryNATTN"));
    EXPECT_EQ(progress.last(), QString("Завершение обмена с УТМ"));
    // The UTM keeps what it sent unless asked to clear it.
    EXPECT_EQ(stand.outboxCount(), 1);

    // Three hours later the same day: short rests, nothing asked again daily.
    now = now.addSecs(3 * 3600);
    const int before = stand.issued().size();
    Options->WriteBool("MAIN", "ClearDataFromUTM", true);
    EXPECT_EQ(run(), QString());
    const auto second = posts().mid(before);
    EXPECT_TRUE(second.contains("/opt/in/QueryRests_Mini"));
    EXPECT_FALSE(second.contains("/opt/in/QueryRests_v2"));
    EXPECT_FALSE(second.contains("/opt/in/QueryNATTN"));
    // The reply left over from the first cycle was already stored then, yet it is cleared as well
    // once the switch is on.
    EXPECT_EQ(stand.outboxCount(), 0);
}

TEST_P(CycleTest, TheHealthCheckRaisesNoAlarmForNothingUnsentAndKeepsWhatAnErrorPageDoesNotTell)
{
    // Fresh rests and a UTM that says "<timestamp>0</timestamp>": all is well,
    // though its home pages answer 500.
    stand.addDocument("ReplyRests_v2", restsXML("2026-12-20T09:00:00", {{"VODKA", 2}}).toUtf8());
    Options->WriteString(Id, "UTMVersion", "4.1.0.2400");
    // Two home page requests in a row will fail. The version written just before has to survive
    // them, because an error page says nothing about the version.
    stand.failNext("HOME", UTMStandIn::Fault::Http500, 2);
    EXPECT_EQ(run(), QString());
    // The default is the opposite of the expected value, so a missing setting fails the test too.
    // The check for true further down uses false for the same reason.
    EXPECT_FALSE(Options->ReadBool(Id, "UTMError", true));
    EXPECT_EQ(Options->ReadString(Id, "UTMVersion", ""), QString("4.1.0.2400"));
    EXPECT_FALSE(Options->ReadDateTime(Id, "UTMPKIDate", QDateTime()).isValid());
    // The time of the request is stamped although the pages could not be read.
    EXPECT_TRUE(Options->ReadDateTime(Id, "LastUTMInfoRequest", QDateTime()).isValid());

    // A cheque three hours unsent is the alarm; a readable page is stored.
    stand.setUnsentTimestamp("<A><timestamp>" + QByteArray::number(now.addSecs(-3 * 3600).toMSecsSinceEpoch()) +
                             "</timestamp></A>");
    // The timestamp was worked out from the old time, 10:00 less 3 hours, so the cheque is 3 hours
    // 15 minutes old when this cycle looks at it.
    now = now.addSecs(15 * 60);
    EXPECT_EQ(run(), QString());
    EXPECT_TRUE(Options->ReadBool(Id, "UTMError", false));
    EXPECT_EQ(Options->ReadString(Id, "UTMVersion", ""), QString("4.2.0.2500"));
    EXPECT_EQ(Options->ReadDateTime(Id, "UTMPKIDate", QDateTime()).date(), QDate(2027, 1, 1));
}

TEST_P(CycleTest, PassiveModeAsksNothingAndAQueueErrorAborts)
{
    Options->WriteBool("EGAIS", "UseEGAISPassiveMode", true);
    stand.addDocument("ReplyRests_v2", restsXML("2026-12-20T09:00:00", {{"VODKA", 2}}).toUtf8());
    TEGAISDOC queued;
    queued.FSRARID = Id;
    queued.DocType = 11;
    queued.XML = "<act/>";
    egais->SaveDocToSendQueue(queued);
    EXPECT_EQ(run(), QString());
    EXPECT_EQ(count("select count(*) from Docs where DocType = 5"), 1);
    // The client query is allowed but not required, so the loop only rules out other paths. It
    // would pass on an empty list too, hence the separate check for the act after it.
    for (const QByteArray &p : posts())
        EXPECT_TRUE(p == "/opt/in/ActWriteOff_v3" || p == "/opt/in/QueryClients_v2") << p.constData();
    EXPECT_TRUE(posts().contains("/opt/in/ActWriteOff_v3"));

    Options->WriteBool("EGAIS", "UseEGAISPassiveMode", false);
    queued.XML = "<act n=\"2\"/>";
    egais->SaveDocToSendQueue(queued);
    now = now.addSecs(3600 * 2);
    // Faults are used up in order, one for each POST. None lets the organisation query through so
    // that CutOff meets the queued act; a further POST between the two would shift the fault to
    // the wrong document.
    stand.failNext("POST", UTMStandIn::Fault::None);     // the organisation query
    stand.failNext("POST", UTMStandIn::Fault::CutOff);   // the queued act
    const int before = stand.issued().size();
    const QString error = run();
    // Only the beginning is compared, because the rest of the text depends on how the connection
    // broke.
    EXPECT_TRUE(error.startsWith("Ошибка отправки документов из очереди: ")) << error.toStdString();
    EXPECT_EQ(ends.last(), error);
    for (const QByteArray &p : posts().mid(before))
        EXPECT_FALSE(p.startsWith("/opt/in/QueryRests")) << p.constData();
    // The act that failed stays queued for a later cycle, while the one sent in passive mode is
    // gone, which makes the count 1 and not 2.
    EXPECT_EQ(count("select count(*) from DocsQueue where DocType = 11"), 1);
}

TEST_P(CycleTest, OldWaybillsAreAnsweredByTheWhiteListAndTheirAge)
{
    TEGAIS facade;
    facade.UTM().host = stand.host();
    facade.UTM().port = stand.port();
    facade.UTM().fFSRARID = Id;
    facade.SetClock([this] { return now; });
    TCloudWhiteFSRARIDEntry listed;
    listed.fFSRARID = "010000000001";
    listed.fAutoAccept = true;
    listed.fAutoAcceptDays = 2;
    egais->SaveWhiteFSRARID(listed);
    const QDateTime date(QDate(2026, 12, 18), QTime(12, 0));
    // TTN-L keeps the shipper makeTTN gives it, which is the one put on the white list. TTN-U gets
    // another shipper below, so the two differ in that and not in age.
    auto fromListed = makeTTN("TTN-L", "1", date);
    egais->SaveDoc(Id, *fromListed, false);
    auto fromOther = makeTTN("TTN-U", "2", date);
    fromOther->Shipper.ClientRegId = "010000000002";
    fromOther->Shipper.INN = "7700000002";
    egais->SaveDoc(Id, *fromOther, false);

    // 25 hours count as one day, less than the 2 days the list entry asks for, so nothing is
    // answered yet.
    now = date.addSecs(86400 + 3600);   // one whole day
    facade.AcceptOldTTN(-1);
    EXPECT_TRUE(stand.issued().isEmpty());
    // Exactly 48 hours is enough, so the limit itself is included. TTN-U is just as old but has no
    // list entry, so only one act goes out.
    now = date.addSecs(2 * 86400);      // the second day, AutoEGAISTTNAccept off
    facade.AcceptOldTTN(-1);
    ASSERT_EQ(stand.issued().size(), 1);
    EXPECT_TRUE(stand.issued()[0].xml.contains("TTN-L"));
    EXPECT_EQ(count("select StatusCod from TTN where RegID = 'TTN-L'"), int(TEGAISActStatus::ConfirmSended));
    EXPECT_EQ(count("select count(*) from Docs where DocType = 1 and Comment like "
                    "'Автоматическое подтверждение по белому списку.%'"),
              1);
    // The unlisted shipper: rejected only when asked to.
    Options->WriteBool("EGAIS", "AutoEGAISTTNCancel", true);
    // The total rises by one and not by two: TTN-L already has the status ConfirmSended and is not
    // answered again.
    facade.AcceptOldTTN(-1);
    ASSERT_EQ(stand.issued().size(), 2);
    EXPECT_TRUE(stand.issued()[1].xml.contains("TTN-U"));
    EXPECT_TRUE(stand.issued()[1].xml.contains("Rejected"));
    EXPECT_EQ(count("select StatusCod from TTN where RegID = 'TTN-U'"), int(TEGAISActStatus::RejectSended));
}


TEST_P(CycleTest, AWaybillForAnotherIdIsStoredForItOnceAndWhatStaysOnTheUTMIsSaid)
{
    const QByteArray waybill = egaistest::fixture("waybill_v4_received.xml").toUtf8();   // to 030000000002
    // The log is shared, so it is read under logMutex, and for the same reason it is cleared under
    // the lock below.
    auto lines = [this](const QString &tag, const QString &part) {
        QMutexLocker lock(&logMutex);
        return int(std::count_if(log.begin(), log.end(), [&](const Line &l) { return l.tag == tag && l.message.contains(part); }));
    };
    // Two cycles run for each case. With clearing on, the waybill is fetched once, deleted, and
    // never reported as kept; with clearing off, both cycles fetch it and both say that one
    // document was left.
    const struct {
        bool clear;
        int fetches, kept;
    } cases[] = {{true, 1, 0}, {false, 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clear ? "cleared" : "kept");
        edb().exec("delete from Docs");
        {
            QMutexLocker lock(&logMutex);
            log.clear();
        }
        Options->WriteBool("MAIN", "ClearDataFromUTM", c.clear);
        UTMStandIn utm(Id);
        const QString id = utm.addDocument("WayBill_v4", waybill);
        const QByteArray path = "/opt/out/WayBill_v4/" + id.toUtf8();
        for (int cycle = 0; cycle < 2; ++cycle) {
            EXPECT_EQ(run(utm.host(), utm.port()), QString());
            now = now.addSecs(300);
        }
        int fetches = 0;
        for (const auto &r : utm.http().requests())
            fetches += r.method == "GET" && r.path == path ? 1 : 0;
        EXPECT_EQ(fetches, c.fetches);
        EXPECT_EQ(utm.deleted(id), c.clear);
        // The row is stored for the recipient's id, not for the id the cycle runs under, and only
        // once even when the waybill was fetched twice.
        EXPECT_EQ(count("select count(*) from Docs where FSRARID = '030000000002' and Adres = 'opt/out/WayBill_v4/" + id + "'"), 1);
        EXPECT_EQ(count("select count(*) from Docs where FSRARID = '" + Id + "'"), 0);
        EXPECT_EQ(lines("SaveDoc", "«Накладная входящая» opt/out/WayBill_v4/" + id +
                                       " сохранён для ФСРАР ИД получателя 030000000002: он адресован не " + Id),
                  1);
        EXPECT_EQ(lines("УТМ", "Документы оставлены в УТМ и будут получены снова: 1 (очистка УТМ выключена)"), c.kept);
    }
}

// Turns each call into a short text, so that a test compares the calls and their order in one
// list. Colours are written as hexadecimal ARGB: ff008000 is opaque green, ffff0000 opaque red.
struct RecordingIndicators : IEGAISIndicators {
    void SetInternetCircleColor(quint32 argb) override { calls << QString("internet:%1").arg(argb, 0, 16); }
    void SetUTMCircleColor(quint32 argb) override { calls << QString("utm:%1").arg(argb, 0, 16); }
    void SetRestartUTMButtonVisible(bool v) override { calls << QString("restart:%1").arg(v); }
    QStringList calls;
};

TEST_P(CycleTest, TheMonitorPaintsOnlyWhileTheWindowIsShown)
{
    RecordingIndicators indicators;
    auto probe = [&](const QString &host, int port, bool shown) {
        indicators.calls.clear();
        Options->EGAISFormShowed = shown;
        TEGAISThread monitor(&indicators);
        monitor.UTMHost = host;
        monitor.UTMPort = port;
        monitor.TickMs = 5;
        monitor.PeriodTicks = 1000;
        // A fixed answer keeps the result independent of the network of the machine that runs the
        // test.
        monitor.InternetProbe = [] { return true; };
        monitor.start();
        QElapsedTimer clock;
        clock.start();
        // Ends at the third call or at the timeout. With the window hidden no call is expected, so
        // that probe lasts the whole timeout. Events are processed in between so that calls queued
        // for this thread can arrive.
        while (indicators.calls.size() < 3 && !clock.hasExpired(kit::WaitTimeoutMs)) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        monitor.Stop();
        // Waits in short steps and keeps processing events; one long wait would hang if the
        // monitor were itself waiting for this thread to handle a call.
        while (!monitor.wait(10))
            QCoreApplication::processEvents();
        return indicators.calls;
    };
    EXPECT_EQ(probe(stand.host(), stand.port(), true), QStringList({"internet:ff008000", "utm:ff008000", "restart:0"}));
    EXPECT_EQ(probe("127.0.0.1", kit::freePort(), true), QStringList({"internet:ff008000", "utm:ffff0000", "restart:1"}));
    EXPECT_EQ(probe(stand.host(), stand.port(), false), QStringList());
    // Options outlives the probe, so the flag is put back for the tests that follow.
    Options->EGAISFormShowed = false;
}

MIRVALT_DB_TEST_SUITE(CycleTest);

} // namespace
