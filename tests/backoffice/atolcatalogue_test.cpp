/*
 * Checks the loader of a goods file made of $$$ sections by writing small files, importing them
 * and reading the database back. The fixture sets up an exchange module with fixed options. Its
 * import() writes the text and runs the reader, and byCode() then loads a product by its exchange
 * code. The tests cover goods with taxes and barcodes, users and cards, rests, clearing, and
 * stopping early. Most load several sections in one go, so their expectations depend on the order
 * of lines in the text. A file that was imported is gone afterwards, while a stopped or failed
 * import leaves it in place.
 */
#include "backoffice/atolcataloguereader.h"
#include "backoffice/exchangedatamodule.h"
#include "backofficetestkit.h"
#include "catalog/card.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/settings/options.h"
#include "kit/files.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

using namespace backofficetest;
using catalogtest::money;

namespace {

// A goods record of n fields with the given ones set (numbered from 1); the
// last one is never empty, so that the line keeps its n fields.
QByteArray goodsLine(int n, const std::map<int, QString> &fields)
{
    QStringList f;
    // With n = 5 and fields 1, 3 and 5 set to 8, Мыло and 10 the line is "8;;Мыло;;10". An unset
    // field n becomes "x", and a key above n is dropped silently.
    for (int i = 1; i <= n; ++i)
        f << (fields.count(i) ? fields.at(i) : i == n ? QString("x") : QString());
    return f.join(';').toUtf8() + "\r\n";
}

class AtolCatalogue : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be looked at here before the module is made.
        if (IsSkipped() || HasFatalFailure())
            return;
        ex = std::make_unique<TExchangeDataModule>();
        ex->ExchangeOptions.Number = 1;
        ex->ExchangeOptions.LoadRests = true;
        // The inventory test relies on this: goods with a rest of 0 get no row.
        ex->ExchangeOptions.LoadZeroRests = false;
        ex->ExchangeOptions.IgnoreClearFlag = false;
    }
    // Each call writes the same path anew, and file keeps it so that a test can ask afterwards
    // whether it still exists.
    bool import(const QByteArray &text)
    {
        file = folder() + "/goods.txt";
        kit::writeFile(file, text);
        return TAtolCatalogueReader(*ex).Import(file);
    }
    // Without a match coalesce turns the empty maximum into 0, nothing is loaded and the returned
    // product has Cod 0, which tests use as "not loaded". The query does not look at Deleted, so a
    // product marked deleted is found too.
    TProduct byCode(const QString &exchangeCod)
    {
        TProduct p;
        const int cod = countOf("select coalesce(max(Cod), 0) from Products where ExchangeCod = '" + exchangeCod + "'");
        if (cod > 0) {
            kassa->LoadProduct(cod, p);
            kassa->LoadProductBarcodes(p);
            kassa->LoadProductAlcCodes(p, true);
        }
        return p;
    }

    std::unique_ptr<TExchangeDataModule> ex;
    QString file;
};

