/*
 * Checks that Currency, a 64-bit count of ten-thousandths, raises std::range_error instead of
 * wrapping round when a value leaves its range. One table feeds conversions, arithmetic and
 * rounding at both ends of the range through a single loop, which expects either a raw value or an
 * error text naming the value. A second test does the same for parsing, where a refusal is a false
 * result and not an exception, and then prints both limits.
 */
#include "core/currency.h"
#include "core/utils.h"
#include "kit/printers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The largest raw value, 922337203685477.5807 in units. The lower limit is -Max and not the
// int64_t minimum, so negating any valid amount stays in range.
constexpr int64_t Max = Currency::MaxRaw;
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Either the raw value or the range error, whose text names the value.
struct Case {
    const char *name;
    // A plain function pointer, which a lambda without captures converts to. The conversion thus
    // runs inside the test's try block; a stored Currency would throw while the table is being
    // built, before any test starts.
    Currency (*convert)();
    bool fits;
    int64_t raw;          // when it fits
    // Only part of the message is compared, so this may be the beginning of the number, as in the
    // extended rows.
    const char *shown;    // in the message when it does not
};

const Case cases[] = {
    // Doubles: 922337203685477.5 is the last double below the top, the next one is out.
    {"double zero", [] { return Currency::fromDouble(0.0); }, true, 0, nullptr},
    {"double top", [] { return Currency::fromDouble(922337203685477.5); }, true, 9223372036854774784, nullptr},
    {"double above top", [] { return Currency::fromDouble(922337203685477.625); }, false, 0, "922337203685477.6"},
    {"double bottom", [] { return Currency::fromDouble(-922337203685477.5); }, true, -9223372036854774784, nullptr},
    // Exactly -2^63 ten-thousandths: representable in int64_t, but the range is symmetric.
    {"double below bottom", [] { return Currency::fromDouble(-922337203685477.625); }, false, 0, "-922337203685477.6"},
    {"double 1e15", [] { return Currency::fromDouble(1e15); }, false, 0, "1e+15"},
    {"double -1e300", [] { return Currency::fromDouble(-1e300); }, false, 0, "-1e+300"},
    {"double NaN", [] { return Currency::fromDouble(Nan); }, false, 0, "nan"},
    {"double +inf", [] { return Currency::fromDouble(Inf); }, false, 0, "inf"},
    {"double -inf", [] { return Currency::fromDouble(-Inf); }, false, 0, "-inf"},
    // 80-bit values hold every raw value exactly.
    {"extended top", [] { return Currency::fromExtended(922337203685477.5L); }, true, 9223372036854775000, nullptr},
    {"extended above top", [] { return Currency::fromExtended(922337203685477.6L); }, false, 0, "922337203685477"},
    {"extended bottom", [] { return Currency::fromExtended(-922337203685477.5L); }, true, -9223372036854775000, nullptr},
    {"extended below bottom", [] { return Currency::fromExtended(-922337203685477.6L); }, false, 0, "-922337203685477"},
    {"extended NaN", [] { return Currency::fromExtended(std::nanl("")); }, false, 0, "nan"},
    {"extended +inf", [] { return Currency::fromExtended(std::numeric_limits<long double>::infinity()); }, false, 0, "inf"},
    // Whole units.
    {"units top", [] { return Currency::fromUnits(922337203685477); }, true, 9223372036854770000, nullptr},
    {"units above top", [] { return Currency::fromUnits(922337203685478); }, false, 0, "922337203685478"},
    {"units bottom", [] { return Currency::fromUnits(-922337203685477); }, true, -9223372036854770000, nullptr},
    {"units below bottom", [] { return Currency::fromUnits(-922337203685478); }, false, 0, "-922337203685478"},
    {"units int64 max", [] { return Currency::fromUnits(std::numeric_limits<int64_t>::max()); }, false, 0, "9223372036854775807"},
    {"raw bottom", [] { return Currency::fromRaw(-Max); }, true, -Max, nullptr},
    {"raw int64 min", [] { return Currency::fromRaw(-Max - 1); }, false, 0, "-922337203685477.5808"},
    // Arithmetic.
    {"sum to top", [] { return Currency::fromRaw(Max - 1) + Currency::fromRaw(1); }, true, Max, nullptr},
    {"sum above top", [] { return Currency::fromRaw(Max) + Currency::fromRaw(1); }, false, 0,
     "922337203685477.5807 + 0.0001"},
    {"difference to bottom", [] { return Currency::fromRaw(-Max + 1) - Currency::fromRaw(1); }, true, -Max, nullptr},
    {"difference below bottom", [] { return Currency::fromRaw(-Max) - Currency::fromRaw(1); }, false, 0,
     "-922337203685477.5807 - 0.0001"},
    {"add in place above top", [] { Currency c = Currency::fromRaw(Max); c += Currency::fromUnits(1); return c; }, false,
     0, "922337203685477.5807 + 1"},
    {"subtract in place below bottom",
     [] { Currency c = Currency::fromRaw(-Max); c -= Currency::fromUnits(1); return c; }, false, 0,
     "-922337203685477.5807 - 1"},
    {"negated top", [] { return -Currency::fromRaw(Max); }, true, -Max, nullptr},
    // Rounding up past the top.
    {"top to kopecks", [] { return Currency::fromRaw(Max).round2(); }, true, 9223372036854775800, nullptr},
    {"top to roubles", [] { return Currency::fromRaw(Max).roundTo(0); }, false, 0, "922337203685477.5807"},
    {"bottom to roubles", [] { return Currency::fromRaw(-Max).roundTo(0); }, false, 0, "-922337203685477.5807"},
    {"round sum up past top", [] { return RoundSum(Currency::fromRaw(Max), Currency::fromUnits(1), 1); }, false, 0,
     "922337203685477.5807"},
    {"round sum down at top", [] { return RoundSum(Currency::fromRaw(Max), Currency::fromUnits(1), -1); }, true,
     9223372036854770000, nullptr},
};

