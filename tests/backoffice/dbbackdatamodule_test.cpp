/*
 * Checks how the stock module keeps balances, movements, stock documents and inventories, and how
 * it behaves when a connection or an insert fails. A balance is the quantity fixed in KassaRests
 * plus the signed movements in RestsChanges, so the tests write through the module and then read
 * the balance or the tables themselves. The fault tests form a suite of their own, because their
 * trigger is written for SQLite.
 */
#include "backofficetestkit.h"

#include "catalog/check.h"
#include "core/db/connectiondefs.h"
#include "core/db/error.h"
#include "kit/freeport.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace backofficetest;

namespace {

class BackDB : public BackDBTest {
protected:
    // Movements as "DocType/DocCod/ProductCod/Quantity" in insertion order.
    QStringList moves()
    {
        // The query sorts by the four selected columns, so expected lists have to be written in
        // that order, whatever the order of saving was. Whole quantities print without decimals,
        // as in "3/103/5/-1" for one piece of product 5 sold by receipt 103.
        QStringList out;
        db::Query q(kassa->KassaDatabase, "select DocType, DocCod, ProductCod, Quantity from RestsChanges "
                                          "order by DocType, DocCod, ProductCod, Quantity");
        while (q.next())
            out << QStringLiteral("%1/%2/%3/%4").arg(q[0].toInt()).arg(q[1].toInt()).arg(q[2].toInt()).arg(q[3].toDouble());
        return out;
    }
    // Hands the module a receipt with one piece of one product. The receipt itself isn't stored;
    // its key only serves to tell the movements apart.
    void sell(int product, const QDateTime &when, int checkCod)
    {
        TCheck c;
        c.Cod = checkCod;
        c.CheckType = ctSale;
        auto r = std::make_unique<TCheckRow>();
        r->Product.Cod = product;
        r->Product.SetProductType(ptNotAlcohol);
        r->SetQuantity(1);
        c.Rows.push_back(std::move(r));
        back->SaveRestsChange(when, c);
    }
};

TEST_P(BackDB, AFixKeepsLaterMovementsAndDropsThoseUpToIt)
{
    const int p = goods("Хлеб");
    back->SaveProductRest(at(12, 0), p, 10);
    sell(p, at(12, 1), 101);
    sell(p, at(12, 2), 102);
    sell(p, at(12, 3), 103);
    EXPECT_DOUBLE_EQ(rest(p), 7);
    // The new fix replaces the 10 and swallows the movements at 12:01 and 12:02, the one at its
    // own moment included. Only the sale at 12:03 still counts: 9 - 1 = 8. If the boundary
    // movement were kept, the balance would be 7.
    back->SaveProductRest(at(12, 2), p, 9);
    EXPECT_DOUBLE_EQ(rest(p), 8);
    EXPECT_EQ(moves(), QStringList{"3/103/" + QString::number(p) + "/-1"});
    EXPECT_DOUBLE_EQ(rest(p + 1000), 0);   // no such product
    // Goods that were never fixed or moved read as 0 too, the same as an unknown key.
    EXPECT_DOUBLE_EQ(rest(goods("Пусто")), 0);
}

TEST_P(BackDB, ReceiptMovementsBySignAndKindReplacingEarlierOnes)
{
    const int p = goods("Чай");
    // The quantity is the signed value expected in the table: a sale of 2 is stored as -2 and a
    // return as 2. For the two kinds that move nothing it isn't looked at.
    const struct {
        TCheckType type;
        double quantity;
        bool moves;
    } cases[] = {{ctSale, -2, true}, {ctReturn, 2, true}, {ctOpenBottle, 0, false}, {ctCorrectSale, 0, false}};
    int cod = 10;
    for (const auto &k : cases) {
        SCOPED_TRACE(int(k.type));
        TCheck c;
        c.Cod = ++cod;
        c.CheckType = k.type;
        // Two rows of 2 pieces, one of them deleted. A single stored movement of 2 pieces
        // therefore shows that the deleted row was left out.
        for (bool deleted : {false, true}) {
            auto r = std::make_unique<TCheckRow>();
            r->Product.Cod = p;
            r->Product.SetProductType(ptNotAlcohol);
            r->SetQuantity(2);
            r->Deleted = deleted;
            c.Rows.push_back(std::move(r));
        }
        back->SaveRestsChange(at(12, 0), c);
        back->SaveRestsChange(at(12, 5), c);   // saved again: replaced
        db::Query q(kassa->KassaDatabase, "select DocType, Quantity, AcceptDate from RestsChanges where DocCod = :C");
        q.bind("C", cod);
        if (k.moves) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q[0].toInt(), 3);
            EXPECT_DOUBLE_EQ(q[1].toDouble(), k.quantity);
            EXPECT_EQ(q[2].toDateTime(), at(12, 5));
        }
        // Serves both outcomes: after the one expected row there is no second, and for kinds that
        // move nothing there is no row at all. If the second save added instead of replacing, this
        // would fail.
        EXPECT_FALSE(q.next());
    }
    // Goods outside stock control move nothing.
    Options->SetRestsControlType(0);
    TCheck c;
    c.Cod = 99;
    auto r = std::make_unique<TCheckRow>();
    r->Product.Cod = p;
    // The product's own flag and control type 0 are set together, so the count below shows their
    // joint effect.
    r->Product.DontCheckRests = true;
    r->SetQuantity(1);
    c.Rows.push_back(std::move(r));
    back->SaveRestsChange(at(13, 0), c);
    EXPECT_EQ(countOf("select count(*) from RestsChanges where DocCod = 99"), 0);
}

