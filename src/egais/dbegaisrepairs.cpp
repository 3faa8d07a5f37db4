/*
 * Changes stored marks and documents after the fact: sets mark statuses, ties a waybill to a
 * matching notice, clears old records, sets the sent flags and removes or rebuilds faulty waybill
 * records. Methods that go through many records first read the keys or documents into memory and
 * change the tables afterwards, so no open select runs over rows being changed. FixDB5 and FixDB6
 * each hold one transaction and log a failure instead of passing it on. The mark methods hand
 * errors to fail, and the remaining methods leave them to the caller.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/db/batch.h"
#include "core/db/transaction.h"
#include "egais/dbegaissupport.h"

#include <QSet>

using namespace egaisdb;

// Changes the status under a single FormBRegID, even if the mark is stored under several. The
// overload for a row, in contrast, changes the mark wherever it is stored. An unknown mark is
// ignored without an error.
void TDBEGAISDataModule::SetMarkStatus(const QString &aMark, TMarkStatus aMarkStatus)
{
    try {
        // The first stored row of the mark.
        db::Query q(Database, QStringLiteral("select FormBRegID from Marks where Mark = :Mark"));
        q.bind("Mark", aMark);
        if (!q.next())
            return;
        const db::Value formB = q[0].value();
        // In SQL a comparison with NULL is never true, so a mark without a FormBRegID needs "is
        // null". That text has no :FormB placeholder, which is why the parameter list differs as
        // well.
        Database.exec(formB.isNull() ? QStringLiteral("update Marks set Status = :Status where Mark = :Mark and FormBRegID is null")
                                     : QStringLiteral("update Marks set Status = :Status where Mark = :Mark and FormBRegID = :FormB"),
                      formB.isNull() ? std::initializer_list<db::Param>{{QStringLiteral("Status"), int(aMarkStatus)},
                                                                        {QStringLiteral("Mark"), aMark}}
                                     : std::initializer_list<db::Param>{{QStringLiteral("Status"), int(aMarkStatus)},
                                                                        {QStringLiteral("Mark"), aMark},
                                                                        {QStringLiteral("FormB"), formB}});
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("SetMarkStatus"), MarkPrefix);
    }
}

// Matches by mark alone, without looking at the row's BRegID, so each stored copy of a mark gets
// the new status. Marks not yet in the table are not added.
void TDBEGAISDataModule::SetMarkStatus(const TEGAISRow &aRow, TMarkStatus aMarkStatus)
{
    try {
        if (aRow.Marks().empty())
            return;
        db::Batch marks{QStringLiteral("Mark")};
        marks.reserve(int(aRow.Marks().size()));
        for (const TEGAISMark *m : aRow.Marks())
            marks.add({m->Mark});
        db::Query q(Database, QStringLiteral("update Marks set Status = :Status where Mark = :Mark"));
        q.bind("Status", int(aMarkStatus));
        q.executeBatch(marks);
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("SetMarkStatus"), MarkPrefix);
    }
}

void TDBEGAISDataModule::SetMarkStatus(TEGAISRests &aDoc, TMarkStatus aMarkStatus)
{
    try {
        // Each row goes out as its own batch. No transaction is opened here, so a caller that
        // needs all rows or none must hold one.
        for (const auto &row : aDoc.Rows)
            SetMarkStatus(*row, aMarkStatus);
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("SetMarkStatus"), MarkPrefix);
    }
}

QString TDBEGAISDataModule::GetTicketTTNRegID(const QString &replyId)
{
    db::Query q(Database, QStringLiteral("select RegID from Docs where DocType = 1 and replyId = :replyId order by Cod"));
    q.bind("replyId", replyId);
    return q.next() ? q[0].toString() : QString();
}

// Looks for a notice that belongs to aTTN but carries a registration id other than aTTNRegID, and
// takes over its ids. On success aTTN is changed and saved and true is returned; if no notice
// fits, aTTN is left as it came.
bool TDBEGAISDataModule::FillOtherTTNRegID(const QString &aTTNRegID, TEGAISTTN &aTTN)
{
    // SaveDoc stores 0 in a notice's TTNCod: 0 and NULL both mean not linked.
    std::vector<int> notices;
    {
        db::Query q(Database, QStringLiteral("select Cod from Docs where DocType = 8 and (RegID <> :RegID or RegID is null) and "
                                             "(TTNCod is null or TTNCod = 0) order by Cod"));
        q.bind("RegID", aTTNRegID);
        while (q.next())
            notices.push_back(q[0].toInt());
    }
    for (int cod : notices) {
        TEGAISDOCPtr n;
        LoadDoc(cod, n);
        // Documents of another class, or none at all, give a null pointer here and are skipped.
        auto *notice = dynamic_cast<TEGAISInformB *>(n.get());
        if (!notice)
            continue;
        notice->Parse();
        // Number, date, shipper and row count must all agree. The row count is more than a
        // likeness test: the loop below pairs rows by position and would run past the end of a
        // shorter notice.
        if (notice->DocNum != aTTN.DocNum || notice->DocDate != aTTN.DocDate ||
            notice->Shipper.ClientRegId != aTTN.Shipper.ClientRegId || notice->Rows.size() != aTTN.Rows.size())
            continue;
        // A registration id already held by a waybill is not given out a second time; the search
        // goes on with the next notice.
        db::Query used(Database, QStringLiteral("select Cod from Docs where DocType = 0 and RegID = :RegID"));
        used.bind("RegID", notice->RegID);
        if (used.next())
            continue;
        aTTN.RegID = notice->RegID;
        for (size_t i = 0; i < aTTN.Rows.size(); ++i)
            aTTN.Rows[i]->BRegID = notice->Rows[i]->BRegID;
        SaveDoc(aTTN.FSRARID, aTTN, false);
        // A nonzero TTNCod takes the notice out of the selection at the top, so later calls do not
        // offer it again.
        Database.exec(QStringLiteral("update Docs set TTNCod = 1 where Cod = :Cod"), {{QStringLiteral("Cod"), notice->Cod}});
        return true;
    }
    return false;
}

void TDBEGAISDataModule::ClearRestsArhiv(const QDateTime &aToDate)
{
    Log().Info(QStringLiteral("Очистка архива остатков ЕГАИС по ") + aToDate.toString(QStringLiteral("dd.MM.yy")),
               QStringLiteral("ClearRests"));
    // Rows without a date go too. The comparison is strict and aToDate is used as passed, so its
    // time of day counts.
    Database.exec(QStringLiteral("delete from Rests where RestsDate is null or RestsDate < :ToDate"),
                  {{QStringLiteral("ToDate"), aToDate}});
}

void TDBEGAISDataModule::ClearDocsArhiv(const QDateTime &aToDate)
{
    Log().Info(QStringLiteral("Очистка архива документов ЕГАИС по ") + aToDate.toString(QStringLiteral("dd.MM.yy")),
               QStringLiteral("ClearDocsArhiv"));
    // The listed document types are kept whatever their age. Documents without a date also stay,
    // since NULL < :ToDate is not true in SQL.
    Database.exec(QStringLiteral("delete from Docs where DocDate < :ToDate and DocType not in (0, 1, 2, 8, 14, 15)"),
                  {{QStringLiteral("ToDate"), aToDate}});
}

void TDBEGAISDataModule::SetTTNSendedOffice(int aTTNCod)
{
    // PostgreSQL does not assign an integer to a boolean column without an explicit cast, so a
    // bare 1 would fail there.
    Database.exec(QStringLiteral("update TTN set TTNSendedOffice = CAST(1 as BOOL) where Cod = :Cod"), {{QStringLiteral("Cod"), aTTNCod}});
}

// Takes the key of the Docs row, whereas SetTTNSendedOffice takes that of the TTN row; the two are
// not interchangeable.
void TDBEGAISDataModule::SetDocSendedOffice(int aDocCod)
{
    Database.exec(QStringLiteral("update Docs set SendedOffice = CAST(1 as BOOL) where Cod = :Cod"), {{QStringLiteral("Cod"), aDocCod}});
}

db::Query TDBEGAISDataModule::GetContragentQuery()
{
    // The query is handed over unread, and the caller steps through it with next. It selects all
    // columns, so LoadQueryContragent can read its rows. Cod as the last sort key gives
    // contragents with equal names a fixed order.
    return db::Query(Database, QStringLiteral("select * from EGAISContragents order by ShortName, FullName, Cod"));
}

// Removes waybill documents with an empty RegID and then repeats of the same RegID. With Cod 5 and
// 7 holding RegID A and Cod 9 holding B, the pass at 5 deletes 7, the entry for 7 is skipped as
// seen, and 9 stays. Documents whose RegID is NULL are not compared and stay.
void TDBEGAISDataModule::FixDB3()
{
    Database.exec(QStringLiteral("delete from Docs where DocType = 0 and RegID = ''"));
    // The first document of each registration id stays.
    QSet<QString> seen;
    std::vector<std::pair<int, QString>> docs;
    {
        db::Query q(Database, QStringLiteral("select Cod, RegID from Docs where DocType = 0 order by Cod"));
        while (q.next())
            docs.emplace_back(q[0].toInt(), q[1].toString());
    }
    for (const auto &[cod, regId] : docs) {
        if (regId.isNull() || seen.contains(regId))
            continue;
        seen.insert(regId);
        Database.exec(QStringLiteral("delete from Docs where DocType = 0 and RegID = :RegID and Cod <> :Cod"),
                      {{QStringLiteral("RegID"), regId}, {QStringLiteral("Cod"), cod}});
    }
    // SQLite refuses VACUUM inside a transaction, so it is left out when a caller holds one.
    if (!Database.isPostgres() && !Database.inTransaction())
        Database.execScript(QStringLiteral("VACUUM;"));
}

void TDBEGAISDataModule::FixDB5()
{
    db::Transaction tx(Database);
    try {
        Database.exec(QStringLiteral("delete from TTN where RegID = ''"));
        std::vector<std::pair<QString, int>> rows;   // RegID, Cod in keeping order
        {
            // The sort decides which record survives: the highest EGAISStatusCod, then the highest
            // StatusCod, then the highest Cod. For one RegID, Cod 4 with EGAISStatusCod 2 comes
            // after Cod 9 with EGAISStatusCod 1, so 4 is kept and 9 is deleted.
            db::Query q(Database, QStringLiteral("select RegID, Cod from TTN order by RegID, EGAISStatusCod, StatusCod, Cod"));
            while (q.next())
                rows.emplace_back(q[0].toString(), q[1].toInt());
        }
        db::Batch doomed{QStringLiteral("Cod")};
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
        // list.
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (rows[i].first == rows[i + 1].first)
                doomed.add({rows[i].second});   // the last of each RegID stays
        if (!doomed.isEmpty()) {
            db::Query del(Database, QStringLiteral("delete from TTN where Cod = :Cod"));
            del.executeBatch(doomed);
        }
        tx.commit();
    } catch (const std::exception &e) {
        tx.rollback();
        // The error ends here, after the rollback; the caller gets no sign of it except the log.
        Log().Error(errorText(e), QStringLiteral("FixDB5"));
    }
}

// Rebuilds the rows of all waybills by parsing each document again and saving it. The documents
// are all held in memory during the pass, and one failure takes back the whole run.
void TDBEGAISDataModule::FixDB6()
{
    db::Transaction tx(Database);
    try {
        std::vector<TEGAISDOCPtr> docs;
        {
            // The left join also brings in documents that have no TTN record.
            db::Query q(Database, QStringLiteral("select ") + DocsColumns + QStringLiteral(", ") + TTNColumns +
                                      QStringLiteral(" from Docs left join TTN on ") + TTNOfDoc + QStringLiteral(" where Docs.DocType = 0 "
                                                     "order by Docs.Cod"));
            while (q.next())
                docs.push_back(LoadDoc(q));
        }
        for (TEGAISDOCPtr &doc : docs) {
            // The cast to a reference throws std::bad_cast for a document of another class, which
            // the handler below turns into a rollback.
            auto &ttn = dynamic_cast<TEGAISTTN &>(*doc);
            // The rows loaded from the database are dropped first, so that the save works from the
            // newly parsed ones.
            ttn.Rows.clear();
            ttn.ReParse();
            SaveDoc(ttn.FSRARID, ttn, true);
        }
        tx.commit();
    } catch (const std::exception &e) {
        tx.rollback();
        Log().Error(errorText(e), QStringLiteral("FixDB6"));
    }
}
