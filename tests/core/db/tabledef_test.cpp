/*
 * Describes two tables in code and checks the SQL made from them, then uses them on a real
 * database. Shelves maps its columns to the fields of a struct and is saved by key and loaded
 * back; ShelfCodes has no key and is rewritten as the set of rows of one parent. The first test
 * only compares statement texts. The others start from tables created by SetUp, and the last one
 * replaces Shelves with an older shape to check the upgrade.
 */
#include "core/db/batch.h"
#include "core/db/error.h"
#include "core/db/table.h"
#include "core/db/transaction.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"

namespace {

using namespace db::sqltype;

struct Shelf {
    int Cod = 0;
    QString Name;
    Currency Price;
    bool Active = false;
    QDateTime Checked;
    // The column's own getter and setter do the shift: 4 is stored as 5, and a null, read as 0,
    // becomes -1 again.
    int Level = -1;   // stored as Level + 1
    QString Stamp;
};

// A tag is one bit, so a column could belong to several groups and a load can name the groups it
// wants.
enum : unsigned { Short = 1 };

// The columns differ on purpose. Cod is filled by the database, since() marks columns that an
// upgrade may add, Stamp is loaded but not written, and Total is written from Price but has no
// setter, so loading leaves the struct alone.
const db::Table<Shelf> shelves("Shelves", {
    db::Column<Shelf>("Cod", Integer, &Shelf::Cod).key(db::KeyKind::Serial).tags(Short),
    db::Column<Shelf>("Name", Text, &Shelf::Name).index("indShelvesName").tags(Short),
    db::Column<Shelf>("Price", Real, &Shelf::Price).since(2),
    db::Column<Shelf>("Active", Bool, &Shelf::Active).since(1).index("indShelvesActive"),
    db::Column<Shelf>("Checked", Timestamp, &Shelf::Checked).since(3),
    db::Column<Shelf>("Level", Integer, [](const Shelf &s) { return db::Value(s.Level + 1); },
                      [](Shelf &s, const db::Value &v) { s.Level = v.toInt() - 1; }),
    db::Column<Shelf>("Stamp", Text, &Shelf::Stamp).readOnly(),
    db::Column<Shelf>("Total", Money, [](const Shelf &s) { return db::Value(s.Price); }, nullptr),
});

// parent() marks the column that replaceChildRows fills from its own argument. None of the columns
// is a key, so rows cannot be updated one by one.
const db::TableDef shelfCodes("ShelfCodes", {
    db::ColumnDef("Code", Text).index("indShelfCodesCode"),
    db::ColumnDef("Place", Integer),
    db::ColumnDef("ShelfCod", Integer).parent().index("indShelfCodesShelfCod"),
});

TEST(TableDef, StatementsForBothDialects)
{
    // The same description gives different types: Price is real here and double precision on
    // PostgreSQL, Total is real here and numeric(19,4) there.
    EXPECT_EQ(shelves.createSql(db::Dialect::SQLite),
              "create table if not exists Shelves(\n  Cod integer primary key,\n  Name text,\n  Price real,\n"
              "  Active BOOL,\n  Checked TIMESTAMP,\n  Level integer,\n  Stamp text,\n  Total real\n);");
    EXPECT_EQ(shelves.createSql(db::Dialect::PostgreSQL),
              "create table if not exists Shelves(\n  Cod SERIAL primary key,\n  Name text,\n  Price double precision,\n"
              "  Active BOOL,\n  Checked TIMESTAMP,\n  Level integer,\n  Stamp text,\n  Total numeric(19,4)\n);");
    // One column at a time, the newest first.
    EXPECT_EQ(shelves.upgradeSql(db::Dialect::SQLite),
              (QStringList{"alter table Shelves add column Checked TIMESTAMP", "alter table Shelves add column Price real",
                           "alter table Shelves add column Active BOOL"}));
    EXPECT_EQ(shelves.upgradeSql(db::Dialect::PostgreSQL),
              (QStringList{"alter table Shelves add column if not exists Checked TIMESTAMP",
                           "alter table Shelves add column if not exists Price double precision",
                           "alter table Shelves add column if not exists Active BOOL"}));
    EXPECT_EQ(shelves.indexSql(), "create index if not exists indShelvesName on Shelves(Name);\n"
                                  "create index if not exists indShelvesActive on Shelves(Active);\n");
    EXPECT_EQ(shelves.selectList(), "Shelves.Cod, Shelves.Name, Shelves.Price, Shelves.Active, Shelves.Checked, "
                                    "Shelves.Level, Shelves.Stamp, Shelves.Total");
    EXPECT_EQ(shelves.selectList(false), "Cod, Name, Price, Active, Checked, Level, Stamp, Total");
    // Columns without a written field stay out of the writes.
    EXPECT_EQ(shelves.insertSql(), "insert into Shelves(Name, Price, Active, Checked, Level, Total) "
                                   "values(:Name, :Price, :Active, :Checked, :Level, :Total)");
    EXPECT_EQ(shelves.updateSql(), "update Shelves set Name = :Name, Price = :Price, Active = :Active, "
                                   "Checked = :Checked, Level = :Level, Total = :Total where Cod = :Cod");
    EXPECT_EQ(shelfCodes.createSql(db::Dialect::PostgreSQL),
              "create table if not exists ShelfCodes(\n  Code text,\n  Place integer,\n  ShelfCod integer\n);");
    EXPECT_EQ(shelfCodes.insertSql(), "insert into ShelfCodes(Code, Place, ShelfCod) values(:Code, :Place, :ShelfCod)");
    EXPECT_THROW(shelfCodes.updateSql(), db::Error);   // no key
}

class TableDefTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        kit::DBFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db::createTables(conn(), {&shelves, &shelfCodes}, true);
    }
    int count(const QString &table) { return db::Query(conn(), "select count(*) from " + table).scalar().toInt(); }
};

