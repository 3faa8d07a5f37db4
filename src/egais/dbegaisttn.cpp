/*
 * Stores waybills with their rows and marks, loads them back, and links them to the notices and
 * answers that arrive as separate documents. Saving runs from the TTN row to its rows and then to
 * each row's marks, passing the generated codes down through the objects. A waybill needs its
 * RegID before it can be stored or found; where the document has none, it is taken from a type 8
 * notice that describes the same waybill. Later answers then move the stored status forward.
 * UpdateAllData decides throughout whether the object's statuses, counts and checks replace the
 * stored ones or leave them alone.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/db/batch.h"
#include "core/db/transaction.h"
#include "core/settings/options.h"
#include "egais/dbegaissupport.h"

#include <QHash>
#include <QSet>
#include <cmath>

using namespace egaisdb;

// Returns the TTN.Cod of the stored waybill, or 0 without touching the database when RegID or
// DocNum is empty. It opens no transaction of its own, so a caller that needs the header and the
// rows stored together has to hold one, as CheckDoc does around its save.
int TDBEGAISDataModule::SaveTTN(const QString &FSRARID, int, TEGAISTTN &aDoc, bool UpdateAllData)
{
    if (aDoc.RegID.isEmpty() || aDoc.DocNum.isEmpty())
        return 0;
    try {
        int key = 0, storedShipper = 0;
        {
            db::Query q(Database, QStringLiteral("select Cod, ShipperCod from TTN where FSRARID = :FSRARID and RegID = :RegID order by Cod"));
            q.bind("FSRARID", FSRARID).bind("RegID", aDoc.RegID);
            if (q.next()) {
                key = q["Cod"].toInt();
                storedShipper = q["ShipperCod"].toInt();
            }
        }
        const bool isNew = key == 0;
        int shipperCod = storedShipper;
        // A known waybill that was already parsed keeps its stored shipper and skips both
        // contragent saves. The consignee's code is dropped because TTN has no column for it; the
        // call serves the EGAISContragents row itself.
        if (isNew || !aDoc.ParsedInDB || storedShipper == 0) {
            shipperCod = SaveContragent(aDoc.Shipper, false);
            SaveContragent(aDoc.Consignee, false);
        }
        // The insert names the status columns in each case, the update only with UpdateAllData.
        // The binds below repeat these conditions and have to change together with the SQL.
        QString sql;
        if (isNew)
            sql = QStringLiteral("insert into TTN(FSRARID, TTNNum, TTNDate, RegID, ShipperCod, Summa, LoadPoint, UnLoadPoint, "
                                 "RowCount, StatusCod, EGAISStatusCod, Accepted, Notes) values(:FSRARID, :TTNNum, :TTNDate, "
                                 ":RegID, :ShipperCod, :Summa, :LoadPoint, :UnLoadPoint, :RowCount, :StatusCod, "
                                 ":EGAISStatusCod, :Accepted, :Notes)");
        else
            sql = QStringLiteral("update TTN set FSRARID = :FSRARID, TTNNum = :TTNNum, TTNDate = :TTNDate, RegID = :RegID, "
                                 "ShipperCod = :ShipperCod, Summa = :Summa, LoadPoint = :LoadPoint, UnLoadPoint = :UnLoadPoint, "
                                 "RowCount = :RowCount") +
                  (UpdateAllData ? QStringLiteral(", StatusCod = :StatusCod, EGAISStatusCod = :EGAISStatusCod, "
                                                  "Accepted = :Accepted, Notes = :Notes")
                                 : QString()) +
                  QStringLiteral(" where Cod = :Cod");
        db::Query w(Database, sql);
        w.bind("FSRARID", FSRARID)
            .bind("TTNNum", aDoc.DocNum)
            .bind("TTNDate", dateValue(aDoc.DocDate))
            .bind("RegID", aDoc.RegID)
            .bind("ShipperCod", shipperCod)
            .bind("Summa", aDoc.DocSumma)
            .bind("LoadPoint", aDoc.LoadPoint)
            .bind("UnLoadPoint", aDoc.UnLoadPoint)
            .bind("RowCount", int(aDoc.Rows.size()));
        if (isNew || UpdateAllData) {
            // A new waybill saved without UpdateAllData starts with statuses 0 and 0, not
            // accepted, and Notes NULL. An existing one does not get here in that case and keeps
            // what the user or the answers have set.
            w.bind("StatusCod", UpdateAllData ? int(aDoc.TTNActStatus) : 0)
                .bind("EGAISStatusCod", UpdateAllData ? int(aDoc.EGAISStatus) : 0)
                .bind("Accepted", UpdateAllData && aDoc.Accepted)
                .bind("Notes", UpdateAllData ? db::Value(aDoc.Notes) : db::Value());
        }
        if (!isNew)
            w.bind("Cod", key);
        w.exec();
        // Asked for before the rows are saved, since their inserts produce newer ids.
        if (isNew)
            key = GetLastRowID();
        // An empty row list means the rows are not loaded, not that the waybill has none, so the
        // stored rows stay as they are.
        if (!aDoc.Rows.empty())
            SaveTTNRows(key, aDoc, UpdateAllData);
        // Set after the rows, because SaveTTNRows reads the flag to decide whether the products
        // still have to be saved.
        aDoc.ParsedInDB = true;
        return key;
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("SaveTTN"), DocPrefix);
    }
}

// Writes one row without its marks and returns true if it was inserted. A storedCod of 0 asks for
// an insert, another value names the row to update; finding it is left to the callers, which do so
// by Identity.
bool TDBEGAISDataModule::saveTTNRow(int TTNCod, TEGAISRow &aRow, int rowNum, bool UpdateAllData, bool saveProduct, int storedCod)
{
    const bool isNew = storedCod == 0;
    // The object needs its code after an update too: SaveTTNRowMarks files the marks under
    // aRow.Cod.
    if (!isNew && aRow.Cod == 0)
        aRow.Cod = storedCod;
    // Comes before the binds, which take the product's code from aRow.Product.Cod.
    if (saveProduct)
        SaveProduct(aRow.Product, false);
    QString sql;
    if (isNew)
        sql = QStringLiteral("insert into TTNRows(TTNCod, RowNum, Identity, FormARegID, FormBRegID, Price, Quantity, Decalitres, "
                             "RealCount, Checked, ProductCod) values(:TTNCod, :RowNum, :Identity, :FormARegID, :FormBRegID, "
                             ":Price, :Quantity, :Decalitres, :RealCount, :Checked, :ProductCod)");
    else
        sql = QStringLiteral("update TTNRows set TTNCod = :TTNCod, RowNum = :RowNum, Identity = :Identity, FormARegID = :FormARegID, "
                             "FormBRegID = :FormBRegID, Price = :Price, Quantity = :Quantity, Decalitres = :Decalitres") +
              (UpdateAllData ? QStringLiteral(", RealCount = :RealCount, Checked = :Checked") : QString()) +
              (saveProduct ? QStringLiteral(", ProductCod = :ProductCod") : QString()) + QStringLiteral(" where Cod = :Cod");
    db::Query w(Database, sql);
    w.bind("TTNCod", TTNCod)
        .bind("RowNum", rowNum)
        .bind("Identity", aRow.Identity)
        .bind("FormARegID", aRow.ARegID)
        .bind("FormBRegID", aRow.BRegID)
        .bind("Price", aRow.Price)
        .bind("Quantity", aRow.Quantity)
        .bind("Decalitres", aRow.QuantityInDal());
    // Without UpdateAllData a new row gets RealCount -1 and Checked false. An existing row has
    // neither placeholder in its SQL then, so counts made by the user survive a repeated save.
    if (isNew || UpdateAllData)
        w.bind("RealCount", UpdateAllData ? aRow.RealQuantity : -1.0).bind("Checked", UpdateAllData && aRow.Checked());
    // An insert always names ProductCod, even when the product was not saved again, and then uses
    // the code it already has.
    if (isNew || saveProduct)
        w.bind("ProductCod", aRow.Product.Cod);
    if (!isNew)
        w.bind("Cod", storedCod);
    w.exec();
    if (isNew)
        aRow.Cod = GetLastRowID();
    return isNew;
}

// Reads the stored rows once and pairs them with the document's rows by Identity. Stored rows that
// the document lacks are left in place, as nothing here deletes.
void TDBEGAISDataModule::SaveTTNRows(int TTNCod, TEGAISTTN &aTTN, bool UpdateAllData)
{
    QHash<QString, int> stored;
    {
        db::Query q(Database, QStringLiteral("select Cod, Identity from TTNRows where TTNCod = :TTNCod order by RowNum, Cod"));
        q.bind("TTNCod", TTNCod);
        while (q.next()) {
            const QString identity = q["Identity"].toString();
            // With several stored rows of one Identity, the first by RowNum and Cod wins: rows 10
            // and 12 that share "3" in that order give 10. SaveTTNRow sorts the same way and so
            // picks the same row.
            if (!stored.contains(identity))
                stored.insert(identity, q["Cod"].toInt());
        }
    }
    for (size_t i = 0; i < aTTN.Rows.size(); ++i) {
        TEGAISRow &row = *aTTN.Rows[i];
        const int storedCod = stored.value(row.Identity, 0);
        // Products are saved on the first pass over a document, and later only where a row's
        // product still has no code.
        const bool saveProduct = !aTTN.ParsedInDB || row.Product.Cod == 0;
        const bool isNew = saveTTNRow(TTNCod, row, int(i), UpdateAllData, saveProduct, storedCod);
        // Makes the new row known to the rest of the loop, so a second document row with the same
        // Identity updates it and does not insert another.
        if (isNew)
            stored.insert(row.Identity, row.Cod);
        // A row just inserted has no stored marks whose checks could be lost, so its marks are
        // written in full even without UpdateAllData.
        SaveTTNRowMarks(row, UpdateAllData || isNew);
    }
}

// Saves one row outside a full document save. Unlike SaveTTNRows it takes RowNum from aRow.Order,
// not from a position in the list, and saves the product each time. The waybill must already be
// stored, as TTNCod is used as given.
void TDBEGAISDataModule::SaveTTNRow(int TTNCod, TEGAISRow &aRow, bool UpdateAllData)
{
    // The row and its marks together, with one commit: a scan stores a row
    // after every mark.
    db::Transaction tx(Database);
    int storedCod = 0;
    {
        db::Query q(Database, QStringLiteral("select Cod from TTNRows where TTNCod = :TTNCod and Identity = :Identity order by RowNum, Cod"));
        q.bind("TTNCod", TTNCod).bind("Identity", aRow.Identity);
        if (q.next())
            storedCod = q["Cod"].toInt();
    }
    saveTTNRow(TTNCod, aRow, aRow.Order, UpdateAllData, true, storedCod);
    SaveTTNRowMarks(aRow, UpdateAllData);
    tx.commit();
}

// Works in two ways. With UpdateAllData the stored marks are replaced by the object's, checks
// included; without it they are merged, so nothing is deleted and stored checks stay. In both
// cases aRow.Cod must already be the code of the stored row.
void TDBEGAISDataModule::SaveTTNRowMarks(const TEGAISRow &aRow, bool UpdateAllData)
{
    const db::Value rowCod(aRow.Cod);
    if (UpdateAllData) {
        // Comes before the test for an empty list, so a row that has lost its last mark ends up
        // with none stored.
        Database.exec(QStringLiteral("delete from TTNMarks where RowCod = :RowCod"), {{QStringLiteral("RowCod"), rowCod}});
        if (aRow.Marks().empty())
            return;
        // The batch carries the values that differ from mark to mark; the row code and the two
        // form ids are the same for the whole row and are bound once on the query.
        db::Batch rows{QStringLiteral("Mark"), QStringLiteral("Checked")};
        rows.reserve(int(aRow.Marks().size()));
        for (const TEGAISMark *m : aRow.Marks())
            rows.add({m->Mark, m->Checked});
        db::Query insert(Database, QStringLiteral("insert into TTNMarks(RowCod, Mark, FormARegID, FormBRegID, Checked) "
                                                  "values(:RowCod, :Mark, :FormARegID, :FormBRegID, :Checked)"));
        insert.bind("RowCod", rowCod).bind("FormARegID", aRow.ARegID).bind("FormBRegID", aRow.BRegID);
        insert.executeBatch(rows);
        return;
    }
    QSet<QString> stored;
    {
        db::Query q(Database, QStringLiteral("select Mark from TTNMarks where RowCod = :RowCod"));
        q.bind("RowCod", rowCod);
        while (q.next())
            stored.insert(q["Mark"].toString());
    }
    db::Batch updates{QStringLiteral("Mark")}, inserts{QStringLiteral("Mark")};
    for (const TEGAISMark *m : aRow.Marks()) {
        if (stored.contains(m->Mark)) {
            updates.add({m->Mark});
        } else {
            inserts.add({m->Mark});
            // Guards against a mark listed twice. With A, A and nothing stored, the first A goes
            // to the inserts and the second to the updates; the updates run first and match no
            // row, then A is inserted once.
            stored.insert(m->Mark);
        }
    }
    // A stored mark keeps its Checked; a new one gets none.
    if (!updates.isEmpty()) {
        db::Query q(Database, QStringLiteral("update TTNMarks set FormARegID = :FormARegID, FormBRegID = :FormBRegID "
                                             "where RowCod = :RowCod and Mark = :Mark"));
        q.bind("RowCod", rowCod).bind("FormARegID", aRow.ARegID).bind("FormBRegID", aRow.BRegID);
        q.executeBatch(updates);
    }
    if (!inserts.isEmpty()) {
        db::Query q(Database, QStringLiteral("insert into TTNMarks(RowCod, Mark, FormARegID, FormBRegID) "
                                             "values(:RowCod, :Mark, :FormARegID, :FormBRegID)"));
        q.bind("RowCod", rowCod).bind("FormARegID", aRow.ARegID).bind("FormBRegID", aRow.BRegID);
        q.executeBatch(inserts);
    }
}

// Replaces the rows in memory with the stored ones. It searches by aTTN.TTNCod, which has to be
// set beforehand, and leaves the list empty if the waybill has no rows.
void TDBEGAISDataModule::LoadTTNRows(TEGAISTTN &aTTN)
{
    aTTN.Rows.clear();
    db::Query q(Database, QStringLiteral("select Cod, Checked, RealCount, Identity, RowNum, Price, Quantity, ProductCod, FormARegID, "
                                         "FormBRegID from TTNRows where TTNCod = :TTNCod order by RowNum, Cod"));
    q.bind("TTNCod", aTTN.TTNCod);
    while (q.next()) {
        auto row = std::make_unique<TEGAISRow>();
        if (!q["Cod"].isNull())
            row->Cod = q["Cod"].toInt();
        row->SetChecked(q["Checked"].toBool());
        // NULL becomes -1, the same value that saveTTNRow writes for a row without a count, so
        // callers have one value to test.
        row->RealQuantity = q["RealCount"].isNull() ? -1 : q["RealCount"].toDouble();
        row->Order = q["RowNum"].toInt();
        row->Identity = q["Identity"].toString();
        // Rows are paired by Identity, so one stored without it gets its number as text: RowNum 3
        // gives "3".
        if (row->Identity.isEmpty())
            row->Identity = QString::number(row->Order);
        row->Price = q["Price"].toCurrency();
        // Cuts floating-point noise down to four decimals: 0.30000000000000004 times 10000 rounds
        // to 3000 and comes back as 0.3.
        row->Quantity = std::round(q["Quantity"].toDouble() * 10000.0) / 10000.0;
        LoadProduct(q["ProductCod"].toInt(), row->Product);
        row->ARegID = q["FormARegID"].toString();
        row->BRegID = q["FormBRegID"].toString();
        row->ClearMarks();
        db::Query m(Database, QStringLiteral("select Mark, Checked from TTNMarks where RowCod = :RowCod"));
        m.bind("RowCod", row->Cod);
        while (m.next())
            row->AddMark(m["Mark"].toString(), m["Checked"].toBool(), DateTimeUtils::zeroDateTime(), QString());
        aTTN.Rows.push_back(std::move(row));
    }
}

// Brings the stored statuses and rows into a document just parsed. Without a RegID or a matching
// TTN row the document stays as it was; otherwise its rows are replaced by the stored ones.
void TDBEGAISDataModule::UpdateTTNInfo(TEGAISTTN &aTTN)
{
    if (aTTN.RegID.isEmpty())
        return;
    db::Query q(Database, QStringLiteral("select Cod, StatusCod, EGAISStatusCod, Accepted from TTN where FSRARID = :FSRARID and "
                                         "RegID = :RegID order by Cod"));
    q.bind("FSRARID", aTTN.FSRARID).bind("RegID", aTTN.RegID);
    if (!q.next())
        return;
    // Has to be set before LoadTTNRows, which searches by it.
    aTTN.TTNCod = q["Cod"].toInt();
    aTTN.TTNActStatus = TEGAISActStatus(q["StatusCod"].toInt());
    aTTN.EGAISStatus = TEGAISStatus(q["EGAISStatusCod"].toInt());
    aTTN.Accepted = q["Accepted"].toBool();
    LoadTTNRows(aTTN);
}

void TDBEGAISDataModule::LoadTTNList(const QString &FSRARID, TEGAISDOCList &DocList, const QString &TTNRegID)
{
    DocList.clear();
    // The condition text carries its own :TTNRegID placeholder, which is bound on the returned
    // query before the first next().
    db::Query q = GetDocsQuery(FSRARID, 0, -1, "Docs.RegID = :TTNRegID", false, {}, {});
    q.bind("TTNRegID", TTNRegID);
    while (q.next())
        DocList.push_back(LoadDoc(q));
}

// Collects the documents that share the waybill's RegID, leaving out the waybill itself, which is
// DocType 0. Sorting by replyId first keeps documents of one reply together.
void TDBEGAISDataModule::LoadTTNDocsList(const QString &FSRARID, TEGAISDOCList &DocList, const QString &TTNRegID)
{
    DocList.clear();
    db::Query q(Database, QStringLiteral("select ") + DocsColumns +
                              QStringLiteral(" from Docs where Docs.FSRARID = :FSRARID and Docs.RegID = :RegID and Docs.DocType <> 0 "
                                             "order by Docs.replyId, Docs.DocDate, Docs.Cod"));
    q.bind("FSRARID", FSRARID).bind("RegID", TTNRegID);
    while (q.next())
        DocList.push_back(LoadDoc(q));
}

// Several documents may point at one TTN row; the latest by date is taken, and the higher Cod on
// equal dates. On false, Doc is left untouched.
bool TDBEGAISDataModule::LoadTTNDoc(int TTNCod, TEGAISDOCPtr &Doc)
{
    db::Query q(Database, QStringLiteral("select ") + DocsColumns + QStringLiteral(", ") + TTNColumns +
                              QStringLiteral(" from Docs left join TTN on ") + TTNOfDoc + QStringLiteral(" where Docs.TTNCod = :TTNCod and "
                                             "Docs.DocType = 0 order by Docs.DocDate desc, Docs.Cod desc"));
    q.bind("TTNCod", TTNCod);
    if (!q.next())
        return false;
    Doc = LoadDoc(q);
    return true;
}

// Builds the waybill list and returns it bound but not yet read, so the caller steps through it.
// The inner join with Docs drops waybills that have no DocType 0 document, while the left join
// keeps those whose shipper is not found. StatusCod has an effect only when DocTypeCod is 0.
db::Query TDBEGAISDataModule::GetTTNDocsQuery(const QString &FSRARID, int DocTypeCod, int StatusCod, const QDateTime &aFromDate,
                                              const QDateTime &aToDate, db::SqlCondition aFilter, bool aDesc)
{
    QString sql = QStringLiteral(
        "select TTN.Cod, TTN.FSRARID, TTN.TTNNum, TTN.TTNDate, TTN.RegID, TTN.ShipperCod, TTN.RowCount, TTN.Summa, TTN.StatusCod, "
        "TTN.EGAISStatusCod, TTN.LoadPoint, TTN.UnLoadPoint, TTN.Accepted, TTN.TTNSendedOffice, TTN.Notes, "
        "EGAISContragents.ShortName as ShipperName, EGAISContragents.INN, EGAISContragents.KPP, "
        "count(Docs.Cod) as DocsCount from TTN left join EGAISContragents on EGAISContragents.Cod = TTN.ShipperCod "
        "join Docs on Docs.TTNCod = TTN.Cod and Docs.DocType = 0 where TTN.FSRARID = :FSRARID");
    if (DocTypeCod == 0)
        sql += statusGroupCondition(StatusCod);
    // A zero aFromDate turns the period off altogether, and aToDate is then ignored. The same flag
    // guards the binds below, as the placeholders exist only with the period.
    const bool period = !isZero(aFromDate);
    if (period)
        sql += QStringLiteral(" and TTN.TTNDate between :FromDate and :ToDate");
    // The brackets keep an "or" inside the filter from escaping the FSRARID and date conditions.
    if (!aFilter.isEmpty())
        sql += QStringLiteral(" and (") + aFilter.text() + u')';
    // Repeats the plain columns of the select. A column added there belongs here too, since
    // PostgreSQL rejects a selected column that is neither grouped nor aggregated.
    sql += QStringLiteral(" group by TTN.Cod, TTN.FSRARID, TTN.TTNNum, TTN.TTNDate, TTN.RegID, TTN.ShipperCod, TTN.RowCount, "
                          "TTN.Summa, TTN.StatusCod, TTN.EGAISStatusCod, TTN.LoadPoint, TTN.UnLoadPoint, TTN.Accepted, "
                          "TTN.TTNSendedOffice, TTN.Notes, EGAISContragents.ShortName, EGAISContragents.INN, "
                          "EGAISContragents.KPP having count(Docs.Cod) > 0");
    // The direction applies to the date alone; TTNNum stays ascending and, being text, puts "10"
    // before "9".
    const QString dir = aDesc ? QStringLiteral(" desc") : QString();
    sql += DocTypeCod == 0 ? QStringLiteral(" order by TTN.TTNDate") + dir + QStringLiteral(", TTN.TTNNum")
                           : QStringLiteral(" order by TTN.TTNDate") + dir;
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID);
    if (period)
        q.bind("FromDate", dayStart(aFromDate)).bind("ToDate", dayEnd(aToDate));
    return q;
}

// Applies the answers not yet parsed to the waybills still open. A typical path starts at status 0
// and EGAIS status 0: an act document gives 4 and 0, its ticket 4 and 1, and the ticket for the
// waybill 1 and 2 with Accepted set. An answer that does not fit the current state is passed over
// and stays unparsed, so a later run looks at it again while the waybill is still open.
void TDBEGAISDataModule::UpdateTTNStatus(const QString &FSRARID)
{
    struct Waybill {
        int cod;
        QString regId;
        int status, egais;
        bool accepted;
    };
    // The list is read to its end before the loop below starts updating the same table.
    std::vector<Waybill> waybills;
    {
        db::Query q(Database, QStringLiteral("select Cod, RegID, StatusCod, EGAISStatusCod, Accepted from TTN "
                                             "where FSRARID = :FSRARID and EGAISStatusCod <> 2 order by Cod"));
        q.bind("FSRARID", FSRARID);
        while (q.next())
            waybills.push_back({q["Cod"].toInt(), q["RegID"].toString(), q["StatusCod"].toInt(), q["EGAISStatusCod"].toInt(),
                                q["Accepted"].toBool()});
    }
    // The copy in w is changed as answers are applied, so each one sees the effect of those before
    // it. The order by Docs.Cod therefore matters.
    for (Waybill &w : waybills) {
        std::vector<TEGAISDOCPtr> answers;
        {
            db::Query q(Database, QStringLiteral("select ") + DocsColumns +
                                      QStringLiteral(" from Docs where Docs.FSRARID = :FSRARID and (Docs.DocType = 6 or Docs.DocType = 1) "
                                                     "and (Docs.Parsed is null or Docs.Parsed = CAST(0 as BOOL)) and Docs.RegID = :RegID "
                                                     "order by Docs.Cod"));
            q.bind("FSRARID", FSRARID).bind("RegID", w.regId);
            while (q.next())
                answers.push_back(LoadDoc(q));
        }
        // Writes the three fields from w, so it is called after they are changed. It runs before
        // parsed(): if it throws, the answer is not marked and can be taken again.
        auto post = [&] {
            Database.exec(QStringLiteral("update TTN set StatusCod = :StatusCod, EGAISStatusCod = :EGAISStatusCod, "
                                         "Accepted = :Accepted where Cod = :Cod"),
                          {{QStringLiteral("StatusCod"), w.status}, {QStringLiteral("EGAISStatusCod"), w.egais},
                           {QStringLiteral("Accepted"), w.accepted}, {QStringLiteral("Cod"), w.cod}});
        };
        auto parsed = [&](const TEGAISDOC &doc) {
            Database.exec(QStringLiteral("update Docs set Parsed = CAST(1 as BOOL) where Cod = :Cod"), {{QStringLiteral("Cod"), doc.Cod}});
        };
        for (const TEGAISDOCPtr &doc : answers) {
            if (auto *ticket = dynamic_cast<TEGAISTicket *>(doc.get())) {
                // A ticket without a result decides nothing.
                if (!ticket->TicketResult)
                    continue;
                if (ticket->TicketType.contains(QLatin1String("WayBillAct"))) {
                    // The ticket for an act counts once, while the EGAIS status is 0. A status
                    // other than 0 is kept: 1 and 0 become 1 and 1.
                    if (w.egais != 0)
                        continue;
                    w.egais = 1;
                    if (w.status == 0)
                        w.status = 4;
                    post();
                    parsed(*ticket);
                } else {
                    // Status 5 blocks tickets of this kind. Otherwise the waybill is closed with
                    // EGAIS status 2, and a status of 0 or 4 becomes 2 for "UnConfirm" and 1 for
                    // other operations; a status of 3 would stay 3.
                    if (w.status == 5)
                        continue;
                    w.egais = 2;
                    w.accepted = true;
                    if (w.status == 0 || w.status == 4)
                        w.status = ticket->OperationName == QLatin1String("UnConfirm") ? 2 : 1;
                    post();
                    if (w.status == 1 && Options->PartnerCod() == QStringLiteral("Вескадо")) {
                        // Has its own handler, so a failed print task is logged and the ticket is
                        // still marked as parsed below. The cast to a reference throws if the
                        // document is no waybill, and that ends up here as well.
                        try {
                            TEGAISDOCPtr found;
                            if (LoadTTNDoc(w.cod, found)) {
                                auto &ttn = dynamic_cast<TEGAISTTN &>(*found);
                                ttn.Rows.clear();
                                ttn.ReParse();
                                if (ttn.BASE == QLatin1String("#TASK=2#"))
                                    if (auto veskado = CreateVeskadoDataModule())
                                        veskado->CreateTaskPrintOnTTN(ttn);
                            }
                        } catch (const std::exception &e) {
                            Log().Error(errorText(e), QStringLiteral("CreateTaskPrintOnTTN"));
                        }
                    }
                    parsed(*ticket);
                }
            } else if (doc->DocType == 1) {
                // An act document counts only while the status is untouched. It leaves the EGAIS
                // status at 0, which the ticket for that act needs in order to be applied.
                if (w.status != 0)
                    continue;
                w.status = 4;
                post();
                parsed(*doc);
            }
        }
    }
}

namespace {

// Decides whether a notice belongs to a waybill by number, date, shipper and row count, since a
// number alone can recur. Both sides have to be parsed first, or their fields and rows are not
// filled.
bool sameWaybill(const TEGAISTTN &ttn, const TEGAISInformB &notice)
{
    return ttn.DocNum == notice.DocNum && ttn.DocDate == notice.DocDate &&
           ttn.Shipper.ClientRegId == notice.Shipper.ClientRegId && ttn.Rows.size() == notice.Rows.size();
}

} // namespace

// Finds a RegID for stored documents of type 0 or 14 that lack one, using notices not yet matched.
// Each notice serves one document. Both lists hold codes only, and the documents are loaded one at
// a time inside the loops.
void TDBEGAISDataModule::UpdateTTNid(const QString &FSRARID)
{
    std::vector<int> candidates;
    {
        db::Query q(Database, QStringLiteral("select Docs.Cod from Docs left join TTN on ") + TTNOfDoc + QStringLiteral(" "
                                             "where Docs.FSRARID = :FSRARID and (Docs.DocType = 0 or Docs.DocType = 14) and "
                                             "(Docs.RegID is null or Docs.RegID = '') order by Docs.Cod"));
        q.bind("FSRARID", FSRARID);
        while (q.next())
            candidates.push_back(q["Cod"].toInt());
    }
    if (candidates.empty())
        return;
    std::vector<int> notices;
    {
        db::Query q(Database, QStringLiteral("select Cod from Docs where FSRARID = :FSRARID and DocType = 8 and TTNCod <> 1 order by Cod"));
        q.bind("FSRARID", FSRARID);
        while (q.next())
            notices.push_back(q["Cod"].toInt());
    }
    for (int cod : candidates) {
        try {
            TEGAISDOCPtr doc;
            LoadDoc(cod, doc);
            auto *ttn = dynamic_cast<TEGAISTTN *>(doc.get());
            if (!ttn)
                continue;
            // Parses the document again to get the number, shipper and rows that the comparison
            // needs; the old rows are cleared first so that only the parsed ones remain.
            if (ttn->RegID.isEmpty()) {
                ttn->Rows.clear();
                ttn->ReParse();
            }
            if (ttn->DocNum.isEmpty())
                continue;
            for (int noticeCod : notices) {
                // A notice that cannot be loaded or parsed is logged and the search goes on with
                // the next one; the outer handler does the same for the waybills.
                try {
                    TEGAISDOCPtr n;
                    LoadDoc(noticeCod, n);
                    auto *notice = dynamic_cast<TEGAISInformB *>(n.get());
                    // The list of notices was read before the loop, so one used for an earlier
                    // waybill is still in it. The fresh load shows its TTNCod of 1.
                    if (!notice || notice->TTNCod == 1)
                        continue;
                    notice->Parse();
                    if (!sameWaybill(*ttn, *notice))
                        continue;
                    ttn->RegID = notice->RegID;
                    // Rows are paired by Identity here, so their order may differ between the two
                    // documents. A row without a partner keeps its BRegID.
                    for (const auto &nr : notice->Rows)
                        for (auto &tr : ttn->Rows)
                            if (tr->Identity == nr->Identity) {
                                tr->BRegID = nr->BRegID;
                                break;
                            }
                    notice->TTNCod = 1;
                    // The waybill is saved before the notice: if this save throws, the notice is
                    // not yet stored as used and stays open for another run.
                    SaveDoc(FSRARID, *ttn, false);
                    SaveDoc(FSRARID, *notice, false);
                    break;
                } catch (const std::exception &e) {
                    Log().Error(errorText(e), QStringLiteral("UpdateTTNid"));
                }
            }
        } catch (const std::exception &e) {
            Log().Error(errorText(e), QStringLiteral("UpdateTTNid"));
        }
    }
}

// Fills the RegID and the rows' BRegID in memory and marks the notice as used in the database;
// saving the waybill is left to the caller. If no notice matches, the waybill stays unchanged.
void TDBEGAISDataModule::FillTTNRegID(TEGAISTTN &aTTN)
{
    if (aTTN.DocNum.isEmpty())
        return;
    // SaveDoc stores 0 in the notices' TTNCod: 0 and NULL both mean unused.
    db::Query q(Database, QStringLiteral("select ") + DocsColumns +
                              QStringLiteral(" from Docs where Docs.FSRARID = :FSRARID and Docs.DocType = 8 and "
                                             "(Docs.TTNCod is null or Docs.TTNCod = 0) order by Docs.Cod"));
    q.bind("FSRARID", aTTN.FSRARID);
    std::vector<TEGAISDOCPtr> notices;
    while (q.next())
        notices.push_back(LoadDoc(q));
    for (const TEGAISDOCPtr &n : notices) {
        auto *notice = dynamic_cast<TEGAISInformB *>(n.get());
        if (!notice)
            continue;
        notice->Parse();
        if (!sameWaybill(aTTN, *notice))
            continue;
        aTTN.RegID = notice->RegID;
        // Pairs the rows by position, relying on both documents listing them in the same order;
        // sameWaybill has already compared the counts.
        for (size_t i = 0; i < aTTN.Rows.size() && i < notice->Rows.size(); ++i)
            aTTN.Rows[i]->BRegID = notice->Rows[i]->BRegID;
        // Runs inside CheckDoc's transaction when called from there, so a rollback frees the
        // notice again.
        Database.exec(QStringLiteral("update Docs set TTNCod = 1 where Cod = :Cod"), {{QStringLiteral("Cod"), notice->Cod}});
        return;
    }
}

// Completes a document that was stored without its parsed data. A waybill that already has its TTN
// code, RegID, rows and shipper is left alone, which keeps repeated calls cheap. Documents other
// than types 0 and 8 pass through unchanged.
void TDBEGAISDataModule::CheckDoc(TEGAISDOC &Doc)
{
    if (Doc.DocType == 0) {
        auto *ttn = dynamic_cast<TEGAISTTN *>(&Doc);
        if (!ttn || (ttn->TTNCod != 0 && !ttn->RegID.isEmpty() && !ttn->Rows.empty() && ttn->Shipper.Cod != 0))
            return;
        db::Transaction tx(Database);
        try {
            ttn->Rows.clear();
            ttn->ReParse();
            if (ttn->RegID.isEmpty()) {
                // The order matters: UpdateTTNInfo returns at once without a RegID, which
                // FillTTNRegID may have just supplied.
                FillTTNRegID(*ttn);
                UpdateTTNInfo(*ttn);
            }
            SaveDoc(ttn->FSRARID, *ttn, false);
            tx.commit();
        } catch (const std::exception &) {
            tx.rollback();   // listed as it is
        }
    } else if (Doc.DocType == 8 && Doc.RegID.isEmpty()) {
        // A notice is parsed and saved without a transaction or handler, so an error here reaches
        // the caller, unlike one in the waybill branch.
        Doc.Parse();
        SaveDoc(Doc.FSRARID, Doc, false);
    }
}

void TDBEGAISDataModule::DeleteTTNRows(int TTNCod)
{
    // A code of 0 means a waybill that is not stored, so there is nothing to delete. The TTN row
    // itself stays.
    if (TTNCod > 0)
        Database.exec(QStringLiteral("delete from TTNRows where TTNCod = :TTNCod"), {{QStringLiteral("TTNCod"), TTNCod}});
}
