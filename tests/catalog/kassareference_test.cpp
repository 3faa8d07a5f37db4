/*
 * Saves, reloads and clears reference data through `kassa`, then compares the result with plain
 * SQL counts or with objects read back. The tests share the fixture's database handle, so a row
 * left by an earlier step of the same test counts in its later steps. Where the public calls
 * cannot build a state, such as a group cycle or a row in a side table, the test writes it
 * straight into the tables. The last test goes the other way, storing whole receipts and reading
 * back a list netted by mark.
 */
#include "catalogtestsupport.h"
#include "core/log.h"

using catalogtest::money;

namespace {

class ReferenceTest : public catalogtest::KassaDBTest {};

TEST_P(ReferenceTest, PartnersByKeyOrINN)
{
    TContragent unknown;
    unknown.INN = "x";
    // A key that is not stored is no failure: the call still returns true, and the caller learns
    // that nothing was found from `Cod` being 0.
    EXPECT_TRUE(kassa->LoadContragent(99, unknown));
    EXPECT_EQ(unknown.Cod, 0);

    TContragent a;
    a.INN = "7700000001";
    a.ShortName = "Ромашка";
    kassa->SaveContragent(a, false);
    ASSERT_GT(a.Cod, 0);
    TContragent b;
    b.INN = "7700000001";
    b.ShortName = "Ромашка-2";
    // With true the partner is matched by INN, so `b`, which has no key of its own, takes over the
    // row of `a` and overwrites its name. With false, as for `c` below, the same INN gives a
    // second row.
    kassa->SaveContragent(b, true);
    EXPECT_EQ(b.Cod, a.Cod);
    EXPECT_EQ(count("select count(*) from Contragents"), 1);
    TContragent back;
    kassa->LoadContragent(a.Cod, back);
    EXPECT_EQ(back.ShortName, "Ромашка-2");
    TContragent c;
    c.INN = "7700000001";
    kassa->SaveContragent(c, false);
    EXPECT_NE(c.Cod, a.Cod);
    EXPECT_EQ(count("select count(*) from Contragents"), 2);
    kassa->DeleteContragent(c.Cod);
    EXPECT_EQ(count("select count(*) from Contragents"), 1);
}

TEST_P(ReferenceTest, PLUListsReplaceTheirEntries)
{
    const int milk = addProduct("Молоко"), bread = addProduct("Хлеб");
    TProductPLUList list;
    list.Name = "Весы 1";
    list.ShowInKassa = true;
    list.Order = 3;
    list.Add()->PLU = 2;
    list.PLUList.back()->Product.Cod = milk;
    kassa->SaveProductPLUList(list);
    ASSERT_GT(list.Cod, 0);
    // `list` keeps the key from the first save, so the second save must replace the stored
    // entries. If it only added to them, PLU 2 would survive and three entries would come back.
    list.PLUList.clear();
    // Stored as 5 then 1 on purpose: the entries come back ordered by PLU, which insertion order
    // would not show.
    for (auto [plu, cod] : {std::pair{5, bread}, std::pair{1, milk}}) {
        TProductPLU *e = list.Add();
        e->PLU = plu;
        e->Product.Cod = cod;
    }
    kassa->SaveProductPLUList(list);
    TProductPLUList back;
    kassa->LoadProductPLUList(list.Cod, back);
    EXPECT_EQ(back.Name, "Весы 1");
    EXPECT_TRUE(back.ShowInKassa);
    EXPECT_EQ(back.Order, 3);
    ASSERT_EQ(back.PLUList.size(), 2u);
    EXPECT_EQ(back.PLUList[0]->PLU, 1);
    EXPECT_EQ(back.PLUList[0]->Product.ShortName, "Молоко");
    EXPECT_EQ(back.PLUList[1]->Product.ShortName, "Хлеб");
    kassa->DeleteProductPLUList(list.Cod);
    EXPECT_EQ(count("select count(*) from ProductPLULists") + count("select count(*) from ProductPLUListTypes"), 0);
}

TEST_P(ReferenceTest, GroupTreeDepthFirstAndCycles)
{
    const int g5 = addGroup("5");
    const int g7 = addGroup("7", g5);
    const int g11 = addGroup("11", g7);
    const int g9 = addGroup("9", g5);
    addProduct("не группа", {}, g5);
    // Depth first puts 11 before 9, because 11 lies under 7. Going level by level would give 5, 7,
    // 9, 11. The product placed in group 5 is not a group and stays out.
    EXPECT_EQ(kassa->GetGroupTree(g5), QStringLiteral("%1,%2,%3,%4").arg(g5).arg(g7).arg(g11).arg(g9));
    EXPECT_EQ(kassa->GetGroupTree(g9), QString::number(g9));
    // Closes the ring 5, 7, 11, 5. The walk has to stop at a group it has already listed, so the
    // text stays the same as before.
    kassa->KassaDatabase.exec("update Products set GroupCod = :G where Cod = :C", {{"G", g11}, {"C", g5}});
    EXPECT_EQ(kassa->GetGroupTree(g5), QStringLiteral("%1,%2,%3,%4").arg(g5).arg(g7).arg(g11).arg(g9));
}

TEST_P(ReferenceTest, ClearingTheGoodsList)
{
    for (int restsControl : {0, 1}) {
        Options->SetRestsControlType(restsControl);
        const int cod = addProduct("Товар", {"4600000000001"});
        for (const char *table : {"KassaRests", "RestsChanges", "ProductsAlcCodes", "ProductsPrices"})
            kassa->KassaDatabase.exec(QStringLiteral("insert into %1(ProductCod) values(:C)").arg(table), {{"C", cod}});
        // Side rows go in both modes, but the card itself is removed only with rests control 0.
        // With 1 it stays in Products, marked as deleted.
        kassa->ClearProductList(db::SqlCondition());
        int side = 0;
        for (const char *table : {"Barcodes", "KassaRests", "RestsChanges", "ProductsAlcCodes", "ProductsPrices"})
            side += count(QStringLiteral("select count(*) from %1").arg(table));
        EXPECT_EQ(side, 0) << restsControl;
        if (restsControl == 0)
            EXPECT_EQ(count("select count(*) from Products"), 0);
        else
            EXPECT_EQ(count("select count(*) from Products where Deleted = CAST(1 as BOOL)"), count("select count(*) from Products"));
    }
    // Deleted goods go unless a stock document or a receipt uses them.
    const int used = addProduct("В чеке"), stocked = addProduct("В документе");
    // Three cards are in Products here: these two and the one the second pass above left marked.
    // Only that last one has no user, so two remain after the clearing.
    kassa->KassaDatabase.exec("insert into CheckRows(ProductCod) values(:C)", {{"C", used}});
    kassa->KassaDatabase.exec("insert into RestDocRows(ProductCod) values(:C)", {{"C", stocked}});
    kassa->KassaDatabase.exec("update Products set Deleted = CAST(1 as BOOL)");
    kassa->ClearDeletedProductList();
    EXPECT_EQ(count("select count(*) from Products"), 2);

    // An old edit date on every card, so that a date past 2021 afterwards can only come from
    // `SetProductData`.
    kassa->KassaDatabase.exec("update Products set LastEditDate = :D", {{"D", QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});
    kassa->SetProductData(TDBKassaDataModule::TProductDataColumn::Nalog, 4);
    EXPECT_EQ(count("select count(*) from Products where Nalog = 4"), 2);
    // The change reaches the next sync.
    db::Query edited(kassa->KassaDatabase, "select count(*) from Products where LastEditDate > :D");
    edited.bind("D", QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
    EXPECT_EQ(edited.scalar().toInt(), 2);
    kassa->KassaDatabase.exec("update Products set ExchangeCod = 'E1' where Cod = :C", {{"C", used}});
    // Only the card with an exchange code gets the flag; the other one has none and is not
    // counted.
    kassa->SetImportedFlag();
    EXPECT_EQ(count("select count(*) from Products where Imported = CAST(1 as BOOL)"), 1);
}

TEST_P(ReferenceTest, MarkedSalesNetReturnsAndSkipDeletedRows)
{
    const QDateTime day(QDate(2025, 3, 10), QTime(10, 0));
    auto store = [&](const QDateTime &date, std::initializer_list<std::tuple<const char *, double, bool>> rows) {
        TCheck c;
        c.DocDate = date;
        c.Status = csDone;
        for (const auto &[am, quantity, deleted] : rows) {
            auto *r = new TCheckRow;
            r->Product.SetProductType(ptAlcohol);
            r->AM = am;
            r->SetPrice(money("100"));
            c.Rows.emplace_back(r);
            r->SetStored(r->Price(), quantity, 0, Currency());
            r->Deleted = deleted;
        }
        kassa->SaveCheck(c, false);
    };
    store(day, {{"M1", 1, false}, {"M2", 1, false}, {"M3", 1, true}});
    store(day.addSecs(60), {{"M1", 1, false}});
    store(day.addSecs(120), {{"M1", -1, false}, {"M4", -1, false}});
    store(day.addDays(1), {{"M5", 1, false}});
    std::vector<std::unique_ptr<TCheckRow>> rows;
    // Both ends are 10:00, yet the receipts at 10:01 and 10:02 count, so the range works by whole
    // days and M5 of the next day is out. The return of M1 is taken from its first sale, 1 - 1 =
    // 0, and that row stays in the list while the second sale keeps 1. M4 was never sold, so its
    // return stands alone as -1. M3 is on a deleted row and is skipped.
    kassa->GetMarkedProductsSales(day, day, ptAlcohol, rows);
    QStringList got;
    for (const auto &r : rows)
        got << r->AM + "=" + QString::number(r->Quantity());
    EXPECT_EQ(got, QStringList({"M1=0", "M2=1", "M1=1", "M4=-1"}));
}

MIRVALT_DB_TEST_SUITE(ReferenceTest);

} // namespace