TEST_P(TableDefTest, SaveByKeyInsertsThenUpdatesAndLoadsBack)
{
    Shelf s;
    s.Name = "Верхняя";
    s.Price = Currency::fromString("99999.99");
    s.Active = true;
    s.Checked = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
    s.Level = 4;
    // Cod is still 0, so a row is inserted and the new key is both returned and put into s.
    const qint64 key = shelves.saveByKey(conn(), s);
    EXPECT_GT(key, 0);
    EXPECT_EQ(s.Cod, key);

    s.Name = "Нижняя";
    EXPECT_EQ(shelves.saveByKey(conn(), s), key);   // the key exists: an update
    EXPECT_EQ(count("Shelves"), 1);

    Shelf stale = s;
    stale.Cod = 9999;   // a key nobody has: a new row with a key of its own
    const qint64 other = shelves.saveByKey(conn(), stale);
    // The unknown key is not kept: the database gives a new one, and the struct is changed to
    // match.
    EXPECT_NE(other, 9999);
    EXPECT_EQ(stale.Cod, other);
    EXPECT_EQ(count("Shelves"), 2);

    // Saving does not write Stamp, so plain SQL sets it to give the load something to find.
    conn().exec("update Shelves set Stamp = 'given' where Cod = :Cod", {{"Cod", key}});
    db::ColumnMap map(shelves.columnNames());
    db::Query q(conn(), "select " + shelves.selectList() + " from Shelves where Cod = :Cod");
    q.bind("Cod", key);
    ASSERT_TRUE(q.next());
    Shelf back;
    shelves.load(q, back, map);
    EXPECT_EQ(back.Cod, key);
    EXPECT_EQ(back.Name, "Нижняя");
    EXPECT_EQ(back.Price, Currency::fromString("99999.99"));
    EXPECT_TRUE(back.Active);
    EXPECT_EQ(back.Checked, s.Checked);
    EXPECT_EQ(back.Level, 4);
    EXPECT_EQ(back.Stamp, "given");
    // Total is not loaded into the struct, so its stored value is read by a query of its own.
    EXPECT_EQ(db::Query(conn(), "select Total from Shelves where Cod = " + QString::number(key)).scalar().toCurrency(),
              Currency::fromString("99999.99"));

    // A partial load touches only its group; a column the statement lacks
    // reads as null.
    Shelf partial;
    partial.Level = 7;
    // Short covers Cod and Name. Level was set to 7 beforehand, so a load that touched more would
    // show.
    shelves.load(q, partial, map, Short);
    EXPECT_EQ(partial.Name, "Нижняя");
    EXPECT_EQ(partial.Level, 7);
    db::Query narrow(conn(), "select Cod, Price from Shelves where Cod = :Cod");
    narrow.bind("Cod", key);
    ASSERT_TRUE(narrow.next());
    Shelf few;
    // A value to be overwritten: if the load skipped missing columns, "x" would still be there.
    few.Name = "x";
    // The map was last used with another statement. Price was the third column there and is the
    // second here, so old positions must not be used again.
    shelves.load(narrow, few, map);
    EXPECT_EQ(few.Name, "");
    EXPECT_EQ(few.Price, Currency::fromString("99999.99"));
    EXPECT_EQ(few.Level, -1);
}

