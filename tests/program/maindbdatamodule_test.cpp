/*
 * Tests the connection definitions and the database backup of TMainDBDataModule against real
 * SQLite files and zip archives. The fixture replaces the module's clock, the free disk space and
 * the log observer with its own members, so a test steers a backup through m_now and m_freeMB and
 * reads messages from m_log. Most backup tests first call createDatabases, run a backup, and then
 * inspect the archive, the TEMP folder and LastDBReserv. The connection definitions are shared by
 * the whole process, so they are cleared before and after each test.
 */
#include "core/db/connection.h"
#include "core/db/connectiondefs.h"
#include "program/maindbdatamodule.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/fileutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "kit/printers.h"
#include "kit/concurrentwriter.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

// Entry names of a zip in order, and their bytes.
struct ZipContent {
    // The three lists are filled together, so index i describes the same zip entry in each of
    // them.
    QStringList names;
    QList<QByteArray> data;
    QList<int> methods;
};

// Reads the whole archive into memory through libzip. An archive that cannot be opened gives empty
// lists, so the caller's comparison of names fails with a readable message.
ZipContent readZip(const QString &path)
{
    ZipContent out;
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        out.names << QString::fromUtf8(st.name);
        out.methods << st.comp_method;
        // The size from zip_stat_index is the uncompressed one, so the buffer holds the complete
        // entry and needs no filling before zip_fread writes into it.
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        out.data << bytes;
    }
    zip_close(z);
    return out;
}

// Sets access and modification time to the same whole second. A failed assertion returns from this
// helper only; the calling test carries on with the failure recorded.
void setModified(const QString &path, const QDateTime &when)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = when.toSecsSinceEpoch();
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void touch(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("zip");
    f.close();
    // Dating comes after the close, because a write reaching the disk later would move the
    // modification time to the present.
    setModified(path, when);
}

class MainDBTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_settings = std::make_unique<kit::SettingsScope>();
        Options->SetFirmName(QStringLiteral("Магазин"));
        Options->UpdateFile();
        // The trailing slash matters: file names are appended to BaseDir directly, as in BaseDir +
        // "EgaisDB.db".
        Options->BaseDir = Options->WorkPath() + "Base/";
        QDir().mkpath(Options->BaseDir);
        db::ConnectionDefs::instance().clear();
        // The lambda reads m_now when it is called, so a test may change the time after SetUp. The
        // free space below works the same way.
        m_module.SetClock([this] { return m_now; });
        SetDiskFreeSource([this](const QString &) { return m_freeMB; });
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            // Gives "level|tag|message". Passing tag and message in one arg call fills both places
            // in a single pass, so a percent sign with a digit inside the tag is not taken for a
            // placeholder.
            m_log << QStringLiteral("%1|%2|%3").arg(int(level)).arg(tag, message);
        });
    }
    void TearDown() override
    {
        // These callbacks hold a pointer to the fixture, so they are removed before it is
        // destroyed.
        SetLogObserver({});
        SetDiskFreeSource({});
        db::ConnectionDefs::instance().clear();
        m_settings.reset();
    }
    // Each database gets a table naming its file.
    void createDatabases()
    {
        // The definitions come first, since the connections below are opened by name.
        m_module.CreateConnectionDefs();
        for (const char *name : {"MIRVALT-EGAIS", "MIRVALT-KASSA", "MIRVALT-ARHIV", "MIRVALT-CRPT", "MIRVALT-EDI"}) {
            db::Connection c(QString::fromLatin1(name));
            // Pairs is for rows that cancel out, which reveals a half-copied transaction. Origin
            // records the connection name, which reveals a file stored under the wrong entry name.
            c.execScript("create table Pairs(A integer, B integer); create table Origin(Name text)");
            c.exec("insert into Origin(Name) values(:N)", {{"N", QString::fromLatin1(name)}});
        }
    }
    QString arhiv() const { return Options->WorkPath() + "ARHIV/"; }
    // Hidden files are listed too, so a leftover with a leading dot does not go unnoticed.
    QStringList tempFiles() const { return QDir(Options->TEMPPath()).entryList(QDir::Files | QDir::Hidden); }

    kit::TempDir m_dir;
    std::unique_ptr<kit::SettingsScope> m_settings;
    TMainDBDataModule m_module;
    // A fixed minute makes archive names predictable: this one gives "2024-05-01_10-00".
    QDateTime m_now{QDate(2024, 5, 1), QTime(10, 0)};
    qint64 m_freeMB = 1000;
    QStringList m_log;
};

