#pragma once

#include <QString>
#include <QMetaType>
#include <cstdint>
#include <compare>

// Money: a signed 64-bit count of ten-thousandths of a rouble. Never a double
// in storage; doubles appear only where a price is multiplied by a quantity,
// and the result comes back through fromDouble (rule C: nearest 1/10000, ties
// to even).
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromUnits(int64_t units) { return fromRaw(units * Scale); }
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
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    friend Currency operator+(Currency a, Currency b) { return fromRaw(a.m_raw + b.m_raw); }
    friend Currency operator-(Currency a, Currency b) { return fromRaw(a.m_raw - b.m_raw); }

private:
    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
