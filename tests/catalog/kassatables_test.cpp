/*
 * Checks the statements that create and upgrade the tables, first as text and then by running
 * them. The text test needs no database and compares each table definition, in both dialects, with
 * a recorded script. The others run `CreateKassaTables` on a live connection and read the system
 * catalogue to see which tables, columns and indexes came out. Since a failing statement is logged
 * and not thrown, the fixture collects logged errors, and the tests read `errors` to tell a quiet
 * run from a failed one.
 */
#include "catalog/kassatables.h"
#include "catalog/productsearch.h"
#include "catalogtestsupport.h"
#include "core/db/error.h"
#include "core/log.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSet>
#include <vector>

namespace {

// The statements of the table script as the layouts so far wrote them
// (data/kassatables.sql): "@@ Table dialect create|upgrade|indexes" and the
// statement text below. Index statements are compared without their order.
QMap<QString, QStringList> expectedStatements()
{
    QFile f(MIRVALT_SOURCE_DIR "/tests/catalog/data/kassatables.sql");
    // A missing file gives an empty map, which the test catches before it compares anything.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QStringList> out;
    QString key;
    QString text;
    // Stores the text gathered so far under the current key. It runs at each header and once more
    // at the end, or the last statement would be lost. A repeated header adds to the same list,
    // which is how a table gets several upgrade statements. Text ahead of the first header has no
    // key and is dropped.
    auto flush = [&] {
        if (!key.isEmpty())
            out[key] << text;
        text.clear();
    };
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.startsWith("@@ ")) {
            flush();
            key = line.mid(3);
            continue;
        }
        // Blank lines right after a header vanish, while those inside a statement are kept. The
        // ones at the end are cut off below, so spacing between sections does not matter.
        if (!text.isEmpty())
            text += '\n';
        text += line;
    }
    flush();
    for (QStringList &list : out)
        for (QString &t : list)
            while (t.endsWith('\n'))
                t.chop(1);
    return out;
}

TEST(KassaTableScript, StatementsOfBothDialectsAreTheLayoutsOwn)
{
    const QMap<QString, QStringList> expected = expectedStatements();
    ASSERT_FALSE(expected.isEmpty());
    // Counts the sections used, to catch those in the file that no table asks for. A table always
    // accounts for "create" and "indexes" and for "upgrade" only if present, so a table without
    // indexes still needs an empty "indexes" section.
    int checked = 0;
    for (db::Dialect d : {db::Dialect::SQLite, db::Dialect::PostgreSQL}) {
        const QString dialect = d == db::Dialect::SQLite ? "sqlite" : "postgresql";
        for (const db::TableDef *t : KassaTables()) {
            const QString prefix = QString::fromLatin1(t->name()) + ' ' + dialect + ' ';
            SCOPED_TRACE(prefix.toStdString());
            EXPECT_EQ(QStringList{t->createSql(d)}, expected.value(prefix + "create"));
            // With no "upgrade" section the expected list is empty, so the table must have no
            // upgrade statements either.
            EXPECT_EQ(t->upgradeSql(d), expected.value(prefix + "upgrade"));
            QStringList indexes = t->indexSql().split('\n', Qt::SkipEmptyParts);
            QStringList expectedIndexes = expected.value(prefix + "indexes").join('\n').split('\n', Qt::SkipEmptyParts);
            indexes.sort();
            expectedIndexes.sort();
            EXPECT_EQ(indexes, expectedIndexes);
            checked += expected.contains(prefix + "upgrade") ? 3 : 2;
        }
    }
    EXPECT_EQ(checked, expected.size());
}

struct LoggedError {
    QString message, tag;
};