TEST_P(AtolCatalogue, SectionsOfTheFile)
{
    // Already stored under code 77, which the file brings again with a new name; the import must
    // update this row and keep its Cod.
    const int stored = goods("Старый", {}, "77");
    const QByteArray text = QByteArray("\xEF\xBB\xBF") +
                            "##@@&&\r\n#\r\n"
                            "$$$ADDTAXRATES\r\n1;НДС 10;;;10\r\n2;НДС 18;;;18\r\n3;Без НДС;;;0\r\n"
                            "$$$ADDTAXGROUPS\r\n1;Десять;x\r\n2;Восемнадцать;x\r\n3;Без ставки;x\r\n"
                            "$$$ADDTAXGROUPRATES\r\n1;1;1;x\r\n2;2;2;x\r\n"
                            "$$$ADDQUANTITY\r\n" +
                            goodsLine(23, {{1, "1"}, {2, "4601234567890"}, {3, " Вода "}, {4, "Вода питьевая"}, {5, "45,50"},
                                           {22, "3 отдел"}, {23, "2"}}) +
                            goodsLine(27, {{1, "2"}, {3, "Сок"}, {5, "45.50"}, {23, "9"}, {26, "A-2"}}) +
                            goodsLine(26, {{1, "3"}, {3, "Хлеб"}, {5, "30"}, {23, "3"}, {26, "A-3"}}) +
                            goodsLine(57, {{1, "4"}, {3, "Пиво"}, {5, "99"}, {53, "500"}, {54, "0.5"}, {55, "1"}, {56, "1"},
                                           {57, "4.5"}}) +
                            goodsLine(56, {{1, "5"}, {3, "Сигареты"}, {5, "150"}, {53, "x"}, {55, "4"}}) +
                            goodsLine(39, {{1, "6"}, {3, "Носки"}, {5, "10"}, {22, "2"}, {37, "4"}, {39, "5"}}) +
                            goodsLine(40, {{1, "7"}, {3, "Шапка"}, {5, "10"}, {22, "2"}, {39, "5"}}) +
                            goodsLine(5, {{1, "77"}, {3, "Старый новый"}, {5, "12"}}) +
                            "$$$ADDBARCODES\r\n4601234567891;77\r\n;\r\n4601234567892;1\r\n0;1\r\n4601234567893;7\r\n"
                            "$$$ADDALCCODES\r\n4;0000000000012345678\r\n"
                            "$$$ADDQUANTITY\r\n" +
                            goodsLine(5, {{1, "8"}, {3, "Мыло"}, {5, "10"}}) + "8;;Четыре;поля\r\n" +
                            goodsLine(5, {{1, "9"}, {3, "Не загружен"}, {5, "10"}}) + "$$$REPLACEQUANTITY\r\nБукв\r\n" +
                            goodsLine(5, {{1, "10"}, {3, "После букв"}, {5, "10"}});
    ASSERT_TRUE(import(text));
    EXPECT_FALSE(QFile::exists(file));

    const TProduct water = byCode("1");
    EXPECT_EQ(water.ShortName, "Вода");
    EXPECT_EQ(water.FullName, "Вода питьевая");
    EXPECT_EQ(water.Price, money("45.50"));
    // Field 23 names tax group 2, which is linked to rate 2, НДС 18.
    EXPECT_EQ(water.Nalog, 2);   // 18 maps like 20
    EXPECT_EQ(water.Department, 3);
    EXPECT_TRUE(water.Imported);
    // One barcode comes from field 2 of the goods line, the other from the later barcode section.
    EXPECT_TRUE(water.Barcodes.contains("4601234567890"));
    EXPECT_TRUE(water.Barcodes.contains("4601234567892"));
    const TProduct juice = byCode("2");
    EXPECT_EQ(juice.Price, money("45.50"));
    // Group 9 is declared nowhere in the file, so the default applies, unlike group 3 below, which
    // exists without a link and gives 0.
    EXPECT_EQ(juice.Nalog, Options->DefaultNalog());
    EXPECT_EQ(juice.Article, "A-2");
    EXPECT_EQ(juice.Department, 1);
    const TProduct bread = byCode("3");
    EXPECT_EQ(bread.Nalog, 0);   // a group without a rate link
    EXPECT_EQ(bread.Article, "");   // 26 fields: no article
    const TProduct beer = byCode("4");
    EXPECT_EQ(beer.ProductType(), ptBeer);
    EXPECT_EQ(beer.ProductVCode, "500");
    EXPECT_EQ(beer.Capacity, "0.5");
    EXPECT_EQ(beer.AlcVolume, "4.5");
    EXPECT_TRUE(beer.AlcCodes.contains("0000000000012345678"));
    const TProduct cigs = byCode("5");
    EXPECT_EQ(cigs.MarkedType(), mtTobacco);
    EXPECT_EQ(cigs.ProductType(), ptNotAlcohol);
    // Field 53 of this line holds "x", yet nothing of it is kept for goods that are not alcohol.
    EXPECT_EQ(cigs.ProductVCode, "");
    EXPECT_EQ(byCode("6").Department, 4);   // 39 fields: field 39 not read
    // Field 22 says 2 in both lines and is overridden: by field 37 (4) in the line of 39 fields,
    // by field 39 (5) in the line of 40.
    EXPECT_EQ(byCode("7").Department, 5);
    const TProduct old = byCode("77");
    EXPECT_EQ(old.Cod, stored);
    EXPECT_EQ(old.ShortName, "Старый новый");
    EXPECT_TRUE(old.Barcodes.contains("4601234567891"));
    EXPECT_TRUE(byCode("7").Barcodes.contains("4601234567893"));
    EXPECT_GT(byCode("8").Cod, 0);
    EXPECT_EQ(byCode("9").Cod, 0);    // after a four-field line the section is over
    EXPECT_EQ(byCode("10").Cod, 0);   // a line of letters ends the section
}

