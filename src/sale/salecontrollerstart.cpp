// Start-up, the registers and their status, the start and end of a sale.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "sale/saleui.h"

#include <stdexcept>

namespace {

QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
}

// The flag and its text go into the settings section named after the first register's serial
// number, the one NewCheck stores for register 1. While no serial has been stored there is no
// section to write to, so the call does nothing.
void markFRError(bool error, const QString &message)
{
    const QString section = Options->FRSerialNumber();
    if (section.isEmpty())
        return;
    Options->WriteBool(section, QStringLiteral("FRError"), error);
    Options->WriteString(section, QStringLiteral("FRErrorMessage"), message);
}

// The text travels inside the exception as UTF-8 and the catch blocks turn it back with fromUtf8,
// so the Russian wording reaches the dialogs intact. Because the function never returns, a caller
// needs no return statement after it.
[[noreturn]] void raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

// FRFactory is held as a callable instead of calling CreateFR directly, so the way registers are
// made can be replaced. RestartFR asks it for numbers 1, 2 and 3.
TSaleController::TSaleController(ISaleUI &ui, TDBKassaDataModule &kassa, QObject *parent)
    : QObject(parent), FRFactory([](int n) { return CreateFR(n); }), m_ui(ui), m_kassa(kassa)
{
    LastActivity = DateTimeUtils::Now();
    // A scanned user card logs that user in: the program's users module unless
    // a test gives another.
    m_users = DBUsersDataModule;
}

TSaleController::~TSaleController()
{
    // Only the controller that took the lock may release it, so m_holdsCheckLock is asked first.
    // This covers a controller destroyed in the middle of a receipt, when neither FinishCheck nor
    // FormClose has released it.
    if (m_holdsCheckLock && Critical)
        Critical->inCheckCriticalSection.unlock();
}

// Failure is reported by an exception carrying the text for the cashier, never by returning false.
// The first fault found wins, so a lost connection is named before paper, cover or a missing
// serial number.
bool TSaleController::CheckFRStatus(const TFRStatus &Status, const QString &FRSerial)
{
    if (Status.PrinterConnectionFailed)
        raise(QStringLiteral("Нет связи с ФР. Проверьте настройки подключения"));
    if (Status.OutOfPaper)
        raise(QStringLiteral("Нет бумаги в ФР"));
    if (Status.PrinterMechanismError)
        raise(QStringLiteral("Ошибка печатающего механизма ФР"));
    if (Status.PrinterOverheatError)
        raise(QStringLiteral("Перегрев термоголовки ФР"));
    if (Status.CoverOpened)
        raise(QStringLiteral("Открыта крышка ФР"));
    if (FRSerial.isEmpty())
        raise(QStringLiteral("Из ФР не получены данные о серийном номере. Возможно потеряна связь с ФР"));
    return true;
}

