/*
 * Does three kinds of work on stored documents. Barcode requests are saved, found again by key or
 * reply id, and completed with the reply's result. Mark and form lookups fill a TEGAISRow or tell
 * whether a mark was checked, trying a second source when the first has nothing. The remaining
 * functions restore rests, find the age of the oldest waiting TTN and pick documents not yet
 * passed on; a picked document isn't flagged here, so it can be picked again until its sent flag
 * is set.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/db/sqltext.h"
#include "core/db/transaction.h"
#include "egais/dbegaissupport.h"

using namespace egaisdb;

// With Cod below 1 the record is sought by MarkType, Rank and Number within FSRARID: if they match
// record 14, that one is rewritten and QueryBarcode.Cod becomes 14. With a Cod given only that key
// is tried, and a miss inserts a new record. OnlyBarcode limits the write to FSRARID and Barcode,
// which keeps the date, number and result of an existing record.
void TDBEGAISDataModule::SaveQueryBarcode(const QString &FSRARID, TEGAISQueryBarcode &QueryBarcode, bool OnlyBarcode)
{
    db::Transaction tx(Database);
    int cod = 0;
    {
        db::Query q(Database, QueryBarcode.Cod < 1
                                  ? QStringLiteral("select Cod from QueryBarcodes where FSRARID = :FSRARID and MarkType = :MarkType "
                                                   "and Rank = :Rank and Number = :Number order by Cod")
                                  : QStringLiteral("select Cod from QueryBarcodes where FSRARID = :FSRARID and Cod = :Cod"));
        q.bind("FSRARID", FSRARID);
        if (QueryBarcode.Cod < 1)
            q.bind("MarkType", QueryBarcode.MarkType).bind("Rank", QueryBarcode.Rank).bind("Number", QueryBarcode.Number);
        else
            q.bind("Cod", QueryBarcode.Cod);
        if (q.next())
            cod = q[0].toInt();
    }
    const QString full = QStringLiteral("DocDate = :DocDate, DocNum = :DocNum, MarkType = :MarkType, Rank = :Rank, Number = :Number, "
                                        "Result = :Result, ReplyId = :ReplyId, ");
    db::Query w(Database,
                cod == 0 ? (OnlyBarcode ? QStringLiteral("insert into QueryBarcodes(FSRARID, Barcode) values(:FSRARID, :Barcode)")
                                        : QStringLiteral("insert into QueryBarcodes(FSRARID, DocDate, DocNum, MarkType, Rank, Number, "
                                                         "Result, ReplyId, Barcode) values(:FSRARID, :DocDate, :DocNum, :MarkType, "
                                                         ":Rank, :Number, :Result, :ReplyId, :Barcode)"))
                         : QStringLiteral("update QueryBarcodes set FSRARID = :FSRARID, ") + (OnlyBarcode ? QString() : full) +
                               QStringLiteral("Barcode = :Barcode where Cod = :Cod"));
    w.bind("FSRARID", FSRARID).bind("Barcode", QueryBarcode.Barcode);
    if (!OnlyBarcode)
        w.bind("DocDate", isZero(QueryBarcode.DocDate) ? DateTimeUtils::Now() : QueryBarcode.DocDate)
            .bind("DocNum", QueryBarcode.DocNum)
            .bind("MarkType", QueryBarcode.MarkType)
            .bind("Rank", QueryBarcode.Rank)
            .bind("Number", QueryBarcode.Number)
            .bind("Result", QueryBarcode.EGAISResult)
            .bind("ReplyId", QueryBarcode.replyId);
    if (cod != 0)
        w.bind("Cod", cod);
    w.exec();
    QueryBarcode.Cod = cod != 0 ? cod : GetLastRowID();
    tx.commit();
}

namespace {

void fillQueryBarcode(const db::Query &q, TEGAISQueryBarcode &b)
{
    b.Cod = q["Cod"].toInt();
    b.DocNum = q["DocNum"].toString();
    b.DocDate = readDate(q["DocDate"].value());
    b.MarkType = q["MarkType"].toString();
    b.Rank = q["Rank"].toString();
    b.Number = q["Number"].toString();
    b.Barcode = q["Barcode"].toString();
    b.EGAISResult = q["Result"].toString();
    b.replyId = q["ReplyId"].toString();
}

} // namespace

// With aCod of 0 or less the MarkType, Rank and Number already in the object are the search key,
// and the match with the lowest Cod is taken. When nothing is found the object stays unchanged.
void TDBEGAISDataModule::LoadQueryBarcode(TEGAISQueryBarcode &QueryBarcode, int aCod)
{
    db::Query q(Database, aCod > 0 ? QStringLiteral("select * from QueryBarcodes where Cod = :Cod")
                                   : QStringLiteral("select * from QueryBarcodes where MarkType = :MarkType and Rank = :Rank and "
                                                    "Number = :Number order by Cod"));
    if (aCod > 0)
        q.bind("Cod", aCod);
    else
        q.bind("MarkType", QueryBarcode.MarkType).bind("Rank", QueryBarcode.Rank).bind("Number", QueryBarcode.Number);
    if (q.next())
        fillQueryBarcode(q, QueryBarcode);
}

void TDBEGAISDataModule::LoadQueryBarcode(TEGAISQueryBarcode &QueryBarcode, const QString &aReplyId)
{
    db::Query q(Database, QStringLiteral("select * from QueryBarcodes where ReplyId = :ReplyId order by Cod"));
    q.bind("ReplyId", aReplyId);
    if (q.next())
        fillQueryBarcode(q, QueryBarcode);
}

// Loads the whole record and saves it with OnlyBarcode false, since Result is written only in that
// form and the other columns are rewritten along with it.
void TDBEGAISDataModule::SaveQueryBarcodeResult(const QString &FSRARID, const QString &aReplyId, const QString &aResult)
{
    TEGAISQueryBarcode query;
    // A load that finds nothing doesn't touch Cod, so this 0 is what marks an unknown reply id
    // below.
    query.Cod = 0;
    LoadQueryBarcode(query, aReplyId);
    if (query.Cod <= 0)
        return;
    query.EGAISResult = aResult;
    SaveQueryBarcode(FSRARID, query, false);
}

// Gives a mark only when the number points to exactly one. Repeated records of one mark count
// once, and a second different mark ends the search: 123 found only in A123 gives A123, found in
// A123 and B1234 it gives an empty string.
QString TDBEGAISDataModule::GetNewMarkOnNumber(const QString &aNumber)
{
    // The number is input: literal inside the pattern.
    db::Query q(Database, QStringLiteral("select distinct Mark from Marks where Mark like :Mask") + db::LikeEscape);
    q.bind("Mask", db::likeContains(aNumber));
    QString found;
    int count = 0;
    while (q.next()) {
        found = q[0].toString();
        if (++count > 1)
            return QString();
    }
    return count == 1 ? found : QString();
}

// The first RegID stays: documents that already have one are skipped, so a repeated reply changes
// nothing.
void TDBEGAISDataModule::UpdateRegId(const QString &aReplyId, const QString &aRegId)
{
    Database.exec(QStringLiteral("update Docs set RegID = :RegID where replyId = :replyId and (RegID is null or RegID = '')"),
                  {{QStringLiteral("RegID"), aRegId}, {QStringLiteral("replyId"), aReplyId}});
}

namespace {
// A missing flag counts as not sent. The outer brackets are needed because the text is joined on
// with "and": without them the "or" would let in documents of any FSRARID or date whose flag is
// false.
const QString NotSended = QStringLiteral("(Docs.SendedOffice is null or Docs.SendedOffice = CAST(0 as BOOL))");

} // namespace

db::Query TDBEGAISDataModule::GetQueryBarcodesQuery(const QString &FSRARID)
{
    db::Query q(Database, QStringLiteral("select * from QueryBarcodes where FSRARID = :FSRARID order by DocDate desc, Cod desc"));
    q.bind("FSRARID", FSRARID);
    return q;
}

// aRow is written only when a source has the mark. Within a source the last record wins, so the
// descending sort picks the lowest Status: given Status 2 with form B1 and Status 1 with B2 and
// B3, the row gets B3.
bool TDBEGAISDataModule::FillRowByMark(const QString &aMark, TEGAISRow &aRow)
{
    // No column of EGAISProducts is read; its join drops marks whose party has no product record,
    // and these go on to TTNMarks.
    for (const QString &sql :
         {QStringLiteral("select Party.FormARegID, Party.FormBRegID from Marks join Party on Party.FormBRegID = Marks.FormBRegID "
                         "join EGAISProducts on EGAISProducts.Cod = Party.ProductCod where Marks.Mark = :Mark "
                         "order by Marks.Status desc, Party.FormBRegID"),
          QStringLiteral("select FormARegID, FormBRegID from TTNMarks where Mark = :Mark")}) {
        db::Query q(Database, sql);
        q.bind("Mark", aMark);
        bool any = false;
        QString a, b;
        while (q.next()) {
            any = true;
            a = q[0].toString();
            b = q[1].toString();
        }
        if (any) {
            aRow.ARegID = a;
            aRow.BRegID = b;
            return true;
        }
    }
    return false;
}

// TTNRows comes first because it also gives price, TTN number and TTN date. The fallback to Party
// leaves those three as they were. False means neither source has the form, and aRow is unchanged.
bool TDBEGAISDataModule::FillRowByFormB(const QString &aFormB, TEGAISRow &aRow)
{
    {
        db::Query q(Database, QStringLiteral("select TTNRows.FormARegID, TTNRows.FormBRegID, TTNRows.Price, TTN.TTNNum, TTN.TTNDate, "
                                             "EGAISProducts.AlcCod, Party.EGAISFixDate, Party.EGAISFixNumber, Party.OriginalTTNDate, "
                                             "Party.OriginalTTNNumber, Party.BottlingDate from TTNRows join TTN on TTN.Cod = TTNRows.TTNCod "
                                             "join EGAISProducts on EGAISProducts.Cod = TTNRows.ProductCod left join Party on "
                                             "Party.FormBRegID = TTNRows.FormBRegID where TTNRows.FormBRegID = :FormB order by TTNRows.Cod"));
        q.bind("FormB", aFormB);
        bool any = false;
        while (q.next()) {
            any = true;
            aRow.ARegID = q["FormARegID"].toString();
            aRow.BRegID = q["FormBRegID"].toString();
            aRow.EGAISFixNumber = q["EGAISFixNumber"].toString();
            aRow.EGAISFixDate = readDate(q["EGAISFixDate"].value());
            aRow.OriginalTTNNumber = q["OriginalTTNNumber"].toString();
            aRow.OriginalTTNDate = readDate(q["OriginalTTNDate"].value());
            aRow.BottlingDate = readDate(q["BottlingDate"].value());
            aRow.Product.AlcCod = q["AlcCod"].toString();
            aRow.TTNNumber = q["TTNNum"].toString();
            aRow.TTNDate = readDate(q["TTNDate"].value());
            // Price is the exception to the overwriting: one already in aRow stays, otherwise the
            // first one found is kept. With an unset price and records at 120 and 150, the row
            // gets 120 while its other fields come from the second record.
            if (aRow.Price == Currency())
                aRow.Price = q["Price"].toCurrency();
            // Only the last row counts: the loop keeps overwriting.
        }
        if (any)
            return true;
    }
    db::Query q(Database, QStringLiteral("select Party.FormARegID, Party.FormBRegID, Party.OriginalTTNNumber, Party.OriginalTTNDate, "
                                         "EGAISProducts.AlcCod, Party.EGAISFixNumber, Party.EGAISFixDate, Party.BottlingDate from Party "
                                         "join EGAISProducts on EGAISProducts.Cod = Party.ProductCod where Party.FormBRegID = :FormB"));
    q.bind("FormB", aFormB);
    bool any = false;
    while (q.next()) {
        any = true;
        aRow.ARegID = q["FormARegID"].toString();
        aRow.BRegID = q["FormBRegID"].toString();
        aRow.OriginalTTNNumber = q["OriginalTTNNumber"].toString();
        aRow.OriginalTTNDate = readDate(q["OriginalTTNDate"].value());
        aRow.Product.AlcCod = q["AlcCod"].toString();
        aRow.EGAISFixNumber = q["EGAISFixNumber"].toString();
        aRow.EGAISFixDate = readDate(q["EGAISFixDate"].value());
        aRow.BottlingDate = readDate(q["BottlingDate"].value());
    }
    return any;
}

// A mark in an inventory that isn't accepted yet doesn't count, so InventCheckMark can refuse a
// mark that is still unchecked here. Neither query looks at FSRARID.
bool TDBEGAISDataModule::isMarkChecked(const QString &aMark)
{
    {
        db::Query q(Database, QStringLiteral("select TTNMarks.Mark from TTNMarks join TTNRows on TTNRows.Cod = TTNMarks.RowCod "
                                             "join TTN on TTN.Cod = TTNRows.TTNCod where TTNMarks.Mark = :Mark and "
                                             "TTNMarks.Checked = CAST(1 as BOOL) and TTN.EGAISStatusCod = 2 and exists "
                                             "(select 1 from Docs where Docs.TTNCod = TTN.Cod)"));
        q.bind("Mark", aMark);
        if (q.next())
            return true;
    }
    db::Query q(Database, QStringLiteral("select InventMarks.Mark from InventMarks join Invent on Invent.Cod = InventMarks.InventCod "
                                         "where InventMarks.Mark = :Mark and Invent.Accepted = CAST(1 as BOOL)"));
    q.bind("Mark", aMark);
    return q.next();
}

// Rebuilds the rests of a day from stored documents, DocType 5 for Registr 1 and DocType 17 for
// Registr 2, using the first document found for each. True means at least one document was found,
// even if its XML was missing and nothing was saved.
bool TDBEGAISDataModule::LoadRestsOnDate(const QString &FSRARID, const QDateTime &aDate)
{
    bool found = false;
    for (const auto &[type, registr] : {std::pair{5, 1}, std::pair{17, 2}}) {
        TEGAISDOCPtr doc;
        {
            // The block ends the read query before SaveRests writes; doc is declared outside to
            // outlive it.
            db::Query q = GetDocsQuery(FSRARID, type, -1, {}, true, aDate, aDate);
            if (!q.next())
                continue;
            doc = LoadDoc(q);
        }
        found = true;
        auto *rests = dynamic_cast<TEGAISRests *>(doc.get());
        if (!rests)
            continue;
        if (rests->XML.isEmpty()) {
            const QString file = rests->GetXMLFileName();
            if (!file.isEmpty())
                rests->LoadXML(file);
        }
        if (rests->XML.isEmpty())
            continue;   // neither stored nor on disk: nothing to restore
        rests->Parse();
        UpdateDocRowsInfo(*rests);
        rests->Registr = registr;
        SaveRests(FSRARID, *rests, registr);
    }
    return found;
}

// Hands over the newest unsent document of the type; those of the current day wait until the next.
bool TDBEGAISDataModule::GetUnsendedRests(const QString &FSRARID, int DocType, TEGAISDOCPtr &Doc)
{
    // Keys and days are collected first so that SetDocSendedOffice runs after the select has
    // ended.
    std::vector<std::pair<int, QDate>> rows;
    {
        db::Query q(Database, QStringLiteral("select ") + DocsColumns +
                                  QStringLiteral(" from Docs where Docs.FSRARID = :FSRARID and Docs.DocType = :DocType and "
                                                 "Docs.DocDate < :Today and ") +
                                  NotSended + QStringLiteral(" order by Docs.DocDate desc, Docs.Cod desc"));
        q.bind("FSRARID", FSRARID).bind("DocType", DocType).bind("Today", dayStart(DateTimeUtils::Now()));
        while (q.next()) {
            if (rows.empty())
                Doc = LoadDoc(q);
            rows.emplace_back(q["Cod"].toInt(), readDate(q["DocDate"].value()).date());
        }
    }
    if (rows.empty())
        return false;
    // The other replies of that day are superseded: never passed on.
    for (size_t i = 1; i < rows.size() && rows[i].second == rows[0].second; ++i)
        SetDocSendedOffice(rows[i].first);
    return true;
}

// Runs from the oldest document to the newest, both date bounds included. Empty DocTypes means
// every type, and a Limit of 0 or less means no limit. The left joins keep documents that have no
// TTN or shipper.
db::Query TDBEGAISDataModule::GetUnsendedDocQuery(const QString &FSRARID, const std::vector<int> &DocTypes, int Limit,
                                                  const QDateTime &FromDate, const QDateTime &ToDate)
{
    QString sql = QStringLiteral("select ") + DocsColumns + QStringLiteral(", ") + TTNColumns +
                  QStringLiteral(", EGAISContragents.ShortName as ShipperName, EGAISContragents.INN, EGAISContragents.KPP "
                                 "from Docs left join TTN on ") + TTNOfDoc + QStringLiteral(" left join EGAISContragents on "
                                 "EGAISContragents.Cod = TTN.ShipperCod where Docs.FSRARID = :FSRARID and "
                                 "Docs.DocDate between :FromDate and :ToDate and ") +
                  NotSended;
    if (!DocTypes.empty())
        sql += QStringLiteral(" and Docs.DocType in (") + typeList(DocTypes) + u')';
    sql += QStringLiteral(" order by Docs.DocDate, Docs.Cod");
    if (Limit > 0)
        sql += QStringLiteral(" limit ") + QString::number(Limit);
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID).bind("FromDate", FromDate).bind("ToDate", ToDate);
    return q;
}

bool TDBEGAISDataModule::GetUnsendedDoc(const QString &FSRARID, const std::vector<int> &DocTypes, TEGAISDOCPtr &Doc,
                                        const QDateTime &FromDate, const QDateTime &ToDate)
{
    db::Query q = GetUnsendedDocQuery(FSRARID, DocTypes, 1, FromDate, ToDate);
    if (!q.next())
        return false;
    Doc = LoadDoc(q);
    return true;
}

// Goes by the flag on the TTN, not the one on the document, and takes the newest first, unlike
// GetUnsendedDoc.
bool TDBEGAISDataModule::GetUnsendedTTN(const QString &FSRARID, TEGAISDOCPtr &aDoc)
{
    db::Query q(Database, QStringLiteral("select ") + DocsColumns + QStringLiteral(", ") + TTNColumns +
                              QStringLiteral(" from Docs join TTN on ") + TTNOfDoc + QStringLiteral(" where Docs.DocType = 0 and "
                                             "Docs.FSRARID = :FSRARID and TTN.EGAISStatusCod = 2 and Docs.DocDate < :Today and "
                                             "(TTN.TTNSendedOffice is null or TTN.TTNSendedOffice = CAST(0 as BOOL)) "
                                             "order by Docs.DocDate desc, Docs.Cod desc limit 1"));
    q.bind("FSRARID", FSRARID).bind("Today", dayStart(DateTimeUtils::Now()));
    if (!q.next())
        return false;
    aDoc = LoadDoc(q);
    return true;
}

int TDBEGAISDataModule::GetNotConfirmedTTNDays(const QString &FSRARID)
{
    db::Query q(Database, QStringLiteral("select min(TTN.TTNDate) from TTN where TTN.StatusCod = 0 and exists (select 1 from Docs "
                                         "where Docs.DocType = 0 and ") + TTNOfDoc + QStringLiteral(" and Docs.FSRARID = :FSRARID)"));
    q.bind("FSRARID", FSRARID);
    // min() over no records still yields one record holding NULL, which is no valid date, so the
    // result is 0 when no TTN is waiting.
    const QDateTime oldest = q.scalar().toDateTime();
    if (!oldest.isValid())
        return 0;
    return int(DateTimeUtils::daysBetween(DateTimeUtils::Now(), oldest));
}
