/*
 * Follows the goods catalogue through its JSON file: the writer of one product, the reader of a
 * list, and the export and import that join them to the database. The plain tests write a product
 * to memory and read it back. The database tests fill a catalogue with fill(), export it, empty
 * the tables and import the file, then compare catalogue() before and after. Records are matched
 * by name there, because an import gives out new keys. The remaining tests feed files with a late
 * group, a wrong outer shape or a repeated key and check what is left in the database.
 */
#include "backoffice/exchangedatamodule.h"
#include "backoffice/jsontextwriter.h"
#include "backoffice/productlistreader.h"
#include "backoffice/productobjectwriter.h"
#include "backofficetestkit.h"
#include "catalog/productinfo.h"
#include "kit/files.h"
#include "kit/xmlgolden.h"

#include <gtest/gtest.h>

using namespace backofficetest;
using catalogtest::money;

namespace {

// A product with values that strain the writer: a slash, a backslash, quotes in the full name, one
// price with a fraction and one without, milliseconds in the date, and an alcohol code whose
// leading zeros survive only as a string.
TProductInfo sampleInfo()
{
    TProduct p;
    p.Cod = 7;
    p.ExtCod = "15";
    p.ExchangeCod = "EX/1";
    p.ShortName = "Сок A\\B";
    p.FullName = "Сок \"Сад\" 0,5/1";
    p.Price = money("45.5");
    p.MinPrice = money("120");
    p.Tara = 0.25;
    p.LastEditDate = at(14, 7, 9, 123);
    p.AddBarcode("4601234567893");
    p.AddBarcode("2000000000015");
    p.AddAlcCode("0000000000000000035");
    p.SetProductType(ptBeer);
    p.Rest = 2.5;
    TProductInfo info;
    ProductToProductInfo(info, p, true);
    return info;
}

QByteArray objectText(const TProductInfo &info)
{
    TJsonTextWriter out;
    TProductObjectWriter::Write(out, info);
    return out.Take();
}

TEST(ProductObject, MembersInOrderEscapedAsTheFilesCarryThem)
{
    catalogtest::OptionsScope settings;
    const QByteArray text = objectText(sampleInfo());
    kit::ExpectGolden("tests/backoffice/golden/productobject.json", text + '\n');
    // The slash comes out as \/ and the backslash of the name as a space, so "A\B" reads "A B" in
    // the file.
    EXPECT_TRUE(text.startsWith(R"({"cod":7,"extCod":"15","exchangeCod":"EX\/1","shortName":"Сок A B",)"));
    // Prices are numbers, not strings, without trailing zeros: 45.5 and 120.
    EXPECT_TRUE(text.contains(R"("price":45.5,"minPrice":120,)"));
    EXPECT_TRUE(text.contains(R"("updateDate":"2024-03-05T14:07:09.123Z")"));
    EXPECT_TRUE(text.contains(R"("barcodes":["4601234567893","2000000000015"],"alcCodes":["0000000000000000035"])"));
}

TEST(ProductListReader, ReadsWhatTheWriterWritesAndTheListObjectForm)
{
    catalogtest::OptionsScope settings;
    const TProductInfo info = sampleInfo();
    TProductInfo read;
    int n = 0;
    // Read returns how many elements it skipped, not how many it handed over: 0 here, 1 for the
    // bad date below. The products themselves arrive through the callback, so n counts them.
    EXPECT_EQ(TProductListReader::Read("\xEF\xBB\xBF[" + objectText(info) + "]", "a.json",
                                       [&](const TProductInfo &i) { read = i, ++n; }),
              0);
    ASSERT_EQ(n, 1);
    // Comparing the two written texts covers the members the writer emits in one step.
    EXPECT_EQ(objectText(read), objectText(info));
    EXPECT_EQ(read.fUpdateDate, at(14, 7, 9, 123));

    QStringList codes;
    // The barcodes are taken from "items" of the list object. The elements after it, a price that
    // is no number and a bare 7, are skipped: had either been handed over, codes would have been
    // overwritten with an empty list.
    TProductListReader::Read(R"([{"barcodes":{"listHelper":[2],"items":["1","2"]}},{"price":"x"},7])", "b.json",
                             [&](const TProductInfo &i) { codes = i.fBarcodes; });
    EXPECT_EQ(codes, (QStringList{"1", "2"}));

    // A year before 1 parses but cannot be written back: the element is skipped.
    int handed = 0;
    EXPECT_EQ(TProductListReader::Read(R"([{"shortName":"A","updateDate":"-2024-03-05T14:07:09+03:00"}])", "c.json",
                                       [&](const TProductInfo &) { ++handed; }),
              1);
    EXPECT_EQ(handed, 0);

    // Text whose top level is not a complete array is refused as a whole, with the file name in
    // the error. An object with "items" is accepted for barcodes but not as the list itself.
    for (const char *bad : {"", "{}", "[1,", "\"text\"", "{\"items\":[]}"}) {
        bool handed = false;
        try {
            TProductListReader::Read(bad, "/tmp/list.json", [&](const TProductInfo &) { handed = true; });
            // Reached only when Read did not throw.
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("/tmp/list.json")) << e.what();
        }
        EXPECT_FALSE(handed);
    }
}

