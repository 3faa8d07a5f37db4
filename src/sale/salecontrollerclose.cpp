// Payment, closing and fiscal printing of the open sale.
//
// The road is crash-safe: a receipt is committed with its print intent (the
// register, shift and number it takes) before the register is asked to
// register it; after the answer FRPrinted and csDone are committed first,
// then each later effect is applied once and recorded in Check.Effects.
// The intent stays set until the last effect, so a restart finds both a
// receipt whose answer was lost (resolved by the register's status) and a
// registered one whose effects were cut off.
#include "sale/salecontroller.h"

#include "backoffice/dbbackdatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassaxmldatamodule.h"
#include "catalog/userrights.h"
#include "core/datetimeutils.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "sale/saleports.h"
#include "sale/saleui.h"

#include <stdexcept>

namespace {

// Bits of Check.Effects, one for each later effect. They are stored with the receipt, so their
// values must stay as they are: a receipt read back with 17 (16 + 1) has its opening and marks
// steps done and goes on with the numbers.
enum TCloseEffect : int { efMarks = 1, efNumbers = 2, efRests = 4, efQR = 8, efOpening = 16 };

// toStdString encodes as UTF-8, which the handlers in these methods undo with fromUtf8.
[[noreturn]] void raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QString money(Currency c)
{
    return c.toString(2);
}

// Clears a re-entry flag on every way out.
struct FlagGuard {
    bool &flag;
    explicit FlagGuard(bool &f) : flag(f) { flag = true; }
    // Sets false, not the former value: a guard taken while the flag is already on would release
    // the outer one too early. CloseCheck and PrintCheck therefore test the flag before they
    // create a guard.
    ~FlagGuard() { flag = false; }
};

// The receipts that closing and cancelling still have to deal with; those in another status are
// passed over, which lets a sale closed on one register be retried on the rest.
bool openStatus(TCheckStatus s)
{
    return s == csNew || s == csInOrder;
}

} // namespace

bool TSaleController::ValidateCheckBeforeClose(TCheck *Check, bool Lenient)
{
    // Zero means no limit, and NoMaxSumm uses that to switch the check off. The limit is compared
    // with the whole sale, even when a single receipt is being validated.
    const Currency limit = Admission.NoMaxSumm ? Currency() : Options->KassaMaxSumm();
    if (limit > Currency() && FRList && FRList->Summa() > limit) {
        m_ui.ShowMessageDialog(QStringLiteral("Сумма чека превышает максимальную сумму, заданную администратором"));
        return false;
    }
    if (Check)
        return ValidateCheckRows(*Check, Lenient);
    if (FRList)
        for (const auto &fr : *FRList)
            if (!ValidateCheckRows(*fr->Check, Lenient))
                return false;
    return true;
}

bool TSaleController::ValidateCheckRows(TCheck &Check, bool Lenient)
{
    std::vector<TCheckRow *> live;
    for (const auto &r : Check.Rows)
        if (!r->Deleted)
            live.push_back(r.get());
    // The marks are not checked again once the receipt has gone to EGAIS, hence the negated
    // SendedEGAIS.
    for (TCheckRow *r : live)
        if (!ValidateRowForSale(*r, Check.CheckType, !Check.SendedEGAIS, Lenient))
            return false;
    // Compares each pair of live rows once. Rows without a mark are left out, since their empty
    // strings would all be equal.
    for (size_t i = 0; i < live.size(); ++i) {
        const QString &am = live[i]->AM;
        if (am.isEmpty())
            continue;
        for (size_t j = i + 1; j < live.size(); ++j)
            if (live[j]->AM == am) {
                m_ui.ShowMessageDialog(QStringLiteral("Ошибка!\r\nВ чеке обнаружены товары с одинаковым кодом марки\r\n")
                                       + am + QStringLiteral("\r\nУдалите из чека лишнюю марку"));
                return false;
            }
    }
    return true;
}

// Tells whether alcohol has to be put aside instead of printed at this moment. With null the whole
// sale is looked at, so FRList must exist then.
bool TSaleController::alcoholRestrictedNow(const TCheck *Check) const
{
    if (!Options->UseCrashMode() || !Options->CrashModeAuto())
        return false;
    const bool alcohol = Check ? Check->HaveAlcohol() : FRList->HaveAlcohol();
    if (!alcohol)
        return false;
    const QDateTime now = DateTimeUtils::Now();
    // Outside the permitted hours the answer is already clear; within them a ban on the date, for
    // alcohol or for beer, still restricts.
    if (!Options->itsAlcoTime(now.time()))
        return true;
    QString message;
    return m_kassa.isProductTypeRestrictedOnDate(ptAlcohol, now, message)
           || m_kassa.isProductTypeRestrictedOnDate(ptBeer, now, message);
}

bool TSaleController::saleDone() const
{
    for (const auto &fr : *FRList) {
        const TCheck &c = *fr->Check;
        // A receipt put aside counts as finished, and one without rows holds nothing up, such as
        // that of a register this sale did not use.
        if (c.Status != csDone && c.Status != csLayOff && c.RowsCount() > 0)
            return false;
    }
    return true;
}

