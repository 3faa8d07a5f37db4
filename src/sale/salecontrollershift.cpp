// The service panel's operations: shift opening and closing, X and Z
// reports, cash in and out, renumbering without a fiscal register, the
// device reports, the bank day closing and the receipt parameters.
#include "sale/salecontroller.h"

#include "catalog/contragent.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/productnames.h"
#include "catalog/userrights.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "report/reportdatamodule.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "egais/egais.h"
#include "egais/egaisservice.h"
#include "fiscal/pinpad.h"
#include "sale/saleui.h"
#include "backoffice/exchangedatamodule.h"

#include <exception>
#include <stdexcept>

namespace {

// Decodes what() as UTF-8, the encoding toStdString() gives to the messages thrown further down,
// so Cyrillic text survives being carried in an exception.
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Receipts and shifts are numbered by the program itself: every register of
// the sale is a device-less one.
bool programNumbers()
{
    // While this holds, the cash in and cash out buttons renumber receipts and shifts instead of
    // moving money, and the two renumbering methods refuse to run when it does not.
    return !Options->UseFR() || Options->CrashMode();
}

// The steps of a shift close done so far, kept in its record's Effects while
// its PrintIntent is set: a start finishes the rest, each step once.
enum TShiftCloseStep : int {
    // These are bits combined in one integer that is saved with the record, so a value must not be
    // renumbered or reused: a record left by an interrupted close is read back with them. Effects
    // of 7, for example, means the register and the acts are behind us and the upload and the bank
    // remain, while 3 means the close was cut off while an act was going out.
    scRegister = 1,    // the register's close is behind us (done, failed or declined)
    scActsBegun = 2,   // an act may have gone to the UTM
    scActs = 4,
    scUpload = 8,
    scBank = 16,       // the bank reconciliation was offered
};

// Takes a zero-based number, whereas PinPadCloseDay counts terminals from 1. The result may be
// null, which the caller reports as an unavailable terminal.
std::unique_ptr<TPinpad> createPinPad(int number)
{
    std::unique_ptr<TPinpad> pad;
    CreatePinPads(number, pad);
    return pad;
}

} // namespace

// Throws instead of returning a null register, so callers use the reference at once. Code that
// must work without registers has to test FRList first, as RefreshCheckParams does.
TFR &TSaleController::ServiceFR() const
{
    if (!FRList || FRList->Count() == 0)
        throw std::runtime_error("Кассовые операции недоступны: регистратор не подключен");
    // The second register is used only when it was selected, there is more than one real register
    // and the list holds a second entry; otherwise the choice falls back to the first. With
    // ServiceFRIndex 1 and one real register, the result is entry 0.
    const int index = (ServiceFRIndex == 1 && FRList->RealFRCount() > 1 && FRList->Count() > 1) ? 1 : 0;
    return *(*FRList)[index];
}

// Puts the current user into the register's receipt. sessionRecord copies the cashier from there,
// so this has to run before a shift record is filled. A user without a separate NameForFR goes in
// under the ordinary name.
void TSaleController::SetCheckCashier(TFR &FR)
{
    if (!DBUsersDataModule || !FR.Check)
        return;
    const TUser &user = DBUsersDataModule->User;
    FR.Check->Kassir = user.NameForFR.isEmpty() ? user.name : user.NameForFR;
    FR.Check->KassirINN = user.INN;
}

// Fills the record in memory and stores nothing. The serials come from FR.Status as it stands, so
// the status must be current when this is called.
void TSaleController::sessionRecord(TCheck &record, TFR &FR, TCheckType Type, int Smena) const
{
    record.CheckType = Type;
    record.DocNumber = 0;
    record.DocDate = DateTimeUtils::Now();
    record.Status = csDone;
    record.Smena = Smena;
    record.FRNumber = FR.FRParams.FRNumber;
    record.KassaNumber = Options->KassaNumber();
    record.FRSerial = FR.Status.FRSerial;
    record.FRSerialNumber = FR.Status.FRSerial.FRSerialNumber;
    record.FNSerialNumber = FR.Status.FRSerial.FNSerialNumber;
    if (FR.Check) {
        record.Kassir = FR.Check->Kassir;
        record.KassirINN = FR.Check->KassirINN;
    }
}

// A false result and an exception from SaveCheck end the same way: logged, and returned as false.
// A shift operation therefore goes on when its record cannot be stored. Tell decides whether the
// cashier also sees the message, so that a save which will be repeated shortly can fail quietly.
bool TSaleController::saveSessionRecord(TCheck &Record, bool Tell)
{
    bool stored = false;
    QString reason;
    try {
        stored = m_kassa.SaveCheck(Record, true);
    } catch (const std::exception &e) {
        reason = errorText(e);
    }
    if (!stored) {
        const QString text = (Record.CheckType == ctOpenSession ? QStringLiteral("Ошибка сохранения записи об открытии смены ")
                                                                : QStringLiteral("Ошибка сохранения записи о закрытии смены "))
                             + QString::number(Record.Smena) + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
        Log().Error(text, QStringLiteral("KASSA"));
        if (Tell)
            m_ui.ShowMessageDialog(text);
    }
    return stored;
}

