/*
 * Exercises the life of a goods card in the database: how a row becomes a TProduct, what it
 * inherits from its groups, how it is found by codes and text, and how the catalogue query lists
 * it. Cards are made through SaveProduct or the fixture's helpers, and raw SQL then sets up states
 * such as deleted rows or group loops. The index tests take the plain search conditions as the
 * reference: they collect results with the index, break it by dropping one trigger or index,
 * reconnect without rebuilding, and expect the same rows in the same order.
 */
#include "catalog/productsearch.h"
#include "catalogtestsupport.h"
#include "core/db/query.h"
#include "core/db/sqlcondition.h"
#include "core/db/transaction.h"
#include "kit/scriptedinteraction.h"

#include <QSet>
#include <algorithm>

using catalogtest::money;

namespace {

class ProductLoadTest : public catalogtest::KassaDBTest {
protected:
    // Short names of the rows of a catalogue query, in its order.
    QStringList names(db::Query q)
    {
        QStringList out;
        while (q.next())
            out << q["ShortName"].toString();
        return out;
    }
    // The result is sorted here, so tests that use this helper compare which goods were found and
    // say nothing about the order of the query.
    QStringList search(const QString &text, bool withBarcodes = false)
    {
        QStringList n = names(kassa->GetProductQuery(withBarcodes, false, false, false, 0, false, 0, false, text));
        n.sort();
        return n;
    }
};

TEST_P(ProductLoadTest, RowMapsOntoTheCard)
{
    kassa->KassaDatabase.exec("insert into Contragents(ShortName, INN) values('Поставщик', '7701')");
    // Taken before anything else is inserted, since SaveProduct below would move the last row id
    // on.
    const int shipper = kassa->GetLastRowID();
    TProduct p;
    p.ExtCod = "15";
    p.ExchangeCod = "EX-1";
    p.WeightCod = 44;
    p.Article = "A-1";
    p.ProductVCode = "200";
    p.FullName = "Водка Пшеничная 0.5";
    p.Capacity = "0.5";
    p.AlcVolume = "40";
    p.Price = money("250.55");
    p.MinPrice = money("199.99");
    p.MarginProc = 12.5;
    p.Weight = true;
    p.DontUseScale = true;
    p.Department = 2;
    p.Nalog = 1;
    p.FreePrice = true;
    p.ObjectId = "obj1";
    p.Imported = true;
    p.ImportedOptionsCod = 3;
    p.ZeroPrice = true;
    p.Composition = "вода, спирт";
    p.ExpirationDays = 365;
    p.Tara = 0.5;
    p.OpenBottleQuantity = 0.05;
    p.Hot = true;
    p.DontCheckRests = true;
    p.MaxDiscountProc = 15;
    p.CountryOfOrigin = "643";
    p.CustomsDeclaration = "10000000/010101/0000001";
    p.Producer = "Завод";
    p.SNO = 2;
    p.ShipperCod = shipper;
    p.AgentTypeCod = 4;
    p.LastEditDate = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30));
    // The card is saved and loaded into a fresh object, so a field that is dropped on either way
    // shows up as its default value. The values above therefore differ from the defaults.
    const int cod = kassa->SaveProduct(p, false);

    TProduct r;
    ASSERT_TRUE(kassa->LoadProduct(cod, r));
    EXPECT_EQ(r.Cod, cod);
    EXPECT_EQ(r.ShortName, "Водка Пшеничная 0.5");   // empty short name takes the full one
    EXPECT_EQ(r.ExtCod, "15");
    EXPECT_EQ(r.ExchangeCod, "EX-1");
    EXPECT_EQ(r.WeightCod, 44);
    EXPECT_EQ(r.Article, "A-1");
    EXPECT_EQ(r.Price, money("250.55"));
    EXPECT_EQ(r.MinPrice, money("199.99"));
    EXPECT_DOUBLE_EQ(r.MarginProc, 12.5);
    EXPECT_TRUE(r.Weight && r.DontUseScale && r.FreePrice && r.Imported && r.ZeroPrice && r.Hot && r.DontCheckRests);
    EXPECT_EQ(r.ProductType(), ptAlcohol);
    EXPECT_EQ(r.Department, 2);
    EXPECT_EQ(r.Nalog, 1);
    EXPECT_EQ(r.ObjectId, "obj1");
    EXPECT_EQ(r.ImportedOptionsCod, 3);
    EXPECT_EQ(r.Composition, "вода, спирт");
    EXPECT_EQ(r.ExpirationDays, 365);
    EXPECT_DOUBLE_EQ(r.Tara, 0.5);
    EXPECT_DOUBLE_EQ(r.OpenBottleQuantity, 0.05);
    EXPECT_DOUBLE_EQ(r.MaxDiscountProc, 15);
    EXPECT_EQ(r.CountryOfOrigin, "643");
    EXPECT_EQ(r.CustomsDeclaration, "10000000/010101/0000001");
    EXPECT_EQ(r.Producer, "Завод");
    EXPECT_EQ(r.SNO, 2);
    // The item type was not set on the saved card; it follows from the goods being alcohol.
    // Further down the same row, once it reads as not alcohol and holds ItemType 0, gives 1.
    EXPECT_EQ(r.ItemType(), 2);
    EXPECT_EQ(r.ShipperCod, shipper);
    // The load also fills the nested shipper from Contragents by ShipperCod.
    EXPECT_EQ(r.Shipper.ShortName, "Поставщик");
    EXPECT_EQ(r.AgentTypeCod, 4);
    EXPECT_EQ(r.LastEditDate, p.LastEditDate);
    EXPECT_EQ(r.ProductVCode, "200");

    // Values that older rows and other writers leave.
    kassa->KassaDatabase.exec("update Products set Department = 0, ItemType = 0, SNO = 0, MarkedType = 9, "
                              "NoAM = CAST(1 as BOOL), NotAlc = NULL where Cod = :Cod", {{"Cod", cod}});
    // The update above wrote values straight to the row, past SaveProduct, so the load itself has
    // to bring them into range.
    TProduct old;
    ASSERT_TRUE(kassa->LoadProduct(cod, old));
    EXPECT_EQ(old.Department, 1);
    // SNO is stored one higher than it is used, so a stored 0 reads as -1.
    EXPECT_EQ(old.SNO, -1);
    EXPECT_EQ(old.MarkedType(), mtMilk);
    EXPECT_EQ(old.ProductType(), ptNotAlcohol);   // marked goods are never alcohol
    EXPECT_EQ(old.ItemType(), 1);

    TProduct none;
    // No row has this key: the load reports false and does not throw.
    EXPECT_FALSE(kassa->LoadProduct(cod + 100, none));
    EXPECT_FALSE(kassa->LoadProductByObjectId("", none));
    EXPECT_TRUE(kassa->LoadProductByObjectId("obj1", none));
    EXPECT_EQ(none.Cod, cod);
}