// Records logged errors while a test runs. The options scope is made before the base class sets up
// and released after it tears down, so options exist for as long as the connection does.
class KassaTablesTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        settings = std::make_unique<catalogtest::OptionsScope>();
        kit::DBFixture::SetUp();
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            if (level == TLogType::Error)
                errors.push_back({message, tag});
        });
    }
    void TearDown() override
    {
        // The observer holds `this`, so it must be gone before the fixture is destroyed.
        SetLogObserver(nullptr);
        kit::DBFixture::TearDown();
        settings.reset();
    }

    // Runs the query for the current dialect and returns the first column in lower case, because
    // PostgreSQL folds unquoted names while SQLite keeps them as written.
    QSet<QString> names(const QString &sqliteSql, const QString &pgSql)
    {
        QSet<QString> out;
        db::Query q(conn(), isPostgres() ? pgSql : sqliteSql);
        while (q.next())
            out.insert(q[0].toString().toLower());
        return out;
    }
    QSet<QString> tables()
    {
        return names("select name from sqlite_master where type = 'table' and name not like 'ProductsSearch%'",
                     "select table_name from information_schema.tables where table_schema = 'public'");
    }
    QSet<QString> indexes()
    {
        // The goods search's own indexes are not the tables' (as ProductsSearch on SQLite).
        return names("select name from sqlite_master where type = 'index' and name like 'ind%'",
                     "select indexname from pg_indexes where schemaname = 'public' and indexname like 'ind%' and "
                     "indexname not like '%trgm'");
    }
    QSet<QString> columns(const QString &table)
    {
        return names("select name from pragma_table_info('" + table + "')",
                     "select column_name from information_schema.columns where table_name = '" + table.toLower() + "'");
    }

    std::unique_ptr<catalogtest::OptionsScope> settings;
    // Errors in the order they were logged. A test that expects some clears the list before it
    // checks a later run for silence.
    std::vector<LoggedError> errors;
};

// A user who may not install pg_trgm gets the tables, a clear line in the log
// and a search that scans.
TEST_P(KassaTablesTest, WithoutTheTrigramExtensionTheSearchScansAndTheLogSaysWhy)
{
    if (!isPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    // Roles belong to the whole server and not to one database, so the process number keeps
    // parallel runs apart.
    const QString role = QStringLiteral("mv_noext_%1").arg(QCoreApplication::applicationPid());
    // The role may create tables in the schema, but it is given no right to install an extension.
    conn().execScript("create role " + role + " login; grant create on schema public to " + role);
    db::ConnectionDef asRole = def();
    asRole.user = role;
    {
        // The inner scope ends the session of the role before the role is dropped. What it owns
        // goes first, since PostgreSQL will not drop a role that still owns objects.
        db::Connection c(asRole);
        CreateKassaTables(c);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().tag, "ProductSearch");
        EXPECT_TRUE(errors.front().message.contains("pg_trgm")) << errors.front().message.toStdString();
        EXPECT_TRUE(errors.front().message.contains("CREATE EXTENSION pg_trgm")) << errors.front().message.toStdString();
        EXPECT_FALSE(TProductSearch::IndexExists(c));
        c.exec("insert into Products(Cod, ShortName) values(1, 'Молоко'), (2, 'Кефир')");
        // Without the index the search must still ignore case: "молоко" finds "Молоко" and leaves
        // "Кефир" out.
        TProductSearch search("молоко", true, db::Dialect::PostgreSQL, TProductSearch::IndexExists(c));
        EXPECT_FALSE(search.usesPgIndex());
        db::Query q(c, "select Cod from Products where " + search.sql());
        search.bind(q);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q[0].toInt(), 1);
        EXPECT_FALSE(q.next());
    }
    conn().execScript("drop owned by " + role + "; drop role " + role);
}