void TSaleController::storeSessionRecord(TFR &FR, TCheckType Type, int Smena)
{
    TCheck record;
    sessionRecord(record, FR, Type, Smena);
    saveSessionRecord(record, true);
}

// Opens the shift, refreshes the status and stores the record in that order, holding back any
// error until the end. The refresh comes before the record because the shift number is taken from
// the refreshed status.
void TSaleController::OpenSmenaOnFR(int Index)
{
    if (!FRList || Index < 0 || Index >= FRList->Count())
        return;
    TFR &fr = *(*FRList)[Index];
    // Keeps the first failure. An error from the status refresh does not replace one from
    // OpenSession, which is the likelier cause. It is rethrown after the inner block, when the
    // record has been handled and the wait notice is gone.
    std::exception_ptr failure;
    {
        TSaleWaitScope wait(m_ui, QStringLiteral("Открытие смены на ККМ"));
        SetCheckCashier(fr);
        try {
            fr.OpenSession();
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            fr.UpdateFRStatus(false);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        // The record marks the shift boundary whatever the device answered.
        storeSessionRecord(fr, ctOpenSession, fr.Status.SessionNumber);
    }
    if (failure)
        std::rethrow_exception(failure);
}

// OwnPrinter sends the text to the given register itself, otherwise the register list prints it.
// If printing fails the report is shown on screen, so its figures are not lost.
void TSaleController::printReportText(TFR &FR, const QString &Text, bool OwnPrinter)
{
    const bool printed = OwnPrinter ? FR.PrintString(Text, true) : FRList->PrintString(Text);
    if (!printed)
        m_ui.ShowMessageDialog(Text);
}

// Returns the text the cashier still has to see, either an unprinted report or an error, and an
// empty string when there is nothing to show. The caller shows it later, once the wait notice is
// down and the step is recorded.
QString TSaleController::closeOnRegister(TFR &FR, int Smena)
{
    QString shown;
    TSaleWaitScope wait(m_ui, QStringLiteral("Печать Z-отчета"));
    try {
        // Text left from an earlier report would otherwise be taken for this Z report by the test
        // below.
        FR.ReportToPrint.clear();
        FR.Z();
        if (!FR.ReportToPrint.isEmpty()) {
            if (!FRList->PrintString(FR.ReportToPrint))
                shown = FR.ReportToPrint;
        } else if (FR.FRParams.FRType == frPrinter || !FR.FRParams.isHardwareFR() || FR.FRParams.NonFiscalZReport) {
            FR.ReportToPrint = m_kassa.CreateZReportText(FR.Status.FRSerial, Smena, FR.FRParams.RibbonWidth);
            // Hardware prints the built text on its own printer, while the rest go through the
            // register list.
            const bool printed = FR.FRParams.isHardwareFR() ? FR.PrintString(FR.ReportToPrint, true)
                                                             : FRList->PrintString(FR.ReportToPrint);
            if (!printed)
                shown = FR.ReportToPrint;
        }
    } catch (const std::exception &e) {
        // The close goes on: the record, the acts and the upload do not
        // depend on the register's answer.
        const QString text = QStringLiteral("Ошибка печати Z-отчета: ") + errorText(e);
        Log().Error(text, QStringLiteral("KASSA"));
        shown = text;
    }
    return shown;
}

// Tells the cashier how many receipts of the shift have an unknown EGAIS outcome, and changes
// nothing. It has no bit in Effects, so a resumed close may show the message again. If the count
// itself fails, that is logged and the close continues.
void TSaleController::reportEGAISAnswerLost(const TFRSerial &serial, int smena)
{
    int lost = 0;
    try {
        lost = m_kassa.CountEGAISAnswerLost(serial, smena);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("EGAIS"));
        return;
    }
    if (lost == 0)
        return;
    const QString text = QStringLiteral("ЕГАИС: чеков смены №%1, по которым %2: %3.\r\n"
                                        "Сверьте их с данными ЕГАИС: УТМ мог принять их дважды")
                             .arg(smena)
                             .arg(TCheck::EGAISAnswerLostText())
                             .arg(lost);
    Log().Info(text, QStringLiteral("EGAIS"));
    m_ui.ShowMessageDialog(text);
}