TEST(CurrencyRange, BoundariesOnBothSides)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fits) {
            // An error thrown here isn't caught by the loop, so it fails the test and the
            // remaining rows don't run.
            EXPECT_EQ(c.convert().raw(), c.raw);
            continue;
        }
        try {
            const Currency wrapped = c.convert();
            // Non-fatal, so the other rows are still checked; the raw value printed shows how the
            // result went wrong.
            ADD_FAILURE() << "no error, got " << wrapped.raw();
        } catch (const std::range_error &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Денежная сумма "))) << e.what();
            EXPECT_TRUE(message.contains(QStringLiteral("вне допустимого диапазона"))) << e.what();
            // For sums and differences the text holds both operands and the sign, as in
            // "922337203685477.5807 + 0.0001", because the result itself can't be expressed.
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.shown))) << e.what();
        }
    }
}

TEST(CurrencyRange, TextAcrossTheWholeRange)
{
    struct Text {
        const char *text;
        bool ok;
        int64_t raw;
    };
    // The fifth decimal is rounded before the range is checked: ...58074 becomes ...5807 and fits,
    // ...58075 becomes ...5808 and is refused.
    const Text texts[] = {
        {"922337203685477.5807", true, Max},
        {"-922337203685477.5807", true, -Max},
        {"922337203685477.5808", false, 0},
        {"-922337203685477.5808", false, 0},
        {"922337203685477.58074", true, Max},   // the fifth decimal rounds down
        {"922337203685477.58075", false, 0},   // and up past the top
        {"99999999999999999999", false, 0},
    };
    for (const Text &t : texts) {
        SCOPED_TRACE(t.text);
        // One unit below zero, raw -10000, is a value no row expects, so a refused text that still
        // wrote to the output would be noticed.
        Currency c = Currency::fromUnits(-1);
        EXPECT_EQ(Currency::tryParse(QString::fromLatin1(t.text), c), t.ok);
        EXPECT_EQ(c.raw(), t.ok ? t.raw : -Currency::Scale);   // untouched when refused
    }
    EXPECT_EQ(Currency::fromRaw(Max).toPlainString(), "922337203685477.5807");
    // Rounding to two decimals works at the very limit: .5807 prints as .58.
    EXPECT_EQ(Currency::fromRaw(-Max).toString(2), "-922337203685477.58");
}

} // namespace
