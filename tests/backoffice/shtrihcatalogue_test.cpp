/*
 * Tests how TShtrihCatalogueReader loads a goods file into the product tables. A test writes the
 * text to disk, runs the import and then reads cards, rests and inventories back from the
 * database. The file itself is part of the result: it is removed after a complete import and kept
 * after an error or a stop, so that the load can be repeated.
 */
#include "backoffice/exchangedatamodule.h"
#include "backoffice/shtrihcataloguereader.h"
#include "backofficetestkit.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "kit/files.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace backofficetest;
using catalogtest::money;

namespace {

// Fixture with an exporter set to load rests and to obey the clear command, which the tests below
// depend on.
class ShtrihCatalogue : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ex = std::make_unique<TExchangeDataModule>();
        ex->ExchangeOptions.Number = 1;
        ex->ExchangeOptions.LoadRests = true;
        ex->ExchangeOptions.IgnoreClearFlag = false;
    }
    // Writes the text and imports it. The path is stored before the import starts, so a test can
    // look for the file even when the import throws.
    bool import(const QByteArray &text)
    {
        file = folder() + "/goods.txt";
        kit::writeFile(file, text);
        return TShtrihCatalogueReader(*ex).Import(file);
    }
    // Loads the newest card with this exchange code, deleted ones included. When there is none,
    // max() is null, coalesce turns it into 0 and a blank product is returned, which is how a test
    // sees that a record was skipped.
    TProduct byCode(const QString &exchangeCod)
    {
        TProduct p;
        const int cod = countOf("select coalesce(max(Cod), 0) from Products where ExchangeCod = '" + exchangeCod + "'");
        if (cod > 0) {
            kassa->LoadProduct(cod, p);
            kassa->LoadProductBarcodes(p);
        }
        return p;
    }

    std::unique_ptr<TExchangeDataModule> ex;
    QString file;
};

TEST_P(ShtrihCatalogue, GoodsBarcodesTaxesAndMarksOfTheFile)
{
    // With a byte-order mark and CR LF lines; the tax record may follow goods.
    ASSERT_TRUE(import("\xEF\xBB\xBF"
                       "+;Без НДС;x;0;7\r\n"
                       "123;4601234567890;Вода;Вода питьевая;45,50\r\n"
                       "#123;4601234567891\r\n"
                       "124;4601234567892;Сок\r\n"
                       "125;;Сигареты;Сигареты;150.00;0;;0;2;-1;7;A-1;1;;;;;;;;;;1;;;;;0005\r\n"
                       "126;;Вино;Вино;300.00;0;;0;1;15;9;;1\r\n"));
    EXPECT_FALSE(QFile::exists(file));
    const TProduct water = byCode("123");
    EXPECT_EQ(water.ShortName, "Вода");
    EXPECT_EQ(water.FullName, "Вода питьевая");
    // The file writes the price with a comma, 45,50.
    EXPECT_EQ(water.Price, money("45.50"));
    EXPECT_TRUE(water.Barcodes.contains("4601234567890"));
    // This barcode comes from the separate "#123" line and joins the one in the goods record.
    EXPECT_TRUE(water.Barcodes.contains("4601234567891"));
    EXPECT_TRUE(water.Imported);
    EXPECT_EQ(byCode("124").Cod, 0);   // four fields: not a goods record
    const TProduct cigs = byCode("125");
    EXPECT_EQ(cigs.MarkedType(), mtTobacco);
    EXPECT_EQ(cigs.ProductType(), ptNotAlcohol);
    // The card names tax 7, which the "+" line of the file defines.
    EXPECT_EQ(cigs.Nalog, 3);
    EXPECT_EQ(cigs.Department, 2);
    // A discount field of -1 forbids discounts: the maximum becomes 0 and the restriction is set.
    // The wine's 15 is taken as the maximum itself.
    EXPECT_EQ(cigs.MaxDiscountProc, 0);
    EXPECT_TRUE(cigs.RestrictDiscount);
    EXPECT_TRUE(cigs.DontCheckRests);
    EXPECT_EQ(cigs.Article, "A-1");
    const TProduct wine = byCode("126");
    EXPECT_EQ(wine.ProductType(), ptAlcohol);
    EXPECT_EQ(wine.MaxDiscountProc, 15);
    EXPECT_FALSE(wine.RestrictDiscount);
    // Tax 9 has no "+" line in the file, so the default tax is used.
    EXPECT_EQ(wine.Nalog, Options->DefaultNalog());
}