// Closes the receipts of the sale one by one, and can be called again after any interruption. A
// false result leaves the sale open: the payment choice or a terminal frame was opened, a step was
// refused, or an exception was shown. The next call skips the receipts that are already done.
bool TSaleController::CloseCheck(bool ChoosePayment)
{
    if (inEndCheck)
        return false;
    FlagGuard guard(inEndCheck);
    LastActivity = DateTimeUtils::Now();
    if (!FRList || FRList->Closed || FRList->RowsCount() == 0)
        return false;
    try {
        const bool lenient = alcoholRestrictedNow(nullptr);
        if (!ValidateCheckBeforeClose(nullptr, lenient))
            return false;
        // Refused before any amount is taken, as the sending would refuse it.
        CheckEGAISRequisites();
        // Opening a bottle takes no money, so it leaves before the payment part.
        if (FRList->CheckType() == ctOpenBottle)
            return closeOpeningSale();
        const Currency summa = FRList->Summa();
        bool closed = false;
        // Crash mode without payments offers to put the whole sale aside. If the cashier declines,
        // closed stays false and the sale stays open.
        if (Options->CrashMode() && !Options->CrashModePay()) {
            if (m_ui.AskYesNo(QStringLiteral("Включен аварийный режим.\r\nОтложить чек для последующего пробития?"))) {
                FRList->LayOffCheck();
                closed = true;
            }
        } else {
            ShowOnTablo(QStringLiteral("Сумма к оплате\r\n= ") + money(summa));
            // Simple payment without change: after one question any entered payments are replaced
            // by cash for the exact sum.
            if (Options->UseSimplePay() && Options->AutoPayMethod0() && !Options->UseChange()) {
                if (!m_ui.AskYesNo(QStringLiteral("Закрыть чек?")))
                    return false;
                FRList->PayList.ClearPay(true);
                FRList->PayList.AddPay(PayMethodCash, summa, -1);
            } else if ((ChoosePayment || FRList->PayList.Summa() < summa) && !FRList->Paid()) {
                const bool simple = Options->UseSimplePay() && !Options->AutoPayMethod0();
                // True means the screen has opened its payment choice. This call ends there, and
                // the sale is closed by a later one.
                if (m_ui.ChoicePayTypes(false, simple)) {
                    m_ui.ShowCheckInfo();
                    m_ui.SetButtons();
                    return false;
                }
                // No payment frame on this screen: the rest is cash (what is
                // paid over the sum stays, it is the change).
                if (summa > FRList->PayList.Summa())
                    FRList->PayList.AddPay(PayMethodCash, summa - FRList->PayList.Summa(), -1);
            }
            const TCheck *first = (*FRList)[0]->Check.get();
            // The address alone would not identify the sale, since a later receipt can be
            // allocated in the same place; the code is compared as well.
            if (m_sharedFor != first || m_sharedForCod != first->Cod) {
                FRList->SavePayInfoToCheck();
                m_sharedFor = first;
                m_sharedForCod = first->Cod;
            }
            // A break leaves the value of the register before: if register 1 closes and register 2
            // is refused, it is still true. That is why saleDone is asked as well after the loop.
            bool lastClosed = false;
            for (int i = 0; i < FRList->Count(); ++i) {
                TFR &fr = *(*FRList)[i];
                TCheck &c = *fr.Check;
                if (!openStatus(c.Status))
                    continue;   // done on an earlier try of this sale
                SetCheckCashier(fr);
                // Decided for each receipt: one with alcohol may be put aside while another of the
                // same sale, without alcohol, is printed.
                const bool deferred = Options->UseEGAIS() && alcoholRestrictedNow(&c);
                // The earlier check took one leniency for the whole sale; here the receipt's own
                // applies, so a receipt that will be printed is checked strictly.
                if (!ValidateCheckBeforeClose(&c, deferred))
                    return false;
                c.DocDate = DateTimeUtils::Now();
                // EGAIS and the mark check come before MakePay, so that their refusal stops this
                // try before it takes card money or registers anything.
                if (GoesToEGAIS(c, deferred) && !SendCheckEGAIS(c, c.CheckType == ctReturn))
                    break;
                if (!Options->CrashMode() && !deferred && !checkMarksFFD12(fr, c))
                    break;
                // False also when a terminal has just been started; ClosePinPadForm(true) then
                // brings the closing back here.
                if (!MakePay(fr))
                    break;
                c.PayList.ValidatePayList(c.Summa());
                if (Options->CrashMode() || deferred) {
                    // The payments are settled by now, so the receipt is put aside together with
                    // them.
                    if (c.RowsCount() > 0)
                        fr.LayOffCheck();
                    lastClosed = true;
                } else if (!PrintCheck(fr)) {
                    lastClosed = false;
                    break;
                } else {
                    lastClosed = true;
                }
                // Only after the receipt is printed or put aside, and only when part of it was
                // paid in cash.
                if (Options->UseCashDrawer() && c.PayList.CashSumma() > Currency())
                    OpenCashDrawer(fr.FRParams.FRNumber - 1);
            }
            // The sale ends only when every register is done; a half-closed
            // sale stays open for the next try.
            closed = lastClosed && saleDone();
        }
        // Forgetting the shared sale makes the next one share its payments anew. The display shows
        // the change: 500 paid for 430 gives 70, and an exact payment gives zero.
        if (closed) {
            m_sharedFor = nullptr;
            Options->NeedExportOperaveExchange = true;
            const Currency paid = FRList->PayList.Summa();
            ShowOnTablo(QStringLiteral("Сумма: ") + money(summa) + QStringLiteral("\r\nСдача: ")
                        + money(paid > summa ? paid - summa : Currency()));
            FinishCheck();
        }
        m_ui.ShowCheckInfo();
        m_ui.SetButtons();
        return closed;
    } catch (const std::exception &e) {
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка закрытия чека: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// True when no payment of the receipt is left to wait for. On a repeated call the payments marked
// as paid are skipped, so a card is not charged twice.
bool TSaleController::MakePay(TFR &FR)
{
    TCheck &c = *FR.Check;
    // Other receipt types have no card payment to take.
    if (c.CheckType != ctSale && c.CheckType != ctReturn)
        return true;
    for (const auto &p : c.PayList) {
        if (p->Summa <= Currency() || p->Paid || p->PayMethod <= PayMethodCash)
            continue;
        const TPinPadStart byTerminal = PayOnPinPad(FR, *p);
        if (byTerminal == TPinPadStart::Started)
            return false;   // closing resumes when the terminal frame reports
        if (byTerminal == TPinPadStart::Handled)
            continue;
        // No terminal serves this payment, so the cashier takes it by hand and confirms it. Paid
        // is not set here, so another try of the closing asks again.
        if (!m_ui.AskYesNo(QStringLiteral("ФР №") + QString::number(FR.FRParams.FRNumber)
                           + QStringLiteral(". Выполните безналичную оплату на сумму: ") + money(p->Summa)
                           + QStringLiteral(".\r\nПри успешном завершении нажмите ВВОД")))
            return false;
    }
    return true;
}

void TSaleController::OpenCashDrawer(int Position)
{
    if (Options->UseFR() && Options->UseFR2() && Options->CashDrawerFRNum() > 0)
        Position = Options->CashDrawerFRNum();
    // A position outside the list opens nothing, so callers need not check it.
    if (FRList && Position >= 0 && Position < FRList->Count())
        (*FRList)[Position]->OpenDrawer();
}

// Registers one receipt under a stored intent. An exception from the register leaves the intent
// set, because its answer is then unknown; only a plain refusal clears it.
bool TSaleController::printOnRegister(TFR &FR, TCheck &Check)
{
    Check.PrintIntent = true;
    Check.Effects = 0;
    // Without the stored intent a lost answer could not be resolved after a restart, so a failed
    // save prevents the printing.
    if (!FR.SaveCheck(false, &Check))
        raise(QStringLiteral("Чек не сохранён перед печатью"));
    step("intent");
    const bool ok = FR.PrintCheck(Check);
    step("printed");
    if (!ok) {
        // The register refused: nothing was registered, the intent is void.
        Check.PrintIntent = false;
        FR.SaveCheck(true, &Check);
    }
    return ok;
}

// Gives a tax system to the live rows that have none of their own (-1). With SNOForMarked 2 and
// the register's SNO 0, marked goods get 2 and the others 0; a row that already has a value keeps
// it.
void TSaleController::applySNOForMarked(TFR &FR, TCheck &Check)
{
    if (FR.FRParams.SNOForMarked == -1)
        return;
    for (const auto &r : Check.Rows)
        if (!r->Deleted && r->Product.SNO == -1)
            r->Product.SNO = r->Product.MarkedType() != mtNotMarked ? FR.FRParams.SNOForMarked : FR.FRParams.SNO;
}

// Builds a receipt from copies of the rows of tax system k and leaves Check as it was. Taken
// collects the source rows, which commitPart removes once the part is registered. False when no
// row belongs to k, and the caller tries the next value.
bool TSaleController::takePart(TFR &FR, TCheck &Check, int k, TCheck &Part, std::vector<TCheckRow *> &Taken)
{
    Part.Assign(Check);
    // The part and its rows must not keep the codes of the originals they were copied from.
    Part.Cod = 0;
    SetCheckSNO(Part, int8_t(k));
    for (const auto &r : Check.Rows) {
        if (r->Deleted)
            continue;
        const int sno = r->Product.SNO;
        // Pass -1 collects the rows of the register's own system. With FRParams.SNO 1 it takes
        // rows with -1 and 1, pass 2 takes only rows with 2, and callers skip pass 1, whose rows
        // are gone already.
        if (sno == k || (k == -1 && (sno == -1 || sno == FR.FRParams.SNO))) {
            auto copy = std::make_unique<TCheckRow>();
            copy->Assign(*r);
            copy->Cod = 0;
            // The part takes over ownership of the copy.
            Part.AddRow(copy.release());
            Taken.push_back(r.get());
        }
    }
    if (Part.RowsCount() == 0)
        return false;
    Part.AssignPayList(Check.PayList);
    return true;
}

void TSaleController::commitPart(TFR &FR, TCheck &Check, TCheck &Part, const std::vector<TCheckRow *> &Taken)
{
    // The part's own record and the receipt without its rows in one
    // transaction, so a crash never leaves the rows in both.
    Check.MinusPay(Part.PayList);
    // Taken points into Check.Rows, so the receipt's rows must not change between takePart and
    // this call.
    for (TCheckRow *r : Taken)
        Check.DeleteRow(r);
    Part.Status = csDone;
    Part.FRPrinted = true;
    Part.PrintIntent = true;   // until the part's last effect
    Part.Effects = 0;
    // The receipt carried the intent only for this part. Its remaining rows are not registered yet
    // and need an intent of their own.
    Check.PrintIntent = false;
    Check.FRPrinted = false;
    {
        db::Transaction tx(m_kassa.KassaDatabase);
        // A failed save raises before the commit, so neither record is committed without the
        // other.
        if (!FR.SaveCheck(false, &Part) || !FR.SaveCheck(false, &Check))
            raise(QStringLiteral("Чек не сохранён"));
        tx.commit();
    }
    step("done");
    // The effects belong to the registered part; the rows still in the receipt get theirs when
    // they are registered.
    applyEffects(FR, Part);
}

// Registers the receipt as one document or as one for each tax system among its rows. A finished
// part leaves the receipt at once, so after a refusal a new try meets only the rows that were not
// registered.
bool TSaleController::PrintCheckBySNO(TFR &FR)
{
    const QString number = QString::number(FR.FRParams.FRNumber);
    if (FR.FRParams.isFiscalPrinter() && FR.Status.is24hoursOver)
        raise(QStringLiteral("ФР №") + number + QStringLiteral(": Смена превысила 24 часа. Закройте смену"));
    TCheck &c = *FR.Check;
    // A receipt with its own tax system is not divided.
    if (c.SNO != -1)
        return printOnRegister(FR, c);
    // Must run before takePart, which sorts the rows by the values assigned here.
    applySNOForMarked(FR, c);
    bool result = true;
    for (int k = -1; k <= 5 && c.RowsCount() > 0; ++k) {
        // Without division the whole receipt goes out under the one tax system that GetRowsSNO
        // gives for its rows.
        if (!FR.isMultiSNOCheck()) {
            FR.UpdateFRStatus(true);
            c.DocNumber = FR.Status.CheckNumber;
            c.Smena = FR.Status.SessionNumber;
            SetCheckSNO(c, int8_t(c.GetRowsSNO()));
            return printOnRegister(FR, c);
        }
        // These rows already went out in pass -1.
        if (k != -1 && k == FR.FRParams.SNO)
            continue;
        TCheck part;
        std::vector<TCheckRow *> taken;
        if (!takePart(FR, c, k, part, taken))
            continue;
        // Each registered part uses up a number, so the status is read again before the next one.
        FR.UpdateFRStatus(true);
        part.DocNumber = FR.Status.CheckNumber;
        part.Smena = FR.Status.SessionNumber;
        // The intent rides on the receipt: its rows name the part in flight.
        c.PrintIntent = true;
        c.Effects = 0;
        c.DocNumber = part.DocNumber;
        c.Smena = part.Smena;
        if (!FR.SaveCheck(false, &c))
            raise(QStringLiteral("Чек не сохранён перед печатью"));
        step("intent");
        // The register prints the part, while the stored intent is on the whole receipt;
        // resolvePrintIntent rebuilds the part from the same rows after a restart.
        result = FR.PrintCheck(part);
        step("printed");
        if (!result) {
            // The sale stays open with this part's rows and payments.
            c.PrintIntent = false;
            FR.SaveCheck(true, &c);
            return false;
        }
        // Removing the rows also ends the loop: it stops as soon as the receipt is empty.
        commitPart(FR, c, part, taken);
    }
    return result;
}

// Stores the receipt as done before its effects start. The intent stays on, which is how a restart
// finds a receipt whose effects were cut off.
void TSaleController::finishPrinted(TFR &FR, TCheck &Check)
{
    Check.Status = csDone;
    Check.PrintIntent = true;   // until the last effect
    if (!FR.SaveCheck(false, &Check))
        raise(QStringLiteral("Чек не сохранён"));
    Log().Info(QStringLiteral("Чек закрыт успешно "), QStringLiteral("PrintCheck"));
    step("done");
    applyEffects(FR, Check);
}

// Each step does its work, sets its bit and saves. A crash between the work and the save repeats
// that one step, so a new step must bear being repeated and needs a bit of its own. On a restart
// the steps already marked are passed over.
void TSaleController::applyEffects(TFR &FR, TCheck &Check)
{
    if (!(Check.Effects & efOpening)) {
        if (Options->UseOpenBottle() && Options->OpenBottleNeedAMForPieceAlc() && Check.CheckType == ctSale)
            RegisterSoldMarksAsOpened(Check);
        Check.Effects |= efOpening;
        FR.SaveCheck(true, &Check);
        step("opening");
    }
    // Returns pass through the archive as well as sales; without an archive the step is still
    // marked, so it does not stay pending.
    if (!(Check.Effects & efMarks)) {
        if (m_markArhiv && (Check.CheckType == ctSale || Check.CheckType == ctReturn) && Check.HaveMarked())
            m_markArhiv->AddCheckMarksToArhiv(Check, false);
        Check.Effects |= efMarks;
        FR.SaveCheck(true, &Check);
        step("marks");
    }
    if (!(Check.Effects & efNumbers)) {
        // Assignments, so a repeat after a crash changes nothing.
        if (FR.FRParams.FRNumber == 1) {
            Options->SetLastSmenaNumber(Check.Smena);
            Options->SetLastCheckNumber(int(Check.DocNumber));
        } else if (FR.FRParams.FRNumber == 2) {
            Options->WriteInteger(QStringLiteral("KASSA"), QStringLiteral("LastSmenaNumberFR2"), Check.Smena);
        }
        // The settings file is written before the bit is saved; the other way round a crash could
        // lose the numbers for good.
        Options->UpdateFile();
        Check.Effects |= efNumbers;
        FR.SaveCheck(true, &Check);
        step("numbers");
    }
    if (!(Check.Effects & efRests)) {
        // Movements are stored per receipt, so a repeat replaces, never adds.
        if (m_back && Options->RestsControlType() > 0 && Check.PaymentMode() != 1 && Check.PaymentMode() != 7)
            m_back->SaveRestsChange(DateTimeUtils::Now(), Check);
        Check.Effects |= efRests;
        FR.SaveCheck(true, &Check);
        step("rests");
    }
    if (!(Check.Effects & efQR)) {
        printQRSlip(FR, Check);
        // Marked even when the slip failed to print. printQRSlip has told the cashier by then, and
        // the slip can be repeated from the archive.
        Check.Effects |= efQR;
        FR.SaveCheck(true, &Check);
        step("qr");
    }
    // Cleared last, because this flag is what keeps the receipt among those a restart has to
    // finish.
    Check.PrintIntent = false;
    FR.SaveCheck(true, &Check);
    step("effects");
}

// Registers one receipt with retries and stores it as done. The outcome of a try comes back as ok
// or error, and the cashier decides whether to repeat. True also means there was nothing to do, so
// CloseCheck goes on to the next register.
bool TSaleController::PrintCheck(TFR &FR)
{
    m_ui.ShowRowsTab();
    if (inCloseCheck)
        return false;
    FlagGuard guard(inCloseCheck);
    TCheck &c = *FR.Check;
    const QString number = QString::number(FR.FRParams.FRNumber);
    // An empty receipt is never registered: the virtual register's own
    // printouts of an empty part are not part of this road.
    if (c.RowsCount() == 0 || c.Status == csDone || c.Status == csCanceled)
        return true;
    try {
        // A fiscal register needs an open shift before it can take a receipt; the other kinds skip
        // this.
        if (FR.FRParams.isFiscalPrinter() && !FR.Status.SessionOpened)
            FR.OpenSession();
        if (Options->FRSharedMode())
            FR.Connect();
        Log().Info(QStringLiteral(" ФР:") + number + QStringLiteral(" / ") + c.FRSerialNumber
                       + QStringLiteral(" Начало закрытия чека:") + c.DocDate.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                       + QStringLiteral(" Смена:") + QString::number(c.Smena) + QStringLiteral(" Сумма: ")
                       + money(c.Summa()) + QStringLiteral(" Строк:") + QString::number(c.RowsCount()),
                   QStringLiteral("PrintCheck"));
        for (const auto &p : c.PayList)
            Log().Info(QStringLiteral("    Оплата: ") + p->Name + QStringLiteral("- Сумма: ") + money(p->Summa),
                       QStringLiteral("PrintCheck"));
        // The cashier may skip the register only while nothing outside depends on the receipt: it
        // is not registered, has no electronic payment and was not sent to EGAIS or for the mark
        // check. FRPrinted then stays false.
        if (Options->CanSkipFiscalPrint && !c.FRPrinted && c.PayList.ElectroSumma() == Currency() && !c.SendedEGAIS
            && !c.SendedCRPT && !m_ui.AskYesNo(QStringLiteral("Пробить чек на фискальном регистраторе?"))) {
            finishPrinted(FR, c);
        } else {
            for (;;) {
                QString error;
                bool ok = false;
                m_ui.BeginWait(QStringLiteral("Печать чека"));
                try {
                    // The receipt was registered before, for instance ahead of a restart. Only the
                    // paper is continued, since a second registration would double the sale.
                    if (c.FRPrinted) {
                        FR.ContinuePrint();
                        m_ui.ShowMessageDialog(QStringLiteral("Этот чек уже пробит на ФР.\rЧек пометится как закрытый "));
                        ok = true;
                    } else {
                        FR.NewDocument();
                        FR.UpdateFRStatus(true);
                        CheckFRStatus(FR.Status, FR.Status.FRSerial.FRSerialNumber);
                        // The register's current number and shift go into the receipt before the
                        // intent is saved; resolvePrintIntent later compares exactly these with
                        // the register.
                        c.DocNumber = FR.Status.CheckNumber;
                        c.Smena = FR.Status.SessionNumber;
                        c.FRSerial = FR.Status.FRSerial;
                        c.FRSerialNumber = FR.Status.FRSerial.FRSerialNumber;
                        c.FNSerialNumber = FR.Status.FRSerial.FNSerialNumber;
                        ok = printByKind(FR);
                        if (!ok)
                            error = FR.GetLastError();
                    }
                } catch (const std::exception &e) {
                    // A raised problem, such as one from CheckFRStatus, leaves ok false and leads
                    // to the same question as a refusal.
                    error = QString::fromUtf8(e.what());
                    Log().Error(error, QStringLiteral("Check"));
                }
                // The wait notice is taken down before the question about another try appears.
                m_ui.EndWait();
                if (ok)
                    break;
                if (!m_ui.AskYesNo(QStringLiteral("ФР №") + number + QStringLiteral(": Ошибка пробития чека на ККМ. \r\n")
                                   + error + QStringLiteral("\r\nПовторить попытку?"))) {
                    if (Options->FRSharedMode())
                        FR.DisConnect();
                    return false;
                }
            }
            if (c.RowsCount() == 0 && c.Status != csDone) {
                // Every row went out in tax-system parts: nothing is left to store.
                c.Status = csDone;
                c.PrintIntent = false;
                FR.SaveCheck(true, &c);
            } else if (c.Status != csDone) {
                // The register has answered, so this flag and csDone are saved together in
                // finishPrinted.
                c.FRPrinted = true;
                finishPrinted(FR, c);
            }
        }
        if (Options->FRSharedMode())
            FR.DisConnect();
        return true;
    } catch (const std::exception &e) {
        m_ui.ShowMessageDialog(QStringLiteral("ФР №") + number + QStringLiteral(": Ошибка закрытия чека:\r\n")
                               + QString::fromUtf8(e.what()));
        return false;
    }
}

// True when the whole receipt was registered; the caller must then finish it. False when nothing
// was registered, or when it was one tax-system part, which is committed here. In both of those
// cases the remaining rows may be printed.
bool TSaleController::resolvePrintIntent(TFR &FR, TCheck &Check)
{
    // The register's own count says whether the intended number was taken.
    const bool registered = FR.Status.FRSerial.FRSerialNumber == Check.FRSerialNumber
                            && FR.Status.SessionNumber == Check.Smena && FR.Status.CheckNumber > Check.DocNumber;
    // DocNumber was the register's CheckNumber just before printing. For an intended 57 in the
    // same shift, a status of 58 means the receipt was taken, and 57 means it was not.
    if (registered) {
        // The same assignment as before printing, so that the rows fall into the same parts again.
        applySNOForMarked(FR, Check);
        if (Check.SNO == -1 && FR.isMultiSNOCheck()) {
            // A tax-system part was registered: the first part of the rows left.
            for (int k = -1; k <= 5; ++k) {
                // The values run in the order of PrintCheckBySNO. Parts finished earlier have
                // already left the receipt, so the first one that still has rows is the one that
                // was in flight.
                if (k != -1 && k == FR.FRParams.SNO)
                    continue;
                TCheck part;
                std::vector<TCheckRow *> taken;
                if (!takePart(FR, Check, k, part, taken))
                    continue;
                // The part takes the number and shift saved with the intent, not the register's
                // present ones.
                part.DocNumber = Check.DocNumber;
                part.Smena = Check.Smena;
                // Stored as the register took it: its default tax system named.
                if (part.SNO == -1)
                    SetCheckSNO(part, FR.FRParams.SNO);
                commitPart(FR, Check, part, taken);
                break;
            }
            return false;   // the rest of the receipt stays open
        }
        Check.FRPrinted = true;
        Log().Info(QStringLiteral("Чек ") + QString::number(Check.DocNumber)
                       + QStringLiteral(" зарегистрирован на ФР до перезапуска"),
                   QStringLiteral("GetLastNewCheck"));
        return true;
    }
    // The number was not taken: without the intent the receipt may be printed anew.
    Check.PrintIntent = false;
    FR.SaveCheck(true, &Check);
    return false;
}

void TSaleController::resumeClosings()
{
    bool any = false;
    for (const auto &fr : *FRList) {
        TCheck &c = *fr->Check;
        // Registered but not stored as done. PrintCheck sees FRPrinted, continues the paper and
        // finishes the receipt without registering it again.
        if (c.FRPrinted && openStatus(c.Status)) {
            any = true;
            if (!PrintCheck(*fr))
                return;
        }
    }
    // Without a resumed receipt the open sale is left alone; a new one starts only when this pass
    // has completed the old.
    if (any && saleDone()) {
        FinishCheck();
        NewCheck(false, 0);
    }
}

// Finishes receipts whose effects were cut off. The try surrounds the whole loop, so an exception
// ends this pass and is only logged; the receipts not reached keep their intent for a later one.
void TSaleController::resumePendingEffects()
{
    try {
        for (const int cod : m_kassa.GetPrintedChecksWithPendingEffects()) {
            TCheck c;
            if (!m_kassa.LoadCheck(cod, c, QStringLiteral("111"), false))
                continue;
            // A shift close has steps of its own and does not go through applyEffects.
            if (c.CheckType == ctCloseSession) {
                resumeShiftClose(c);
                continue;
            }
            if (c.CheckType == ctOpenSession)
                continue;
            TFR *fr = FRList->GetFRonNumber(c.FRNumber);
            // The receipt's register may no longer be in the list; the first one then stands in,
            // so the effects are not left pending.
            if (!fr && FRList->Count() > 0)
                fr = (*FRList)[0];
            if (fr)
                applyEffects(*fr, c);
        }
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка завершения закрытого чека: ") + QString::fromUtf8(e.what()),
                    QStringLiteral("GetLastNewCheck"));
    }
}

// Undoes what the sale has already done outside before the receipts go: first the card payments,
// then the EGAIS cheques. If either cannot be undone, the method returns false and the sale stays
// open.
bool TSaleController::CancelCheck()
{
    LastActivity = DateTimeUtils::Now();
    if (!FRList)
        return false;
    if (!UserHasRight(&TUser::CancelCheck)) {
        m_ui.ShowMessageDialog(QStringLiteral("Недостаточно прав для отмены чека"));
        return false;
    }
    try {
        if (!ReversePinPadPays())
            return false;
        for (const auto &fr : *FRList) {
            TCheck &c = *fr->Check;
            if (!openStatus(c.Status))
                continue;
            if (Options->SendEGAIS() && c.SendedEGAIS && (c.CheckType == ctSale || c.CheckType == ctReturn)) {
                // Reported back as the opposite operation; a failure keeps the sale.
                m_ui.BeginWait(QStringLiteral("Отмена отправки данных в ЕГАИС при отмене чека"));
                bool sent = false;
                try {
                    // The second argument means "as a return": a sale is taken back as a return,
                    // and a return as a sale.
                    sent = SendCheckEGAIS(c, c.CheckType == ctSale);
                } catch (...) {
                    // The wait notice has to go on this way out too, before the outer handler
                    // shows its dialog.
                    m_ui.EndWait();
                    throw;
                }
                m_ui.EndWait();
                if (!sent)
                    return false;
            }
            fr->CancelCheck();
        }
    } catch (const std::exception &e) {
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка отмены чека.\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    // The payments of the next sale have to be shared out afresh.
    m_sharedFor = nullptr;
    ShowOnTablo(QStringLiteral("ЧЕК ОТМЕНЕН"));
    FinishCheck();
    m_ui.ShowCheckInfo();
    m_ui.SetButtons();
    return true;
}

// Has the marks checked through the register before the receipt is paid. Receipts without marked
// goods, and registers set to another format, pass at once.
bool TSaleController::checkMarksFFD12(TFR &FR, TCheck &Check)
{
    if (FR.FRParams.FFDFormat != 2 || !Check.HaveMarked())
        return true;
    QString error;
    {
        // The inner block ends the wait scope before the cashier can be asked anything.
        TSaleWaitScope wait(m_ui, QStringLiteral("Проверка маркированной продукции"));
        Check.SendedCRPT = FR.SendCRPT(Check, !Options->FFD12ShowCheckMarkError(), error);
    }
    if (!Check.SendedCRPT) {
        // Declining raises, and CloseCheck shows the text and keeps the sale. Accepting sends the
        // marks again with the second argument true, and that result decides.
        if (!m_ui.AskYesNo(QStringLiteral("Ошибка проверки марок по формату ФФД 1.2: ") + error
                           + QStringLiteral(" \r\nЗакрыть чек с ошибкой проверки марок?")))
            raise(QStringLiteral("Ошибка проверки марок по формату ФФД 1.2: ") + error);
        Check.SendedCRPT = FR.SendCRPT(Check, true, error);
    }
    m_kassa.SaveCheck(Check, true);
    return Check.SendedCRPT;
}

namespace {

// The list takes the printing register by its place (from 1), not its number:
// without register 2 the department register 3 is the second.
int listPlace(const TFRList &list, const TFR *FR)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] == FR)
            return i + 1;
    // Zero stands for "not in the list", so a caller that may get it must test it first:
    // PrintNonFiscalCheck takes place 0 as the whole sale.
    return 0;
}

} // namespace