TEST_P(BackDB, DocumentRowsMoveWithTheSignOfTheirKind)
{
    const int p = goods("Сок");
    // Walks the enum by number, so it relies on the document kinds being the neighbouring values 0
    // to 4. Receipts, number 3, are skipped because they reach the module as a TCheck.
    for (int t = rdtTTNPlus; t <= rdtTTNMinus; ++t) {
        if (t == rdtCheck)
            continue;
        TRestDoc doc;
        doc.Cod = 50 + t;
        doc.DocType = TRestsDocType(t);
        auto r = std::make_unique<TRestDocRow>();
        r->Product.Cod = p;
        r->Product.SetProductType(ptNotAlcohol);
        r->Quantity = 3;
        doc.Rows.push_back(std::move(r));
        back->SaveRestsChange(at(12, 0), doc);
        EXPECT_TRUE(back->HaveRestsChanges(doc));
    }
    const QString P = QString::number(p);
    // Kinds 0 and 1 bring goods in and store 3; kinds 2 and 4 take goods out and store -3. The
    // document key is 50 plus the kind.
    EXPECT_EQ(moves(), (QStringList{"0/50/" + P + "/3", "1/51/" + P + "/3", "2/52/" + P + "/-3", "4/54/" + P + "/-3"}));
    TRestDoc d;
    d.Cod = 52;
    d.DocType = rdtSkladMinus;
    // The document has no rows here: its kind and key are enough to find the movements.
    back->DeleteRestsChange(d);
    EXPECT_FALSE(back->HaveRestsChanges(d));
}

TEST_P(BackDB, RestsQueryTextAndWhatItLists)
{
    // COALESCE turns the sum over no rows, which SQL gives as NULL, into 0.0. Without it a product
    // with a fix but no movements would get NULL as its balance.
    const QString sums =
        "((select COALESCE(SUM(KassaRests.Quantity),0.0) from KassaRests where (KassaRests.ProductCod = Products.Cod)) + "
        "(select COALESCE(SUM(RestsChanges.Quantity),0.0) from RestsChanges where (RestsChanges.ProductCod = Products.Cod)))";
    const QString base = "select Products.Cod, " + sums +
                         " as Quantity  from Products  WHERE ((Products.Deleted is NULL) or (Products.Deleted <> CAST(1 as BOOL)))"
                         "\n GROUP BY Products.Cod";
    // The text is compared to the letter, double spaces and line breaks included, so even a
    // harmless change to the query has to be repeated here.
    EXPECT_EQ(TDBBackDataModule::RestsQueryText(true), base);
    EXPECT_EQ(TDBBackDataModule::RestsQueryText(false), base + "\n HAVING (" + sums + "<>0)");

    const int zero = goods("Ноль"), plus = goods("Плюс"), minus = goods("Минус");
    back->SaveProductRest(at(12, 0), plus, 4);
    back->SaveProductRest(at(12, 0), minus, -1.5);
    // A fix of 0 leaves a row in KassaRests, yet the balance is zero, so these goods are listed
    // only when zero balances are asked for. Negative balances are listed either way.
    back->SaveProductRest(at(12, 0), zero, 0);
    for (bool include : {false, true}) {
        db::Query q = back->GetRestsQuery(include);
        QMap<int, double> got;
        while (q.next())
            got[q["Cod"].toInt()] = q["Quantity"].toDouble();
        QMap<int, double> want{{plus, 4}, {minus, -1.5}};
        if (include)
            want[zero] = 0;
        EXPECT_EQ(got, want) << include;
    }
}

