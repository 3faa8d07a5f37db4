/*
 * Exercises TFRList, which treats several registers as one sale: payments are divided among their
 * checks, while discounts, prices and rounding are refreshed across them. Small helpers fill a
 * list with virtual registers and payments, and the fixture supplies settings and a store that
 * records saved receipts. Printing tests add a RecordingFR as the hardware printer and inspect its
 * text and the order of its calls. The last test walks a whole sale, from the factory through
 * payment and printing to saving.
 */
#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/checkstore.h"
#include "fiscal/frlist.h"
#include "kit/scriptedinteraction.h"
#include "kit/tempdir.h"
#include "fiscal/nonfr.h"
#include "fiscaltestsupport.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>

using fiscaltest::money;
using fiscaltest::row;

namespace {

// One register per amount, each check holding one row of that amount.
void sale(TFRList &list, const std::vector<const char *> &sums)
{
    // Numbers start at 1 while list positions start at 0, so register n sits at index n - 1.
    int n = 1;
    for (const char *s : sums) {
        auto fr = std::make_unique<TNonFR>(n++);
        // release() gives up the row, so from here on the unique_ptr no longer frees it.
        fr->Check->AddRow(row(s, 1).release());
        list.Add(std::move(fr));
    }
}

void pay(TFRList &list, int method, const char *sum, bool paid)
{
    TPay *p = list.PayList.Add();
    p->PayMethod = method;
    p->Summa = money(sum);
    p->Paid = paid;
}

// Returns the first entry with this method, or null when there is none; the check keeps ownership.
// With two entries of one method, the later one stays hidden.
const TPay *entry(const TCheck &c, int method)
{
    for (const auto &p : c.PayList)
        if (p->PayMethod == method)
            return p.get();
    return nullptr;
}

class FRListTest : public testing::Test {
protected:
    kit::SettingsScope settings;
    // Declared after settings, so it is destroyed before them.
    kit::RecordingCheckStore store;
};

TEST_F(FRListTest, PaymentsSpreadOverTheRegistersAddUpToTheSale)
{
    struct Pay {
        int method;
        const char *sum;
        bool paid;
    };
    // Shares follow the registers' totals, and the last register takes the remainder: 33.33 over
    // 50.00 and 50.00 is 16.665, rounded to 16.67, which leaves 16.66. The final payment then
    // fills what a register still lacks, 50.00 - 16.67 = 33.33, leaving 33.34 for the second.
    // Rounding every share by itself would give 33.34 twice, one kopeck too much.
    struct Case {
        std::vector<const char *> checks;
        std::vector<Pay> pays;
        std::vector<std::vector<const char *>> expected;   // per payment, per register
    } cases[] = {
        {{"60.00", "40.00"}, {{0, "100.00", false}}, {{"60.00", "40.00"}}},
        {{"60.00", "40.00"}, {{1, "30.00", true}, {0, "70.00", false}}, {{"18.00", "12.00"}, {"42.00", "28.00"}}},
        {{"50.00", "50.00"}, {{1, "33.33", true}, {0, "66.67", false}}, {{"16.67", "16.66"}, {"33.33", "33.34"}}},
        // three registers whose shares all round up
        {{"33.33", "33.33", "33.34"}, {{0, "50.00", false}, {1, "50.00", true}},
         {{"16.67", "16.67", "16.66"}, {"16.66", "16.66", "16.68"}}},
        // overpaid in cash: the parts still add up to the payment
        {{"10.00", "20.00"}, {{0, "50.00", false}}, {{"16.67", "33.33"}}},
        {{"0.01", "99.99"}, {{1, "0.03", false}, {0, "99.97", false}}, {{"0.00", "0.03"}, {"0.01", "99.96"}}},
        {{"100.00"}, {{1, "40.00", true}, {0, "0.00", false}, {0, "60.00", false}}, {{"40.00"}, {}, {"60.00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 registers, %2 payments, first check %3")
                         .arg(c.checks.size()).arg(c.pays.size()).arg(QLatin1String(c.checks[0])).toStdString());
        TFRList list;
        sale(list, c.checks);
        Currency paid;
        for (const Pay &p : c.pays) {
            pay(list, p.method, p.sum, p.paid);
            paid += money(p.sum);
        }
        list.SavePayInfoToCheck();
        for (size_t k = 0; k < c.pays.size(); ++k) {
            // An empty expectation marks the payment of zero. The cash entry of 60.00 after it has
            // the same method, and entry() returns the first match, so a zero entry left ahead of
            // it in the check would fail the test.
            if (c.expected[k].empty())
                continue;
            Currency s;
            for (int i = 0; i < list.Count(); ++i) {
                const TPay *e = entry(*list[i]->Check, c.pays[k].method);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->Summa, money(c.expected[k][size_t(i)])) << "payment " << k << ", register " << i;
                EXPECT_EQ(e->Paid, c.pays[k].paid);
                // Rounding up on several registers must not push the last one's remainder below
                // zero.
                EXPECT_GE(e->Summa, Currency());
                s += e->Summa;
            }
            EXPECT_EQ(s, money(c.pays[k].sum));
        }
        // A register's payments can equal its check only if the sale is paid exactly. The overpaid
        // case, 50.00 for 30.00, is left out here and is held only to the sum of its parts.
        if (paid == list.Summa())
            for (int i = 0; i < list.Count(); ++i)
                EXPECT_EQ(list[i]->Check->PayList.Summa(), list[i]->Check->Summa()) << "register " << i;
    }
}

TEST_F(FRListTest, NothingIsDividedByASaleOfZero)
{
    // The register has no rows, so the total that the shares are divided by is zero; the 10.00
    // must simply not be distributed.
    TFRList list;
    list.Add(std::make_unique<TNonFR>(1));
    pay(list, 0, "10.00", false);
    list.SavePayInfoToCheck();
    EXPECT_EQ(list[0]->Check->PayList.Summa(), Currency());
}

TEST_F(FRListTest, LoadPayInfoFromCheckTakesThePaidEntriesBack)
{
    TFRList list;
    sale(list, {"60.00", "40.00"});
    pay(list, 1, "30.00", true);
    pay(list, 0, "70.00", false);
    list.SavePayInfoToCheck();
    TFRList again;
    sale(again, {"60.00", "40.00"});
    // The fresh list already holds an unpaid card entry of zero, which the load is expected to
    // fill and mark as paid.
    pay(again, 1, "0", false);
    for (int i = 0; i < 2; ++i)
        again[i]->Check->PayList = list[i]->Check->PayList;
    again.LoadPayInfoFromCheck();
    EXPECT_TRUE(again.PayList[0]->Paid);
    // 30.00 was divided into 18.00 and 12.00. Only the first register's part is taken back; the
    // second part is not added to it.
    EXPECT_EQ(again.PayList.PaidSumma(), money("18.00"));   // one approval pays one entry
}

TEST_F(FRListTest, RoundingTheTotal)
{
    // With a step of 1.00, 101.37 drops to 101.00 and the 0.37 is spread by row total: 0.37 x
    // 60.00 / 101.37 is 0.22, leaving 0.15. A total of 0.80 stays as it is, since rounding down
    // would make the sale free. In the last case 0.05 gives 0.02 to both rows of 10.00, and the
    // spare 0.01 makes the first one 0.03.
    struct Case {
        const char *step;
        std::vector<const char *> rows;
        std::vector<const char *> extra;   // discount added per row
        const char *total;
    } cases[] = {
        {"1.00", {"60.00", "41.37"}, {"0.22", "0.15"}, "101.00"},
        {"1.00", {"0.80"}, {"0.00"}, "0.80"},
        {"0.01", {"60.00", "41.37"}, {"0.00", "0.00"}, "101.37"},
        {"0.05", {"60.00", "41.37"}, {"0.00", "0.00"}, "101.37"},
        {"0.10", {"10.00", "10.00", "0.05"}, {"0.03", "0.02", "0.00"}, "20.00"},   // the rest to the first dearest row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        // The step must be set before RefreshDiscount, which does the rounding.
        Options->SetRoundTo(money(c.step));
        TFRList list;
        list.Add(std::make_unique<TNonFR>(1));
        for (const char *r : c.rows)
            list[0]->Check->AddRow(row(r, 1).release());
        EXPECT_TRUE(list.RefreshDiscount());
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(list[0]->Check->Rows[i]->DiscountSumma(), money(c.extra[i])) << i;
        EXPECT_EQ(list.Summa(), money(c.total));
    }
}

TEST_F(FRListTest, KindsLeftOutOfDiscountsKeepTheirs)
{
    Options->SetRoundTo(money("1.00"));
    Options->SetDiscountProductType(QStringLiteral("100"));
    TFRList list;
    list.Add(std::make_unique<TNonFR>(1));
    auto beer = row("10.50", 1);
    beer->Product.SetProductType(ptBeer);
    auto alc = row("20.40", 1);
    alc->Product.SetProductType(ptAlcohol);
    list[0]->Check->AddRow(beer.release());
    list[0]->Check->AddRow(alc.release());
    list.RefreshDiscount();
    EXPECT_EQ(list[0]->Check->Rows[0]->DiscountSumma(), Currency());
    // The total of 30.90 loses 0.90 to reach 30.00. The first row may not be discounted, so the
    // second carries the whole amount instead of a proportional part.
    EXPECT_EQ(list[0]->Check->Rows[1]->DiscountSumma(), money("0.90"));
    EXPECT_FALSE(store.saved.empty());
}

TEST_F(FRListTest, ACardLevelAppliesOnlyARealPrice)
{
    TFRList list;
    list.Add(std::make_unique<TNonFR>(1));
    auto priced = row("10.00", 1);
    priced->Product.ProductPrices.Price2 = money("8.00");
    list[0]->Check->AddRow(priced.release());
    // A missing level price must not be applied as a price of zero, which would give the row away;
    // it keeps 5.00, and the total is 8.00 + 5.00.
    list[0]->Check->AddRow(row("5.00", 1).release());   // no level-2 price
    TCard card;
    card.CardType.DiscountType = 1;
    card.CardType.PriceNum = 2;
    list.SetCard(card);
    EXPECT_TRUE(list.RefreshPrices());
    list.RefreshDiscount();
    EXPECT_EQ(list[0]->Check->Rows[0]->Price(), money("8.00"));
    EXPECT_EQ(list[0]->Check->Rows[1]->Price(), money("5.00"));
    EXPECT_EQ(list.Summa(), money("13.00"));
}

// After a scan the receipt is saved again only when a price or a discount
// moved; the refresh itself applies as RefreshDiscount does.
TEST_F(FRListTest, RefreshIfChangedSavesOnlyWhatMoved)
{
    TFRList list;
    list.Add(std::make_unique<TNonFR>(1));
    list[0]->Check->AddRow(row("10.00", 2).release());
    // No card and no rounding difference: nothing moves, so the answer is false and the store
    // stays untouched.
    EXPECT_FALSE(list.RefreshDiscountIfChanged());
    EXPECT_TRUE(store.saved.empty());

    auto priced = row("10.00", 1);
    priced->Product.ProductPrices.Price2 = money("8.00");
    list[0]->Check->AddRow(priced.release());
    TCard card;
    card.CardType.DiscountType = 1;
    card.CardType.PriceNum = 2;
    // The card is set on the check itself and not through SetCard, and the refresh must still find
    // it.
    list[0]->Check->Card = card;
    store.saved.clear();
    EXPECT_TRUE(list.RefreshDiscountIfChanged());
    EXPECT_EQ(list[0]->Check->Rows[1]->Price(), money("8.00"));
    EXPECT_EQ(store.saved.size(), 1u);
    store.saved.clear();
    // A second refresh with the same data must settle; if it kept reporting changes, the receipt
    // would be saved after every scan.
    EXPECT_FALSE(list.RefreshDiscountIfChanged());
    EXPECT_TRUE(store.saved.empty());

    // A rounding that moves a discount counts as a change.
    Options->SetRoundTo(money("1.00"));
    // 2 x 10.00 + 8.00 + 0.40 is 28.40, so rounding to 1.00 takes a discount of 0.40 and leaves
    // 28.00.
    list[0]->Check->AddRow(row("0.40", 1).release());
    EXPECT_TRUE(list.RefreshDiscountIfChanged());
    EXPECT_EQ(store.saved.size(), 1u);
    EXPECT_EQ(list.Summa(), money("28.00"));
}

TEST_F(FRListTest, LookupsAndQuestions)
{
    TFRList list;
    // An empty list must still answer, with index 0 and an ordinary sale, without reaching for a
    // first register.
    EXPECT_EQ(list.GetPrinterIndex(), 0);
    EXPECT_EQ(list.CheckType(), ctSale);
    list.Add(std::make_unique<TNonFR>(1));
    list.Add(std::make_unique<kit::RecordingFR>(2, frATOL));
    EXPECT_EQ(list.GetFRonNumber(2), list[1]);
    EXPECT_EQ(list.GetFRonNumber(3), nullptr);
    EXPECT_EQ(list.GetPrinterIndex(), 1);
    EXPECT_EQ(list.GetNonVirtualFRNumber(), 1);
    EXPECT_EQ(list.RealFRCount(), 2);   // a virtual register is no plain printer
    EXPECT_FALSE(list.HaveNonFiscalCheck());
    Options->SetKassaMode(kmBuy);
    list.NewCheck();
    EXPECT_EQ(list.CheckType(), ctBuy);
    EXPECT_FALSE(list.Closed);
    list[0]->Check->AddRow(row("1.00", 1).release());
    // Laying off closes the list, and the second register, which has no rows, adds no empty
    // receipt to the store.
    list.LayOffCheck();
    EXPECT_TRUE(list.Closed);
    ASSERT_EQ(store.saved.size(), 1u);   // only the register with rows
    EXPECT_EQ(store.saved[0].status, csLayOff);
    TPay *p = list.PayList.Add();
    p->Name = QStringLiteral("Наличные");
    p->Summa = money("1");
    // This entry has no sum, so its name must not appear among the methods used.
    list.PayList.Add()->Name = QStringLiteral("Карта");
    EXPECT_EQ(list.GetPayMethodName(), QStringLiteral("Наличные"));
}

TEST_F(FRListTest, PrintStringOnlyOnAHardwareRegister)
{
    TFRList list;
    list.Add(std::make_unique<TNonFR>(1));
    EXPECT_FALSE(list.PrintString(QStringLiteral("x")));
    // The raw pointer stays usable for the checks below because the list, which takes ownership,
    // outlives them.
    auto *fr = new kit::RecordingFR(2, frATOL);
    fr->PrintStringResult = false;
    list.Add(std::unique_ptr<TFR>(fr));
    EXPECT_FALSE(list.PrintString(QStringLiteral("отчёт")));
    // The failed print still goes on to the header and the cut, and the failure is reported only
    // in the result.
    EXPECT_EQ(fr->Calls, (QStringList{"PrintString", "PrintHeader", "CutPaper"}));
}

class NonFiscalPrintTest : public FRListTest {
protected:
    // The printout text comes from scripts, so the resource folder has to be set before anything
    // is printed.
    void SetUp() override { Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources")); }
};

TEST_F(NonFiscalPrintTest, PrintsTheScriptTextAndLogsIt)
{
    QStringList logged;
    // The lambda captures logged by reference, so the observer must be removed before this test
    // returns.
    SetLogObserver([&](TLogType, const QString &m, const QString &tag) {
        if (tag == QLatin1String("PrintNonFiscalCheck"))
            logged << m;
    });
    TFRList list;
    list.Add(std::make_unique<TNonFR>(1));
    auto *printer = new kit::RecordingFR(2, frATOL);
    printer->FRParams.RibbonWidth = 32;
    list.Add(std::unique_ptr<TFR>(printer));
    auto r = row("45.50", 2);
    r->ProductName = QStringLiteral("Хлеб ржаной");
    list[0]->Check->AddRow(r.release());
    // The order sits on the virtual register, yet its text must come out on the second register,
    // the printer.
    EXPECT_TRUE(list.PrintNonFiscalCheck(0, nfKitchen, QString()));
    SetLogObserver({});
    ASSERT_EQ(printer->Printed.size(), 1);
    EXPECT_TRUE(printer->Printed[0].contains(QStringLiteral("ЗАКАЗ")));
    EXPECT_EQ(logged, printer->Printed);
    EXPECT_EQ(printer->Calls, (QStringList{"PrintString", "PrintHeader", "CutPaper", "UpdateFRStatus"}));

    printer->PrintStringResult = false;   // a stopped printer prints nothing
    EXPECT_FALSE(list.PrintNonFiscalCheck(2, nfPreCheque, QString()));

    // Running out of paper is raised as an exception and not returned as false, so a caller can
    // tell it from a plain refusal. PrintStringResult is still false here.
    printer->PaperOutAfterPrint = true;
    try {
        list.PrintNonFiscalCheck(2, nfCheque, QString());
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("В принтере закончилась бумага"));
    }
}

// The payment lines of a printout, "NAME SUM" with the padding gone.
QStringList payLines(const QString &text)
{
    QStringList out;
    // Both prefixes are needed, since the longer word only ends with the shorter one and does not
    // start with it. simplified() then reduces the column padding to single spaces.
    for (const QString &l : text.split('\n'))
        if (l.startsWith(QStringLiteral("НАЛИЧНЫЕ")) || l.startsWith(QStringLiteral("БЕЗНАЛИЧНЫЕ")))
            out << l.simplified();
    return out;
}

// Reads stored payments by the receipt's key, as the register database does.
class StoredPays : public ICheckStore {
public:
    // Installs itself over the fixture's store and puts that one back on destruction, so such
    // objects must be destroyed in reverse order of creation.
    StoredPays() { m_old = SetCheckStore(this); }
    ~StoredPays() override { SetCheckStore(m_old); }
    bool SaveCheck(TCheck &, bool) override { return true; }
    bool LoadPayList(int cod, TPayList &list) override
    {
        // Noting the key lets a test prove both that the store was asked and that it was not.
        asked << cod;
        list.Clear();
        TPay *p = list.Add();
        p->PayMethod = 1;
        p->Summa = money("1238.00");
        return true;
    }
    QList<int> asked;

private:
    ICheckStore *m_old = nullptr;
};

// The open sale's printout (the virtual register's receipt) prints the sale's
// payments; a copy of a given receipt prints that receipt's own, read from
// the store when it holds none.
TEST_F(NonFiscalPrintTest, AGivenReceiptPrintsItsOwnPaymentsTheOpenSaleItsList)
{
    StoredPays store;
    TFRList list;
    auto *printer = new kit::RecordingFR(1, frATOL);
    printer->FRParams.RibbonWidth = 40;
    list.Add(std::unique_ptr<TFR>(printer));
    list[0]->Check->AddRow(row("1238.00", 1).release());
    // The open sale: its list holds every method, the cash one paid in.
    pay(list, 0, "1238.00", false);
    // An unused method stays in the open sale's list with a sum of zero, and its line is printed
    // as 0.00.
    pay(list, 1, "0", false);

    TCheck archived;
    archived.Cod = 17;
    archived.DocNumber = 17;
    archived.AddRow(row("1238.00", 1).release());
    TCheck mixed;
    mixed.Cod = 18;
    mixed.AddRow(row("1238.00", 1).release());
    // Card comes before cash here, the opposite of the open sale's list, so the expected lines
    // also show whose list was printed.
    mixed.PayList.AddPay(1, money("1000.00"), -1);
    mixed.PayList.AddPay(0, money("238.00"), -1);

    struct Case {
        const char *name;
        TNonFiscalChequeType type;
        const TCheck *from;
        QStringList lines;
        QList<int> asked;
    } cases[] = {
        {"the open sale", nfCheque, nullptr, {"НАЛИЧНЫЕ 1238.00", "БЕЗНАЛИЧНЫЕ 0.00"}, {}},
        {"a receipt with its payments", nfChequeCopy, &mixed, {"БЕЗНАЛИЧНЫЕ 1000.00", "НАЛИЧНЫЕ 238.00"}, {}},
        {"a receipt read without them", nfChequeCopy, &archived, {"БЕЗНАЛИЧНЫЕ 1238.00"}, {17}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printer->Printed.clear();
        // Cleared for every case: only the receipt without payments may ask the store, with its
        // key 17. The mixed receipt has key 18 and must not cause a lookup.
        store.asked.clear();
        ASSERT_TRUE(list.PrintNonFiscalCheck(1, c.type, QString(), c.from));
        ASSERT_EQ(printer->Printed.size(), 1);
        if (c.type == nfChequeCopy)
            EXPECT_TRUE(printer->Printed[0].contains(QStringLiteral("КОПИЯ ЧЕКА"))) << printer->Printed[0].toStdString();
        EXPECT_EQ(payLines(printer->Printed[0]), c.lines) << printer->Printed[0].toStdString();
        EXPECT_EQ(store.asked, c.asked);
    }
}

TEST_F(NonFiscalPrintTest, AllRowsDeletedPrintsNothing)
{
    TFRList list;
    auto *printer = new kit::RecordingFR(1, frATOL);
    list.Add(std::unique_ptr<TFR>(printer));
    auto r = row("1.00", 1);
    r->Deleted = true;
    list[0]->Check->AddRow(r.release());
    // Deleted rows count as no rows: the result is false and the printer gets no call at all, not
    // even for a header or a status.
    EXPECT_FALSE(list.PrintNonFiscalCheck(1, nfCheque, QString()));
    EXPECT_TRUE(printer->Calls.isEmpty());
}

// A fresh installation sells on the virtual registers without asking for a
// device, a library or a printer.
TEST_F(FRListTest, OutOfTheBoxSale)
{
    kit::TempHome home;
    kit::ScriptedInteraction noQuestions;
    TFRList list;
    for (int n = 1; n <= 3; ++n) {
        list.Add(CreateFR(n));
        ASSERT_NE(dynamic_cast<TNonFR *>(list[n - 1]), nullptr);
        // The status must be read before NewCheck, because a new check copies its serial numbers
        // from it.
        list[n - 1]->UpdateFRStatus(false);
    }
    list.NewCheck();
    list[0]->Check->AddRow(row("120.00", 1).release());
    list[2]->Check->AddRow(row("30.50", 2).release());
    // 100.00 + 81.00 equals the sale, 120.00 + 2 x 30.50 = 181.00, so every register's payments
    // can match its own check exactly.
    pay(list, 1, "100.00", true);
    pay(list, 0, "81.00", false);
    list.RefreshDiscount();
    list.SavePayInfoToCheck();
    // Refreshing discounts can save receipts too; clearing here leaves only the final saves to be
    // counted.
    store.saved.clear();
    for (int i = 0; i < list.Count(); ++i) {
        TFR &fr = *list[i];
        EXPECT_EQ(fr.Check->PayList.Summa(), fr.Check->Summa()) << i;
        ASSERT_TRUE(fr.PrintCheck(*fr.Check)) << i;
        fr.Check->Status = csDone;
        EXPECT_TRUE(fr.SaveCheck(false)) << i;
    }
    // The second register sold nothing, yet its empty receipt is saved as well because SaveCheck
    // is called on it directly. It therefore takes position 1, and the sums below are read from 0
    // and 2.
    ASSERT_EQ(store.saved.size(), 3u);
    EXPECT_EQ(store.saved[0].summa + store.saved[2].summa, money("181.00"));
    EXPECT_EQ(list[0]->Check->FRSerialNumber, QStringLiteral("Виртуальная касса № 1"));
}

} // namespace