TEST_P(ProductLoadTest, PseudoGoods)
{
    TProduct sum;
    // Keys -1 and -2 load although the test adds no goods: these cards are built in code, with
    // department, tax and type filled in.
    ASSERT_TRUE(kassa->LoadProduct(-1, sum));
    EXPECT_EQ(sum.Cod, -1);
    EXPECT_EQ(sum.ShortName, "Товар на сумму");
    EXPECT_EQ(sum.Department, 1);
    EXPECT_EQ(sum.Nalog, 3);
    EXPECT_EQ(sum.ProductType(), ptNotAlcohol);
    // The name of the free sum card is taken from the options at load time, so the change shows at
    // the next load of -1, while the payment card keeps its own name.
    Options->SetSummaTowarName("Свободная сумма");
    TProduct pay;
    ASSERT_TRUE(kassa->LoadProduct(-2, pay));
    EXPECT_EQ(pay.ShortName, "Платеж: ");
    EXPECT_TRUE(pay.RestrictDiscount);
    EXPECT_TRUE(pay.fNotAlc);
    ASSERT_TRUE(kassa->LoadProduct(-1, sum));
    EXPECT_EQ(sum.ShortName, "Свободная сумма");
}

// A value the goods lack is looked for up the chain of groups. The test fixes which ancestor wins,
// how far up the walk goes, and that a loop of groups does not hang it.
TEST_P(ProductLoadTest, GroupInheritance)
{
    // Groups 1 <- 2 <- ... <- 13 (13 is the top), each naming its parent.
    std::vector<int> chain(14, 0);
    // Built from the top down, because a group needs the key of its parent when it is added. The
    // vector has 14 places so that the level serves as the index.
    for (int level = 13; level >= 1; --level)
        chain[level] = addGroup(QStringLiteral("Группа %1").arg(level), level == 13 ? 0 : chain[level + 1]);
    // Goes past SaveProduct and changes just the named columns of one group, so the other levels
    // stay without a value.
    auto set = [&](int level, const QString &assignment) {
        kassa->KassaDatabase.exec("update Products set " + assignment + " where Cod = :Cod", {{"Cod", chain[level]}});
    };
    set(3, "MaxDiscountProc = 25");
    set(5, "MaxDiscountProc = 40, SNO = 3");
    set(12, "RestrictDiscount = CAST(1 as BOOL), MarginProc = 7");
    set(13, "RestrictDiscount = CAST(1 as BOOL)");
    const int goods = addProduct("Товар", {}, chain[1]);

    TProduct p;
    ASSERT_TRUE(kassa->LoadProduct(goods, p));
    // Groups 1 and 2 have no limit, group 3 gives 25, and the 40 of group 5 is hidden behind it.
    EXPECT_DOUBLE_EQ(p.MaxDiscountProc, 25);   // the nearest ancestor that has one
    // Group 5 stores 3, which reads as 2 because the column holds the value one higher.
    EXPECT_EQ(p.SNO, 2);
    EXPECT_DOUBLE_EQ(p.MarginProc, 7);         // eleven parents above group 1 reach group 12
    EXPECT_TRUE(p.RestrictDiscount);
    set(12, "RestrictDiscount = CAST(0 as BOOL)");
    // Group 13 still forbids discounts here. The expected false shows that the walk stops at group
    // 12 and does not go on to the top.
    ASSERT_TRUE(kassa->LoadProduct(goods, p));
    EXPECT_FALSE(p.RestrictDiscount);           // group 13 is out of reach

    TProduct group;
    // A group inherits by the same rule: group 2 has no limit of its own and takes 25 from its
    // parent, group 3.
    ASSERT_TRUE(kassa->LoadGroup(chain[2], group));
    EXPECT_TRUE(group.itsGroup);
    EXPECT_DOUBLE_EQ(group.MaxDiscountProc, 25);

    // Groups naming each other: the walk ends.
    const int a = addGroup("А");
    const int b = addGroup("Б", a);
    // Closes the loop: B was created under A, and now A is put under B. Group 1 is then hung below
    // A, so the walk from the goods enters the loop.
    kassa->KassaDatabase.exec("update Products set GroupCod = :B where Cod = :A", {{"A", a}, {"B", b}});
    kassa->KassaDatabase.exec("update Products set GroupCod = :A where Cod = :C", {{"A", a}, {"C", chain[1]}});
    ASSERT_TRUE(kassa->LoadProduct(goods, p));
    // Neither A nor B has a limit, and group 1 no longer leads to group 3, so nothing is
    // inherited.
    EXPECT_DOUBLE_EQ(p.MaxDiscountProc, 0);
    EXPECT_EQ(kassa->GetGroupName(chain[1]), "Группа 1");
    EXPECT_EQ(kassa->GetGroupName(0), "");
}

// The look-up by barcode reads the group with the product: the same card as
// LoadProduct whether the group is a top one, has parents, is missing or is
// the product itself.
TEST_P(ProductLoadTest, FindByBarcodeInheritsAsLoadProduct)
{
    // The three groups hold different values, so a field taken from the wrong level gives a wrong
    // number: margin 4 at the top, 3 in the plain group, none in the nested one.
    const int top = addGroup("Верхняя");
    kassa->KassaDatabase.exec("update Products set RestrictDiscount = CAST(1 as BOOL), MarginProc = 4 where Cod = :Cod",
                              {{"Cod", top}});
    const int plain = addGroup("Простая");
    kassa->KassaDatabase.exec("update Products set MaxDiscountProc = 15, SNO = 2, MarginProc = 3 where Cod = :Cod",
                              {{"Cod", plain}});
    const int child = addGroup("Вложенная", top);
    kassa->KassaDatabase.exec("update Products set MaxDiscountProc = 30 where Cod = :Cod", {{"Cod", child}});
    struct Case {
        const char *barcode;
        int group;
    };
    // The four cases are a top group with values, a group with a parent, no group at all, and a
    // group key without a row.
    const Case cases[] = {{"4607000000011", plain}, {"4607000000028", child}, {"4607000000035", 0},
                          {"4607000000042", 999999}};
    for (const Case &c : cases) {
        const int cod = addProduct(QStringLiteral("Товар ") + c.barcode, {c.barcode}, c.group);
        if (c.group == 999999)   // a group that is gone
            kassa->KassaDatabase.exec("update Products set GroupCod = 999999 where Cod = :Cod", {{"Cod", cod}});
        // The card loaded by key is the reference; the one found by barcode has to agree in the
        // inherited fields.
        TProduct byKey, byCode;
        ASSERT_TRUE(kassa->LoadProduct(cod, byKey));
        // The group 999999 does not exist, yet the goods must still be found: a look-up that
        // demanded a matching group row would lose them.
        ASSERT_TRUE(kassa->FindByBarcode(c.barcode, byCode)) << c.barcode;
        EXPECT_EQ(byCode.Cod, cod);
        EXPECT_DOUBLE_EQ(byCode.MaxDiscountProc, byKey.MaxDiscountProc) << c.barcode;
        EXPECT_DOUBLE_EQ(byCode.MarginProc, byKey.MarginProc) << c.barcode;
        EXPECT_EQ(byCode.SNO, byKey.SNO) << c.barcode;
        EXPECT_EQ(byCode.RestrictDiscount, byKey.RestrictDiscount) << c.barcode;
        EXPECT_EQ(byCode.ShortName, byKey.ShortName);
    }
    TProduct p;
    ASSERT_TRUE(kassa->FindByBarcode("4607000000011", p));
    EXPECT_DOUBLE_EQ(p.MaxDiscountProc, 15);
    EXPECT_EQ(p.SNO, 1);   // stored one up
    ASSERT_TRUE(kassa->FindByBarcode("4607000000028", p));
    // The limit 30 is the nested group's own. The ban on discounts and the margin 4 are not set
    // there and come one level further up.
    EXPECT_DOUBLE_EQ(p.MaxDiscountProc, 30);
    EXPECT_TRUE(p.RestrictDiscount);   // from the group's parent
    EXPECT_DOUBLE_EQ(p.MarginProc, 4);
}