TEST_P(BackDB, RestDocQueryForOneTypeWithItsSums)
{
    const int p = goods("Вода");
    // Saves a document with the given number of equal rows and returns the key that SaveRestDoc
    // put into it.
    auto make = [&](TRestsDocType type, int rows, const QDateTime &date) {
        TRestDoc doc;
        doc.DocType = type;
        doc.DocDate = date;
        for (int i = 0; i < rows; ++i) {
            auto r = std::make_unique<TRestDocRow>();
            r->Product.Cod = p;
            r->Quantity = 2;
            r->PriceZak = Currency::fromString("10.5");
            r->PriceRoz = Currency::fromString("20");
            doc.Rows.push_back(std::move(r));
        }
        back->SaveRestDoc(doc, true);
        return doc.Cod;
    };
    // The second document has no rows, yet it has to be listed with sums of 0 and not drop out.
    const int a = make(rdtTTNPlus, 2, at(10, 0)), b = make(rdtTTNPlus, 0, at(11, 0));
    make(rdtSkladMinus, 1, at(12, 0));
    db::Query q = back->GetRestDocQuery(rdtTTNPlus);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["Cod"].toInt(), b);   // newest first
    EXPECT_DOUBLE_EQ(q["SumZak"].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(q["SumRetail"].toDouble(), 0.0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["Cod"].toInt(), a);
    // Two rows of 2 pieces: 2 * 2 * 10.5 = 42 at purchase prices and 2 * 2 * 20 = 80 at retail
    // prices.
    EXPECT_DOUBLE_EQ(q["SumZak"].toDouble(), 42.0);
    EXPECT_DOUBLE_EQ(q["SumRetail"].toDouble(), 80.0);
    EXPECT_FALSE(q.next());
    // -1 asks for every kind, which brings in the rdtSkladMinus document that the query above left
    // out.
    db::Query all = back->GetRestDocQuery(-1);
    int n = 0;
    while (all.next())
        ++n;
    EXPECT_EQ(n, 3);
}