TEST_F(MainDBTest, DefinitionsReachTheFiveFilesOnce)
{
    m_module.CreateConnectionDefs();
    db::ConnectionDefs &defs = db::ConnectionDefs::instance();
    EXPECT_EQ(defs.get("MIRVALT-EGAIS").file, Options->BaseDir + "EgaisDB.db");
    EXPECT_EQ(defs.get("MIRVALT-KASSA").file, Options->BaseDir + "KassaDB.db");
    EXPECT_EQ(defs.get("MIRVALT-ARHIV").file, Options->BaseDir + "ArhivDB.db");
    EXPECT_EQ(defs.get("MIRVALT-CRPT").file, Options->BaseDir + "MarkDB.db");
    EXPECT_EQ(defs.get("MIRVALT-EDI").file, Options->BaseDir + "EDIDB.db");
    EXPECT_GT(defs.get("MIRVALT-KASSA").busyTimeoutMs, 0);
    // The names are already registered, so a second run without clearing the definitions must
    // throw.
    EXPECT_THROW(m_module.CreateConnectionDefs(), std::exception);

    defs.clear();
    Options->itsPGSQL = true;
    Options->SQLServer = "127.0.0.1";
    Options->SQLPort = "5432";
    Options->SQLUser = "postgres";
    Options->SQLPassword = "pw";
    Options->SQLDBName = "Mirvalt";
    // With PostgreSQL the names checked here share the database "Mirvalt", told apart from
    // "MIRVALT", which points at the server's own "postgres" database and creates no functions
    // there.
    m_module.CreateConnectionDefs();
    const db::ConnectionDef kassa = defs.get("MIRVALT-KASSA");
    EXPECT_EQ(kassa.dialect, db::Dialect::PostgreSQL);
    EXPECT_EQ(kassa.database, "Mirvalt");
    EXPECT_EQ(kassa.password, "pw");
    EXPECT_EQ(defs.get("MIRVALT-EDI").database, "Mirvalt");
    EXPECT_EQ(defs.get("MIRVALT").database, "postgres");
    EXPECT_FALSE(defs.get("MIRVALT").createFunctions);
    // The function has to lower-case Cyrillic, including Ё; SQLite's built-in lower handles ASCII
    // letters alone by default.
    EXPECT_EQ(TMainDBDataModule::FDSQLiteFunctionCalculate("ЁЖИК"), "ёжик");
}

