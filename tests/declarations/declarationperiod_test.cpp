#include "declarations/declarationperiod.h"
#include "kit/printers.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(DeclarationPeriod, EachQuarterRunsFromItsFirstMidnightToTheNextOnes)
{
    const struct {
        const char *year;
        int quarter;
        QDate from, to;
    } cases[] = {
        {"2021", 0, {2021, 1, 1}, {2021, 4, 1}},  {"2021", 1, {2021, 4, 1}, {2021, 7, 1}},
        {"2021", 2, {2021, 7, 1}, {2021, 10, 1}}, {"2021", 3, {2021, 10, 1}, {2022, 1, 1}},
        {"2021", 7, {2021, 10, 1}, {2022, 1, 1}}, {"2021", -1, {2021, 10, 1}, {2022, 1, 1}},
        {"9999", 2, {9999, 7, 1}, {9999, 10, 1}},
    };
    for (const auto &c : cases) {
        const TDeclarationPeriod p(QString::fromLatin1(c.year), c.quarter);
        EXPECT_EQ(p.FromDate, QDateTime(c.from, QTime(0, 0))) << c.year << " " << c.quarter;
        EXPECT_EQ(p.ToDate, QDateTime(c.to, QTime(0, 0))) << c.year << " " << c.quarter;
    }
}

TEST(DeclarationPeriod, AYearThatIsNoYearIsRefused)
{
    for (const char *year : {"", "20x1", "0", "10000", "-5"}) {
        try {
            TDeclarationPeriod p(QString::fromLatin1(year), 1);
            ADD_FAILURE() << year;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Неверный год декларации: \"%1\"").arg(year));
        }
    }
    EXPECT_ANY_THROW(TDeclarationPeriod(QStringLiteral("9999"), 3));
}

TEST(DeclarationPeriod, AStoredQuarterIsBroughtIntoTheList)
{
    EXPECT_EQ(TDeclarationPeriod::Clamp(-3), 0);
    EXPECT_EQ(TDeclarationPeriod::Clamp(2), 2);
    EXPECT_EQ(TDeclarationPeriod::Clamp(9), 3);
}
