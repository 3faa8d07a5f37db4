/*
 * Builds the text of one shift in two passes: the codes of its checks are collected from a list
 * query, then each check is loaded by its code and its rows become lines. Exceptions are caught
 * separately around the loading of a check and around the making of a line, so a bad record costs
 * only itself. The heading is added before anything is read, so a shift without rows still gives
 * that one line.
 */
#include "backoffice/shiftcsvwriter.h"

#include "backoffice/csvtext.h"
#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/log.h"

#include <exception>
#include <vector>

namespace {
QString statusText(TCheckStatus s)
{
    switch (s) {
    case csCanceled: return QStringLiteral("canceled");
    case csDone: return QStringLiteral("done");
    default: return QStringLiteral("other");
    }
}

QString typeText(TCheckType t)
{
    switch (t) {
    case ctSale: return QStringLiteral("sale");
    case ctReturn: return QStringLiteral("return");
    case ctOpenBottle: return QStringLiteral("openbottle");
    case ctOpenSession: return QStringLiteral("opensession");
    case ctCloseSession: return QStringLiteral("closesession");
    default: return QStringLiteral("other");
    }
}
} // namespace

QByteArray TShiftCSVWriter::Build(TDBKassaDataModule &db, const TFRSerial &FRSerial, int Num)
{
    const QString tag = QStringLiteral("ExportCSV");
    TCsvText csv;
    csv.AddLine({"N", "DocNumber", "Date", "Time", "status", "CheckType", "RowNum", "ExtCod", "Barcode", "AM", "Price",
                 "Quantity", "Summa", "EGAIS_response"});
    std::vector<int> cods;
    {
        // The inner block ends the list query before LoadCheck starts reading from the same db;
        // only the plain codes outlive it.
        db::Query q = db.GetCheckListQuery(FRSerial, Num, csAll, false);
        while (q.next())
            cods.push_back(q["Cod"].toInt());
    }
    int n = 0;
    for (const int cod : cods) {
        TCheck check;
        try {
            // A check that LoadCheck answers with false is passed over without a log entry; only
            // an exception is logged.
            if (!db.LoadCheck(cod, check, QStringLiteral("111"), false))
                continue;
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Чек %1 пропущен: %2").arg(cod).arg(QString::fromUtf8(e.what())), tag);
            continue;
        }
        for (const auto &r : check.Rows) {
            if (r->Deleted)
                continue;
            try {
                // The whole line is put together before it is added, so a row that throws while
                // its values are converted leaves no partial line. The first field numbers the
                // lines of the shift, while Order is the row's own number.
                const QStringList line{QString::number(n + 1),
                                       QString::number(check.DocNumber),
                                       check.DocDate.toString(QStringLiteral("dd.MM.yy")),
                                       check.DocDate.toString(QStringLiteral("HH:mm:ss")),
                                       statusText(check.Status),
                                       typeText(check.CheckType),
                                       QString::number(r->Order),
                                       r->ExtCod,
                                       r->Barcode,
                                       r->AM,
                                       r->Price().toString(2),
                                       QString::number(r->Quantity(), 'f', 3),
                                       r->Summa().toString(2),
                                       check.Response};
                csv.AddLine(line);
                // Counted only after the line was added, so a failed row leaves no gap: if the
                // eighth row throws, the next good one becomes number 8.
                ++n;
            } catch (const std::exception &e) {
                Log().Error(QStringLiteral("Строка %1 чека %2 пропущена: %3")
                                .arg(r->Order)
                                .arg(check.DocNumber)
                                .arg(QString::fromUtf8(e.what())),
                            tag);
            }
        }
    }
    return csv.Bytes();
}