// The new list is built aside and becomes FRList only after every step has succeeded. On a failure
// FRList therefore stays null, which NewCheck and the other methods read as no registers, and
// false is returned after the cashier has been told the reason.
bool TSaleController::RestartFR()
{
    // The old registers are destroyed before new ones are made, so that their connections do not
    // compete for the same devices.
    FRList.reset();
    Log().Info(QStringLiteral("Начало иницализации драйвера"), QStringLiteral("KASSA"));
    markFRError(false, QString());
    auto list = std::make_unique<TFRList>();
    bool waiting = false;
    try {
        // The register goes into the list before it is connected, so the list owns it whatever
        // happens next. The reference remains good after the move because only the pointer changes
        // hands. With always false, a register of type frMerquryAutonome is added but left
        // unconnected; the second register is connected whatever its type.
        auto connect = [&](int number, bool always) {
            std::unique_ptr<TFR> fr = FRFactory(number);
            TFR &ref = *fr;
            list->Add(std::move(fr));
            if (!always && ref.FRParams.FRType == frMerquryAutonome)
                return;
            try {
                ref.Connect();
                ref.Beep();
                // In shared mode the port is held only while it is needed: the connection is
                // proved here, then given back, and InitFR connects again for each status read.
                if (Options->FRSharedMode())
                    ref.DisConnect();
            } catch (...) {
                // A failed connect or beep must not leave the device half open, so it is
                // disconnected before the error goes on to the outer catch.
                ref.DisConnect();
                throw;
            }
        };
        // With registers switched off, or in crash mode, the objects are created but no connection
        // is tried, so this branch does not depend on a device answering. The second one is added
        // only in crash mode, when both registers are enabled in the settings.
        if (!Options->UseFR() || Options->CrashMode()) {
            list->Add(FRFactory(1));
            if (Options->UseFR() && Options->UseFR2() && Options->CrashMode())
                list->Add(FRFactory(2));
        } else {
            m_ui.BeginWait(QStringLiteral("Подключение драйверов ФР № 1"));
            waiting = true;
            Log().Info(QStringLiteral("Создаем драйвер кассы"), QStringLiteral("KASSA"));
            connect(1, false);
            if (Options->UseFR2()) {
                m_ui.EndWait();
                m_ui.BeginWait(QStringLiteral("Подключение драйверов ФР № 2"));
                connect(2, true);
            }
            // Number 3 serves non-fiscal receipts. It is added without connecting, and NewCheck
            // later gives its receipts the serial numbers of the first register.
            if (Options->UseNonFiscalCheck)
                list->Add(FRFactory(3));
            Log().Info(QStringLiteral("Объект драйвера создан"), QStringLiteral("KASSA"));
            m_ui.EndWait();
            waiting = false;
        }
        Log().Info(QStringLiteral("Завершение иницализации драйвера"), QStringLiteral("KASSA"));
        FRList = std::move(list);
        return true;
    } catch (const std::exception &e) {
        // The flag tells whether a wait window is still open, so that BeginWait and EndWait stay
        // paired when an exception cuts the sequence short.
        if (waiting)
            m_ui.EndWait();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("KASSA"));
        markFRError(true, text);
        m_ui.ShowMessageDialog(QStringLiteral("Кассовые операции недоступны!\r\nОшибка установки связи с регистратором "
                                              "(печатающим устройством).\r\nПричина: ")
                               + text + QStringLiteral("\r\nПроверьте подключение ФР к компьютеру, настройте драйвер ККМ"));
        return false;
    }
}

// Reads the register's state, copies the shift and receipt numbers into its receipt and then
// refuses unusable states. It returns true or throws; NewCheck catches the exception and offers a
// retry.
bool TSaleController::InitFR(TFR &FR, bool Full)
{
    const bool shared = Options->FRSharedMode();
    if (shared)
        FR.Connect();
    FR.UpdateFRStatus(!Full);
    if (shared)
        FR.DisConnect();
    // A register that reports receipt number 0 counts from zero. That is remembered in its saved
    // parameters, and the current number becomes 1, so the receipt is shown as, for example, 12-1
    // for shift 12.
    if (FR.Status.CheckNumber == 0) {
        FR.FRParams.CheckNumberFromZero = true;
        Options->SaveFrParams(FR.FRParams.FRNumber, FR.FRParams);
        FR.Status.CheckNumber = 1;
    }
    FR.Check->Smena = FR.Status.SessionNumber;
    FR.Check->DocNumber = FR.Status.CheckNumber;
    m_ui.SetCheckNumberText(FR.FRParams.FRNumber,
                            QString::number(FR.Check->Smena) + QStringLiteral("-") + QString::number(FR.Check->DocNumber));
    const QString serial = FR.Status.FRSerial.FRSerialNumber;
    CheckFRStatus(FR.Status, serial);
    const QDateTime now = DateTimeUtils::Now();
    const QDateTime kkm = FR.Status.KKMDateTime;
    // The difference is taken without its sign, so a clock that is ahead counts like one that is
    // behind. An invalid register time gives 0 and passes both time checks below.
    const qint64 secs = kkm.isValid() ? std::llabs(now.secsTo(kkm)) : 0;
    // Whole minutes are compared: 299 seconds give 4 and pass, 300 seconds give 5 and bring up the
    // warning. Work goes on after the warning unless the settings also restrict sales.
    if (Options->CheckKassaTime() && secs / 60 > 4) {
        markFRError(true, QStringLiteral("Расхождение времени более 5 минут"));
        m_ui.ShowMessageDialog(QStringLiteral("Расхождение времени более чем на 5 минут с ККМ №") + serial
                               + QStringLiteral("\r\nВремя на ККМ: ") + stamp(kkm) + QStringLiteral("\r\nСистемное время: ")
                               + stamp(now) + QStringLiteral("\r\nИсправьте время для корректной работы"));
        if (Options->CheckKassaTimeRestrictSales())
            raise(QStringLiteral("Для начала работы исправьте время в ФР или на компьютере"));
    }
    // This limit applies to the first register only and does not depend on the CheckKassaTime
    // setting. Whole days are compared: 47 hours give 1 and pass, 48 hours give 2 and stop the
    // start.
    if (FR.FRParams.FRNumber == 1 && secs / 86400 > 1)
        raise(QStringLiteral("Расхождение времени более чем на 2 дня с ККМ №") + serial + QStringLiteral("\r\nВремя на ККМ: ")
              + stamp(kkm) + QStringLiteral("\r\nСистемное время: ") + stamp(now)
              + QStringLiteral("\r\nИсправьте время для продолжения работы"));
    return true;
}

