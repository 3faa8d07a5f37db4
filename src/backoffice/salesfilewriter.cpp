/*
 * Builds the lines of a shift's sales file and leaves the records themselves to virtual methods.
 * Lines is the shared buffer: Run may fill it with the old file's lines, writeShift adds the
 * header and goes through the checks, and linesBytes turns the result into bytes. Num, Counter and
 * CloseWritten start afresh with each shift, so a range passed through Append counts its records
 * per shift.
 */
#include "backoffice/salesfilewriter.h"

#include "backoffice/exchangedatamodule.h"
#include "backoffice/jsontextwriter.h"
#include "backoffice/productobjectwriter.h"
#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/productinfo.h"
#include "core/atomicfile.h"

#include <QFile>
#include <cmath>
#include <stdexcept>
#include <vector>

TSalesFileWriter::TSalesFileWriter(TExchangeDataModule &aExchange) : Ex(aExchange) {}

QString TSalesFileWriter::Money(const Currency &value)
{
    return value.toString(2);
}

QString TSalesFileWriter::Qty(double value)
{
    const QString s = QString::number(value, 'f', 3);
    // A value such as -0.0004 prints as a negative zero, which is replaced here.
    return s == QLatin1String("-0.000") ? QStringLiteral("0.000") : s;
}

QString TSalesFileWriter::Date(const QDateTime &value)
{
    return value.toString(QStringLiteral("dd.MM.yyyy"));
}

QString TSalesFileWriter::Time(const QDateTime &value)
{
    return value.toString(QStringLiteral("HH:mm:ss"));
}

namespace {
const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Returns the lines without byte-order mark and line ends. A file whose first line is not "#"
// gives an empty list, so Run treats it as having no kept lines.
QStringList loadLines(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Не удалось открыть файл %1: %2").arg(fileName, f.errorString()).toStdString());
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // The line feed that ends the last line leaves an empty piece after the split; kept, it would
    // become a blank line before the new records.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (lines.isEmpty() || lines.first() != QLatin1String("#"))
        lines.clear();
    return lines;
}
} // namespace

void TSalesFileWriter::Run(const TFRSerial &FRSerial, int aNum, bool RewriteFile, bool Operative, const QString &FileName)
{
    Lines.clear();
    if (keepsLines(RewriteFile, Operative) && QFile::exists(FileName))
        Lines = loadLines(FileName);
    writeShift(FRSerial, aNum, Operative, !Lines.isEmpty());
    AtomicFile::save(FileName, ByteOrderMark + linesBytes());
}

void TSalesFileWriter::Append(AtomicFile &Out, const TFRSerial &FRSerial, int aNum, bool First)
{
    Lines.clear();
    if (First)
        Out.write(ByteOrderMark);
    // After the first shift the file holds lines: no kept lines only for it.
    writeShift(FRSerial, aNum, false, !First);
    Out.write(linesBytes());
    Lines.clear();
}

QByteArray TSalesFileWriter::linesBytes() const
{
    QByteArray bytes;
    for (const QString &l : Lines) {
        bytes += l.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

void TSalesFileWriter::writeShift(const TFRSerial &FRSerial, int aNum, bool Operative, bool keptLines)
{
    Num = aNum;
    Counter = 0;
    CloseWritten = false;
    TDBKassaDataModule &db = Ex.DB();
    struct Item {
        int cod, type, status;
        QDateTime date;
    };
    // The list is read to its end and the query destroyed before the checks are loaded one by one
    // through the same data module.
    std::vector<Item> items;
    {
        db::Query q = db.GetCheckListQuery(FRSerial, Num, csDone, false);
        while (q.next())
            items.push_back({q["Cod"].toInt(), q["CheckTypeCod"].toInt(), q["StatusCod"].toInt(), q["DocDate"].toDateTime()});
    }
    if (addsHeader(Operative, keptLines))
        Lines << QStringLiteral("#") << QString::number(Ex.ExchangeOptions.KKMNumber) << QString::number(Num);
    for (const Item &it : items) {
        // A check skipped here stays in items, so it can still cause and date the closing record
        // below.
        if (it.type == ctOpenBottle || it.status != csDone)
            continue;
        TCheck check;
        if (!db.LoadCheck(it.cod, check, Ex.ExchangeOptions.ProductTypes, Ex.ExchangeOptions.OnlyImportedProduct))
            continue;
        if (check.CheckType == ctOpenSession)
            openSession(check);
        else if (check.CheckType == ctCloseSession) {
            closeSession(check.DocDate);
            CloseWritten = true;
        } else if (!check.Rows.empty())
            document(check);
    }
    // A shift with checks but no close-shift check among those loaded gets its closing record
    // here; a shift without checks gets none.
    if (!items.empty() && !CloseWritten) {
        // Dated as the last check of the list, loaded or not.
        closeSession(items.back().date);
        CloseWritten = true;
    }
}

void TSalesFileWriter::record(const QStringList &fields)
{
    // Counts after the caller has built the fields, so during the first record Counter is still 0.
    // Header and product lines go into Lines directly and are not counted.
    ++Counter;
    Lines << fields.join(QLatin1Char(';'));
}

void TSalesFileWriter::describe(TCheckRow &row)
{
    const TExchangeParams &o = Ex.ExchangeOptions;
    // One option describes every row; the other only a row where neither the row nor its card has
    // an exchange code.
    if (!o.ExportCreatedProductAlways &&
        !(o.ExportCreatedProduct && row.ExchangeCod.isEmpty() && row.Product.ExchangeCod.isEmpty()))
        return;
    // A copy, so the codes loaded below do not end up in the check's own row.
    TProduct product = row.Product;
    Ex.DB().LoadProductAlcCodes(product, true);
    Ex.DB().LoadProductBarcodes(product);
    // The code sold in this row may be missing from the card's list; it is added once, without a
    // duplicate.
    if (!row.AlcCode.isEmpty() && !product.AlcCodes.contains(row.AlcCode))
        product.AlcCodes << row.AlcCode;
    TProductInfo info;
    ProductToProductInfo(info, product, true);
    TJsonTextWriter out;
    TProductObjectWriter::Write(out, info);
    Lines << QString::fromUtf8(out.Text());
}
