/*
 * Stores inventories and stock documents, and keeps the stock of each product in two tables.
 * KassaRests holds the quantity last fixed, RestsChanges the signed movements, and the current
 * rest is the sum of both. Saving a document or an inventory moves no stock by itself:
 * SaveRestsChange writes the movements of a document or check, and SaveRests fixes counted
 * quantities and drops the movements they cover. The methods share KassaDatabase, so ConnectDB
 * comes first. Keys made by the database are written back into the objects passed in.
 */
#include "backoffice/dbbackdatamodule.h"

#include "catalog/check.h"
#include "catalog/kassatables.h"
#include "core/datetimeutils.h"
#include "core/db/error.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QDir>
#include <exception>

namespace {

// Two subqueries rather than a join, because joining both tables would repeat the fixed quantity
// for each movement. COALESCE turns a product without rows into 0. A fixed 10 with movements -2
// and +5 gives 13.
const QString restSum = QStringLiteral(
    "((select COALESCE(SUM(KassaRests.Quantity),0.0) from KassaRests where (KassaRests.ProductCod = Products.Cod)) + "
    "(select COALESCE(SUM(RestsChanges.Quantity),0.0) from RestsChanges where (RestsChanges.ProductCod = Products.Cod)))");

// Guards the document date only. The accept date is bound as it stands, so a document not yet
// accepted does not get the current time there.
QDateTime dateOrNow(const QDateTime &d)
{
    return d.isValid() && !DateTimeUtils::isZero(d) ? d : DateTimeUtils::Now();
}

// Decides whether a row moves stock at all. The answer needs the product's type, its
// DontCheckRests flag and its exchange code, so the card must be filled in, not just its Cod.
bool stockControlled(const TProduct &p)
{
    return p.Cod >= 1 && !p.DontCheckRests
        && Options->isProductTypeRestsControl(int(p.ProductType()), !p.ExchangeCod.isEmpty());
}

// The table name is pasted into the SQL, so it has to be a constant from the code. A key below 1
// marks an object not saved yet and is answered without a query.
bool rowExists(db::Connection &c, const char *table, int cod)
{
    if (cod < 1)
        return false;
    db::Query q(c, QStringLiteral("select count(*) from %1 where Cod = :Cod").arg(QLatin1String(table)));
    q.bind("Cod", cod);
    return q.scalar().toInt() > 0;
}

} // namespace

// May be called again: the old connection is closed first. A failure at any step, the attach
// included, closes the connection and raises one db::Error that names the database, so no
// half-opened connection remains.
void TDBBackDataModule::ConnectDB(bool aCreateTables)
{
    try {
        KassaDatabase.close();
        KassaDatabase.open(QStringLiteral("MIRVALT-KASSA"));
        if (aCreateTables)
            CreateKassaTables(KassaDatabase);
        // SQLite keeps an attached database only for the life of the connection, so the attach is
        // repeated on each open.
        if (!KassaDatabase.isPostgres()) {
            // A path is a bound value, never SQL text.
            const QString path = QDir(Options->BaseDir).filePath(QString::fromUtf8(EgaisDB));
            KassaDatabase.exec(QStringLiteral("ATTACH :Path AS EGAIS"), {{QStringLiteral("Path"), path}});
        }
    } catch (const std::exception &e) {
        KassaDatabase.close();
        throw db::Error(QStringLiteral("Ошибка подключения ") + QString::fromUtf8(KassaDB) + QStringLiteral("\r\n") +
                        QString::fromUtf8(e.what()));
    }
}

// Both functions answer for this connection and for its latest insert, so the call has to follow
// the insert directly. Another insert in between would return the wrong key.
int TDBBackDataModule::GetLastRowID()
{
    db::Query q(KassaDatabase, KassaDatabase.isPostgres() ? QStringLiteral("select lastval() as aRowId")
                                                          : QStringLiteral("select last_insert_rowid() as aRowId"));
    return q.next() ? q["aRowId"].toInt() : 0;
}

