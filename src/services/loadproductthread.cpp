#include "services/loadproductthread.h"

#include "core/critical.h"
#include "core/log.h"

std::function<QString(const TLoadProductThread::TProgressEvent &)> TLoadProductThread::TestHook;

TLoadProductThread::TLoadProductThread(QObject *receiver) : m_receiver(receiver)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TLoadProductThread::Start()
{
    // The handlers are copied: the thread object may be gone when they run.
    if (TProgressEvent progress = onKassaLoadProgress)
        connect(this, &TLoadProductThread::Progress, m_receiver,
                [progress](const QString &msg, double value) { progress(msg, value); });
    if (TEndEvent end = onKassaLoadEnd)
        connect(this, &TLoadProductThread::Ended, m_receiver, [end](const QString &msg) { end(msg); });
    start();
}

void TLoadProductThread::run()
{
    QString error;
    if (!Critical->ExchangeCriticalSection.tryLock()) {
        error = QStringLiteral("Загрузка справочника уже выполняется");
    } else {
        try {
            if (TestHook)
                error = TestHook([this](const QString &msg, double value) { emit Progress(msg, value); });
            else
                error = QStringLiteral("Загрузка справочника недоступна");
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        Critical->ExchangeCriticalSection.unlock();
    }
    if (!error.isEmpty())
        Log().Error(error, QStringLiteral("TLoadProductThread"));
    emit Ended(error);
}
