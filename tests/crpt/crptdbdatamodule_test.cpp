/*
 * Checks the module that keeps documents in the CRPTDocs table, with the parameterised tests
 * written for both SQLite and PostgreSQL. A test connects through ConnnectDB, which also creates
 * what is missing, then saves and loads documents and looks at the rows with plain SQL. ConnnectDB
 * has to come before any save or load. Connection definitions and Options are global, so the test
 * outside the fixture sets up its own definitions and clears them at the end.
 */
#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/db/table.h"
#include "core/settings/options.h"
#include "crpt/crptdbdatamodule.h"
#include "crpt/crptdoc.h"
#include "crpt/crpttables.h"
#include "kit/dbfixture.h"
#include "kit/pgserver.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <gtest/gtest.h>

namespace {

class CRPTDBTest : public kit::DBFixture {
protected:
    kit::SettingsScope settings;   // before the fixture points Options at its databases
};

// Fills the fields that are compared after a round trip through the database; the odd second in
// 14:30:01 shows that the time is not cut to minutes. Cod keeps its default.
std::unique_ptr<TCRPTDoc> doc(const QString &id, const QString &number, TCRPTDocStatus status)
{
    auto d = std::make_unique<TCRPTDoc>();
    d->ID = id;
    d->DocNumber = number;
    d->DocStatus = status;
    d->DocType = LP_INTRODUCE_OST;
    d->INN = QStringLiteral("7700000001");
    d->DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 1));
    d->senderName = QStringLiteral("ООО \"Ромашка\"");
    return d;
}

} // namespace

TEST_P(CRPTDBTest, CreatesItsTableAndIndexes)
{
    TCRPTDBDataModule m;
    m.ConnnectDB(true);
    const QString sql = CRPTDocsTable().createSql(dialect());
    EXPECT_TRUE(sql.contains(isPostgres() ? QStringLiteral("Cod SERIAL primary key")
                                          : QStringLiteral("Cod integer primary key")))
        << sql.toStdString();
    const QString indexes = CRPTDocsTable().indexSql();
    for (const char *name : {"indCRPTDocsINN", "indCRPTDocsID", "indCRPTDocsDocDate", "indCRPTDocsDocType",
                             "indCRPTDocsDocDocStatus"})
        EXPECT_TRUE(indexes.contains(QLatin1String(name))) << name;
    // PostgreSQL folds unquoted names to lower case, so its catalogue lists crptdocs, while SQLite
    // keeps the spelling. The count is a lower bound because PostgreSQL also lists the index of
    // the primary key.
    db::Query q(m.Database, isPostgres() ? QStringLiteral("select count(*) from pg_indexes where tablename = 'crptdocs'")
                                         : QStringLiteral("select count(*) from sqlite_master where type = 'index' "
                                                          "and tbl_name = 'CRPTDocs'"));
    EXPECT_GE(q.scalar().toInt(), 5);
    m.ConnnectDB(true);   // twice: everything exists already
}

TEST_P(CRPTDBTest, SaveByIDKeepsOneRowWithTheLastValues)
{
    TCRPTDBDataModule m;
    m.ConnnectDB(true);
    auto first = doc(QStringLiteral("id-1"), QStringLiteral("41"), dsIN_PROGRESS);
    auto second = doc(QStringLiteral("id-1"), QStringLiteral("42"), dsCHECKED_OK);
    // The two documents share an ID but not a Cod. SaveDoc must find the row by ID and overwrite
    // it, without writing the row's key back into the caller's object.
    second->Cod = 77;
    EXPECT_TRUE(m.SaveDoc(*first));
    EXPECT_TRUE(m.SaveDoc(*second));
    EXPECT_EQ(second->Cod, 77);   // the caller's value stays
    db::Query q(m.Database, QStringLiteral("select Cod, DocNumber, DocStatus from CRPTDocs where ID = :ID"));
    q.bind("ID", QStringLiteral("id-1"));
    ASSERT_TRUE(q.next());
    // The values are read before the second next(), which moves past the row and, by returning
    // false, proves that there is just one.
    const int cod = q["Cod"].toInt();
    EXPECT_EQ(q["DocNumber"].toString(), QStringLiteral("42"));
    EXPECT_FALSE(q.next());
    q.close();

    TCRPTDoc loaded;
    ASSERT_TRUE(m.LoadDoc(cod, loaded));
    EXPECT_EQ(loaded.Cod, cod);
    EXPECT_EQ(loaded.DocStatus, dsCHECKED_OK);
    EXPECT_EQ(loaded.DocType, LP_INTRODUCE_OST);
    EXPECT_EQ(loaded.INN, QStringLiteral("7700000001"));
    EXPECT_EQ(loaded.senderName, QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(loaded.DocDate, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 1)));
}

