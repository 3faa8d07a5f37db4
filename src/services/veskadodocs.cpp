/*
 * Moves EGAIS documents and marks between the shop's database and the back office: tasks come down
 * into the UTM send queue, documents go up as JSON, and marks belonging to a Form B are fetched
 * and stored. Progress is kept as flags in the database, so whatever was not flagged as sent is
 * found again by a later run. A task is tied to its document by TaskID; its reply id is confirmed
 * either when the task is listed again or when SendEGAISDoc uploads the document. GetTasks,
 * SendTaskResult and SendEGAISDocs turn exceptions into log entries, while LoadMarksData lets them
 * out to its caller.
 */
#include "services/veskadodatamodule.h"

#include "core/datetimeutils.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/transaction.h"
#include "core/db/query.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/xml/xmldocument.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "egais/egaisrow.h"
#include "services/veskadoreplies.h"

#include <QFile>
#include <QSet>
#include <QUrl>

using json = nlohmann::ordered_json;

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Searched for as a part of an act's comment, so text around it does not matter.
const char *const InventoryWriteOff = "Списание по инвентаризации";

// Document types of the second and third upload passes, in this order.
const std::vector<int> &otherDocTypes()
{
    // Static, so the list is built once and the returned reference stays valid after the call.
    static const std::vector<int> types{0, 1, 2, 5, 17, 37, 38, 6, 7, 8, 9, 10, 11, 13,
                                        14, 15, 18, 19, 20, 21, 25, 26, 27, 33, 34, 35};
    return types;
}

} // namespace

// The local database decides what happens to a listed task: with a reply id on record it is only
// confirmed, otherwise it is checked and queued. The results of both calls are ignored, so a
// refused task or an undelivered confirmation does not hold up the tasks after it.
void TVeskadoDataModule::GetTasks()
{
    try {
        Log().Info(QStringLiteral("Получаем документы для отправки в УТМ"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoTasksUrl", QStringLiteral("/api/RetDocumentApi/")
                                                       + UrlPart(Options->FSRARID())),
                        reply))
            return;
        Log().Info(QStringLiteral("ответ: ") + reply, QStringLiteral("GetTasks"));
        const json tasks = TVeskadoReplies::Parse(reply, true);
        for (const json &task : tasks) {
            // This throw leaves the loop: tasks earlier in the list stay handled, later ones wait
            // for the next call.
            if (!task.is_object())
                throw std::runtime_error("Задание не является объектом JSON");
            // The null default keeps a missing key from throwing inside value().
            const QString id = TVeskadoReplies::Text(task.value("ID", json()));
            const QString replyId = DBEGAISDataModule->GetDocReplyIDByTaskID(id);
            if (!replyId.isEmpty())
                SendTaskResult(id, replyId);   // an unconfirmed task is listed again and confirmed then
            else
                QueueTask(id, TVeskadoReplies::Text(task.value("XMLDATA", json())));
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetTasks"));
        return;
    }
}

