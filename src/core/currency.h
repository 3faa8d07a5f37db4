#pragma once

#include <QString>
#include <QMetaType>
#include <cstdint>
#include <compare>
#include <limits>

// Money: a signed 64-bit count of ten-thousandths of a rouble. Never a double
// in storage; doubles appear only where a price is multiplied by a quantity,
// and the result comes back through fromDouble (rule C: nearest 1/10000, ties
// to even).
//
// The range is symmetric: at most MaxRaw ten-thousandths either way (about
// 922 trillion roubles). Whatever would leave it (a conversion, a sum, a
// rounding) throws std::range_error with a Russian message; money never wraps.
class Currency {
public:
    static constexpr int64_t Scale = 10000;
    static constexpr int64_t MaxRaw = std::numeric_limits<int64_t>::max();

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw)
    {
        if (raw < -MaxRaw) [[unlikely]]
            throwOutOfRange(QStringLiteral("-922337203685477.5808"));
        return unchecked(raw);
    }
    static constexpr Currency fromUnits(int64_t units)
    {
        int64_t raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw)) [[unlikely]]
            throwOutOfRange(QString::number(units));
        return unchecked(raw);
    }
    static Currency fromDouble(double value);             // rule C
    // Rule C from the 80-bit intermediate values of the receipt arithmetic.
    static Currency fromExtended(long double value);
    // "12.34", "-0.5", "1,5"; false on anything else.
    static bool tryParse(const QString &text, Currency &out);
    static Currency fromString(const QString &text);   // zero when not a number
    static Currency fromString(const QString &text, Currency fallback);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    long double toExtended() const { return static_cast<long double>(m_raw) / Scale; }
    bool isZero() const { return m_raw == 0; }

    // Half away from zero to the given number of decimals (rules R2, R3).
    Currency roundTo(int decimals) const;
    Currency round2() const { return roundTo(2); }

    // Fixed decimals, '.' separator whatever the locale.
    QString toString(int decimals = 2) const;
    // Shortest exact text: "100000", "12.5", "0.0001".
    QString toPlainString() const;

    constexpr auto operator<=>(const Currency &) const = default;
    // The range is symmetric, so a negation cannot leave it.
    Currency operator-() const { return unchecked(-m_raw); }
    Currency &operator+=(Currency o) { m_raw = sum(m_raw, o.m_raw); return *this; }
    Currency &operator-=(Currency o) { m_raw = difference(m_raw, o.m_raw); return *this; }
    friend Currency operator+(Currency a, Currency b) { return unchecked(sum(a.m_raw, b.m_raw)); }
    friend Currency operator-(Currency a, Currency b) { return unchecked(difference(a.m_raw, b.m_raw)); }

    // The range error; the text names the value that did not fit.
    [[noreturn]] static void throwOutOfRange(const QString &value);

private:
    [[noreturn]] static void throwOutOfRange(int64_t a, char op, int64_t b);
    static constexpr Currency unchecked(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    // An overflow flag test beside each add (see bench/currency_bench).
    static int64_t sum(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r) || r < -MaxRaw) [[unlikely]]
            throwOutOfRange(a, '+', b);
        return r;
    }
    static int64_t difference(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r) || r < -MaxRaw) [[unlikely]]
            throwOutOfRange(a, '-', b);
        return r;
    }

    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