TEST_F(MainDBTest, ScheduledBackupArchivesAllDatabasesWhileOneIsWritten)
{
    createDatabases();
    kit::ConcurrentWriter writer([](kit::ConcurrentWriter::Loop &loop) {
        // The writer opens its own connection inside its loop function, so it competes with the
        // backup as a separate user of the same file.
        db::Connection own("MIRVALT-KASSA");
        db::Query ins(own, "insert into Pairs(A, B) values(:V, -:V)");
        for (int i = 1; loop.running(); ++i) {
            // Both rows go in one transaction, so every committed state has an even row count and
            // a zero sum.
            db::Transaction tx(own);
            ins.bind("V", i).exec();
            ins.bind("V", i + 1000000).exec();
            tx.commit();
            loop.wrote();
        }
    });
    // Waiting for a hundred writes ensures that the backup meets a database already in use, and
    // the writer is stopped only after the backup returns.
    ASSERT_TRUE(writer.waitForWrites(100));
    m_module.MakeSheduledDBReserv("_BeforeUpdate");
    writer.stop();

    const QString archive = arhiv() + "2024-05-01_10-00_BeforeUpdate.zip";
    ASSERT_TRUE(QFile::exists(archive));
    const ZipContent zip = readZip(archive);
    EXPECT_EQ(zip.names, QStringList({"EgaisDB.db", "KassaDB.db", "ArhivDB.db", "MarkDB.db", "EDIDB.db",
                                      "EgaisOptions.db"}));
    EXPECT_EQ(zip.names, TMainDBDataModule::ReservFileNames());
    for (int m : zip.methods)
        EXPECT_EQ(m, ZIP_CM_DEFLATE);
    const char *origins[] = {"MIRVALT-EGAIS", "MIRVALT-KASSA", "MIRVALT-ARHIV", "MIRVALT-CRPT", "MIRVALT-EDI"};
    // The first five entries are databases and line up with origins; index 5 is the settings file,
    // compared separately as raw bytes.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(zip.names[i].toStdString());
        // SQLite opens files, not memory blocks, so the unpacked bytes are written out before they
        // are checked.
        const QString copy = m_dir.filePath("check-" + zip.names[i]);
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(zip.data[i]);
        f.close();
        db::Connection c(db::ConnectionDef::sqlite(copy));
        EXPECT_EQ(db::Query(c, "pragma integrity_check").scalar().toString(), "ok");
        EXPECT_EQ(db::Query(c, "select Name from Origin").scalar().toString(), origins[i]);
        // Zero means complete transactions. Rows (7, -7) and (1000007, -1000007) give 2 % 2 + 0 =
        // 0, while the first row alone gives 1. The coalesce covers the databases where Pairs is
        // empty and sum returns null.
        EXPECT_EQ(db::Query(c, "select count(*) % 2 + coalesce(sum(A + B), 0) from Pairs").scalar().toInt(), 0);
    }
    QFile options(Options->WorkPath() + "EgaisOptions.db");
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    EXPECT_EQ(zip.data[5], options.readAll());   // the settings file as it is on disk

    // The working copies made for the archive must be gone once it is finished.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(", ").toStdString();
    EXPECT_EQ(Options->LastDBReserv(), m_now);

    // The same minute again replaces the archive.
    m_module.MakeSheduledDBReserv("_BeforeUpdate");
    EXPECT_EQ(QDir(arhiv()).entryList(QDir::Files), QStringList({"2024-05-01_10-00_BeforeUpdate.zip"}));
}

TEST_F(MainDBTest, PruningKeepsSixEarlierAndTodaysArchivesAndForeignNames)
{
    createDatabases();
    QDir().mkpath(arhiv());
    // Makes seven archives from earlier days, 24 to 30 April, one more than pruning keeps, so the
    // one of 24 April has to go.
    for (int day = 24; day <= 30; ++day) {
        const QDateTime when(QDate(2024, 4, day), QTime(10, 0));
        touch(arhiv() + when.toString("yyyy-MM-dd_HH-mm") + ".zip", when);
    }
    // An archive of the current day does not use up one of the six places for earlier days.
    touch(arhiv() + "2024-05-01_08-00.zip", QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    // The foreign files are dated 2020, older than the rest. They survive because of their names:
    // "2024-01.zip" has no day, and "2019-01-01 x.ZIP" has a date but no time after it.
    const QDateTime old(QDate(2020, 1, 1), QTime(0, 0));
    for (const char *foreign : {"Моя копия.zip", "2024_04_01_копия.zip", "2024-01.zip", "2019-01-01 x.ZIP"})
        touch(arhiv() + QString::fromUtf8(foreign), old);

    m_module.MakeSheduledDBReserv("");

    const QStringList left = QDir(arhiv()).entryList(QDir::Files, QDir::Name);
    // Twelve names remain: four foreign ones, six from 25 to 30 April, and two from 1 May
    // including the archive just made.
    EXPECT_EQ(left, QStringList({"2019-01-01 x.ZIP", "2024-01.zip", "2024-04-25_10-00.zip", "2024-04-26_10-00.zip",
                                 "2024-04-27_10-00.zip", "2024-04-28_10-00.zip", "2024-04-29_10-00.zip",
                                 "2024-04-30_10-00.zip", "2024-05-01_08-00.zip", "2024-05-01_10-00.zip",
                                 "2024_04_01_копия.zip", "Моя копия.zip"}));
}

TEST_F(MainDBTest, LowDiskSpaceStopsTheBackupWithItsMessage)
{
    createDatabases();
    const QDateTime before = Options->LastDBReserv();
    // One megabyte below the limit of 100 named in the message.
    m_freeMB = 99;
    // A scheduled backup that lacks space does not throw: it logs an error, writes no archive and
    // leaves the last backup time alone.
    m_module.MakeSheduledDBReserv("");
    EXPECT_TRUE(m_log.contains(QStringLiteral("%1|MakeSheduledDBReserv|Резервная копия не сделана. На диске С менее 100МБ")
                                   .arg(int(TLogType::Error))))
        << m_log.join("\n").toStdString();
    EXPECT_TRUE(QDir(arhiv()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Options->LastDBReserv(), before);

    // The measured default answers something real for an existing folder.
    SetDiskFreeSource({});
    EXPECT_GT(DiskFreeMB(m_dir.path()), 0);
}

TEST_F(MainDBTest, FailedBackupLeavesNoCopiesAndKeepsTheOldTime)
{
    createDatabases();
    const QDateTime before = Options->LastDBReserv();
    // The target folder does not exist, so the archive cannot be written. The exception must still
    // leave TEMP empty and the backup time unchanged.
    EXPECT_THROW(m_module.MakeDBReserv(m_dir.filePath("no/such/folder/x.zip")), std::exception);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(", ").toStdString();
    EXPECT_EQ(Options->LastDBReserv(), before);

    // TEMP cannot be made: no archive, and the time of the last backup stays.
    QDir(Options->TEMPPath()).removeRecursively();
    // A plain file now occupies the folder's name, which blocks its creation.
    touch(Options->TEMPPath(), m_now);
    EXPECT_THROW(m_module.MakeDBReserv(m_dir.filePath("y.zip")), std::exception);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("y.zip")));
    EXPECT_EQ(Options->LastDBReserv(), before);
}