// The UTM signs whatever is queued: only a readable waybill of this shop as
// shipper goes into the queue.
bool TVeskadoDataModule::QueueTask(const QString &aTaskID, const QString &aXML)
{
    const QString fsrarid = Options->FSRARID();
    // Empty means no objection so far. The first reason found is the one logged, and the parsing
    // below is skipped once there is one.
    QString why;
    if (aTaskID.isEmpty())
        why = QStringLiteral("нет идентификатора задания");
    else if (aXML.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
             || aXML.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        why = QStringLiteral("документ содержит DTD");
    if (why.isEmpty()) {
        // Used for checking only; what goes into the queue is the separate document built further
        // down.
        TEGAISTTN ttn;
        ttn.XML = aXML;
        ttn.DocType = 14;
        try {
            // Only the loading matters here and the content is dropped. An exception from it, or
            // from Parse, ends up as the logged reason.
            TXMLDocument probe;
            probe.LoadFromXML(aXML, TXMLDocKind::Received);
            ttn.Parse();
            // With the shop's id 020000000001, a waybill whose shipper is 020000000002 is refused
            // and the foreign id is named in the log.
            if (ttn.Shipper.ClientRegId != fsrarid)
                why = QStringLiteral("грузоотправитель ") + ttn.Shipper.ClientRegId + QStringLiteral(" не этот магазин");
            else if (ttn.Rows.empty())
                why = QStringLiteral("документ не является накладной");
        } catch (const std::exception &e) {
            why = QStringLiteral("документ не читается: ") + QString::fromUtf8(e.what());
        }
    }
    if (!why.isEmpty()) {
        Log().Error(QStringLiteral("Задание ") + aTaskID + QStringLiteral(" не принято: ") + why, QStringLiteral("GetTasks"));
        return false;
    }
    // The XML is queued exactly as received. The TaskID has to go with it, because GetTasks looks
    // up the reply by that id when the task is listed again.
    TEGAISDOC doc;
    doc.DocType = 14;
    doc.DocDate = DateTimeUtils::Now();
    doc.FSRARID = fsrarid;
    doc.TaskID = aTaskID;
    doc.XML = aXML;
    return DBEGAISDataModule->SaveDocToSendQueue(doc);
}

// The reply id is the whole request body and the task id is part of the address. Exceptions become
// false, which SendEGAISDoc uses to hold the document back until a later run.
bool TVeskadoDataModule::SendTaskResult(const QString &aTaskID, const QString &aReplyID)
{
    try {
        Log().Info(QStringLiteral("Отправка подтверждения отправки задания в офис"), QStringLiteral("Veskado"));
        QString reply;
        const bool delivered = PutRequest(aReplyID.toUtf8(),
                                          address("VeskadoTasksUrl", QStringLiteral("/api/RetDocumentApi/")
                                                                         + UrlPart(aTaskID)),
                                          reply);
        Log().Info(QStringLiteral("Ответ сервера: ") + reply, QStringLiteral("Veskado"));
        return delivered;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("Veskado"));
        return false;
    }
}

// Works in three passes: waybills one at a time, then two batches by start date. The result is
// that of the last document tried, so a run that finds nothing to send returns false.
bool TVeskadoDataModule::SendEGAISDocs()
{
    try {
        // Documents are selected over this connection but flagged over the member one in
        // SendEGAISDoc. The first pass relies on that flag being visible here when it asks for the
        // next document.
        TDBEGAISDataModule db;
        Log().Info(QStringLiteral("Отправка документов ЕГАИС в офис"), QStringLiteral("Veskado"));
        db.ConnectDB(false);
        const QString fsrarid = Options->FSRARID();
        // Keeps recent documents out of the run: at 12:40 the search reaches only up to 12:10.
        const QDateTime until = DateTimeUtils::Now().addSecs(-30 * 60);
        bool result = false;
        // The later passes list the waybills again and overlap each other: a
        // document not delivered (its task not confirmed) is tried once per run.
        QSet<int> handled;
        // A failure ends this pass, because the document is still unsent and could simply be
        // handed out again.
        for (int i = 0; i < 20; ++i) {
            TEGAISDOCPtr doc;
            if (!db.GetUnsendedDoc(fsrarid, {14, 15}, doc, QDateTime(QDate(2021, 3, 10), QTime(0, 0)), until) || !doc)
                break;
            handled.insert(doc->Cod);
            result = SendEGAISDoc(*doc);
            if (!result)
                break;
        }
        // The second range starts earlier and contains the first, so an undelivered document dated
        // after 6 June 2021 can come up in both; the handled set stops the second attempt.
        for (const QDate from : {QDate(2021, 6, 6), QDate(2021, 4, 1)}) {
            // The documents are read into memory and the query is closed with its block, so no
            // cursor is open while SendEGAISDoc waits for the network and updates the documents.
            std::vector<TEGAISDOCPtr> docs;
            {
                db::Query q = db.GetUnsendedDocQuery(fsrarid, otherDocTypes(), 20, QDateTime(from, QTime(0, 0)), until);
                while (q.next()) {
                    // A record that cannot be loaded is logged and skipped; the rest of the batch
                    // still goes out.
                    try {
                        docs.push_back(db.LoadDoc(q));
                    } catch (const std::exception &e) {
                        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("LoadDoc"));
                    }
                }
            }
            for (TEGAISDOCPtr &doc : docs) {
                if (!doc || handled.contains(doc->Cod))
                    continue;
                handled.insert(doc->Cod);
                // Here an exception costs one document. In the waybill pass it reaches the outer
                // handler and ends the whole run.
                try {
                    result = SendEGAISDoc(*doc);
                } catch (const std::exception &e) {
                    Log().Error(QString::fromUtf8(e.what()), QStringLiteral("LoadDoc"));
                    result = false;
                }
            }
        }
        Log().Info(QStringLiteral("Закончили отправку документов ЕГАИС в офис"), QStringLiteral("Veskado"));
        return result;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("Veskado"));
        return false;
    }
}