// Non-fiscal mode covers plain cash receipts only. A customer contact, a mark, beer reported to
// EGAIS or an electronic payment sends the receipt to normal registration. NonFiscalModeFRNumber 0
// applies the mode to every register, another number to that register alone.
bool TSaleController::nonFiscalModeFor(const TFR &FR) const
{
    const TCheck &c = *FR.Check;
    const int only = Options->NonFiscalModeFRNumber();
    return Options->UseNonFiscalMode() && Options->NonFiscalMode() && (only == 0 || only == FR.FRParams.FRNumber)
           && c.ClientContact.isEmpty() && !c.HaveAMProducts() && !(Options->SendBeerInEGAIS() && c.HaveBeer())
           && !c.HaveMarked() && c.PayList.ElectroSumma() == Currency();
}

bool TSaleController::printNonFiscalByType(TFR &FR, bool virtualRegister)
{
    TCheck &c = *FR.Check;
    const QString &header = FR.FRParams.CheckHeaderText;
    switch (FR.FRParams.VirtualCheckType) {
    case 0:
        // The virtual register prints the whole sale on the printing register.
        return virtualRegister ? FRList->PrintNonFiscalCheck(0, nfCheque, header)
                               : FRList->PrintNonFiscalCheck(listPlace(*FRList, &FR), nfCheque, header, &c);
    case 1:
        // The virtual register has no printer of its own, so the first register of the list prints
        // for it.
        return (virtualRegister ? *(*FRList)[0] : FR).PrintNonFiscalCheck(c, nfCheque, header);
    default:
        // Other values print nothing and still count as success, so the receipt closes without
        // paper.
        return true;
    }
}