TEST_P(AtolCatalogue, UsersAndCards)
{
    TDBUsersDataModule users;
    users.ConnnectDB(false);
    TUserList list;
    users.LoadUsersList(list);   // makes the register's own administrator
    TUser known;
    known.ExchangeCod = "K2";
    known.name = "Старое имя";
    known.ZReport = true;
    users.SaveUser(known);
    // Rights are stored by a call of their own under the user's Cod, so the user is saved first;
    // reading them back takes two calls as well.
    users.SaveUserOptions(known.Cod, known);

    ASSERT_TRUE(import("$$$ADDUSERS\nK1;Иванова;Иванова И.;;1234;777;500100732259\n"
                       "K2;Петров;Петров П.;;;778;7707083893\nK3;коротко\n"
                       "$$$ADDCCARDTYPES\nT1;Золотая;;;;;;;0\n"
                       "$$$ADDCCARDDISCS\nC1;T1;000123;;;1;;7.5;0\nC2;T1;000124;;;0;;x;0\n"));
    EXPECT_EQ(countOf("select count(*) from Users where Name = 'Администратор'"), 1);
    TUser added;
    ASSERT_TRUE(users.LoadUserByExchangeCod("K1", added));
    users.LoadUserOptions(added);
    EXPECT_EQ(added.name, "Иванова");
    EXPECT_EQ(added.CardNumber, "777");
    EXPECT_FALSE(added.admin);
    // A user first met in the file starts with no rights, since the file carries none.
    EXPECT_FALSE(added.ZReport || added.XReport || added.ReturnCheck || added.ManualDiscount);
    EXPECT_TRUE(added.HasPasswordHash());
    EXPECT_TRUE(added.CheckPassword("1234"));
    EXPECT_EQ(countOf("select count(*) from Users where Pass = '1234'"), 0);
    TUser again;
    ASSERT_TRUE(users.LoadUserByExchangeCod("K2", again));
    users.LoadUserOptions(again);
    EXPECT_EQ(again.name, "Петров");
    EXPECT_TRUE(again.ZReport);   // a known user keeps his rights
    // The administrator, K1 and K2; the K3 line with its two fields adds nobody.
    EXPECT_EQ(countOf("select count(*) from Users"), 3);
    // Only the users the accounting program sent go; the register's own stay.
    ASSERT_TRUE(import("$$$DELETEALLUSERS\n"));
    EXPECT_EQ(countOf("select count(*) from Users"), 1);
    EXPECT_EQ(countOf("select count(*) from Users where Name = 'Администратор'"), 1);

    TCard card;
    ASSERT_TRUE(kassa->LoadCardByExchangeCod("C1", card));
    EXPECT_EQ(card.Number, "000123");
    EXPECT_TRUE(card.Active);
    EXPECT_EQ(card.CardType.Name, "Золотая");
    // The discount stands in field 8 of C1's card line, not in the card type's line, and the "x"
    // in that field of C2 does not disturb it.
    EXPECT_DOUBLE_EQ(card.CardType.DiscountProc, 7.5);
    TCard inactive;
    ASSERT_TRUE(kassa->LoadCardByExchangeCod("C2", inactive));
    EXPECT_FALSE(inactive.Active);
    ASSERT_TRUE(import("$$$DELETEALLCCARDDISCS\n"));
    EXPECT_EQ(countOf("select count(*) from Cards"), 0);
}