// Closes a shift in a fixed order: save the record as in flight, close on the register, mark that
// step, then let finishShiftClose do the rest. An index outside the list is ignored.
void TSaleController::CloseSmena(int Index, bool StartSale)
{
    if (!FRList || Index < 0 || Index >= FRList->Count())
        return;
    TFR &fr = *(*FRList)[Index];
    // Taken before Z() runs, because the record, the report, the acts and the upload must all
    // refer to the shift being closed. A number of 0 becomes 1, and resumeShiftClose applies the
    // same minimum when it compares.
    const int smena = std::max(fr.Status.SessionNumber, 1);

    // Without shared mode the question is skipped and the register is always closed here. In
    // shared mode a refusal means the shift was closed from another workplace, so the record
    // starts with scRegister already set and a resumed close will not query the register.
    const bool onRegister =
        !Options->FRSharedMode()
        || m_ui.AskYesNo(QStringLiteral("Закрыть смену на ФР перед выполнением операций закрытия смены?\r\nОткажитесь, если "
                                        "смена на ФР закрыта с другого рабочего места"));
    // Must precede sessionRecord, which copies the cashier from the register's receipt.
    SetCheckCashier(fr);
    // The record goes first and stays in flight until the close's last step:
    // a crash at any point leaves what was done on the register recorded,
    // and the next start finishes the rest.
    TCheck record;
    sessionRecord(record, fr, ctCloseSession, smena);
    record.PrintIntent = true;
    record.Effects = onRegister ? 0 : scRegister;
    // A failure here is only logged, because the record is saved again below with Tell set. The
    // cashier thus hears of a storage problem once, and after the register has been dealt with.
    const bool stored = saveSessionRecord(record, false);
    step("shift-intent");
    QString shown;
    if (onRegister) {
        shown = closeOnRegister(fr, smena);
        step("shift-z");
        // Set whether Z() succeeded or failed, since closeOnRegister turns errors into text. From
        // here on a restart goes straight to the remaining steps.
        record.Effects |= scRegister;
        saveSessionRecord(record, true);
        step("shift-recorded");
    } else if (!stored) {
        // The register was skipped, so there is no later save of this step to lean on: the failed
        // first save is tried again, this time with a message.
        saveSessionRecord(record, true);
    }
    // Shown after the save, so that a stop while the dialog is waiting finds the register step
    // already recorded.
    if (!shown.isEmpty())
        m_ui.ShowMessageDialog(shown);
    finishShiftClose(fr, Index, record);

    // Not a full start: the cashier is not asked to open a shift just closed.
    if (StartSale)
        NewCheck(false, 0);
    m_ui.HideServiceMenu();
}

// Runs what follows the register's close, both for a normal close and for a resumed one. Each
// tracked step is skipped if its bit is already in Effects: a record that arrives with 7 goes past
// the acts and starts at the upload. A step turned off in the options is passed over without
// setting its bit.
void TSaleController::finishShiftClose(TFR &FR, int Index, TCheck &Record)
{
    // Serial and shift number come from the record and not from the register, which may already be
    // in a newer shift when an interrupted close is resumed.
    const TFRSerial serial{Record.FRSerialNumber, Record.FNSerialNumber};
    const int smena = Record.Smena;
    // Sets the bit in memory first and then saves. If the save fails it is only logged, and the
    // bit still goes out with the next successful save.
    auto done = [&](int stepBit, const char *name) {
        Record.Effects |= stepBit;
        saveSessionRecord(Record, false);
        step(name);
    };

    if (Options->UseEGAIS() && Options->AutoSendBeerInEGAIS() && (Options->SendBeerInEGAIS() || Options->UseOpenBottle())
        && !(Record.Effects & scActs)) {
        if (Record.Effects & scActsBegun) {
            // Cut off while an act was going out: sending again could write
            // the shift off twice.
            bool sent = false;
            // If this check throws, sent stays false and the cashier is warned. An unneeded
            // comparison with EGAIS costs less than an unnoticed missing act.
            try {
                sent = m_kassa.isSmenaSendedEGAIS(smena, serial);
            } catch (const std::exception &e) {
                Log().Error(errorText(e), QStringLiteral("EGAIS"));
            }
            // Marked before the dialog, so a stop while the message is open does not bring the
            // cashier back to this step.
            done(scActs, "shift-acts");
            if (!sent)
                m_ui.ShowMessageDialog(QStringLiteral("Акт списания по смене №%1 мог быть отправлен в ЕГАИС до сбоя "
                                                      "программы.\r\nСверьте его с данными ЕГАИС и при необходимости "
                                                      "повторите отправку из архива чеков")
                                           .arg(smena));
        } else {
            bool failed = false;
            QString reason;
            {
                TSaleWaitScope wait(m_ui, QStringLiteral("Отправка данных о продаже пива и вскрытой тары в ЕГАИС"));
                // Handed to the sender so that scActsBegun can be saved before an act leaves. That
                // bit separates the two cases on a restart: without it the acts are sent from the
                // beginning, with it they are only checked. The test inside means repeated calls
                // save once.
                auto beforePost = [&] {
                    if (!(Record.Effects & scActsBegun))
                        done(scActsBegun, "shift-acts-begun");
                };
                try {
                    failed = !SendSmenaActsToEGAIS(sbeAll, serial, smena, false, QString(), beforePost);
                    if (failed && KASSAEGAIS)
                        reason = KASSAEGAIS->LastErrorMessage;
                } catch (const std::exception &e) {
                    failed = true;
                    reason = errorText(e);
                }
                step("shift-acts-sent");
            }
            // Marked as done even when sending failed. A restart will not retry it; the cashier
            // repeats it from the receipt archive, as the message says.
            done(scActs, "shift-acts");
            if (failed)
                m_ui.ShowMessageDialog(QStringLiteral("Ошибка отправки акта списания: \r\n") + reason
                                       + QStringLiteral("\r\nВы можете повторить отправку из архива чеков"));
        }
    }
    if (Options->UseEGAIS())
        reportEGAISAnswerLost(serial, smena);

    if (Options->UseExchange() && !(Record.Effects & scUpload)) {
        // An upload is made to be repeated (each sends the last shifts
        // again, the archive resends one): cut off before it was marked, it
        // runs again rather than not at all.
        QStringList failures;
        {
            TSaleWaitScope wait(m_ui, QStringLiteral("Выгрузка данных в ОФИС"));
            TExchangeDataModule exchange;
            for (int channel = 1; channel <= 2; ++channel) {
                if (channel == 2 && !Options->UseExchange2())
                    break;
                TExchangeParams params;
                Options->LoadExchangeParams(channel, params);
                // Zero means the channel serves every register. Otherwise the setting is matched
                // against the list position counted from 1, so for Index 0 a channel with 0 or 1
                // is used and one with 2 is skipped.
                if (params.FRNumber != 0 && params.FRNumber != Index + 1)
                    continue;
                // Caught per channel, so a failure on the first does not keep the second from
                // uploading. The messages are collected and shown after the wait notice is gone.
                try {
                    exchange.Channel = channel;
                    exchange.MakeZReportExchange(serial, smena);
                } catch (const std::exception &e) {
                    failures << errorText(e);
                    Log().Error(QStringLiteral("Ошибка выгрузки данных в ОФИС: ") + errorText(e), QStringLiteral("KASSA"));
                }
            }
            step("shift-uploaded");
        }
        // Set after the attempts, the reverse of the bank step: an upload cut off midway runs
        // again. One that ran and failed counts as done and is not retried by a restart.
        done(scUpload, "shift-upload");
        for (const QString &f : failures)
            m_ui.ShowMessageDialog(QStringLiteral("Ошибка выгрузки данных в ОФИС: \r\n") + f);
    }

    if (Options->UsePinpad() && !(Record.Effects & scBank)) {
        // Offered once: a day closed twice is a second report, not a repair.
        done(scBank, "shift-bank");
        if (m_ui.AskYesNo(QStringLiteral("Сделать сверку итогов с банком по эквайринговому терминалу?"))) {
            for (int n = 1; n <= Options->PinPadCount(); ++n) {
                TPinPadParams params;
                Options->LoadPinPadParams(n, params);
                // A terminal with register number 0 serves every register; the others are
                // reconciled only when the shift of their own register closes.
                if (params.PinPadFRNumber == 0 || params.PinPadFRNumber == FR.FRParams.FRNumber)
                    PinPadCloseDay(n);
            }
        }
    }

    // Has to come last. Until this save succeeds the record still counts as unfinished, and a
    // further pass skips the steps whose bits are set.
    Record.PrintIntent = false;
    saveSessionRecord(Record, false);
    step("shift-done");
}

