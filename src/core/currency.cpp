/*
 * Converts money to and from doubles and text, and rounds it, working on the raw count of
 * ten-thousandths. Parsing and rounding work on the magnitude and put the sign back last, which
 * the symmetric range allows. Conversions from floating point and rounding throw when the result
 * does not fit, while tryParse reports false. The error messages format amounts through
 * toPlainString, which must therefore not throw range errors itself.
 */
#include "core/currency.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

void Currency::throwOutOfRange(const QString &value)
{
    throw std::range_error(
        QStringLiteral("Денежная сумма %1 вне допустимого диапазона (от -922337203685477.5807 до 922337203685477.5807)")
            .arg(value)
            .toStdString());
}

void Currency::throwOutOfRange(int64_t a, char op, int64_t b)
{
    throwOutOfRange(unchecked(a).toPlainString() + QLatin1Char(' ') + QLatin1Char(op) + QLatin1Char(' ') +
                    unchecked(b).toPlainString());
}

// One comparison, which also refuses NaN; the bound is an exact power of two
// and excludes -2^63, so the range stays symmetric.
Currency Currency::fromDouble(double value)
{
    const double raw = std::nearbyint(value * Scale);   // FE_TONEAREST: ties to even
    if (!(std::fabs(raw) < 0x1p63)) [[unlikely]]
        throwOutOfRange(QString::number(value, 'g', QLocale::FloatingPointShortest));
    // Exact: raw is already a whole number and below 2^63 in magnitude.
    return unchecked(static_cast<int64_t>(raw));
}

Currency Currency::fromExtended(long double value)
{
    const long double raw = std::nearbyintl(value * Scale);   // ties to even, as fromDouble
    if (!(std::fabs(raw) < 0x1p63L)) [[unlikely]]
        throwOutOfRange(QString::number(static_cast<double>(value), 'g', QLocale::FloatingPointShortest));
    return unchecked(static_cast<int64_t>(raw));
}

// out is written only on success, so a caller's default survives bad text.
bool Currency::tryParse(const QString &text, Currency &out)
{
    const QStringView s = QStringView(text).trimmed();   // no copies: settings read money often
    if (s.isEmpty())
        return false;
    bool negative = false;
    int i = 0;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    int64_t whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    bool roundUp = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '.' || c == ',') {
            if (seenPoint)
                return false;
            seenPoint = true;
            continue;
        }
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        seenDigit = true;
        const int d = c.unicode() - '0';
        if (!seenPoint) {
            // The checked arithmetic refuses a whole part too long for 64 bits instead of
            // wrapping.
            if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, d, &whole))
                return false;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == 4) {
            // Digits after the fifth decimal are still checked to be digits but do not affect the
            // value.
            roundUp = d >= 5;   // half away from zero on the fifth decimal
            ++fracDigits;
        }
    }
    if (!seenDigit)
        return false;
    // Fills up to four decimals: "1.5" has frac 5, which becomes 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    // Out of range is not a number of ours: false, as for any other text.
    int64_t raw = 0;
    // "1.23456" gives 10000 + 2345 + 1 = 12346. The carry may reach the whole part: "0.99995"
    // gives 10000, exactly one rouble.
    if (__builtin_mul_overflow(whole, Scale, &raw) || __builtin_add_overflow(raw, frac + (roundUp ? 1 : 0), &raw))
        return false;
    out = unchecked(negative ? -raw : raw);
    return true;
}

Currency Currency::fromString(const QString &text)
{
    return fromString(text, Currency());
}

Currency Currency::fromString(const QString &text, Currency fallback)
{
    Currency c;
    return tryParse(text, c) ? c : fallback;
}

Currency Currency::roundTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
    // The step is the raw size of the last decimal kept: 100 for two decimals, 10000 for none.
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const int64_t a = m_raw < 0 ? -m_raw : m_raw;
    int64_t r = a / step * step;
    // Raw 12350 at step 100 leaves 50 over 12300 and goes up to 12400; -12350 becomes -12400. The
    // addition runs only when rounding up, and near MaxRaw it can overflow.
    if (a - r >= step / 2 && __builtin_add_overflow(r, step, &r)) [[unlikely]]
        throwOutOfRange(toPlainString());
    return unchecked(m_raw < 0 ? -r : r);
}

QString Currency::toString(int decimals) const
{
    const Currency r = roundTo(decimals);
    const int64_t a = r.m_raw < 0 ? -r.m_raw : r.m_raw;
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        // Padded to four digits, or raw 10500 would read 1.5000 instead of 1.0500.
        const QString frac = QStringLiteral("%1").arg(a % Scale, 4, 10, QChar('0'));
        s += '.' + frac.left(std::min(decimals, 4));
        for (int i = 4; i < decimals; ++i)
            s += '0';
    }
    // The sign comes from the rounded value, so -0.001 with two decimals prints 0.00 without a
    // minus.
    return r.m_raw < 0 ? '-' + s : s;
}

QString Currency::toPlainString() const
{
    // With four decimals roundTo returns at once, so formatting an amount for a range error cannot
    // raise another one.
    QString s = toString(4);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}
