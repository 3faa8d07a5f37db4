#include "veskadofixture.h"

#include "services/veskadoreplies.h"

using namespace veskadotest;

namespace {

class VeskadoReferenceTest : public VeskadoTest {
protected:
    void SetUp() override
    {
        VeskadoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa.ConnectDB(false);
    }
    void TearDown() override
    {
        kassa.KassaDatabase.close();
        VeskadoTest::TearDown();
    }
    // One string per record with the cells joined by |, so a whole result compares with a
    // QStringList.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        db::Query q(kassa.KassaDatabase, sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << q[i].toString();
            out << cells.join('|');
        }
        return out;
    }
    TDBKassaDataModule kassa;
};

TEST(VeskadoPatterns, AnInnKppPatternIsTwoPrefixesWithStarsIgnored)
{
    // The pattern splits at the "-" into an INN and a KPP part, and each part without its stars
    // must start the shop's number: "77*-*" asks for an INN from 77 and takes any KPP. A part that
    // is empty with no star fails, as in "7701-", and so does a pattern without "-".
    const struct {
        const char *pattern;
        bool matches;
    } cases[] = {{"77*-*", true}, {"*-*", true}, {"7701-", false}, {"-770101001", false}, {"7701234567", false},
                 {"78*-*", false}, {"7701*-7701*", true}, {"7701-7702", false}, {"770123456-770101001", true}};
    for (const auto &c : cases)
        EXPECT_EQ(TVeskadoReplies::MatchInnKpp(c.pattern, "7701234567", "770101001"), c.matches) << c.pattern;
}

TEST_P(VeskadoReferenceTest, TheShopFileSetsSaleHoursCashierAndTechnicianAndLogsEachChange)
{
    // techSpecId leads to a second request. Its answer replaces the name and phone given here, so
    // TechSpec is written twice, as the last log line below shows.
    chain.server(Base::Storage).on("GET", "/kkm/monitor/030000123456",
                                   jsonReply(200, {{"shedule", "10:00-22:00"}, {"techSpecId", "t7"},
                                                   {"techSpecName", "Петров"}, {"techSpecTel", "+7 900"},
                                                   {"cashierName", "Сидорова А."}, {"cashierInn", "770000000001"},
                                                   {"cashierPosition", "Кассир"}}));
    chain.server(Base::Storage).on("GET", "/kkm/tech-spec/t7", jsonReply(200, {{"name", "Петров П."}, {"tel", "+7 901"}}));
    veskado().GetServiceInfo();
    TOptions &o = settings->options();
    EXPECT_EQ(o.AlcSaleFrom(), QTime(10, 0));
    EXPECT_EQ(o.AlcSaleTo(), QTime(22, 0));
    // The position is put before the name.
    EXPECT_EQ(o.ReadString("KASSA", "KassirName", ""), "Кассир Сидорова А.");
    EXPECT_EQ(o.ReadString("KASSA", "KassirINN", ""), "770000000001");
    EXPECT_EQ(o.TechSpec(), "Петров П. +7 901");   // the technician's own file wins
    const QStringList info = logged(TLogType::Info);
    EXPECT_TRUE(info.contains("GetServiceInfo|KASSA/AlcSaleFrom: 08:00 -> 10:00"));
    EXPECT_TRUE(info.contains("GetServiceInfo|KASSA/KassirName: \"\" -> \"Кассир Сидорова А.\""));
    EXPECT_TRUE(info.contains("GetServiceInfo|OPTIONS/TechSpec: \"Петров +7 900\" -> \"Петров П. +7 901\""));

    // No "-", a cashier INN without a name, and an unreadable time change nothing.
    chain.server(Base::Storage).on("GET", "/kkm/monitor/030000123456",
                                   jsonReply(200, {{"shedule", "09:00"}, {"cashierName", nullptr}, {"cashierInn", "1"}}));
    veskado().GetServiceInfo();
    // This one has its "-", so the client gets as far as reading the time, fails and logs the
    // single error expected below; "09:00" was passed over without one.
    chain.server(Base::Storage).on("GET", "/kkm/monitor/030000123456", jsonReply(200, {{"shedule", "9 утра-22:00"}}));
    veskado().GetServiceInfo();
    EXPECT_EQ(o.AlcSaleFrom(), QTime(10, 0));
    EXPECT_EQ(o.ReadString("KASSA", "KassirINN", ""), "770000000001");
    EXPECT_EQ(logged(TLogType::Error).filter("GetServiceInfo|Неверное время").size(), 1);
}

