/*
 * Keeps packets, their documents and the waybills under acceptance in the EDI database and reads
 * them back. Saving a packet, document or waybill first looks for the stored row by the operator's
 * id, then updates or inserts it and puts the row's key into Cod. SavePacket and SaveTTN give the
 * objects their old keys back when the transaction fails. Partners live in a separate register
 * database, reached through kassa(), whose writes lie outside these transactions. ConnnectDB has
 * to run before the other methods use the connection.
 */
#include "edi/edidbdatamodule.h"

#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/db/columnmap.h"
#include "core/db/error.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "edi/editables.h"

#include <QSet>
#include <algorithm>
#include <exception>
#include <map>

namespace {

// "Later than the zero date": a value that was set.
bool isSet(const QDateTime &value)
{
    // A null date counts as not set, and so does the zero date itself or anything before it.
    return value.isValid() && value > DateTimeUtils::zeroDateTime();
}

db::ColumnMap &packetColumns()
{
    // One map per thread, built on first use and passed to later loads. It is handed out as a
    // mutable reference, so threads must not share it.
    thread_local db::ColumnMap map(EDIPacketsTable().columnNames());
    return map;
}

db::ColumnMap &docColumns()
{
    thread_local db::ColumnMap map(EDIDocsTable().columnNames());
    return map;
}

QString errorText(const std::exception &e)
{
    // A db::Error has its own message; for other exceptions what() is read as UTF-8.
    if (const auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TEDIDBDataModule::TEDIDBDataModule() = default;
TEDIDBDataModule::~TEDIDBDataModule() = default;

void TEDIDBDataModule::ConnnectDB(bool aCreateTables)
{
    EDIDatabase.close();
    EDIDatabase.open(QStringLiteral("MIRVALT-EDI"));
    // A damaged file opens lazily: one read proves it is a database.
    EDIDatabase.exec(EDIDatabase.isPostgres() ? QStringLiteral("select 1")
                                              : QStringLiteral("select count(*) from sqlite_master"));
    if (aCreateTables)
        CreateEDITables(EDIDatabase);
    // The register database opens when a partner is first needed: a broken
    // register file is reported for itself, not as this file's failure.
    KassaDM.reset();
}

TDBKassaDataModule &TEDIDBDataModule::kassa()
{
    // The module is opened on first use and kept until the next ConnnectDB. KassaDM is set only
    // after ConnectDB returns, so if that throws the member stays empty and the next call tries
    // again.
    if (!KassaDM) {
        auto module = std::make_unique<TDBKassaDataModule>();
        module->ConnectDB(false);
        KassaDM = std::move(module);
    }
    return *KassaDM;
}

int TEDIDBDataModule::GetLastRowID()
{
    // Has to run on the same connection straight after the insert: both functions report the last
    // key generated in this session, and another insert would replace it. On PostgreSQL lastval()
    // raises an error when the session has not generated a key yet.
    db::Query q(EDIDatabase, EDIDatabase.isPostgres() ? QStringLiteral("select lastval() as aRowId")
                                                      : QStringLiteral("select last_insert_rowid() as aRowId"));
    return q.next() ? q["aRowId"].toInt() : 0;
}

bool TEDIDBDataModule::SavePacketList(TEDIPacketList &aDocList)
{
    // Each packet has its own transaction, so the packets saved before a failure stay saved.
    // Failure shows as an exception, not as a false result.
    for (auto &packet : aDocList)
        SavePacket(*packet);
    return true;
}

bool TEDIDBDataModule::SavePacket(TEDIPacket &aDoc)
{
    // The partner lives in the register database; it is stored first so the
    // packet row can name it.
    if (aDoc.Contragent.Cod <= 0)
        kassa().SaveContragent(aDoc.Contragent, true);

    // The keys are remembered here because writeRow and writeDocument overwrite Cod as they go,
    // before it is known whether the commit succeeds. The partner was saved earlier in another
    // database, so a failure below does not undo that save or its key.
    const int oldCod = aDoc.Cod;
    std::vector<int> oldDocCods;
    for (const auto &doc : aDoc.Documents)
        oldDocCods.push_back(doc->Cod);
    try {
        // Declared inside the try block so that it is destroyed, and the changes are rolled back,
        // before the handler restores the keys.
        db::Transaction tx(EDIDatabase);
        writeRow(aDoc);
        for (auto &doc : aDoc.Documents)
            writeDocument(aDoc, *doc);
        tx.commit();
    } catch (...) {
        // Keys of rows the rollback took back are not the caller's.
        aDoc.Cod = oldCod;
        for (size_t i = 0; i < oldDocCods.size(); ++i)
            aDoc.Documents[i]->Cod = oldDocCods[i];
        throw;
    }
    return true;
}

namespace {

// A packet or document saved by its operator id: an update of the stored row
// keeps its number, date and content where the new one has none.
template <class TRecord, class TTable>
void saveKeepingStored(TEDIDBDataModule &m, const TTable &table, const QString &findSql, const QString &id,
                       TRecord &record)
{
    // Should several rows share the id, the order by Cod in the caller's SQL makes the one with
    // the lowest Cod the row that is updated.
    db::Query find(m.EDIDatabase, findSql);
    find.bind("id", id);
    if (find.next()) {
        const int cod = find["Cod"].toInt();
        // Taken out of the query before it is closed, since they are bound into the update
        // afterwards.
        const db::Value number = find["DocNumber"].value(), date = find["DocDate"].value(),
                        content = find["Content"].value();
        find.close();
        db::Query q(m.EDIDatabase, table.updateSql());
        // All values are bound from the record first; the conditional binds below then replace
        // single ones. A record with an empty DocNumber saved over a row numbered 15 leaves 15 in
        // the row, while the record in memory keeps its empty number.
        table.bindValues(q, record);
        if (record.DocNumber.isEmpty())
            q.bind("DocNumber", number);
        if (!isSet(record.DocDate))
            q.bind("DocDate", date);
        if (record.Content.isEmpty())
            q.bind("Content", content);
        // The key is that of the row found by id, whatever Cod the record came with.
        q.bind("Cod", cod);
        q.exec();
        record.Cod = cod;
    } else {
        find.close();
        db::Query q(m.EDIDatabase, table.insertSql());
        table.bindValues(q, record);
        // On insert there is no stored date to fall back on, so an unset one goes in as an empty
        // value and not as the zero date.
        if (!isSet(record.DocDate))
            q.bind("DocDate", db::Value());
        q.exec();
        // Read right after the insert, before another statement can change the last key.
        record.Cod = m.GetLastRowID();
    }
}

} // namespace

void TEDIDBDataModule::writeRow(TEDIPacket &packet)
{
    saveKeepingStored(*this, EDIPacketsTable(),
                      QStringLiteral("select Cod, DocNumber, DocDate, Content from EDIPackets where id = :id order by Cod"),
                      packet.id, packet);
}

void TEDIDBDataModule::writeDocument(const TEDIPacket &packet, TEDIDoc &doc)
{
    // The packet's INN and id: a document seen under another packet moves.
    doc.INN = packet.INN;
    // LoadPacketFromQuery collects a packet's documents by this column, so it has to hold the
    // operator's id of the packet and not its Cod.
    doc.PacketID = packet.id;
    saveKeepingStored(*this, EDIDocsTable(),
                      QStringLiteral("select Cod, DocNumber, DocDate, Content from EDIDocs where ID = :id order by Cod"),
                      doc.id, doc);
}

bool TEDIDBDataModule::LoadPacket(int aCod, TEDIPacket &aDoc)
{
    db::Query q(EDIDatabase, QStringLiteral("select * from EDIPackets where Cod = :Cod"));
    q.bind("Cod", aCod);
    // An unknown Cod gives false and leaves aDoc untouched; database errors raise instead.
    if (!q.next())
        return false;
    return LoadPacketFromQuery(q, aDoc);
}

bool TEDIDBDataModule::LoadPacketFromQuery(db::Query &aQuery, TEDIPacket &aDoc)
{
    const QString inn = aDoc.INN;
    EDIPacketsTable().load(aQuery, aDoc, packetColumns());
    // The load may have replaced INN with the stored one. Packets made by GetPacketList are new,
    // so theirs comes out empty.
    aDoc.INN = inn;
    // A packet without a partner key does not touch the register, so the register is not opened on
    // its account.
    if (aDoc.Contragent.Cod > 0)
        kassa().LoadContragent(aDoc.Contragent.Cod, aDoc.Contragent);

    // Cleared so that loading into a used packet does not add to its old documents. Documents
    // created at the same moment follow in order of Cod.
    aDoc.Documents.clear();
    db::Query docs(EDIDatabase, QStringLiteral("select * from EDIDocs where PacketID = :ID ORDER BY created_at, Cod"));
    docs.bind("ID", aDoc.id);
    while (docs.next()) {
        auto doc = std::make_unique<TEDIDoc>();
        EDIDocsTable().load(docs, *doc, docColumns());
        doc->INN.clear();   // the load names the packet's documents, not their owner
        aDoc.Documents.push_back(std::move(doc));
    }
    return true;
}

void TEDIDBDataModule::DeleteDoc(const QString &aID)
{
    // aID is the operator's id, although the SQL parameter is called aCod. Both deletes share one
    // transaction, so documents are not left behind without their packet. An unknown id deletes
    // nothing, and a waybill in EDITTN is not touched by these statements.
    db::Transaction tx(EDIDatabase);
    EDIDatabase.exec(QStringLiteral("delete from EDIPackets WHERE (id=:aCod)"), {{QStringLiteral("aCod"), aID}});
    EDIDatabase.exec(QStringLiteral("delete from EDIDocs WHERE (PacketId=:aCod)"), {{QStringLiteral("aCod"), aID}});
    tx.commit();
}

db::Query TEDIDBDataModule::GetPacketListQuery(const QString &aINN, TEDIPacketType PacketType,
                                               const std::vector<TEDIDocStatus> &StatusFilter)
{
    QString sql = QStringLiteral("select EDIPackets.* from EDIPackets \n"
                                 " WHERE (EDIPackets.INN=:aINN) and (EDIPackets.PacketType=:aPacketType)");
    if (!StatusFilter.empty()) {
        // Ordinals of our own enumeration: no outside text reaches the SQL.
        QStringList ordinals;
        for (TEDIDocStatus s : StatusFilter)
            ordinals << QString::number(int(s));
        // Statuses with ordinals 5 and 6 add "and (EDIPackets.DocStatus in (5,6))". An empty list
        // must skip this step, because "in ()" is not valid in PostgreSQL.
        sql += QStringLiteral(" and (EDIPackets.DocStatus in (%1))").arg(ordinals.join(u','));
    }
    sql += QStringLiteral("\n ORDER BY EDIPackets.DocDate DESC");
    db::Query q(EDIDatabase, sql);
    q.bind("aINN", aINN);
    q.bind("aPacketType", int(PacketType));
    return q;
}

void TEDIDBDataModule::GetPacketList(const QString &aINN, TEDIPacketType PacketType,
                                     const std::vector<TEDIDocStatus> &StatusFilter, TEDIPacketList &aDocList)
{
    db::Query q = GetPacketListQuery(aINN, PacketType, StatusFilter);
    while (q.next()) {
        auto packet = std::make_unique<TEDIPacket>();
        // Runs while q is still being read: each packet costs one more query for its documents
        // and, when it has a partner, a read of the register. Long lists grow slow accordingly.
        LoadPacketFromQuery(q, *packet);
        aDocList.push_back(std::move(packet));
    }
}

int TEDIDBDataModule::SaveTTN(const TEDIPacket &aPacket, TRestDoc &aDoc, bool UpdateAllData)
{
    // aDoc.Cod is not used to find the waybill, which is looked up by the packet's id; it is only
    // overwritten on success and restored on failure.
    const int oldCod = aDoc.Cod;
    std::vector<int> oldRowCods;
    for (const auto &row : aDoc.Rows)
        oldRowCods.push_back(row->Cod);
    try {
        db::Transaction tx(EDIDatabase);
        db::Query find(EDIDatabase, QStringLiteral("select Cod, ContragentCod from EDITTN where ID = :ID order by Cod"));
        find.bind("ID", aPacket.id);
        const bool isNew = !find.next();
        const int cod = isNew ? 0 : find["Cod"].toInt();
        int contragentCod = isNew ? 0 : find["ContragentCod"].toInt();
        find.close();
        // A partner already recorded for the waybill is kept, even when aDoc.supplier is another
        // one. Only a new waybill, or one stored without a partner, saves the supplier to the
        // register, and that write is not part of tx.
        if (contragentCod == 0) {
            kassa().SaveContragent(aDoc.supplier, true);
            contragentCod = aDoc.supplier.Cod;
        }

        QString sql;
        if (isNew) {
            sql = QStringLiteral("insert into EDITTN(StatusCod, Accepted, TTNNum, TTNDate, ID, INN, ContragentCod, Summa, "
                                 "RowCount, Notes) values(:StatusCod, :Accepted, :TTNNum, :TTNDate, :ID, :INN, "
                                 ":ContragentCod, :Summa, :RowCount, :Notes)");
        } else if (UpdateAllData) {
            sql = QStringLiteral("update EDITTN set StatusCod = :StatusCod, Accepted = :Accepted, TTNNum = :TTNNum, "
                                 "TTNDate = :TTNDate, ID = :ID, INN = :INN, ContragentCod = :ContragentCod, "
                                 "Summa = :Summa, RowCount = :RowCount, Notes = :Notes where Cod = :Cod");
        } else {
            // The acceptance already recorded stays.
            sql = QStringLiteral("update EDITTN set StatusCod = :StatusCod, TTNNum = :TTNNum, TTNDate = :TTNDate, "
                                 "ID = :ID, INN = :INN, ContragentCod = :ContragentCod, Summa = :Summa, "
                                 "RowCount = :RowCount where Cod = :Cod");
        }
        db::Query q(EDIDatabase, sql);
        q.bind("StatusCod", int(aPacket.DocStatus));
        q.bind("TTNNum", aDoc.TTNNumber);
        q.bind("TTNDate", aDoc.TTNDate);
        q.bind("ID", aPacket.id);
        q.bind("INN", aPacket.INN);
        q.bind("ContragentCod", contragentCod);
        q.bind("Summa", aDoc.Summa());
        q.bind("RowCount", int(aDoc.Rows.size()));
        // These two are bound only when the chosen statement has their placeholders. A new waybill
        // saved without UpdateAllData starts as not accepted and with empty notes, whatever aDoc
        // holds.
        if (isNew || UpdateAllData) {
            q.bind("Accepted", UpdateAllData && aDoc.Accepted);
            q.bind("Notes", UpdateAllData ? aDoc.Notes : QString());
        }
        if (!isNew)
            q.bind("Cod", cod);
        q.exec();
        // Has to be set before SaveTTNRows, which stores the rows under aTTN.Cod, and read before
        // the row inserts change the last key.
        aDoc.Cod = isNew ? GetLastRowID() : cod;
        // When aDoc has no rows, the stored rows and marks are left as they are.
        if (!aDoc.Rows.empty())
            SaveTTNRows(aDoc, UpdateAllData);
        tx.commit();
        return aDoc.Cod;
    } catch (const std::exception &e) {
        aDoc.Cod = oldCod;
        for (size_t i = 0; i < oldRowCods.size(); ++i)
            aDoc.Rows[i]->Cod = oldRowCods[i];
        Log().Error(errorText(e), QStringLiteral("SaveTTN"));
        return 0;
    }
}

// Writes one row without its marks. For an update row.Cod must already be the stored key, since
// the statement selects by it; an insert fills it in. SaveTTNRowMarks needs that key, so it comes
// after this call.
void TEDIDBDataModule::writeTTNRow(int ttnCod, int rowNum, TRestDocRow &row, bool updateAllData, bool &isNew)
{
    QString sql;
    if (isNew) {
        sql = QStringLiteral("insert into EDITTNRows(TTNCod, ProductCod, RowNum, Price, Quantity, RealCount, Checked) "
                             "values(:TTNCod, :ProductCod, :RowNum, :Price, :Quantity, :RealCount, :Checked)");
    } else if (updateAllData) {
        sql = QStringLiteral("update EDITTNRows set TTNCod = :TTNCod, ProductCod = :ProductCod, RowNum = :RowNum, "
                             "Price = :Price, Quantity = :Quantity, RealCount = :RealCount, Checked = :Checked "
                             "where Cod = :Cod");
    } else {
        sql = QStringLiteral("update EDITTNRows set TTNCod = :TTNCod, ProductCod = :ProductCod, RowNum = :RowNum, "
                             "Price = :Price, Quantity = :Quantity where Cod = :Cod");
    }
    db::Query q(EDIDatabase, sql);
    q.bind("TTNCod", ttnCod);
    q.bind("ProductCod", row.Product.Cod);
    q.bind("RowNum", rowNum);
    q.bind("Price", row.PriceZak);
    q.bind("Quantity", row.Quantity);
    if (isNew) {
        // Not counted yet: -1, not 0.
        q.bind("RealCount", updateAllData ? row.RealQuantity : -1.0);
        q.bind("Checked", updateAllData && row.Checked);
    } else {
        // Without updateAllData the update statement has no RealCount or Checked, so a count
        // already made survives a new delivery of the same waybill.
        if (updateAllData) {
            q.bind("RealCount", row.RealQuantity);
            q.bind("Checked", row.Checked);
        }
        q.bind("Cod", row.Cod);
    }
    q.exec();
    if (isNew)
        row.Cod = GetLastRowID();
}

void TEDIDBDataModule::SaveTTNRows(TRestDoc &aTTN, bool UpdateAllData)
{
    // Nested in SaveTTN's transaction when called from there, and the marks of each row open a
    // further one inside it. The same call on its own is still one unit.
    db::Transaction tx(EDIDatabase);
    // Maps the place of a stored row to its key; emplace keeps the first key read for a place. The
    // query has its own block so that it is finished before the writing starts.
    std::map<int, int> storedByNum;
    {
        db::Query q(EDIDatabase, QStringLiteral("select Cod, RowNum from EDITTNRows where TTNCod = :TTNCod order by RowNum"));
        q.bind("TTNCod", aTTN.Cod);
        while (q.next())
            storedByNum.emplace(q["RowNum"].toInt(), q["Cod"].toInt());
    }
    for (size_t i = 0; i < aTTN.Rows.size(); ++i) {
        TRestDocRow &row = *aTTN.Rows[i];
        // Rows are matched by their place in the list, counted from 0. With places 0 and 1 stored
        // and three rows in memory, the first two are updated and the third is inserted as RowNum
        // 2.
        const auto stored = storedByNum.find(int(i));
        bool isNew = stored == storedByNum.end();
        if (!isNew && row.Cod == 0)
            row.Cod = stored->second;
        if (!isNew && row.Cod != stored->second)
            row.Cod = stored->second;   // the stored row at this place is the one written
        writeTTNRow(aTTN.Cod, int(i), row, UpdateAllData, isNew);
        // A row just inserted has no stored marks to protect, so its marks are written in full
        // with their Checked flags, even without UpdateAllData.
        SaveTTNRowMarks(row, UpdateAllData || stored == storedByNum.end());
    }
    tx.commit();
}

void TEDIDBDataModule::SaveTTNRow(int TTNCod, TRestDocRow &aRow, bool UpdateAllData)
{
    db::Transaction tx(EDIDatabase);
    // The row's own Cod is its key; a row not stored under this waybill
    // comes after the stored ones.
    bool isNew = true;
    int rowNum = 0;
    {
        db::Query q(EDIDatabase, QStringLiteral("select Cod, RowNum from EDITTNRows where TTNCod = :TTNCod"));
        q.bind("TTNCod", TTNCod);
        while (q.next()) {
            // A Cod of 0 means a row not yet stored and is not compared. On a match the row keeps
            // its stored place, replacing the number gathered so far.
            if (aRow.Cod > 0 && q["Cod"].toInt() == aRow.Cod) {
                isNew = false;
                rowNum = q["RowNum"].toInt();
                break;
            }
            // Ends one past the highest place: stored places 0, 1 and 4 give 5, and a waybill
            // without rows gives 0.
            rowNum = std::max(rowNum, q["RowNum"].toInt() + 1);
        }
    }
    writeTTNRow(TTNCod, rowNum, aRow, UpdateAllData, isNew);
    SaveTTNRowMarks(aRow, UpdateAllData);
    tx.commit();
}

// With UpdateAllData the stored marks are replaced by the list in memory, flags included; without
// it marks are only added and none is removed. The row must already have its Cod, because the
// marks hang on it.
void TEDIDBDataModule::SaveTTNRowMarks(TRestDocRow &aRow, bool UpdateAllData)
{
    db::Transaction tx(EDIDatabase);
    if (UpdateAllData) {
        EDIDatabase.exec(QStringLiteral("delete from EDITTNMarks where RowCod = :RowCod"),
                         {{QStringLiteral("RowCod"), aRow.Cod}});
        for (const BackU::TCRPTMark &mark : aRow.Marks)
            EDIDatabase.exec(QStringLiteral("insert into EDITTNMarks(RowCod, Checked, Mark) values(:RowCod, :Checked, :Mark)"),
                             {{QStringLiteral("RowCod"), aRow.Cod},
                              {QStringLiteral("Checked"), mark.Checked},
                              {QStringLiteral("Mark"), mark.Mark}});
    } else {
        // Filled in a block of its own, so the reading query is gone before the inserts begin.
        QSet<QString> stored;
        {
            db::Query q(EDIDatabase, QStringLiteral("select Mark from EDITTNMarks where RowCod = :RowCod"));
            q.bind("RowCod", aRow.Cod);
            while (q.next())
                stored.insert(q["Mark"].toString());
        }
        for (const BackU::TCRPTMark &mark : aRow.Marks) {
            // A stored mark keeps its scan state; a new one starts unscanned.
            if (stored.contains(mark.Mark))
                continue;
            EDIDatabase.exec(QStringLiteral("insert into EDITTNMarks(RowCod, Checked, Mark) values(:RowCod, :Checked, :Mark)"),
                             {{QStringLiteral("RowCod"), aRow.Cod},
                              {QStringLiteral("Checked"), false},
                              {QStringLiteral("Mark"), mark.Mark}});
            // Remembered at once, so a mark listed twice in aRow is inserted once.
            stored.insert(mark.Mark);
        }
    }
    tx.commit();
}

void TEDIDBDataModule::LoadTTNRows(TRestDoc &aTTN)
{
    // aTTN.Cod must be set by the caller, as it selects the rows. A waybill with no stored rows
    // ends with an empty list.
    aTTN.Rows.clear();
    db::Query q(EDIDatabase, QStringLiteral("select * from EDITTNRows where TTNCod = :TTNCod order by RowNum"));
    q.bind("TTNCod", aTTN.Cod);
    while (q.next()) {
        auto row = std::make_unique<TRestDocRow>();
        row->Cod = q["Cod"].toInt();
        row->SetChecked(q["Checked"].toBool());
        // The stored flag and count are assigned after SetChecked, so they stand whatever that
        // call does to these fields. A RealQuantity of -1 is a row not counted yet.
        row->Checked = q["Checked"].toBool();
        row->RealQuantity = q["RealCount"].toDouble();
        row->Order = q["RowNum"].toInt();
        row->PriceZak = q["Price"].value().toCurrency();
        row->Quantity = q["Quantity"].toDouble();
        // Only the key of the product is stored with the row; its other fields stay at their
        // defaults here.
        row->Product.Cod = q["ProductCod"].toInt();
        // The marks are read without an ORDER BY, so their sequence cannot be relied on.
        db::Query marks(EDIDatabase, QStringLiteral("select * from EDITTNMarks WHERE (RowCod=:RowCod)"));
        marks.bind("RowCod", row->Cod);
        while (marks.next()) {
            BackU::TCRPTMark mark;
            mark.Mark = marks["Mark"].toString();
            mark.Checked = marks["Checked"].toBool();
            row->Marks.push_back(mark);
        }
        aTTN.Rows.push_back(std::move(row));
    }
}
