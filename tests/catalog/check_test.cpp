/*
 * Pins the arithmetic and rules of an in-memory receipt, TCheck, and its TCheckRow lines; no
 * database takes part. A row gets its product fields first, then price, quantity and discount
 * through setters that may round or ignore the value, and the sums are read back from getters.
 * Rows are then handed to a TCheck, which totals them and leaves deleted ones out. Expected
 * amounts are written as decimal text and turned into Currency by money(), so no binary fraction
 * enters the expectations. Options that change the rules are switched through the fixture's
 * settings.
 */
#include "catalog/check.h"
#include "catalog/receiptmath.h"
#include "catalogtestsupport.h"

#include <limits>

using catalogtest::money;

namespace {

// The expected amounts rely on a 64-bit mantissa. Where long double is no wider than double, the
// build stops here instead of the tests failing by a kopeck.
static_assert(std::numeric_limits<long double>::digits == 64);

class CheckTest : public testing::Test {
protected:
    catalogtest::OptionsScope settings;

    // A row of a stored non-weight product, or a weighed one.
    static std::unique_ptr<TCheckRow> row(const char *price, double quantity, bool weight = false,
                                          TProductTypes kind = ptNotAlcohol)
    {
        auto r = std::make_unique<TCheckRow>();
        // A non-zero Cod makes this a stored product, which the whole-piece rule for quantities
        // needs. Cod and Weight are therefore set before SetQuantity.
        r->Product.Cod = 1;
        r->Product.Weight = weight;
        r->Product.SetProductType(kind);
        r->SetPrice(money(price));
        r->SetQuantity(quantity);
        return r;
    }
};

TEST_F(CheckTest, RoundingRulesInExtendedPrecision)
{
    using namespace ReceiptMath;
    // Halves go away from zero on both sides: 10.005 gives 10.01 and -10.005 gives -10.01. Values
    // such as 1.005 and 2.675 have no exact binary form and lie just below the half as double, so
    // plain double rounding would give 1 and 2.67.
    struct Case {
        const char *value;
        const char *r2;
    } cases[] = {
        {"10.005", "10.01"}, {"-10.005", "-10.01"}, {"10.004", "10"}, {"1.005", "1.01"}, {"0.145", "0.15"},
        {"2.675", "2.68"},   {"-0.145", "-0.15"},   {"0.0049", "0"},  {"99999.995", "100000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C(R2(X(money(c.value)))), money(c.r2)) << c.value;
    // At three decimals halves also leave zero: 1.2345 gives 1.235 and -0.0005 gives -0.001, while
    // 0.0004 is under the half and vanishes.
    EXPECT_EQ(C(R3(0.0004L)), Currency());
    EXPECT_EQ(C(R3(X(money("1.2345")))), money("1.235"));
    EXPECT_EQ(C(R3(X(money("-0.0005")))), money("-0.001"));
    // C: ties to even at the ten-thousandth
    EXPECT_EQ(C(0.00005L), Currency());
    // 1.5 ten-thousandths goes up to 2 and -2.5 goes to -2, the even neighbour in both cases.
    EXPECT_EQ(C(0.00015L), money("0.0002"));
    EXPECT_EQ(C(-0.00025L), money("-0.0002"));
}

// The row arithmetic, exact to the kopeck. Several cases fall on the wrong
// side of a half kopeck when computed with double.
TEST_F(CheckTest, RowArithmeticTable)
{
    // Inputs come first, expected getter results last. A maxDiscount of 0 sets no limit, and a
    // minPrice of 0 is no floor, since -10.005 still reads as -10.01. The discount is taken from
    // the already rounded full sum: 33.33 x 0.333 is 11.10, 5 % of it is 0.555 and becomes 0.56,
    // whereas the unrounded 11.09889 would give 0.55. With a minimum price of 90, half off 100 x 3
    // shrinks to (100 - 90) x 3 = 30.
    struct Case {
        const char *price;
        double quantity;
        bool weight;
        double discount;
        const char *minPrice;
        double maxDiscount;
        const char *readPrice, *discountSumma, *summa, *fullSumma, *discountPrice;
    } cases[] = {
        {"10.005", 1, false, 0, "0", 0, "10.01", "0", "10.01", "10.01", "10.01"},
        {"-10.005", 1, false, 0, "0", 0, "-10.01", "0", "0", "-10.01", "0"},
        {"1.005", 1, false, 0, "0", 0, "1.01", "0", "1.01", "1.01", "1.01"},
        {"0.145", 3, false, 0, "0", 0, "0.15", "0", "0.45", "0.45", "0.15"},
        {"99.99", 3, false, 10, "0", 0, "99.99", "30", "269.97", "299.97", "89.99"},
        {"100", 3, false, 50, "90", 0, "100", "30", "270", "300", "90"},
        {"100", 1, false, 30, "0", 20, "100", "20", "80", "100", "80"},
        {"100", 1, false, -10, "0", 0, "100", "-10", "110", "100", "110"},
        {"1.90", 2.25, true, 0, "0", 0, "1.9", "0", "4.28", "4.28", "1.9"},
        {"0.36", 0.625, true, 0, "0", 0, "0.36", "0", "0.23", "0.23", "0.36"},
        {"0.70", 1, false, 45, "0", 0, "0.7", "0.32", "0.38", "0.7", "0.38"},
        {"0.25", 1, false, 58, "0", 0, "0.25", "0.15", "0.1", "0.25", "0.1"},
        {"33.33", 0.333, true, 5, "0", 0, "33.33", "0.56", "10.54", "11.1", "31.65"},
        {"50", 0.0004, false, 0, "0", 0, "50", "0", "50", "50", "50"},
        {"80", 1, false, 0, "90", 0, "90", "0", "90", "90", "90"},   // below the minimum price
    };
    for (const Case &c : cases) {
        auto r = std::make_unique<TCheckRow>();
        r->Product.Cod = 1;
        r->Product.Weight = c.weight;
        r->Product.SetProductType(ptNotAlcohol);
        // Both limits are in place before price and percent are set, so the result does not depend
        // on whether a setter or a getter applies them.
        r->Product.MinPrice = money(c.minPrice);
        r->Product.MaxDiscountProc = c.maxDiscount;
        r->SetPrice(money(c.price));
        r->SetQuantity(c.quantity);
        r->SetDiscountProc(c.discount);
        const std::string what = std::string(c.price) + " x " + std::to_string(c.quantity) + " at " +
                                 std::to_string(c.discount);
        // Price() is the effective price, not the one typed: 10.005 reads as 10.01, and 80 under a
        // minimum of 90 reads as 90.
        EXPECT_EQ(r->Price(), money(c.readPrice)) << what;
        EXPECT_EQ(r->DiscountSumma(), money(c.discountSumma)) << what;
        EXPECT_EQ(r->Summa(), money(c.summa)) << what;
        EXPECT_EQ(r->FullSumma(), money(c.fullSumma)) << what;
        // The unit price after discount is the row's sum divided back by the quantity: 269.97 / 3
        // = 89.99, and 10.54 / 0.333 = 31.65.
        EXPECT_EQ(r->DiscountPrice(), money(c.discountPrice)) << what;
    }
}

TEST_F(CheckTest, QuantityWriterRules)
{
    // 0.0004 would be zero at three decimals, and the row takes 1 instead.
    EXPECT_DOUBLE_EQ(row("10", 0.0004)->Quantity(), 1);
    EXPECT_DOUBLE_EQ(row("10", 1.5)->Quantity(), 1);            // a piece of non-weight goods
    EXPECT_DOUBLE_EQ(row("10", 1.5, true)->Quantity(), 1.5);
    // Weighed goods keep three decimals, so 1.2344 becomes 1.234.
    EXPECT_DOUBLE_EQ(row("10", 1.2344, true)->Quantity(), 1.234);
    EXPECT_DOUBLE_EQ(row("10", -2)->Quantity(), -2);
    // With the option off, a fraction of non-weight goods is accepted. The rule thus needs both
    // the option and a stored product, which is why the option is on again for the free row below.
    settings.options().SetCheckWeightQuantity(false);
    EXPECT_DOUBLE_EQ(row("10", 1.5)->Quantity(), 1.5);
    TCheckRow free;   // not a stored card: any quantity
    settings.options().SetCheckWeightQuantity(true);
    free.SetQuantity(0.25);
    EXPECT_DOUBLE_EQ(free.Quantity(), 0.25);
}

TEST_F(CheckTest, DiscountAdmissionLimitsAndIgnoredPercents)
{
    auto r = row("100", 2);
    r->SetDiscountProc(10);
    // A refused percent leaves the former one in force: 10 % of 100 x 2 is still 20.
    r->SetDiscountProc(150);   // ignored
    EXPECT_DOUBLE_EQ(r->DiscountProc(), 10);
    EXPECT_EQ(r->DiscountSumma(), money("20"));

    r->SetPrice(money("50"));   // the percent follows the new price
    EXPECT_EQ(r->DiscountSumma(), money("10"));
    r->SetQuantity(3);
    EXPECT_EQ(r->DiscountSumma(), money("15"));

    // The restriction blocks both discount writers but does not take back what was set before, so
    // 10 % of 50 x 3 = 15 remains.
    r->Product.RestrictDiscount = true;
    r->SetDiscountProc(50);
    r->SetDiscountSumma(money("1"));
    EXPECT_DOUBLE_EQ(r->DiscountProc(), 10);
    EXPECT_EQ(r->DiscountSumma(), money("15"));

    // The option holds one digit per product kind. The first speaks for ptAlcohol and the second
    // for ptBeer, so "101" refuses the beer and admits the vodka.
    settings.options().SetDiscountProductType("101");
    auto beer = row("100", 1, false, ptBeer);
    auto vodka = row("100", 1, false, ptAlcohol);
    TCheck check;
    check.DiscountType = dtDiscountSumma;
    // release() hands the row over to the receipt; keeping the unique_ptr as owner too would free
    // the row twice.
    check.AddRow(beer.release());
    check.AddRow(vodka.release());
    // The beer row takes no share and the vodka row carries the whole 10.
    check.SetDiscount(10);
    EXPECT_EQ(check.Rows[0]->DiscountSumma(), Currency());
    EXPECT_EQ(check.Rows[0]->DiscountType, dtDiscountSumma);
    EXPECT_EQ(check.Rows[1]->DiscountSumma(), money("10"));
    settings.options().SetDiscountProductType("1");   // too short: the rest count as "0"
    EXPECT_FALSE(check.Rows[0]->AdmitsDiscount());
    EXPECT_TRUE(check.Rows[1]->AdmitsDiscount());
}

TEST_F(CheckTest, VatOfRowAndReceipt)
{
    auto r = row("120", 1);
    r->Product.Nalog = 2;   // 20 %
    // The price already contains the VAT, so the tax is 120 x 20 / 120 = 20. At 10 % it is 120 x
    // 10 / 110 = 10.9091, kept to four decimals and not rounded to kopecks.
    EXPECT_EQ(r->NalogSumma(), money("20"));
    r->Product.Nalog = 1;   // 10 %
    EXPECT_EQ(r->NalogSumma(), money("10.9091"));
    r->Product.Nalog = 3;   // without VAT
    EXPECT_EQ(r->NalogSumma(), Currency());
    // A code outside the known rates throws instead of passing as a row without VAT.
    r->Product.Nalog = 9;
    EXPECT_THROW(r->NalogSumma(), std::out_of_range);
}

TEST_F(CheckTest, TotalsSkipDeletedRowsAndRowsKeepTheirPlace)
{
    TCheck check;
    auto first = row("99.99", 3);
    first->SetDiscountProc(10);
    first->Product.Nalog = 2;
    TCheckRow *a = first.get();
    EXPECT_TRUE(check.AddRow(first.release()));
    // The same pointer is refused the second time, so a row cannot be counted or owned twice.
    EXPECT_FALSE(check.AddRow(a));
    auto second = row("10.005", 2);
    second->Product.Nalog = 2;
    second->AM = "MARK1";
    TCheckRow *b = second.get();
    check.AddRow(second.release());
    check.AddRow(row("5", 1).release());
    EXPECT_EQ(b->Order, 2);
    // Indexes start at 0 while Order starts at 1, so this removes the third row, the one priced 5.
    check.DeleteRow(2);
    check.DeleteRow(7);   // beyond the rows: nothing

    EXPECT_EQ(check.RowsCount(), 2);
    EXPECT_EQ(check.GetRow(1), b);
    EXPECT_EQ(check.GetRow(2), nullptr);
    // 269.97 + 20.02: the second row's price is rounded to 10.01 before it is multiplied by 2.
    // Multiplying first would give 20.01 and a total one kopeck lower.
    EXPECT_EQ(check.Summa(), money("289.99"));
    EXPECT_EQ(check.FullSumma(), money("319.99"));
    EXPECT_EQ(check.DiscountSumma(), money("30"));
    // The receipt's VAT is the sum of the row values, not a rate applied to the total.
    EXPECT_EQ(check.NalogSumma(), a->NalogSumma() + b->NalogSumma());
    EXPECT_DOUBLE_EQ(check.Quantity(), 5);
    EXPECT_TRUE(check.isAMPresent("MARK1"));

    auto late = std::make_unique<TCheckRow>();
    // Percent and payment mode are set on the receipt before the row arrives, and AddRow passes
    // both on to it.
    check.DiscountProc = 5;
    check.SetPaymentMode(1);
    TCheckRow *c = late.get();
    check.AddRow(late.release());
    EXPECT_EQ(c->Order, 4);   // deleted rows count
    EXPECT_EQ(c->PaymentMode, 1);
    EXPECT_DOUBLE_EQ(c->DiscountProc(), 5);

    check.DeleteRow(a);
    check.DeleteRow(b);
    check.DeleteRow(c);
    EXPECT_EQ(check.Summa(), Currency());
    EXPECT_EQ(check.RowsCount(), 0);
    // With no live row left there is no tax system to report, and -1 says so.
    EXPECT_EQ(check.GetRowsSNO(), -1);
    EXPECT_FALSE(check.isAMPresent("MARK1"));
    EXPECT_FALSE(check.HaveAlcohol() || check.HaveBeer() || check.HaveMarked() || check.HaveAMProducts() ||
                 check.HaveNotAMProducts() || check.HaveNonSummaRows());
}

TEST_F(CheckTest, KindTestsAndRowNames)
{
    TCheck check;
    auto beer = row("10", 1, false, ptBeer);
    beer->Product.SNO = 2;
    check.AddRow(beer.release());
    EXPECT_TRUE(check.HaveBeer());
    // Beer counts as alcohol too, so HaveAlcohol() does not tell the two apart.
    EXPECT_TRUE(check.HaveAlcohol());
    EXPECT_TRUE(check.HaveNotAMProducts());
    EXPECT_FALSE(check.HaveAMProducts());
    EXPECT_EQ(check.GetRowsSNO(), 2);
    auto draught = row("10", 1.5, true, ptAlcohol);
    check.AddRow(draught.release());
    EXPECT_FALSE(check.HaveAMProducts());   // sold by volume: no mark
    auto milk = row("10", 1);
    milk->Product.SetMarkedType(mtMilk);
    check.AddRow(milk.release());
    EXPECT_TRUE(check.HaveMarked());

    // Names are filled from the weakest source to the strongest: barcode, then the product's
    // ShortName, then the row's ProductName. Each one has to win over those already set, and with
    // all three empty a general word is returned.
    TCheckRow named;
    named.Product.Cod = 5;
    named.Barcode = "4600000000017";
    EXPECT_EQ(named.Name(), "4600000000017");
    named.Product.ShortName = "Хлеб";
    EXPECT_EQ(named.Name(), "Хлеб");
    named.ProductName = "Хлеб белый";
    EXPECT_EQ(named.Name(), "Хлеб белый");
    named.Barcode.clear();
    named.ProductName.clear();
    named.Product.ShortName.clear();
    EXPECT_EQ(named.Name(), "Товар");
    named.Product.Cod = -1;
    named.ProductName = "Сумма";
    EXPECT_EQ(named.Name(), "Сумма");
}

TEST_F(CheckTest, ClearAssignAndFlags)
{
    TCheck src;
    src.Cod = 4;
    src.ID = "id";
    src.DocNumber = 12;
    src.Kassir = "Иванова";
    src.CheckType = ctCorrectSale;
    src.SetPaymentMode(2);
    src.FRPrinted = true;
    src.Card.Number = "100";
    TCheck dst;
    // Assign copies the contents but not the identity: the key, the ID and the customer's card
    // stay empty, so saving the copy cannot overwrite the source receipt.
    dst.Assign(src);
    EXPECT_EQ(dst.Cod, 0);
    EXPECT_EQ(dst.ID, "");
    EXPECT_EQ(dst.DocNumber, 12);
    EXPECT_EQ(dst.Kassir, "Иванова");
    EXPECT_EQ(dst.PaymentMode(), 2);
    EXPECT_EQ(dst.Card.Number, "");
    EXPECT_TRUE(dst.isCorrection());
    EXPECT_TRUE(dst.isReadOnly());

    // A settled payment gives Clear something to drop; on an empty list the checks of Paid() and
    // Summa() below would prove nothing.
    dst.PayList.AddPay(1, money("10"), -1);
    dst.PayList.SetPayed(1, money("10"), 1, "rrn", "auth", "slip");
    dst.Clear();
    EXPECT_EQ(dst.CheckType, ctSale);
    // A cleared receipt has payment mode 4, not 0.
    EXPECT_EQ(dst.PaymentMode(), 4);
    EXPECT_FALSE(dst.FRPrinted);
    EXPECT_FALSE(dst.Paid());
    EXPECT_EQ(dst.PayList.Summa(), Currency());
    EXPECT_FALSE(dst.isReadOnly());
    EXPECT_EQ(CheckTypeDisplayName(ctCorrectBuyReturn), "Коррекция возврата расхода");
}

} // namespace
