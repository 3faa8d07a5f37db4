/*
 * Runs the exchange with a UTM in background threads. TUpdateUTMThread makes one cycle: it
 * connects, fetches and stores documents, updates statuses, clears the UTM, records health data,
 * then sends the queue and whatever periodic requests are due. A shared lock admits one cycle at a
 * time, and request times read from Options decide what is due. TEGAISThread is separate: it loops
 * until interrupted, probing the connections and painting indicators. Both reach the user
 * interface through OnMainThread.
 */
#include "egais/updateutmthread.h"

#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/internetdatamodule.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisindicators.h"
#include "egais/egaisservice.h"
#include "egais/egaispartnerhooks.h"
#include "egais/utm.h"
#include "program/maindatamodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <cstdlib>
#include <stdexcept>

namespace {

const QString Tag = QStringLiteral("TUpdateUTMThread");

// Runs fn on the main thread; at once when already there or there is no application.
void OnMainThread(const std::function<void()> &fn, bool wait)
{
    QCoreApplication *app = QCoreApplication::instance();
    // The direct call is needed on the main thread: a blocking queued call to one's own thread
    // would deadlock.
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    // With wait, the caller sleeps until fn has returned. Without it, fn runs later, so it must
    // own copies of what it uses.
    QMetaObject::invokeMethod(app, fn, wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

QString ErrorText(const std::exception &e)
{
    // A network error brings its own text; other texts are decoded as UTF-8, which matches the
    // encoding Abort produces.
    if (const auto *net = dynamic_cast<const TNetError *>(&e))
        return net->message();
    return QString::fromUtf8(e.what());
}

// Ends the cycle with a text for the user: the exception travels up to Execute, which stores it in
// fErrorMessage.
[[noreturn]] void Abort(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

// Truncated whole units between two times, a missing one as long ago.
qint64 Whole(const QDateTime &a, const QDateTime &b, qint64 unitSecs)
{
    // The maximum exceeds the periods compared with it, so a request never made counts as due, and
    // a missing rests date fails a test for fresh rests.
    if (!a.isValid() || !b.isValid() || DateTimeUtils::isZero(a) || DateTimeUtils::isZero(b))
        return std::numeric_limits<int>::max();
    // The order of the two times does not matter, and the division drops the remainder: 10799
    // seconds by Hour give 2, 10800 give 3.
    return std::llabs(a.secsTo(b)) / unitSecs;
}

constexpr qint64 Minute = 60, Hour = 3600, Day = 86400;

} // namespace

TUpdateUTMThread::TUpdateUTMThread(const QString &aHost, int aPort, QObject *parent)
    : QThread(parent), fPort(aPort), fHost(aHost)
{
    // The flag is read when the thread has finished, so it may be set after construction. Once it
    // is set, nobody may keep the pointer past the end of the thread.
    connect(this, &QThread::finished, this, [this] {
        if (m_freeOnTerminate)
            deleteLater();
    });
}

TUpdateUTMThread::~TUpdateUTMThread() = default;

// The returned text is dropped here because onWorkEnd delivers it.
void TUpdateUTMThread::run()
{
    Execute();
}

// m_clock, when set, replaces the system time; Execute gives the same clock to the facade, so both
// judge periods alike.
QDateTime TUpdateUTMThread::Now() const
{
    return m_clock ? m_clock() : DateTimeUtils::Now();
}

void TUpdateUTMThread::Progress(const QString &text)
{
    Log().Info(text, Tag);
    if (onWorkProgress && !isInterruptionRequested()) {
        // A copy is captured because the queued call may run after this object is gone.
        TGetStrProc progress = onWorkProgress;
        OnMainThread([progress, text] { progress(text); }, false);
    }
}

QString TUpdateUTMThread::Execute()
{
    fErrorMessage.clear();
    // tryLock does not wait. If another cycle holds the lock, the work is skipped, the error text
    // stays empty and onWorkEnd is still called.
    if (Critical->UTMCriticalSection.tryLock()) {
        try {
            TEGAIS egais;
            if (m_clock)
                egais.SetClock(m_clock);
            // The reference is valid only until this block ends, so the handler must not store it.
            if (onFacadeCreated)
                onFacadeCreated(egais);
            Cycle(egais);
        } catch (const std::exception &e) {
            // The exception stops here so that the unlock below is reached.
            fErrorMessage = ErrorText(e);
            Log().Error(fErrorMessage, QStringLiteral("УТМ"));
        }
        Critical->UTMCriticalSection.unlock();
    }
    if (onWorkEnd && !isInterruptionRequested()) {
        TGetStrProc end = onWorkEnd;
        const QString text = fErrorMessage;
        // This call waits for the handler, so the main thread must not be blocked waiting for this
        // thread meanwhile: each would hold up the other.
        OnMainThread([end, text] { end(text); }, true);
    }
    return fErrorMessage;
}

// The order of the stages matters, as later ones use what earlier ones stored. A return after
// stop() is a quiet end without an error text, while Abort ends the cycle with one.
void TUpdateUTMThread::Cycle(TEGAIS &egais)
{
    TUTM &utm = egais.UTM();
    // 1. Connect.
    Progress(QStringLiteral("Подключение к УТМ"));
    utm.host = fHost;
    utm.port = fPort;
    utm.UpdateFSRARID();
    // An empty id after UpdateFSRARID is the sign that the connection failed; everything below
    // needs the id as its settings key.
    if (utm.fFSRARID.isEmpty()) {
        // Without an id of its own the flag goes where monitoring reads it.
        if (!Options->FSRARID().isEmpty())
            Options->WriteBool(Options->FSRARID(), QStringLiteral("UTMError"), true);
        if (IsLocalAddress(fHost) && TMainDataModule::isNewUTMDonloaded() &&
            QFileInfo::exists(QDir(Options->WorkPath()).filePath(QStringLiteral("UPDATES/afterrestart.bak"))))
            TMainDataModule::UpdateUTMMaster(true);
        Abort(QStringLiteral("Ошибка подключения к УТМ по адресу: ") + utm.Adres());
    }
    const QString id = utm.fFSRARID;
    auto stop = [this] { return isInterruptionRequested(); };
    // 2.
    if (Options->FSRARID().isEmpty())
        Options->SetFSRARID(id);
    // 3. Fetch and store.
    if (stop())
        return;
    TEGAISDOCList list;
    Progress(QStringLiteral("Идет получение документов из УТМ"));
    egais.RequestDocs(list);
    if (stop())
        return;
    Progress(QStringLiteral("Идет обработка документов"));
    try {
        list.FillTTNRegID();
        list.CheckAndRepairFSRARID(id);
    } catch (const std::exception &e) {
        // Only logged: the fetched documents are still saved below.
        Log().Error(ErrorText(e), QStringLiteral("FillTTNRegID"));
    }
    if (stop())
        return;
    Progress(QStringLiteral("Идет запись документов"));
    // Not wrapped in a try on purpose of order: if saving throws, the cycle ends before step 4 and
    // nothing is deleted from the UTM.
    egais.SaveDocs(list, false);
    if (stop())
        return;
    Progress(QStringLiteral("Идет обновление статусов документов"));
    try {
        egais.UpdateTTNid();
        if (!stop())
            egais.UpdateTTNStatus();
    } catch (const std::exception &e) {
        Log().Info(QStringLiteral("Ошибка обработки статусов документов: ") + ErrorText(e), QStringLiteral("УТМ"));
    }
    // 4. Clear the UTM of what was stored.
    if (stop())
        return;
    if (!utm.Demo && Options->ClearDataFromUTM()) {
        Progress(QStringLiteral("Идет очистка УТМ"));
        egais.DeleteDocsFromUTM(list);
    } else if (!list.empty()) {
        // Kept for other programs on this UTM: the next cycle fetches them again.
        Log().Info(QStringLiteral("Документы оставлены в УТМ и будут получены снова: %1 (очистка УТМ выключена)").arg(list.size()),
                   QStringLiteral("УТМ"));
    }
    // 5. Health.
    if (stop())
        return;
    // One moment serves all checks and stamps below, so a slow cycle does not shift its own
    // periods.
    const QDateTime now = Now();
    if (Whole(Options->ReadDateTime(id, QStringLiteral("LastUTMInfoRequest"), QDateTime()), now, Minute) >= 10) {
        const QDateTime unsent = utm.LastUnsendedCheckDate();
        // Whole truncates, so a cheque unsent for 2 h 59 min gives 2 and is not yet old; from 3
        // hours it is. No date at all does not count as old.
        const bool unsentOld = unsent.isValid() && !DateTimeUtils::isZero(unsent) && Whole(unsent, now, Hour) > 2;
        // Rests of register 1 raise the flag from 25 full hours, as 24 h 59 min still gives 24. A
        // missing rests date raises it too.
        Options->WriteBool(id, QStringLiteral("UTMError"), unsentOld || Whole(now, Options->GetRestsDate(id, 1), Hour) > 24);
        utm.UpdateUTMInfo();
        if (!utm.fVersion.isEmpty())
            Options->WriteString(id, QStringLiteral("UTMVersion"), utm.fVersion);
        QDateTime end;
        // Written only when a date could be extracted, so an unreadable period keeps the date
        // stored before.
        if (TUTM::extractDate(utm.GOSTPeriod, end))
            Options->WriteDateTime(id, QStringLiteral("UTMGOSTDate"), end);
        if (TUTM::extractDate(utm.PKIPeriod, end))
            Options->WriteDateTime(id, QStringLiteral("UTMPKIDate"), end);
        // Stamped before the counts are taken, so a failing count is not repeated until ten
        // minutes have passed.
        Options->WriteDateTime(id, QStringLiteral("LastUTMInfoRequest"), now);
        try {
            TDBEGAISDataModule &db = egais.DBDataModule();
            Options->WriteFloat(id, QStringLiteral("Rests1Count"), db.GetRestsQuantity(id, Options->GetRestsDate(id, 1), 1, false));
            Options->WriteFloat(id, QStringLiteral("Rests2Count"), db.GetRestsQuantity(id, Options->GetRestsDate(id, 2), 2, false));
            Options->WriteFloat(id, QStringLiteral("RestsNegCount"), db.GetRestsQuantity(id, Options->GetRestsDate(id, 2), 2, true));
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Ошибка сохранения остатков для мониторинга: ") + ErrorText(e),
                        QStringLiteral("GetRestsQuantity"));
        }
        if (IsLocalAddress(fHost) && TMainDataModule::ReadyToUpdateUTM(utm.fVersion, true)) {
            TMainDataModule::UpdateUTMMaster(true);
            // Once the update master is started, the queue and the periodic requests of this cycle
            // are not run.
            Abort(QStringLiteral("Запущен мастер обновления УТМ"));
        }
    }
    // 6. Own organisation.
    if (stop())
        return;
    TEGAISContragent own;
    if (egais.DBDataModule().LoadContragent(id, own)) {
        if (Options->KassaINN().isEmpty())
            Options->SetKassaINN(own.INN);
        if (Options->KassaKPP().isEmpty())
            Options->SetKassaKPP(own.KPP);
        // The KPP follows the stored record only while the INN is the same. A different INN that
        // was already set leaves both settings alone.
        if (Options->KassaINN() == own.INN && Options->KassaKPP() != own.KPP)
            Options->SetKassaKPP(own.KPP);
        if (Options->KassaAdres().isEmpty())
            Options->SetKassaAdres(own.AdresDescription);
        if (Options->KassaName().isEmpty())
            Options->SetKassaName(own.Name());
        // Skipped for an unknown version and for exactly 3.0.8. Otherwise it repeats in later
        // cycles until the stored record says WayBill_v4.
        if (!utm.fVersion.isEmpty() && utm.fVersion != QLatin1String("3.0.8") && own.VersionWB != QLatin1String("WayBill_v4")) {
            egais.SendInfoVersionTTN();
            egais.queryContragent(false, id);
        }
        utm.setWBVersion(own.VersionWB);
        // The period is tested first, so no query goes out early. The stamp is written only if the
        // query returns true; a false result is tried again in the next cycle.
        if (Whole(Options->ReadDateTime(id, QStringLiteral("LastContragentINNQuery"), QDateTime()), now, Day) >= 3 &&
            egais.queryContragent(true, own.INN))
            Options->WriteDateTime(id, QStringLiteral("LastContragentINNQuery"), now);
    } else if (Whole(Options->ReadDateTime(id, QStringLiteral("LastContragentQuery"), QDateTime()), now, Hour) >= 1 &&
               egais.queryContragent(false, id)) {
        Options->WriteDateTime(id, QStringLiteral("LastContragentQuery"), now);
    }
    // 7. Queue.
    if (stop())
        return;
    Progress(QStringLiteral("Запросы документов"));
    try {
        egais.SendDocsFromQueue();
    } catch (const std::exception &e) {
        // A queue failure ends the cycle, so none of the periodic requests below are made.
        Abort(QStringLiteral("Ошибка отправки документов из очереди: ") + ErrorText(e));
    }
    // 8.
    if (Options->UseEGAISPassiveMode())
        return Progress(QStringLiteral("Завершение обмена с УТМ"));
    // Puts the name of the request before the error and ends the cycle. A failure "timeout" in
    // step 12 is reported as "Ошибка запроса марок: timeout", and steps 13 to 15 do not run.
    auto step = [&](const QString &prefix, const std::function<void()> &fn) {
        try {
            fn();
        } catch (const std::exception &e) {
            Abort(prefix + ErrorText(e));
        }
    };
    const bool partner = Options->itsTorvel() || Options->itsZaryana();
    // 9. Rests: the first request of a day is full.
    if (stop())
        return;
    const QDateTime lastRests = Options->ReadDateTime(id, QStringLiteral("LastRestRequest"), QDateTime());
    if (Whole(lastRests, now, Hour) >= 3) {
        Progress(QStringLiteral("Запрос остатков"));
        step(QStringLiteral("Ошибка запроса остатков: "), [&] {
            // The short request needs an earlier one on the same calendar day. After a request at
            // 23:00, the one due at 02:00 is full although only three hours have passed. Partners
            // get the full request each time.
            if (!partner && lastRests.isValid() && lastRests.date() == now.date())
                egais.QueryRestsMini();
            else
                egais.QueryRests();
        });
    }
    // 10.
    if (stop())
        return;
    if (Whole(Options->ReadDateTime(id, QStringLiteral("LastNATTNRequest"), QDateTime()), now, Day) >= 1) {
        Progress(QStringLiteral("Запрос неподтвержденных накладных"));
        step(QStringLiteral("Ошибка запроса неподтвержденных накладных: "), [&] { egais.QueryNATTN(); });
    }
    // 11.
    if (stop())
        return;
    const QDateTime filter = Options->ReadDateTime(id, QStringLiteral("QueryFilter"), QDateTime());
    // Compares calendar days, not 24 hours: a check at 23:50 does not hold back the one at 00:05.
    if (!filter.isValid() || filter.date() != now.date()) {
        Progress(QStringLiteral("Проверка статусов марок на остатках 3 регистра"));
        step(QStringLiteral("Ошибка проверки статусов марок: "), [&] { egais.SendAllMarksQueryFilter(); });
    }
    // 12.
    if (stop())
        return;
    if (Whole(Options->ReadDateTime(id, QStringLiteral("RestBCodeQuery"), QDateTime()), now, Day) >= 1) {
        Progress(QStringLiteral("Запрос марок"));
        step(QStringLiteral("Ошибка запроса марок: "), [&] { egais.QueryMarksOnRests(); });
    }
    // 13.
    if (stop())
        return;
    // Confirmation is limited to the UTM whose id is the configured one; a cycle with another UTM
    // passes over it.
    if (Options->FSRARID() == id) {
        Progress(QStringLiteral("Автоподтверждение накладных"));
        step(QStringLiteral("Ошибка автоподтверждения накладных: "), [&] {
            // The call is made even with the option off; -1 then takes the place of the number of
            // days.
            egais.AcceptOldTTN(Options->AutoEGAISTTNAccept() ? Options->AutoEGAISTTNAcceptDays() : -1);
        });
    }
    // 14. Negative shop rests.
    if (stop())
        return;
    // The last condition demands rests of register 2 less than a day old; a missing date blocks
    // the step.
    if (partner && Options->RestrictSalesMarksOnShop() &&
        Whole(Options->ReadDateTime(QStringLiteral("EGAIS"), QStringLiteral("LastSendNegativeChecks"), QDateTime()), now, Day) >= 7 &&
        Whole(Options->GetRestsDate(id, 2), now, Day) < 1) {
        Progress(QStringLiteral("Исправление минусовых остатков"));
        // Stamped before the work, so a failure, which is only logged, waits seven days for the
        // next try. The key lies under "EGAIS" and not under the id, so cycles with different UTMs
        // share one period.
        Options->WriteDateTime(QStringLiteral("EGAIS"), QStringLiteral("LastSendNegativeChecks"), now);
        Log().Info(QStringLiteral("Начинаем автоматическую отправку чеков с минусами"));
        try {
            if (Options->PartnerCod() != QStringLiteral("Вескадо")) {
                SendReturnChecksForNegativeRests(egais, nullptr);
            } else if (auto veskado = CreateVeskadoDataModule()) {
                veskado->SendReturnChecksToNegatives();
            } else {
                // The partner's back office is not installed in this program.
                throw std::runtime_error("Возврат чеков по отрицательным остаткам недоступен");
            }
        } catch (const std::exception &e) {
            Log().Error(ErrorText(e), QStringLiteral("SendNegativeChecks"));
        }
        Log().Info(QStringLiteral("Отправка чеков с минусами закончена"));
    }
    // 15.
    if (stop())
        return;
    if (Options->PartnerCod() == QStringLiteral("Вескадо") &&
        Whole(Options->ReadDateTime(id, QStringLiteral("LastSendWriteOffOldMarks"), QDateTime()), now, Day) >= 7 &&
        Whole(Options->GetRestsDate(id, 1), now, Day) < 1) {
        Progress(QStringLiteral("Списание старых марок 1 регистра"));
        // Stamped first here too, but an exception from the call below is not caught in this step:
        // it reaches Execute and becomes the error of the cycle.
        Options->WriteDateTime(id, QStringLiteral("LastSendWriteOffOldMarks"), now);
        egais.SendWriteOffOldMarks();
    }
    Progress(QStringLiteral("Завершение обмена с УТМ"));
}

// The pointer is kept as it is and used until run() ends, so the indicators must outlive the
// thread.
TEGAISThread::TEGAISThread(IEGAISIndicators *aIndicators, QObject *parent) : QThread(parent), m_indicators(aIndicators)
{
}

void TEGAISThread::run()
{
    // Host and port are taken once at the start; changing them while the loop runs has no effect
    // on its probes.
    TUTM utm;
    utm.host = UTMHost;
    utm.port = UTMPort;
    TInternetDataModule http;
    IEGAISIndicators *indicators = m_indicators;
    const bool local = IsLocalAddress(UTMHost);
    // EGAISFormShowed is tested on the main thread right before painting, so a form closed since
    // the probe is not painted. The call waits, so the main thread must not be blocked waiting for
    // this thread.
    auto paint = [indicators](const std::function<void()> &fn) {
        OnMainThread([indicators, fn] {
            if (indicators && Options->EGAISFormShowed)
                fn();
        }, true);
    };
    QThread::msleep(TickMs);
    int countdown = 0;
    while (!isInterruptionRequested()) {
        // Starting from zero makes the first probe follow a single tick; later ones come every
        // PeriodTicks ticks. Sleeping in single ticks lets an interruption be noticed soon instead
        // of after a whole period.
        if (countdown <= 0) {
            countdown = PeriodTicks;
            const bool internet = InternetProbe ? InternetProbe() : http.isConnectedToInternet();
            paint([indicators, internet] { indicators->SetInternetCircleColor(internet ? IndicatorGreen : IndicatorRed); });
            // Tested again because the internet probe and the waiting paint may have taken a
            // while.
            if (!isInterruptionRequested()) {
                const bool reachable = utm.isUTMConnected();
                paint([indicators, reachable, local] {
                    indicators->SetUTMCircleColor(reachable ? IndicatorGreen : IndicatorRed);
                    // The restart button is offered only for a UTM on this machine that does not
                    // answer, and is hidden again once it does.
                    indicators->SetRestartUTMButtonVisible(!reachable && local);
                });
            }
        }
        --countdown;
        QThread::msleep(TickMs);
    }
}
