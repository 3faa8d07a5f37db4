#include "services/servicethread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

std::atomic<int> TServiceThread::s_running{0};
std::atomic<int> TServiceThread::s_most{0};

TServiceThread::TServiceThread(QObject *parent) : QThread(parent) {}

TServiceThread::~TServiceThread()
{
    Stop();
}

void TServiceThread::Stop()
{
    requestInterruption();
    // The caller's events keep running while the thread ends.
    while (!wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TServiceThread::run()
{
    const int now = ++s_running;
    for (int most = s_most; now > most && !s_most.compare_exchange_weak(most, now);) {
    }
    while (!isInterruptionRequested())
        msleep(20);
    --s_running;
}