TEST_P(CRPTDBTest, LoadOfAMissingRowLeavesTheDocument)
{
    TCRPTDBDataModule m;
    m.ConnnectDB(true);
    TCRPTDocList list;
    list.Add(doc(QStringLiteral("a"), QStringLiteral("1"), dsALL));
    list.Add(doc(QStringLiteral("b"), QStringLiteral("2"), dsALL));
    EXPECT_TRUE(m.SaveDocList(list));
    TCRPTDoc d;
    d.Comment = QStringLiteral("как было");
    // Two rows exist, so 9999 matches none. LoadDoc reports false and must leave the fields of the
    // passed document untouched, the comment as well as Cod.
    EXPECT_FALSE(m.LoadDoc(9999, d));
    EXPECT_EQ(d.Comment, QStringLiteral("как было"));
    EXPECT_EQ(d.Cod, 0);
}

TEST_P(CRPTDBTest, DatabaseNameIsAnIdentifierEvenWithAQuote)
{
    if (!isPostgres())
        GTEST_SKIP() << "a database of its own only on PostgreSQL";
    // The quote would end a quoted identifier early unless it is doubled, so the name arrives
    // whole only if the module quotes it. The time in milliseconds keeps names of different runs
    // apart, and 26 + 13 = 39 characters stay below PostgreSQL's limit of 63 bytes.
    const QString name = QStringLiteral("mv_crpt\"; drop table x; --") + QString::number(QDateTime::currentMSecsSinceEpoch());
    Options->SQLDBName = name;
    TCRPTDBDataModule m;
    m.ConnnectDB(true);   // the tables go to MIRVALT-CRPT, the fixture's database
    db::Connection server(QStringLiteral("MIRVALT"));
    db::Query q(server, QStringLiteral("select count(*) from pg_database where datname = :Name"));
    q.bind("Name", name);
    EXPECT_EQ(q.scalar().toInt(), 1);
    q.close();
    server.execScript(QStringLiteral("drop database ") + db::quoteIdentifier(name, db::Dialect::PostgreSQL));
    m.ConnnectDB(true);   // exists already on the second start: silent
}

TEST(CRPTDB, AFailedConnectionSaysSo)
{
    kit::SettingsScope settings;
    kit::TempDir dir;
    // SQLite creates a missing file but not missing directories, so a path below a directory that
    // does not exist makes the connection fail.
    db::ConnectionDefs::instance().clear();
    db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-CRPT"),
                                       db::ConnectionDef::sqlite(dir.path() + QStringLiteral("/no/such/dir/MarkDB.db")));
    TCRPTDBDataModule m;
    try {
        m.ConnnectDB(true);
        // ADD_FAILURE goes on where FAIL would return, so the definitions are still cleared at the
        // end.
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        // Just the beginning is compared, as the text after it depends on the database library.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Ошибка подключения базы данных: \n\r")))
            << e.what();
    }
    EXPECT_FALSE(m.Database.isOpen());
    db::ConnectionDefs::instance().clear();
}

MIRVALT_DB_TEST_SUITE(CRPTDBTest);