TEST_P(VeskadoReferenceTest, PromoPricesAreThisShopsForTwelveMonthsAndNoneEmptiesThem)
{
    // The second entry's id is a prefix of this shop's, 0300001234 against 030000123456, so only a
    // full match keeps AC3 out.
    const json promo = json::array(
        {{{"fsrarId", {"030000999999", "030000123456"}}, {"goods", {{{"AlcoCode", "AC1"}, {"Price", 199.9}}, {{"AlcoCode", "AC2"}, {"Price", 300}}}}},
         {{"fsrarId", {"0300001234"}}, {"goods", {{{"AlcoCode", "AC3"}, {"Price", 1}}}}}});
    chain.server(Base::Storage).on("GET", "/kkm/monitor/promo", jsonReply(200, promo));
    veskado().GetPromo();
    db::Query q(kassa.KassaDatabase, "select FromDate, ToDate, AlcCode, Price from CloudActions order by AlcCode");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q[2].toString(), "AC1");
    EXPECT_EQ(q[3].toCurrency(), Currency::fromString("199.9"));
    EXPECT_EQ(q[0].toDateTime(), now);
    // From the fixed now, 2024-03-05 17:30, to the same time on 2025-03-05.
    EXPECT_EQ(q[1].toDateTime(), now.addMonths(12));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q[3].toCurrency(), Currency::fromString("300"));
    EXPECT_FALSE(q.next());
    q.close();
    // A garbled file changes nothing; a file without this shop empties the list.
    chain.server(Base::Storage).on("GET", "/kkm/monitor/promo", kit::HttpReply(200, "[{\"fsrarId\""));
    veskado().GetPromo();
    EXPECT_EQ(rows("select count(*) from CloudActions"), QStringList({"2"}));
    // promo[1] names only another shop: valid JSON without prices for this one clears the table,
    // unlike the broken file before it.
    chain.server(Base::Storage).on("GET", "/kkm/monitor/promo", jsonReply(200, json::array({promo[1]})));
    veskado().GetPromo();
    EXPECT_EQ(rows("select count(*) from CloudActions"), QStringList({"0"}));
}

TEST_P(VeskadoReferenceTest, BansMatchTheShopAndAnExceptedShopLosesThem)
{
    // Of the three bans only the first applies: the second has an empty KPP part without a star,
    // the third no pattern at all. The 78 exception does not match this shop. Times are written
    // with a dash, 09-00.
    const json bans = {{"exception", {"78*-*"}},
                       {"stopSale",
                        {{{"innkpp", "77*-*"}, {"startDate", "2024-03-07"}, {"startTime", "09-00"}, {"endDate", "2024-03-08"}, {"endTime", "23-00"}},
                         {{"innkpp", "7701-"}, {"startDate", "2024-03-01"}, {"startTime", "09-00"}, {"endDate", "2024-03-02"}, {"endTime", "23-00"}},
                         {{"innkpp", nullptr}}}}};
    chain.server(Base::Storage).on("GET", "/kkm/monitor/shedule", jsonReply(200, bans));
    veskado().GetShedule();
    db::Query q(kassa.KassaDatabase, "select objectId, FromDate, ToDate, Alc, Beer, Product from SaleRestrictDates");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q[0].toString(), "77*-*");
    EXPECT_EQ(q[1].toDateTime(), QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    EXPECT_EQ(q[2].toDateTime(), QDateTime(QDate(2024, 3, 8), QTime(23, 0)));
    EXPECT_TRUE(q[3].toBool());
    EXPECT_TRUE(q[4].toBool());
    EXPECT_FALSE(q[5].toBool());
    EXPECT_FALSE(q.next());
    q.close();
    json excepted = bans;
    // Now the exception matches both INN and KPP, and the ban stored by the first call has to go
    // as well.
    excepted["exception"] = {"77*-77*"};
    chain.server(Base::Storage).on("GET", "/kkm/monitor/shedule", jsonReply(200, excepted));
    veskado().GetShedule();
    EXPECT_EQ(rows("select count(*) from SaleRestrictDates"), QStringList({"0"}));
    EXPECT_TRUE(logged(TLogType::Info).contains("Veskado|Этот объект в исключениях на запреты"));
}

TEST_P(VeskadoReferenceTest, TheSupplierListReplacesTheSynchronisedRows)
{
    // The entry without an INN is skipped; the other's INN also serves as its objectId.
    chain.server(Base::Storage).on("GET", "/kkm/monitor/suppliers",
                                   jsonReply(200, json::array({{{"inn", "7700000001"}, {"acceptDays", 3}}, {{"inn", nullptr}}})));
    veskado().GetWhiteList();
    db::Query q(veskado().EGAISDB().Database, "select INN, objectId, AutoAccept, AutoAcceptDays from WhiteFSRARID");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q[0].toString(), "7700000001");
    EXPECT_EQ(q[1].toString(), "7700000001");
    EXPECT_TRUE(q[2].toBool());
    EXPECT_EQ(q[3].toInt(), 3);
    EXPECT_FALSE(q.next());

    // Days no int holds refuse the list and keep the rows it had.
    chain.server(Base::Storage).on("GET", "/kkm/monitor/suppliers",
                                   jsonReply(200, json::array({{{"inn", "7700000002"}, {"acceptDays", 1.7e86}}})));
    // 1.7e86 is a valid JSON number, but converting it to int is undefined in C++, so it has to be
    // refused before the old rows are touched.
    veskado().GetWhiteList();
    EXPECT_EQ(rows("select INN from WhiteFSRARID"), QStringList({"7700000001"}));
    EXPECT_EQ(logged(TLogType::Error).filter("GetWhiteList|У поставщика нет числа дней приёмки").size(), 1);
}

// The pattern test is a plain TEST without a database, so only the fixture's suite is
// instantiated.
MIRVALT_DB_TEST_SUITE(VeskadoReferenceTest);

} // namespace