// Returns true when the record has been dealt with, either finished or deleted because no close
// took place, and false when it must wait for a later start. It needs a register list to exist and
// does not test for one.
bool TSaleController::resumeShiftClose(TCheck &Record)
{
    int index = -1;
    for (int i = 0; i < FRList->Count(); ++i)
        if ((*FRList)[i]->FRParams.FRNumber == Record.FRNumber)
            index = i;
    if (index < 0) {
        Log().Warn(QStringLiteral("Закрытие смены %1 не завершено: ФР №%2 не подключен").arg(Record.Smena).arg(Record.FRNumber),
                   QStringLiteral("KASSA"));
        return false;   // its register is not in this sale: a later start
    }
    TFR &fr = *(*FRList)[index];
    const QString number = QString::number(Record.FRNumber);
    if (!(Record.Effects & scRegister)) {
        // Only the register knows whether its close was done.
        try {
            // In shared mode the connection is opened just for this query and released right after
            // it.
            const bool shared = Options->FRSharedMode();
            if (shared)
                fr.Connect();
            fr.UpdateFRStatus(false);
            if (shared)
                fr.DisConnect();
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Закрытие смены не завершено, ФР не ответил: ") + errorText(e),
                        QStringLiteral("KASSA"));
            return false;
        }
        if (fr.Status.FRSerial.FRSerialNumber != Record.FRSerialNumber) {
            Log().Warn(QStringLiteral("Закрытие смены %1 не завершено: на месте ФР %2 подключен %3")
                           .arg(Record.Smena)
                           .arg(Record.FRSerialNumber, fr.Status.FRSerial.FRSerialNumber),
                       QStringLiteral("KASSA"));
            return false;   // another device answers on that number
        }
        // The shift counts as closed when no session is open, or when the open one has another
        // number. For a record of shift 12, an open session 12 means not closed, while an open
        // session 13 means 12 was closed and the next one has begun.
        const bool closed = !fr.Status.SessionOpened || std::max(fr.Status.SessionNumber, 1) != Record.Smena;
        // The record was saved in advance of a close that did not happen, so it is removed;
        // keeping it would show an open shift as closed. The cashier can then close the shift in
        // the usual way.
        if (!closed) {
            // Cut off before the register was asked: no close took place.
            m_kassa.DeleteCheck(Record.Cod);
            Log().Info(QStringLiteral("Закрытие смены %1 прервано до закрытия на ФР").arg(Record.Smena),
                       QStringLiteral("KASSA"));
            m_ui.ShowMessageDialog(QStringLiteral("ФР №%1: закрытие смены №%2 было прервано до закрытия смены на ФР. "
                                                  "Смена не закрыта")
                                       .arg(number)
                                       .arg(Record.Smena));
            return true;
        }
        // The register's answer has settled the question, so it is saved before the rest. Another
        // interruption will then resume without asking the register again.
        Record.Effects |= scRegister;
        saveSessionRecord(Record, true);
        step("shift-resumed");
    }
    Log().Info(QStringLiteral("Завершение прерванного закрытия смены %1").arg(Record.Smena), QStringLiteral("KASSA"));
    m_ui.ShowMessageDialog(QStringLiteral("ФР №%1: закрытие смены №%2 было прервано. Смена на ФР закрыта, запись о "
                                          "закрытии смены сохранена, оставшиеся операции закрытия смены будут выполнены")
                               .arg(number)
                               .arg(Record.Smena));
    finishShiftClose(fr, index, Record);
    return true;
}

