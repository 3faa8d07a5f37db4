/*
 * Checks how a payment list merges, marks, caps and clears its entries, how a receipt shares or
 * subtracts such lists, and what clearing a discount card keeps. Cases are written as Entry rows,
 * turned into a list by fill and compared through contents. In the totals method 0 counts as cash,
 * 1 as electronic, -1 as credit and -2 as prepaid.
 */
#include "catalog/card.h"
#include "catalog/check.h"
#include "catalog/paylist.h"
#include "catalogtestsupport.h"

#include <vector>

using catalogtest::money;

namespace {

// The sum is text so that money() converts it; pinPad -1 stands for no terminal.
struct Entry {
    int method;
    const char *summa;
    int pinPad;
    bool paid;
};

// Uses Add rather than AddPay, so entries of equal method stay separate and a case can start from
// an unmerged list. The reference is numbered by position: a paid second entry gets RRN2 even if
// the first is open.
void fill(TPayList &list, const std::vector<Entry> &entries)
{
    list.Clear();
    for (const Entry &e : entries) {
        TPay *p = list.Add();
        p->PayMethod = e.method;
        p->Summa = money(e.summa);
        p->PinPadNumber = e.pinPad;
        p->Paid = e.paid;
        if (e.paid)
            p->RRN = QStringLiteral("RRN%1").arg(list.Count());
    }
}

// Keeps only method and sum; terminal, paid flag and reference have to be checked separately.
std::vector<std::pair<int, Currency>> contents(const TPayList &list)
{
    std::vector<std::pair<int, Currency>> out;
    for (const auto &p : list)
        out.emplace_back(p->PayMethod, p->Summa);
    return out;
}

using Contents = std::vector<std::pair<int, Currency>>;

TEST(PayListTest, AddPayAndSetPayed)
{
    TPayList list;
    // Entries merge when method and terminal are both equal: the two cash sums become 200, while
    // 50 and 30 on terminals 2 and 3 stay apart.
    list.AddPay(0, money("100"), -1);
    list.AddPay(0, money("100"), -1);
    list.AddPay(1, money("50"), 2);
    list.AddPay(1, money("30"), 3);
    EXPECT_EQ(contents(list), (Contents{{0, money("200")}, {1, money("50")}, {1, money("30")}}));
    list.SetPayed(1, money("50"), 2, "R2", "A2", "slip");
    list.AddPay(1, money("10"), 2);   // a taken payment never grows
    EXPECT_EQ(list[1]->Summa, money("50"));
    EXPECT_TRUE(list[1]->Paid);
    EXPECT_EQ(list[1]->RRN, "R2");
    EXPECT_FALSE(list[2]->Paid);
    EXPECT_EQ(list.PaidSumma(), money("50"));
    // The refused 10 is not counted anywhere: the total stays 50 + 30 = 80.
    EXPECT_EQ(list.ElectroSumma(), money("80"));
    EXPECT_EQ(list.CashSumma(), money("200"));

    // One approval marks one entry: the open one of that terminal first.
    TPayList two;
    two.AddPay(1, money("20"), -1);
    two.AddPay(1, money("30"), 2);
    // The entry of terminal 2 is chosen although an open one without a terminal stands before it.
    two.SetPayed(1, money("30"), 2, "R", "A", "");
    EXPECT_FALSE(two[0]->Paid);
    EXPECT_TRUE(two[1]->Paid);
    EXPECT_EQ(two.PaidSumma(), money("30"));
    // No entry belongs to terminal 4, so the open one without a terminal is used, and the approved
    // 25 replaces its 20.
    two.SetPayed(1, money("25"), 4, "R4", "A4", "");   // the open entry takes the terminal
    EXPECT_TRUE(two[0]->Paid);
    EXPECT_EQ(two[0]->PinPadNumber, 4);
    EXPECT_EQ(two[0]->Summa, money("25"));

    // Passing false zeroes only the open sums, true the paid ones as well. The entries themselves
    // stay, so list[0] can still be read.
    list.ClearPay(false);
    EXPECT_EQ(list[1]->Summa, money("50"));
    EXPECT_EQ(list[0]->Summa, Currency());
    list.ClearPay(true);
    EXPECT_EQ(list.Summa(), Currency());
    EXPECT_EQ(list.PaidSumma(), Currency());

    TPayList credit;
    credit.AddPay(-1, money("5"), -1);
    credit.AddPay(-2, money("7"), -1);
    EXPECT_EQ(credit.CreditSumma(), money("5"));
    EXPECT_EQ(credit.PrepaidSumma(), money("7"));
    EXPECT_EQ(credit.CashSumma(), Currency());
}

TEST(PayListTest, ValidatePayList)
{
    // Open entries of one method and terminal merge, a shortfall is added to cash and cash above
    // the total is kept as change. With 30 and 20 in cash and 40 by card for 100, cash becomes 50
    // + 10 = 60. Cards may not exceed the total and are cut from the last one: 80 + 60 is 40 too
    // much, so 60 becomes 20. Paid entries are neither cut nor merged.
    struct Case {
        const char *what;
        std::vector<Entry> before;
        const char *checkSumma;
        Contents after;
    } cases[] = {
        {"cash merged, shortfall in cash", {{0, "30", -1, false}, {1, "40", -1, false}, {0, "20", -1, false}}, "100",
         {{0, money("60")}, {1, money("40")}}},
        {"card capped, no cash", {{1, "150", -1, false}}, "100", {{1, money("100")}}},
        {"cash change kept", {{0, "150", -1, false}}, "100", {{0, money("150")}}},
        {"two cards together capped, last first", {{1, "80", 1, false}, {1, "60", 2, false}}, "100",
         {{1, money("80")}, {1, money("20")}}},
        {"taken payments keep their sums", {{1, "70", 1, true}, {1, "50", 2, false}}, "100",
         {{1, money("70")}, {1, money("30")}}},
        {"two taken payments keep their references", {{1, "30", 1, true}, {1, "20", 1, true}}, "50",
         {{1, money("30")}, {1, money("20")}}},
        {"open and taken on one terminal stay apart", {{1, "30", 1, true}, {1, "20", 1, false}}, "50",
         {{1, money("30")}, {1, money("20")}}},
        {"empty list", {}, "10", {{0, money("10")}}},
    };
    for (const Case &c : cases) {
        TPayList list;
        fill(list, c.before);
        list.ValidatePayList(money(c.checkSumma));
        EXPECT_EQ(contents(list), c.after) << c.what;
    }
    // Merging two paid entries would lose one reference, which contents would not show, so both
    // are compared here.
    TPayList refs;
    fill(refs, {{1, "30", 1, true}, {1, "20", 1, true}});
    refs.ValidatePayList(money("50"));
    EXPECT_EQ(refs[0]->RRN, "RRN1");
    EXPECT_EQ(refs[1]->RRN, "RRN2");
}

class ReceiptPaymentsTest : public testing::Test {
protected:
    // A product takes its default type and department from the options, and each receipt row holds
    // a product.
    catalogtest::OptionsScope settings;

