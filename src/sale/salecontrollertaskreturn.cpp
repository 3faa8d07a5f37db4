// Returns of outside tasks that were printed as a sale more than once.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "sale/saleui.h"

#include <QHash>
#include <stdexcept>

namespace {

// Limits one call of PrintReturnLayOffTaskChecks. Only returns that were printed count; a task
// with nothing to refund does not use up the limit.
constexpr int MaxTaskReturnsPerRun = 5;

// The earliest sale date considered, used both when tasks are searched for and again for each sale
// that is about to be refunded.
QDateTime refundsFrom()
{
    return QDateTime(QDate(2022, 1, 1), QTime(0, 0));
}

[[noreturn]] void raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

// Finds tasks with more than one completed sale on this register and fiscal storage, oldest first.
// A single return that is not cancelled excludes the task, whichever register printed it; a
// cancelled one does not. So three sales with one cancelled return qualify, and the same three
// with a completed return do not.
std::vector<QString> TSaleController::RepeatedTaskSales(const TFRSerial &Serial)
{
    // One text for both engines: IS NOT NULL, and aggregates rather than
    // their aliases in HAVING.
    db::Query q(m_kassa.KassaDatabase,
                QStringLiteral(
                    "select CheckData.TaskID from CheckData "
                    "where (CheckData.TaskID <> '') and (CheckData.TaskID is not null) "
                    "and (CheckData.StatusCod = :Done) and (CheckData.CheckTypeCod = :Sale) "
                    "and (CheckData.DocDate >= :DocDate) and (CheckData.FRSerialNumber = :FRSerialNumber) "
                    "and (CheckData.FNSerialNumber = :FNSerialNumber) "
                    "group by CheckData.TaskID "
                    "having (count(*) > 1) and ((select count(*) from CheckData CD1 where (CD1.TaskID = CheckData.TaskID) "
                    "and (CD1.CheckTypeCod = :Return) and (CD1.StatusCod <> :Cancelled)) = 0) "
                    "order by min(CheckData.DocDate), CheckData.TaskID"));
    q.bind("Done", int(csDone))
        .bind("Sale", int(ctSale))
        .bind("DocDate", refundsFrom())
        .bind("FRSerialNumber", Serial.FRSerialNumber)
        .bind("FNSerialNumber", Serial.FNSerialNumber)
        .bind("Return", int(ctReturn))
        .bind("Cancelled", int(csCanceled));
    // The codes are copied out so that the caller can print and save receipts without this query
    // still being open.
    std::vector<QString> tasks;
    while (q.next())
        tasks.push_back(q[0].toString());
    return tasks;
}

// Works through the tasks one at a time. An exception from any of them ends the whole run with a
// message, so a printing failure is not repeated for the following tasks.
void TSaleController::PrintReturnLayOffTaskChecks(const TFRSerial &Serial)
{
    if (!FRList)
        return;
    try {
        int printed = 0;
        for (const QString &task : RepeatedTaskSales(Serial)) {
            if (printed >= MaxTaskReturnsPerRun)
                break;
            // The inner block ends the query before printing starts. The order matters:
            // PrintTaskReturnCheck keeps the first sale it can load, so the oldest must come
            // first.
            std::vector<int> cods;
            {
                db::Query q(m_kassa.KassaDatabase,
                            QStringLiteral("select Cod from CheckData where (TaskID = :TaskID) and (StatusCod = :Done) "
                                           "and (CheckTypeCod = :Sale) order by DocDate, Cod"));
                q.bind("TaskID", task).bind("Done", int(csDone)).bind("Sale", int(ctSale));
                while (q.next())
                    cods.push_back(q[0].toInt());
            }
            if (PrintTaskReturnCheck(cods))
                ++printed;
            else
                Log().Info(QStringLiteral("Задание ") + task + QStringLiteral(": в повторных продажах нет строк для возврата"),
                           QStringLiteral("PrintTaskReturnCheck"));
        }
    } catch (const std::exception &e) {
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
    m_ui.ReloadCheckRows(nullptr);
    NewRow();
}

// Builds one return from all sales of a task but the first. For three sales of one item at 50.00,
// the first stays, the second adds a row with quantity 1 and the third raises it to 2, which
// refunds 100.00. False means there was nothing to refund; a failure is thrown.
bool TSaleController::PrintTaskReturnCheck(const std::vector<int> &SaleCods)
{
    TSaleWaitScope wait(m_ui, QStringLiteral("Ждите! Идет печать сервисных чеков"));
    NewCheck(false, 0);
    TFR &fr = *(*FRList)[0];
    TCheck &ret = *fr.Check;
    // One return row per goods and price, so the refund equals what is refunded.
    QHash<QString, TCheckRow *> collected;
    bool first = true;
    for (const int cod : SaleCods) {
        TCheck sale;
        // A sale that cannot be loaded is passed over before the first flag is looked at, so the
        // sale that stays is one that was really read.
        if (!m_kassa.LoadCheck(cod, sale, QStringLiteral("111"), false))
            continue;
        if (first) {
            first = false;   // the sale that stays
            continue;
        }
        if (sale.DocDate < refundsFrom())
            continue;
        // Every further sale overwrites these fields, so the return refers to the last sale taken
        // as its parent.
        ret.RRN = sale.RRN;
        ret.ParentCheckCod = sale.Cod;
        ret.ParentCheckSumma = sale.Summa();
        ret.ParentCheckSmena = sale.Smena;
        ret.ContragentName = sale.ContragentName;
        ret.ContragentINN = sale.ContragentINN;
        ret.TaskID = sale.TaskID;
        SetCheckSNO(ret, sale.SNO);
        for (const auto &r : sale.Rows) {
            // Only live rows without a catalogue product code are refunded.
            if (r->Deleted || r->Product.Cod != 0)
                continue;
            // The separator character keeps the parts from running together, so a name ending in
            // digits cannot be mistaken for part of a barcode. Prices are compared to four
            // decimals.
            const QString key = r->ProductName + QChar(0x1f) + r->Barcode + QChar(0x1f) + r->Price().toString(4);
            if (TCheckRow *row = collected.value(key)) {
                row->SetQuantity(row->Quantity() + r->Quantity());
                continue;
            }
            auto copy = std::make_unique<TCheckRow>();
            copy->Assign(*r);
            // The copy must not carry the row code of the original sale, so it is reset, and the
            // row is numbered by its place in the return.
            copy->Cod = 0;
            copy->Order = int(ret.Rows.size()) + 1;
            // The pointer is stored before release() empties the unique_ptr. It stays usable for
            // later sales because the row lives on in the return.
            collected.insert(key, copy.get());
            ret.AddRow(copy.release());
        }
    }
    if (ret.RowsCount() == 0)
        return false;
    // The same amount goes in before the return and comes out if it fails, so it is kept in a
    // variable and not computed again.
    const Currency deposit = FRList->Summa();
    bool deposited = false;
    try {
        fr.CashInCome(deposit);
        // Set only after the register has accepted the money, so the cleanup never takes out cash
        // that was not put in.
        deposited = true;
        FRList->RefreshDiscount();
        FRList->SetCheckType(ctReturn);
        FRList->SaveCheck(false);
        // The payment is added after the discount has been refreshed and the type set, so that it
        // matches the final total.
        FRList->PayList.AddPay(PayMethodCash, FRList->Summa(), -1);
        if (!CloseCheck(false))
            raise(QStringLiteral("Печать отложенных чеков прервана из-за ошибки печати"));
    } catch (...) {
        // Not registered: the deposit goes back out and the return is
        // cancelled, so the next run refunds the task afresh.
        if (!fr.Check->FRPrinted && fr.Check->Status != csDone) {
            if (deposited) {
                // An error while taking the money out is only logged: CancelCheck must still run,
                // and the original error must be the one that reaches the caller.
                try {
                    fr.CashOutCome(deposit);
                } catch (const std::exception &e) {
                    Log().Error(QStringLiteral("Ошибка изъятия внесённой суммы: ") + QString::fromUtf8(e.what()),
                                QStringLiteral("PrintTaskReturnCheck"));
                }
            }
            CancelCheck();
        }
        throw;
    }
    return true;
}
