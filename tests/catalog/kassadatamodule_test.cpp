/*
 * Checks the plumbing of the kassa data module: its transaction calls and last row id, the EGAIS
 * database file attached on SQLite, the clearing of archived checks by period, and the look-up of
 * shifts already sent to the office. State is prepared with plain SQL on KassaDatabase, a module
 * method is called, and the tables are counted afterwards. The attach test has a fixture of its
 * own because it runs on SQLite alone, while the others share the common database suite.
 */
#include "catalogtestsupport.h"
#include "core/db/connectiondefs.h"
#include "core/log.h"

#include <QDir>

namespace {

class KassaModuleTest : public catalogtest::KassaDBTest {};

TEST_P(KassaModuleTest, TransactionsAndLastRowId)
{
    kassa->Commit();   // nothing open: nothing happens
    kassa->Rollback();
    EXPECT_FALSE(kassa->InTransaction());

    kassa->StartTransaction();
    EXPECT_TRUE(kassa->InTransaction());
    kassa->KassaDatabase.exec("insert into Contragents(INN) values('1')");
    // The id is read straight after its insert; another insert in between would change the answer.
    const int first = kassa->GetLastRowID();
    kassa->KassaDatabase.exec("insert into Contragents(INN) values('2')");
    EXPECT_EQ(kassa->GetLastRowID(), first + 1);
    // Both inserts were made inside the transaction, so the table is empty again.
    kassa->Rollback();
    EXPECT_EQ(count("select count(*) from Contragents"), 0);
}

class KassaAttachTest : public catalogtest::KassaDBTest {};

TEST_P(KassaAttachTest, EgaisDatabaseComesFromTheDatabaseFolder)
{
    // The folder of the settings is not the database folder here.
    EXPECT_NE(QDir(Options->WorkPath()).absolutePath(), QDir(folder()).absolutePath());
    catalogtest::createEgaisTables(kassa->KassaDatabase);
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath("EgaisDB.db")));
    EXPECT_FALSE(QFile::exists(QDir(Options->WorkPath()).filePath("EgaisDB.db")));
    // A second connection, opened by its definition name, writes a row that kassa then reads
    // through its own connection. That works only if both point at the same file.
    db::Connection egais(db::ConnectionDefs::instance().get("MIRVALT-EGAIS"));
    egais.exec("insert into EGAISProducts(AlcCod, FullName) values('0123', 'Водка')");
    EXPECT_EQ(db::Query(kassa->KassaDatabase, "select FullName from EGAISProducts").scalar().toString(), "Водка");

    // A quote in the folder name is a path, not SQL.
    const QString odd = QDir(folder()).filePath("it's");
    QDir().mkpath(odd);
    // The folder is switched on a live module, so ConnectDB has to run again to attach the file
    // from the new place.
    Options->BaseDir = odd + '/';
    kassa->ConnectDB(false);
    EXPECT_TRUE(QFile::exists(odd + "/EgaisDB.db"));
}

TEST_P(KassaModuleTest, ClearCheckArhivDeletesThePeriodOnly)
{
    std::vector<QString> logged;
    // The observer holds a reference to the local vector, so it is taken off below before the test
    // ends.
    SetLogObserver([&](TLogType, const QString &message, const QString &tag) {
        if (tag == "ClearCheckArhiv")
            logged.push_back(message);
    });
    const QDateTime inside(QDate(2024, 3, 10), QTime(12, 0));
    const QDateTime outside(QDate(2024, 4, 10), QTime(12, 0));
    // A check is a header plus rows in two tables tied to it by CheckCod; the clearing has to
    // remove the three together.
    for (const QDateTime &d : {inside, outside}) {
        kassa->KassaDatabase.exec("insert into CheckData(DocDate) values(:D)", {{"D", d}});
        const int cod = kassa->GetLastRowID();
        kassa->KassaDatabase.exec("insert into CheckRows(CheckCod) values(:C)", {{"C", cod}});
        kassa->KassaDatabase.exec("insert into CheckPayTypes(CheckCod) values(:C)", {{"C", cod}});
    }
    kassa->ClearCheckArhiv(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    // Nothing lies in this period, yet the call is still logged, hence two log lines for one
    // deletion.
    kassa->ClearCheckArhiv(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    SetLogObserver(nullptr);
    EXPECT_EQ(count("select count(*) from CheckData"), 1);
    EXPECT_EQ(count("select count(*) from CheckRows"), 1);
    EXPECT_EQ(count("select count(*) from CheckPayTypes"), 1);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "Очистка архива операций с 01.01.24 по 31.03.24");
}

TEST_P(KassaModuleTest, ClearCheckArhivThatFailsLeavesEverything)
{
    kassa->KassaDatabase.exec("insert into CheckData(DocDate) values(:D)", {{"D", QDateTime(QDate(2024, 3, 10), QTime(12, 0))}});
    const int cod = kassa->GetLastRowID();
    kassa->KassaDatabase.exec("insert into CheckRows(CheckCod) values(:C)", {{"C", cod}});
    kassa->KassaDatabase.exec("insert into CheckPayTypes(CheckCod) values(:C)", {{"C", cod}});
    kit::RefuseWrites(conn(), "CheckData");   // the last of the three deletes fails
    EXPECT_ANY_THROW(kassa->ClearCheckArhiv(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0))));
    // The exception must not leave the transaction open. The rows and pay types, deleted before
    // the refusal, are back after the rollback.
    EXPECT_FALSE(kassa->InTransaction());
    EXPECT_EQ(count("select count(*) from CheckData"), 1);
    EXPECT_EQ(count("select count(*) from CheckRows"), 1);
    EXPECT_EQ(count("select count(*) from CheckPayTypes"), 1);
}

TEST_P(KassaModuleTest, ShiftSentToOffice)
{
    kassa->KassaDatabase.exec("insert into Smena(DocNumber, FRSerialNumber, FNSerialNumber, SendedOffice) "
                              "values(5, 'FR1', 'FN1', CAST(1 as BOOL)), (6, 'FR1', 'FN1', CAST(0 as BOOL))");
    // A shift is matched by its number and both serial numbers, and then its flag decides. The
    // next three calls break one of these at a time: another register, a flag that is off, an
    // unknown number.
    EXPECT_TRUE(kassa->isSmenaSendedOffice(5, {"FR1", "FN1"}));
    EXPECT_FALSE(kassa->isSmenaSendedOffice(5, {"FR2", "FN1"}));
    EXPECT_FALSE(kassa->isSmenaSendedOffice(6, {"FR1", "FN1"}));
    EXPECT_FALSE(kassa->isSmenaSendedOffice(7, {"FR1", "FN1"}));
}

MIRVALT_DB_TEST_SUITE(KassaModuleTest);
// PostgreSQL keeps all tables in one database: nothing is attached there.
INSTANTIATE_TEST_SUITE_P(SQLiteOnly, KassaAttachTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
