/*
 * Polls scales that play back a script of readings and checks what the polling thread reports:
 * changes only, with the weight divided, on the main thread. poll() wires the script to a thread,
 * pumps the event loop until enough readings were taken, and returns the collected reports. A
 * script can also end in an exception, which must end the polling.
 */
#include "fiscal/scalesthread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// Readings from a script; the last one repeats; a throw at the end when asked.
class ScriptedScales : public TScales {
public:
    struct R {
        double w, t;
        bool s;
    };
    ScriptedScales(std::vector<R> script, double divider, bool failAtEnd = false)
        : TScales(params(divider)), m_script(std::move(script)), m_fail(failAtEnd)
    {
    }
    static TScalesParams params(double divider)
    {
        TScalesParams p;
        p.ScalesDivider = divider;
        return p;
    }
    void ReadWeight() override
    {
        std::lock_guard g(m_lock);
        // Throws before reads is counted, so a failed reading does not show in the count.
        if (m_i >= m_script.size() && m_fail)
            throw std::runtime_error("Весы не отвечают");
        // The script needs at least one entry, since size() - 1 would wrap round on an empty one.
        m_now = m_script[std::min(m_i, m_script.size() - 1)];
        ++m_i;
        ++reads;
    }
    double Weight() override { std::lock_guard g(m_lock); return m_now.w; }
    double TareWeight() override { std::lock_guard g(m_lock); return m_now.t; }
    bool Stable() override { std::lock_guard g(m_lock); return m_now.s; }
    std::atomic<int> reads{0};

private:
    std::vector<R> m_script;
    size_t m_i = 0;
    bool m_fail;
    std::mutex m_lock;
    R m_now{0, 0, false};
};

using Report = std::tuple<double, double, bool>;

std::vector<Report> poll(ScriptedScales &scales, int reads, QThread **reportThread = nullptr)
{
    std::vector<Report> reports;
    TScalesThread thread;
    thread.Scales = &scales;
    thread.Interval = 5;
    thread.onGetWeight = [&](double w, double t, bool s) {
        reports.emplace_back(w, t, s);
        if (reportThread)
            *reportThread = QThread::currentThread();
    };
    thread.Start();
    QElapsedTimer timer;
    timer.start();
    // Running() ends the wait early when an error has stopped the polling; the timer limits it to
    // five seconds.
    while (scales.reads < reads && thread.Running() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Stopped before returning, because the handler writes into a local vector.
    thread.Stop();
    return reports;
}

TEST(ScalesThread, ReportsOnlyChangesDividedOnTheMainThread)
{
    // The zero reading equals the starting state and is not reported. 1500 / 1000 gives 1.5 while
    // the tare stays 200, and the change of the stable flag alone makes the second report.
    ScriptedScales scales({{0, 0, false}, {1500, 200, false}, {1500, 200, false}, {1500, 200, true}, {1500, 200, true}},
                          1000);
    QThread *where = nullptr;
    const auto reports = poll(scales, 8, &where);
    const std::vector<Report> expected{{1.5, 200, false}, {1.5, 200, true}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(where, QCoreApplication::instance()->thread());
}

TEST(ScalesThread, AReadingErrorEndsThePolling)
{
    // With divider 0 the weight goes out undivided, so 10 stays 10. The second reading throws.
    ScriptedScales scales({{10, 0, true}}, 0, true);
    const auto reports = poll(scales, 100);
    EXPECT_EQ(reports, (std::vector<Report>{{10, 0, true}}));
    EXPECT_EQ(scales.reads, 1);
}

} // namespace