// ---- inventories

db::Query TDBBackDataModule::GetInventsQuery()
{
    return db::Query(KassaDatabase, QStringLiteral("select * from KassaInvent ORDER BY DocDate DESC"));
}

// An unknown key leaves Invent as it was, with no error. Rows get only the product's Cod, so the
// rest of the card must be loaded elsewhere. Without LoadMarks the marks already in the object
// stay.
void TDBBackDataModule::LoadInvent(int aCod, TInvent &Invent, bool LoadMarks)
{
    db::Query h(KassaDatabase, QStringLiteral("select * from KassaInvent where Cod = :Cod"));
    h.bind("Cod", aCod);
    if (!h.next())
        return;
    Invent.Cod = h["Cod"].toInt();
    Invent.DocDate = h["DocDate"].toDateTime();
    Invent.Accepted = h["Accepted"].toBool();
    Invent.AcceptDate = h["AcceptDate"].toDateTime();
    Invent.Notes = h["Notes"].toString();
    Invent.Rows.clear();
    db::Query r(KassaDatabase, QStringLiteral("select * from KassaInventRows where InventCod = :Cod order by Cod"));
    r.bind("Cod", aCod);
    while (r.next()) {
        auto row = std::make_unique<TInventRow>();
        row->Cod = r["Cod"].toInt();
        row->Product.Cod = r["ProductCod"].toInt();
        row->Quantity = r["Count"].toDouble();
        row->RealQuantity = r["RealCount"].toDouble();
        row->Checked = r["Checked"].toBool();
        Invent.Rows.push_back(std::move(row));
    }
    if (LoadMarks)
        LoadInventMarks(aCod, Invent);
}

void TDBBackDataModule::LoadInventMarks(int aCod, TInvent &Invent)
{
    Invent.Marks.clear();
    db::Query q(KassaDatabase, QStringLiteral("select Mark from KassaInventMarks where InventCod = :Cod order by Cod"));
    q.bind("Cod", aCod);
    while (q.next())
        Invent.Marks << q[0].toString();
}

// The database decides between update and insert, not the key alone: an inventory with Cod 7 whose
// row is gone is inserted and gets a new key. Without SaveRows the stored rows stay as they are.
// Marks are not written here; they go through InventAddMark.
void TDBBackDataModule::SaveInvent(TInvent &Invent, bool SaveRows)
{
    // Kept for the catch block, since both the header and the rows receive new keys before the
    // commit.
    const int oldCod = Invent.Cod;
    std::vector<int> oldRows;
    for (const auto &r : Invent.Rows)
        oldRows.push_back(r->Cod);
    try {
        db::Transaction tx(KassaDatabase);
        const bool exists = rowExists(KassaDatabase, "KassaInvent", Invent.Cod);
        const db::TableDef &t = KassaInventTable();
        db::Query q(KassaDatabase, exists ? t.updateSql() : t.insertSql());
        q.bind("DocDate", dateOrNow(Invent.DocDate))
            .bind("AcceptDate", Invent.AcceptDate)
            .bind("Accepted", Invent.Accepted)
            .bind("Notes", Invent.Notes);
        if (exists)
            q.bind("Cod", Invent.Cod);
        q.exec();
        // The rows bind this key as InventCod, so it has to be known before they are saved.
        if (!exists)
            Invent.Cod = GetLastRowID();
        if (SaveRows)
            saveInventRows(Invent);
        tx.commit();
    } catch (const std::exception &e) {
        // The object must not claim keys the database never kept.
        Invent.Cod = oldCod;
        for (size_t i = 0; i < Invent.Rows.size() && i < oldRows.size(); ++i)
            Invent.Rows[i]->Cod = oldRows[i];
        Log().Error(QStringLiteral("Ошибка сохранения инвентаризации: ") + QString::fromUtf8(e.what()),
                    QStringLiteral("SaveInvent"));
        throw;
    }
}