TEST_P(AtolCatalogue, RestsMakeOneAcceptedInventory)
{
    Options->SetRestsControlType(1);
    ASSERT_TRUE(import("$$$ADDQUANTITY\n1;;А;А;10;5\n2;;Б;Б;10;0\n3;;В;В;10;2,5\n4;;Г;Г;10;0\n"));
    EXPECT_EQ(countOf("select count(*) from KassaInvent where Notes = 'Фиксация при загрузке справочника товаров'"), 1);
    // Four goods with rests 5, 0, 2,5 and 0 leave two rows, those of goods 1 and 3.
    EXPECT_EQ(countOf("select count(*) from KassaInventRows"), 2);
    EXPECT_DOUBLE_EQ(rest(byCode("1").Cod), 5);
    EXPECT_DOUBLE_EQ(rest(byCode("3").Cod), 2.5);
    ASSERT_TRUE(import("$$$ADDQUANTITY\n9;;Я;Я;10;0\n"));
    EXPECT_EQ(countOf("select count(*) from KassaInvent"), 1);   // no rows, no inventory
}

TEST_P(AtolCatalogue, OnlyTheHeaderAloneClearsTheImportedGoods)
{
    const int local = goods("Своё");
    // Counts a product as gone whether its row was removed or only marked Deleted.
    const QString liveImported = "select count(*) from Products where ExchangeCod in ('1','2') and "
                                 "(Deleted is null or CAST(Deleted as Integer) <> 1)";
    // The header's text inside a name, or with a tail, must not clear. The "-x" line stands last,
    // so a loose match there would wipe both goods and give 0.
    ASSERT_TRUE(import("$$$ADDQUANTITY\n1;;А $$$DELETEALLWARES;А;10\n2;;Б;Б;10\n$$$DELETEALLWARES-x\n"));
    EXPECT_EQ(countOf(liveImported), 2);
    ex->ExchangeOptions.IgnoreClearFlag = true;
    ASSERT_TRUE(import("$$$DELETEALLWARES\n"));
    EXPECT_EQ(countOf(liveImported), 2);
    ex->ExchangeOptions.IgnoreClearFlag = false;
    // Blanks around the header are allowed, and goods that follow it in the same file are loaded
    // after the clearing.
    ASSERT_TRUE(import(" $$$DELETEALLWARES \r\n$$$ADDQUANTITY\n3;;В;В;10\n"));
    EXPECT_EQ(countOf(liveImported), 0);
    EXPECT_EQ(countOf("select count(*) from Products where Cod = " + QString::number(local) +
                      " and (Deleted is null or CAST(Deleted as Integer) <> 1)"),
              1);
    EXPECT_GT(byCode("3").Cod, 0);
}

TEST_P(AtolCatalogue, TerminationKeepsTheFile)
{
    file = folder() + "/goods.txt";
    kit::writeFile(file, "$$$ADDQUANTITY\n1;;А;А;10\n2;;Б;Б;10\n");
    int asked = 0;
    // The callback answers false twice and true on the third question, so the import is stopped
    // partway and returns false.
    EXPECT_FALSE(TAtolCatalogueReader(*ex, {}, [&] { return ++asked > 2; }).Import(file));
    EXPECT_TRUE(QFile::exists(file));
}

// A fixture of its own, so that its tests can be instantiated for other dialects than those of
// AtolCatalogue.
class AtolCatalogueFault : public AtolCatalogue {};

TEST_P(AtolCatalogueFault, AnErrorKeepsTheFileAndWhatWasSaved)
{
    refuseInsert("Products", 2);
    try {
        import("$$$ADDQUANTITY\n1;;А;А;10\n2;;Б;Б;10\n");
        FAIL() << "no error";
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        // Exactly one prefix: startsWith alone would also pass if the error were wrapped twice on
        // its way up.
        EXPECT_EQ(text.count("Ошибка загрузки справочника: "), 1) << e.what();
        EXPECT_TRUE(text.startsWith("Ошибка загрузки справочника: ")) << e.what();
    }
    EXPECT_TRUE(QFile::exists(file));
    // Product 1 went in before the refused insert and stays, so a failure does not undo the goods
    // already saved.
    EXPECT_GT(byCode("1").Cod, 0);
}

} // namespace

MIRVALT_DB_TEST_SUITE(AtolCatalogue);
INSTANTIATE_TEST_SUITE_P(SQLite, AtolCatalogueFault, testing::Values(db::Dialect::SQLite), kit::dialectName);
