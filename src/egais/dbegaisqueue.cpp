/*
 * Keeps the queue of outgoing documents in DocsQueue, separately for each FSRARID.
 * SaveDocToSendQueue adds a document unless it is already known, and GetNextQueueDoc reads one
 * without removing it. SetQueueDocResult, given that document's Cod, then deletes it or counts a
 * failed try.
 */
#include "egais/dbegaisdatamodule.h"

#include "egais/egaisdocs.h"

// True comes back on every path, so it doesn't tell whether a record was added. A document already
// queued, or whose TaskID is already in Docs for this FSRARID, is skipped.
bool TDBEGAISDataModule::SaveDocToSendQueue(const TEGAISDOC &aDoc)
{
    // Acts without ids (the shift's write-offs) differ only by their XML:
    // matching on the ids alone would drop the next shift's act.
    const bool byXML = aDoc.RegID.isEmpty() && aDoc.TaskID.isEmpty();
    {
        // coalesce lets a NULL id in the table match an empty one in aDoc.
        db::Query q(Database, QStringLiteral("select count(*) from DocsQueue where FSRARID = :FSRARID and "
                                             "coalesce(RegID, '') = :RegID and DocType = :DocType and "
                                             "coalesce(TaskID, '') = :TaskID") +
                                  (byXML ? QStringLiteral(" and XML = :XML") : QString()));
        q.bind("FSRARID", aDoc.FSRARID).bind("RegID", aDoc.RegID).bind("DocType", aDoc.DocType).bind("TaskID", aDoc.TaskID);
        if (byXML)
            q.bind("XML", aDoc.XML);
        if (q.scalar().toInt() > 0)
            return true;
    }
    if (!aDoc.TaskID.isEmpty()) {
        db::Query q(Database, QStringLiteral("select count(*) from Docs where FSRARID = :FSRARID and TaskID = :TaskID"));
        q.bind("FSRARID", aDoc.FSRARID).bind("TaskID", aDoc.TaskID);
        if (q.scalar().toInt() > 0)
            return true;
    }
    db::Query w(Database, QStringLiteral("insert into DocsQueue(FSRARID, RegID, DocType, TryCount, Comment, TaskID, XML) "
                                         "values(:FSRARID, :RegID, :DocType, 0, :Comment, :TaskID, :XML)"));
    w.bind("FSRARID", aDoc.FSRARID)
        .bind("RegID", aDoc.RegID)
        .bind("DocType", aDoc.DocType)
        .bind("Comment", aDoc.Comment)
        .bind("TaskID", aDoc.TaskID)
        .bind("XML", aDoc.XML);
    w.exec();
    return true;
}

// aDoc->Cod is the DocsQueue key that SetQueueDocResult expects, not a key of Docs. TaskID and
// Comment are not loaded.
bool TDBEGAISDataModule::GetNextQueueDoc(const QString &FSRARID, TEGAISDOCPtr &aDoc)
{
    db::Query q(Database, QStringLiteral("select Cod, FSRARID, RegID, DocType, XML from DocsQueue where FSRARID = :FSRARID"));
    q.bind("FSRARID", FSRARID);
    if (!q.next())
        return false;
    aDoc = std::make_unique<TEGAISDOC>();
    aDoc->Cod = q["Cod"].toInt();
    aDoc->FSRARID = q["FSRARID"].toString();
    aDoc->RegID = q["RegID"].toString();
    aDoc->DocType = q["DocType"].toInt();
    aDoc->XML = q["XML"].toString();
    return true;
}

db::Query TDBEGAISDataModule::GetQueueQuery(const QString &FSRARID)
{
    db::Query q(Database, QStringLiteral("select * from DocsQueue where FSRARID = :FSRARID"));
    q.bind("FSRARID", FSRARID);
    return q;
}

int TDBEGAISDataModule::GetQueueCount(const QString &FSRARID)
{
    db::Query q(Database, QStringLiteral("select count(*) from DocsQueue where FSRARID = :FSRARID"));
    q.bind("FSRARID", FSRARID);
    return q.scalar().toInt();
}

void TDBEGAISDataModule::ClearQueueDocs(const QString &FSRARID)
{
    db::Query q(Database, QStringLiteral("delete from DocsQueue where FSRARID = :FSRARID"));
    q.bind("FSRARID", FSRARID);
    q.exec();
}

// A failure is counted only while TryCount is below 2. Starting from 0, the first two failures
// give 1 and 2; the third updates nothing, so the record is deleted just as after a success.
void TDBEGAISDataModule::SetQueueDocResult(int aCod, bool aResult)
{
    if (!aResult) {
        db::Query q(Database, QStringLiteral("update DocsQueue set TryCount = coalesce(TryCount, 0) + 1 "
                                             "where Cod = :Cod and coalesce(TryCount, 0) < 2"));
        q.bind("Cod", aCod);
        if (q.exec() > 0)
            return;
    }
    db::Query q(Database, QStringLiteral("delete from DocsQueue where Cod = :Cod"));
    q.bind("Cod", aCod);
    q.exec();
}

// Only sets a flag; the record stays in the queue.
void TDBEGAISDataModule::SetQueueTransferSended(int aCod)
{
    db::Query q(Database, QStringLiteral("update DocsQueue set TransferFromShopSended = cast(1 as BOOL) where Cod = :Cod"));
    q.bind("Cod", aCod);
    q.exec();
}