// The names are chosen in near pairs, so that a search which treats a mark as a wildcard or ties
// words to their order finds one row too many or too few.
TEST_P(ProductLoadTest, SearchByNamesWordsAndCodes)
{
    const int vodka = addProduct("Пшеничная водка", {"4600000000017"});
    addProduct("Водка ржаная");
    addProduct("Скидка 50% на хлеб");
    addProduct("Хлеб 500 г");
    addProduct("Сок a_b");
    addProduct("Сок axb");
    // Long alcohol codes are searched by any part, but only when the search covers barcodes; the
    // tail of this one is looked up below.
    kassa->AddProductAlcCode(vodka, "0150320000003245870");
    TProduct weighed;
    weighed.ShortName = "Сыр";
    weighed.Weight = true;
    weighed.WeightCod = 12;
    weighed.Article = "АРТ-77";
    kassa->SaveProduct(weighed, false);
    TProduct coded;
    coded.ShortName = "Конфеты";
    coded.ExtCod = "9876";
    coded.ExchangeCod = "ТК-0042";
    coded.AddBarcode("4600000000024");
    kassa->SaveProduct(coded, false);

    // Words match in any order, in any case, and as parts of words; the case folding has to work
    // for Cyrillic too.
    EXPECT_EQ(search("ВОДКА пшен"), QStringList({"Пшеничная водка"}));
    EXPECT_EQ(search("водка"), QStringList({"Водка ржаная", "Пшеничная водка"}));
    // The percent sign and the underscore stand for themselves. As SQL wildcards, "a_b" would also
    // find "axb", and "%" alone would find everything.
    EXPECT_EQ(search("50%"), QStringList({"Скидка 50% на хлеб"}));
    EXPECT_EQ(search("a_b"), QStringList({"Сок a_b"}));
    EXPECT_EQ(search("%"), QStringList({"Скидка 50% на хлеб"}));
    EXPECT_EQ(search("_"), QStringList({"Сок a_b"}));
    // "50" is a part of both "50%" and "500", so two goods are found.
    EXPECT_EQ(search("хлеб 50"), QStringList({"Скидка 50% на хлеб", "Хлеб 500 г"}));
    EXPECT_EQ(search("12"), QStringList({"Сыр"}));   // the scale code
    // A scale code is compared as it is written: "012" does not find code 12.
    EXPECT_EQ(search("012"), QStringList());
    EXPECT_EQ(search("арт-7"), QStringList({"Сыр"}));
    EXPECT_EQ(search("987"), QStringList({"Конфеты"}));
    EXPECT_EQ(search("ТК-00"), QStringList({"Конфеты"}));
    EXPECT_EQ(search("876"), QStringList());   // codes match from their start
    // These digits lie in the middle of a barcode, so they are found only with the barcode search
    // switched on.
    EXPECT_EQ(search("00000002"), QStringList());
    EXPECT_EQ(search("00000002", true), QStringList({"Конфеты"}));
    EXPECT_EQ(search("4600000000024", true), QStringList({"Конфеты"}));   // a whole scanned code
    // 2147483648 is one more than a 32-bit int can hold; the search must come back empty and not
    // fail on the conversion.
    EXPECT_EQ(search("2147483648"), QStringList());   // no scale code can be that large
    EXPECT_EQ(search("3245870", true), QStringList({"Пшеничная водка"}));
    EXPECT_EQ(search("ок"), QStringList({"Сок a_b", "Сок axb"}));
    // Single letters are matched like longer words: both must occur somewhere in the name.
    // "Конфеты" has the first but not the second and stays out.
    EXPECT_EQ(search("о а"), QStringList({"Водка ржаная", "Пшеничная водка"}));
}

// The index only narrows: every text gives what the plain conditions give,
// short words included, and stays in step with changes of the goods.
class ProductSearchIndexTest : public ProductLoadTest {};

TEST_P(ProductSearchIndexTest, GivesThePlainResults)
{
    // Without the index both sides of the comparisons below would run the same plain conditions
    // and prove nothing.
    ASSERT_TRUE(TProductSearch::IndexExists(kassa->KassaDatabase));
    const int milk = addProduct("Молоко пастеризованное 3,2%", {"4607000000011"});
    addProduct("МОЛОКО топлёное");
    addProduct("Паста томатная");
    const int bread = addProduct("Батон нарезной");
    kassa->AddProductAlcCode(bread, "ALC0001");
    addProduct("Скидка 50%");
    addProduct("Хлеб 500 г");

    // Runs one text through the conditions of TProductSearch and returns the set of keys found,
    // together with whether the index took part. Sets are compared because this query asks for no
    // order.
    auto rows = [&](const QString &text, bool useIndex) {
        TProductSearch s(text, true, db::Dialect::SQLite, useIndex);
        db::Query q(kassa->KassaDatabase, "select Cod from Products where " + s.sql());
        s.bind(q);
        QSet<int> out;
        while (q.next())
            out.insert(q[0].toInt());
        return std::pair{out, s.usesIndex()};
    };
    // Checks indexed against plain and hands back the indexed result, so that a caller can go on
    // to test the exact goods or the use of the index.
    auto same = [&](const QString &text) {
        const auto plain = rows(text, false);
        const auto indexed = rows(text, true);
        EXPECT_EQ(indexed.first, plain.first) << text.toStdString();
        return indexed;
    };
    // Among the texts are quotes, a star and the word "or", which mean something in an FTS5 query
    // and have to be taken as plain text here. Others are words shorter than the three letters a
    // trigram needs, in either order and case.
    for (const char *text : {"мол паст", "МОЛ", "молоко 3,2", "паст", "топлён", "о", "мо па", "4607", "0000001",
                             "alc0001", "ALC", "3,2%", "50%", "50% ", "0_0", "нет такого", "\"мол\"", "мол*", "or мол", "ё",
                             "мол па", "па мол", "ко ст", "ПА мол", "0% ск", "5_ ск", "%0 ск", "ле ба", "ба ле", "хлеб 50 г"})
        same(QString::fromUtf8(text));
    EXPECT_TRUE(same("мол паст").second);
    EXPECT_TRUE(same("мо па").second);   // two letters: one pair each
    // The other goods hold just one of the two parts: "МОЛОКО топлёное" has no "па", and "Паста
    // томатная" has no "мол".
    EXPECT_EQ(same("мол па").first, (QSet<int>{milk}));
    EXPECT_FALSE(same("м п").second);   // single letters: a scan
    EXPECT_EQ(same("мол паст").first, (QSet<int>{milk}));
    TProduct kit;   // words found in the article alone
    kit.ShortName = "Набор";
    kit.Article = "Серия мол-паст 12";
    const int kitCod = kassa->SaveProduct(kit, false);
    // The name "Набор" holds neither word, so the article has to be in the index as well.
    EXPECT_EQ(same("мол-паст 12").first, (QSet<int>{kitCod}));
    EXPECT_EQ(same("СЕРИЯ мол").first, (QSet<int>{kitCod}));

    TProduct p;
    ASSERT_TRUE(kassa->LoadProduct(bread, p));
    p.ShortName = "Булка";
    p.AddBarcode("2200000000019");
    // Changing a card has to take the old name out of the index as well as put the new one in:
    // "батон" must find nothing afterwards.
    kassa->SaveProduct(p, false);
    EXPECT_EQ(same("булк").first, (QSet<int>{bread}));
    EXPECT_TRUE(same("батон").first.isEmpty());
    EXPECT_EQ(same("22000000").first, (QSet<int>{bread}));
    // Barcodes live in a table of their own, so removing them has to refresh the index entry of
    // the goods although the goods row is unchanged.
    kassa->DeleteProductBarcodes(bread);
    EXPECT_TRUE(same("22000000").first.isEmpty());
    kassa->DeleteProduct(milk);
    EXPECT_TRUE(same("пастериз").first.isEmpty());
    // One index row per goods row after the adding, renaming and deleting; a leftover entry would
    // show here even if no search hit it.
    EXPECT_EQ(count("select count(*) from ProductsSearch"), count("select count(*) from Products"));

    // An index found half there is rebuilt from the goods.
    kassa->KassaDatabase.execScript("drop trigger ProductsSearchAI");
    addProduct("Кефир");
    // The insert trigger is gone, so "Кефир" never reached the index. A half-present index must
    // count as absent, or searches would silently lose such goods.
    EXPECT_FALSE(TProductSearch::IndexExists(kassa->KassaDatabase));
    // Connecting with true also puts the tables in order and rebuilds the index; the tests below
    // connect with false when it has to stay broken.
    kassa->ConnectDB(true);
    EXPECT_EQ(same("кефир").first.size(), 1);
}