TEST_P(BackDB, DocumentsAndInventoriesRoundTripAndGetNewRowKeys)
{
    const int p = goods("Молоко");
    TRestDoc doc;
    doc.DocType = rdtSkladPlus;
    doc.TTNNumber = "15";
    doc.supplier.Cod = 4;
    doc.supplier.FullName = "ООО Поставщик";
    doc.Accepted = true;
    doc.ObjectID = "obj1";
    auto r = std::make_unique<TRestDocRow>();
    r->Product.Cod = p;
    r->Quantity = 1.5;
    r->PriceZak = Currency::fromString("12.34");
    doc.Rows.push_back(std::move(r));
    // The document gets no date, so the clock is pinned to make the date it's given on saving
    // predictable.
    DateTimeUtils::SetTestNow(at(15, 0));
    back->SaveRestDoc(doc, true);
    ASSERT_GT(doc.Cod, 0);
    doc.Rows[0]->Cod = 0;
    back->SaveRestDoc(doc, true);   // the rows are written again under their new keys
    EXPECT_GT(doc.Rows[0]->Cod, 0);
    // The first count finds the row under the key now held in memory; the second shows that the
    // row of the first save is gone and wasn't left as a duplicate.
    EXPECT_EQ(countOf(QString("select count(*) from RestDocRows where Cod = %1").arg(doc.Rows[0]->Cod)), 1);
    EXPECT_EQ(countOf("select count(*) from RestDocRows"), 1);
    TRestDoc loaded;
    ASSERT_TRUE(back->LoadRestDoc(doc.Cod, loaded));
    EXPECT_EQ(loaded.DocType, rdtSkladPlus);
    EXPECT_EQ(loaded.DocDate, at(15, 0));   // no date: the moment of saving
    // Only FullName was filled in before saving, and it comes back as ShortName.
    EXPECT_EQ(loaded.supplier.ShortName, "ООО Поставщик");
    EXPECT_EQ(loaded.supplier.Cod, 4);
    EXPECT_EQ(loaded.ObjectID, "obj1");
    ASSERT_EQ(loaded.Rows.size(), 1u);
    EXPECT_EQ(loaded.Rows[0]->PriceZak, Currency::fromString("12.34"));
    EXPECT_FALSE(back->LoadRestDoc(doc.Cod + 100, loaded));
    TRestDoc unsent;
    // The accepted document is offered as unsent until it is marked as sent; after that there is
    // nothing left to offer and the call returns false.
    ASSERT_TRUE(back->GetUnsendedDoc(unsent));
    back->SetDocSendedOffice(doc.Cod);
    EXPECT_FALSE(back->GetUnsendedDoc(unsent));

    TInvent inv;
    auto ir = std::make_unique<TInventRow>();
    ir->Product.Cod = p;
    ir->Quantity = 2;
    ir->RealQuantity = 3;
    inv.Rows.push_back(std::move(ir));
    back->SaveInvent(inv, true);
    ASSERT_GT(inv.Cod, 0);
    // True means that the inventory doesn't hold the mark yet, so the answer turns to false once
    // the mark is added.
    EXPECT_TRUE(back->InventCheckMark(inv.Cod, "M1"));
    back->InventAddMark(inv.Cod, "M1");
    // Adding a mark twice is no error and stores it once, as the loaded list shows.
    back->InventAddMark(inv.Cod, "M1");
    back->InventAddMark(inv.Cod, "M2");
    EXPECT_FALSE(back->InventCheckMark(inv.Cod, "M1"));
    TInvent li;
    back->LoadInvent(inv.Cod, li, true);
    EXPECT_EQ(li.Marks, (QStringList{"M1", "M2"}));
    ASSERT_EQ(li.Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(li.Rows[0]->RealQuantity, 3);
    TInventRow again;
    again.Product.Cod = p;
    again.RealQuantity = 7;
    // The inventory already has a row for this product, so the new row takes over that row's key
    // and no second one appears.
    back->InventAddRow(inv.Cod, again);   // one row per product
    EXPECT_EQ(again.Cod, li.Rows[0]->Cod);
    back->InventDelete(inv.Cod);
    // Deleting the inventory has to take its rows and marks along; neither may stay behind.
    EXPECT_EQ(countOf("select count(*) from KassaInventRows"), 0);
    EXPECT_EQ(countOf("select count(*) from KassaInventMarks"), 0);
}

TEST_P(BackDB, ConnectionFailureNamesTheDatabaseAndLastRowIdFollowsTheDialect)
{
    TDBBackDataModule other;
    other.ConnectDB(false);
    // The rows go in through the connection that is asked for its last key, because SQLite
    // remembers that key per connection.
    other.KassaDatabase.exec("insert into KassaRests(ProductCod, Quantity) values(1, 1)");
    other.KassaDatabase.exec("insert into KassaInvent(Notes) values('x')");
    EXPECT_GT(other.GetLastRowID(), 0);
    if (!isPostgres()) {
        // The prefix is the name of the attached database; if nothing were attached under it, the
        // query itself would fail.
        db::Query q(other.KassaDatabase, "select count(*) from EGAIS.sqlite_master");
        EXPECT_GE(q.scalar().toInt(), 1);   // EgaisDB.db attached
    }
    // The same test database, unreachable.
    db::ConnectionDefs &defs = db::ConnectionDefs::instance();
    // The definitions are shared by the whole process, so they are copied first and put back at
    // the end; otherwise later tests would get the unreachable database.
    QHash<QString, db::ConnectionDef> saved;
    for (const QString &n : defs.names())
        saved.insert(n, defs.get(n));
    db::ConnectionDef unreachable = saved.value("MIRVALT-KASSA");
    // Nothing is expected to listen on a free port, so the server can't be reached.
    if (isPostgres())
        unreachable.port = QString::number(kit::freePort());
    else
        unreachable.file = folder() + "/no/such/folder/KassaDB.db";
    // Rebuilds the whole list from the copy and swaps in the unreachable entry for one name only,
    // or for none.
    auto install = [&](bool broken) {
        defs.clear();
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            defs.add(it.key(), broken && it.key() == "MIRVALT-KASSA" ? unreachable : it.value());
    };
    install(true);
    TDBBackDataModule broken;
    try {
        broken.ConnectDB(false);
        FAIL() << "connected";
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith("Ошибка подключения KassaDB.db\r\n")) << text.toStdString();
        // Something has to follow the fixed first line, so that the cause of the failure reaches
        // the reader.
        EXPECT_GT(text.size(), QString("Ошибка подключения KassaDB.db\r\n").size());
    }
    install(false);
}

