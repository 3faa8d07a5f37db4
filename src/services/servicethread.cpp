/*
 * Runs a loop of short passes: Begin sets the countdowns and builds the channel list, Pass runs
 * the steps that are due, and PassEnd lowers the countdowns and pauses, until a stop is asked.
 * Terminate sets an atomic flag which CheckStop turns into an exception, so a step can be left
 * from any depth. Exchange threads start through StartUTM, are kept in a list under m_utmMutex and
 * are freed by ReapUTMThreads. Finish must come last, because it closes that list.
 */
#include "services/servicethread.h"

#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/updateutmthread.h"
#include "services/syncthread.h"
#include "services/updateproductsthread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaObject>

std::atomic<int> TServiceThread::s_running{0};
std::atomic<int> TServiceThread::s_most{0};
std::atomic<TServiceThread *> TServiceThread::s_current{nullptr};

namespace {

const QString Tag = QStringLiteral("ServiceTh");

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// A port as the settings hold it; not a number is an error of the start.
int portNumber(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(("\"" + text + "\" не является целым числом").toStdString());
    return port;
}

// A free lock is only tested, never kept.
// Threads that free themselves do so on the main thread's loop: this one has none.
template <class T> T *toMainThread(T *thread)
{
    // An object can only be moved from the thread it lives on, so this is done right after it is
    // made and before its Start.
    if (QCoreApplication *app = QCoreApplication::instance())
        thread->moveToThread(app->thread());
    return thread;
}

// On the main thread the events keep running while another thread ends: it
// may be inside a synchronised call to this thread.
void waitServing(QThread *thread)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        thread->wait();
        return;
    }
    while (!thread->wait(QDeadlineTimer(10)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TServiceThread::TServiceThread(QObject *parent) : QThread(parent)
{
    StartUTMThread = [](const QString &host, int port, std::function<void(const QString &)> onEnd) -> QThread * {
        auto *t = new TUpdateUTMThread(host, port);
        t->SetFreeOnTerminate(false);   // the service thread frees it once it has ended
        t->onWorkEnd = std::move(onEnd);
        t->start();
        return t;
    };
    StartSyncThread = [] { toMainThread(new TSyncThread(true, false))->Start(); };
    StartProductsThread = [] { toMainThread(new TUpdateProductsThread(true))->Start(); };
    s_current = this;
}

TServiceThread::~TServiceThread()
{
    // Stop comes first because the running loop uses this object's members. The reap is repeated
    // for an object whose run never started, where Finish was not called.
    Stop();
    ReapUTMThreads(true);
    TServiceThread *self = this;
    s_current.compare_exchange_strong(self, nullptr);
}

void TServiceThread::Terminate()
{
    requestInterruption();
    m_terminated = true;
    // The flag is set before the mutex is taken, and PassEnd tests it under the same mutex before
    // it waits. So PassEnd either sees the flag or is already waiting when wakeAll comes, and a
    // stop is not slept through.
    QMutexLocker lock(&m_pauseMutex);
    m_pause.wakeAll();
}

void TServiceThread::WaitFor()
{
    if (QThread::currentThread() == this)
        return;
    // The exchange thread's end call and the overlay's painting run here.
    waitServing(this);
}

void TServiceThread::Stop()
{
    Terminate();
    WaitFor();
}

void TServiceThread::CheckStop() const
{
    if (m_terminated.load())
        throw TServiceStop();
}

QDateTime TServiceThread::Now() const
{
    return m_clock ? m_clock() : DateTimeUtils::Now();
}

void TServiceThread::Queue(const std::function<void()> &callback) const
{
    if (!callback)
        return;
    // An owner that is stopping the thread (and may be closing) gets nothing more.
    auto *self = const_cast<TServiceThread *>(this);
    // This object is the context of the call, so Qt drops the lambda if the object is destroyed
    // first. The flag is tested when the call runs, not when it is queued.
    QMetaObject::invokeMethod(self, [self, callback] {
        if (!self->m_terminated.load())
            callback();
    }, Qt::QueuedConnection);
}

void TServiceThread::run()
{
    const int now = ++s_running;
    // Raises the peak without a lock. With now 2 and most 1 it stores 2; if another thread stored
    // 3 meanwhile, the failed exchange reloads most as 3 and the loop ends.
    for (int most = s_most; now > most && !s_most.compare_exchange_weak(most, now);) {
    }
    try {
        Begin();
        while (!m_terminated.load() && RunPass()) {
        }
    } catch (const std::exception &e) {
        Log().Error(errorText(e), Tag);
    }
    Finish();
    --s_running;
}

void TServiceThread::Begin()
{
    // A pass tests the countdowns before PassEnd lowers them, so a start value of 10 is seen as 0
    // on the eleventh pass.
    waitTimer = 20;
    UTMWaitTimer = 10;
    SyncServerWaitTimer = 10;
    MonitorWaitTimer = 15;
    FTPLoadTimer = 20;
    ExchangeWaitTimer = Options->ExchangeSpravCheckPeriod;
    UpdateUTMThread = nullptr;
    ExchOptionsArray.clear();
    BuildChannels();
    // Pass uses these two stored flags, so a later change of the settings has no effect until
    // Begin is called again.
    m_backgroundEGAIS = Options->UseEGAIS() && Options->UseEGAISBackgroundExchange();
    m_autoSync = Options->UseSync() && Options->AutoSync() && !Options->SyncUser().isEmpty() &&
                 !Options->SyncPass().isEmpty();
}

void TServiceThread::BuildChannels()
{
    // A channel is added only after its parameters are loaded. An error ends the building but not
    // the thread, which goes on with the channels added before it.
    try {
        if (Options->UseExchange()) {
            TExchangeParams first;
            Options->LoadExchangeParams(1, first);
            ExchOptionsArray.push_back(first);
            if (Options->UseExchange2()) {
                TExchangeParams second;
                Options->LoadExchangeParams(2, second);
                ExchOptionsArray.push_back(second);
            }
        }
        // The first two checks count only with both KassaINN and KassaKPP filled; PARTNER_KALDORIN
        // gets the extra channel without them.
        const bool partnerProfile =
            ((Options->itsTorvel() || Options->itsZaryana()) && !Options->KassaINN().isEmpty() &&
             !Options->KassaKPP().isEmpty()) ||
            Options->PartnerCod() == QString::fromUtf8(PARTNER_KALDORIN);
        if (partnerProfile) {
            TExchangeParams partner;
            Options->GetPartnerEchangeOptions(partner);
            ExchOptionsArray.push_back(partner);
        }
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QString());
    }
}

bool TServiceThread::RunPass()
{
    try {
        try {
            Pass();
        } catch (const TServiceStop &) {
            throw;
        } catch (const std::exception &e) {
            // PassEnd runs before Recover so that the new values are not lowered at once: an
            // ExchangeWaitTimer of 60 is still 60 on the next pass and reaches 0 on the
            // sixty-first.
            PassEnd();
            Recover();
            Log().Error(errorText(e), Tag);
            return !m_terminated.load();
        }
        PassEnd();
        return !m_terminated.load();
    } catch (const TServiceStop &) {
        return false;
    }
}

void TServiceThread::Recover()
{
    waitTimer = 900;
    MonitorWaitTimer = 600;
    UTMWaitTimer = 300;
    ExchangeWaitTimer = 60;
    SyncServerWaitTimer = 3600;
    FTPLoadTimer = 300;
}

void TServiceThread::PassEnd()
{
    ReapUTMThreads(false);
    if (m_terminated.load())
        return;
    --waitTimer;
    --UTMWaitTimer;
    --ExchangeWaitTimer;
    --FTPLoadTimer;
    --SyncServerWaitTimer;
    --MonitorWaitTimer;
    if (m_sleeper) {
        m_sleeper(*this, 1000);
        return;
    }
    // A stop wakes the pause at once.
    QMutexLocker lock(&m_pauseMutex);
    if (!m_terminated.load())
        m_pause.wait(&m_pauseMutex, 1000);
}

void TServiceThread::Pass()
{
    const QString partner = Options->PartnerCod();
    const bool chainPartner = partner == QString::fromUtf8(PARTNER_VESKADO);

    // 1. the EGAIS exchange
    if (UTMWaitTimer <= 0) {
        // Each block sets its countdown again before its steps, so a step that is skipped, or that
        // fails in the cloud hour, waits a full period instead of coming back on the next pass.
        UTMWaitTimer = 300;
        if (m_backgroundEGAIS)
            StartUTMLoad();
    }
    // 2. the status report
    if (MonitorWaitTimer <= 0) {
        MonitorWaitTimer = 780;
        CheckStop();
        SendMonitoringInfo();
        CheckStop();
        if (chainPartner && !Options->FSRARID().isEmpty() && !Options->KassaINN().isEmpty())
            ExchangeVeskadoTasks();
    }
    // 3. the cloud hour: its errors end only its own steps
    if (SyncServerWaitTimer <= 0) {
        SyncServerWaitTimer = 3600;
        CheckStop();
        try {
            UpdatePartnerInfo();
            CheckStop();
            UpdatePartnerData();
            CheckStop();
            if (Options->UseCloudSprav() && Options->CanAddNewProduct() &&
                DateTimeUtils::daysBetween(Now(), Options->LastUpdateProductFromServer()) >= 2) {
                StartProductsUpdate();
                Options->SetLastUpdateProductFromServer(Now());
            }
            CheckStop();
            if (chainPartner && !Options->FSRARID().isEmpty() && !Options->KassaINN().isEmpty())
                LoadVeskadoData();
        } catch (const TServiceStop &) {
            throw;
        } catch (const std::exception &e) {
            Log().Error(errorText(e), Tag);
        }
    }
    CheckStop();
    // 5. the exchange folders
    if (ExchangeWaitTimer <= 0) {
        ExchangeWaitTimer = Options->ExchangeSpravCheckPeriod;
        // The lock is tested only when ExchangeControlCheckStatus is set. If it is held, the next
        // try is one ExchangeSpravCheckPeriod away, because the countdown has already been set
        // again.
        if (!ExchOptionsArray.empty() &&
            (!Options->ExchangeControlCheckStatus() || LockFree(Critical->inCheckCriticalSection))) {
            for (const TExchangeParams &channel : ExchOptionsArray) {
                CheckStop();
                LoadOptionsIni(channel);
                if (!channel.OperativeFile.isEmpty() && Options->NeedExportOperaveExchange)
                    SendOperativeSales(channel);
            }
            // The flag is cleared after the loop, once each channel has tested it. Options is
            // tested again inside the queued call because it may be gone by then.
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { if (Options) Options->NeedExportOperaveExchange = false; },
                                          Qt::QueuedConnection);
        }
    }
    CheckStop();
    // 7. the half hour
    if (waitTimer <= 0) {
        waitTimer = 1800;
        DoDailyMaintenance();
        CheckStop();
        if (m_autoSync)
            StartCloudSync();
        CheckStop();
        if (chainPartner && !Options->KassaINN().isEmpty())
            SendVeskadoSmenaData();
        CheckStop();
        if (!ExchOptionsArray.empty()) {
            SendSalesToOffice();
            for (const TExchangeParams &channel : ExchOptionsArray) {
                CheckStop();
                // A held lock skips these three sends until the next half hour; the RestsDocs send
                // below does not depend on it.
                if (channel.EGAISDocs && LockFree(Critical->inEGAISCriticalSection)) {
                    SendEGAISRestsToOffice(channel);
                    CheckStop();
                    SendEGAISDocsToOffice(channel);
                    CheckStop();
                    SendTTNToOffice(channel);
                }
                if (channel.RestsDocs)
                    SendRestDocsToOffice(channel);
            }
        }
    }
    CheckStop();
    // 9. the FTP download
    if (FTPLoadTimer <= 0 && !ExchOptionsArray.empty()) {
        FTPLoadTimer = Options->ExchangeFTPPeriod;
        CheckFTPExchange();
    }
}