// A database whose index has the older layout (no letter pairs) gets the new
// one when the tables are made, with progress, from the goods it holds.
TEST_P(ProductSearchIndexTest, AnOlderIndexIsRebuiltWithProgress)
{
    addProduct("Молоко пастеризованное", {"4607000000011"});
    // The layout before letter pairs: the same table and triggers less Pairs.
    const QString pairs = QStringLiteral(", SearchPairs(LowerCase(coalesce(new.ShortName, '')))");
    // The old triggers are made from the current ones by cutting out the column name and the value
    // for the letter pairs.
    QStringList triggers;
    {
        db::Query q(kassa->KassaDatabase, "select sql from sqlite_master where type = 'trigger' and "
                                          "name like 'ProductsSearch%' order by name");
        while (q.next())
            triggers << q[0].toString().replace(pairs, "").replace(", Pairs)", ")");
    }
    // A guard for the text surgery: if the set of triggers changes, the test stops here and does
    // not go on with a wrong older layout.
    ASSERT_EQ(triggers.size(), 9);
    // A trigger that still named Pairs would write to a column the older table lacks.
    for (const QString &t : triggers)
        ASSERT_FALSE(t.contains("Pairs")) << t.toStdString();
    {
        // The names are read to the end and the query closed before the first drop, so the schema
        // is not changed under an open read of sqlite_master.
        db::Query q(kassa->KassaDatabase, "select name from sqlite_master where type = 'trigger' and "
                                          "name like 'ProductsSearch%'");
        QStringList names;
        while (q.next())
            names << q[0].toString();
        for (const QString &n : names)
            kassa->KassaDatabase.execScript("drop trigger " + n);
    }
    // The triggers had to go first, since the mass insert would fire them against a dropped table.
    // The 25000 goods give the rebuild enough work to report progress, and the index is filled
    // once by the last statement.
    kassa->KassaDatabase.execScript(QStringLiteral(
        "drop table ProductsSearch;"
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 25000) "
        "insert into Products(ShortName, FullName, Deleted) select "
        "case i % 4 when 0 then 'Паста томатная ' when 1 then 'Молоко топлёное ' when 2 then 'Хлеб молочный ' "
        "else 'Сок ' end || i, '', 0 from n;"
        "create virtual table ProductsSearch using fts5(Name, Article, Codes, tokenize = 'trigram');"
        "insert into ProductsSearch(rowid, Name, Article, Codes) select Cod, LowerCase(ShortName), '', "
        "coalesce((select group_concat(Cod, ' ') from Barcodes where ProductCod = Products.Cod), '') from Products;"));
    // Put back after the filling, so the goods already indexed are not entered a second time.
    for (const QString &t : triggers)
        kassa->KassaDatabase.execScript(t + ';');
    addProduct("Молоко старой базы");   // the old triggers still keep it
    // The table and its triggers are present and working, but without letter pairs the index does
    // not count as usable.
    EXPECT_FALSE(TProductSearch::IndexExists(kassa->KassaDatabase));

    // Created before the connect, so that it catches the progress calls made during the rebuild.
    kit::ScriptedInteraction ui;
    kassa->ConnectDB(true);
    ASSERT_TRUE(TProductSearch::IndexExists(kassa->KassaDatabase));
    const QStringList waits = ui.WaitCalls();
    // At least a begin, one update and an end are needed; this also keeps the access to the last
    // but one entry in range.
    ASSERT_GE(waits.size(), 3);
    EXPECT_EQ(waits.front(), "begin: Построение поискового индекса товаров");
    EXPECT_EQ(waits.last(), "end");
    // The last update before the end must have reached 100 percent.
    EXPECT_TRUE(waits[waits.size() - 2].startsWith("update: Построение поискового индекса товаров 100"))
        << waits.join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from ProductsSearch"), count("select count(*) from Products"));

    for (const char *text : {"мол па", "ба мо", "мол", "4607"}) {
        TProductSearch indexed(QString::fromUtf8(text), true, db::Dialect::SQLite, true);
        TProductSearch plain(QString::fromUtf8(text), true, db::Dialect::SQLite, false);
        EXPECT_TRUE(indexed.usesIndex()) << text;
        // The number of rows and the sum of their keys serve as a short fingerprint, in place of
        // comparing thousands of keys one by one.
        auto codes = [&](const TProductSearch &s) {
            db::Query q(kassa->KassaDatabase, "select count(*), sum(Cod) from Products where " + s.sql());
            s.bind(q);
            q.next();
            return std::pair{q[0].toInt(), q[1].toInt64()};
        };
        EXPECT_EQ(codes(indexed), codes(plain)) << text;
    }
    // Among the generated names, those with "мол" have no "па" and the other way round, so one row
    // is left.
    EXPECT_EQ(search("мол па"), QStringList({"Молоко пастеризованное"}));
    EXPECT_EQ(search("ро ба").size(), 1);   // the goods added through the old triggers
}