// Replaces all stored rows and runs inside the transaction of SaveInvent, so a failed insert
// brings the deleted rows back. Each save gives the rows new keys, and a row key remembered from
// before no longer fits.
void TDBBackDataModule::saveInventRows(TInvent &Invent)
{
    KassaDatabase.exec(QStringLiteral("delete from KassaInventRows where InventCod = :Cod"),
                       {{QStringLiteral("Cod"), Invent.Cod}});
    db::Query q(KassaDatabase, KassaInventRowsTable().insertSql());
    for (const auto &r : Invent.Rows) {
        q.bind("InventCod", Invent.Cod)
            .bind("ProductCod", r->Product.Cod)
            .bind("Count", r->Quantity)
            .bind("RealCount", r->RealQuantity)
            .bind("Checked", r->Checked);
        q.exec();
        r->Cod = GetLastRowID();
    }
}

// Keeps one row per product: the quantities replace those stored, they are not added. Adding a
// product with 3 and then with 5 leaves 5. If several rows exist already, the one with the lowest
// Cod is updated. Checked is not written, so an update keeps its stored value.
void TDBBackDataModule::InventAddRow(int InventCod, TInventRow &aRow)
{
    db::Transaction tx(KassaDatabase);
    db::Query f(KassaDatabase,
                QStringLiteral("select Cod from KassaInventRows where InventCod = :InventCod and ProductCod = :ProductCod "
                               "order by Cod"));
    f.bind("InventCod", InventCod).bind("ProductCod", aRow.Product.Cod);
    const db::Value found = f.scalar();
    if (!found.isNull()) {
        KassaDatabase.exec(QStringLiteral("update KassaInventRows set Count = :Count, RealCount = :RealCount where Cod = :Cod"),
                           {{QStringLiteral("Count"), aRow.Quantity},
                            {QStringLiteral("RealCount"), aRow.RealQuantity},
                            {QStringLiteral("Cod"), found}});
        aRow.Cod = found.toInt();
    } else {
        KassaDatabase.exec(QStringLiteral("insert into KassaInventRows(InventCod, ProductCod, Count, RealCount) "
                                          "values(:InventCod, :ProductCod, :Count, :RealCount)"),
                           {{QStringLiteral("InventCod"), InventCod},
                            {QStringLiteral("ProductCod"), aRow.Product.Cod},
                            {QStringLiteral("Count"), aRow.Quantity},
                            {QStringLiteral("RealCount"), aRow.RealQuantity}});
        aRow.Cod = GetLastRowID();
    }
    tx.commit();
}

void TDBBackDataModule::InventDeleteRow(const TInventRow &aRow)
{
    // A row never saved has no key and nothing to delete.
    if (aRow.Cod > 0)
        KassaDatabase.exec(QStringLiteral("delete from KassaInventRows where Cod = :Cod"), {{QStringLiteral("Cod"), aRow.Cod}});
}

void TDBBackDataModule::InventAddMark(int InventCod, const QString &aMark)
{
    // A mark already in this inventory is skipped without an error. The insert below numbers
    // across all inventories: a highest key of 41 gives 42. MAX without grouping returns a row
    // even for an empty table, so the first mark gets 1.
    if (!InventCheckMark(InventCod, aMark))
        return;
    // The key of this table is not generated on PostgreSQL.
    KassaDatabase.exec(QStringLiteral("insert into KassaInventMarks(Cod, InventCod, Mark) "
                                      "select COALESCE(MAX(Cod),0) + 1, CAST(:InventCod as integer), CAST(:Mark as text) from KassaInventMarks"),
                       {{QStringLiteral("InventCod"), InventCod}, {QStringLiteral("Mark"), aMark}});
}

