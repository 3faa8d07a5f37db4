/*
 * Feeds the till database with lists of the kind a cloud service delivers (minimum alcohol prices,
 * sale restriction periods, price actions, messages) and checks the answers sales code gets back.
 * The tests save through kassa, then read through its look-ups and through raw row counts.
 * Validity periods are compared with the current time, so the fixture pins the clock for the
 * length of a test. Several lists are saved twice, because a repeated delivery has to replace or
 * update rows instead of piling them up.
 */
#include "catalogtestsupport.h"
#include "core/datetimeutils.h"

using catalogtest::money;

namespace {

// Validity dates in the tests are offsets from this moment, so one day either way decides whether
// a row applies.
const QDateTime Now(QDate(2025, 3, 10), QTime(11, 0));

class CloudTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        DateTimeUtils::SetTestNow(Now);
    }
    void TearDown() override
    {
        // An invalid QDateTime takes the place of Now, so the fixed moment is not left set for
        // later tests in the same process.
        DateTimeUtils::SetTestNow(QDateTime());
        catalogtest::KassaDBTest::TearDown();
    }
    // The product code is fixed at "200", so candidates differ just by alcohol code, capacity,
    // strength and start date, the things the look-up chooses by.
    static std::unique_ptr<TAlcoMRCInfo> mrc(const char *id, const char *alcCode, const char *price, double capacity,
                                             double volume, const QDateTime &start)
    {
        auto m = std::make_unique<TAlcoMRCInfo>();
        m->objectId = id;
        m->AlcCode = alcCode;
        m->ProductVCode = "200";
        m->Price = money(price);
        m->Capacity = capacity;
        m->AlcVolume = volume;
        m->StartDate = start;
        return m;
    }
};

TEST_P(CloudTest, MinimumPricesByKindCodeAndVolume)
{
    std::vector<std::unique_ptr<TAlcoMRCInfo>> list;
    list.push_back(mrc("a", "", "300.00", 0.5, 40, Now.addDays(-1)));
    list.push_back(mrc("b", "", "999.00", 0.5, 40, Now.addDays(1)));   // not yet
    kassa->SaveAlcoMRCList(list);
    // The price is scaled by capacity: 300.00 for 0.5 gives 300 * 0.7 / 0.5 = 420.00. Row "b"
    // would give far more but starts tomorrow.
    EXPECT_EQ(kassa->GetAlcoMRC("", "200", 0.7, 40), money("420.00"));
    EXPECT_EQ(kassa->GetAlcoMRC("", "200", 0.5, 40), money("300.00"));
    EXPECT_EQ(kassa->GetAlcoMRC("", "201", 0.5, 40), Currency());

    // Several candidates: the alcohol code, else the strength, else the one without a code.
    list.clear();
    list.push_back(mrc("a", "", "300.00", 0, 40, Now.addDays(-1)));
    list.push_back(mrc("c", "0001", "350.00", 0.5, 38, Now.addDays(-1)));
    kassa->SaveAlcoMRCList(list);
    // A saved list is the whole truth: rows that are not in the new list are removed.
    EXPECT_EQ(count("select count(*) from AlcoMRC"), 2);   // "b" is gone
    EXPECT_EQ(kassa->GetAlcoMRC("0001", "200", 0.5, 0), money("350.00"));
    // Strength 38 picks row "c" although no alcohol code is passed: 350 * 0.7 / 0.5 = 490.00.
    EXPECT_EQ(kassa->GetAlcoMRC("", "200", 0.7, 38), money("490.00"));
    EXPECT_EQ(kassa->GetAlcoMRC("", "200", 0.7, 0), money("300.00"));   // capacity 0: unscaled
}

