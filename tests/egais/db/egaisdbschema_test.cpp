/*
 * Checks the tables, indexes and keys that CreateEGAISTables makes, then how values, the UTM list
 * and the connection itself behave on top of them. The fixture has already connected and built the
 * schema before a test body runs, so a test of the upgrade path first drops or reshapes tables,
 * sets the last version code and calls CreateEGAISTables again. Names are compared in lower case,
 * because PostgreSQL folds unquoted identifiers and SQLite keeps their spelling. Where the
 * dialects keep their catalogues differently, the query is chosen by isPostgres().
 */
#include "egaisdbtestkit.h"

#include <QSet>
#include <QStringList>

using namespace egaisdbtest;

namespace {

const QStringList tableNames{"EGAISProducts", "EGAISContragents", "Rests", "EGAISDocRows", "EGAISDocMarks", "Docs", "Party",
                             "Marks", "TTN", "TTNRows", "TTNMarks", "DocsQueue", "Invent", "InventRows", "InventMarks",
                             "EGAISInventMovements", "UTM", "QueryBarcodes", "WhiteFSRARID"};
// A subset of tableNames. The key check expects the first column not to be Cod for these, so a
// table that gains or loses its key has to move in or out of this list.
const QStringList keyless{"EGAISDocMarks", "Party", "Marks", "TTNMarks"};

// The fragments are joined by the preprocessor and split on a single space, so each fragment but
// the last must end with one space. A missing space would fuse two names and a doubled one would
// add an empty name.
QStringList indexNames()
{
    return QStringLiteral(
               "indEGAISProductsAlcCod indEGAISProductsFullName indEGAISProductsProducerCod indContragentsClientRegId "
               "indContragentsFullName indContragentsINN indRestsRestsDate indRestsFSRARID indRestsProductCod indRestsFormBRegID "
               "indRestsRegistr indEGAISDocRowsDocCod indEGAISDocRowsProductCod indEGAISDocRowsFormBRegID indEGAISDocMarksRowCod "
               "indEGAISDocMarksMark indDocsTaskId indDocsreplyId indDocsFSRARID indDocsRegID indDocsDocType indDocsAdres "
               "indDocsDocDate indDocsTTNCod indDocsParsed indDocsSendedOffice indPartyProductCod indPartyFormBRegID "
               "indPartyNotMarked indPartyUpdateDate indMarksStatus indMarksFormBRegID indMarksMark indTTNRegID indTTNFSRARID "
               "indTTNStatusCod indTTNShipperCod indTTNEGAISStatusCod indTTNDate indTTNRowsTTNCod indTTNRowsRowNum "
               "indTTNRowsProductCod indTTNRowsFormBRegID indTTNRowsIdentity indTTNMarksRowCod indTTNMarksFormBRegID "
               "indTTNMarksMark indDocsQueueFSRARID indDocsQueueDocType indDocsQueueRegID indDocsQueueTransferFromShopSended "
               "indInventFSRARID indInventDocDate indInventAccepted indInventRowsRegistr indInventRowsFormBRegId "
               "indInventRowsInventCod indInventRowsProductCod indInventMarksRowCod indInventMarksInventCod indInventMarksMark "
               "indEGAISInventMovementsInventCod indUTMName indUTMHost indQueryBarcodesFSRARID indQueryBarcodesDocDate "
               "indQueryBarcodesReplyId indQueryBarcodesFind indWhiteFSRARIDFSRARID indWhiteFSRARIDINN")
        .split(u' ');
}

// Gives the column names in lower case, and an empty list for a table that does not exist, since
// both catalogue queries then return no rows.
QStringList columnsOf(db::Connection &c, const QString &table)
{
    QStringList out;
    db::Query q(c, c.isPostgres() ? QStringLiteral("select column_name from information_schema.columns where "
                                                  "table_schema = current_schema() and lower(table_name) = lower(:T)")
                                  : QStringLiteral("select name from pragma_table_info(:T)"));
    q.bind("T", table);
    while (q.next())
        out << q[0].toString().toLower();
    return out;
}

} // namespace

class EgaisSchemaTest : public EgaisDBTest {};