void TDBBackDataModule::InventDeleteMark(int InventCod, const QString &Mark)
{
    KassaDatabase.exec(QStringLiteral("delete from KassaInventMarks where InventCod = :InventCod and Mark = :Mark"),
                       {{QStringLiteral("InventCod"), InventCod}, {QStringLiteral("Mark"), Mark}});
}

// True means the mark is still free in this inventory, not that it was found. The same mark in
// another inventory does not count.
bool TDBBackDataModule::InventCheckMark(int InventCod, const QString &aMark)
{
    db::Query q(KassaDatabase,
                QStringLiteral("select count(*) from KassaInventMarks where InventCod = :InventCod and Mark = :Mark"));
    q.bind("InventCod", InventCod).bind("Mark", aMark);
    return q.scalar().toInt() == 0;
}

void TDBBackDataModule::InventDelete(int aCod)
{
    if (aCod <= 0)
        return;
    // The header, rows and marks go together or not at all, so no rows are left behind without
    // their inventory. Rests fixed from the inventory are not undone.
    db::Transaction tx(KassaDatabase);
    for (const char *sql : {"delete from KassaInvent where Cod = :Cod", "delete from KassaInventRows where InventCod = :Cod",
                            "delete from KassaInventMarks where InventCod = :Cod"})
        KassaDatabase.exec(QString::fromLatin1(sql), {{QStringLiteral("Cod"), aCod}});
    tx.commit();
}

// ---- stock documents

db::Query TDBBackDataModule::GetRestDocQuery(int aDocType)
{
    // The outer join keeps documents without rows, with sums of 0. Rows of 2 at 10 and 1 at 5 give
    // a SumZak of 25. PostgreSQL accepts RestDocs.* under this GROUP BY only while Cod is the
    // table's primary key.
    db::Query q(KassaDatabase,
                QStringLiteral("select RestDocs.*, "
                               "COALESCE(SUM(RestDocRows.Quantity * RestDocRows.Price),0.0) as SumZak, "
                               "COALESCE(SUM(RestDocRows.Quantity * RestDocRows.PriceRetail),0.0) as SumRetail "
                               "from RestDocs LEFT OUTER JOIN RestDocRows on (RestDocRows.RestDocCod = RestDocs.Cod) "
                               "where ((:AllTypes = 1) or (RestDocs.DocType = :DocType)) "
                               "GROUP BY RestDocs.Cod ORDER BY RestDocs.DocDate DESC"));
    // A negative type lists all documents: -1 binds AllTypes as 1 and the comparison with DocType
    // no longer matters.
    q.bind("AllTypes", aDocType < 0 ? 1 : 0).bind("DocType", aDocType);
    return q;
}

// False leaves aDoc untouched. Of the supplier only a name and key are filled, and of each product
// only its Cod, so load the cards before passing the document to SaveRestsChange, which looks at
// more of the product.
bool TDBBackDataModule::LoadRestDoc(int aCod, TRestDoc &aDoc)
{
    db::Query h(KassaDatabase, QStringLiteral("select * from RestDocs where Cod = :Cod"));
    h.bind("Cod", aCod);
    if (!h.next())
        return false;
    aDoc.Cod = h["Cod"].toInt();
    aDoc.DocDate = h["DocDate"].toDateTime();
    aDoc.Accepted = h["Accepted"].toBool();
    aDoc.AcceptDate = h["AcceptDate"].toDateTime();
    aDoc.DocType = RestsDocTypeOf(h["DocType"].toInt());
    aDoc.TTNNumber = h["TTNNumber"].toString();
    aDoc.TTNDate = h["TTNDate"].toDateTime();
    aDoc.supplier.ShortName = h["Shipper"].toString();
    aDoc.supplier.Cod = h["ShipperCod"].toInt();
    aDoc.Notes = h["Notes"].toString();
    aDoc.ObjectID = h["ObjectID"].toString();
    aDoc.SendedOffice = h["SendedOffice"].toBool();
    aDoc.Rows.clear();
    db::Query r(KassaDatabase, QStringLiteral("select * from RestDocRows where RestDocCod = :Cod order by Cod"));
    r.bind("Cod", aCod);
    while (r.next()) {
        auto row = std::make_unique<TRestDocRow>();
        row->Cod = r["Cod"].toInt();
        row->Quantity = r["Quantity"].toDouble();
        row->PriceZak = Currency::fromDouble(r["Price"].toDouble());
        row->PriceRoz = Currency::fromDouble(r["PriceRetail"].toDouble());
        row->Checked = r["Checked"].toBool();
        row->Product.Cod = r["ProductCod"].toInt();
        aDoc.Rows.push_back(std::move(row));
    }
    return true;
}

