/*
 * Keeps the supplier white list in the table WhiteFSRARID and runs look-ups and repairs over Docs,
 * Marks and Rests, all on the module's Database connection. White list rows come in two kinds told
 * apart by objectId: rows that carry one are replaced as a whole by SaveWhiteFSRARIDList, while
 * rows added by SaveWhiteFSRARID have it blank and outlive that replacement. isShipperInWhiteList
 * reads both kinds alike. FixTaskID relies on GetTaskID to carry a task id from one document to
 * others that share its reply or registration id.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/db/batch.h"
#include "core/db/transaction.h"
#include "egais/dbegaissupport.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

using namespace egaisdb;

void TDBEGAISDataModule::SaveWhiteFSRARIDList(const std::vector<TCloudWhiteFSRARIDEntry> &aCloudWhiteFSRARIDList)
{
    // One transaction: a failure part-way would leave the list empty and
    // reject the good suppliers.
    db::Transaction tx(Database);
    Database.exec(QStringLiteral("delete from WhiteFSRARID where objectId <> ''"));
    // An empty incoming list skips only the insert: the delete is still committed, so the rows
    // with an objectId are gone afterwards.
    if (!aCloudWhiteFSRARIDList.empty()) {
        db::Batch rows{QStringLiteral("objectId"), QStringLiteral("FSRARID"), QStringLiteral("INN"), QStringLiteral("AutoAccept"),
                       QStringLiteral("AutoAcceptDays")};
        // Values are matched to the batch's column names by position, so this order must follow
        // the names given above.
        for (const TCloudWhiteFSRARIDEntry &e : aCloudWhiteFSRARIDList)
            rows.add({e.fobjectId, e.fFSRARID, e.fINN, e.fAutoAccept, e.fAutoAcceptDays});
        db::Query q(Database, QStringLiteral("insert into WhiteFSRARID(objectId, FSRARID, INN, AutoAccept, AutoAcceptDays) "
                                             "values(:objectId, :FSRARID, :INN, :AutoAccept, :AutoAcceptDays)"));
        q.executeBatch(rows);
    }
    tx.commit();
}

// Cod comes last in the order so that rows with equal FSRARID and INN keep a fixed sequence. The
// query is handed over before its first row is fetched.
db::Query TDBEGAISDataModule::GetWhiteFSRARIDQuery()
{
    return db::Query(Database, QStringLiteral("select * from WhiteFSRARID order by FSRARID, INN, Cod"));
}

// The result does not tell a hit from a miss: a missing row shows as Cod 0 with the other fields
// blank, false or zero. Such an entry given to SaveWhiteFSRARID becomes a new row.
bool TDBEGAISDataModule::LoadWhiteFSRARID(int Cod, TCloudWhiteFSRARIDEntry &aWhiteFSRARID)
{
    db::Query q(Database, QStringLiteral("select Cod, FSRARID, INN, AutoAcceptDays, AutoAccept, objectId from WhiteFSRARID where Cod = :Cod"));
    q.bind("Cod", Cod);
    const bool found = q.next();
    aWhiteFSRARID.Cod = found ? q["Cod"].toInt() : 0;
    aWhiteFSRARID.fFSRARID = found ? q["FSRARID"].toString() : QString();
    aWhiteFSRARID.fINN = found ? q["INN"].toString() : QString();
    aWhiteFSRARID.fAutoAcceptDays = found ? q["AutoAcceptDays"].toInt() : 0;
    aWhiteFSRARID.fAutoAccept = found && q["AutoAccept"].toBool();
    aWhiteFSRARID.fobjectId = found ? q["objectId"].toString() : QString();
    return true;
}

// Updates the row if its Cod is still in the table, else inserts. An entry with Cod 7 whose row
// was deleted meanwhile is inserted again and leaves with a new Cod in place of 7.
bool TDBEGAISDataModule::SaveWhiteFSRARID(TCloudWhiteFSRARIDEntry &aWhiteFSRARID)
{
    bool exists = false;
    if (aWhiteFSRARID.Cod != 0) {
        db::Query q(Database, QStringLiteral("select Cod from WhiteFSRARID where Cod = :Cod"));
        q.bind("Cod", aWhiteFSRARID.Cod);
        exists = q.next();
    }
    // The update does not touch objectId, so an edited row that has one is still replaced by the
    // next SaveWhiteFSRARIDList.
    db::Query w(Database, exists ? QStringLiteral("update WhiteFSRARID set FSRARID = :FSRARID, INN = :INN, AutoAcceptDays = :AutoAcceptDays, "
                                                  "AutoAccept = :AutoAccept where Cod = :Cod")
                                 : QStringLiteral("insert into WhiteFSRARID(FSRARID, INN, AutoAcceptDays, AutoAccept, objectId) "
                                                  "values(:FSRARID, :INN, :AutoAcceptDays, :AutoAccept, '')"));
    w.bind("FSRARID", aWhiteFSRARID.fFSRARID)
        .bind("INN", aWhiteFSRARID.fINN)
        .bind("AutoAcceptDays", aWhiteFSRARID.fAutoAcceptDays)
        .bind("AutoAccept", aWhiteFSRARID.fAutoAccept);
    // Only the update text has the :Cod placeholder.
    if (exists)
        w.bind("Cod", aWhiteFSRARID.Cod);
    w.exec();
    // The new key is read straight after the insert, before another insert can change what the
    // last row is.
    if (!exists)
        aWhiteFSRARID.Cod = GetLastRowID();
    return true;
}

// Removes a row of either kind; an unknown Cod deletes nothing and still gives true.
bool TDBEGAISDataModule::DeleteWhiteFSRARID(int aCod)
{
    Database.exec(QStringLiteral("delete from WhiteFSRARID where Cod = :Cod"), {{QStringLiteral("Cod"), aCod}});
    return true;
}

// Uses the same condition as the delete in SaveWhiteFSRARIDList, so rows with a blank objectId
// stay.
void TDBEGAISDataModule::ClearWhiteFSRARID()
{
    Database.exec(QStringLiteral("delete from WhiteFSRARID where objectId <> ''"));
}

// One fetched row is enough to answer, and rows of both kinds count.
bool TDBEGAISDataModule::isWhiteListPresent()
{
    db::Query q(Database, QStringLiteral("select Cod from WhiteFSRARID"));
    return q.next();
}

// The first matching row by Cod decides. If row 3 without AutoAccept and row 5 with AutoAccept and
// 7 days both match, the answer is true with AutoAcceptDays -1, because row 5 is never reached.
bool TDBEGAISDataModule::isShipperInWhiteList(const QString &aFSRARID, const QString &aINN, int &AutoAcceptDays)
{
    AutoAcceptDays = -1;
    db::Query q(Database, QStringLiteral("select FSRARID, INN, AutoAccept, AutoAcceptDays from WhiteFSRARID order by Cod"));
    bool any = false;
    while (q.next()) {
        any = true;
        // Either identifier is enough. Blank arguments are left out of the comparison, otherwise a
        // shipper without INN would match any row stored without one.
        const bool match = (!aFSRARID.isEmpty() && aFSRARID == q["FSRARID"].toString()) ||
                           (!aINN.isEmpty() && aINN == q["INN"].toString());
        if (!match)
            continue;
        // Without AutoAccept the days stay -1, which keeps "no automatic acceptance" distinct from
        // acceptance after 0 days.
        if (q["AutoAccept"].toBool())
            AutoAcceptDays = q["AutoAcceptDays"].toInt();
        return true;
    }
    // An empty list lets every shipper pass; a shipper without FSRAR id and
    // INN cannot be found in a list that holds any.
    return !any;
}

// Takes the task id of the lowest Cod that matches either identifier. With both given the
// condition reads "replyId = :replyId or RegID = :RegID"; with one given, only its half is built,
// and with none the table is not asked.
QString TDBEGAISDataModule::GetTaskID(const QString &aReplyID, const QString &aRegID)
{
    if (aReplyID.isEmpty() && aRegID.isEmpty())
        return QString();
    QString cond;
    if (!aReplyID.isEmpty())
        cond = QStringLiteral("replyId = :replyId");
    if (!aRegID.isEmpty())
        cond += (cond.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("RegID = :RegID");
    // The brackets are needed because "and" binds tighter than "or": without them a RegID match
    // would pass even with a blank TaskID.
    db::Query q(Database, QStringLiteral("select TaskID from Docs where TaskID <> '' and (") + cond + QStringLiteral(") order by Cod"));
    if (!aReplyID.isEmpty())
        q.bind("replyId", aReplyID);
    if (!aRegID.isEmpty())
        q.bind("RegID", aRegID);
    return q.next() ? q[0].toString() : QString();
}

QString TDBEGAISDataModule::GetDocReplyIDByTaskID(const QString &aTaskID)
{
    db::Query q(Database, QStringLiteral("select replyId from Docs where DocType = 14 and replyId <> '' and TaskID = :TaskID order by Cod"));
    q.bind("TaskID", aTaskID);
    return q.next() ? q[0].toString() : QString();
}

// DateFrom only narrows the period: the effective start is the later of aFrom and DateFrom, and a
// zero DateFrom adds no condition. Both ends of the period are included.
void TDBEGAISDataModule::MarkEGAISDocsAsUnsended(const QString &aFSRARID, const QDateTime &aFrom, const QDateTime &aTo,
                                                 const QDateTime &DateFrom)
{
    const bool from = !isZero(DateFrom);
    db::Query q(Database, QStringLiteral("update Docs set SendedOffice = CAST(0 as BOOL) where FSRARID = :FSRARID and "
                                         "DocDate between :FromDate and :ToDate") +
                              (from ? QStringLiteral(" and DocDate >= :DateFrom") : QString()));
    q.bind("FSRARID", aFSRARID).bind("FromDate", aFrom).bind("ToDate", aTo);
    if (from)
        q.bind("DateFrom", DateFrom);
    q.exec();
}

// Each line is "mark;alcohol code;Form B id" with the last field optional. Marks already stored
// are left as they are, and new ones start with Status 0.
void TDBEGAISDataModule::LoadMarksFromCSV(const QString &aFileName)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Не удалось открыть файл %1: %2").arg(aFileName, file.errorString()).toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QSet<QString> known;
    {
        // The stored marks are read once, so that each line is checked in memory and not by a
        // query of its own.
        db::Query q(Database, QStringLiteral("select Mark from Marks"));
        while (q.next())
            known.insert(q[0].toString());
    }
    db::Batch rows{QStringLiteral("Mark"), QStringLiteral("AlcCod"), QStringLiteral("FormBRegID")};
    for (const QString &raw : lines) {
        // Splitting at the line feed leaves the carriage return of Windows line ends; trimming
        // takes it off the last field.
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u';');
        // "M1;A1" is taken with a blank Form B id, "M1" alone is skipped for want of a code, and a
        // later "M1;A2" is skipped because the first line has made M1 known.
        if (fields.size() < 2 || known.contains(fields[0]))
            continue;
        known.insert(fields[0]);
        rows.add({fields[0], fields[1], fields.size() > 2 ? fields[2] : QString()});
    }
    if (rows.isEmpty())
        return;
    db::Query insert(Database, QStringLiteral("insert into Marks(Mark, AlcCod, FormBRegID, Status) values(:Mark, :AlcCod, :FormBRegID, 0)"));
    insert.executeBatch(rows);
}

// Registr 0 sums over all registers. For rows of 10 and -3 the result is 7, or -3 with Negatives
// set. With no matching row the SQL sum is null and comes back as 0.
double TDBEGAISDataModule::GetRestsQuantity(const QString &FSRARID, const QDateTime &RestsDate, int Registr, bool Negatives)
{
    db::Query q(Database, QStringLiteral("select sum(Quantity) from Rests where FSRARID = :FSRARID and RestsDate = :RestsDate") +
                              (Registr != 0 ? QStringLiteral(" and Registr = :Registr") : QString()) +
                              (Negatives ? QStringLiteral(" and Quantity < 0") : QString()));
    q.bind("FSRARID", FSRARID).bind("RestsDate", dayStart(RestsDate));
    if (Registr != 0)
        q.bind("Registr", Registr);
    return q.scalar().toDouble();
}

int TDBEGAISDataModule::GetMarksByBoxCount(const QString &aBoxId)
{
    db::Query q(Database, QStringLiteral("select count(*) from Marks where BoxID = :BoxID"));
    q.bind("BoxID", aBoxId);
    return q.scalar().toInt();
}

// The list passed in is emptied first, so false also means that nothing of its former content is
// left.
bool TDBEGAISDataModule::LoadMarksByBox(const QString &aBoxId, std::vector<TEGAISMark> &aMarksList)
{
    aMarksList.clear();
    db::Query q(Database, QStringLiteral("select BoxID, Mark from Marks where BoxID = :BoxID"));
    q.bind("BoxID", aBoxId);
    while (q.next()) {
        TEGAISMark m;
        m.BoxId = q["BoxID"].toString();
        m.Mark = q["Mark"].toString();
        aMarksList.push_back(m);
    }
    return !aMarksList.empty();
}

void TDBEGAISDataModule::FixTaskID()
{
    // The documents are collected before the loop, so the select on Docs is finished when the
    // updates to the same table start.
    std::vector<std::tuple<int, QString, QString>> docs;
    {
        db::Query q(Database, QStringLiteral("select Cod, replyId, RegID from Docs where (DocType = 8 or DocType = 15) and "
                                             "(replyId <> '' or RegID <> '') order by Cod"));
        while (q.next())
            docs.emplace_back(q[0].toInt(), q[1].toString(), q[2].toString());
    }
    for (const auto &[cod, replyId, regId] : docs) {
        // Updates take effect for later rounds: once document 4 gets a task by its replyId,
        // document 9 with the same RegID as document 4 can find it there. Going in Cod order makes
        // this repeatable.
        const QString task = GetTaskID(replyId, regId);
        if (!task.isEmpty())
            Database.exec(QStringLiteral("update Docs set TaskID = :TaskID where Cod = :Cod"),
                          {{QStringLiteral("TaskID"), task}, {QStringLiteral("Cod"), cod}});
    }
}