// ---- the threads it starts

QThread *TServiceThread::StartUTM(const QString &logText, const QString &host, const QString &port, bool second)
{
    // The port is parsed first, so a bad one throws before anything is locked or started. From
    // Pass the error reaches RunPass, which logs it and calls Recover.
    const int number = portNumber(port);
    // The mutex is held over both the start and the listing, so ReapUTMThreads cannot close the
    // list between them and miss a running thread.
    QMutexLocker lock(&m_utmMutex);
    if (m_closing)
        return nullptr;
    Log().Info(logText, Tag);
    std::function<void(const QString &)> end = second ? std::function<void(const QString &)>(
                                                            [this](const QString &e) { UTMLoad2End(e); })
                                                      : [this](const QString &e) { UTMLoadEnd(e); };
    QThread *t = StartUTMThread ? StartUTMThread(host, number, std::move(end)) : nullptr;
    if (t)
        m_utmThreads.emplace_back(t);
    UpdateUTMThread = t;
    return t;
}

void TServiceThread::StartUTMLoad()
{
    StartUTM(QStringLiteral("Запускаем загрузку УТМ"), Options->UtmHost(), Options->UtmPort(), false);
}

void TServiceThread::StartUTMLoad2()
{
    StartUTM(QStringLiteral("Запускаем загрузку УТМ 2"), Options->UTM2Adres(), Options->UTM2port(), true);
}

