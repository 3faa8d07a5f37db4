#include "core/datetimeutils.h"
#include "egais/workplace/marksfile.h"
#include "egais/workplace/partyfilter.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/ttnnumbers.h"
#include "egais/workplace/workplaceperiods.h"
#include "egais/workplace/workplacetexts.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase {
    int status, egais;
    const char *text;
    quint32 color;
};

TEST(WorkplaceTexts, WaybillStatusTextAndColour)
{
    const StatusCase cases[] = {
        {1, 2, "Отправлен акт подтверждения. Получен и подтвержден в ЕГАИС", WorkplaceDefaultColor},
        {1, 0, "Отправлен акт подтверждения. Ждет ответа от ЕГАИС", WorkplaceBlue},
        {0, 0, "Новый. Требует подтверждения", WorkplaceRed},
        {5, 0, "Отправлен запрос отмены акта подтверждения. Ждет ответа от ЕГАИС", WorkplaceRed},
        {2, 1, "Отправлен отказ. Получен в ЕГАИС. Ждет подтверждения", WorkplaceBlue},
        {3, 2, "Отправлен акт расхождений. Получен и подтвержден в ЕГАИС", WorkplaceDefaultColor},
        {4, 0, "Отправлен акт. Ждет ответа от ЕГАИС", WorkplaceBlue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TTNStatusText(c.status, c.egais), QString::fromUtf8(c.text));
        EXPECT_EQ(TTNStatusColor(c.status, c.egais), c.color);
    }
}

TEST(WorkplaceTexts, TheEighteenOutgoingTypesInFilterOrder)
{
    const std::vector<int> expected{1, 11, 19, 12, 14, 18, 20, 21, 22, 26, 28, 13, 33, 34, 31, 36, 39, 40};
    EXPECT_EQ(OutgoingDocTypes(), expected);
}

TEST(TTNNumbers, CommasLinesAndPrefixes)
{
    EXPECT_EQ(SplitTTNNumbers(QStringLiteral("123, 456\r\nttn-789\n\n , ")),
              (QStringList{"TTN-123", "TTN-456", "ttn-789"}));
    EXPECT_EQ(SplitTTNNumbers(QStringLiteral("  TtN-1 ")), QStringList{"TtN-1"});
    EXPECT_TRUE(SplitTTNNumbers(QStringLiteral(" \n ,")).isEmpty());
}

TEST(WorkplacePeriods, WholeDaysEndBeforeTheNextMidnight)
{
    const QDate d(2024, 3, 5);
    const TWorkplacePeriod p = WholeDaysPeriod(d, d);
    EXPECT_EQ(p.From, QDateTime(d, QTime(0, 0)));
    EXPECT_TRUE(InPeriod(QDateTime(d, QTime(23, 59, 59, 999)), p));
    EXPECT_FALSE(InPeriod(QDateTime(d.addDays(1), QTime(0, 0)), p));
    EXPECT_FALSE(InPeriod(QDateTime(d.addDays(-1), QTime(23, 59, 59)), p));
    // Days typed the wrong way round still give the period between them.
    EXPECT_EQ(WholeDaysPeriod(d.addDays(2), d).From, p.From);
}

TEST(WorkplacePeriods, RestsAgeAndDailySend)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0));
    EXPECT_FALSE(RestsOutdated(now.addDays(-1), now));
    EXPECT_FALSE(RestsOutdated(now.addSecs(-2 * 86400 + 1), now));
    EXPECT_TRUE(RestsOutdated(now.addDays(-2), now));
    EXPECT_TRUE(RestsOutdated(QDateTime(), now));
    EXPECT_TRUE(SentWithinADay(now.addSecs(-3600), now));
    EXPECT_FALSE(SentWithinADay(now.addDays(-1), now));
    EXPECT_FALSE(SentWithinADay(QDateTime(), now));
}

TEST(WorkplacePeriods, BalanceTransferNeedsTwelveDigitsOfAnotherOrganisation)
{
    const QString own = QStringLiteral("030000123456");
    EXPECT_TRUE(BalanceTransferRefusal(QStringLiteral(" 030000654321 "), own).isEmpty());
    for (const char *bad : {"", "12345", "03000012345a", "0300001234567", "030000123456"})
        EXPECT_FALSE(BalanceTransferRefusal(QString::fromUtf8(bad), own).isEmpty()) << bad;
}

} // namespace

