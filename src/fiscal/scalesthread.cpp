#include "fiscal/scalesthread.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

TScalesThread::~TScalesThread()
{
    Stop();
}

void TScalesThread::Start()
{
    if (Started())
        return;
    m_terminated = false;
    m_running = true;
    m_thread = std::thread([this] { Execute(); });
}

void TScalesThread::Stop()
{
    if (!Started())
        return;
    m_terminated = true;
    m_wake.notify_all();
    // A report may be waiting for the main thread.
    while (m_running)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_thread.join();
}

void TScalesThread::Execute()
{
    double prevWeight = 0, prevTara = 0;
    bool prevStable = false;
    const double divider = Scales ? Scales->Params().ScalesDivider : 0;
    try {
        while (!m_terminated && Scales) {
            Scales->ReadWeight();
            const double w = Scales->Weight();
            const double t = Scales->TareWeight();
            const bool s = Scales->Stable();
            if ((w != prevWeight || t != prevTara || s != prevStable) && onGetWeight && !m_terminated) {
                const double shown = ScalesShownWeight(w, divider);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [this, shown, t, s] {
                        if (!m_terminated)
                            onGetWeight(shown, t, s);
                    },
                    Qt::BlockingQueuedConnection);
            }
            prevWeight = w;
            prevTara = t;
            prevStable = s;
            std::unique_lock lock(m_lock);
            m_wake.wait_for(lock, std::chrono::milliseconds(Interval), [this] { return m_terminated.load(); });
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TScalesThread"));
    }
    m_running = false;
}
