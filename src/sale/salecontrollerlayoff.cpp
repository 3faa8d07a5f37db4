// Putting a sale aside, taking it back, and closing the deferred receipts
// (the register's own and those of outside tasks) in one run.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/userrights.h"
#include "core/db/sqlcondition.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "sale/saleui.h"

#include <stdexcept>

namespace {

// Shown by both batch loops when a receipt does not close; the loop then ends and the receipts
// after it stay deferred.
const QString BatchFailed = QStringLiteral("Печать отложенных чеков прервана из-за ошибки печати");
const QString ServiceWait = QStringLiteral("Ждите! Идет печать сервисных чеков");

// Reads all keys before any receipt is touched. The callers drop the query at the end of its own
// block, because their loops go on to delete and save the receipts it lists.
std::vector<int> deferredKeys(db::Query &q)
{
    std::vector<int> cods;
    while (q.next())
        cods.push_back(q["Cod"].toInt());
    return cods;
}

// A deferred receipt whose print intent is still open may already be
// registered: its register is asked first. True when it may be printed; a
// registered one is finished as done, and one whose register cannot be
// asked is left for a later run.
bool mayPrintDeferred(TSaleController &sale, TCheck &source, const QString &tag)
{
    if (TSaleController::CanPrintDeferred(source))
        return true;
    // Logs the reason and yields false, so each refusal below can be written as one return
    // statement.
    const auto skip = [&](const QString &why) {
        Log().Info(QStringLiteral("Отложенный чек ") + QString::number(source.Cod)
                       + QStringLiteral(" пропущен: не завершена его печать, ") + why,
                   tag);
        return false;
    };
    // With a single register it is taken even when the stored number does not match; the serial
    // number test below then decides whether it is the right device.
    TFR *fr = sale.FRList->GetFRonNumber(source.FRNumber);
    if (!fr && sale.FRList->Count() == 1)
        fr = (*sale.FRList)[0];
    // Only the register that took the intent can tell whether it registered it.
    if (!fr || (!source.FRSerialNumber.isEmpty() && fr->Status.FRSerial.FRSerialNumber != source.FRSerialNumber))
        return skip(QStringLiteral("ФР чека не подключен"));
    // An exception from the register becomes a skip, so one device that does not answer does not
    // end the whole batch.
    try {
        return sale.ResolveDeferredIntent(*fr, source);
    } catch (const std::exception &e) {
        return skip(QStringLiteral("регистрация на ФР не проверена: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

// Puts the current sale aside and opens a new receipt. Without the right, or with no rows, it
// silently does nothing; errors are logged and shown here and do not reach the caller.
void TSaleController::LayOffCheck()
{
    if (!FRList || !UserHasRight(&TUser::LayOffCheck) || FRList->RowsCount() == 0)
        return;
    try {
        const int maxDays = Options->LayOffChecksMaxDays();
        // A limit of 0 switches the check off. With a limit of 3, receipts 3 days old still allow
        // another one to be put aside, while 4 days refuse it.
        if (maxDays > 0) {
            const int days = m_kassa.GetLayOffChecksDays();
            if (days > maxDays) {
                ShowInfoMessage(QStringLiteral("Внимание!\r\nУ вас накопились отложенные чеки!\r\nЧеки отложены более:")
                                    + QString::number(days)
                                    + QStringLiteral(" дн. Закройте или отмените отложенные чеки для дальнейшей работы"),
                                true, true);
                return;
            }
        }
        if (!m_ui.AskYesNo(QStringLiteral("Отложить чек?")))
            return;
        // A payment the bank already approved stays with the receipt, so
        // taking it back never charges the card again.
        FRList->PayList.ClearPay(false);
        // The common payment list and those of the registers are separate, so both are cleared
        // before LayOffCheck puts the receipts aside.
        for (const auto &fr : *FRList)
            fr->Check->PayList.ClearPay(false);
        FRList->LayOffCheck();
        NewCheck(false, 0);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("LayOffCheck"));
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка отложенного чека:") + text);
    }
}

// Receipts waiting in the exchange directory are loaded first, so they can already be picked. A
// failure there is shown, and the choice among the stored receipts still follows.
void TSaleController::LoadFromLayOff()
{
    if (!FRList || !UserHasRight(&TUser::LayOffCheck))
        return;
    if (!Options->LayOffChecksDir.isEmpty()) {
        try {
            m_kassa.LoadChecksFromDir(Options->LayOffChecksDir);
        } catch (const std::exception &e) {
            m_ui.ShowMessageDialog(QStringLiteral("Ошибка загрузки отложенных чеков из каталога: ")
                                   + QString::fromUtf8(e.what()));
        }
    }
    if (FRList->Closed)
        NewCheck(false, 0);
    Log().Info(QStringLiteral("Загрузка отложенного чека"), QStringLiteral("LoadFromLayOff"));
    // Mode 3 is the one in which LoadFromCheck lets a deferred receipt through; true removes the
    // source once its rows are taken over.
    LoadFromCheck(3, true);
}

void TSaleController::PrintLayofCheckCornerButtonClick()
{
    if (!FRList)
        return;
    if (FRList->Closed)
        NewCheck(false, 0);
    // The run calls NewCheck before every deferred receipt, so a sale still being entered has to
    // be finished first.
    if (FRList->RowsCount() > 0) {
        ShowInfoMessage(QStringLiteral("Для выполнения операции закройте или отмените текущий чек"), true, true);
        return;
    }
    if (!m_ui.AskYesNo(QStringLiteral("Внимание! Будут закрыты все отложенные чеки по порядку. Продолжить?")))
        return;
    // The names are built in the order of serials, so the chosen position indexes both. A position
    // outside the list, such as a negative one, starts nothing.
    std::vector<TFRSerial> serials;
    m_kassa.GetArhivFRSerialList(serials);
    QStringList names;
    for (const TFRSerial &s : serials)
        names << s.FRSerialNumber + QStringLiteral(" / ") + s.FNSerialNumber;
    const int chosen = m_ui.ChooseFromList(QStringLiteral("Выберите ФР"), names);
    if (chosen >= 0 && chosen < int(serials.size()))
        PrintLayOffChecks(serials[size_t(chosen)]);
}

// Rows come first, then the task mark, then the payments, since the sum to be covered is known
// only after loading. True also covers a source that brought no rows, so the batch moves on; false
// means that CloseCheck failed.
bool TSaleController::closeLoadedLayOff(TCheck &Source, bool TaskRun)
{
    LoadFromCheck(Source, true);
    // LoadFromCheck does not carry TaskID over. It is stamped and saved before closing, so the new
    // receipt stays tied to its task.
    if (TaskRun)
        for (const auto &fr : *FRList)
            if (fr->Check->RowsCount() > 0) {
                fr->Check->TaskID = Source.TaskID;
                fr->SaveCheck(true);
            }
    for (const auto &p : Source.PayList)
        if (p->Summa > Currency())
            FRList->PayList.AddPay(p->PayMethod, p->Summa, -1);
    // Whatever the stored payments leave open is taken as cash: for a sum of 500 with 300 by card,
    // 200 is added. A source with no payments is closed wholly in cash.
    const Currency summa = FRList->Summa();
    if (FRList->PayList.Summa() < summa)
        FRList->PayList.AddPay(PayMethodCash, (summa - FRList->PayList.Summa()).round2(), -1);
    // Non-cash money counts as already received, so closing must not ask for it again.
    for (const auto &p : FRList->PayList)
        if (p->PayMethod != PayMethodCash && p->Summa > Currency())
            p->Paid = true;
    return FRList->RowsCount() == 0 || CloseCheck(false);
}

// Closes the register's deferred receipts one after another. One that cannot be loaded or may not
// be printed yet is skipped, but one that fails to close ends the run, leaving that receipt for
// the cashier.
void TSaleController::PrintLayOffChecks(const TFRSerial &Serial)
{
    if (!FRList)
        return;
    try {
        std::vector<int> cods;
        {
            db::Query q = m_kassa.GetCheckListQuery(Serial, 0, csLayOff, true);
            cods = deferredKeys(q);
        }
        for (const int cod : cods) {
            TCheck source;
            if (!m_kassa.LoadCheck(cod, source, QStringLiteral("111"), false)
                || !mayPrintDeferred(*this, source, QStringLiteral("PrintLayOffChecks")))
                continue;
            NewCheck(false, 0);
            if (!closeLoadedLayOff(source, false)) {
                m_ui.ShowMessageDialog(BatchFailed);
                break;
            }
        }
    } catch (const std::exception &e) {
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
    // Stands after the catch, so the screen shows the current receipt and a fresh input row
    // however the run ended.
    m_ui.ReloadCheckRows(nullptr);
    NewRow();
}

// Starts only over a closed or empty receipt, so a sale in progress is never mixed with task
// receipts.
void TSaleController::StartPrintTaskChecks()
{
    if (!FRList || (!FRList->Closed && FRList->RowsCount() > 0))
        return;
    // The run admits every kind of goods and any sum; the settings are never
    // touched, so nothing temporary can be written to the store.
    struct Relaxed {
        // Keeps a copy of the admission rules and restores it in the destructor, so the relaxed
        // rules end with this method even when printing throws.
        TAdmission &admission;
        TAdmission saved;
        explicit Relaxed(TAdmission &a) : admission(a), saved(a)
        {
            admission.AllProductTypes = true;
            admission.NoMaxSumm = true;
        }
        ~Relaxed() { admission = saved; }
    } relaxed(Admission);
    try {
        if (FRList->Closed)
            NewCheck(false, 0);
        const TFRSerial serial{Options->FRSerialNumber(), Options->FNSerialNumber()};
        PrintLayOffTaskChecks(serial);
        // Tasks sold twice get their return once every task receipt printed;
        // a receipt left open by a failed print stops the run here.
        if (FRList->Closed || FRList->RowsCount() == 0)
            PrintReturnLayOffTaskChecks(serial);
    } catch (const std::exception &e) {
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка пробития сервисных чеков. Обратитесь к мастеру: ")
                               + QString::fromUtf8(e.what()));
    }
}

// Differs from PrintLayOffChecks in taking just the receipts that carry a TaskID and in passing it
// on to the new ones. Errors are shown here and not rethrown, so StartPrintTaskChecks judges by
// the state of the receipt whether returns may follow.
void TSaleController::PrintLayOffTaskChecks(const TFRSerial &Serial)
{
    if (!FRList)
        return;
    try {
        TSaleWaitScope wait(m_ui, ServiceWait);
        std::vector<int> cods;
        {
            db::Query q = m_kassa.GetCheckListQuery(
                Serial, 0, csLayOff, false, db::SqlCondition("(CheckData.TaskID <> '') and (CheckData.TaskID is not null)"));
            cods = deferredKeys(q);
        }
        for (const int cod : cods) {
            TCheck source;
            if (!m_kassa.LoadCheck(cod, source, QStringLiteral("111"), false)
                || !mayPrintDeferred(*this, source, QStringLiteral("PrintLayOffTaskChecks")))
                continue;
            NewCheck(false, 0);
            if (!closeLoadedLayOff(source, true)) {
                m_ui.ShowMessageDialog(BatchFailed);
                break;
            }
        }
    } catch (const std::exception &e) {
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
    m_ui.ReloadCheckRows(nullptr);
    NewRow();
}