bool TSaleController::printByKind(TFR &FR)
{
    TCheck &c = *FR.Check;
    const TFR *department = FRList->GetFRonNumber(3);
    // While department register 3 has rows, it prints the non-fiscal cheque and the other
    // registers register their receipts without paper, with the configured address as the contact.
    if (Options->UseNonFiscalCheck && department && department->Check->RowsCount() > 0) {
        if (FR.FRParams.FRNumber == 3)
            return FRList->PrintNonFiscalCheck(listPlace(*FRList, &FR), nfCheque, FR.FRParams.CheckHeaderText);
        c.Print = false;
        c.ClientContact = Options->NonFiscalCheckUserAdres;
        return PrintCheckBySNO(FR);
    }
    if (FR.FRParams.FRType == frATOL && !c.ClientContact.isEmpty())
        c.Print = m_ui.AskYesNo(QStringLiteral("Чек будет отправлен в электронном виде. Печатать бумажную копию чека?"));
    // The virtual type is tested first because it needs its own argument; any other non-fiscal
    // printer takes the next branch.
    if (FR.FRParams.FRType == frVirtual)
        return printNonFiscalByType(FR, true);
    if (!FR.FRParams.isFiscalPrinter())
        return printNonFiscalByType(FR, false);
    if (nonFiscalModeFor(FR))
        return FR.PrintNonFiscalCheck(c, nfCheque, FR.FRParams.CheckHeaderText);
    return PrintCheckBySNO(FR);
}