// Works like SaveInvent: update or insert by what the table holds, rows replaced on request, keys
// put back on failure and the error raised again. SendedOffice is written from the object, so a
// document loaded before SetDocSendedOffice has to be read again before it is saved.
void TDBBackDataModule::SaveRestDoc(TRestDoc &aDoc, bool SaveRows)
{
    const int oldCod = aDoc.Cod;
    std::vector<int> oldRows;
    for (const auto &r : aDoc.Rows)
        oldRows.push_back(r->Cod);
    try {
        db::Transaction tx(KassaDatabase);
        const bool exists = rowExists(KassaDatabase, "RestDocs", aDoc.Cod);
        const db::TableDef &t = RestDocsTable();
        db::Query q(KassaDatabase, exists ? t.updateSql() : t.insertSql());
        q.bind("DocDate", dateOrNow(aDoc.DocDate))
            .bind("AcceptDate", aDoc.AcceptDate)
            .bind("Accepted", aDoc.Accepted)
            .bind("DocType", int(aDoc.DocType))
            .bind("TTNNumber", aDoc.TTNNumber)
            .bind("TTNDate", aDoc.TTNDate)
            .bind("Shipper", aDoc.supplier.Name())
            .bind("ShipperCod", aDoc.supplier.Cod)
            .bind("SendedOffice", aDoc.SendedOffice)
            .bind("ObjectID", aDoc.ObjectID)
            .bind("Notes", aDoc.Notes);
        if (exists)
            q.bind("Cod", aDoc.Cod);
        q.exec();
        if (!exists)
            aDoc.Cod = GetLastRowID();
        if (SaveRows)
            saveRestDocRows(aDoc);
        tx.commit();
    } catch (const std::exception &e) {
        // The rollback removed the new records, so the keys handed out during this attempt point
        // at nothing.
        aDoc.Cod = oldCod;
        for (size_t i = 0; i < aDoc.Rows.size() && i < oldRows.size(); ++i)
            aDoc.Rows[i]->Cod = oldRows[i];
        Log().Error(QStringLiteral("Ошибка сохранения документа: ") + QString::fromUtf8(e.what()),
                    QStringLiteral("SaveRestDoc"));
        throw;
    }
}

// Needs the document's final key and the open transaction of SaveRestDoc. The rows are inserted in
// the order of aDoc.Rows and each takes its new key at once, before the next insert replaces it.
void TDBBackDataModule::saveRestDocRows(TRestDoc &aDoc)
{
    KassaDatabase.exec(QStringLiteral("delete from RestDocRows where RestDocCod = :Cod"), {{QStringLiteral("Cod"), aDoc.Cod}});
    db::Query q(KassaDatabase, RestDocRowsTable().insertSql());
    for (const auto &r : aDoc.Rows) {
        q.bind("RestDocCod", aDoc.Cod)
            .bind("ProductCod", r->Product.Cod)
            .bind("Quantity", r->Quantity)
            .bind("Price", r->PriceZak.toDouble())
            .bind("PriceRetail", r->PriceRoz.toDouble())
            .bind("Checked", r->Checked);
        q.exec();
        r->Cod = GetLastRowID();
    }
}