// The catalogue query over the index lists what it lists without: the same
// rows, whole, in the same order (equal names by code), groups first where
// asked.
TEST_P(ProductSearchIndexTest, CatalogueKeepsThePlainOrder)
{
    // The group's own name contains "мол", so it is found along with its goods and counts in the
    // sizes below.
    const int dairy = addGroup("Молочное");
    addProduct("Молоко топлёное", {"4607000000028"}, dairy);
    addProduct("Молоко пастеризованное", {"4607000000011", "4607000000035"});
    addProduct("Молоко пастеризованное");   // an equal name, a later code
    addProduct("Кефир молочный", {}, dairy);
    addProduct("Молоко пастеризованное", {"4607000000042"}, dairy);
    TProduct gone;
    // Deleted goods with a matching name: the index may hold them, the catalogue must not show
    // them.
    gone.ShortName = "Молоко старое";
    gone.Deleted = true;
    kassa->SaveProduct(gone, false);
    // Enough goods with "мол" for the walk in name order; equal names, some
    // deleted, some in the group.
    kassa->KassaDatabase.execScript(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) "
        "insert into Products(ShortName, FullName, Deleted, GroupCod) select "
        "'Сыр молочный ' || (i % 40) || case when i % 3 = 0 then ' пакет' else '' end, '', "
        "case when i % 11 = 0 then 1 else 0 end, case when i % 5 = 0 then %1 else 0 end from n")
                                        .arg(dairy));

    using Rows = std::vector<QStringList>;
    // Takes whole rows, with group name, barcode list and quantity, so that a difference in the
    // joined columns is noticed and not just one in the keys.
    auto rows = [&](const QString &text, bool onlyGroups, int groupCod) {
        db::Query q = kassa->GetProductQuery(true, true, false, false, 0, onlyGroups, groupCod, false, text);
        // In SQLite a unary plus keeps a column from being used to pick an index, so the query
        // walks the goods by name and tests the key on the way. The marker must be in the SQL when
        // the index exists and absent when it does not.
        if (text == "мол п" && !onlyGroups)   // many goods to the index: walked by name
            EXPECT_EQ(q.sql().contains("+Products.Cod in"), TProductSearch::IndexExists(kassa->KassaDatabase));
        Rows out;
        while (q.next())
            out.push_back({q["Cod"].toString(), q["ShortName"].toString(), q["GroupName"].toString(),
                           q["BarcodesList"].toString(), q["Quantity"].toString()});
        return out;
    };
    const char *const texts[] = {"мол", "мол п", "молоко паст", "460700", "топлён"};
    // Three variants are stored per text, so text t and variant v lie at 3 * t + v: entry 6 is
    // "молоко паст" without a group.
    std::vector<Rows> indexed;
    for (const char *text : texts)
        for (const auto &[onlyGroups, groupCod] : {std::pair{false, 0}, std::pair{true, 0}, std::pair{false, dairy}})
            indexed.push_back(rows(QString::fromUtf8(text), onlyGroups, groupCod));
    // The six are the group and five undeleted goods added by hand. Of the 2500 generated rows
    // every eleventh is deleted, 2500 / 11 = 227 rounded down.
    EXPECT_EQ(indexed[0].size(), 6u + 2500 - 227);   // the group's own name matches too; not the deleted
    EXPECT_EQ(indexed[1][0][1], "Молочное");   // groups first
    EXPECT_LT(indexed[6][0][0].toInt(), indexed[6][1][0].toInt());   // "молоко паст": equal names by code
    // The goods have two barcodes and both are listed; the search must not cut the list down to
    // codes that matched.
    EXPECT_EQ(indexed[6][0][3].split(',').size(), 2);   // the codes lists stay whole

    kassa->KassaDatabase.execScript("drop trigger ProductsSearchAI");
    // Connecting with false leaves the index broken, which sends the catalogue query to the plain
    // conditions.
    kassa->ConnectDB(false);   // no index: the plain conditions in name order
    ASSERT_FALSE(TProductSearch::IndexExists(kassa->KassaDatabase));
    // The counter walks the stored results, so these loops must nest in the same order as those
    // that filled them.
    std::size_t i = 0;
    for (const char *text : texts)
        for (const auto &[onlyGroups, groupCod] : {std::pair{false, 0}, std::pair{true, 0}, std::pair{false, dairy}})
            EXPECT_EQ(rows(QString::fromUtf8(text), onlyGroups, groupCod), indexed[i++])
                << text << ' ' << onlyGroups << ' ' << groupCod;
}