// Builds the JSON for one document, posts it, and flags it only after a successful post. False
// leaves it unsent for a later run, except for the waybill given up on below, which is flagged and
// still returns false.
bool TVeskadoDataModule::SendEGAISDoc(TEGAISDOC &aDoc)
{
    TDBEGAISDataModule &db = *DBEGAISDataModule;
    if (aDoc.XML.isEmpty()) {
        const QString file = aDoc.GetXMLFileName();
        if (!file.isEmpty() && QFile::exists(file))
            aDoc.LoadXML(file);
    }
    // With neither stored text nor a file there is nothing to upload. Without the flag such a
    // document would come back on each run.
    if (aDoc.XML.isEmpty()) {
        db.SetDocSendedOffice(aDoc.Cod);
        return true;
    }
    // The confirmation goes before the upload, and its failure keeps the document unsent, so both
    // are tried again. If only the upload fails, the next run sends the same confirmation once
    // more.
    if (aDoc.DocType == 14 && !aDoc.TaskID.isEmpty() && !aDoc.replyId.isEmpty()
        && !SendTaskResult(aDoc.TaskID, aDoc.replyId))
        return false;

    const QDateTime now = DateTimeUtils::Now();
    json o;
    o["ver"] = "1.0.0.1";
    // An absent id is sent as JSON null, not as an empty string; taskId below follows the same
    // rule.
    o["transportId"] = aDoc.replyId.isEmpty() ? json(nullptr) : json(utf8(aDoc.replyId));
    o["utmDate"] = utf8(TimeStamp(aDoc.DocDate));
    o["crDate"] = utf8(TimeStamp(now));
    o["timeZone"] = ZoneJSON(now);
    o["fsrarId"] = utf8(Options->FSRARID());
    o["inn"] = utf8(Options->KassaINN());
    o["kpp"] = utf8(Options->KassaKPP());
    // The registration id may be known only from the ticket that answered the upload, so it is
    // looked up by reply id before the document is judged to have none.
    if (aDoc.RegID.isEmpty() && !aDoc.replyId.isEmpty())
        aDoc.RegID = db.GetTicketTTNRegID(aDoc.replyId);
    if (!aDoc.RegID.isEmpty()) {
        o["ttnId"] = utf8(aDoc.RegID);
    } else if (aDoc.DocType == 0) {
        Log().Debug(QStringLiteral("Накладная без ttnId. Пока не отправляем. Ждем получения ИД"), QStringLiteral("Veskado"));
        // A document of type 0 dated 1 March still waits on 8 March (7 days) and is flagged on 9
        // March (8 days), after which it is no longer offered. Other types are sent without ttnId.
        if (DateTimeUtils::daysBetween(aDoc.DocDate, now) >= 8)
            db.SetDocSendedOffice(aDoc.Cod);   // given up
        return false;
    }
    // Both the object's class and its type must match. Parse has to run first, as the two fields
    // below are filled from the XML.
    if (auto *ticket = dynamic_cast<TEGAISTicket *>(&aDoc); ticket && aDoc.DocType == 6) {
        ticket->Parse();
        o["typeDoc"] = utf8(ticket->TicketType);
        o["typeTicket"] = utf8(ticket->TicketResultType);
    } else {
        o["typeDoc"] = utf8(aDoc.GetDocTypeName());
        o["typeTicket"] = nullptr;
    }
    // The mark of an inventory act is optional: if the act cannot be parsed, the error is logged,
    // fromInvent is left out and the upload goes on.
    if (aDoc.DocType == 11 || aDoc.DocType == 19) {
        try {
            TEGAISRests act;
            // The qualified call copies just the base document part, since aDoc need not be a
            // TEGAISRests itself.
            act.TEGAISDOC::Assign(aDoc);
            act.Parse();
            if (act.Comment.contains(QString::fromUtf8(InventoryWriteOff)))
                o["fromInvent"] = true;
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Ошибка получения признака акта по инвентаризации:") + QString::fromUtf8(e.what()),
                        QStringLiteral("VESKADO"));
        }
    }
    // An id found here goes only into the JSON; the confirmation above works with the TaskID the
    // document arrived with.
    if (aDoc.TaskID.isEmpty() && (!aDoc.replyId.isEmpty() || !aDoc.RegID.isEmpty()))
        aDoc.TaskID = db.GetTaskID(aDoc.replyId, aDoc.RegID);
    o["taskId"] = aDoc.TaskID.isEmpty() ? json(nullptr) : json(utf8(aDoc.TaskID));
    o["xmlDoc"] = utf8(NormalizeXML(aDoc.XML));
    Log().Debug(QStringLiteral("Отправка документа ЕГАИС:") + QString::number(aDoc.Cod) + QLatin1Char(' ')
                    + aDoc.DocDate.toString(QStringLiteral("dd/MM/yy HH:mm")) + QLatin1Char(':') + aDoc.Adres,
                QStringLiteral("Veskado"));
    QString reply;
    // The replace handler substitutes invalid UTF-8 instead of letting dump throw, so one bad
    // character does not block the document.
    if (!PostRequest(QByteArray::fromStdString(o.dump(-1, ' ', false, json::error_handler_t::replace)),
                     address("VeskadoDocsUrl", QStringLiteral("/api/inDocs?code=") + key("VeskadoDocsKey")), QString(),
                     reply))
        return false;
    // Must stay after the post: flagged earlier, a failed upload would never be repeated. A stop
    // between the two steps means the document is sent twice, not lost.
    db.SetDocSendedOffice(aDoc.Cod);
    return true;
}