// Prepares the next receipt on all registers. Full also restores an unfinished receipt, offers to
// open a closed shift, stores the serial numbers and resumes pending work; PrintTaskReturnCheck
// passes false to get just a fresh receipt. False means there are no registers or the cashier
// declined to retry after an error.
bool TSaleController::NewCheck(bool Full, int TableNumber)
{
    if (!FRList)
        return false;
    LastActivity = DateTimeUtils::Now();
    m_editedRow = nullptr;   // no edit outlives its receipt
    // Input stays blocked while the receipts are being set up. Both ways out after this point
    // clear the flag, and StartKassa clears it too when an exception escapes.
    blockInput = true;
    // The mode is switched by the clock only if a time window is set. Both limits at 00:00 mean no
    // window, and the mode is then left as it was.
    if (Options->UseNonFiscalMode() && (Options->NonFiscalModeFrom() != QTime(0, 0) || Options->NonFiscalModeTo() != QTime(0, 0)))
        Options->SetNonFiscalMode(Options->itsNonFiscalTime(DateTimeUtils::Now()));
    FRList->NewCheck();
    m_ui.ShowRowsTab();
    m_ui.HideServiceMenu();
    setQuantityForNextRow = 0;
    ShowOnTablo(QStringLiteral("Загрузка кассы. Ждите"));
    // The attempt does not wait: if the lock is taken elsewhere the receipt still goes on and the
    // flag stays false, so nothing is unlocked later. A lock kept from an earlier call is not
    // requested twice.
    if (!m_holdsCheckLock && Critical)
        m_holdsCheckLock = Critical->inCheckCriticalSection.try_lock();
    if (Full)
        resumePendingEffects();   // before the registers give out numbers
    m_ui.BeginWait(QStringLiteral("Получение параметров ФР"));
    bool ofd = true;
    bool done = false;
    // Each pass reads every register again. Closing or opening a shift changes the shift and
    // receipt numbers, so those branches clear done to force another pass with fresh status.
    while (!done) {
        // Remembers which register is being handled, so that the error question can name it.
        int current = 0;
        try {
            for (const auto &fr : *FRList) {
                current = fr->FRParams.FRNumber;
                done = InitFR(*fr, Full);
            }
            TFR *first = FRList->Count() ? (*FRList)[0] : nullptr;
            for (const auto &frp : *FRList) {
                TFR &fr = *frp;
                current = fr.FRParams.FRNumber;
                TCheck &check = *fr.Check;
                check.OrderNumber = TableNumber;
                if (TableNumber > 0)
                    check.Status = csInOrder;
                check.FRSerial = fr.Status.FRSerial;
                check.FRSerialNumber = fr.Status.FRSerial.FRSerialNumber;
                check.FNSerialNumber = fr.Status.FRSerial.FNSerialNumber;
                // Bottle openings do not use the register's receipt number; they continue their
                // own counter, so after 41 the next one is 42.
                if (check.CheckType == ctOpenBottle)
                    check.DocNumber = Options->LastOpenBottleNumber() + 1;
                if (current == 3 && first) {
                    check.FRSerial = first->Status.FRSerial;
                    check.FRSerialNumber = first->Status.FRSerial.FRSerialNumber;
                    check.FNSerialNumber = first->Status.FRSerial.FNSerialNumber;
                }
                // One register that is offline or has at least one unsent document is enough to
                // make the common state bad.
                ofd = ofd && !fr.Status.isOFDofline && fr.Status.OFDNonSendedDocs < 1;
                const QString number = QString::number(current);
                // The question is asked only once the other conditions hold. If the cashier says
                // no, a full start goes on to the branch below with the old shift. CloseSmena
                // takes an index from zero, hence current - 1.
                if (fr.FRParams.isFiscalPrinter() && fr.Status.is24hoursOver
                    && m_ui.AskYesNo(QStringLiteral("ФР №") + number
                                     + QStringLiteral(": Смена превысила 24 часа. Закрыть смену?"))) {
                    CloseSmena(current - 1, false);
                    done = false;
                } else if (Full) {
                    // Restoring has its own catch: a receipt that cannot be loaded is logged, and
                    // the cash desk still starts.
                    try {
                        if (m_kassa.GetLastNewCheck(check)) {
                            // A receipt sent to the register keeps its numbers until the register's count resolves it.
                            if (!(check.PrintIntent && resolvePrintIntent(fr, check))) {
                                check.Smena = fr.Status.SessionNumber;
                                check.DocNumber = fr.Status.CheckNumber;
                            }
                            if (check.RowsCount() == 0) {
                                check.Clear();
                                check.Rows.clear();
                            } else {
                                ShowInfoMessage(QStringLiteral("Восстановлен не закрытый чек"));
                                m_infoHeld = true;
                            }
                        }
                    } catch (const std::exception &e) {
                        Log().Error(QStringLiteral("Ошибка восстановления чека: ") + QString::fromUtf8(e.what()),
                                    QStringLiteral("GetLastNewCheck"));
                    }
                    // After opening a shift the rest of the steps for this register are skipped,
                    // as its status is now out of date. The remaining registers are still handled,
                    // then the outer loop repeats.
                    if (fr.FRParams.isFiscalPrinter() && !fr.Status.SessionOpened
                        && m_ui.AskYesNo(QStringLiteral("ФР №") + number
                                         + QStringLiteral(": Смена на ККМ закрыта. Открыть новую смену?"))) {
                        OpenSmenaOnFR(current - 1);
                        done = false;
                        continue;
                    }
                    const QString status = QStringLiteral("ККМ № ") + number + QStringLiteral(": ")
                                           + fr.Status.FRSerial.FRSerialNumber + QStringLiteral(" / ")
                                           + fr.Status.FRSerial.FNSerialNumber
                                           + (fr.Status.isFiscal ? QStringLiteral("/ Фискальный")
                                                                 : QStringLiteral("/ НЕ фискальный"));
                    m_ui.SetFRStatusText(current, status);
                    Log().Info(status, QStringLiteral("NewCheck"));
                    const QString serial = fr.Status.FRSerial.FRSerialNumber;
                    // Virtual registers and empty serials must not overwrite the stored numbers,
                    // because the first register's serial also names the section that markFRError
                    // writes to.
                    if (!fr.FRParams.isVirtual() && !serial.isEmpty()) {
                        if (current == 1) {
                            Options->SetFRSerialNumber(serial);
                            Options->SetFNSerialNumber(fr.Status.FRSerial.FNSerialNumber);
                            Options->WriteDateTime(serial, QStringLiteral("FNExpireDate"), fr.Status.FNExpireDate);
                        } else if (current == 2) {
                            Options->SetFRSerialNumber2(serial);
                            Options->SetFNSerialNumber2(fr.Status.FRSerial.FNSerialNumber);
                            Options->WriteDateTime(serial, QStringLiteral("FNExpireDate"), fr.Status.FNExpireDate);
                        }
                    }
                    Options->NeedExportOperaveExchange = true;
                }
                check.DocDate = DateTimeUtils::Now();
            }
        } catch (const std::exception &e) {
            const QString text = QString::fromUtf8(e.what());
            Log().Error(text, QStringLiteral("KASSA"));
            // InitFR may already have set done, so it is cleared here; otherwise the retry would
            // leave the loop with a receipt that was never finished.
            done = false;
            if (m_ui.AskYesNo(QStringLiteral("ФР №") + QString::number(current) + QStringLiteral(": Ошибка:\r\n") + text
                              + QStringLiteral("\r\nПовторить?")))
                continue;
            m_ui.EndWait();
            blockInput = false;
            FRList->SetCheckType(FRList->CheckType());
            FRList->LoadPayInfoFromCheck();
            ShowOnTablo(QStringLiteral("Касса готова к работе"));
            return false;
        }
    }
    m_ui.EndWait();
    const int unsent = FRList->OFDNonSendedDocs();
    m_ui.SetOFDState(ofd, ofd ? QString() : QString::number(unsent));
    markFRError(!ofd, ofd ? QString() : QStringLiteral("Не отправлены документы в ОФД:") + QString::number(unsent));
    m_ui.SetButtons();
    m_ui.ShowCheckInfo();
    m_ui.ReloadCheckRows(nullptr);
    NewRow();
    blockInput = false;
    FRList->SetCheckType(FRList->CheckType());
    FRList->LoadPayInfoFromCheck();
    ShowOnTablo(QStringLiteral("Касса готова к работе"));
    // Resuming waits until the receipt, the payments and the input flag are all in their ready
    // state.
    if (Full && done)
        resumeClosings();
    return done;
}