// On a generated catalogue the search over its index (FTS5 on SQLite, the
// pg_trgm indexes on PostgreSQL, which the planner must use here) lists the
// rows the plain conditions list, whole and in the same order, page by page.
TEST_P(ProductLoadTest, IndexedSearchListsThePlainRowsOnAGeneratedCatalogue)
{
    ASSERT_TRUE(TProductSearch::IndexExists(kassa->KassaDatabase));
    const QStringList kinds = {"Молоко", "Паста", "Сок", "Хлеб", "МОЛОЧНЫЙ коктейль", "Сыр", "Пиво"};
    const QStringList brands = {"Луговое", "Заря", "Берёзка", "Полесье", "молочная река"};
    const QStringList sizes = {"0,5 л", "1 л", "500 г", "50%", "3,2%"};
    {
        // The goods are saved in one transaction and committed before the statistics and the
        // searches below.
        db::Transaction tx(kassa->KassaDatabase);
        for (int i = 0; i < 700; ++i) {
            TProduct p;
            // The three lists advance at different paces: i = 10 gives "Хлеб Заря 50%". The
            // pattern starts again after 105 goods, so the 700 goods have many equal names, which
            // puts the order within a page to the test.
            p.ShortName = kinds[i % kinds.size()] + ' ' + brands[(i / 7) % brands.size()] + ' ' + sizes[(i / 3) % sizes.size()];
            p.ExtCod = QString::number(1000 + i);
            p.Article = i % 9 == 0 ? QStringLiteral("Серия мол-%1").arg(i) : QString();
            // Every fiftieth is deleted, 14 of the 700, so both ways of searching have to leave
            // them out.
            p.Deleted = i % 50 == 0;
            // Padded to seven digits: i = 10 gives 46070 and 0000370. The common start makes
            // "460700" match most goods, while a text such as "00037" hits the middle of a code.
            p.AddBarcode(QStringLiteral("46070%1").arg(i * 37 % 100000, 7, 10, QChar('0')));
            if (i % 4 == 0)
                p.AddBarcode(QStringLiteral("2200%1").arg(i, 6, 10, QChar('0')));
            const int cod = kassa->SaveProduct(p, false);
            if (i % 25 == 0)
                kassa->AddProductAlcCode(cod, QStringLiteral("ALC%1").arg(i, 6, 10, QChar('0')));
        }
        tx.commit();
    }
    // Fresh statistics and no sequential scans: on so small a table the planner might otherwise
    // prefer a plain scan. The setting belongs to the session and is reset further down.
    if (isPostgres())
        kassa->KassaDatabase.execScript("analyze; set enable_seqscan = off");

    const char *const texts[] = {"молоко", "мол п", "МОЛ", "молоч", "мол-1", "паста заря", "1 л", "50%", "3,2%",
                                 "460700", "00037", "22000", "alc0000", "ALC", "1234", "ё", "мо", "сыр берёз",
                                 "нет такого", "_0", "хлеб 500 г"};
    // A page size of 0 asks for the whole list; otherwise the offset counts rows, so 20 and 20 is
    // the second page.
    auto rows = [&](const QString &text, int pageRows, int offset) {
        db::Query q = kassa->GetProductQuery(true, false, false, false, 0, false, 0, false, text, db::SqlCondition(),
                                             Currency(), pageRows, offset);
        QStringList out;
        while (q.next())
            out << q["Cod"].toString() + '|' + q["ShortName"].toString() + '|' + q["BarcodesList"].toString();
        return out;
    };
    std::vector<QStringList> indexed;
    for (const char *text : texts) {
        const QString t = QString::fromUtf8(text);
        if (isPostgres() && QStringList({"молоко", "мол п", "460700", "00037", "alc0000"}).contains(t))
            EXPECT_TRUE(TProductSearch(t, true, db::Dialect::PostgreSQL, true).usesPgIndex()) << text;
        // Three results per text: first page, second page, whole list. The second pass reads them
        // back in this order.
        indexed.push_back(rows(t, 20, 0));
        indexed.push_back(rows(t, 20, 20));
        indexed.push_back(rows(t, 0, 0));
    }
    EXPECT_EQ(indexed[0].size(), 20);   // "молоко": a full first page
    // Text number 9 in the list, third result of its three.
    EXPECT_GT(indexed[9 * 3 + 2].size(), 100);   // "460700": most goods
    if (isPostgres()) {
        // The planner reads the trigram indexes.
        db::Query plan(kassa->KassaDatabase, "explain " + kassa->GetProductQuery(true, false, false, false, 0, false, 0,
                                                                                  false, "молоко", db::SqlCondition(),
                                                                                  Currency(), 20, 0).sql());
        QString text;
        TProductSearch s("молоко", true, db::Dialect::PostgreSQL, true);
        s.bind(plan);
        plan.bind("PageRows", 20).bind("PageOffset", 0);
        while (plan.next())
            text += plan[0].toString() + '\n';
        // PostgreSQL folds unquoted names to lower case, so the plan shows the index this way
        // although it is written in mixed case in the drop.
        EXPECT_TRUE(text.contains("indproductsshortnametrgm")) << text.toStdString();
        // One trigram index less is enough for the whole index to count as absent, as with the
        // dropped trigger on SQLite.
        kassa->KassaDatabase.execScript("reset enable_seqscan; drop index indProductsShortNameTrgm");
    } else {
        kassa->KassaDatabase.execScript("drop trigger ProductsSearchAI");
    }
    kassa->ConnectDB(false);
    ASSERT_FALSE(TProductSearch::IndexExists(kassa->KassaDatabase));
    std::size_t i = 0;
    for (const char *text : texts) {
        const QString t = QString::fromUtf8(text);
        EXPECT_FALSE(TProductSearch(t, true, kassa->KassaDatabase.dialect(), false).usesPgIndex());
        EXPECT_EQ(rows(t, 20, 0), indexed[i++]) << text << " first page";
        EXPECT_EQ(rows(t, 20, 20), indexed[i++]) << text << " second page";
        // The stored list is copied because the sort below would otherwise change the saved
        // result.
        QStringList all = rows(t, 0, 0), before = indexed[i++];
        if (isPostgres()) {   // without a page equal names have no order there
            all.sort();
            before.sort();
        }
        EXPECT_EQ(all, before) << text << " whole";
    }
}

// Walks through the switches of the catalogue query on a small tree: "Соки" lies in "Напитки", the
// juice in the inner group, the water in the outer one, and one deleted product outside both.
TEST_P(ProductLoadTest, CatalogueQueryOptions)
{
    const int top = addGroup("Напитки");
    const int sub = addGroup("Соки", top);
    const int juice = addProduct("Сок яблочный", {"111", "222"}, sub);
    const int water = addProduct("Вода", {}, top);
    const int gone = addProduct("Снято с продажи");
    kassa->KassaDatabase.exec("update Products set Deleted = CAST(1 as BOOL) where Cod = :C", {{"C", gone}});
    kassa->KassaDatabase.exec("update Products set Hot = CAST(1 as BOOL), Price = 55.5 where Cod = :C", {{"C", water}});
    kassa->AddProductAlcCode(juice, "A1");
    kassa->AddProductAlcCode(juice, "A2");
    kassa->KassaDatabase.exec("insert into KassaRests(ProductCod, Quantity) values(:C, 5)", {{"C", juice}});
    // The stock is the stored rest plus its later changes: 5 - 2 = 3, the quantity expected below.
    kassa->KassaDatabase.exec("insert into RestsChanges(ProductCod, Quantity) values(:C, -2)", {{"C", juice}});

    // Names the positional flags of GetProductQuery, which are easy to swap since most of them are
    // plain bools.
    auto query = [&](bool withBarcodes, bool withRests, bool fav, bool onRests, bool onlyGroups, int groupCod,
                     bool showDeleted) {
        return names(kassa->GetProductQuery(withBarcodes, withRests, fav, onRests, 0, onlyGroups, groupCod, showDeleted, ""));
    };
    EXPECT_EQ(query(false, false, false, false, false, 0, false), QStringList({"Вода", "Напитки", "Сок яблочный", "Соки"}));
    EXPECT_EQ(query(false, false, false, false, false, 0, true).size(), 5);
    // A group lists its direct members: the juice is one level deeper and does not appear.
    EXPECT_EQ(query(false, false, false, false, false, top, false), QStringList({"Вода", "Соки"}));
    EXPECT_EQ(query(false, false, false, false, true, top, false), QStringList({"Соки", "Вода"}));   // groups first
    // Without a group this switch shows the top level: "Соки" has a parent and is left out.
    EXPECT_EQ(query(false, false, false, false, true, 0, false), QStringList({"Напитки"}));
    EXPECT_EQ(query(false, false, true, false, false, 0, false), QStringList({"Вода"}));
    // Once a group is given, the favourites switch no longer narrows the list: the result equals
    // that of the group alone.
    EXPECT_EQ(query(false, false, true, false, false, top, false), QStringList({"Вода", "Соки"}));
    EXPECT_EQ(query(true, true, false, true, false, 0, false), QStringList({"Сок яблочный"}));

    db::Query lists = kassa->GetProductQuery(true, true, false, false, 0, false, sub, false, "");
    ASSERT_TRUE(lists.next());
    // The codes come joined by commas in no promised order, so they are sorted before comparing.
    QStringList barcodes = lists["BarcodesList"].toString().split(',');
    barcodes.sort();
    EXPECT_EQ(barcodes, QStringList({"111", "222"}));
    QStringList codes = lists["AlcCodesList"].toString().split(',');
    codes.sort();
    EXPECT_EQ(codes, QStringList({"A1", "A2"}));
    EXPECT_DOUBLE_EQ(lists["Quantity"].toDouble(), 3);
    EXPECT_EQ(lists["GroupName"].toString(), "Соки");
    TProduct card;
    // Reads the row the query stands on, so next() must have succeeded before.
    kassa->LoadQueryProduct(lists, card);
    EXPECT_EQ(card.Cod, juice);
    EXPECT_EQ(card.GroupName, "Соки");

    EXPECT_EQ(names(kassa->GetProductQuery(false, false, false, false, 0, false, 0, false, "", db::SqlCondition(),
                                           money("55.5"))),
              QStringList({"Вода"}));
    // An extra condition may bring its own marker; the caller binds it on the returned query
    // before the first next().
    db::Query ext = kassa->GetProductQuery(false, false, false, false, 0, false, 0, false, "",
                                           db::SqlCondition("(Products.GroupCod = :ParentCod)"));
    ext.bind("ParentCod", sub);
    EXPECT_EQ(names(std::move(ext)), QStringList({"Сок яблочный"}));

    kassa->KassaDatabase.exec("insert into ProductPLUListTypes(Name) values('Весы')");
    const int list = kassa->GetLastRowID();
    kassa->KassaDatabase.exec("insert into ProductPLULists(ProductPLUListTypeCod, PLU, ProductCod) values(:L, 7, :P), (:L, 3, :W)",
                              {{"L", list}, {"P", juice}, {"W", water}});
    // With a PLU list given, the catalogue narrows to the goods entered in it; the groups drop
    // out.
    db::Query plu = kassa->GetProductQuery(true, false, false, false, list, false, 0, false, "");
    EXPECT_EQ(names(std::move(plu)), QStringList({"Вода", "Сок яблочный"}));
    TProduct found;
    EXPECT_TRUE(kassa->FindByPLU(7, list, found));
    EXPECT_EQ(found.Cod, juice);
    // A PLU number has a meaning only within its list, so 7 in another list finds nothing.
    EXPECT_FALSE(kassa->FindByPLU(7, list + 1, found));

    QStringList groups = names(kassa->GetProductGroupsQuery());
    EXPECT_EQ(groups, QStringList({"Напитки", "Соки"}));
}