TEST_P(EgaisSchemaTest, AnEmptyDatabaseGetsEveryTableIndexAndKey)
{
    // Guards the list itself: a slip in the spacing of the fragments changes the count before any
    // index is looked up.
    ASSERT_EQ(indexNames().size(), 70);
    QSet<QString> tables, indexes;
    db::Query t(edb(), isPostgres() ? QStringLiteral("select tablename from pg_tables where schemaname = current_schema()")
                                    : QStringLiteral("select name from sqlite_master where type = 'table'"));
    while (t.next())
        tables.insert(t[0].toString().toLower());
    // The SQLite catalogue also lists indexes it makes by itself for constraints. Extra names do
    // no harm, because the loops below ask only whether the expected ones are present.
    db::Query i(edb(), isPostgres() ? QStringLiteral("select indexname from pg_indexes where schemaname = current_schema()")
                                    : QStringLiteral("select name from sqlite_master where type = 'index'"));
    while (i.next())
        indexes.insert(i[0].toString().toLower());
    for (const QString &name : tableNames)
        EXPECT_TRUE(tables.contains(name.toLower())) << name.toStdString();
    for (const QString &name : indexNames())
        EXPECT_TRUE(indexes.contains(name.toLower())) << name.toStdString();
    // The key: the row id on SQLite, a sequence on PostgreSQL; none in the four tables without.
    for (const QString &name : tableNames) {
        const bool keyed = !keyless.contains(name);
        // value(0) of an empty list is an empty string, so a missing table would satisfy the
        // keyless case here. The table loop above is what catches that.
        EXPECT_EQ(columnsOf(edb(), name).value(0) == "cod", keyed) << name.toStdString();
        if (!keyed)
            continue;
        // PostgreSQL shows the key through the column default, SQLite through the stored text of
        // the create statement. The name is therefore lowered for the first and left as written
        // for the second.
        const QString sql = isPostgres()
                                ? edb().query(QStringLiteral("select column_default from information_schema.columns where "
                                                             "table_schema = current_schema() and table_name = '%1' and "
                                                             "column_name = 'cod'").arg(name.toLower())).scalar().toString()
                                : edb().query(QStringLiteral("select sql from sqlite_master where name = '%1'").arg(name)).scalar().toString();
        // SQLite fills a key by itself only when the declared type is exactly integer; "int
        // primary key" would not be an alias of the row id. The match is case-sensitive, so the
        // schema text must keep this spelling.
        EXPECT_TRUE(sql.contains(isPostgres() ? "nextval" : "Cod integer primary key")) << name.toStdString();
    }
    // Every upgrade column failed (they exist), and none of that reached the caller or the log as a fault.
    EXPECT_FALSE(logged("CreateEGAISTables", ""));
}

TEST_P(EgaisSchemaTest, OldDocsGainTheirColumnsOnlyUnderAnotherVersionCode)
{
    // The current code means that no upgrade is due, so the old table stays as it is. Code 0 and
    // the older 205 both differ from it and bring the two missing columns.
    const struct {
        int version;
        bool gained;
    } cases[] = {{EGAISVersionCod, false}, {0, true}, {205, true}};
    for (const auto &c : cases) {
        // The table is made anew on each pass, since a case that gained TaskId and Parsed would
        // otherwise hand them on to the next one.
        edb().execScript("drop table Docs;"
                         "create table Docs(Cod integer, FSRARID text, DocDate TIMESTAMP, DocType integer, Adres text, "
                         "replyId text, TTNCod integer, RegID text, XML TEXT, Comment text, DocNumber text, SendedOffice BOOL);");
        // Has to come before CreateEGAISTables: the stored code is the one thing that differs
        // between the cases.
        Options->SetLastVersionCod(c.version);
        CreateEGAISTables(edb());
        const QStringList cols = columnsOf(edb(), "Docs");
        EXPECT_EQ(cols.contains("taskid"), c.gained) << c.version;
        EXPECT_EQ(cols.contains("parsed"), c.gained) << c.version;
    }
}

TEST_P(EgaisSchemaTest, AFailedBlockIsLoggedAndTheLaterTablesFollow)
{
    // An older Rests without RestsDate and the same version code: its first index fails.
    edb().execScript("drop table Rests; drop table EGAISDocRows;"
                     "create table Rests(Cod integer primary key, FSRARID text, ProductCod integer);");
    Options->SetLastVersionCod(EGAISVersionCod);
    CreateEGAISTables(edb());
    EXPECT_TRUE(logged("CreateEGAISTables", "Rests"));
    // A table that was not made again would give 0 columns here.
    EXPECT_EQ(columnsOf(edb(), "EGAISDocRows").size(), 7);
}

