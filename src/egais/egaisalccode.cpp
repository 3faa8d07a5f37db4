/*
 * Finds the alcohol code of a mark. The mark is trimmed first; one of 68 characters is decoded by
 * reading a slice as a base 36 number and writing it in decimal, any other length is passed to the
 * look-up in trimmed form.
 */
#include "egais/egaisalccode.h"

#include <stdexcept>

namespace {

// Small and capital letters count the same. A blank inside the slice is a bad digit and throws,
// since trimming works on the ends only.
int DigitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    throw std::runtime_error("Незарегистрированная цифра");
}

// At most 12 base-36 digits reach here, which stay below 2^63.
qint64 BaseToDecimal(const QString &digits, int base)
{
    qint64 value = 0;
    for (QChar ch : digits)
        value = value * base + DigitValue(ch);
    return value;
}

// Takes values from 0 up; the loop runs at least once, so 0 gives "0" and not an empty text.
QString DecimalToBase(qint64 value, int base)
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString result;
    do {
        result.prepend(QLatin1Char(alphabet[value % base]));
        value /= base;
    } while (value != 0);
    return result;
}

QString PadLeftZeros(QString text, int length)
{
    if (text.size() < length)
        text.prepend(QString(length - text.size(), QLatin1Char('0')));
    return text;
}

// Blanks and control characters at both ends, as a scanner leaves them.
QString TrimControls(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

} // namespace

QString AlcCodeFromMark(const QString &AM, IAlcCodeByMark *Lookup)
{
    const QString m = TrimControls(AM);
    if (m.size() == 68) {
        // Both slices end at the same character. The shorter one skips position 7, which is "0" in
        // that case, so the number is the same. For example, digits ending in "1Z" after zeros
        // give 1 * 36 + 35 = 71, padded to 19 places.
        const QString digits = m.mid(3, 5) != QLatin1String("00000") ? m.mid(7, 12) : m.mid(8, 11);
        return PadLeftZeros(DecimalToBase(BaseToDecimal(digits, 36), 10), 19);
    }
    return Lookup ? Lookup->GetAlcCodeByMark(m) : QString();
}
