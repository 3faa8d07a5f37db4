/*
 * Runs the FTP half of the file exchange against a test server and checks which files move, in
 * what order, and what result comes back. The fixture saves one channel's settings through
 * Options, and each test puts files straight into the server's folder on disk.
 * LoadExchangeFilesFromFTP then reads those settings and moves files into the local folder of the
 * channel. The tests compare both folders and the logged messages afterwards. A channel takes part
 * only once its use is switched on in Options and its parameters are saved, so both are done
 * before the load.
 */
#include "core/settings/deviceparams.h"
#include "program/maindatamodule.h"
#include "kit/printers.h"
#include "kit/ftpserver.h"
#include "kit/files.h"
#include "uitestenv.h"

#include <QDir>
#include <QFile>

using namespace uitest;

namespace {

using kit::writeFile;

class ExchangeFtpTest : public Env {
protected:
    void SetUp() override
    {
        // The environment comes first, then the server check, and only then the folder, which is
        // created on that server.
        Env::SetUp();
        KIT_REQUIRE_FTP(server);
        folder = server.makeTestFolder();
    }

    // Exchange channel n through the test server, its files in local/ExchangeN.
    void setChannel(int n, const QString &password)
    {
        TExchangeParams p;
        // Loading before saving keeps the stored values of the fields that are not set below.
        Options->LoadExchangeParams(n, p);
        p.SendFTP = true;
        p.FTPHost = server.host();
        p.FTPPort = server.port();
        p.FTPPath = folder;
        p.FTPUser = server.user();
        p.FTPPass = password;
        p.SpravFile = local(n) + "/sprav*.txt";
        p.FlagFile = local(n) + "/flag.txt";
        Options->SaveExchangeParams(n, p);
    }
    QString local(int n) const { return dir.filePath(QStringLiteral("Exchange%1").arg(n)); }
    QString remote(const QString &name) const { return server.localPath(folder + '/' + name); }
    // Sorted by name, so the lists can be compared whole. A folder that does not exist gives an
    // empty list.
    QStringList serverFiles() const { return QDir(server.localPath(folder)).entryList(QDir::Files, QDir::Name); }
    QStringList localFiles(int n) const { return QDir(local(n)).entryList(QDir::Files, QDir::Name); }

    kit::FtpServer server;
    QString folder;
};

} // namespace

TEST_F(ExchangeFtpTest, FetchesCatalogueThenFlagThenLoadOptions)
{
    writeFile(remote("sprav1.txt"), "товары 1");
    writeFile(remote("sprav2.txt"), "товары 2");
    writeFile(remote("flag.txt"), "");
    writeFile(remote("LoadOptions.ini"), "[KASSA]\n");
    // This name matches neither the catalogue mask nor the flag, so it has to stay on the server.
    writeFile(remote("report.dat"), "чужой файл");
    Options->SetUseExchange(true);
    setChannel(1, server.password());
    EXPECT_FALSE(TMainDataModule::HaveExchangeData());

    EXPECT_TRUE(TMainDataModule::LoadExchangeFilesFromFTP());
    EXPECT_EQ(localFiles(1), QStringList({"LoadOptions.ini", "flag.txt", "sprav1.txt", "sprav2.txt"}));
    EXPECT_EQ(kit::readFile(local(1) + "/sprav2.txt"), "товары 2");
    EXPECT_EQ(serverFiles(), QStringList{"report.dat"});   // fetched files are deleted on the server
    EXPECT_TRUE(TMainDataModule::HaveExchangeData());

    // The flag comes only after every catalogue file, LoadOptions.ini last.
    const QStringList fetched = messages("Получаем файл с FTP: ");
    // Stops here on a wrong count, because the lines below index entries 2 and 3.
    ASSERT_EQ(fetched.size(), 4);
    EXPECT_TRUE(fetched[2].endsWith("flag.txt"));
    EXPECT_TRUE(fetched[3].endsWith("LoadOptions.ini"));
}

TEST_F(ExchangeFtpTest, NothingNewOrNoFlagYetIsNoFailure)
{
    Options->SetUseExchange2(true);   // channel 2 alone
    setChannel(2, server.password());
    // An empty server folder counts as success, with nothing fetched.
    EXPECT_TRUE(TMainDataModule::LoadExchangeFilesFromFTP());
    EXPECT_TRUE(localFiles(2).isEmpty());

    // Catalogue files without their flag: fetched, the flag and options wait.
    writeFile(remote("sprav.txt"), "x");
    writeFile(remote("LoadOptions.ini"), "[KASSA]\n");
    EXPECT_TRUE(TMainDataModule::LoadExchangeFilesFromFTP());
    EXPECT_EQ(localFiles(2), QStringList{"sprav.txt"});
    EXPECT_EQ(serverFiles(), QStringList{"LoadOptions.ini"});
    // The catalogue file is already local, but without the flag the data is not reported as ready.
    EXPECT_FALSE(TMainDataModule::HaveExchangeData());
}

TEST_F(ExchangeFtpTest, AFailedConnectionReturnsFalse)
{
    writeFile(remote("sprav.txt"), "x");
    writeFile(remote("flag.txt"), "");
    Options->SetUseExchange(true);
    setChannel(1, "не тот пароль");
    EXPECT_FALSE(TMainDataModule::LoadExchangeFilesFromFTP());
    EXPECT_TRUE(localFiles(1).isEmpty());
    // A refused login must leave the server's files in place for the next attempt.
    EXPECT_EQ(serverFiles(), QStringList({"flag.txt", "sprav.txt"}));
    EXPECT_FALSE(messages().join('\n').contains("не тот пароль"));

    // SendFTP off: nothing to do, nothing failed.
    TExchangeParams p;
    Options->LoadExchangeParams(1, p);
    p.SendFTP = false;
    Options->SaveExchangeParams(1, p);
    // The saved password is still the wrong one and files are still waiting, so true shows that
    // the channel was passed over.
    EXPECT_TRUE(TMainDataModule::LoadExchangeFilesFromFTP());
}
