/*
 * Runs product cards through the kassa data module and checks what reaches the database on save,
 * update and delete. A test fills a TProduct and passes it to SaveProduct, which writes the key
 * and any generated short code back into the same object. The result is then read back with
 * LoadProduct or counted with plain SQL, so values changed on the way in are seen as stored.
 * Barcodes are written by SaveProduct itself, while alcohol codes and extra prices need their own
 * save calls after the card has a key. The last test repeats the save from two threads.
 */
#include "catalogtestsupport.h"

#include <QSet>
#include <QThread>
#include <atomic>

using catalogtest::money;

namespace {

class ProductSaveTest : public catalogtest::KassaDBTest {};

TEST_P(ProductSaveTest, PseudoGoodsAreNeverStored)
{
    TProduct p;
    p.Cod = -1;
    p.ShortName = "Товар на сумму";
    EXPECT_EQ(kassa->SaveProduct(p, true), -1);
    // With Cod at -2 the result is still -1, so -1 signals refusal and is not the card's key
    // echoed back. The calls below reuse this card, so they too are tried with a negative key.
    p.Cod = -2;
    EXPECT_EQ(kassa->SaveProduct(p, true), -1);
    EXPECT_EQ(count("select count(*) from Products"), 0);
    EXPECT_FALSE(kassa->SaveProductBarcodes(p, true));
    EXPECT_FALSE(kassa->SaveProductAlcCodes(p));
    EXPECT_FALSE(kassa->SaveProductPrices(p));
    EXPECT_FALSE(kassa->DeleteProduct(0));
}

TEST_P(ProductSaveTest, NewCardsAndShortCodes)
{
    // With no products stored both counters start at 1, the short code as a string and the weight
    // code as a number.
    EXPECT_EQ(kassa->GetNewProductExtCod(), "1");
    EXPECT_EQ(kassa->GetNewProductWeightCod(), 1);
    // The next short code is one above the highest numeric one: 7 and 12 lead to 13, and "abc" is
    // passed over.
    for (const char *code : {"7", "12", "abc"}) {
        TProduct p;
        p.ShortName = QString::fromLatin1(code);
        p.ExtCod = QString::fromLatin1(code);
        kassa->SaveProduct(p, false);
    }
    TProduct weighed;
    weighed.ShortName = "Сыр весовой";
    weighed.Weight = true;
    weighed.WeightCod = 40;
    weighed.AddBarcode("2400000000016");
    kassa->SaveProduct(weighed, false);
    // A weighed card gets a short code even though it has a barcode. An unweighed card with a
    // barcode gets none, so the plain card further down receives 14, not 15.
    EXPECT_EQ(weighed.ExtCod, "13");
    EXPECT_EQ(kassa->GetNewProductWeightCod(), 41);

    TProduct withBarcode;
    withBarcode.ShortName = "Печенье";
    withBarcode.AddBarcode("4600000000017");
    kassa->SaveProduct(withBarcode, false);
    EXPECT_EQ(withBarcode.ExtCod, "");
    TProduct plain;
    plain.ShortName = "Пакет";
    kassa->SaveProduct(plain, false);
    EXPECT_EQ(plain.ExtCod, "14");

    TProduct back;
    ASSERT_TRUE(kassa->LoadProduct(weighed.Cod, back));
    EXPECT_EQ(back.ExtCod, "13");
    EXPECT_TRUE(back.LastEditDate.isValid());   // stamped when unset
    // The stamp is compared with a later clock reading, so a minute of difference is tolerated.
    EXPECT_LE(qAbs(back.LastEditDate.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_P(ProductSaveTest, UpdateKeepsTheKeyAndAVanishedRowGetsANewOne)
{
    TProduct p;
    p.ShortName = "Чай";
    p.SetProductType(ptBeer);
    p.SetMarkedType(mtWater);
    // A negative SNO is stored as 0, which the raw select below confirms.
    p.SNO = -1;
    const int cod = kassa->SaveProduct(p, false);
    EXPECT_EQ(p.Cod, cod);
    EXPECT_GT(cod, 0);

    p.ShortName = "Чай зелёный";
    p.GroupCod = cod;   // never its own parent
    EXPECT_EQ(kassa->SaveProduct(p, false), cod);
    EXPECT_EQ(count("select count(*) from Products"), 1);
    TProduct back;
    ASSERT_TRUE(kassa->LoadProduct(cod, back));
    EXPECT_EQ(back.ShortName, "Чай зелёный");
    EXPECT_EQ(back.GroupCod, 0);
    EXPECT_EQ(back.MarkedType(), mtWater);
    EXPECT_EQ(db::Query(kassa->KassaDatabase, "select SNO from Products").scalar().toInt(), 0);
    EXPECT_EQ(db::Query(kassa->KassaDatabase, "select ItemType from Products").scalar().toInt(), 1);

    // The row is removed behind the module's back while p still holds its old key. Saving must
    // then insert the card and put the new key in p.Cod, not update zero rows.
    kassa->KassaDatabase.exec("delete from Products");
    const int again = kassa->SaveProduct(p, false);
    EXPECT_GT(again, 0);
    EXPECT_EQ(p.Cod, again);
    EXPECT_EQ(count("select count(*) from Products"), 1);
}

TEST_P(ProductSaveTest, CodeListsAndExtraPrices)
{
    TProduct p;
    p.ShortName = "Водка";
    p.fAlcCode = "LEGACY";
    p.AddBarcode("111");
    p.AddBarcode("222");
    // The same code sits in fAlcCode and in the list. It must come back once, and the AlcCode
    // column must read as empty.
    p.AddAlcCode("LEGACY");
    p.AddAlcCode("SECOND");
    p.ProductPrices.Price0 = money("80.1");
    p.ProductPrices.Price3 = money("99999.99");
    const int cod = kassa->SaveProduct(p, false);
    kassa->SaveProductAlcCodes(p);
    kassa->SaveProductPrices(p);

    EXPECT_EQ(db::Query(kassa->KassaDatabase, "select AlcCode from Products").scalar().toString(), "");
    TProduct back;
    ASSERT_TRUE(kassa->LoadProduct(cod, back));
    kassa->LoadProductAlcCodes(back, true);
    EXPECT_EQ(back.AlcCodes, QStringList({"LEGACY", "SECOND"}));
    kassa->LoadProductBarcodes(back);
    // Sorting keeps the check independent of the order in which barcodes are loaded; the alcohol
    // codes above are compared in order.
    back.Barcodes.sort();
    EXPECT_EQ(back.Barcodes, QStringList({"111", "222"}));
    kassa->LoadProductPrices(back);
    EXPECT_EQ(back.DopPrice(0), money("80.1"));
    EXPECT_EQ(back.DopPrice(3), money("99999.99"));
    EXPECT_EQ(back.DopPrice(1), Currency());
    // Five price rows are written although only Price0 and Price3 were set; an unset price reads
    // back as a default Currency.
    EXPECT_EQ(count("select count(*) from ProductsPrices"), 5);
    // A row with a price code outside the card's own set must not disturb loading.
    kassa->KassaDatabase.exec("insert into ProductsPrices(ProductCod, PriceCod, Price) values(:C, 9, 1)", {{"C", cod}});
    kassa->LoadProductPrices(back);
    EXPECT_EQ(back.DopPrice(0), money("80.1"));

    // Without clearing, barcodes dropped from the card stay stored.
    p.Barcodes = QStringList({"222", "333"});
    kassa->SaveProduct(p, false);
    // 111 and 222 were stored, and this save adds 333, giving three; the clearing save below
    // leaves only 222 and 333.
    EXPECT_EQ(count("select count(*) from Barcodes"), 3);
    kassa->SaveProduct(p, true);
    EXPECT_EQ(count("select count(*) from Barcodes"), 2);
    kassa->SaveProductPrices(p);
    // The stray row with code 9 had made six. Back at five, saving has replaced all the card's
    // price rows.
    EXPECT_EQ(count("select count(*) from ProductsPrices"), 5);

    kassa->DeleteProductAlcCode(cod, "SECOND");
    EXPECT_EQ(kassa->GetAlcCodeCount("SECOND"), 0);
    kassa->AddProductAlcCode(0, "NOBODY");
    EXPECT_EQ(kassa->GetAlcCodeCount("NOBODY"), 0);
}

TEST_P(ProductSaveTest, DeleteMarksUsedGoodsAndRemovesTheRest)
{
    const int group = addGroup("Группа");
    const int sold = addProduct("Продан", {"111"}, group);
    const int unsold = addProduct("Не продан", {"222"}, group);
    const int child = addProduct("В группе", {}, group);
    for (int cod : {sold, unsold}) {
        kassa->AddProductAlcCode(cod, QStringLiteral("A%1").arg(cod));
        TProduct p;
        p.Cod = cod;
        p.ProductPrices.Price1 = money("5");
        kassa->SaveProductPrices(p);
    }
    // A receipt row pointing at the card is what makes it used, so deletion only marks it.
    kassa->KassaDatabase.exec("insert into CheckRows(ProductCod) values(:C)", {{"C", sold}});
    // Every card is backdated so that today's date later on can only come from the delete calls.
    kassa->KassaDatabase.exec("update Products set LastEditDate = :D", {{"D", QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});

    EXPECT_TRUE(kassa->DeleteProduct(sold));
    EXPECT_TRUE(kassa->DeleteProduct(unsold));
    TProduct p;
    ASSERT_TRUE(kassa->LoadProduct(sold, p));
    EXPECT_TRUE(p.Deleted);
    EXPECT_EQ(p.LastEditDate.date(), QDate::currentDate());
    EXPECT_FALSE(kassa->LoadProduct(unsold, p));
    for (int cod : {sold, unsold}) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from Barcodes where ProductCod = %1").arg(cod)), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from ProductsAlcCodes where ProductCod = %1").arg(cod)), 0);
    }
    // The removed card takes its prices along, the marked one keeps them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ProductsPrices where ProductCod = %1").arg(unsold)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ProductsPrices where ProductCod = %1").arg(sold)), 5);

    EXPECT_TRUE(kassa->DeleteProduct(group));   // children move to the top
    ASSERT_TRUE(kassa->LoadProduct(child, p));
    EXPECT_EQ(p.GroupCod, 0);
    EXPECT_EQ(p.LastEditDate.date(), QDate::currentDate());
    EXPECT_FALSE(kassa->LoadProduct(group, p));

    // With sync on, even a card without receipt rows is marked as deleted and stays in the table.
    Options->SetUseSync(true);
    EXPECT_TRUE(kassa->DeleteProduct(child));
    ASSERT_TRUE(kassa->LoadProduct(child, p));
    EXPECT_TRUE(p.Deleted);
}

// Each thread has a module and a connection of its own; the save lock keeps
// keys and short codes apart.
TEST_P(ProductSaveTest, TwoThreadsSavingAtOnce)
{
    constexpr int perThread = 25;
    std::atomic<int> failures{0};
    // Each thread appends only to its own element, and the main thread reads them after both
    // waits, so the vectors need no lock.
    std::vector<int> keys[2];
    std::vector<QString> codes[2];
    auto work = [&](int t) {
        try {
            // The module is created inside the worker because a Qt SQL connection may be used only
            // from the thread that opened it.
            TDBKassaDataModule own;
            own.ConnectDB(false);
            for (int i = 0; i < perThread; ++i) {
                TProduct p;
                p.ShortName = QStringLiteral("Поток %1 товар %2").arg(t).arg(i);
                keys[t].push_back(own.SaveProduct(p, false));
                codes[t].push_back(p.ExtCod);
            }
        } catch (const std::exception &e) {
            // An exception must not leave the thread function, so it is recorded here and checked
            // after the waits.
            ADD_FAILURE() << e.what();
            ++failures;
        }
    };
    std::unique_ptr<QThread> a(QThread::create(work, 0));
    std::unique_ptr<QThread> b(QThread::create(work, 1));
    a->start();
    b->start();
    // Both threads must finish before the results are read and before the QThread objects are
    // destroyed.
    a->wait();
    b->wait();
    ASSERT_EQ(failures, 0);
    QSet<int> allKeys;
    QSet<QString> allCodes;
    for (int t = 0; t < 2; ++t) {
        allKeys.unite(QSet<int>(keys[t].begin(), keys[t].end()));
        allCodes.unite(QSet<QString>(codes[t].begin(), codes[t].end()));
    }
    // Sets drop duplicates, so 2 * 25 = 50 entries means no key was handed out twice; the same
    // holds for the short codes.
    EXPECT_EQ(allKeys.size(), 2 * perThread);
    EXPECT_EQ(allCodes.size(), 2 * perThread);
    EXPECT_EQ(count("select count(distinct ExtCod) from Products"), 2 * perThread);
}

MIRVALT_DB_TEST_SUITE(ProductSaveTest);

} // namespace