TEST_P(ShtrihCatalogue, RestsOfNonZeroCardsMakeOneAcceptedInventory)
{
    ASSERT_TRUE(import("1;;А;А;10.00;5\n2;;Б;Б;10.00;0\n3;;В;В;10.00;0\n"));
    EXPECT_EQ(countOf("select count(*) from KassaInvent"), 1);
    EXPECT_EQ(countOf("select count(*) from KassaInvent where Notes = 'Фиксация при загрузке справочника товаров'"), 1);
    // Of three new cards the one with rest 5 gets a row; the two with rest 0 do not.
    EXPECT_EQ(countOf("select count(*) from KassaInventRows"), 1);
    EXPECT_DOUBLE_EQ(rest(byCode("1").Cod), 5);
    // A barcode record for another known code saves that card with its rest.
    ASSERT_TRUE(import("1;;А;А;10.00;7\n#2;4601234567899\n"));
    EXPECT_EQ(countOf("select count(*) from KassaInvent"), 2);
    ASSERT_TRUE(import("9;;Я;Я;10.00;0\n"));
    EXPECT_EQ(countOf("select count(*) from KassaInvent"), 2);   // no rows, no inventory
}

// The command acts when it is alone on its line, trailing space and CR allowed. Inside a goods
// name or followed by other text it clears nothing.
TEST_P(ShtrihCatalogue, OnlyTheCommandLineAloneClearsTheImportedGoods)
{
    const int local = goods("Своё");
    ASSERT_TRUE(import("1;;А;А;10.00\n2;;Б $$$CLR;Б;10.00\n"));
    ASSERT_TRUE(import("#x;$$$CLR-not-a-command\n3;;В;В;10.00\n"));
    EXPECT_EQ(countOf("select count(*) from Products where ExchangeCod in ('1','2','3') and "
                      "(Deleted is null or CAST(Deleted as Integer) <> 1)"),
              3);
    ASSERT_TRUE(import("$$$CLR \r\n4;;Г;Г;10.00\n"));
    EXPECT_EQ(countOf("select count(*) from Products where ExchangeCod in ('1','2','3') and "
                      "(Deleted is null or CAST(Deleted as Integer) <> 1)"),
              0);
    // The card made locally did not come from a file, so clearing leaves it alone.
    EXPECT_EQ(countOf("select count(*) from Products where Cod = " + QString::number(local) +
                      " and (Deleted is null or CAST(Deleted as Integer) <> 1)"),
              1);
    // Goods that follow the command in the same file are loaded after the clearing.
    EXPECT_GT(byCode("4").Cod, 0);
}

// A SQLite trigger refuses the second card.
class ShtrihCatalogueFault : public ShtrihCatalogue {};

TEST_P(ShtrihCatalogueFault, AnErrorKeepsTheFileAndWhatWasSaved)
{
    refuseInsert("Products", 2);
    try {
        import("1;;А;А;10.00\n2;;Б;Б;10.00\n");
        FAIL() << "no error";
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith("Ошибка загрузки справочника: ")) << e.what();
        // Counted so that a message wrapped twice on its way up would fail.
        EXPECT_EQ(text.count("Ошибка загрузки справочника: "), 1) << e.what();
    }
    EXPECT_TRUE(QFile::exists(file));
    // The import is not rolled back as a whole: the first card stays saved.
    EXPECT_GT(byCode("1").Cod, 0);
}

TEST_P(ShtrihCatalogue, TerminationKeepsTheFile)
{
    file = folder() + "/goods.txt";
    kit::writeFile(file, "1;;А;А;10.00\n2;;Б;Б;10.00\n");
    int asked = 0;
    // Built directly because import() passes no stop callback. The second question stops the load,
    // which then returns false.
    EXPECT_FALSE(TShtrihCatalogueReader(*ex, {}, [&] { return ++asked > 1; }).Import(file));
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace

MIRVALT_DB_TEST_SUITE(ShtrihCatalogue);
// Limited to SQLite because the insert is refused by a trigger written for it.
INSTANTIATE_TEST_SUITE_P(SQLite, ShtrihCatalogueFault, testing::Values(db::Dialect::SQLite), kit::dialectName);
