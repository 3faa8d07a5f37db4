/*
 * Reads and writes inventories with their product rows, marks and movements from one product to
 * another. Loading goes from header to rows to marks, while movements have a call of their own.
 * Saving is split further: SaveInvent writes header and rows, marks go in one at a time through
 * InventAddMark, and movements need the Cod that SaveInvent assigns. In an inventory, row or
 * movement a Cod below 1 means it has no record yet, and a Cod that isn't found under its owner
 * leads to an insert, not an error.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/db/transaction.h"
#include "egais/dbegaissupport.h"

using namespace egaisdb;

// An unknown aCod returns early and leaves Invent as it was, old rows included. MovementRows isn't
// touched in either case, so a reused object keeps the previous inventory's movements until
// LoadInventMovements runs.
void TDBEGAISDataModule::LoadInvent(int aCod, TEGAISInvent &Invent, bool LoadMarks)
{
    {
        db::Query q(Database, QStringLiteral("select * from Invent where Cod = :Cod"));
        q.bind("Cod", aCod);
        if (!q.next())
            return;
        Invent.Cod = q["Cod"].toInt();
        Invent.DocNum = q["DocNum"].toString();
        Invent.DocDate = readDate(q["DocDate"].value());
        Invent.ActChargeOnSended = q["ActChargeOnSended"].toBool();
        Invent.ActWriteOffSended = q["ActWriteOffSended"].toBool();
        Invent.ActWriteOffCod = q["ActWriteOffCod"].toInt();
        Invent.ActChargeOnCod = q["ActChargeOnCod"].toInt();
        Invent.Accepted = q["Accepted"].toBool();
        Invent.QueryBotlingDate = q["QueryBotlingDate"].toBool();
        Invent.WeightFilter = q["WeightFilter"].toInt();
        Invent.ActWriteOffReg1Sended = q["ActWriteOffReg1Sended"].toBool();
        Invent.ActWriteOffReg1Cod = q["ActWriteOffReg1Cod"].toInt();
        Invent.Notes = q["Notes"].toString();
        Invent.ApCode = q["APCode"].toString();
        Invent.InvertFilter = q["InvertFilter"].toBool();
    }
    Invent.Rows.clear();
    // The left join serves only the sort by product name and keeps rows whose product has no
    // EGAISProducts record, which an inner join would drop. InventRows.Cod settles ties, so two
    // rows of one product keep their order between loads.
    db::Query q(Database, QStringLiteral("select InventRows.Cod, InventRows.ProductCod, InventRows.Registr, InventRows.FormBRegId, "
                                         "InventRows.Count, InventRows.RealCount from InventRows left join EGAISProducts on "
                                         "EGAISProducts.Cod = InventRows.ProductCod where InventRows.InventCod = :InventCod "
                                         "order by EGAISProducts.FullName, InventRows.Cod"));
    q.bind("InventCod", aCod);
    while (q.next()) {
        auto row = std::make_unique<TEGAISRow>();
        LoadProduct(q["ProductCod"].toInt(), row->Product);
        row->Cod = q["Cod"].toInt();
        row->Registr = q["Registr"].toInt();
        row->BRegID = q["FormBRegId"].toString();
        row->Quantity = q["Count"].toDouble();
        row->RealQuantity = q["RealCount"].toDouble();
        Invent.Rows.push_back(std::move(row));
    }
    if (LoadMarks)
        LoadInventMarks(aCod, Invent);
}

// Replaces MovementRows with the stored movements. The inventory is chosen by aInventCod alone;
// Invent.Cod is neither read nor set.
void TDBEGAISDataModule::LoadInventMovements(int aInventCod, TEGAISInvent &Invent)
{
    Invent.MovementRows.clear();
    db::Query q(Database, QStringLiteral("select * from EGAISInventMovements where InventCod = :InventCod order by Cod"));
    q.bind("InventCod", aInventCod);
    while (q.next()) {
        auto row = std::make_unique<TEGAISInventMovementRow>();
        row->Cod = q["Cod"].toInt();
        LoadProduct(q["ProductToWriteOffCod"].toInt(), row->Product);
        LoadProduct(q["ProductToChargeOnCod"].toInt(), row->ProductToChargeOn);
        row->Quantity = q["Quantity"].toDouble();
        row->ActWriteOffCod = q["ActWriteOffCod"].toInt();
        row->ActChargeOnCod = q["ActChargeOnCod"].toInt();
        Invent.MovementRows.push_back(std::move(row));
    }
}

// Goes by the Cod of the rows already in Invent.Rows, so the rows must be loaded first. One query
// runs per row.
void TDBEGAISDataModule::LoadInventMarks(int, TEGAISInvent &Invent)
{
    for (auto &row : Invent.Rows)
        LoadInventRowMarks(row->Cod, *row);
}

// Old marks are dropped first, so repeated calls don't double them. A mark that InventAddMark
// updates keeps its Cod and so its place in this order.
void TDBEGAISDataModule::LoadInventRowMarks(int aRowCod, TEGAISRow &aRow)
{
    aRow.ClearMarks();
    db::Query q(Database, QStringLiteral("select Mark, BotlingDate from InventMarks where RowCod = :RowCod order by Cod"));
    q.bind("RowCod", aRowCod);
    while (q.next())
        aRow.AddMark(q["Mark"].toString(), false, readDate(q["BotlingDate"].value()), QString());
}

// True means the mark is not in this inventory yet; false means some row already has it. Other
// inventories don't matter: with a mark stored only under inventory 3, the call gives false for 3
// and true for 4.
bool TDBEGAISDataModule::InventCheckMark(int InventCod, const QString &aMark)
{
    // "+InventCod" keeps the planner on the mark's index: the inventory's
    // index would walk every mark counted so far.
    db::Query q(Database, QStringLiteral("select Cod from InventMarks where Mark = :Mark and +InventCod = :InventCod"));
    q.bind("InventCod", InventCod).bind("Mark", aMark);
    return !q.next();
}

// Looks the Cod up together with FSRARID to choose between insert and update. If Invent.Cod is 7
// but record 7 belongs to another FSRARID, key stays 0 and a new inventory is inserted; its rows
// aren't found under the new Cod either and go in as copies. Records of rows missing from
// Invent.Rows are not deleted, and marks are not written.
void TDBEGAISDataModule::SaveInvent(const QString &FSRARID, TEGAISInvent &Invent, bool SaveRows)
{
    db::Transaction tx(Database);
    try {
        int key = 0;
        if (Invent.Cod >= 1) {
            db::Query q(Database, QStringLiteral("select Cod from Invent where Cod = :Cod and FSRARID = :FSRARID"));
            q.bind("Cod", Invent.Cod).bind("FSRARID", FSRARID);
            if (q.next())
                key = q[0].toInt();
        }
        // Used for the update only; the insert spells out the same columns twice. A new column has
        // to go into all three lists and the binds, and into LoadInvent to be read back.
        static const QString columns = QStringLiteral(
            "FSRARID = :FSRARID, DocDate = :DocDate, DocNum = :DocNum, ActWriteOffSended = :ActWriteOffSended, "
            "ActChargeOnSended = :ActChargeOnSended, ActWriteOffCod = :ActWriteOffCod, ActChargeOnCod = :ActChargeOnCod, "
            "ActWriteOffReg1Cod = :ActWriteOffReg1Cod, ActWriteOffReg1Sended = :ActWriteOffReg1Sended, Notes = :Notes, "
            "APCode = :APCode, InvertFilter = :InvertFilter, WeightFilter = :WeightFilter, Accepted = :Accepted, "
            "QueryBotlingDate = :QueryBotlingDate");
        db::Query w(Database, key == 0 ? QStringLiteral("insert into Invent(FSRARID, DocDate, DocNum, ActWriteOffSended, ActChargeOnSended, "
                                                        "ActWriteOffCod, ActChargeOnCod, ActWriteOffReg1Cod, ActWriteOffReg1Sended, "
                                                        "Notes, APCode, InvertFilter, WeightFilter, Accepted, QueryBotlingDate) values("
                                                        ":FSRARID, :DocDate, :DocNum, :ActWriteOffSended, :ActChargeOnSended, "
                                                        ":ActWriteOffCod, :ActChargeOnCod, :ActWriteOffReg1Cod, :ActWriteOffReg1Sended, "
                                                        ":Notes, :APCode, :InvertFilter, :WeightFilter, :Accepted, :QueryBotlingDate)")
                                       : QStringLiteral("update Invent set ") + columns + QStringLiteral(" where Cod = :Cod"));
        w.bind("FSRARID", FSRARID)
            .bind("DocDate", isZero(Invent.DocDate) ? DateTimeUtils::Now() : Invent.DocDate)
            .bind("DocNum", Invent.DocNum)
            .bind("ActWriteOffSended", Invent.ActWriteOffSended)
            .bind("ActChargeOnSended", Invent.ActChargeOnSended)
            .bind("ActWriteOffCod", Invent.ActWriteOffCod)
            .bind("ActChargeOnCod", Invent.ActChargeOnCod)
            .bind("ActWriteOffReg1Cod", Invent.ActWriteOffReg1Cod)
            .bind("ActWriteOffReg1Sended", Invent.ActWriteOffReg1Sended)
            .bind("Notes", Invent.Notes)
            .bind("APCode", Invent.ApCode)
            .bind("InvertFilter", Invent.InvertFilter)
            .bind("WeightFilter", Invent.WeightFilter)
            .bind("Accepted", Invent.Accepted)
            .bind("QueryBotlingDate", Invent.QueryBotlingDate);
        if (key != 0)
            w.bind("Cod", key);
        w.exec();
        // Has to be read before the rows are saved, since each row insert changes the last row id.
        const int cod = key != 0 ? key : GetLastRowID();
        // Keys are given to the objects only once everything is stored.
        std::vector<int> rowKeys;
        if (SaveRows) {
            for (auto &row : Invent.Rows) {
                // InventSaveRow puts the new key into the row at once. The key is noted and the
                // old one put back, so that a failure at a later row leaves no object holding a
                // key that the rollback has removed.
                const int before = row->Cod;
                InventSaveRow(cod, *row);
                rowKeys.push_back(row->Cod);
                row->Cod = before;
            }
        }
        tx.commit();
        Invent.Cod = cod;
        for (size_t i = 0; i < rowKeys.size(); ++i)
            Invent.Rows[i]->Cod = rowKeys[i];
    } catch (const std::exception &e) {
        tx.rollback();
        fail(e, QStringLiteral("SaveInvent"), DocPrefix);
    }
}

// Needs an inventory that is already stored, as InventCod is written as given. The row is sought
// within that inventory, so a Cod taken from another one gives a new record instead of moving the
// old. No transaction is opened here: SaveInvent calls this inside its own.
void TDBEGAISDataModule::InventSaveRow(int InventCod, TEGAISRow &aRow)
{
    int key = 0;
    if (aRow.Cod >= 1) {
        db::Query q(Database, QStringLiteral("select Cod from InventRows where InventCod = :InventCod and Cod = :Cod"));
        q.bind("InventCod", InventCod).bind("Cod", aRow.Cod);
        if (q.next())
            key = q[0].toInt();
    }
    db::Query w(Database, key == 0 ? QStringLiteral("insert into InventRows(InventCod, ProductCod, Count, RealCount, Registr, FormBRegId) "
                                                    "values(:InventCod, :ProductCod, :Count, :RealCount, :Registr, :FormBRegId)")
                                   : QStringLiteral("update InventRows set InventCod = :InventCod, ProductCod = :ProductCod, Count = :Count, "
                                                    "RealCount = :RealCount, Registr = :Registr, FormBRegId = :FormBRegId where Cod = :Cod"));
    w.bind("InventCod", InventCod)
        .bind("ProductCod", aRow.Product.Cod)
        .bind("Count", aRow.Quantity)
        .bind("RealCount", aRow.RealQuantity)
        .bind("Registr", aRow.Registr)
        .bind("FormBRegId", aRow.BRegID);
    if (key != 0)
        w.bind("Cod", key);
    w.exec();
    // Set last, so an exception in the write leaves Cod unchanged. SaveInvent relies on this,
    // because its own restoring step isn't reached then.
    aRow.Cod = key != 0 ? key : GetLastRowID();
}

// Writes just the two counts and leaves product, Registr and FormBRegId in the table as they are.
// An affected count of 0 shows that this inventory has no such row.
void TDBEGAISDataModule::InventSaveRowCounts(int InventCod, TEGAISRow &aRow)
{
    // A row not stored in this inventory yet is stored whole.
    if (aRow.Cod < 1 ||
        Database.exec(QStringLiteral("update InventRows set Count = :Count, RealCount = :RealCount where Cod = :Cod and InventCod = :InventCod"),
                      {{QStringLiteral("Count"), aRow.Quantity},
                       {QStringLiteral("RealCount"), aRow.RealQuantity},
                       {QStringLiteral("Cod"), aRow.Cod},
                       {QStringLiteral("InventCod"), InventCod}}) == 0)
        InventSaveRow(InventCod, aRow);
}

// Keeps a mark to one record per inventory. If it is stored for row 5 and now added for row 8, the
// record keeps its Cod and gets RowCod 8 and the new date, so row 5 no longer loads it. Row counts
// are not adjusted.
void TDBEGAISDataModule::InventAddMark(int InventCod, int RowCod, const QString &aMark, const QDateTime &BotlingDate)
{
    db::Query q(Database, QStringLiteral("select Cod from InventMarks where Mark = :Mark and +InventCod = :InventCod order by Cod"));
    q.bind("InventCod", InventCod).bind("Mark", aMark);
    const int key = q.next() ? q[0].toInt() : 0;
    const db::Value date = dateValue(BotlingDate);
    if (key == 0)
        Database.exec(QStringLiteral("insert into InventMarks(RowCod, InventCod, Mark, BotlingDate) values(:RowCod, :InventCod, :Mark, :BotlingDate)"),
                      {{QStringLiteral("RowCod"), RowCod}, {QStringLiteral("InventCod"), InventCod}, {QStringLiteral("Mark"), aMark},
                       {QStringLiteral("BotlingDate"), date}});
    else
        Database.exec(QStringLiteral("update InventMarks set RowCod = :RowCod, InventCod = :InventCod, Mark = :Mark, "
                                     "BotlingDate = :BotlingDate where Cod = :Cod"),
                      {{QStringLiteral("RowCod"), RowCod}, {QStringLiteral("InventCod"), InventCod}, {QStringLiteral("Mark"), aMark},
                       {QStringLiteral("BotlingDate"), date}, {QStringLiteral("Cod"), key}});
}

// Invent.Cod must be set, so a new inventory goes through SaveInvent first. Movements taken out of
// MovementRows stay in the table until one of the delete methods removes them.
void TDBEGAISDataModule::SaveInventMovements(TEGAISInvent &Invent)
{
    for (auto &m : Invent.MovementRows) {
        int key = 0;
        if (m->Cod >= 1) {
            db::Query q(Database, QStringLiteral("select Cod from EGAISInventMovements where InventCod = :InventCod and Cod = :Cod"));
            q.bind("InventCod", Invent.Cod).bind("Cod", m->Cod);
            if (q.next())
                key = q[0].toInt();
        }
        db::Query w(Database, key == 0 ? QStringLiteral("insert into EGAISInventMovements(InventCod, ProductToWriteOffCod, ProductToChargeOnCod, "
                                                        "Quantity, ActWriteOffCod, ActChargeOnCod) values(:InventCod, :ProductToWriteOffCod, "
                                                        ":ProductToChargeOnCod, :Quantity, :ActWriteOffCod, :ActChargeOnCod)")
                                       : QStringLiteral("update EGAISInventMovements set InventCod = :InventCod, ProductToWriteOffCod = "
                                                        ":ProductToWriteOffCod, ProductToChargeOnCod = :ProductToChargeOnCod, Quantity = "
                                                        ":Quantity, ActWriteOffCod = :ActWriteOffCod, ActChargeOnCod = :ActChargeOnCod "
                                                        "where Cod = :Cod"));
        w.bind("InventCod", Invent.Cod)
            .bind("ProductToWriteOffCod", m->Product.Cod)
            .bind("ProductToChargeOnCod", m->ProductToChargeOn.Cod)
            .bind("Quantity", m->Quantity)
            .bind("ActWriteOffCod", m->ActWriteOffCod)
            .bind("ActChargeOnCod", m->ActChargeOnCod);
        if (key != 0)
            w.bind("Cod", key);
        w.exec();
        m->Cod = key != 0 ? key : GetLastRowID();
    }
}

void TDBEGAISDataModule::InventDeleteRow(const TEGAISRow &aRow, bool DeleteMarks)
{
    if (aRow.Cod <= 0)
        return;
    // Marks left behind would refuse their own re-scan (InventCheckMark).
    if (DeleteMarks)
        Database.exec(QStringLiteral("delete from InventMarks where RowCod = :Cod"), {{QStringLiteral("Cod"), aRow.Cod}});
    Database.exec(QStringLiteral("delete from InventRows where Cod = :Cod"), {{QStringLiteral("Cod"), aRow.Cod}});
}

// Finds the mark by its text in whichever row holds it. InventCheckMark then accepts it again; the
// row's counts stay as they are.
void TDBEGAISDataModule::InventDeleteMark(int InventCod, const QString &Mark)
{
    Database.exec(QStringLiteral("delete from InventMarks where InventCod = :InventCod and Mark = :Mark"),
                  {{QStringLiteral("InventCod"), InventCod}, {QStringLiteral("Mark"), Mark}});
}

void TDBEGAISDataModule::InventDeleteMovementRow(const TEGAISInventMovementRow &aRow)
{
    if (aRow.Cod > 0)
        Database.exec(QStringLiteral("delete from EGAISInventMovements where Cod = :Cod"), {{QStringLiteral("Cod"), aRow.Cod}});
}

// Only the records go. Objects in MovementRows keep their old Cod, which a later
// SaveInventMovements no longer finds: a movement with Cod 4 is then inserted anew and takes the
// key of that insert.
void TDBEGAISDataModule::InventDeleteMovements(const TEGAISInvent &Invent)
{
    if (Invent.Cod > 0)
        Database.exec(QStringLiteral("delete from EGAISInventMovements where InventCod = :Cod"), {{QStringLiteral("Cod"), Invent.Cod}});
}

void TDBEGAISDataModule::InventDelete(int aCod)
{
    if (aCod <= 0)
        return;
    // The movements go too: nothing else ever reaches them once the inventory
    // is gone. All or nothing: a half-deleted inventory has rows no list shows.
    db::Transaction tx(Database);
    // Rows and marks are both cleared by the inventory's Cod, so the marks are still found
    // although their rows are gone by then.
    for (const char *sql : {"delete from Invent where Cod = :Cod", "delete from InventRows where InventCod = :Cod",
                            "delete from InventMarks where InventCod = :Cod", "delete from EGAISInventMovements where InventCod = :Cod"})
        Database.exec(QString::fromLatin1(sql), {{QStringLiteral("Cod"), aCod}});
    tx.commit();
}

// The query comes back bound but not stepped: the caller's first next() gives the newest
// inventory. Of two with equal DocDate, Cod 5 comes before Cod 3.
db::Query TDBEGAISDataModule::GetInventsQuery(const QString &FSRARID)
{
    db::Query q(Database, QStringLiteral("select * from Invent where FSRARID = :FSRARID order by DocDate desc, Cod desc"));
    q.bind("FSRARID", FSRARID);
    return q;
}
