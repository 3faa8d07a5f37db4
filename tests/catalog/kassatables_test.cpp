#include "catalog/kassatables.h"
#include "catalogtestsupport.h"
#include "core/db/error.h"
#include "core/log.h"

#include <QSet>
#include <vector>

namespace {

struct LoggedError {
    QString message, tag;
};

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
        SetLogObserver(nullptr);
        kit::DBFixture::TearDown();
        settings.reset();
    }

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
        return names("select name from sqlite_master where type = 'index' and name like 'ind%'",
                     "select indexname from pg_indexes where schemaname = 'public' and indexname like 'ind%'");
    }
    QSet<QString> columns(const QString &table)
    {
        return names("select name from pragma_table_info('" + table + "')",
                     "select column_name from information_schema.columns where table_name = '" + table.toLower() + "'");
    }

    std::unique_ptr<catalogtest::OptionsScope> settings;
    std::vector<LoggedError> errors;
};

TEST_P(KassaTablesTest, ScriptTwiceGivesEveryTableAndIndexOnce)
{
    CreateKassaTables(conn());
    CreateKassaTables(conn());
    EXPECT_TRUE(errors.empty()) << errors.front().tag.toStdString() << ": " << errors.front().message.toStdString();

    QSet<QString> expectedTables, expectedIndexes;
    for (const TKassaTableDef &t : KassaTableDefs()) {
        expectedTables.insert(QString::fromLatin1(t.Name).toLower());
        for (const auto &index : t.Indexes)
            expectedIndexes.insert(QString::fromLatin1(index.first).toLower());
    }
    EXPECT_EQ(expectedTables.size(), 26);
    EXPECT_EQ(tables(), expectedTables);
    EXPECT_EQ(indexes(), expectedIndexes);
    EXPECT_EQ(columns("Products").size(), QString(KassaTableDefs().front().Columns).split(", ").size() + 1);
    EXPECT_EQ(columns("Barcodes"), (QSet<QString>{"cod", "productcod"}));

    const TKassaTableDef &products = KassaTableDefs().front();
    const TKassaTableDef &marks = KassaTableDefs()[12];
    ASSERT_STREQ(marks.Name, "KassaInventMarks");
    if (isPostgres()) {
        EXPECT_TRUE(KassaCreateTableSQL(products, dialect()).contains("  Cod SERIAL primary key,\n"));
        EXPECT_TRUE(KassaCreateTableSQL(products, dialect()).contains("  Price double precision,\n"));
        EXPECT_TRUE(KassaCreateTableSQL(marks, dialect()).contains("  Cod integer primary key,\n"));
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
    conn().execScript("create table Products(" + key + ", ShortName text, Price real)");
    settings->options().SetLastVersionCod(versionDB);
    CreateKassaTables(conn());
    EXPECT_FALSE(columns("Products").contains("article"));
    ASSERT_FALSE(errors.empty());   // its indexes name columns it does not have yet
    EXPECT_EQ(errors[0].tag, "Products");
    errors.clear();

    settings->options().SetLastVersionCod(205);
    CreateKassaTables(conn());
    EXPECT_TRUE(columns("Products").contains("article"));
    EXPECT_EQ(columns("Products").size(), 3 + int(KassaTableDefs().front().Upgrade.size()));
    CreateKassaTables(conn());                    // existing columns fail quietly
    EXPECT_TRUE(errors.empty());
}

TEST_P(KassaTablesTest, AFailingTableIsLoggedAndTheRestIsBuilt)
{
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
    CreateMarksArhivTables(conn());
    const QString name = isPostgres() ? "marksarhiv" : "marks";
    EXPECT_TRUE(tables().contains(name));
    EXPECT_EQ(MarksArhivTableName(dialect()), isPostgres() ? "MarksArhiv" : "Marks");
    conn().exec("insert into " + MarksArhivTableName(dialect()) + "(Mark, CheckData) values('m', 'd')");
    EXPECT_THROW(conn().exec("insert into " + MarksArhivTableName(dialect()) + "(Mark, CheckData) values('m', 'e')"),
                 db::Error);
}

MIRVALT_DB_TEST_SUITE(KassaTablesTest);

} // namespace