class ProductList : public BackDBTest {
protected:
    // What must survive an export and import, without the key. The defaulted comparison covers
    // every field, so two whole catalogues can be compared in one check.
    struct Goods {
        QString exchangeCod, extCod, price, group, barcodes, alcCodes, objectId;
        QDateTime lastEdit;
        bool operator==(const Goods &) const = default;
    };
    // The live catalogue by name (the keys differ between databases).
    QMap<QString, Goods> catalogue()
    {
        // Two live products of one name would share an entry and the later would replace the
        // earlier, so this suits catalogues with distinct names.
        QMap<QString, Goods> out;
        db::Query q(kassa->KassaDatabase, "select Cod from Products where Deleted = CAST(0 as BOOL)");
        // The keys are collected first, so the loads below start after the query has been read to
        // its end.
        std::vector<int> cods;
        while (q.next())
            cods.push_back(q[0].toInt());
        for (int cod : cods) {
            TProduct p;
            kassa->LoadProduct(cod, p);
            kassa->LoadProductBarcodes(p);
            kassa->LoadProductAlcCodes(p, true);
            QStringList barcodes = p.Barcodes;
            // Sorted because the order in which the barcodes come back is not part of what is
            // compared.
            barcodes.sort();
            out[p.ShortName] = {p.ExchangeCod, p.ExtCod, p.Price.toString(4), kassa->GetGroupName(p.GroupCod),
                                barcodes.join(","), p.AlcCodes.join(","), p.ObjectId, p.LastEditDate};
        }
        return out;
    }
    // The juice's key.
    int fill()
    {
        // The product is taken by value: the new key goes into the copy, where saving the alcohol
        // codes needs it, and the caller's object keeps its own. That is why g can be saved twice
        // below and give two groups.
        auto save = [&](TProduct p) {
            p.FullName = p.ShortName;
            p.LastEditDate = at(10, 20, 30, 456);
            const int cod = kassa->SaveProduct(p, false);
            p.Cod = cod;
            if (!p.AlcCodes.isEmpty())
                kassa->SaveProductAlcCodes(p);
            return cod;
        };
        TProduct g;
        g.itsGroup = true;
        g.ShortName = "Напитки";
        const int drinks = save(g);
        g.ShortName = "Еда";
        const int food = save(g);
        TProduct juice;
        juice.ShortName = "Сок A/B";
        juice.ExchangeCod = "EX1";
        juice.ExtCod = "101";
        juice.Price = money("45.5");
        juice.GroupCod = drinks;
        juice.AddBarcode("4601234567893");
        juice.AddBarcode("2000000000015");
        juice.AddAlcCode("0000000000000000035");
        juice.SetProductType(ptBeer);
        const int j = save(juice);
        TProduct bread;
        bread.ShortName = "Хлеб \"Бородинский\"";
        bread.Price = money("120");
        bread.GroupCod = food;
        save(bread);
        TProduct water;
        water.ShortName = "Вода";
        water.AddBarcode("4600000000008");
        const int w = save(water);
        // Stored as deleted, so it must not appear in the exported file.
        TProduct gone;
        gone.ShortName = "Удалённый";
        gone.Deleted = true;
        save(gone);
        // A positive and a negative stock: the import carries over the 3 as an inventory row and
        // leaves out the -1.
        back->SaveProductRest(at(9, 0), j, 3);
        back->SaveProductRest(at(9, 0), w, -1);
        return j;
    }
    void emptyCatalogue()
    {
        for (const char *t : {"Products", "Barcodes", "ProductsAlcCodes", "ProductsPrices", "KassaRests", "RestsChanges",
                              "KassaInvent", "KassaInventRows"})
            kassa->KassaDatabase.exec(QStringLiteral("delete from %1").arg(t));
        // Keys in the new database differ from the file's.
        kassa->KassaDatabase.exec("insert into Products(Cod, ShortName, Deleted) values(500, 'Занят', CAST(1 as BOOL))");
    }
};