// Brings up the registers, then a receipt or the table choice, then payments and devices. Each
// pass ends in a working cash desk, a closed screen or another try from the beginning.
void TSaleController::StartKassa()
{
    for (;;) {
        try {
            if (!RestartFR()) {
                // Crash mode is offered at most once, as m_crashOffered stays set. After a yes the
                // loop runs again, and RestartFR then creates registers without connecting them. A
                // no closes the screen.
                if (!m_crashOffered && Options->UseCrashMode() && !Options->CrashModeAuto()
                    && m_ui.AskYesNo(QStringLiteral(
                        "При подключении фискального регистратора произошли ошибки!\r\nВключить аварийный режим работы "
                        "кассы?\r\nВ этом режиме касса будет работать без печати чеков и отправки данных в ЕГАИС. "
                        "Закрытые чеки будут откладываться автоматически"))) {
                    m_crashOffered = true;
                    Options->SetCrashMode(true);
                    continue;
                }
                m_ui.CloseScreen();
                return;
            }
            m_ui.RestartTablo();
            ShowOnTablo(QString());
            m_ui.ApplyFaceFrameLayout();
            // With several tables the receipt belongs to a table, so the table is chosen first
            // instead of starting a receipt with table number 0.
            if (Options->KassaMode() != kmHoReCa || Options->TablesCount() <= 1) {
                if (!NewCheck(true, 0)) {
                    FRList.reset();
                    m_ui.CloseScreen();
                    return;
                }
            } else {
                ChangeTable();
            }
            RestartPinPad();
            FillPayList();
            // The payment amounts are loaded after FillPayList, once the list of payments is in
            // place.
            FRList->LoadPayInfoFromCheck();
            m_ui.StartDevices();
            return;
        } catch (const std::exception &e) {
            // No sale may stay half-started: retry, or the screen closes.
            const QString text = QString::fromUtf8(e.what());
            Log().Error(text, QStringLiteral("StartKassa"));
            // Dropping the registers makes the retry start from nothing. Input is unblocked
            // because the exception may have left NewCheck after it set the flag.
            FRList.reset();
            blockInput = false;
            if (m_ui.AskYesNo(text + QStringLiteral("\r\nПовторить?")))
                continue;
            m_ui.CloseScreen();
            return;
        }
    }
}