// One row per product, as in InventAddRow: the new quantity and prices replace the stored ones.
// Checked is left alone.
void TDBBackDataModule::RestDocAddRow(int aCod, TRestDocRow &aRow)
{
    db::Transaction tx(KassaDatabase);
    db::Query f(KassaDatabase,
                QStringLiteral("select Cod from RestDocRows where RestDocCod = :RestDocCod and ProductCod = :ProductCod "
                               "order by Cod"));
    f.bind("RestDocCod", aCod).bind("ProductCod", aRow.Product.Cod);
    const db::Value found = f.scalar();
    // Both branches bind these three values, so a column added here must also be named in the
    // update and in the insert.
    const std::initializer_list<db::Param> values = {{QStringLiteral("Quantity"), aRow.Quantity},
                                                     {QStringLiteral("Price"), aRow.PriceZak.toDouble()},
                                                     {QStringLiteral("PriceRetail"), aRow.PriceRoz.toDouble()}};
    if (!found.isNull()) {
        db::Query u(KassaDatabase, QStringLiteral("update RestDocRows set Quantity = :Quantity, Price = :Price, "
                                                  "PriceRetail = :PriceRetail where Cod = :Cod"));
        for (const db::Param &p : values)
            u.bind(p.first, p.second);
        u.bind("Cod", found);
        u.exec();
        aRow.Cod = found.toInt();
    } else {
        db::Query i(KassaDatabase, QStringLiteral("insert into RestDocRows(RestDocCod, ProductCod, Quantity, Price, PriceRetail) "
                                                  "values(:RestDocCod, :ProductCod, :Quantity, :Price, :PriceRetail)"));
        for (const db::Param &p : values)
            i.bind(p.first, p.second);
        i.bind("RestDocCod", aCod).bind("ProductCod", aRow.Product.Cod);
        i.exec();
        aRow.Cod = GetLastRowID();
    }
    tx.commit();
}

// Finds the row by its own key, so the product can be changed as well. It does not look for
// another row with that product, and a key that is not in the table changes nothing and raises no
// error.
void TDBBackDataModule::RestDocUpdateRow(const TRestDocRow &aRow)
{
    KassaDatabase.exec(QStringLiteral("update RestDocRows set ProductCod = :ProductCod, Quantity = :Quantity, Price = :Price, "
                                      "PriceRetail = :PriceRetail where Cod = :Cod"),
                       {{QStringLiteral("ProductCod"), aRow.Product.Cod},
                        {QStringLiteral("Quantity"), aRow.Quantity},
                        {QStringLiteral("Price"), aRow.PriceZak.toDouble()},
                        {QStringLiteral("PriceRetail"), aRow.PriceRoz.toDouble()},
                        {QStringLiteral("Cod"), aRow.Cod}});
}

void TDBBackDataModule::RestDocDeleteRow(const TRestDocRow &aRow)
{
    if (aRow.Cod > 0)
        KassaDatabase.exec(QStringLiteral("delete from RestDocRows where Cod = :Cod"), {{QStringLiteral("Cod"), aRow.Cod}});
}

void TDBBackDataModule::RestDocDelete(int aCod)
{
    if (aCod <= 0)
        return;
    // Removes the document and its rows only. Its movements in RestsChanges still count in the
    // rests until DeleteRestsChange is called.
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from RestDocs where Cod = :Cod"), {{QStringLiteral("Cod"), aCod}});
    KassaDatabase.exec(QStringLiteral("delete from RestDocRows where RestDocCod = :Cod"), {{QStringLiteral("Cod"), aCod}});
    tx.commit();
}