// Number counts from 1, and both ways of creating the terminal take it from 0. PinPadFactory, when
// set, takes the place of the standard creation.
void TSaleController::PinPadCloseDay(int Number)
{
    std::unique_ptr<TPinpad> pad = PinPadFactory ? PinPadFactory(Number - 1) : createPinPad(Number - 1);
    if (!pad) {
        m_ui.ShowMessageDialog(QStringLiteral("Банковский терминал № ") + QString::number(Number)
                               + QStringLiteral(" недоступен"));
        return;
    }
    QString message;
    {
        TSaleWaitScope wait(m_ui, QStringLiteral("Сверка итогов с банком"));
        pad->Connect();
        bool closed = false;
        try {
            closed = pad->CloseDay();
        } catch (...) {
            // Releases the terminal before the error travels on, since the ordinary DisConnect
            // further down is not reached in that case.
            pad->DisConnect();
            throw;
        }
        if (closed) {
            // The close succeeded but left no slip to print, so the cashier is told; otherwise
            // nothing would show that it took place.
            if (pad->ChequeList.isEmpty()) {
                message = QStringLiteral("Банковский терминал вернул пустой отчет о закрытии дня");
            } else {
                // The wait notice comes down before printing. The terminal stays connected until
                // the slip, or the error text in the other branch, has been taken from it.
                wait.end();
                PrintPinPadCheque(*pad, ServiceFRIndex, 1);
            }
        } else {
            message = QStringLiteral("Ошибка сверки итогов с банком: ") + pad->LastErrorMessage();
        }
        pad->DisConnect();
    }
    if (!message.isEmpty())
        m_ui.ShowMessageDialog(message);
}

void TSaleController::XButtonClick()
{
    LastActivity = DateTimeUtils::Now();
    if (!UserHasRight(&TUser::XReport))
        return;
    TFR &fr = ServiceFR();
    QString shown;
    {
        TSaleWaitScope wait(m_ui, QStringLiteral("Печать X-отчета"));
        // Cleared before X(), so that a non-empty value afterwards can only belong to this report.
        fr.ReportToPrint.clear();
        SetCheckCashier(fr);
        fr.X();
        if (!fr.ReportToPrint.isEmpty()) {
            if (!FRList->PrintString(fr.ReportToPrint))
                shown = fr.ReportToPrint;
        } else if (fr.FRParams.FRType == frVirtual) {
            // The virtual register prints no paper: without a word the
            // cashier cannot tell the report was taken.
            shown = QStringLiteral("X-отчет снят");
        }
    }
    if (!shown.isEmpty())
        m_ui.ShowMessageDialog(shown);
    m_ui.HideServiceMenu();
}

void TSaleController::ZButtonClick()
{
    LastActivity = DateTimeUtils::Now();
    if (!UserHasRight(&TUser::ZReport))
        return;
    TFR &fr = ServiceFR();
    if (!m_ui.AskYesNo(QStringLiteral("Закрыть текущую смену и вывести Z-отчет?")))
        return;
    // CloseSmena takes a list index while ServiceFR gives a reference, so the index is found by
    // comparing addresses.
    for (int i = 0; i < FRList->Count(); ++i)
        if ((*FRList)[i] == &fr)
            CloseSmena(i);
}

// The same rights also guard renumbering: the cash in right covers receipt numbers and the cash
// out right covers shift numbers.
bool TSaleController::cashRight(bool Income) const
{
    return UserHasRight(Income ? &TUser::CashInCome : &TUser::CashOutCome);
}

