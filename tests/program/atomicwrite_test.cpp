// Every caller of the atomic writer, failed at each step of the write.

#include "core/atomicfile.h"
#include "core/db/connection.h"
#include "core/db/connectiondefs.h"
#include "core/fileutils.h"
#include "core/net/ftpdatamodule.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "core/settings/sqliteinifile.h"
#include "core/xml/xmldocument.h"
#include "kit/ftpserver.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "program/maindbdatamodule.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cerrno>
#include <memory>
#include <ostream>

namespace {

// One injected failure: the errno value reported at a given step of the atomic write, and the
// words the caller's exception must then carry.
struct Fault {
    const char *name;
    AtomicFile::Step step;
    int error;
    const char *text;   // in the caller's message
};

const Fault faults[] = {
    {"NoTemporaryFile", AtomicFile::Step::Create, EROFS, "диск доступен только для чтения"},
    {"NoSpace", AtomicFile::Step::Write, ENOSPC, "нет места на диске"},
    {"WriteError", AtomicFile::Step::Write, EIO, "ошибка ввода-вывода"},
    {"SyncError", AtomicFile::Step::Sync, EIO, "ошибка ввода-вывода"},
    {"RenameError", AtomicFile::Step::Rename, EXDEV, "Ошибка замены файла"},
};

// The hook is a plain pointer: the fault to inject lives here.
const Fault *activeFault = nullptr;
// Only writes to this path fail; other files written through AtomicFile along the way are let
// through.
QString faultyFile;

// Returns the errno to simulate, or 0 to let the step proceed.
int injectFault(AtomicFile::Step step, const QString &fileName)
{
    return activeFault && step == activeFault->step && fileName == faultyFile ? activeFault->error : 0;
}

// The marker keeps a missing file distinct from an empty one, so a target that vanished can't pass
// as unchanged.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// What a caller needs around its file.
struct Env {
    kit::TempDir dir;
    QString folder;   // the target's folder, nothing else in it
    QString target;
    std::unique_ptr<TSQLiteIniFile> ini;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<kit::FtpServer> ftpServer;
    QString ftpFolder;
    std::unique_ptr<TFTPDataModule> ftp;
    TOptions *oldOptions = nullptr;
    TMainDBDataModule module;
    QDateTime now{QDate(2024, 5, 1), QTime(10, 0)};
};

// One code path that writes through AtomicFile, as four steps. The lambdas capture nothing, as
// plain function pointers require, so whatever must live from one step to the next is kept in Env.
struct Caller {
    const char *name;
    void (*prepare)(Env &);          // writes the old version of env.target
    void (*writeNew)(Env &, int);    // the n-th new version; throws on failure
    void (*expectAfterFailure)(Env &);  // what the caller keeps after a failure
    void (*cleanup)(Env &);
};

void nothing(Env &) {}

const Caller callers[] = {
    {"SettingsSeal",
     [](Env &e) {
         e.ini = std::make_unique<TSQLiteIniFile>(e.target, EncryptedFile::keyFromText(kit::testKeyHex()));
         e.ini->WriteString("KASSA", "FirmName", "old");
     },
     [](Env &e, int n) { e.ini->WriteString("KASSA", "FirmName", QStringLiteral("new %1").arg(n)); },
     [](Env &e) {
         // The store is back at the state the file holds.
         EXPECT_EQ(e.ini->ReadString("KASSA", "FirmName", ""), "old");
         TSQLiteIniFile again(e.target, EncryptedFile::keyFromText(kit::testKeyHex()));
         EXPECT_EQ(again.ReadString("KASSA", "FirmName", ""), "old");
     },
     [](Env &e) { e.ini.reset(); }},
    {"OptionsUpdateFile",
     [](Env &e) {
         e.options = std::make_unique<TOptions>(e.target, EncryptedFile::keyFromText(kit::testKeyHex()));
         e.options->SetFirmName("old");
         e.options->UpdateFile();
     },
     [](Env &e, int n) {
         e.options->SetFirmName(QStringLiteral("new %1").arg(n));
         e.options->UpdateFile();
     },
     [](Env &e) {
         // The memory copy keeps what was set, for the next UpdateFile; the file has the old state.
         EXPECT_EQ(e.options->FirmName(), "new 1");
         TOptions again(e.target, EncryptedFile::keyFromText(kit::testKeyHex()));
         EXPECT_EQ(again.FirmName(), "old");
     },
     [](Env &e) { e.options.reset(); }},
    {"SettingsExport",
     [](Env &e) {
         // The store itself lives in memory, so the target is written by Export alone and not by
         // WriteString.
         e.ini = std::make_unique<TSQLiteIniFile>(":memory:", QByteArray());
         e.ini->WriteString("KASSA", "FirmName", "old");
         e.ini->Export(e.target, QString(), false);
     },
     [](Env &e, int n) {
         e.ini->WriteString("KASSA", "FirmName", QStringLiteral("new %1").arg(n));
         e.ini->Export(e.target, QString(), false);
     },
     nothing, [](Env &e) { e.ini.reset(); }},
    {"FtpDownload",
     [](Env &e) {
         e.ftpServer = std::make_unique<kit::FtpServer>();
         KIT_REQUIRE_FTP(*e.ftpServer);
         e.ftpFolder = e.ftpServer->makeTestFolder();
         e.ftp = std::make_unique<TFTPDataModule>();
         ASSERT_TRUE(e.ftp->Connect(e.ftpServer->host(), e.ftpServer->port(), e.ftpFolder, e.ftpServer->user(),
                                    e.ftpServer->password()));
         writeBytes(e.ftpServer->localPath(e.ftpFolder + "/report.xml"), "old");
         ASSERT_TRUE(e.ftp->LoadFile("report.xml", e.target)) << e.ftp->LastError().toStdString();
     },
     [](Env &e, int n) {
         // Version 1 is 300000 times 'b' and version 2 the same length of 'c', so both differ from
         // "old" and from each other.
         writeBytes(e.ftpServer->localPath(e.ftpFolder + "/report.xml"), QByteArray(300000, char('a' + n)));
         // LoadFile reports failure by its result, so it is turned into the exception the test
         // expects from every caller.
         if (!e.ftp->LoadFile("report.xml", e.target))
             throw std::runtime_error(e.ftp->LastError().toStdString());
     },
     nothing,
     [](Env &e) {
         e.ftp.reset();
         e.ftpServer.reset();
     }},
    {"XmlSave", [](Env &e) { TXMLDocument::SaveTextToFile("<Doc>old</Doc>", e.target, "windows-1251"); },
     [](Env &e, int n) { TXMLDocument::SaveTextToFile(QStringLiteral("<Doc>новый %1</Doc>").arg(n), e.target, "windows-1251"); },
     nothing, nothing},
    {"SaveTextToFile", [](Env &e) { SaveTextToFile("old", e.target); },
     [](Env &e, int n) { EXPECT_TRUE(SaveTextToFile(QStringLiteral("новый %1").arg(n), e.target)); }, nothing, nothing},
    {"CopyFileIfExists",
     [](Env &e) {
         writeBytes(e.dir.filePath("source"), "old");
         CopyFileIfExists(e.dir.filePath("source"), e.target);
     },
     [](Env &e, int n) {
         writeBytes(e.dir.filePath("source"), QByteArray(200000, char('a' + n)));
         CopyFileIfExists(e.dir.filePath("source"), e.target);
     },
     nothing, nothing},
    {"ZipBackup",
     [](Env &e) {
         e.oldOptions = Options;
         Options = new TOptions(e.dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText(kit::testKeyHex()));
         Options->BaseDir = Options->WorkPath() + "Base/";
         QDir().mkpath(Options->BaseDir);
         // The definitions are reached through one shared instance, so those of an earlier test
         // are dropped before new ones are made for this folder.
         db::ConnectionDefs::instance().clear();
         e.module.SetClock([&e] { return e.now; });
         e.module.CreateConnectionDefs();
         db::Connection(QStringLiteral("MIRVALT-KASSA")).execScript("create table Marks(N integer)");
         e.module.MakeDBReserv(e.target);
         ASSERT_EQ(Options->LastDBReserv(), e.now);
     },
     [](Env &e, int n) {
         // A day more on the clock makes a wrongly advanced LastDBReserv visible, and the new row
         // makes the database differ from the one in the first backup.
         e.now = e.now.addDays(1);
         db::Connection(QStringLiteral("MIRVALT-KASSA")).exec("insert into Marks(N) values(:N)", {{"N", n}});
         e.module.MakeDBReserv(e.target);
     },
     [](Env &e) {
         // A failed backup must not count as done: the time stays at the first backup, 1 May
         // 10:00, though the clock already stands at 2 May. No temporary file may stay behind
         // either.
         EXPECT_EQ(Options->LastDBReserv(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
         EXPECT_EQ(QDir(Options->TEMPPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
     },
     [](Env &e) {
         db::ConnectionDefs::instance().clear();
         delete Options;
         Options = e.oldOptions;
     }},
};

// GoogleTest finds PrintTo by argument-dependent lookup and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const Caller &c, std::ostream *os)
{
    *os << c.name;
}

void PrintTo(const Fault &f, std::ostream *os)
{
    *os << f.name;
}

class AtomicWrite : public testing::TestWithParam<std::tuple<Caller, Fault>> {
protected:
    // The hook and the active fault are global and TearDown runs even after an early return, so no
    // fault leaks into the next test.
    void TearDown() override
    {
        AtomicFile::setFaultHook(nullptr);
        activeFault = nullptr;
    }
};

// Hidden and system entries count too, so a leftover temporary file shows up even under a dotted
// name.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Writes an old version, fails one step of the next write and checks that the caller throws, the
// target keeps its bytes and its folder gains no entry. Then the hook is removed and a further
// write must succeed, which shows that the failure left the caller usable.
TEST_P(AtomicWrite, FailedStepKeepsTheOldFileAndIsReported)
{
    const auto &[caller, fault] = GetParam();
    Env env;
    // Declared after env and so destroyed before it: the caller's cleanup runs on every way out
    // from here, including a skip or a failed ASSERT, while env still exists.
    struct Cleanup {
        const Caller &caller;
        Env &env;
        ~Cleanup() { caller.cleanup(env); }
    } cleanup{caller, env};
    env.folder = env.dir.filePath("target");
    ASSERT_TRUE(QDir().mkpath(env.folder));
    env.target = env.folder + "/file.bin";
    caller.prepare(env);
    // A skip or failed ASSERT inside prepare() returns only from the lambda, so the test has to
    // stop itself here.
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray old = readAll(env.target);
    ASSERT_NE(old, "<missing>");
    const QStringList before = entries(env.folder);

    // The fault is armed only now, so that prepare() can write the old version undisturbed.
    activeFault = &fault;
    faultyFile = env.target;
    AtomicFile::setFaultHook(&injectFault);
    try {
        caller.writeNew(env, 1);
        ADD_FAILURE() << "the failure was not reported";
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(env.target)) << e.what();
        EXPECT_TRUE(message.contains(QString::fromUtf8(fault.text))) << e.what();
    }
    EXPECT_EQ(readAll(env.target), old);
    EXPECT_EQ(entries(env.folder), before);

    // Once the disk behaves, the caller still holds the old state and writes again.
    AtomicFile::setFaultHook(nullptr);
    // This must come before the second write: OptionsUpdateFile, for one, expects "new 1" in
    // memory and "old" in the file.
    caller.expectAfterFailure(env);
    caller.writeNew(env, 2);
    EXPECT_NE(readAll(env.target), old);
    EXPECT_EQ(entries(env.folder), before);
}

// Eight callers times five faults give 40 tests, with names such as ZipBackup_RenameError.
INSTANTIATE_TEST_SUITE_P(EveryCaller, AtomicWrite, testing::Combine(testing::ValuesIn(callers), testing::ValuesIn(faults)),
                         [](const testing::TestParamInfo<AtomicWrite::ParamType> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
