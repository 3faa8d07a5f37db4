/*
 * Writes values at the edge of the money range into float, bigint, numeric and text columns and
 * reads them back as Currency through an aliased query field. A case either matches an exact raw
 * amount or must raise std::range_error with the alias in its text.
 */
#include "core/db/query.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"

#include <stdexcept>

namespace {

class MoneyColumnTest : public kit::DBFixture {};

// Whatever a column holds, money read from it is exact or an error naming the column.
TEST_P(MoneyColumnTest, OutOfRangeNamesTheColumn)
{
    conn().execScript("create table Money(F float, I bigint, N numeric(19,4), S text)");
    struct Case {
        const char *column;
        db::Value value;
        bool fits;
        int64_t raw;
    };
    // Raw is the amount times 10000 in an int64, so 922337203685477 gives 9223372036854770000 and
    // fits, while 922337203685478 does not. The float 922337203685477.5 times 10000 rounds to the
    // nearest double, 9223372036854774784.
    const Case cases[] = {
        {"F", 922337203685477.5, true, 9223372036854774784},
        {"F", -922337203685477.5, true, -9223372036854774784},
        {"F", 1e15, false, 0},
        {"F", -1e15, false, 0},
        {"I", qint64(922337203685477), true, 9223372036854770000},
        {"I", qint64(922337203685478), false, 0},
        {"I", qint64(-922337203685478), false, 0},
        {"N", QStringLiteral("123456789012.3456"), true, 1234567890123456},
        {"N", QStringLiteral("950000000000000"), false, 0},
        {"S", QStringLiteral("1e300"), false, 0},
        {"S", QStringLiteral("-922337203685477.5807"), true, -Currency::MaxRaw},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        conn().exec("delete from Money");
        conn().exec(QStringLiteral("insert into Money(%1) values(:V)").arg(QLatin1String(c.column)), {{"V", c.value}});
        // The quotes keep the capital letter of the alias on PostgreSQL. The error has to show
        // this alias, not F, I, N or S.
        db::Query q(conn(), QStringLiteral("select %1 as \"Price\" from Money").arg(QLatin1String(c.column)));
        ASSERT_TRUE(q.next());
        if (c.fits) {
            EXPECT_EQ(q["Price"].toCurrency().raw(), c.raw);
            continue;
        }
        try {
            const Currency wrapped = q["Price"].toCurrency();
            ADD_FAILURE() << "no error, got " << wrapped.raw();
        } catch (const std::range_error &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Поле \"Price\": Денежная сумма "))) << e.what();
            EXPECT_TRUE(message.contains(QStringLiteral("вне допустимого диапазона"))) << e.what();
        }
    }
}

MIRVALT_DB_TEST_SUITE(MoneyColumnTest);

} // namespace