TEST_P(EgaisSchemaTest, MoneyAndRealsReadBackExact)
{
    auto ttn = makeTTN("REG-1", "T1", QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    // Four decimals on purpose: a column or conversion that keeps two would read back 1234.57.
    ttn->DocSumma = Currency::fromString("1234.5678");
    ttn->Rows[0]->Price = Currency::fromString("99999.99");
    egais->SaveDoc("F1", *ttn, false);
    EXPECT_EQ(edb().query("select Summa from TTN").scalar().toCurrency(), Currency::fromString("1234.5678"));
    EXPECT_EQ(edb().query("select Price from TTNRows where Identity = '1'").scalar().toCurrency(), Currency::fromString("99999.99"));
}

TEST_P(EgaisSchemaTest, UTMListEndsWithTheEmulatedOne)
{
    TUTMListEntries list;
    // With nothing stored, the list holds just the built-in demo entry.
    egais->UpdateUTMList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, "Эмуляция УТМ. Для тестов");
    EXPECT_EQ(list[0].host, "demo");
    EXPECT_EQ(list[0].port, 8080);
    EXPECT_TRUE(list[0].Demo);

    // Saving the same entry twice must leave one row. The three entries expected below are
    // therefore Касса, Склад and the demo one, with Касса first although it was saved last.
    egais->SaveUTM({"Склад", "10.0.0.2", 8080, false});
    egais->SaveUTM({"Склад", "10.0.0.2", 8080, false});
    egais->SaveUTM({"Касса", "10.0.0.1", 8081, false});
    egais->SaveUTM(list[0]);   // the demo entry is never stored
    list.clear();
    egais->UpdateUTMList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, "Касса");
    EXPECT_EQ(list[1].host, "10.0.0.2");
    EXPECT_FALSE(list[1].Demo);
    egais->DeleteUTM(list[0]);
    // Two rows were stored and one is deleted. A count of 2 would mean that the demo entry had
    // been written after all.
    EXPECT_EQ(count("select count(*) from UTM"), 1);
}

TEST_P(EgaisSchemaTest, LastRowIDIsTheKeyOfTheInsert)
{
    edb().exec("insert into Invent(FSRARID) values('F1')");
    // Two inserts, so that a method returning the first key, or a constant 1, would not pass.
    edb().exec("insert into Invent(FSRARID) values('F2')");
    EXPECT_EQ(egais->GetLastRowID(), count("select Cod from Invent where FSRARID = 'F2'"));
}

TEST_P(EgaisSchemaTest, TheDatabaseIsCreatedOnTheServerUnderAQuotedName)
{
    // SQLite has no server on which a database could be created.
    if (!isPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    // A name that would end the statement unquoted.
    const QString name = QStringLiteral("mv_e2_\"x; drop table Docs; --");
    Options->SQLDBName = name;
    TDBEGAISDataModule other;
    try {
        other.ConnectDB(true);
    } catch (const std::exception &) {
        // The definition reaches the test's own database; only the creation matters here.
    }
    // The check and the drop go through a separate connection, because PostgreSQL refuses to drop
    // the database a session is connected to.
    db::Connection server(QStringLiteral("MIRVALT"));
    EXPECT_EQ(server.query("select count(*) from pg_database where datname = :N").bind("N", name).scalar().toInt(), 1);
    // The drop needs the quoting too: the name holds a double quote and semicolons.
    server.execScript(QStringLiteral("drop database ") + db::quoteIdentifier(name, db::Dialect::PostgreSQL));
    // The query fails if Docs was dropped, so it proves that the text inside the name was not run
    // as a statement.
    EXPECT_EQ(count("select count(*) from Docs"), 0);
}

TEST_P(EgaisSchemaTest, AFailedConnectionSaysSo)
{
    // Without definitions ConnectDB has nothing to connect with and must throw. FAIL() below
    // leaves the test by returning, so the catch block does not swallow it.
    db::ConnectionDefs::instance().clear();
    TDBEGAISDataModule other;
    try {
        other.ConnectDB(false);
        FAIL() << "connected without a definition";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ошибка подключения базы данных: \r\n")) << e.what();
    }
}

MIRVALT_DB_TEST_SUITE(EgaisSchemaTest);