// Closes the current receipt's stage: the registers are marked closed, row editing ends and the
// lock taken in NewCheck is released. No new receipt is started here, except that a cafe with
// several tables goes back to choosing one.
void TSaleController::FinishCheck()
{
    if (FRList)
        FRList->Closed = true;
    m_editedRow = nullptr;
    m_ui.HideServiceMenu();
    m_ui.ShowRowsTab();
    if (m_holdsCheckLock && Critical) {
        Critical->inCheckCriticalSection.unlock();
        m_holdsCheckLock = false;
    }
    if (Options->KassaMode() == kmHoReCa && Options->TablesCount() > 1)
        ChangeTable();
}

// Errors are logged and not passed on, so a failing step cannot stop the window from closing. If a
// step before the unlock throws, m_holdsCheckLock stays set and the destructor releases the lock.
void TSaleController::FormClose()
{
    try {
        FRList.reset();
        Row.reset();
        ShowOnTablo(QStringLiteral("Работа кассы завершена"));
        Options->KassaFormShowed = false;
        if (m_holdsCheckLock && Critical) {
            Critical->inCheckCriticalSection.unlock();
            m_holdsCheckLock = false;
        }
        Options->UpdateFile();
        Log().Info(QStringLiteral("Выход из кассы"), QStringLiteral("KassaForm"));
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("CloseKassaForm"));
    }
}
