/*
 * Cuts a scanned old-style mark into its fields by fixed positions.
 */
#include "sale/querymarkcode.h"

std::optional<TUnreadableMarkFields> ParseUnreadableMarkCode(const QString &Code)
{
    QString code = Code;
    code.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    if (code.size() < 15 || code[3] != QLatin1Char('-'))
        return std::nullopt;
    TUnreadableMarkFields f;
    f.MarkType = code.left(3);
    f.Rank = code.mid(4, 3);
    // Type 101 takes 9 characters, 203 takes 8; non-numeric types convert to 0 and take 9.
    f.Number = code.mid(7, f.MarkType.toInt() > 200 ? 8 : 9);
    return f;
}