#include "egais/workplace/waybillfile.h"

namespace {

TEST(WaybillFile, OnlyAWaybillWithoutADTDCounts)
{
    EXPECT_TRUE(IsEGAISWaybillFile(QStringLiteral("<ns:Documents xmlns:ns=\"x\"><ns:Document><ns:WayBill_v4/></ns:Document></ns:Documents>")));
    for (const char *bad : {"", "not xml", "<Documents><WayBillAct_v4/></Documents>", "<Documents><WayBill_v4>",
                            "<!DOCTYPE a [<!ENTITY e \"x\">]><WayBill>&e;</WayBill>", "<!DOCTYPE a><WayBill/>"})
        EXPECT_FALSE(IsEGAISWaybillFile(QString::fromUtf8(bad))) << bad;
}

} // namespace

namespace {

TEST(PartyFilter, EachKindShowsItsParties)
{
    const QDateTime updated(QDate(2026, 5, 1), QTime(10, 0));
    struct Case {
        const char *name;
        TPartyState party;
        bool all, onRests, notUpdated, wrong;
    };
    const Case cases[] = {
        {"marks match", {false, updated, 2, 2}, true, true, false, false},
        {"marks short", {false, updated, 2, 1}, true, true, true, false},
        {"no mark left", {false, updated, 1, 0}, true, true, true, true},
        {"never updated", {false, QDateTime(), 1, 0}, true, true, true, false},
        {"zero date", {false, DateTimeUtils::zeroDateTime(), 0, 0}, true, true, true, false},
        {"never updated with marks", {false, QDateTime(), 1, 1}, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartyShown(TPartyFilterKind::All, c.party), c.all);
        EXPECT_EQ(PartyShown(TPartyFilterKind::OnWarehouseRests, c.party), c.onRests);
        EXPECT_EQ(PartyShown(TPartyFilterKind::NotUpdated, c.party), c.notUpdated);
        EXPECT_EQ(PartyShown(TPartyFilterKind::Wrong, c.party), c.wrong);
    }
    EXPECT_FALSE(PartyFilterOnRestsOnly(TPartyFilterKind::All));
    EXPECT_TRUE(PartyFilterOnRestsOnly(TPartyFilterKind::Wrong));
    EXPECT_EQ(PartyFilterKindNames(), (QStringList{"Все партии", "На остатках склада", "Не обновлены", "Ошибочные"}));
    EXPECT_EQ(PartyFilterKindNames()[int(DefaultPartyFilterKind)], "На остатках склада");
}

TEST(MarksFile, OnlyMarksWithANineteenDigitCodeCount)
{
    const QString mark = QStringLiteral("22N00000") + "00000001234" + "0000" + "10101234567890" + QString(31, 'A');
    const QString code = QStringLiteral("0000000000000001234");
    const QByteArray data = (mark.toLower() + ";" + code + ";FB-1\r\n" +   // lower case: read as the sale reads it
                             "not-a-mark;" + code + ";FB-1\n" + mark + ";12345;FB-1\n" + mark + "\n" + "\n   \n" + mark + ";" + code + "\n")
                                .toUtf8();
    const TMarksFile f = ReadMarksFile(data);
    ASSERT_EQ(f.Lines.size(), 2u);
    EXPECT_EQ(f.Skipped, 3);
    EXPECT_EQ(f.Lines[0].Mark, mark);
    EXPECT_EQ(f.Lines[0].AlcCod, code);
    EXPECT_EQ(f.Lines[0].FormB, "FB-1");
    EXPECT_TRUE(f.Lines[1].FormB.isEmpty());
    EXPECT_EQ(f.ToCSV(), (mark + ";" + code + ";FB-1\n" + mark + ";" + code + ";\n").toUtf8());
    EXPECT_TRUE(ReadMarksFile(QByteArray("\xff\xfe\x00;;", 5)).Lines.empty());
}

} // namespace

namespace {

TEST(SendOutcome, ALostAnswerIsNoRefusal)
{
    EXPECT_EQ(SendFailureText("Ошибка отправки: ", "нет связи", false), "Ошибка отправки: нет связи");
    EXPECT_TRUE(SendFailureText("Ошибка отправки: ", "нет связи", true).startsWith("Ответ УТМ не получен"));
}

} // namespace
