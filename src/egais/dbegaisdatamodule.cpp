/*
 * Keeps EGAIS documents and the list of UTM addresses in the database. ConnectDB comes first,
 * since the other methods work on the connection it opens. SaveDoc is the centre: it matches a
 * document with its stored row, hands the contents to the savers for its type, writes the row and
 * then what hangs on it, in one transaction. On the way back a query method builds the select and
 * LoadDoc turns each result row into a document object.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/db/batch.h"
#include "core/db/connectiondefs.h"
#include "core/db/sqltext.h"
#include "core/db/transaction.h"
#include "core/settings/options.h"
#include "egais/dbegaissupport.h"
#include "egais/dbegaistables.h"

#include <optional>

using namespace egaisdb;

void TDBEGAISDataModule::ConnectDB(bool aCreateTables)
{
    Database.close();
    // A database can only be created over a connection to another one on the same server, hence
    // the separate connection, which goes out of scope before the target is opened.
    if (aCreateTables && Options->itsPGSQL) {
        try {
            db::Connection server(QStringLiteral("MIRVALT"));
            // The name comes from the settings: quoted, never SQL.
            server.execScript(QStringLiteral("create database ") +
                              db::quoteIdentifier(Options->SQLDBName, db::Dialect::PostgreSQL));
        } catch (const std::exception &) {
            // Above all: it exists already.
        }
    }
    // A failed creation above shows up here, because opening a database that does not exist
    // throws. The connection is closed before the error goes on, so one whose tables could not be
    // created does not stay open.
    try {
        Database.open(QStringLiteral("MIRVALT-EGAIS"));
        if (aCreateTables)
            CreateEGAISTables(Database);
    } catch (const std::exception &e) {
        Database.close();
        throw std::runtime_error((QStringLiteral("Ошибка подключения базы данных: \r\n") + errorText(e)).toStdString());
    }
}

// ---- UTM list

void TDBEGAISDataModule::UpdateUTMList(TUTMListEntries &aUtmList)
{
    db::Query q(Database, QStringLiteral("select Name, Host, Port from UTM order by Name, Host, Port"));
    while (q.next())
        aUtmList.push_back({q["Name"].toString(), q["Host"].toString(), q["Port"].toInt(), false});
    // The emulation entry follows the sorted rows and lives in memory only: its last value marks
    // it as Demo, and SaveUTM returns at once for such an entry. The list is appended to, not
    // cleared, so a caller who wants a fresh one passes it empty.
    aUtmList.push_back({QStringLiteral("Эмуляция УТМ. Для тестов"), QStringLiteral("demo"), 8080, true});
}

void TDBEGAISDataModule::SaveUTM(const TUTMListEntry &UTM)
{
    if (UTM.Demo)
        return;
    // Saving the same name, host and port again changes nothing. A difference in any of the three
    // makes a new row and leaves the old one in place.
    db::Query q(Database, QStringLiteral("select Cod from UTM where Name = :Name and Host = :Host and Port = :Port"));
    q.bind("Name", UTM.Name).bind("Host", UTM.host).bind("Port", UTM.port);
    if (q.next())
        return;
    Database.exec(QStringLiteral("insert into UTM(Name, Host, Port) values(:Name, :Host, :Port)"),
                  {{QStringLiteral("Name"), UTM.Name}, {QStringLiteral("Host"), UTM.host}, {QStringLiteral("Port"), UTM.port}});
}

void TDBEGAISDataModule::DeleteUTM(const TUTMListEntry &UTM)
{
    Database.exec(QStringLiteral("delete from UTM where Host = :Host and Port = :Port"),
                  {{QStringLiteral("Host"), UTM.host}, {QStringLiteral("Port"), UTM.port}});
}

// ---- document store

bool TDBEGAISDataModule::SaveDoc(const QString &FSRARID, TEGAISDOC &aDoc, bool UpdateAllData)
{
    static const std::initializer_list<int> registeredTypes{0, 8, 14, 36, 37, 39};
    // The text of these types is not stored: the insert leaves out the XML column and the update
    // does not touch it. Type 36 is parsed below like 29 and 32 but is not listed here, so it
    // keeps its text.
    static const std::initializer_list<int> noXMLTypes{3, 4, 5, 17, 29, 32, 37, 38, 40, 41};
    bool isNew = true;
    struct Depth {
        int &d;
        explicit Depth(int &depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    };
    // Counts the SaveDoc calls under way, so that the outermost can be told from one made inside
    // it. The guard lowers the count even when an exception leaves the method.
    std::optional<Depth> depth(std::in_place, m_saveDocDepth);
    db::Transaction tx(Database);
    try {
        // Type 10 is replaced by the type worked out from the address. This has to come before the
        // search, which compares DocType, and before the branches that depend on it.
        if (aDoc.DocType == 10)
            aDoc.DocType = GetEGAISDocType(aDoc.Adres);
        aDoc.FSRARID = FSRARID;

        int rowCod = 0;
        {
            // Without a Cod the row is sought by FSRARID, type, address and replyId, lowest Cod
            // first. A known RegID also admits rows that have none yet, so a document first stored
            // without its id is completed by the update and not stored twice. With a Cod, only
            // that and FSRARID count.
            db::Query q(Database, aDoc.Cod < 1
                                      ? QStringLiteral("select Cod, DocDate, RegID, Parsed, SendedOffice, TaskID, TTNCod from Docs "
                                                       "where FSRARID = :FSRARID and DocType = :DocType and Adres = :Adres and "
                                                       "replyId = :replyId") +
                                            (aDoc.RegID.isEmpty() ? QString()
                                                                  : QStringLiteral(" and (RegID = :RegID or RegID is null or RegID = '')")) +
                                            QStringLiteral(" order by Cod")
                                      : QStringLiteral("select Cod, DocDate, RegID, Parsed, SendedOffice, TaskID, TTNCod from Docs "
                                                       "where FSRARID = :FSRARID and Cod = :Cod"));
            q.bind("FSRARID", FSRARID);
            if (aDoc.Cod < 1) {
                q.bind("DocType", aDoc.DocType).bind("Adres", aDoc.Adres).bind("replyId", aDoc.replyId);
                if (!aDoc.RegID.isEmpty())
                    q.bind("RegID", aDoc.RegID);
            } else {
                q.bind("Cod", aDoc.Cod);
            }
            bool first = true;
            while (q.next()) {
                if (first && isZero(aDoc.DocDate))
                    aDoc.DocDate = readDate(q["DocDate"].value());
                first = false;
                const QString regId = q["RegID"].toString();
                // Two ids on one path are two documents; without an id of its
                // own it is the stored one listed again (its notice came before).
                if (in(aDoc.DocType, registeredTypes) && !(regId.isEmpty() || aDoc.RegID.isEmpty() || regId == aDoc.RegID))
                    continue;
                rowCod = q["Cod"].toInt();
                // The merge fills gaps only: what the document already carries stays. Parsed and
                // SendedOffice can turn from false to true here but not back, so saving a document
                // again that is marked as parsed in the database does not repeat the parsing
                // below.
                if (!aDoc.ParsedInDB)
                    aDoc.ParsedInDB = q["Parsed"].toBool();
                if (!aDoc.Sended)
                    aDoc.Sended = q["SendedOffice"].toBool();
                if (aDoc.TaskID.isEmpty())
                    aDoc.TaskID = q["TaskID"].toString();
                if (aDoc.RegID.isEmpty())
                    aDoc.RegID = regId;
                if (aDoc.DocType == 0 && aDoc.TTNCod == 0)
                    aDoc.TTNCod = q["TTNCod"].toInt();
                break;
            }
        }
        // This is also true when a given Cod was not found under this FSRARID; the document is
        // then inserted and gets a new Cod.
        isNew = rowCod == 0;

        // The waybill is saved before the Docs row because its key is written there as TTNCod. A
        // key taken over from the stored row is passed in.
        if (auto *ttn = dynamic_cast<TEGAISTTN *>(&aDoc))
            aDoc.TTNCod = SaveTTN(FSRARID, aDoc.TTNCod, *ttn, UpdateAllData);

        TEGAISTicket *pendingTicket = nullptr;
        // Storing by type happens only while the document is unparsed and has text. ParsedInDB is
        // set after the saver has returned and is written in the same transaction, so a failure
        // undoes both. Where no branch sets it, for instance because the object is not of the
        // expected class, it stays false and the next save tries again.
        if (!aDoc.ParsedInDB && !aDoc.XML.trimmed().isEmpty()) {
            const int t = aDoc.DocType;
            if (in(t, {5, 17, 37, 38})) {
                if (auto *r = dynamic_cast<TEGAISRests *>(&aDoc); r && SaveRests(FSRARID, *r, 0))
                    aDoc.ParsedInDB = true;
            } else if (t == 3) {
                if (auto *r = dynamic_cast<TEGAISReplyClient *>(&aDoc)) {
                    r->Parse();
                    SaveContragentList(r->ContragentList);
                    aDoc.ParsedInDB = true;
                }
            } else if (t == 4) {
                if (auto *r = dynamic_cast<TEGAISReplyAP *>(&aDoc)) {
                    r->Parse();
                    SaveProductList(r->ProductList);
                    aDoc.ParsedInDB = true;
                }
            } else if (in(t, {29, 32, 36})) {
                aDoc.Parse();
                aDoc.ParsedInDB = true;
            } else if (in(t, {16, 24})) {
                aDoc.ParsedInDB = true;
            } else if (t == 6) {
                if (auto *ticket = dynamic_cast<TEGAISTicket *>(&aDoc)) {
                    ticket->Parse();
                    if (ticket->TicketType == QLatin1String("QueryBarcode")) {
                        SaveQueryBarcodeResult(FSRARID, aDoc.replyId, aDoc.Comment);
                        aDoc.ParsedInDB = true;
                    } else if (!aDoc.RegID.isEmpty()) {
                        // Only remembered here: UpdateRegId runs after the ticket's own row has
                        // been written. This branch leaves ParsedInDB false.
                        pendingTicket = ticket;
                    }
                }
            } else if (t == 40 || t == 41) {
                if (auto *r = dynamic_cast<TEGAISRests *>(&aDoc)) {
                    r->Parse();
                    SetMarkStatus(*r, t == 40 ? msActive : msWriteOff);
                    aDoc.ParsedInDB = true;
                }
            }
        }

        if (aDoc.TaskID.isEmpty() && (!aDoc.replyId.isEmpty() || !aDoc.RegID.isEmpty()))
            aDoc.TaskID = GetTaskID(aDoc.replyId, aDoc.RegID);
        if (isNew && isZero(aDoc.DocDate))
            aDoc.DocDate = DateTimeUtils::Now();

        const bool withXML = !in(aDoc.DocType, noXMLTypes);
        QString sql;
        if (isNew)
            sql = withXML ? QStringLiteral("insert into Docs(FSRARID, DocDate, DocNumber, DocType, Adres, replyId, TTNCod, RegID, "
                                           "Parsed, SendedOffice, Comment, TaskID, XML) values(:FSRARID, :DocDate, :DocNumber, "
                                           ":DocType, :Adres, :replyId, :TTNCod, :RegID, :Parsed, :SendedOffice, :Comment, "
                                           ":TaskID, :XML)")
                          : QStringLiteral("insert into Docs(FSRARID, DocDate, DocNumber, DocType, Adres, replyId, TTNCod, RegID, "
                                           "Parsed, SendedOffice, Comment, TaskID) values(:FSRARID, :DocDate, :DocNumber, "
                                           ":DocType, :Adres, :replyId, :TTNCod, :RegID, :Parsed, :SendedOffice, :Comment, "
                                           ":TaskID)");
        else
            sql = QStringLiteral("update Docs set FSRARID = :FSRARID, DocDate = :DocDate, DocNumber = :DocNumber, "
                                 "DocType = :DocType, Adres = :Adres, replyId = :replyId, TTNCod = :TTNCod, RegID = :RegID, "
                                 "Parsed = :Parsed, SendedOffice = :SendedOffice, Comment = :Comment, TaskID = :TaskID") +
                  (withXML ? QStringLiteral(", XML = :XML") : QString()) + QStringLiteral(" where Cod = :Cod");
        db::Query w(Database, sql);
        w.bind("FSRARID", FSRARID)
            .bind("DocDate", dateValue(aDoc.DocDate))
            .bind("DocNumber", aDoc.DocNum)
            .bind("DocType", aDoc.DocType)
            .bind("Adres", aDoc.Adres)
            .bind("replyId", aDoc.replyId)
            .bind("TTNCod", aDoc.TTNCod)
            .bind("RegID", aDoc.RegID)
            .bind("Parsed", aDoc.ParsedInDB)
            .bind("SendedOffice", aDoc.Sended)
            .bind("Comment", aDoc.Comment)
            .bind("TaskID", aDoc.TaskID);
        // The binds follow the text of the statement: XML is there only with withXML, Cod only in
        // the update. A placeholder added to one of the statements needs its bind under the same
        // condition.
        if (withXML)
            w.bind("XML", aDoc.XML);
        if (!isNew)
            w.bind("Cod", rowCod);
        w.exec();
        // GetLastRowID has to follow the insert directly, before another insert moves it on.
        // SaveDocRows below files its rows under this Cod.
        aDoc.Cod = isNew ? GetLastRowID() : rowCod;

        if (in(aDoc.DocType, {11, 13, 14, 18, 19, 20, 21, 24, 29}))
            if (auto *r = dynamic_cast<TEGAISRests *>(&aDoc))
                SaveDocRows(*r);
        if (pendingTicket && !aDoc.replyId.isEmpty() && !aDoc.RegID.isEmpty())
            UpdateRegId(aDoc.replyId, aDoc.RegID);
        // A document can pass both steps: type 29 has its rows stored above and then goes to
        // SaveParty, whereas type 11 stops after the rows and type 5 comes only here.
        if (in(aDoc.DocType, {0, 5, 29, 33, 36, 37}))
            if (auto *r = dynamic_cast<TEGAISRests *>(&aDoc))
                SaveParty(*r, false);
        tx.commit();
    } catch (const std::exception &e) {
        tx.rollback();
        // Only the outermost call drops the collected dates. A failing inner call leaves them, as
        // the outer one may still commit.
        if (m_saveDocDepth == 1)
            m_pendingRestsDates.clear();
        fail(e, QStringLiteral("SaveDoc"), DocPrefix);
    }
    // Released by hand, so that the count is 0 here when no other SaveDoc is running. The
    // collected dates are thus applied once, after the outermost commit.
    depth.reset();
    if (m_saveDocDepth == 0)
        applyRestsDates();
    // Written after the commit: a rolled-back store leaves no file, and a
    // full disk does not lose the stored document.
    if (isNew) {
        try {
            aDoc.SaveXML();
        } catch (const std::exception &e) {
            Log().Error(errorText(e), QStringLiteral("SaveDoc"));
        }
    }
    return isNew;
}

void TDBEGAISDataModule::SaveDocRows(TEGAISRests &aDoc)
{
    // The marks of the replaced rows go with them.
    Database.exec(QStringLiteral("delete from EGAISDocMarks where RowCod in (select Cod from EGAISDocRows where DocCod = :DocCod)"),
                  {{QStringLiteral("DocCod"), aDoc.Cod}});
    // The rows go after their marks: the marks are found through these rows, and in the other
    // order the subselect would find nothing.
    Database.exec(QStringLiteral("delete from EGAISDocRows where DocCod = :DocCod"), {{QStringLiteral("DocCod"), aDoc.Cod}});
    db::Query insert(Database, QStringLiteral("insert into EGAISDocRows(DocCod, ProductCod, Price, Quantity, FormARegID, FormBRegID) "
                                              "values(:DocCod, :ProductCod, :Price, :Quantity, :FormARegID, :FormBRegID)"));
    for (auto &row : aDoc.Rows) {
        // The product is referred to by the key the row already carries. Nothing here stores
        // products, so Product.Cod has to be set before.
        insert.bind("DocCod", aDoc.Cod)
            .bind("ProductCod", row->Product.Cod)
            .bind("Price", row->Price)
            .bind("Quantity", row->Quantity)
            .bind("FormARegID", row->ARegID)
            .bind("FormBRegID", row->BRegID);
        insert.exec();
        // The new key must be on the row before its marks are saved, since they are filed under
        // it.
        row->Cod = GetLastRowID();
        SaveDocRowMarks(*row);
    }
}

void TDBEGAISDataModule::SaveDocRowMarks(const TEGAISRow &aRow)
{
    // Deleting comes before the test for an empty list, so a row that has lost all its marks ends
    // up with none in the database too.
    Database.exec(QStringLiteral("delete from EGAISDocMarks where RowCod = :RowCod"), {{QStringLiteral("RowCod"), aRow.Cod}});
    if (aRow.Marks().empty())
        return;
    db::Batch rows{QStringLiteral("Mark")};
    rows.reserve(int(aRow.Marks().size()));
    for (const TEGAISMark *m : aRow.Marks())
        rows.add({m->Mark});
    db::Query insert(Database, QStringLiteral("insert into EGAISDocMarks(RowCod, Mark) values(:RowCod, :Mark)"));
    // RowCod is bound once and the batch supplies only Mark: two marks A and B on row 7 are stored
    // as (7, A) and (7, B).
    insert.bind("RowCod", aRow.Cod);
    insert.executeBatch(rows);
}

TEGAISDOCPtr TDBEGAISDataModule::LoadDoc(db::Query &q)
{
    int type = q["DocType"].toInt();
    const QString adres = q["Adres"].toString();
    // The type is resolved in the object only; the stored row keeps 10 until the document is
    // saved.
    if (type == 10)
        type = GetEGAISDocType(adres);
    TEGAISDOCPtr doc = CreateEGAISDocByType(type);
    doc->Cod = q["Cod"].toInt();
    doc->DocType = type;
    doc->DocDate = readDate(q["DocDate"].value());
    doc->DocNum = q["DocNumber"].toString();
    doc->Adres = adres;
    doc->replyId = q["replyId"].toString();
    QString xml = q["XML"].toString();
    // Only these two exact spellings are cut, with single quotes and spaces around the equals
    // signs. A declaration written differently stays in the text.
    xml.remove(QStringLiteral("<?xml version = '1.0' encoding = 'UTF-8'?>"));
    xml.remove(QStringLiteral("<?xml version = '1.0' encoding = 'UTF-8' standalone = 'no'?>"));
    doc->XML = xml;
    doc->TTNCod = q["TTNCod"].toInt();
    doc->RegID = q["RegID"].toString();
    doc->TaskID = q["TaskID"].toString();
    doc->Comment = q["Comment"].toString();
    doc->ParsedInDB = q["Parsed"].toBool();
    doc->Sended = q["SendedOffice"].toBool();
    doc->FSRARID = q["FSRARID"].toString();
    if (type == 6 || type == 1 || type == 15)
        doc->Parse();
    if (type == 0) {
        // The cast is not checked at run time: it relies on CreateEGAISDocByType giving a
        // TEGAISTTN for type 0. A query that can return this type must also select the TTN columns
        // read below.
        auto &ttn = static_cast<TEGAISTTN &>(*doc);
        // Number and date of the waybill take precedence over those from Docs. When the left join
        // found no waybill they are null, and the Docs values stay.
        if (!q["TTNNum"].isNull())
            ttn.DocNum = q["TTNNum"].toString();
        if (!q["TTNDate"].isNull())
            ttn.DocDate = readDate(q["TTNDate"].value());
        ttn.Shipper.Cod = q["ShipperCod"].toInt();
        if (ttn.Shipper.Cod > 0)
            LoadContragent(ttn.Shipper.Cod, ttn.Shipper);
        ttn.Notes = q["Notes"].toString();
        ttn.DocSumma = q["Summa"].toCurrency();
        ttn.LoadPoint = q["LoadPoint"].toString();
        ttn.UnLoadPoint = q["UnLoadPoint"].toString();
        ttn.TTNActStatus = TEGAISActStatus(q["StatusCod"].toInt());
        ttn.EGAISStatus = TEGAISStatus(q["EGAISStatusCod"].toInt());
        ttn.Accepted = q["Accepted"].toBool();
        LoadTTNRows(ttn);
        // Loading can write. A waybill with no number or no rows goes through ReParse, starting
        // from an empty row list, and is saved; the key returned is put into its Docs row, so that
        // the next load finds the waybill through the join.
        if (ttn.DocNum.isEmpty() || ttn.Rows.empty()) {
            ttn.Rows.clear();
            ttn.ReParse();
            ttn.TTNCod = SaveTTN(ttn.FSRARID, ttn.TTNCod, ttn, true);
            Database.exec(QStringLiteral("update Docs set TTNCod = :TTNCod where Cod = :Cod"),
                          {{QStringLiteral("TTNCod"), ttn.TTNCod}, {QStringLiteral("Cod"), ttn.Cod}});
        }
    }
    return doc;
}

void TDBEGAISDataModule::LoadDoc(int Cod, TEGAISDOCPtr &Doc)
{
    db::Query q(Database, QStringLiteral("select ") + DocsColumns + QStringLiteral(", ") + TTNColumns +
                              QStringLiteral(" from Docs left join TTN on ") + TTNOfDoc + QStringLiteral(" where Docs.Cod = :Cod"));
    q.bind("Cod", Cod);
    // When no row has this Cod, Doc stays as the caller passed it.
    if (q.next())
        Doc = LoadDoc(q);
}

db::Query TDBEGAISDataModule::GetDocsQuery(const QString &FSRARID, int DocType, int StatusGroup, db::SqlCondition aCondition,
                                           bool Desc, const QDateTime &FromDate, const QDateTime &ToDate)
{
    QString sql = QStringLiteral("select ") + DocsColumns + QStringLiteral(", ") + TTNColumns +
                  QStringLiteral(", EGAISContragents.ShortName as ShipperName, EGAISContragents.INN, EGAISContragents.KPP "
                                 "from Docs left join TTN on ") + TTNOfDoc + QStringLiteral(" "
                                 "left join EGAISContragents on TTN.ShipperCod = EGAISContragents.Cod "
                                 "where Docs.FSRARID = :FSRARID");
    // DocType -1 takes in every type, and StatusGroup counts only for type 0. Each placeholder
    // added to the text is bound further down under the same test, so the two places have to
    // change together.
    if (DocType != -1)
        sql += QStringLiteral(" and Docs.DocType = :DocType");
    if (DocType == 0)
        sql += statusGroupCondition(StatusGroup);
    // FromDate alone decides whether there is a period: when it is zero, ToDate is ignored.
    const bool period = !isZero(FromDate);
    if (period)
        sql += QStringLiteral(" and Docs.DocDate between :FromDate and :ToDate");
    // The parentheses keep the condition in one piece. Without them an "or" inside it would bind
    // more weakly than the "and" before it and let in documents of another FSRARID.
    if (!aCondition.isEmpty())
        sql += QStringLiteral(" and (") + aCondition.text() + u')';
    const QString dir = Desc ? QStringLiteral(" desc") : QString();
    // Desc turns only the date: type 0 then sorts by "TTN.TTNDate desc, TTN.TTNNum, Docs.Cod".
    // Ending on Docs.Cod gives documents with equal values a fixed order.
    sql += DocType == 0 ? QStringLiteral(" order by TTN.TTNDate") + dir + QStringLiteral(", TTN.TTNNum, Docs.Cod")
                        : QStringLiteral(" order by Docs.DocDate") + dir + QStringLiteral(", Docs.Cod");
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID);
    if (DocType != -1)
        q.bind("DocType", DocType);
    if (period)
        q.bind("FromDate", dayStart(FromDate)).bind("ToDate", dayEnd(ToDate));
    return q;
}

db::Query TDBEGAISDataModule::GetOtherDocsQuery(const QString &FSRARID, const std::vector<int> &DocTypes)
{
    QString sql = QStringLiteral("select ") + DocsColumns + QStringLiteral(", ") + TTNColumns +
                  QStringLiteral(" from Docs left join TTN on Docs.TTNCod = TTN.Cod where Docs.FSRARID = :FSRARID");
    // An empty list means every type; without the test the text would hold "in ()", which
    // PostgreSQL rejects.
    if (!DocTypes.empty())
        sql += QStringLiteral(" and Docs.DocType in (") + typeList(DocTypes) + u')';
    sql += QStringLiteral(" order by Docs.DocDate desc, Docs.DocNumber desc, Docs.DocType");
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID);
    return q;
}

void TDBEGAISDataModule::LoadDocsList(const QString &FSRARID, TEGAISDOCList &List, int DocType, int StatusGroup)
{
    List.clear();
    // The period comes from the list itself and is read after clear, which therefore has to leave
    // FromDate and ToDate alone.
    db::Query q = GetDocsQuery(FSRARID, DocType, StatusGroup, {}, false, List.FromDate, List.ToDate);
    while (q.next()) {
        // The try stands inside the loop, so a document that fails to load or to pass CheckDoc is
        // logged and left out while the rest still arrive.
        try {
            TEGAISDOCPtr doc = LoadDoc(q);
            CheckDoc(*doc);
            List.push_back(std::move(doc));
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Ошибка четения докуменат ЕГАИС:") + errorText(e), QStringLiteral("LoadDocsList"));
        }
    }
}

void TDBEGAISDataModule::LoadTicketList(const QString &FSRARID, int DocCod, TEGAISDOCList &DocList, const QString &ReplyId,
                                        const QString &RegId)
{
    // Without a ReplyId the list stays as it is, even if a RegId was given.
    if (ReplyId.isEmpty())
        return;
    QString sql = QStringLiteral("select ") + DocsColumns +
                  QStringLiteral(" from Docs where Docs.FSRARID = :FSRARID and Docs.Cod <> :Cod and (Docs.replyId = :ReplyId");
    // Besides the documents sharing the replyId, this adds those of type 15 that share only the
    // registration number.
    if (!RegId.isEmpty())
        sql += QStringLiteral(" or (Docs.DocType = 15 and Docs.RegID = :RegId)");
    // Type 0 is kept out: LoadDoc would fill such a document from TTN columns, and this select
    // does not join TTN.
    sql += QStringLiteral(") and Docs.DocType <> 0 order by Docs.DocDate, Docs.Cod");
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID).bind("Cod", DocCod).bind("ReplyId", ReplyId);
    if (!RegId.isEmpty())
        q.bind("RegId", RegId);
    while (q.next())
        DocList.push_back(LoadDoc(q));
}

void TDBEGAISDataModule::SetLastRestsDocsUnparsed(const QString &aFSRARID)
{
    // Types 5 and 17 are handled apart, so the latest document of each is reset, the higher Cod
    // deciding between equal dates. With Parsed false in the row, SaveDoc no longer takes the flag
    // over as true.
    for (int type : {5, 17}) {
        db::Query q(Database, QStringLiteral("select Cod from Docs where FSRARID = :FSRARID and DocType = :DocType "
                                             "order by DocDate desc, Cod desc"));
        q.bind("FSRARID", aFSRARID).bind("DocType", type);
        // Only the first row, the newest, is used. The cast is there because PostgreSQL does not
        // assign an integer to a boolean column by itself.
        if (q.next())
            Database.exec(QStringLiteral("update Docs set Parsed = CAST(0 as BOOL) where Cod = :Cod"),
                          {{QStringLiteral("Cod"), q["Cod"].toInt()}});
    }
}

void TDBEGAISDataModule::DeleteDoc(int DocCod)
{
    Database.exec(QStringLiteral("delete from Docs where Cod = :Cod"), {{QStringLiteral("Cod"), DocCod}});
}
