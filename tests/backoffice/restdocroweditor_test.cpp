/*
 * Drives the row editor as a form would, one changed field at a time, and compares the texts it
 * shows with the values it has put into the row. Load() comes first and sets the step; the change
 * calls then recalculate the related fields, and Apply() checks the row and returns an empty
 * string or the message for the user. Some values reach the row at once, while a price worked out
 * from a typed sum waits for Apply(). The last test covers the separate function that builds the
 * totals line.
 */
#include "backoffice/restdocroweditor.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>

namespace {

using E = TRestDocRowEditor;

Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// Members are built in the order written, and the order matters: the settings must exist before
// the row with its goods card, and the row before the editor that refers to it.
struct RowEditor {
    kit::SettingsScope settings;   // a goods card reads its defaults from the settings
    TRestDocRow row;
    E editor{row};
    explicit RowEditor(const char *step = "0.01")
    {
        // Any key but 0 will do: without a product Apply() refuses to save.
        row.Product.Cod = 7;
        editor.Load(money(step));
    }
};

TEST(RestDocRowEditor, MarginAndRoundingStepGiveTheRetailPrice)
{
    struct Case {
        const char *step, *priceRoz, *priceRozText, *margin, *marginText;
    };
    // Each step pressed after a purchase price of 33.33 and a typed margin of 25.
    const Case cases[] = {{"0.01", "41.6625", "41.66", "25", "25"},
                          {"1", "42", "42", "26.0126", "26.01"},
                          {"10", "40", "40", "20.012", "20.01"}};
    for (const Case &c : cases) {
        RowEditor r;
        r.editor.PriceZakChanged("33.33");
        r.editor.MarginChanged("25");
        r.editor.StepChosen(money(c.step));
        EXPECT_EQ(r.row.PriceRoz, money(c.priceRoz)) << c.step;
        EXPECT_EQ(r.editor.Text(E::ePriceRoz), c.priceRozText) << c.step;
        EXPECT_EQ(r.row.MarginProc, money(c.margin)) << c.step;
        EXPECT_EQ(r.editor.Text(E::eMargin), c.marginText) << c.step;
    }
    // The steps in a row: 1 after 0.01, then 10 from the margin that 1 left.
    RowEditor r;
    r.editor.PriceZakChanged("33.33");
    r.editor.MarginChanged("25");
    EXPECT_EQ(r.row.PriceRoz, money("41.6625"));
    r.editor.StepChosen(money("1"));
    EXPECT_EQ(r.row.PriceRoz, money("42"));
    // The margin of 26.0126 gives about 42 again, which rounds to 40, so the result is the same as
    // pressing 10 straight away.
    r.editor.StepChosen(money("10"));
    EXPECT_EQ(r.row.PriceRoz, money("40"));
    EXPECT_EQ(r.editor.Text(E::eMargin), "20.01");
}

TEST(RestDocRowEditor, ATypedSumShowsThePriceThatTheRowTakesOnlyWhenSaved)
{
    RowEditor r;
    r.editor.QuantityChanged("3");
    // 100 / 3 is shown as 33.33, but the row keeps its empty price until Apply().
    r.editor.SummaChanged("100");
    EXPECT_EQ(r.editor.Text(E::ePriceZak), "33.33");
    EXPECT_EQ(r.row.PriceZak, Currency());
    EXPECT_EQ(r.editor.Apply(rdtTTNPlus), "");
    EXPECT_EQ(r.row.PriceZak, money("33.33"));
    EXPECT_DOUBLE_EQ(r.row.Quantity, 3);
}

TEST(RestDocRowEditor, QuantityAndPriceFillTheSum)
{
    RowEditor r;
    // A decimal comma is accepted on input, and the text comes back with a point.
    r.editor.PriceZakChanged("10,5");
    r.editor.QuantityChanged("2");
    EXPECT_EQ(r.editor.Text(E::eSumma), "21");
    EXPECT_EQ(r.editor.Text(E::ePriceZak), "10.5");
    // Letters clear the quantity and the sum, whereas a retail price typed as letters becomes 0 in
    // the test below.
    r.editor.QuantityChanged("x");
    EXPECT_EQ(r.editor.Text(E::eQuantity), "");
    r.editor.SummaChanged("abc");
    EXPECT_EQ(r.editor.Text(E::eSumma), "");
}

TEST(RestDocRowEditor, MarginWithoutPurchasePriceAndLettersInTheRetailPrice)
{
    RowEditor r;
    r.editor.PriceRozChanged("50");
    // With no purchase price there is nothing to apply the margin to, so the retail price of 50
    // must not be overwritten.
    r.editor.MarginChanged("30");
    EXPECT_EQ(r.editor.Text(E::ePriceRoz), "50");
    EXPECT_EQ(r.editor.Text(E::ePriceZak), "0");
    r.editor.PriceZakChanged("20");
    r.editor.PriceRozChanged("abc");
    EXPECT_EQ(r.editor.Text(E::ePriceRoz), "0");
    EXPECT_EQ(r.row.PriceRoz, Currency());
    // A retail price of 0 against a purchase price of 20 is a margin of -100 %.
    EXPECT_EQ(r.editor.Text(E::eMargin), "-100");
}

TEST(RestDocRowEditor, LoadTakesTheCardMarginAndTheSettingsStep)
{
    kit::SettingsScope settings;
    TRestDocRow row;
    row.Product.Cod = 3;
    row.Product.MarginProc = 20;
    row.Quantity = 1.5;
    row.PriceZak = money("100");
    row.PriceRoz = money("130");
    E editor(row);
    editor.Load(money("1"));
    EXPECT_EQ(editor.Step(), money("1"));
    EXPECT_EQ(editor.Text(E::eQuantity), "1.5");
    EXPECT_EQ(editor.Text(E::ePriceZak), "100");
    EXPECT_EQ(editor.Text(E::ePriceRoz), "130");
    EXPECT_EQ(editor.Text(E::eSumma), "150");
    // Both prices are known, so the margin shown is 130 / 100 - 1 = 30 %, not the 20 of the card.
    EXPECT_EQ(editor.Text(E::eMargin), "30");
    E other(row);
    // A step that matches no button leaves the step at 0.
    other.Load(money("0.05"));   // no such button
    EXPECT_EQ(other.Step(), Currency());
}

TEST(RestDocRowEditor, SavingChecksProductAndQuantity)
{
    struct Case {
        const char *quantity;
        const char *message;
        double stored;
    };
    // The quantity is kept to three decimals, halves going up: 1.2346 becomes 1.235 and 0.0005
    // becomes 0.001, which is still enough to be accepted.
    const Case cases[] = {{"1,2346", "", 1.235}, {"0.0005", "", 0.001}, {"0", "Укажите количество", 0},
                          {"-1", "Укажите количество", 0}, {"abc", "Укажите количество", 0}};
    for (const Case &c : cases) {
        RowEditor r;
        r.editor.QuantityChanged(QString::fromUtf8(c.quantity));
        // Reset so that the quantity checked below can come from Apply() alone.
        r.row.Quantity = 0;
        EXPECT_EQ(r.editor.Apply(rdtSkladPlus), QString::fromUtf8(c.message)) << c.quantity;
        if (!*c.message)
            EXPECT_DOUBLE_EQ(r.row.Quantity, c.stored) << c.quantity;
    }
    kit::SettingsScope settings;
    TRestDocRow row;
    E editor(row);
    editor.Load(Currency());
    // The quantity is valid, so the missing product is the one reason left for refusing.
    editor.QuantityChanged("2");
    EXPECT_EQ(editor.Apply(rdtTTNPlus), "Укажите товар");
}

TEST(RestDocRowEditor, OrdersKeepTheirPricesWhenSaved)
{
    RowEditor r;
    r.row.PriceZak = money("5");
    r.editor.QuantityChanged("2");
    // The sum implies a price of 100 / 2 = 50. A document of type rdtTTNPlus would take such a
    // price on saving; this order keeps its 5.
    r.editor.SummaChanged("100");
    EXPECT_EQ(r.editor.Apply(rdtSkladMinus), "");
    EXPECT_EQ(r.row.PriceZak, money("5"));
}

TEST(RestDocRowEditor, TotalsLine)
{
    kit::SettingsScope settings;
    std::vector<std::unique_ptr<TRestDocRow>> rows;
    auto add = [&](double q, const char *zak, const char *roz) {
        auto row = std::make_unique<TRestDocRow>();
        row->Quantity = q;
        row->PriceZak = money(zak);
        row->PriceRoz = money(roz);
        rows.push_back(std::move(row));
    };
    // Purchase: 2 x 10.50 + 0.75 x 120 = 21 + 90 = 111. Retail: 2 x 15 + 0.75 x 180 = 30 + 135 =
    // 165.
    add(2, "10.50", "15");
    add(0.75, "120", "180");
    EXPECT_EQ(RestDocRowsTotalText(rows),
              "ИТОГО: строк = 2. кол-во = 2.75. сумма розн = 165.00. сумма зак = 111.00");
    // Without rows the line is still complete, and the sums keep their two decimals.
    EXPECT_EQ(RestDocRowsTotalText({}), "ИТОГО: строк = 0. кол-во = 0. сумма розн = 0.00. сумма зак = 0.00");
}

} // namespace
