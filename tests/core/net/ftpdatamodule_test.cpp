/*
 * Runs the FTP module against a test server whose folders are also reachable as local paths. Tests
 * put files straight onto the server's disk, act through the module, then look at the disk again,
 * so the module's own answers are never the only evidence. Failures are expected as a false result
 * with text in LastError and the log, not as exceptions. Operations after Connect use names inside
 * the connected folder.
 */
#include "core/settings/deviceparams.h"
#include "core/net/ftpdatamodule.h"
#include "kit/ftpserver.h"
#include "kit/files.h"
#include "kit/tempdir.h"
#include "logcapture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using kit::writeFile;

// Hidden files are listed too, so a forgotten temporary file shows up whatever its name. Sorting
// by name lets tests compare whole lists.
QStringList serverFiles(const kit::FtpServer &server, const QString &folder)
{
    return QDir(server.localPath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Fills the record that the other Connect overload takes. This is the only way these tests ask for
// TLS.
TExchangeParams channel(const kit::FtpServer &server, const QString &folder, bool tls)
{
    TExchangeParams p;
    p.FTPHost = server.host();
    p.FTPPort = server.port();
    p.FTPPath = folder;
    p.FTPUser = server.user();
    p.FTPPass = server.password();
    p.FTPUseTLS = tls;
    return p;
}

// Gives each test a fresh server folder and a local temporary folder, so names such as a.txt can
// be reused between tests.
class FtpDataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KIT_REQUIRE_FTP(server);
        folder = server.makeTestFolder();
    }

    // Uses the overload with separate arguments and leaves the path to the caller, since some
    // tests connect below the test folder or to a path that must fail.
    bool connect(TFTPDataModule &ftp, const QString &path)
    {
        return ftp.Connect(server.host(), server.port(), path, server.user(), server.password());
    }

    kit::FtpServer server;
    QString folder;
    kit::TempDir local;
};

} // namespace