    static void addSum(TCheck &check, const char *sum)
    {
        auto r = std::make_unique<TCheckRow>();
        r->SetPrice(money(sum));
        // The receipt takes ownership of the row. Its quantity stays at the default 1, so the
        // price is also the row's sum.
        check.AddRow(r.release());
    }
};

TEST_F(ReceiptPaymentsTest, AssignPayListSharesTheSaleByProportion)
{
    // Shares are taken from the last payment backwards, and the final one gets the remainder. For
    // 0.05 paid half and half, 0.025 rounds to 0.03 for the card and cash gets 0.02; rounding both
    // would give 0.06. A sale whose sum is zero has no proportion, so everything goes to cash.
    struct Case {
        const char *part;
        std::vector<Entry> sale;
        Contents shares;
    } cases[] = {
        {"60", {{0, "50", -1, true}, {1, "50", 1, true}}, {{1, money("30")}, {0, money("30")}}},
        {"90", {{0, "30", -1, true}, {1, "30", 1, true}, {2, "30", -1, true}}, {{2, money("30")}, {1, money("30")}, {0, money("30")}}},
        {"0.05", {{0, "1", -1, true}, {1, "1", 1, true}}, {{1, money("0.03")}, {0, money("0.02")}}},
        {"100", {{0, "0.01", -1, true}, {1, "0.02", 1, true}}, {{1, money("66.67")}, {0, money("33.33")}}},
        {"10", {{0, "0", -1, false}}, {{0, money("10")}}},
    };
    for (const Case &c : cases) {
        TCheck check;
        addSum(check, c.part);
        TPayList sale;
        fill(sale, c.sale);
        check.AssignPayList(sale);
        EXPECT_EQ(contents(check.PayList), c.shares) << c.part;
        EXPECT_EQ(check.PayList.Summa(), check.Summa()) << c.part;
    }
}

TEST_F(ReceiptPaymentsTest, MinusPayNeverGoesBelowZeroAndPayMethod)
{
    TCheck check;
    check.PayList.AddPay(0, money("20"), -1);
    check.PayList.AddPay(1, money("50"), -1);
    TPayList part;
    part.AddPay(1, money("80"), -1);
    part.AddPay(0, money("5"), -1);
    part.AddPay(7, money("5"), -1);   // not in the list: ignored
    // 50 - 80 stops at zero, and the 30 left over is not taken from cash, which loses only its own
    // 5.
    check.MinusPay(part);
    EXPECT_EQ(contents(check.PayList), (Contents{{0, money("15")}, {1, Currency()}}));
    EXPECT_EQ(check.PayMethod(), 0);

    TCheck zero;
    // The old method counts only while the list has no entries; a single zero entry already makes
    // the answer 0.
    zero.oldPayMethod = 3;
    EXPECT_EQ(zero.PayMethod(), 3);
    zero.PayList.AddPay(1, Currency(), -1);
    EXPECT_EQ(zero.PayMethod(), 0);   // an entry of sum 0 does not count
    zero.PayList.AddPay(2, money("1"), -1);
    EXPECT_EQ(zero.PayMethod(), 2);
}

TEST(CardTest, ClearKeepsTheTypeNamesButGivesNoDiscount)
{
    TCard card;
    EXPECT_TRUE(card.Active);
    card.Cod = 3;
    card.Number = "1000";
    // Set against its default so that the return to true after Clear can be seen.
    card.Active = false;
    card.CardType = {7, "EX", "Золотая", "", 5, 1, 2};
    TCard copy;
    copy = card;
    EXPECT_EQ(copy.Cod, 3);
    EXPECT_EQ(copy.CardType.Name, "Золотая");
    EXPECT_EQ(copy.CardType.PriceNum, 2);
    card.Clear();
    EXPECT_EQ(card.Cod, 0);
    EXPECT_EQ(card.Number, "");
    EXPECT_TRUE(card.Active);
    EXPECT_EQ(card.CardType.Name, "Золотая");
    EXPECT_EQ(card.CardType.Cod, 7);
    EXPECT_EQ(card.CardType.DiscountProc, 0);
    EXPECT_EQ(card.CardType.DiscountType, 0);
}

} // namespace