TEST_P(ProductLoadTest, FindersAndCounts)
{
    const int a = addProduct("Чай", {"4600000000017"});
    // Shares its barcode with the tea on purpose: the count must report 2, a case in which a
    // look-up by that code alone is ambiguous.
    const int b = addProduct("Кофе", {"4600000000017"});
    const int gone = addProduct("Старый чай", {"4600000000031"});
    kassa->KassaDatabase.exec("update Products set Deleted = CAST(1 as BOOL) where Cod = :C", {{"C", gone}});
    kassa->KassaDatabase.exec("update Products set ExtCod = '77', ExchangeCod = 'X1', WeightCod = 5, Price = 10.5, "
                              "ObjectId = 'o1', AlcCode = 'OLD' where Cod = :C", {{"C", a}});
    kassa->AddProductAlcCode(b, "NEW");
    const int group = addGroup("Группа чая");
    // A group with codes of its own: the finders and the counts must pass over it, since a group
    // cannot be sold.
    kassa->KassaDatabase.exec("update Products set ExtCod = '78', WeightCod = 6 where Cod = :C", {{"C", group}});

    TProduct p;
    EXPECT_TRUE(kassa->FindByBarcode("4600000000017", p));
    EXPECT_FALSE(kassa->FindByBarcode("4600000000031", p));   // deleted
    EXPECT_TRUE(kassa->FindByExtCode("77", p));
    EXPECT_EQ(p.Cod, a);
    // The same call also searches the exchange code, not just ExtCod.
    EXPECT_TRUE(kassa->FindByExtCode("X1", p));
    EXPECT_FALSE(kassa->FindByExtCode("78", p));              // a group
    // A product with no outside code has an empty one, which no code finds.
    kassa->KassaDatabase.exec("update Products set ExtCod = '', ExchangeCod = '' where Cod = :C", {{"C", b}});
    EXPECT_FALSE(kassa->FindByExtCode("", p));
    EXPECT_TRUE(kassa->FindByWeightCode(5, p));
    EXPECT_FALSE(kassa->FindByWeightCode(6, p));
    // 10.4999 rounds to 10.50 and matches the stored 10.5; 10.51 is a different price even after
    // rounding.
    EXPECT_TRUE(kassa->FindByPrice(money("10.4999"), p));     // rounded to kopecks
    EXPECT_EQ(p.Cod, a);
    EXPECT_FALSE(kassa->FindByPrice(money("10.51"), p));
    // "OLD" stands in the column of the goods row, while "NEW" was added through
    // AddProductAlcCode; the finder has to look in both places.
    EXPECT_TRUE(kassa->FindByAPCode("OLD", p));
    EXPECT_EQ(p.Cod, a);
    EXPECT_TRUE(kassa->FindByAPCode("NEW", p));
    EXPECT_EQ(p.Cod, b);

    EXPECT_EQ(kassa->GetBarcodeCount("4600000000017"), 2);
    EXPECT_EQ(kassa->GetBarcodeCount("4600000000031"), 0);
    EXPECT_EQ(kassa->GetExtCodeCount("77"), 1);
    EXPECT_EQ(kassa->GetExtCodeCount("78"), 0);
    EXPECT_EQ(kassa->GetPriceCount(money("10.5")), 1);
    EXPECT_EQ(kassa->GetAlcCodeCount("NEW"), 1);
    EXPECT_EQ(kassa->GetProductCodByAlcCod("NEW"), b);
    EXPECT_EQ(kassa->GetProductCodByAlcCod("none"), 0);
    EXPECT_EQ(kassa->GetProductCodByObjectID("o1"), a);
    EXPECT_EQ(kassa->GetProductObjectIDByCod(a), "o1");
    EXPECT_EQ(kassa->GetProductObjectIDByCod(999), "");
    EXPECT_EQ(kassa->GetProductCodByExchangeCod("X1"), a);
    EXPECT_EQ(kassa->GetProductCodByExchangeCod("X2"), 0);

    // The row's own legacy code comes first.
    kassa->AddProductAlcCode(a, "TABLE");
    TProduct codes;
    codes.Cod = a;
    codes.fAlcCode = "OLD";
    // Left over in memory and stored nowhere: the load must clear the list before filling it.
    codes.AddAlcCode("STALE");
    kassa->LoadProductAlcCodes(codes, true);
    EXPECT_EQ(codes.AlcCodes, QStringList({"OLD", "TABLE"}));
    // Takes the shared barcode away from the coffee, so that it leads to the tea alone and the
    // expected code is certain.
    kassa->KassaDatabase.exec("delete from Barcodes where ProductCod = :C", {{"C", b}});
    EXPECT_EQ(kassa->GetAlcCodeByBarcode("4600000000017"), "OLD");
    EXPECT_EQ(kassa->GetAlcCodeByBarcode("nothing"), "");
}