TEST(FtpDataModule, ExtractFTPFileName)
{
    // The name is what follows the last slash, so "a/b/c.xml" gives "c.xml" and a path ending in a
    // slash gives an empty name.
    const std::pair<const char *, const char *> cases[] = {
        {"a/b/c.xml", "c.xml"}, {"c.xml", "c.xml"}, {"/c.xml", "c.xml"}, {"a/b/", ""}, {"", ""}};
    for (const auto &[path, name] : cases)
        EXPECT_EQ(TFTPDataModule::ExtractFTPFileName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

TEST_F(FtpDataModuleTest, ConnectMakesNestedFolderAndLogs)
{
    LogCapture log;
    TFTPDataModule ftp;
    // Neither of the two levels exists yet, so Connect has to make the outer folder before the
    // inner one.
    const QString nested = folder + "/7701234567/770101001";
    ASSERT_TRUE(connect(ftp, nested)) << ftp.LastError().toStdString();
    EXPECT_TRUE(ftp.Connected());
    EXPECT_EQ(ftp.FTPPath(), nested);
    EXPECT_TRUE(QDir(server.localPath(nested)).exists());
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Подключение FTP: ") + server.host(), "FTP"));
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Смена папки FTP: ") + nested, "FTP"));
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Успешное подключение FTP: "), "FTP"));

    // Connecting again to the existing folder works; the record overload too.
    EXPECT_TRUE(ftp.Connect(channel(server, nested, false)));
    ftp.Disconnect();
    EXPECT_FALSE(ftp.Connected());

    // A folder that cannot be made (a file is in the way) fails the connect.
    writeFile(server.localPath(folder + "/blocker"), "file");
    // The module was disconnected above, so Connected can only become true here through this
    // attempt.
    EXPECT_FALSE(connect(ftp, folder + "/blocker/sub"));
    EXPECT_FALSE(ftp.Connected());
    EXPECT_TRUE(log.has(TLogType::Error, QStringLiteral("Ошибка подключения к FTP: "), "FTP"));
}

TEST_F(FtpDataModuleTest, SendFileReplacesTemporaryAndFinalCopies)
{
    // Leftovers under both names must not stop the upload: the temporary copy is overwritten or
    // removed, and the final one is replaced.
    writeFile(server.localPath(folder + "/report.tmp"), "old temporary");
    writeFile(server.localPath(folder + "/report.txt"), "old final");
    writeFile(local.filePath("Z-отчёт.txt"), "новый отчёт");

    LogCapture log;
    TFTPDataModule ftp;
    ASSERT_TRUE(connect(ftp, folder));
    // Only the last part of the remote name counts: "out/report.txt" arrives as report.txt in the
    // connected folder, and no "out" folder is needed.
    ASSERT_TRUE(ftp.SendFile(local.filePath("Z-отчёт.txt"), "out/report.txt")) << ftp.LastError().toStdString();
    // One remaining file shows that the temporary copy was renamed, not left beside the final one.
    EXPECT_EQ(serverFiles(server, folder), QStringList{"report.txt"});
    EXPECT_EQ(kit::readFile(server.localPath(folder + "/report.txt")), QStringLiteral("новый отчёт").toUtf8());
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Отправляем файл на FTP: report.txt"), "FTP"));
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Успешно отправлен файл на FTP: report.txt"), "FTP"));

    // An empty remote name is the local file's own; a name without extension
    // and one ending in ".tmp" go through their own temporary names.
    writeFile(local.filePath("flag"), "1");
    writeFile(local.filePath("x.tmp"), "tmp itself");
    EXPECT_TRUE(ftp.SendFile(local.filePath("Z-отчёт.txt")));
    EXPECT_TRUE(ftp.SendFile(local.filePath("flag")));
    EXPECT_TRUE(ftp.SendFile(local.filePath("x.tmp")));
    EXPECT_EQ(serverFiles(server, folder),
              (QStringList{"Z-отчёт.txt", "flag", "report.txt", "x.tmp"}));
    // Here the final name looks like a temporary one; the contents must survive the upload and the
    // rename.
    EXPECT_EQ(kit::readFile(server.localPath(folder + "/x.tmp")), "tmp itself");
}

TEST_F(FtpDataModuleTest, SendFileFailuresAreLoggedNotRaised)
{
    LogCapture log;
    TFTPDataModule ftp;
    // A call before any Connect is allowed and simply returns false.
    EXPECT_FALSE(ftp.SendFile(local.filePath("none.txt")));   // not connected
    ASSERT_TRUE(connect(ftp, folder));
    EXPECT_FALSE(ftp.SendFile(local.filePath("none.txt")));
    EXPECT_TRUE(log.has(TLogType::Error, QStringLiteral("Ошибка отправки на FTP: "), "FTP.SendFile"));
    // A missing local file must leave nothing on the server, not even an empty temporary file.
    EXPECT_TRUE(serverFiles(server, folder).isEmpty());
}

TEST_F(FtpDataModuleTest, LoadFile)
{
    writeFile(server.localPath(folder + "/sprav.txt"), "справочник");
    TFTPDataModule ftp;
    ASSERT_TRUE(connect(ftp, folder));

    const QString target = local.filePath("got.txt");
    EXPECT_FALSE(ftp.LoadFile("missing.txt", target));
    // A failed download must not leave an empty or partial file that could pass for a received
    // one.
    EXPECT_FALSE(QFile::exists(target));

    // The earlier failure does not spoil the connection; the same session can go on.
    ASSERT_TRUE(ftp.LoadFile("sprav.txt", target)) << ftp.LastError().toStdString();
    EXPECT_EQ(kit::readFile(target), QStringLiteral("справочник").toUtf8());

    // A path is not a name of this folder.
    EXPECT_FALSE(ftp.LoadFile("../" + folder + "/sprav.txt", local.filePath("other.txt")));
    EXPECT_FALSE(QFile::exists(local.filePath("other.txt")));
}

TEST_F(FtpDataModuleTest, LoadFilesOnMaskMatchesHereAndKeepsNamesInsideTheFolder)
{
    writeFile(server.localPath(folder + "/a.xml"), "A");
    writeFile(server.localPath(folder + "/B.XML"), "B");
    writeFile(server.localPath(folder + "/c.txt"), "C");
    // A backslash is an ordinary character in this server's file names, so this is a single file
    // called "..\evil.xml" whose name would climb out of the target folder if read as a path.
    writeFile(server.localPath(folder + "/..\\evil.xml"), "E");
    const QString into = local.filePath("in");
    QDir().mkpath(into);

    LogCapture log;
    TFTPDataModule ftp;
    ASSERT_TRUE(connect(ftp, folder));
    ASSERT_TRUE(ftp.LoadFilesOnMask("*.xml", into, true)) << ftp.LastError().toStdString();
    // The mask ignores case, so "*.xml" also takes B.XML. The backslash counts as a separator when
    // the local name is made, which cuts "..\evil.xml" down to evil.xml.
    EXPECT_EQ(QDir(into).entryList(QDir::Files, QDir::Name), (QStringList{"B.XML", "a.xml", "evil.xml"}));
    EXPECT_EQ(kit::readFile(into + "/evil.xml"), "E");
    EXPECT_FALSE(QFile::exists(local.path() + "/evil.xml"));
    // The true flag deletes what was downloaded and nothing else: c.txt did not match and stays.
    EXPECT_EQ(serverFiles(server, folder), QStringList{"c.txt"});
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Получаем файл с FTP: a.xml"), "FTP"));
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Удаление файла с FTP: a.xml"), "FTP"));

    // Without the flag the files stay on the server.
    EXPECT_TRUE(ftp.LoadFilesOnMask("*.TXT", into, false));
    EXPECT_EQ(serverFiles(server, folder), QStringList{"c.txt"});
    EXPECT_EQ(kit::readFile(into + "/c.txt"), "C");
}

TEST_F(FtpDataModuleTest, RenameAndDelete)
{
    writeFile(server.localPath(folder + "/a.txt"), "A");
    LogCapture log;
    TFTPDataModule ftp;
    ASSERT_TRUE(connect(ftp, folder));
    EXPECT_TRUE(ftp.RenameFile("a.txt", "b.txt"));
    EXPECT_EQ(serverFiles(server, folder), QStringList{"b.txt"});
    // The first rename has already moved a.txt away, so the source is missing now.
    EXPECT_FALSE(ftp.RenameFile("a.txt", "c.txt"));
    EXPECT_TRUE(log.has(TLogType::Error, QStringLiteral("Ошибка переименования файла на FTP: "), "FTP"));

    EXPECT_TRUE(ftp.DeleteFile("b.txt"));
    EXPECT_TRUE(log.has(TLogType::Info, QStringLiteral("Удаление файла с FTP: b.txt"), "FTP"));
    EXPECT_TRUE(serverFiles(server, folder).isEmpty());
    // Deleting a file that is gone counts as a failure, unlike the local "IfExists" functions.
    EXPECT_FALSE(ftp.DeleteFile("b.txt"));

    // A line break cannot carry a second command.
    writeFile(server.localPath(folder + "/keep.txt"), "K");
    // Sent as it stands, this name would split into two commands on the control connection, the
    // second deleting keep.txt. The call fails and the file stays.
    EXPECT_FALSE(ftp.DeleteFile("x\r\nDELE keep.txt"));
    EXPECT_EQ(serverFiles(server, folder), QStringList{"keep.txt"});
}

TEST_F(FtpDataModuleTest, TestConnection)
{
    TFTPDataModule ftp;
    // Old text is put in first to show that a successful check clears the caller's string.
    QString error = "stale";
    EXPECT_TRUE(ftp.TestConnection(server.host(), server.port(), folder, server.user(), server.password(), error));
    EXPECT_TRUE(error.isEmpty());
    // The check closes its connection even when it succeeds.
    EXPECT_FALSE(ftp.Connected());
}

TEST_F(FtpDataModuleTest, WrongPasswordFailsWithoutShowingIt)
{
    // The random part makes it unlikely that the password turns up in the log by chance, so a
    // match would mean a leak.
    const QString wrong = QStringLiteral("Wr0ng-Secret-%1").arg(rand());
    LogCapture log;
    TFTPDataModule ftp;
    QString error;
    EXPECT_FALSE(ftp.TestConnection(server.host(), server.port(), folder, server.user(), wrong, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Неверное имя пользователя или пароль"))) << error.toStdString();
    EXPECT_TRUE(log.has(TLogType::Error, QStringLiteral("Ошибка подключения к FTP: "), "FTP"));
    // The whole log is searched, not just the error line, because a password could also appear in
    // a message about the attempt.
    EXPECT_FALSE(log.anyContains(wrong));
    EXPECT_FALSE(log.anyContains(server.password()));
    EXPECT_FALSE(error.contains(wrong));
}

TEST_F(FtpDataModuleTest, TlsChannelDoesNotFallBackToPlain)
{
    // The test server speaks plain FTP only: a TLS channel must refuse it.
    LogCapture log;
    TFTPDataModule ftp;
    EXPECT_FALSE(ftp.Connect(channel(server, folder, true)));
    // The TLS setting from the record stays in force after the failure; it is not switched off to
    // try again.
    EXPECT_TRUE(ftp.UseTLS());
    EXPECT_TRUE(ftp.LastError().startsWith(QStringLiteral("Не удалось установить защищённое соединение")))
        << ftp.LastError().toStdString();
    EXPECT_TRUE(log.has(TLogType::Error, QStringLiteral("Ошибка подключения к FTP: "), "FTP"));
}