void TSaleController::CashIncomeButtonClick()
{
    LastActivity = DateTimeUtils::Now();
    if (programNumbers()) {
        SetCheckNumber();
        return;
    }
    if (!cashRight(true))
        return;
    // A cancelled input gives no value and nothing happens; a confirmed one is parsed and checked
    // in CashOperation.
    if (const auto text = m_ui.InputText(QStringLiteral("Введите сумму внесения"), QString()))
        CashOperation(true, *text);
}

void TSaleController::CashOutcomeButtonClick()
{
    LastActivity = DateTimeUtils::Now();
    if (programNumbers()) {
        SetSmenaNumber();
        return;
    }
    if (!cashRight(false))
        return;
    if (const auto text = m_ui.InputText(QStringLiteral("Введите сумму изъятия"), QString()))
        CashOperation(false, *text);
}

// Text that is not a number is dropped without a word, while zero or a negative amount gets a
// message. Errors from the register, including a missing one, are caught here and shown, so they
// do not reach the button handler.
void TSaleController::CashOperation(bool Income, const QString &Text)
{
    Currency amount;
    if (!TryStrToCurrAnySep(Text.trimmed(), amount))
        return;
    if (amount <= Currency()) {
        m_ui.ShowMessageDialog(Income ? QStringLiteral("Сумма внесения должна быть больше нуля")
                                      : QStringLiteral("Сумма изъятия должна быть больше нуля"));
        return;
    }
    QString shown;
    try {
        TSaleWaitScope wait(m_ui, QStringLiteral("Оформление операции"));
        TFR &fr = ServiceFR();
        fr.ReportToPrint.clear();
        SetCheckCashier(fr);
        if (Income)
            fr.CashInCome(amount);
        else
            fr.CashOutCome(amount);
        if (!fr.ReportToPrint.isEmpty() && !FRList->PrintString(fr.ReportToPrint))
            shown = fr.ReportToPrint;
        // Reached only if the operation went through. After an error the service menu stays open
        // for another try.
        m_ui.HideServiceMenu();
    } catch (const std::exception &e) {
        shown = errorText(e);
        Log().Error(shown, QStringLiteral("KASSA"));
    }
    if (!shown.isEmpty())
        m_ui.ShowMessageDialog(shown);
}

void TSaleController::SetCheckNumber()
{
    if (!programNumbers() || !cashRight(true))
        return;
    const auto text = m_ui.InputText(QStringLiteral("Введите новый номер чека:"), QString());
    if (!text)
        return;
    bool ok = false;
    const int number = text->trimmed().toInt(&ok);
    // Input such as "abc", "0" or "-3" is ignored and the numbering stays as it was.
    if (!ok || number < 1)
        return;
    Options->Lock();
    // The option holds the last number used, not the next one: entering 100 stores 99, so that the
    // next receipt becomes 100.
    Options->SetLastCheckNumber(number - 1);
    Options->Unlock();
    Options->UpdateFile();
    NewCheck(false, 0);
}

void TSaleController::SetSmenaNumber()
{
    if (!programNumbers() || !cashRight(false))
        return;
    const auto text = m_ui.InputText(QStringLiteral("Введите новый номер смены:"), QString());
    if (!text)
        return;
    bool ok = false;
    const int number = text->trimmed().toInt(&ok);
    if (!ok || number < 1)
        return;
    // An empty serial asks over every register, those of receipts stored
    // without a serial included.
    const int last = m_kassa.GetLastSmenaCheck(TFRSerial(), number);
    // The last receipt number is looked up before the lock is taken, so a failed query leaves the
    // options untouched.
    Options->Lock();
    try {
        Options->SetLastSmenaNumber(number);
        // Receipt numbering continues from what the chosen shift already holds. If its last
        // receipt is 17, then 17 is stored and the next receipt does not repeat a number.
        Options->SetLastCheckNumber(last);
    } catch (...) {
        // An exception must not leave the options locked. It also skips UpdateFile and the new
        // receipt.
        Options->Unlock();
        throw;
    }
    Options->Unlock();
    Options->UpdateFile();
    NewCheck(false, 0);
}

void TSaleController::OpenSessionButtonClick()
{
    LastActivity = DateTimeUtils::Now();
    TFR &fr = ServiceFR();
    for (int i = 0; i < FRList->Count(); ++i)
        if ((*FRList)[i] == &fr)
            OpenSmenaOnFR(i);
    // Not reached if opening failed, because OpenSmenaOnFR rethrows the register's error after
    // handling the record.
    NewCheck(true, 0);
}

void TSaleController::CrashModeCornerButtonClick()
{
    // The second condition lets the cashier leave crash mode even when its use has been turned off
    // in the settings.
    if (!(Options->UseCrashMode() || Options->CrashMode()))
        return;
    // This also switches programNumbers, and with it what the cash buttons do. The screen is
    // closed below because the change needs an exit from it.
    Options->SetCrashMode(!Options->CrashMode());
    Options->UpdateFile();
    m_ui.ShowMessageDialog(QStringLiteral("Изменен режим работы кассы. Необходим выход из режима КАССА"));
    m_ui.CloseScreen();
}