void TServiceThread::UTMLoadEnd(const QString &)
{
    // The error text is not used: with SendBeerToUTM2 on, the second load starts after a failed
    // first one too.
    UpdateUTMThread = nullptr;
    if (m_terminated.load() || !Options->SendBeerToUTM2())
        return;
    // Runs on the main thread: a bad port of the second UTM is logged, not raised there.
    try {
        StartUTMLoad2();
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка запуска загрузки УТМ 2: ") + errorText(e), Tag);
    }
}

void TServiceThread::UTMLoad2End(const QString &)
{
    UpdateUTMThread = nullptr;
}

void TServiceThread::ReapUTMThreads(bool all)
{
    std::vector<std::unique_ptr<QThread>> done;
    {
        QMutexLocker lock(&m_utmMutex);
        if (all)
            m_closing = true;
        for (auto it = m_utmThreads.begin(); it != m_utmThreads.end();) {
            if (all || (*it)->isFinished()) {
                done.push_back(std::move(*it));
                it = m_utmThreads.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The wait is done without the mutex: a thread that is ending may call UTMLoadEnd, which
    // reaches StartUTM and takes the same mutex. The threads are deleted when the local list goes
    // out of scope, after each has ended.
    for (auto &t : done) {
        if (!t->isFinished()) {
            t->requestInterruption();
            waitServing(t.get());
        }
        // A failed compare_exchange_strong overwrites its first argument, hence the copy. The
        // pointer is cleared before its thread is deleted, and the pointer to a newer thread is
        // left alone.
        QThread *raw = t.get();
        UpdateUTMThread.compare_exchange_strong(raw, nullptr);
    }
}

void TServiceThread::Finish()
{
    // No second exchange starts after this; every started one has ended.
    ReapUTMThreads(true);
    UpdateUTMThread = nullptr;
    ExchOptionsArray.clear();
}

void TServiceThread::StartCloudSync()
{
    Log().Info(QStringLiteral("Запускаем синхронизацию с облаком"), Tag);
    if (StartSyncThread)
        StartSyncThread();
}

void TServiceThread::StartProductsUpdate()
{
    if (StartProductsThread)
        StartProductsThread();
}

bool TServiceThread::LockFree(QRecursiveMutex &lock)
{
    // The answer holds only for this moment, as another thread may take the lock right after. The
    // mutex is recursive, so a lock the calling thread already holds counts as free.
    if (!lock.tryLock())
        return false;
    lock.unlock();
    return true;
}