bool TDBBackDataModule::GetUnsendedDoc(TRestDoc &aDoc)
{
    // An unset SendedOffice counts as not sent. There is no ORDER BY, so which document comes
    // first is open. A caller that loops has to call SetDocSendedOffice after each one, or the
    // same document can come back.
    db::Query q(KassaDatabase, QStringLiteral("select * from RestDocs  WHERE (RestDocs.Accepted=CAST(1 as BOOL)) and "
                                              "((RestDocs.SendedOffice is NULL) or (RestDocs.SendedOffice=CAST(0 as BOOL)))"));
    if (!q.next())
        return false;
    // The key is copied out before the query is closed; LoadRestDoc then runs its own queries on
    // the connection.
    const int cod = q["Cod"].toInt();
    q.close();
    return LoadRestDoc(cod, aDoc);
}

void TDBBackDataModule::SetDocSendedOffice(int aDocCod)
{
    KassaDatabase.exec(QStringLiteral("update RestDocs set SendedOffice = CAST(1 as BOOL) where Cod = :Cod"),
                       {{QStringLiteral("Cod"), aDocCod}});
}

// ---- rests

bool TDBBackDataModule::HaveRestsChanges(const TRestDoc &aRestDoc)
{
    // Type and key together name the owner of a movement, since a check and a document may both
    // have the key 12. After a change of DocType the movements saved under the old type are no
    // longer found.
    db::Query q(KassaDatabase, QStringLiteral("select count(*) as ChangesCount from RestsChanges "
                                              "where DocType = :DocType and DocCod = :DocCod"));
    q.bind("DocType", int(aRestDoc.DocType)).bind("DocCod", aRestDoc.Cod);
    return q.next() && q["ChangesCount"].toInt() > 0;
}

void TDBBackDataModule::DeleteRestsChange(const TRestDoc &aRestDoc)
{
    KassaDatabase.exec(QStringLiteral("delete from RestsChanges where DocType = :DocType and DocCod = :DocCod"),
                       {{QStringLiteral("DocType"), int(aRestDoc.DocType)}, {QStringLiteral("DocCod"), aRestDoc.Cod}});
}

// Replaces the movements of one owner, so saving the same document twice does not count it twice.
// An empty list just removes the old ones.
void TDBBackDataModule::insertRestsChanges(int DocCod, int DocType, const QDateTime &aDate,
                                           const std::vector<std::pair<int, double>> &moves)
{
    // One transaction: a failure after the delete must not lose the old
    // movements.
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from RestsChanges where DocType = :DocType and DocCod = :DocCod"),
                       {{QStringLiteral("DocType"), DocType}, {QStringLiteral("DocCod"), DocCod}});
    db::Query q(KassaDatabase, QStringLiteral("INSERT INTO RestsChanges (DocCod,DocType,ProductCod, AcceptDate, Quantity) "
                                              "VALUES (:DocCod, :DocType, :ProductCod, :AcceptDate, :Quantity)"));
    for (const auto &[product, quantity] : moves) {
        q.bind("DocCod", DocCod).bind("DocType", DocType).bind("ProductCod", product).bind("AcceptDate", aDate).bind("Quantity", quantity);
        q.exec();
    }
    tx.commit();
}

void TDBBackDataModule::SaveRestsChange(const QDateTime &aDate, const TRestDoc &aRestDoc)
{
    std::vector<std::pair<int, double>> moves;
    // The type gives the sign: a quantity of 3 is stored as -3 for a type that subtracts and as 3
    // for the others. Rows without stock control are left out.
    const bool minus = RestsDocTypeSubtracts(aRestDoc.DocType);
    for (const auto &r : aRestDoc.Rows)
        if (stockControlled(r->Product))
            moves.emplace_back(r->Product.Cod, minus ? -r->Quantity : r->Quantity);
    insertRestsChanges(aRestDoc.Cod, int(aRestDoc.DocType), aDate, moves);
}

