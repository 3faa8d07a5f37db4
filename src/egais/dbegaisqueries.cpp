#include "egais/dbegaisdatamodule.h"

#include "core/db/sqltext.h"
#include "core/db/transaction.h"
#include "egais/dbegaissupport.h"

using namespace egaisdb;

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

void TDBEGAISDataModule::SaveQueryBarcodeResult(const QString &FSRARID, const QString &aReplyId, const QString &aResult)
{
    TEGAISQueryBarcode query;
    query.Cod = 0;
    LoadQueryBarcode(query, aReplyId);
    if (query.Cod <= 0)
        return;
    query.EGAISResult = aResult;
    SaveQueryBarcode(FSRARID, query, false);
}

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

void TDBEGAISDataModule::UpdateRegId(const QString &aReplyId, const QString &aRegId)
{
    Database.exec(QStringLiteral("update Docs set RegID = :RegID where replyId = :replyId and (RegID is null or RegID = '')"),
                  {{QStringLiteral("RegID"), aRegId}, {QStringLiteral("replyId"), aReplyId}});
}