TEST_P(TableDefTest, ChildRowsAreReplacedWholeOrNotAtAll)
{
    auto codes = [&](int shelf) {
        QStringList out;
        // Sorted by Place, so the lists compared below have a fixed order.
        db::Query q(conn(), "select Code from ShelfCodes where ShelfCod = :ShelfCod order by Place");
        q.bind("ShelfCod", shelf);
        while (q.next())
            out << q[0].toString();
        return out;
    };
    // The batch has no ShelfCod; the parent key 1 is passed once and applies to all its rows.
    shelfCodes.replaceChildRows(conn(), 1, db::Batch{"Code", "Place"}.add({"a", 1}).add({"b", 2}));
    shelfCodes.replaceChildRows(conn(), 2, db::Batch{"Code", "Place"}.add({"z", 1}));
    shelfCodes.replaceChildRows(conn(), 1, db::Batch{"Code", "Place"}.add({"c", 1}).add({"d", 2}).add({"e", 3}));
    EXPECT_EQ(codes(1), (QStringList{"c", "d", "e"}));
    // Replacing the rows of shelf 1 must not touch those of shelf 2.
    EXPECT_EQ(codes(2), (QStringList{"z"}));

    // A failing row leaves the old rows.
    conn().execScript("create unique index uShelfCodesPlace on ShelfCodes(ShelfCod, Place)");
    // Both rows have Place 1 for the same shelf, so the second breaks the new index, when the old
    // rows have already been replaced in part.
    EXPECT_THROW(shelfCodes.replaceChildRows(conn(), 1, db::Batch{"Code", "Place"}.add({"f", 1}).add({"g", 1})),
                 db::Error);
    EXPECT_EQ(codes(1), (QStringList{"c", "d", "e"}));
    // Place 1 is still taken by the old "c", so this works only if the old rows are removed before
    // the new one goes in.
    shelfCodes.replaceChildRows(conn(), 1, db::Batch{"Code", "Place"}.add({"c", 1}));

    // Only the table's own columns reach the statement.
    EXPECT_THROW(shelfCodes.replaceChildRows(conn(), 1, db::Batch{"Code) values(1); drop table Shelves; --"}.add({1})),
                 db::Error);
    // The parent column is refused in a batch, as its value comes from the argument.
    EXPECT_THROW(shelfCodes.replaceChildRows(conn(), 1, db::Batch{"ShelfCod"}.add({1})), db::Error);
    EXPECT_EQ(codes(1), (QStringList{"c"}));

    // An empty set removes the rows; inside an open transaction a rollback
    // undoes the replacement too.
    {
        db::Transaction tx(conn());
        // The batch has columns but no rows, so the old row goes and nothing takes its place.
        shelfCodes.replaceChildRows(conn(), 2, db::Batch{"Code", "Place"});
        EXPECT_TRUE(codes(2).isEmpty());
    }
    // The transaction ended without a commit, so the removed row is back.
    EXPECT_EQ(codes(2), (QStringList{"z"}));
}

TEST_P(TableDefTest, UpgradeAddsMissingColumnsOneByOne)
{
    conn().execScript("drop table Shelves");
    // A table of an older shape: Active and Checked are missing, while Price is already there
    // although it belongs to the columns an upgrade adds.
    conn().execScript(isPostgres() ? "create table Shelves(Cod SERIAL primary key, Name text, Level integer, "
                                     "Stamp text, Total numeric(19,4), Price double precision)"
                                   : "create table Shelves(Cod integer primary key, Name text, Level integer, "
                                     "Stamp text, Total real, Price real)");
    // Without the upgrade the index on a missing column fails.
    EXPECT_THROW(shelves.create(conn(), false), db::Error);
    // The failed create has not added the column on its own.
    EXPECT_THROW(db::Query(conn(), "select Active from Shelves").scalar(), db::Error);
    shelves.create(conn(), true);   // Price exists: only the others are added
    // Now nothing is missing, so a repeated upgrade must pass without an error.
    shelves.create(conn(), true);
    Shelf s;
    s.Name = "n";
    s.Active = true;
    // The insert names Active and Checked, so it would fail if the upgrade had left out either of
    // them.
    shelves.saveByKey(conn(), s);
    EXPECT_TRUE(db::Query(conn(), "select Active from Shelves").scalar().toBool());
}

MIRVALT_DB_TEST_SUITE(TableDefTest);

} // namespace