void TDBBackDataModule::SaveRestsChange(const QDateTime &aDate, const TCheck &aCheck)
{
    std::vector<std::pair<int, double>> moves;
    // A sale of 2 stores -2 and a return of 2 stores 2; deleted rows are skipped. Other check
    // types leave the list empty, so the call below only clears what was stored for that check.
    if (aCheck.CheckType == ctSale || aCheck.CheckType == ctReturn)
        for (const auto &r : aCheck.Rows)
            if (!r->Deleted && stockControlled(r->Product))
                moves.emplace_back(r->Product.Cod, aCheck.CheckType == ctSale ? -r->Quantity() : r->Quantity());
    insertRestsChanges(aCheck.Cod, int(rdtCheck), aDate, moves);
}

void TDBBackDataModule::SaveRests(const QDateTime &aRestsDate, const TInvent &aInvent)
{
    // SaveProductRest opens its own transaction inside this one, so this path relies on
    // db::Transaction allowing nesting.
    db::Transaction tx(KassaDatabase);
    // The counted RealQuantity becomes the rest. Two rows of one product are not summed: the later
    // one replaces the earlier.
    for (const auto &r : aInvent.Rows)
        SaveProductRest(aRestsDate, r->Product.Cod, r->RealQuantity);
    tx.commit();
}

// Fixes a new starting quantity for the product and deletes the movements it already covers, those
// at exactly that moment included. With 10 fixed at 12:00, a movement of -2 at 11:00 is dropped
// and one of -1 at 13:00 stays, so the rest is 9.
void TDBBackDataModule::SaveProductRest(const QDateTime &aRestsDate, int aProductCod, double Quantity)
{
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from KassaRests where ProductCod = :ProductCod"),
                       {{QStringLiteral("ProductCod"), aProductCod}});
    KassaDatabase.exec(QStringLiteral("delete from RestsChanges where ProductCod = :ProductCod and AcceptDate <= :RestsDate"),
                       {{QStringLiteral("ProductCod"), aProductCod}, {QStringLiteral("RestsDate"), aRestsDate}});
    KassaDatabase.exec(QStringLiteral("INSERT INTO KassaRests (ProductCod, RestsDate, Quantity) VALUES (:ProductCod, :RestsDate, :Quantity)"),
                       {{QStringLiteral("ProductCod"), aProductCod},
                        {QStringLiteral("RestsDate"), aRestsDate},
                        {QStringLiteral("Quantity"), Quantity}});
    tx.commit();
}

// A product whose Deleted is unset counts as present. HAVING repeats the whole expression because
// PostgreSQL does not accept the alias Quantity there. Without IncludeZeros negative rests are
// still listed.
QString TDBBackDataModule::RestsQueryText(bool IncludeZeros)
{
    QString sql = QStringLiteral("select Products.Cod, ") + restSum +
                  QStringLiteral(" as Quantity  from Products  WHERE ((Products.Deleted is NULL) or (Products.Deleted <> CAST(1 as BOOL)))") +
                  QStringLiteral("\n GROUP BY Products.Cod");
    if (!IncludeZeros)
        sql += QStringLiteral("\n HAVING (") + restSum + QStringLiteral("<>0)");
    return sql;
}

db::Query TDBBackDataModule::GetRestsQuery(bool IncludeZeros)
{
    return db::Query(KassaDatabase, RestsQueryText(IncludeZeros));
}

double TDBBackDataModule::GetProductRest(const QDateTime &, int aProductCod)
{
    // Unlike the list query, this one also answers for products marked deleted. An unknown key
    // gives 0.0, which looks the same as an empty stock.
    static const QString sql = QStringLiteral("select Products.Cod, ") + restSum +
                               QStringLiteral(" as Quantity  from Products  WHERE (Products.Cod = :ProductCod) GROUP BY Products.Cod");
    db::Query q(KassaDatabase, sql);
    q.bind("ProductCod", aProductCod);
    return q.next() ? q["Quantity"].toDouble() : 0.0;
}

double TDBBackDataModule::GetProductRest(int aProductCod)
{
    return GetProductRest(DateTimeUtils::Now(), aProductCod);
}