void TSaleController::NonFiscalModeButtonClick()
{
    const bool was = Options->NonFiscalMode();
    m_ui.ShowMessageDialog(was ? QStringLiteral("Нефискальный режим выключен")
                               : QStringLiteral("Внимание! Нефискальный режим включен"));
    Options->SetNonFiscalMode(!was);
    m_ui.ShowCheckInfo();
    m_ui.ReloadCheckRows(nullptr);
}

void TSaleController::CheckCopyButtonClick()
{
    TCheck check;
    if (!m_ui.PickArhivCheck(check, csDone, -1))
        return;
    // PrintNonFiscalCheck is given the register counted from 1, while ServiceFRIndex counts from
    // 0.
    const int number = ServiceFRIndex == 1 && FRList && FRList->Count() > 1 ? 2 : 1;
    FRList->PrintNonFiscalCheck(number, nfChequeCopy, QString(), &check);
    m_ui.HideServiceMenu();
}

void TSaleController::PrintTowarCheckButtonClick()
{
    TCheck check;
    if (!m_ui.PickArhivCheck(check, csDone, -1))
        return;
    TReportDataModule report;
    report.PrintCheck(check.Cod);
    m_ui.HideServiceMenu();
}

void TSaleController::OFDStatusButtonClick()
{
    TFR &fr = ServiceFR();
    TSaleWaitScope wait(m_ui, QStringLiteral("Формирование отчета"));
    fr.PrintOFDStatus();
}

void TSaleController::PrintOFDExchangeStatusButtonClick()
{
    TFR &fr = ServiceFR();
    SetCheckCashier(fr);
    fr.PrintOFDExchangeStatus();
}

// The tax, cashier and department reports share the X report right; there is no separate one for
// them here.
void TSaleController::PrintNalogReportButtonClick()
{
    if (!UserHasRight(&TUser::XReport))
        return;
    TFR &fr = ServiceFR();
    SetCheckCashier(fr);
    fr.PrintTaxReport();
}

void TSaleController::PrintCashierReportButtonClick()
{
    if (!UserHasRight(&TUser::XReport))
        return;
    TFR &fr = ServiceFR();
    SetCheckCashier(fr);
    if (fr.FRParams.isHardwareFR()) {
        fr.PrintCashierReport();
        return;
    }
    // A register that is not hardware cannot make this report itself, so the program builds it for
    // the current shift and prints it through the register list.
    printReportText(fr, m_kassa.CreateCashierReportText(fr.Status.FRSerial, fr.Status.SessionNumber, fr.FRParams.RibbonWidth),
                    false);
}

void TSaleController::PrintDepartmentReportButtonClick()
{
    if (!UserHasRight(&TUser::XReport))
        return;
    TFR &fr = ServiceFR();
    SetCheckCashier(fr);
    if (fr.FRParams.isHardwareFR()) {
        fr.PrintDepartmentReport();
        return;
    }
    // The department report of such a register is the same text as its Z report. Z() is not
    // called, so the shift stays open.
    printReportText(fr, m_kassa.CreateZReportText(fr.Status.FRSerial, fr.Status.SessionNumber, fr.FRParams.RibbonWidth),
                    false);
}

// Prints the Z report's text for the current shift without calling Z() and without storing a shift
// record, so nothing is closed.
void TSaleController::PrintNonFiscalZButtonClick()
{
    TFR &fr = ServiceFR();
    QString shown;
    {
        TSaleWaitScope wait(m_ui, QStringLiteral("Печать отчета"));
        try {
            fr.ReportToPrint = m_kassa.CreateZReportText(fr.Status.FRSerial, fr.Status.SessionNumber, fr.FRParams.RibbonWidth);
            if (fr.FRParams.isHardwareFR())
                fr.PrintString(fr.ReportToPrint, true);
            else if (!FRList->PrintString(fr.ReportToPrint))
                shown = fr.ReportToPrint;
        } catch (const std::exception &e) {
            wait.end();
            // Adds context to the message and passes it on as a runtime_error, whatever standard
            // exception came in. The text goes out in UTF-8.
            throw std::runtime_error((QStringLiteral("Ошибка печати отчета на ФР\r\n") + errorText(e)).toStdString());
        }
    }
    if (!shown.isEmpty())
        m_ui.ShowMessageDialog(shown);
}

void TSaleController::PinPadReportButtonClick()
{
    if (!Options->UsePinpad())
        return;
    const int count = Options->PinPadCount();
    // With a single terminal there is nothing to choose, so the first one is used directly.
    if (count <= 1) {
        PinPadCloseDay(1);
        return;
    }
    QStringList names;
    for (int n = 1; n <= count; ++n) {
        TPinPadParams params;
        Options->LoadPinPadParams(n, params);
        names << (params.Name.isEmpty() ? QStringLiteral("Терминал ") + QString::number(n) : params.Name);
    }
    const int chosen = m_ui.ChooseFromList(QStringLiteral("Выберите терминал"), names);
    // A negative result means the choice was cancelled. List rows count from 0 and terminals from
    // 1, so row 1 is terminal 2.
    if (chosen >= 0)
        PinPadCloseDay(chosen + 1);
}