// Prints the EGAIS slip of a sale that was really sent. A failure is shown and not raised, so
// applyEffects can finish the receipt.
void TSaleController::printQRSlip(TFR &FR, TCheck &Check)
{
    if (!Options->UseEGAIS() || !Options->PrintAlcoSlip() || !Options->SendEGAIS() || Check.CheckType != ctSale
        || !Check.SendedEGAIS || !Check.HaveAMProducts() || !Options->UseFR())
        return;
    if (Check.url.isEmpty() && !Check.Response.isEmpty()) {
        // A receipt read back from the database has the link only in the stored reply.
        QString url, sign;
        TKassaXMLDataModule::GetCheckResult(Check.Response, url, sign);
        // The stored reply has the ampersands of the link escaped; the code must carry them plain.
        Check.url = url.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        Check.sign = sign;
    }
    m_ui.BeginWait(QStringLiteral("Печать QR-кода"));
    QString error;
    bool ok = false;
    try {
        ok = FR.PrintQR(Check, false);
        if (!ok)
            error = FR.GetLastError();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    m_ui.EndWait();
    if (ok)
        Check.QRPrinted = true;
    else
        m_ui.ShowMessageDialog(
            QStringLiteral("Ошибка печати квитанции ЕГАИС. Вы можете повторить печать из Архива операций.\r\n") + error);
}

void TSaleController::PreCheck()
{
    // Pre-cheques exist only in the HoReCa mode; elsewhere the key does nothing.
    if (!FRList || Options->KassaMode() != kmHoReCa)
        return;
    // The cashier learns what came of the key: an empty order prints nothing.
    if (FRList->RowsCount() == 0)
        ShowInfoMessage(QStringLiteral("В чеке нет товаров: пречек не напечатан"), true);
    else if (FRList->PrintNonFiscalCheck(0, nfPreCheque, QString()))
        ShowInfoMessage(QStringLiteral("Пречек напечатан"));
    else
        ShowInfoMessage(QStringLiteral("Пречек не напечатан"), true);
}

void TSaleController::ServiceCheck()
{
    const int printer = Options->ServiceDocPrinter();
    if (!FRList || Options->KassaMode() != kmHoReCa || printer <= 0)
        return;
    // A printer number without a register matches nothing in the list and gives place 0, which is
    // reported below.
    const int place = listPlace(*FRList, FRList->GetFRonNumber(printer));
    if (!place) {
        ShowInfoMessage(QStringLiteral("Нет принтера заказов на кухню № ") + QString::number(printer), true);
        return;
    }
    if (FRList->RowsCount() == 0) {
        ShowInfoMessage(QStringLiteral("В чеке нет товаров: заказ на кухню не напечатан"), true);
        return;
    }
    // Places count from 1 and the list from 0, so place 2 is element 1.
    SetCheckCashier(*(*FRList)[place - 1]);
    if (FRList->PrintNonFiscalCheck(place, nfKitchen, QString()))
        ShowInfoMessage(QStringLiteral("Заказ на кухню напечатан"));
    else
        ShowInfoMessage(QStringLiteral("Заказ на кухню не напечатан"), true);
}

bool TSaleController::CanPrintDeferred(const TCheck &Check)
{
    return !Check.PrintIntent;
}

bool TSaleController::ResolveDeferredIntent(TFR &FR, TCheck &Check)
{
    if (!Check.PrintIntent)
        return true;
    // Raises when the register cannot be asked: then nothing is printed.
    FR.UpdateFRStatus(true);
    // The two results are opposite: false from resolvePrintIntent means rows are left to print,
    // which is true for the caller here.
    if (!resolvePrintIntent(FR, Check))
        return true;   // not registered (or only a finished part): the rest may print
    // Registered before the restart, so it is stored as done and its effects are applied without
    // printing it again.
    finishPrinted(FR, Check);
    return false;
}