TEST_P(CloudTest, RestrictionsKeepLocalRowsAndIncludeTheirEnds)
{
    TCloudSaleRestrictDate local;
    local.fFromDate = QDateTime(Now.date(), QTime(10, 0));
    local.fToDate = QDateTime(Now.date(), QTime(12, 0));
    local.fProductTypes = "100";
    local.fMessage = "Праздник";
    kassa->SaveSaleRestrictDate(local);
    // Saving writes the new key back into the object; the load and the delete below rely on it.
    ASSERT_GT(local.Cod, 0);

    std::vector<std::unique_ptr<TCloudSaleRestrictDate>> cloud;
    // The first text is split at semicolons, trimmed, and its blank piece dropped, which makes
    // three rows; the second makes one row that restricts by product type alone.
    for (const char *codes : {"0001;0002 ; 0003; ;", ""}) {
        auto r = std::make_unique<TCloudSaleRestrictDate>();
        r->fobjectId = "obj";
        r->falcCode = codes;
        r->fProductTypes = "010";
        r->fFromDate = QDateTime(Now.date().addDays(1), QTime(0, 0));
        r->fToDate = QDateTime(Now.date().addDays(2), QTime(0, 0));
        cloud.push_back(std::move(r));
    }
    kassa->SaveCloudSaleRestrictDateList(cloud);
    // The second save must replace the cloud rows and leave the local one: 1 + 3 + 1 = 5 rows,
    // where piling up would give 9.
    kassa->SaveCloudSaleRestrictDateList(cloud);
    EXPECT_EQ(count("select count(*) from SaleRestrictDates"), 5);
    EXPECT_EQ(count("select count(*) from SaleRestrictDates where AlcCode = '' and Beer = CAST(1 as BOOL)"), 1);

    // A recognisable old text shows whether a call wrote to the message: it is replaced on true
    // and left alone on false.
    QString message = "прежнее";
    EXPECT_TRUE(kassa->isProductTypeRestrictedOnDate(ptAlcohol, QDateTime(Now.date(), QTime(10, 0)), message));
    EXPECT_TRUE(kassa->isProductTypeRestrictedOnDate(ptAlcohol, QDateTime(Now.date(), QTime(12, 0)), message));
    EXPECT_EQ(message, "До 10.03.2025 12:00 - Праздник");
    message = "прежнее";
    EXPECT_FALSE(kassa->isProductTypeRestrictedOnDate(ptAlcohol, QDateTime(Now.date(), QTime(12, 1)), message));
    // The time is inside the period, but the local row has just the first type flag set, which
    // covers alcohol and not beer.
    EXPECT_FALSE(kassa->isProductTypeRestrictedOnDate(ptBeer, QDateTime(Now.date(), QTime(11, 0)), message));
    EXPECT_EQ(message, "прежнее");
    // This code stood after a space in the list, so it is found only if the pieces were trimmed.
    EXPECT_TRUE(kassa->isAlcCodeRestrictedOnDate("0003", Now.addDays(1), message));
    // With no reason text the message ends after the date, without the dash.
    EXPECT_EQ(message, "До 12.03.2025 00:00");
    EXPECT_FALSE(kassa->isAlcCodeRestrictedOnDate("", Now.addDays(1), message));

    TCloudSaleRestrictDate back;
    kassa->LoadSaleRestrictDate(local.Cod, back);
    EXPECT_EQ(back.fProductTypes, "100");
    EXPECT_EQ(back.fMessage, "Праздник");
    EXPECT_EQ(back.fobjectId, "");
    kassa->DeleteSaleRestrictDate(local.Cod);
    EXPECT_EQ(count("select count(*) from SaleRestrictDates"), 4);
}

TEST_P(CloudTest, ActionsAndMessages)
{
    std::vector<std::unique_ptr<TCloudAction>> actions;
    // A zero amount means "not set": A has a fixed price, B has bounds, C changes nothing.
    for (const auto &[code, min, price, max] : std::vector<std::tuple<const char *, const char *, const char *, const char *>>{
             {"A", "0", "150.00", "0"}, {"B", "100.00", "0", "200.00"}, {"C", "0", "0", "0"}}) {
        auto a = std::make_unique<TCloudAction>();
        a->falcCode = code;
        a->fminPrice = money(min);
        a->fprice = money(price);
        a->fmaxPrice = money(max);
        a->ffromDate = Now.addDays(-1);
        a->ftoDate = Now.addDays(1);
        actions.push_back(std::move(a));
    }
    kassa->SaveCloudActionsList(actions);
    EXPECT_EQ(kassa->GetActionPrice("A", money("90")), money("150.00"));
    // The bounds clamp the price: 90 rises to 100, 250 falls to 200, and 120 stays.
    EXPECT_EQ(kassa->GetActionPrice("B", money("90")), money("100.00"));
    EXPECT_EQ(kassa->GetActionPrice("B", money("250")), money("200.00"));
    EXPECT_EQ(kassa->GetActionPrice("B", money("120")), money("120"));
    EXPECT_EQ(kassa->GetActionPrice("C", money("90")), money("90"));
    EXPECT_EQ(kassa->GetActionPrice("", money("90")), money("90"));
    // The actions end one day after Now, so two days on the price comes back unchanged.
    DateTimeUtils::SetTestNow(Now.addDays(2));
    EXPECT_EQ(kassa->GetActionPrice("A", money("90")), money("90"));

    std::vector<std::unique_ptr<TCloudMessage>> messages;
    for (const char *id : {"m1", "m2"}) {
        auto m = std::make_unique<TCloudMessage>();
        m->fobjectId = id;
        m->fmessage = QStringLiteral("Сообщение ") + id;
        m->fmessageDate = Now;
        messages.push_back(std::move(m));
    }
    kassa->SaveCloudMessagesList(messages);
    kassa->SetMessageReaded("m1");
    messages[0]->fmessage = "Новый текст";
    // Messages are matched by fobjectId: the second save updates the two rows, and the read mark
    // on "m1" must outlive its new text.
    kassa->SaveCloudMessagesList(messages);
    EXPECT_EQ(count("select count(*) from CloudMessages"), 2);
    EXPECT_EQ(kassa->GetMessagesNotReadedCount(), 1);   // reading survives the update
}

MIRVALT_DB_TEST_SUITE(CloudTest);

} // namespace