TEST_P(ProductLoadTest, TheOwnAlcoholCodeComesFirstWhateverOrderTheRowsWereStoredIn)
{
    const int cod = addProduct("Пиво", {"4600000000017"});
    kassa->KassaDatabase.exec("update Products set AlcCode = 'OWN' where Cod = :C", {{"C", cod}});
    // The own code is stored last, so reading the rows in stored order would put it at the end.
    for (const char *code : {"ADD2", "ADD1", "OWN"})
        kassa->AddProductAlcCode(cod, code);
    // A card known only by its key, and one loaded with its row.
    TProduct byKey;
    // Only the key is set, so the own code cannot come from the card and has to be read from the
    // goods row.
    byKey.Cod = cod;
    kassa->LoadProductAlcCodes(byKey, true);
    // "OWN" comes first and once, although it is both in the goods row and among the added codes;
    // the others keep the order they were stored in.
    EXPECT_EQ(byKey.AlcCodes, QStringList({"OWN", "ADD2", "ADD1"}));
    TProduct scanned;
    ASSERT_TRUE(kassa->FindByBarcode("4600000000017", scanned));
    kassa->LoadProductAlcCodes(scanned, true);
    EXPECT_EQ(scanned.AlcCodes, QStringList({"OWN", "ADD2", "ADD1"}));
    EXPECT_EQ(kassa->GetAlcCodeByBarcode("4600000000017"), "OWN");
}

TEST_P(ProductLoadTest, FindByProductAndTryToFindProduct)
{
    const int tea = addProduct("Чай", {"4600000000017"});
    const int coffee = addProduct("Кофе");
    kassa->KassaDatabase.exec("update Products set ExchangeCod = 'K1', ExtCod = '5' where Cod = :C", {{"C", coffee}});
    // A barcode that points to goods which do not exist.
    kassa->KassaDatabase.exec("insert into Barcodes(Cod, ProductCod) values('4600000000024', 9999)");

    TProduct byBarcode;
    byBarcode.AddBarcode("4600000000024");   // a barcode row without goods
    // The first barcode leads nowhere, so the search has to go on to the second one and not give
    // up.
    byBarcode.AddBarcode("4600000000017");
    EXPECT_TRUE(kassa->FindByProduct(byBarcode));
    EXPECT_EQ(byBarcode.Cod, tea);
    TProduct byName;
    byName.ShortName = "Кофе";
    EXPECT_TRUE(kassa->FindByProduct(byName));
    EXPECT_EQ(byName.Cod, coffee);
    TProduct fullOnly;
    fullOnly.FullName = "Кофе";
    // The full name alone does not identify goods, even when it equals a stored short name.
    EXPECT_FALSE(kassa->FindByProduct(fullOnly));
    TProduct stray;
    stray.AddBarcode("4600000000024");
    EXPECT_FALSE(kassa->FindByProduct(stray));

    TProduct target;
    target.Cod = 123;
    // The found card is copied into the target without its key, so a caller can fill a card that
    // already has its own Cod.
    EXPECT_TRUE(kassa->TryToFindProduct(tea, "4600000000017", "", "", "", target));
    EXPECT_EQ(target.ShortName, "Чай");
    EXPECT_EQ(target.Cod, 123);   // the caller's key stays
    EXPECT_TRUE(kassa->TryToFindProduct(tea, "", "", "", "", target));
    // The key now belongs to the tea: the codes lead to the coffee.
    EXPECT_TRUE(kassa->TryToFindProduct(tea, "", "K1", "", "", target));
    EXPECT_EQ(target.ShortName, "Кофе");
    EXPECT_TRUE(kassa->TryToFindProduct(tea, "", "", "", "Чай", target));
    EXPECT_EQ(target.ShortName, "Чай");
    // Key 0 names no goods and the code is unknown, so no way of looking is left and the call
    // reports false.
    EXPECT_FALSE(kassa->TryToFindProduct(0, "", "none", "", "", target));
}

TEST_P(ProductLoadTest, AlcoholCodesWithTheirEgaisProducts)
{
    catalogtest::createEgaisTables(kassa->KassaDatabase);
    db::Connection &c = kassa->KassaDatabase;
    c.exec("insert into EGAISContragents(Cod, ShortName) values(1, 'Завод №1')");
    // The second product names producer 2, which has no row, so its producer name must come back
    // empty without losing the line.
    c.exec("insert into EGAISProducts(Cod, AlcCod, FullName, ProducerCod) values(10, 'A1', 'Водка Б', 1), "
           "(11, 'A2', 'Водка А', 2)");
    const QDateTime date(QDate(2024, 6, 1), QTime(0, 0));
    // Two rests share product, F1 and date and are to be added up. The other two differ in the
    // FSRARID or in the date and must stay out.
    c.exec("insert into Rests(ProductCod, FSRARID, RestsDate, Quantity) values(10, 'F1', :D, 2), (10, 'F1', :D, 3), "
           "(10, 'F2', :D, 7), (11, 'F1', :Other, 9)",
           {{"D", date}, {"Other", date.addDays(-1)}});
    const int goods = addProduct("Водка");
    for (const char *code : {"A1", "A2", "A3"})
        kassa->AddProductAlcCode(goods, code);

    db::Query q = kassa->GetProductAlcCodesInfoQuery();
    // The query comes back with its three markers open; they are bound here before the first
    // next().
    q.bind("FSRARID", "F1").bind("RestsDate", date).bind("Cod", goods);
    struct Row {
        QString code, name, producer;
        double quantity;
    };
    std::vector<Row> got;
    while (q.next())
        got.push_back({q["AlcCode"].toString(), q["FullName"].toString(), q["ProducerName"].toString(),
                       q["Quantity"].toDouble()});
    ASSERT_EQ(got.size(), 3u);
    // Sorted by code, so that the checks by position do not depend on the order of the query.
    std::sort(got.begin(), got.end(), [](const Row &x, const Row &y) { return x.code < y.code; });
    EXPECT_EQ(got[0].name, "Водка Б");
    EXPECT_EQ(got[0].producer, "Завод №1");
    // 2 + 3 = 5: the 7 belongs to F2, and the 9 is from the day before and belongs to other goods.
    EXPECT_DOUBLE_EQ(got[0].quantity, 5);
    EXPECT_EQ(got[1].name, "Водка А");
    EXPECT_EQ(got[1].producer, "");
    EXPECT_DOUBLE_EQ(got[1].quantity, 0);
    // "A3" has no EGAIS product at all, yet its line is kept with an empty name and zero stock.
    EXPECT_EQ(got[2].name, "");
    EXPECT_DOUBLE_EQ(got[2].quantity, 0);
}

MIRVALT_DB_TEST_SUITE(ProductLoadTest);
// The trigram index is SQLite's; PostgreSQL runs the plain conditions.
INSTANTIATE_TEST_SUITE_P(SQLiteOnly, ProductSearchIndexTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
