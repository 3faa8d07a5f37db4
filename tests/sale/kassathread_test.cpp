#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "kit/freeport.h"
#include "kit/httpstandin.h"
#include "kit/settingsscope.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "sale/kassathread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Records what the thread shows, in order.
class RecordingView : public QObject, public IKassaStatusView {
public:
    QStringList shown;
    bool StatusViewShowed() const override { return true; }
    void ShowClock(const QString &) override { shown << "clock"; }
    void ShowUTMUp(int days, bool restsOld) override
    {
        shown << QString("up %1%2").arg(days).arg(restsOld ? " rests" : "");
    }
    void ShowUTMDown(bool restartable) override { shown << (restartable ? "down restart" : "down"); }
    void HideUTM() override { shown << "hidden"; }
    void ShowInternet(bool connected) override { shown << (connected ? "internet" : "no internet"); }
};

// One status pass of a thread: the indicators it showed.
QStringList onePass()
{
    RecordingView view;
    TKassaThread thread(&view, &view);
    // At 10 ms a tick, 100000 ticks take about 1000 s, far past the 10 s wait below, so a second
    // status pass cannot add to the list.
    thread.TickMs = 10;
    thread.StatusTicks = 100000;
    thread.start();
    QElapsedTimer t;
    t.start();
    // Events are pumped here so that calls queued to the view can run. After 10 s the wait gives
    // up, and the short list then fails the caller's comparison.
    while (view.shown.size() < 3 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The thread must have ended before it and the view, both locals, are destroyed.
    thread.requestInterruption();
    thread.wait();
    return view.shown;
}

struct UTMCase {
    const char *name;
    std::function<void(kit::HttpStandIn &)> utm;
    int restsAgeDays;
    const char *shown;
    int unsendedCheckDays;   // of the register's EGAIS object after the pass, from 7
};

TEST(KassaThreadTest, UTMIndicatorFromItsReply)
{
    kit::SettingsScope settings;
    // The extra minute keeps the cheque's age above three full days.
    const qint64 threeDaysAgo = QDateTime::currentDateTime().addSecs(-3 * 86400 - 60).toMSecsSinceEpoch();
    // Any reply counts as up, even a 500 or a broken timestamp, with 0 days. The third case gets
    // the same empty reply as the second and differs only in the age of the rests request.
    const UTMCase cases[] = {
        {"oldest cheque 3 days old",
         [&](kit::HttpStandIn &s) { s.on("GET", "/xml", kit::HttpReply(200, "<a><timestamp>" + QByteArray::number(threeDaysAgo) + "</timestamp></a>")); },
         0, "up 3", 3},
        {"nothing unsent", [](kit::HttpStandIn &s) { s.on("GET", "/xml", kit::HttpReply(200, "<a></a>")); }, 1, "up 0", 0},
        {"rests asked three days ago", [](kit::HttpStandIn &s) { s.on("GET", "/xml", kit::HttpReply(200, "<a></a>")); }, 3,
         "up 0 rests", 7},
        {"garbage", [](kit::HttpStandIn &s) { s.on("GET", "/xml", kit::HttpReply(200, "<timestamp>12x</timestamp")); }, 1, "up 0", 0},
        {"server error", [](kit::HttpStandIn &s) { s.on("GET", "/xml", kit::HttpReply(500, "")); }, 1, "up 0", 0},
    };
    TEGAIS egais;
    KASSAEGAIS = &egais;
    for (const UTMCase &c : cases) {
        SCOPED_TRACE(c.name);
        kit::HttpStandIn utm;
        c.utm(utm);
        Options->SetUtmHost(utm.host());
        Options->SetUtmPort(QString::number(utm.port()));
        Options->SetFSRARID("030000000001");
        Options->SetRestsDate("030000000001", 1, QDateTime::currentDateTime().addDays(-c.restsAgeDays));
        // None of the replies yields 7, so a 7 after the pass means the count was left untouched,
        // as the old rests case expects.
        egais.UTM().UnsendedCheckDays = 7;
        EXPECT_EQ(onePass(), QStringList({"clock", c.shown, "no internet"}));
        EXPECT_EQ(egais.UTM().UnsendedCheckDays, c.unsendedCheckDays);
    }
    // The object is local to this test, so the global is cleared before it goes.
    KASSAEGAIS = nullptr;
}

TEST(KassaThreadTest, UTMDownAndSettingsThatStopNothing)
{
    kit::SettingsScope settings;
    Options->SetUtmHost("127.0.0.1");
    Options->SetUtmPort(QString::number(kit::freePort()));
    EXPECT_EQ(onePass(), QStringList({"clock", "down restart", "no internet"}));
    // A port that is no number: the UTM shows down, the clock and the internet go on.
    Options->SetUtmHost("127.0.0.1");
    Options->SetUtmPort("80a");
    EXPECT_EQ(onePass(), QStringList({"clock", "down restart", "no internet"}));
    // The bad port is still set, so only the sending option turns "down restart" into "hidden".
    Options->SetSendEGAIS(false);
    EXPECT_EQ(onePass(), QStringList({"clock", "hidden", "no internet"}));
}

TEST(KassaThreadTest, TimestampIsLocalTimeToTheSecond)
{
    // The value is in milliseconds: 1700000000123 becomes second 1700000000 and the 123 ms are
    // dropped. An empty element or an empty reply gives an invalid date.
    const QDateTime t = TKassaThread::ParseLastUnsendedCheckDate("<x><timestamp>1700000000123</timestamp></x>");
    EXPECT_EQ(t, QDateTime::fromSecsSinceEpoch(1700000000));
    EXPECT_FALSE(TKassaThread::ParseLastUnsendedCheckDate("<timestamp></timestamp>").isValid());
    EXPECT_FALSE(TKassaThread::ParseLastUnsendedCheckDate("").isValid());
}

} // namespace