TEST_P(KassaTablesTest, ScriptTwiceGivesEveryTableAndIndexOnce)
{
    CreateKassaTables(conn());
    CreateKassaTables(conn());
    // The streamed part runs only when the check fails, so `front()` is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front().tag.toStdString() << ": " << errors.front().message.toStdString();

    QSet<QString> expectedTables, expectedIndexes;
    for (const db::TableDef *t : KassaTables()) {
        expectedTables.insert(QString::fromLatin1(t->name()).toLower());
        for (const db::ColumnDef &c : t->columnDefs())
            if (c.indexName)
                expectedIndexes.insert(QString::fromLatin1(c.indexName).toLower());
    }
    EXPECT_EQ(expectedTables.size(), 26);
    EXPECT_TRUE(TProductSearch::IndexExists(conn()));
    EXPECT_EQ(tables(), expectedTables);
    EXPECT_EQ(indexes(), expectedIndexes);
    EXPECT_EQ(columns("Products").size(), int(ProductsTable().columnDefs().size()));
    EXPECT_EQ(columns("Barcodes"), (QSet<QString>{"cod", "productcod"}));

    const db::TableDef &products = *KassaTables().front();
    // Taken by position, so a table added ahead of it shifts the index. The name check stops the
    // test before the wrong table is examined.
    const db::TableDef &marks = *KassaTables()[12];
    ASSERT_STREQ(marks.name(), "KassaInventMarks");
    if (isPostgres()) {
        // Keys handed out by the database are SERIAL on PostgreSQL, while this table keeps a plain
        // integer key there. On SQLite both are written the same way.
        EXPECT_TRUE(products.createSql(dialect()).contains("  Cod SERIAL primary key,\n"));
        EXPECT_TRUE(products.createSql(dialect()).contains("  Price double precision,\n"));
        EXPECT_TRUE(marks.createSql(dialect()).contains("  Cod integer primary key,\n"));
        EXPECT_EQ(db::Query(conn(), "select data_type from information_schema.columns where table_name = 'products' "
                                    "and column_name = 'price'").scalar().toString(), "double precision");
        EXPECT_TRUE(db::Query(conn(), "select column_default from information_schema.columns where table_name = "
                                      "'checkdata' and column_name = 'cod'").scalar().toString().startsWith("nextval"));
    } else {
        EXPECT_TRUE(db::Query(conn(), "select sql from sqlite_master where name = 'Products'")
                        .scalar().toString().contains("  Cod integer primary key,\n"));
        EXPECT_TRUE(db::Query(conn(), "select sql from sqlite_master where name = 'KassaInventMarks'")
                        .scalar().toString().contains("  Cod integer primary key,\n"));
    }

    // A price reads back to the kopeck (a 4-byte real would not).
    conn().exec("insert into Products(ShortName, Price) values('x', :Price)", {{"Price", Currency::fromString("99999.99")}});
    EXPECT_EQ(db::Query(conn(), "select Price from Products").scalar().toCurrency(), Currency::fromString("99999.99"));
}

TEST_P(KassaTablesTest, UpgradeAddsColumnsOnlyForAnOlderBuild)
{
    const QString key = isPostgres() ? "Cod SERIAL primary key" : "Cod integer primary key";
    // Stands for a table from an older build, with three columns; creating the tables leaves it in
    // place, so further columns can only come from the upgrade statements.
    conn().execScript("create table Products(" + key + ", ShortName text, Price real)");
    // The current version is recorded as the last one run, so the upgrade is skipped even though
    // columns are missing.
    settings->options().SetLastVersionCod(versionDB);
    CreateKassaTables(conn());
    EXPECT_FALSE(columns("Products").contains("article"));
    ASSERT_FALSE(errors.empty());   // its indexes name columns it does not have yet
    EXPECT_EQ(errors[0].tag, "Products");
    errors.clear();

    settings->options().SetLastVersionCod(205);
    CreateKassaTables(conn());
    EXPECT_TRUE(columns("Products").contains("article"));
    // Each upgrade statement adds one column, so the three from above plus the number of
    // statements gives the total.
    EXPECT_EQ(columns("Products").size(), 3 + int(ProductsTable().upgradeSql(dialect()).size()));
    CreateKassaTables(conn());                    // existing columns fail quietly
    EXPECT_TRUE(errors.empty());
}

TEST_P(KassaTablesTest, AFailingTableIsLoggedAndTheRestIsBuilt)
{
    // A view takes the name of the table, so creating Cards fails. That must cost one logged error
    // and nothing more: the other tables and their indexes are still built.
    conn().execScript("create view Cards as select 1 as Number");
    CreateKassaTables(conn());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].tag, "Cards");
    EXPECT_TRUE(tables().contains("productplulists"));
    EXPECT_TRUE(indexes().contains("indproductplulistsplu"));
}

TEST_P(KassaTablesTest, MarksArchiveTableByDialect)
{
    CreateMarksArhivTables(conn());
    // The second call must do no harm, as the table is already there.
    CreateMarksArhivTables(conn());
    const QString name = isPostgres() ? "marksarhiv" : "marks";
    EXPECT_TRUE(tables().contains(name));
    EXPECT_EQ(MarksArhivTableName(dialect()), isPostgres() ? "MarksArhiv" : "Marks");
    conn().exec("insert into " + MarksArhivTableName(dialect()) + "(Mark, CheckData) values('m', 'd')");
    // The same mark with other data is refused, so a mark can be in the archive only once.
    EXPECT_THROW(conn().exec("insert into " + MarksArhivTableName(dialect()) + "(Mark, CheckData) values('m', 'e')"),
                 db::Error);
}

MIRVALT_DB_TEST_SUITE(KassaTablesTest);

} // namespace
