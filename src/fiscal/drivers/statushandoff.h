#pragma once

#include "fiscal/fr.h"

#include <QCoreApplication>
#include <QThread>

// A status read on a worker (the sale screen's status thread) reaches the
// register on the main thread in one piece, so readers there never see half
// of it. Whoever waits for that worker keeps its event loop running.
inline void HandStatusToMainThread(TFR &aFR, const TFRStatus &aStatus)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        aFR.Status = aStatus;
        return;
    }
    QMetaObject::invokeMethod(app, [&aFR, &aStatus] { aFR.Status = aStatus; }, Qt::BlockingQueuedConnection);
}