TEST_P(ProductList, ExportedFileRecreatesTheCatalogueInAnEmptyDatabase)
{
    Options->SetRestsControlType(1);
    const int oldJuice = fill();
    const QMap<QString, Goods> before = catalogue();
    const QString file = folder() + "/goods.json";
    TExchangeDataModule().ExportProductList(file);
    const QByteArray bytes = kit::readFile(file);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF[{"));
    // The whole list stands on one line, ended by the single line break.
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_FALSE(bytes.contains("Удалённый"));
    // The file holds the keys, and these differ between databases, so PostgreSQL is left out of
    // the comparison.
    if (!isPostgres())
        kit::ExpectGolden("tests/backoffice/golden/productlist.json", bytes);
    EXPECT_LT(bytes.indexOf("\"Еда\""), bytes.indexOf("\"Сок A\\/B\""));   // groups first

    emptyCatalogue();
    DateTimeUtils::SetTestNow(at(18, 0));
    TExchangeDataModule().ImportProductList(file);
    EXPECT_EQ(catalogue(), before);
    const int juice = countOf("select Cod from Products where ExchangeCod = 'EX1'");
    EXPECT_NE(juice, oldJuice);
    EXPECT_DOUBLE_EQ(rest(juice), 3);
    // The stock comes in as an accepted inventory with a fixed note, not as a bare number.
    EXPECT_EQ(countOf("select count(*) from KassaInvent where Accepted = CAST(1 as BOOL) and "
                      "Notes = 'Фиксация при загрузке справочника товаров'"),
              1);
    EXPECT_EQ(countOf("select count(*) from KassaInventRows"), 1);   // only the positive stock

    // Again over the loaded catalogue: found by exchange code or barcode;
    // the bread without codes comes again; a stored cloud id stays.
    kassa->KassaDatabase.exec("update Products set ObjectId = 'cloud1' where Cod = :C", {{"C", juice}});
    TExchangeDataModule().ImportProductList(file);
    // The juice is recognised by EX1 and the water by its barcode, so neither is doubled. The
    // bread has neither and is added a second time.
    EXPECT_EQ(countOf("select count(*) from Products where ExchangeCod = 'EX1'"), 1);
    EXPECT_EQ(countOf("select count(*) from Products where ShortName = 'Вода'"), 1);
    EXPECT_EQ(countOf("select count(*) from Products where ShortName = 'Хлеб \"Бородинский\"'"), 2);
    EXPECT_EQ(countOf("select count(*) from Products where ObjectId = 'cloud1'"), 1);
}

TEST_P(ProductList, AGroupAfterItsProductIsNotLinkedAndWithoutStockControlNoInventory)
{
    Options->SetRestsControlType(0);
    const QString file = folder() + "/late.json";
    // The product names group 77 before that group has been read. A link is made to groups already
    // met, so GroupCod stays 0; this is why the export puts groups first. The rest of 5 is ignored
    // because stock control is off.
    kit::writeFile(file, R"([{"cod":3,"shortName":"Товар","groupCod":77,"rest":5},{"cod":77,"shortName":"Группа","itsGroup":true}])");
    TExchangeDataModule().ImportProductList(file);
    EXPECT_EQ(countOf("select GroupCod from Products where ShortName = 'Товар'"), 0);
    EXPECT_EQ(countOf("select count(*) from Products where ShortName = 'Группа'"), 1);
    EXPECT_EQ(countOf("select count(*) from KassaInvent"), 0);

    // An object where a list is expected throws before anything is saved, so the two products from
    // the first file remain the whole catalogue.
    kit::writeFile(file, "{\"cod\":1}");
    EXPECT_THROW(TExchangeDataModule().ImportProductList(file), std::runtime_error);
    EXPECT_EQ(countOf("select count(*) from Products"), 2);
}

TEST_P(ProductList, AnErrorKeepsTheBatchesSavedBefore)
{
    const QString file = folder() + "/dup.json";
    kit::writeFile(file, R"([{"cod":1,"shortName":"Г1","itsGroup":true},{"cod":2,"shortName":"Т"},)"
                         R"({"cod":1,"shortName":"Г2","itsGroup":true},{"cod":3,"shortName":"После"}])");
    TExchangeDataModule ex;
    // With batches of one, the first two elements are already saved when the second group with key
    // 1 raises the error. They stay, and the element after the error is never stored.
    ex.BatchSize = 1;
    EXPECT_THROW(ex.ImportProductList(file), std::runtime_error);
    EXPECT_EQ(countOf("select count(*) from Products where ShortName in ('Г1', 'Т')"), 2);
    EXPECT_EQ(countOf("select count(*) from Products where ShortName = 'После'"), 0);
    // The failing batch must not leave its transaction open, or later work on this connection
    // would fall into it.
    EXPECT_FALSE(kassa->KassaDatabase.inTransaction());
}

MIRVALT_DB_TEST_SUITE(ProductList);

} // namespace
