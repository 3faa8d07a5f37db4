/*
 * Turns the text of a marks file into accepted lines and a count of rejected ones, and writes
 * accepted lines back in the same field order.
 */
#include "egais/workplace/marksfile.h"

#include "core/barcodeutils.h"

#include <QStringList>

namespace {

// Compares with '0' to '9' directly, since QChar::isDigit would also accept the digits of other
// scripts.
bool NineteenDigits(const QString &s)
{
    if (s.size() != 19)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

TMarksFile ReadMarksFile(const QByteArray &Data)
{
    TMarksFile out;
    for (const QString &raw : QString::fromUtf8(Data).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u';');
        // value() gives an empty string for a missing field, so a short line can be read before
        // its size is tested.
        QString mark = fields.value(0).trimmed();
        const QString alc = fields.value(1).trimmed();
        if (fields.size() < 2 || !IsAlcoExciseMark(mark) || !NineteenDigits(alc)) {
            ++out.Skipped;
            continue;
        }
        out.Lines.push_back({mark, alc, fields.value(2).trimmed()});
    }
    return out;
}

QByteArray TMarksFile::ToCSV() const
{
    QByteArray out;
    for (const TMarksFileLine &l : Lines)
        out += (l.Mark + u';' + l.AlcCod + u';' + l.FormB + u'\n').toUtf8();
    return out;
}