// ---- fault paths on SQLite: a trigger refuses the third insert

class BackDBFault : public BackDBTest {};

TEST_P(BackDBFault, SaveInventRaisesAndPutsTheKeysBack)
{
    const int p = goods("Соль");
    TInvent inv;
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_unique<TInventRow>();
        r->Product.Cod = p;
        r->Cod = 0;
        inv.Rows.push_back(std::move(r));
    }
    // Two of the four rows are inserted before the third is refused, so there is work to undo both
    // in the tables and in memory.
    refuseInsert("KassaInventRows", 3);
    EXPECT_THROW(back->SaveInvent(inv, true), db::Error);
    EXPECT_EQ(inv.Cod, 0);
    // The rollback removes the rows, so a key left in memory would point to nothing. The inventory
    // and its rows all have to return to 0.
    for (const auto &r : inv.Rows)
        EXPECT_EQ(r->Cod, 0);
    EXPECT_EQ(countOf("select count(*) from KassaInvent"), 0);
    EXPECT_EQ(countOf("select count(*) from KassaInventRows"), 0);
}

TEST_P(BackDBFault, SaveRestsChangeKeepsTheOldMovementsWhenAnInsertFails)
{
    const int p = goods("Сахар");
    TCheck c;
    c.Cod = 7;
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_unique<TCheckRow>();
        r->Product.Cod = p;
        r->Product.SetProductType(ptNotAlcohol);
        r->SetQuantity(1);
        c.Rows.push_back(std::move(r));
    }
    c.Rows.resize(2);
    back->SaveRestsChange(at(12, 0), c);
    ASSERT_EQ(countOf("select count(*) from RestsChanges where DocCod = 7"), 2);
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_unique<TCheckRow>();
        r->Product.Cod = p;
        r->Product.SetProductType(ptNotAlcohol);
        r->SetQuantity(5);
        c.Rows.push_back(std::move(r));
    }
    // Set up after the first save, so only the second save is counted. Its two rows of 1 piece go
    // in and the first row of 5 is refused, at a time when the replacement is half done.
    refuseInsert("RestsChanges", 3);
    EXPECT_THROW(back->SaveRestsChange(at(13, 0), c), db::Error);
    EXPECT_EQ(countOf("select count(*) from RestsChanges where DocCod = 7 and Quantity = -1"), 2);
    // The total is still 2, so the failed save added nothing to the table.
    EXPECT_EQ(countOf("select count(*) from RestsChanges"), 2);
}

MIRVALT_DB_TEST_SUITE(BackDB);
// SQLite only, since raise(ABORT) inside a trigger is its own syntax.
INSTANTIATE_TEST_SUITE_P(SQLite, BackDBFault, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