// Loads the text and writes it out again through TXMLDocument. Text that cannot be loaded is
// returned unchanged, so an unreadable document is still uploaded.
QString TVeskadoDataModule::NormalizeXML(const QString &aXML)
{
    try {
        TXMLDocument doc;
        doc.LoadFromXML(aXML, TXMLDocKind::Received);
        return doc.XML();
    } catch (...) {
        return aXML;
    }
}

// Settles queued entries of type 28 by making sure the marks of their Form B are known. An entry
// without an answer keeps its flag unset and is tried on a later run.
void TVeskadoDataModule::GetMarksFromQueue()
{
    TDBEGAISDataModule db;
    db.ConnectDB(false);
    struct Pending {
        int cod;
        QString formB;
    };
    // Only the two needed columns are copied, so the queue query is closed before requests are
    // made and flags are changed.
    std::vector<Pending> pending;
    {
        db::Query q = db.GetQueueQuery(Options->FSRARID());
        while (q.next()) {
            if (q["DocType"].toInt() == 28 && !q["TransferFromShopSended"].toBool())
                pending.push_back({q["Cod"].toInt(), q["RegID"].toString()});
        }
    }
    int fetches = 0;
    for (const Pending &p : pending) {
        // Marks already in the database settle the entry without a request.
        bool answered = db.GetMarksCount(p.formB, true) > 0;
        if (!answered) {
            ++fetches;
            answered = FetchFormBMarks(p.formB);
        }
        if (answered)
            db.SetQueueTransferSended(p.cod);
        // Only requests count towards the limit: the run goes on after the 999th and stops after
        // the 1000th. The check follows the flagging, so the last answer is not wasted.
        if (fetches > 999)
            break;
    }
}