void TSaleController::ClientAdresListBoxItemClick()
{
    // The finished receipt is replaced first, so that the contact goes to the new one. The INN and
    // name handlers below do the same.
    if (FRList && FRList->Closed)
        NewCheck(false, 0);
    const auto text = m_ui.InputText(QStringLiteral("Введите контакт клиента"), FRList->ClientContact());
    if (text) {
        FRList->SetClientContact(text->trimmed());
        m_ui.ShowCheckInfo();
    }
    m_ui.HideServiceMenu();
}

void TSaleController::SNOListBoxItemClick()
{
    TFR &fr = ServiceFR();
    QStringList names;
    // The list starts at code -1, so a row is one ahead of its code: row 0 is -1 and row 3 is 2.
    // Changing the start of this loop means changing the subtraction below as well.
    for (int code = -1; code <= 5; ++code) {
        QString name = SNODisplayName(code);
        // A system the register is not registered for is marked in the list but can still be
        // chosen.
        if (code >= 0 && !fr.Status.isRegisteredToSNO(code))
            name += QStringLiteral(" (не зарегистрирована)");
        names << name;
    }
    const int chosen = m_ui.ChooseFromList(QStringLiteral("Выберите систему налогобложения"), names);
    if (chosen < 0)
        return;
    fr.Check->SNO = int8_t(chosen - 1);
    fr.SaveCheck(true);
}

QString TSaleController::PaymentModeName(int Mode)
{
    static const char *const names[] = {
        "1. Полная предварительная оплата до момента передачи предмета расчета",
        "2. Частичная предварительная оплата до момента передачи предмета расчета",
        "3. Аванс",
        "4. Полная оплата, в том числе с учетом аванса (предварительной оплаты) в момент передачи предмета расчета",
        "5. Частичная оплата предмета расчета в момент его передачи с последующей оплатой в кредит",
        "6. Передача предмета расчета без его оплаты в момент его передачи с последующей оплатой в кредит",
        "7. Оплата предмета расчета после его передачи с оплатой в кредит (оплата кредита)",
    };
    // Order matters in the table above: mode 1 is entry 0 and mode 7 is entry 6. Anything outside
    // 1 to 7 gives an empty name instead of reading past the table.
    return Mode >= 1 && Mode <= 7 ? QString::fromUtf8(names[Mode - 1]) : QString();
}

void TSaleController::PaymentModeListBoxItemClick()
{
    TFR &fr = ServiceFR();
    QStringList names;
    for (int mode = 1; mode <= 7; ++mode)
        names << PaymentModeName(mode);
    const int chosen = m_ui.ChooseFromList(QStringLiteral("Выберите признак способа расчета"), names);
    if (chosen < 0)
        return;
    fr.Check->SetPaymentMode(chosen + 1);
}

void TSaleController::SelectContragentListBoxItemClick()
{
    int cod = 0;
    // Both a cancelled choice and a code that is not positive leave the receipt unchanged.
    if (!m_ui.PickContragent(cod) || cod <= 0)
        return;
    TFR &fr = ServiceFR();
    fr.Check->ContragentCod = cod;
    TContragent partner;
    if (m_kassa.LoadContragent(cod, partner)) {
        fr.Check->ContragentName = partner.Name();
        fr.Check->ContragentINN = partner.INN;
    }
    FRList->SaveCheck(true);
}

void TSaleController::ContragentINNListBoxItemClick()
{
    if (FRList && FRList->Closed)
        NewCheck(false, 0);
    TFR &fr = ServiceFR();
    // Cancelling keeps the old INN, while confirming an empty field clears it.
    if (const auto text = m_ui.InputText(QStringLiteral("Введите ИНН организации покупателя"), fr.Check->ContragentINN))
        fr.Check->ContragentINN = text->trimmed();
    m_ui.HideServiceMenu();
}

void TSaleController::ContragentNameListBoxItemClick()
{
    if (FRList && FRList->Closed)
        NewCheck(false, 0);
    TFR &fr = ServiceFR();
    if (const auto text = m_ui.InputText(QStringLiteral("Введите наименование организации покупателя"),
                                         fr.Check->ContragentName))
        fr.Check->ContragentName = text->trimmed();
    m_ui.HideServiceMenu();
}

// Collects the texts for display without changing the receipt. The list is tested first because
// ServiceFR throws when there is no register; here that case, like a missing receipt, simply gives
// empty texts.
TSaleController::TCheckParamsText TSaleController::RefreshCheckParams() const
{
    TCheckParamsText t;
    if (!FRList || FRList->Count() == 0)
        return t;
    const TFR &fr = ServiceFR();
    if (!fr.Check)
        return t;
    t.SNO = SNODisplayName(fr.Check->SNO);
    t.ClientContact = FRList->ClientContact();
    t.PaymentMode = PaymentModeName(fr.Check->PaymentMode());
    t.ContragentName = fr.Check->ContragentName;
    t.ContragentINN = fr.Check->ContragentINN;
    return t;
}
