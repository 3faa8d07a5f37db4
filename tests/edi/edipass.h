#pragma once

#include "edi/ediupdatethread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

// One exchange pass to its end, the main thread's event loop running
// meanwhile; its end text (empty after a good pass). progress gets each step.
inline QString RunEDIPass(int timeoutMs = 60000, std::function<void(const QString &)> progress = {})
{
    bool ended = false;
    QString error;
    auto *thread = new TEDIUpdateThread;
    thread->onWorkProgress = std::move(progress);
    thread->onWorkEnd = [&](const QString &t) {
        error = t;
        ended = true;
    };
    thread->start();
    QElapsedTimer clock;
    clock.start();
    while (!ended && !clock.hasExpired(timeoutMs))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(ended);
    return error;
}
