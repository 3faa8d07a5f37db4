/*
 * Formats the sums, quantities and percents of a receipt for display. CalcLine joins a row's
 * quantity, price and discount, using the same trimming for the quantity and the percent.
 */
#include "sale/checkviewtext.h"

#include "catalog/checkrow.h"
#include "core/utils.h"

namespace {

QString trimmed(double v, int decimals)
{
    QString s = QString::number(v, 'f', decimals);
    // Zeros are cut only behind a point, so 2.500 becomes 2.5 and 2.000 becomes 2, while a plain
    // 100 stays whole. A tiny negative such as -0.0001 ends as "-0" and is returned as "0".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

namespace CheckViewText {

void SplitSumma(Currency summa, QString &roubles, QString &kopecks)
{
    const QString text = summa.toString(2);   // "-1234567.80"
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? text : text.left(dot);
    // The sign is taken off so that GroupDigits sees digits only, then put back. It comes from the
    // text, so -0.50 keeps its minus as "-0" and ".50".
    const bool negative = whole.startsWith(QLatin1Char('-'));
    if (negative)
        whole.remove(0, 1);
    roubles = (negative ? QStringLiteral("-") : QString()) + GroupDigits(whole);
    kopecks = dot < 0 ? QStringLiteral(".00") : text.mid(dot);
}

QString Quantity(double value) { return trimmed(value, 3); }
QString Percent(double value) { return trimmed(value, 2); }

QString CalcLine(const TCheckRow &row, bool vertical)
{
    const QString head = Quantity(row.Quantity()) + QStringLiteral(" * ") + row.Price().toString(2);
    const Currency discount = row.DiscountSumma();
    if (discount > Currency())
        return head + QStringLiteral(" - ") + discount.toString(2) + QStringLiteral("(") + Percent(row.DiscountProc())
               + QStringLiteral("%) =");
    // A negative discount is a markup: it is negated and shown after a plus, so -1.00 reads "+
    // 1.00".
    if (discount < Currency()) {
        if (vertical)
            return head + QStringLiteral(" + ") + (-discount).toString(2) + QStringLiteral(" =");
        return head + QStringLiteral(" + ") + (-discount).toString(2) + QStringLiteral("(")
               + Percent(-row.DiscountProc()) + QStringLiteral("%) =");
    }
    return head + QStringLiteral(" =");
}

} // namespace CheckViewText