TEST_F(MainDBTest, PostgresBackupMakesNoMissingFiles)
{
    Options->itsPGSQL = true;
    {
        // Opened by file path rather than by a registered name, which creates this single SQLite
        // database and leaves the others absent.
        db::Connection arhivDb(db::ConnectionDef::sqlite(Options->BaseDir + "ArhivDB.db"));
        arhivDb.execScript("create table Marks(Mark text primary key, CheckData text)");
    }
    const QString archive = m_dir.filePath("pg.zip");
    m_module.MakeDBReserv(archive);
    EXPECT_EQ(readZip(archive).names, QStringList({"ArhivDB.db", "EgaisOptions.db"}));
    // SQLite creates a missing file when it opens one for writing, so the backup must look for the
    // file before connecting to it.
    EXPECT_FALSE(QFile::exists(Options->BaseDir + "KassaDB.db"));
    // The notice about the PostgreSQL databases must appear once, not once per skipped database.
    EXPECT_TRUE(m_log.filter("|MakeDBReserv|Базы данных PostgreSQL не входят в резервную копию").size() == 1)
        << m_log.join("\n").toStdString();
    EXPECT_EQ(Options->LastDBReserv(), m_now);
}

TEST_F(MainDBTest, NothingToArchiveIsAFailure)
{
    // PostgreSQL without any SQLite file and no settings file yet: libzip would write no file at all.
    Options->itsPGSQL = true;
    const QString settings = Options->WorkPath() + "EgaisOptions.db";
    // The settings file is read into memory before it is removed, and written back at the end of
    // the test, before TearDown closes the settings scope.
    const QByteArray kept = [&] { QFile f(settings); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_TRUE(QFile::remove(settings));
    const QDateTime before = Options->LastDBReserv();
    const QString archive = m_dir.filePath("empty.zip");
    // Caught by hand instead of with EXPECT_THROW, because the text of the exception is checked
    // too.
    try {
        m_module.MakeDBReserv(archive);
        ADD_FAILURE() << "an archive of nothing was reported as made";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Резервная копия не сделана")) << e.what();
    }
    // Neither an archive nor a new backup time may remain, or the user would believe that a copy
    // exists.
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_EQ(Options->LastDBReserv(), before);
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kept);
}

} // namespace