// True means the question is settled: marks saved, a null mark list, or status 404. Anything else
// returns false and leaves the queue entry pending.
bool TVeskadoDataModule::FetchFormBMarks(const QString &aFormB)
{
    try {
        Log().Info(QStringLiteral("Получаем данные о марках на справке Б:") + aFormB, QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QLatin1Char('/') + UrlPart(Options->KassaINN())
                                                          + QStringLiteral("/informB/")
                                                          + UrlPart(aFormB)),
                        reply))
            return lastGetResponse == 404;   // no file: nothing to wait for
        const TVeskadoReplies::TFormBMarks read = TVeskadoReplies::ReadFormBMarks(reply);
        if (!read.answered)
            return false;
        if (read.marksNull) {
            Log().Info(QStringLiteral("Нет марок по форме Б:") + aFormB, QStringLiteral("Veskado"));
            return true;
        }
        TEGAISRow row;
        row.BRegID = aFormB;
        row.Product.AlcCod = read.alcCode;
        for (const QString &mark : read.marks)
            row.AddMark(mark, false, DateTimeUtils::zeroDateTime(), QString());
        // An answer whose list yields no marks is not taken as final, unlike a null list.
        if (row.Marks().empty())
            return false;
        DBEGAISDataModule->SaveMarks(row, false, false);
        return true;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetFormBMarks"));
        return false;
    }
}

// Fetches one Form B on request and reports the outcome only in the log. A null or missing Marks
// list is an error here, whereas FetchFormBMarks accepts null as an answer.
void TVeskadoDataModule::GetFormBMarks(const QString &aFormB)
{
    try {
        Log().Info(QStringLiteral("Получаем данные о марках на справке Б:") + aFormB, QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QLatin1Char('/') + UrlPart(Options->KassaINN())
                                                          + QStringLiteral("/informB/")
                                                          + UrlPart(aFormB)),
                        reply))
            return;
        const json value = TVeskadoReplies::Parse(reply, false);
        const json marks = value.value("Marks", json());
        if (!marks.is_array())
            throw std::runtime_error("В ответе нет списка марок Marks");
        TEGAISRow row;
        row.BRegID = aFormB;
        row.Product.AlcCod = TVeskadoReplies::Text(value.value("AlcoCode", json()));
        for (const json &m : marks) {
            const QString mark = TVeskadoReplies::Text(m).trimmed();
            // Compared after trimming, so "A1" and " A1 " count as one mark, and blank entries are
            // dropped.
            if (!mark.isEmpty() && !row.isMarkPresent(mark))
                row.AddMark(mark, false, DateTimeUtils::zeroDateTime(), QString());
        }
        TDBEGAISDataModule db;
        db.ConnectDB(false);
        db.SaveMarks(row, false, true);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetFormBMarks"));
    }
}

// Adds the marks of another SQLite file to the shop's table. Marks already present keep their code
// and status, because rows are only inserted. Errors go to the caller.
void TVeskadoDataModule::LoadMarksData(const QString &aFileName)
{
    // Opened read-only by its path: nothing of the name reaches a connection text.
    db::ConnectionDef def = db::ConnectionDef::sqlite(aFileName);
    def.readOnly = true;
    if (!QFile::exists(aFileName))
        throw std::runtime_error(("Файл марок не найден: " + aFileName).toStdString());
    db::Connection source(def);
    TDBEGAISDataModule &target = *DBEGAISDataModule;
    // Holds the known marks in memory, replacing a query per row. New marks are added to it as
    // well, so a duplicate inside the source file is inserted once.
    QSet<QString> known;
    {
        db::Query q(target.Database, QStringLiteral("select Mark from Marks"));
        while (q.next())
            known.insert(q[0].toString());
    }
    // The source keeps the mark text in its Id column; it becomes Mark in the target.
    db::Query q(source, QStringLiteral("select Id, AlcoCode from Marks"));
    db::Query insert(target.Database,
                     QStringLiteral("insert into Marks(Mark, AlcCod, Status) values(:Mark, :AlcCod, 0)"));
    // One transaction covers the whole import and is committed only after the source has been read
    // to its end.
    db::Transaction tx(target.Database);
    while (q.next()) {
        const QString mark = q[0].toString();
        if (mark.isEmpty() || known.contains(mark))
            continue;
        insert.bind("Mark", mark).bind("AlcCod", q[1].toString());
        insert.exec();
        known.insert(mark);
    }
    tx.commit();
}
