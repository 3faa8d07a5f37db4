/*
 * Checks how the exchange module matches an incoming card with stored goods, saves cards, adds
 * codes by exchange code and chooses the product code for a receipt row. The fixture puts the
 * module on top of the stock fixture and releases it first. Tests switch rules through
 * ExchangeOptions and then look at the card in memory, at the tables, or at both.
 */
#include "backoffice/exchangedatamodule.h"
#include "backofficetestkit.h"

#include "catalog/checkrow.h"

#include <gtest/gtest.h>

using namespace backofficetest;

namespace {

class Exchange : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        // The parent SetUp may have returned early, so the same question is asked again before the
        // module is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        ex = std::make_unique<TExchangeDataModule>();
        ex->InitTables();
    }
    void TearDown() override
    {
        ex.reset();
        BackDBTest::TearDown();
    }
    bool find(TProduct &card) { return ex->FindProduct(card); }

    std::unique_ptr<TExchangeDataModule> ex;
};

TEST_P(Exchange, FindProductNeverTakesOverGoodsLinkedToAnotherCode)
{
    // The first two goods share a barcode, but only the first has an exchange code. A search by
    // that barcode alone must therefore end at the second, even though the first was stored
    // earlier.
    const int linked = goods("Связанный", {"4600000000001"}, "EX1");
    const int free = goods("Свободный", {"4600000000001"});
    const int other = goods("Другой", {"4600000000002"});
    struct Case {
        const char *name;
        QString exchangeCod;
        QStringList barcodes;
        bool byExchangeOnly;
        int found;   // 0: none
    } cases[] = {
        {"by exchange code", "EX1", {}, false, linked},
        {"unknown code, exchange only", "EX9", {"4600000000002"}, true, 0},
        {"unknown code, then barcode", "EX9", {"4600000000002"}, false, other},
        {"shared barcode finds the unlinked one", "", {"4600000000001"}, false, free},
        {"first barcode wins", "", {"4600000000002", "4600000000001"}, false, other},
        {"nothing", "", {"4600000000009"}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With this set, an unknown exchange code ends the search: EX9 finds nothing although its
        // barcode belongs to the third product. Without it the barcodes are tried next, in the
        // order of the card.
        ex->ExchangeOptions.FindProductByExchangeCod = c.byExchangeOnly;
        TProduct card;
        card.ExchangeCod = c.exchangeCod;
        card.Barcodes = c.barcodes;
        // The price is a marker. The stored goods have none, so it shows whether the stored card
        // replaced this one or the card was left as it came.
        card.Price = Currency::fromString("1");
        EXPECT_EQ(find(card), c.found != 0);
        EXPECT_EQ(card.Cod, c.found);
        if (c.found) {
            EXPECT_EQ(card.Price, Currency());   // the stored card replaced it
            EXPECT_FALSE(card.Barcodes.isEmpty());
        } else {
            EXPECT_EQ(card.Price, Currency::fromString("1"));
        }
    }
    // With no code and no barcode the name decides, but again only for goods without an exchange
    // code. A name of spaces finds nothing.
    TProduct byName;
    byName.ShortName = "Свободный";
    EXPECT_TRUE(find(byName));
    EXPECT_EQ(byName.Cod, free);
    TProduct linkedName;
    linkedName.ShortName = "Связанный";
    EXPECT_FALSE(find(linkedName));
    TProduct blank;
    blank.ShortName = "  ";
    EXPECT_FALSE(find(blank));
}

TEST_P(Exchange, SaveProductOfADeletedKeyInsertsAndAnUpdateKeepsExactlyTheCardsCodes)
{
    const int gone = goods("Удалённый");
    // The row stays in the table and is only flagged, so its key still exists when the card below
    // arrives with it.
    kassa->KassaDatabase.exec("update Products set Deleted = CAST(1 as BOOL) where Cod = :C", {{"C", gone}});
    TProduct card;
    card.Cod = gone;
    card.ShortName = "Новый";
    card.Deleted = true;
    card.AddBarcode("111");
    card.AddBarcode("222");
    card.ProductPrices.Price0 = Currency::fromString("5");
    ex->SaveProduct(card);
    EXPECT_NE(card.Cod, gone);
    // The card came in flagged as deleted, yet the new row is stored as live.
    EXPECT_EQ(countOf(QString("select count(*) from Products where Cod = %1 and Deleted = CAST(0 as BOOL)").arg(card.Cod)), 1);
    // Five price rows are written although only Price0 was filled in.
    EXPECT_EQ(countOf(QString("select count(*) from ProductsPrices where ProductCod = %1").arg(card.Cod)), 5);

    // The stored barcodes have to end up equal to this list: 111 goes, 222 stays and 333 is added.
    card.Barcodes = {"222", "333"};
    card.ProductPrices.Price0 = Currency();
    card.ShortName = "Новый 2";
    const int cod = card.Cod;
    ex->SaveProduct(card);
    EXPECT_EQ(card.Cod, cod);
    QStringList codes;
    db::Query q(kassa->KassaDatabase, "select Cod from Barcodes where ProductCod = :C order by Cod");
    q.bind("C", cod);
    while (q.next())
        codes << q[0].toString();
    EXPECT_EQ(codes, (QStringList{"222", "333"}));
    EXPECT_EQ(countOf(QString("select count(*) from ProductsPrices where ProductCod = %1").arg(cod)), 5);   // kept
}

TEST_P(Exchange, AddBarcodeAndAlcCodeOnlyForALiveExchangeCode)
{
    const int p = goods("Пиво", {}, "B1");
    // An empty or unknown exchange code is refused with false and no product is created for it.
    EXPECT_FALSE(ex->AddBarcode("", "1"));
    EXPECT_FALSE(ex->AddBarcode("NOPE", "1"));
    EXPECT_TRUE(ex->AddBarcode("B1", "4601"));
    // Repeating a barcode still reports success, but the count below stays at 1.
    EXPECT_TRUE(ex->AddBarcode("B1", "4601"));
    EXPECT_TRUE(ex->AddAlcCode("B1", "0000000000000000035"));
    EXPECT_EQ(countOf(QString("select count(*) from Barcodes where ProductCod = %1").arg(p)), 1);
    EXPECT_EQ(countOf(QString("select count(*) from ProductsAlcCodes where ProductCod = %1").arg(p)), 1);
}

TEST_P(Exchange, ProductCodeOfAReceiptRowByTheChannelsRule)
{
    const int p = goods("Вино", {"4601234567893"}, "W1");
    auto row = [&](const QString &barcode) {
        auto r = std::make_unique<TCheckRow>();
        r->Product.Cod = p;
        r->Barcode = barcode;
        r->ExtCod = "E7";
        return r;
    };
    ex->ExchangeOptions.ProductCodType = 1;
    // Rule 1 wants a barcode. For 460123456789 the EAN check digit is 3, since 24 + 3 * 31 = 117,
    // so the scanned code ending in 4 fails and the product's stored barcode is returned.
    EXPECT_EQ(ex->GetProductCod(*row("4601234567894")), "4601234567893");   // fails the EAN check
    EXPECT_EQ(ex->GetProductCod(*row("4601234567893")), "4601234567893");
    ex->ExchangeOptions.ProductCodType = 0;
    auto r = row("x");
    r->Product.ExchangeCod = "W1";
    EXPECT_EQ(ex->GetProductCod(*r), "W1");
    // No special rule answers for 7, so the exchange code set above is what comes back.
    ex->ExchangeOptions.ProductCodType = 7;
    EXPECT_EQ(ex->GetProductCod(*r), "W1");   // first non-empty fallback
    Options->SetSummaTowarCod("FREE");
    // A key of -1 stands for a sale without a catalogue product: the code from the options wins
    // even though the row still carries W1.
    r->Product.Cod = -1;
    EXPECT_EQ(ex->GetProductCod(*r), "FREE");
}

MIRVALT_DB_TEST_SUITE(Exchange);

} // namespace
