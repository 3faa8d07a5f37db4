// The FTP download, the exchange-folder check and the shift sales of the
// service thread against the real FTP server and real databases.
#include "services/servicethread.h"

#include "backoffice/backofficetestkit.h"
#include "catalog/check.h"
#include "core/datetimeutils.h"
#include "core/net/ftpdatamodule.h"
#include "kit/ftpserver.h"
#include "kit/waitfor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Parent folders are made first, so a test can plant a file in SoftCheque or out before anything
// else has created them. ASSERT_TRUE leaves only this helper: the calling test runs on with the
// failure recorded.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here. Comparing with non-empty text therefore also proves that the file exists.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class FtpStepsTest : public backofficetest::BackDBTest {
protected:
    void SetUp() override
    {
        backofficetest::BackDBTest::SetUp();
        // A skip or a fatal failure in the base SetUp does not stop this function by itself, and
        // the lines below need the base's folder.
        if (IsSkipped() || HasFatalFailure())
            return;
        local = QDir(folder()).filePath("exchange");
        channel.SpravFile = local + "/in/sprav.txt";
        channel.FlagFile = local + "/in/flag.txt";
        channel.ServiceFlagFile = local + "/in/service.flg";
        channel.ZFile = local + "/out/z.txt";
        // With this off, a catalogue is announced but no load starts; the test of the automatic
        // load switches it on for itself.
        channel.AutoExchange = false;
        // The one test FTP server answers every parallel test: on a loaded
        // machine a reply can take seconds.
        service.FTPTimeoutMs = 10000;
        service.onShowUpdateSpravMessage = [this] { ++announced; };
        service.onLoadSpravClick = [this] { ++loads; };
    }
    // Points the channel at a fresh folder on the test server. It must run before the channel is
    // copied into ExchOptionsArray, because the array holds its own copies and would keep the old
    // FTP fields.
    bool useFtp()
    {
        if (!ftp.ok())
            return false;
        path = ftp.makeTestFolder();
        channel.SendFTP = true;
        channel.FTPHost = ftp.host();
        channel.FTPPort = ftp.port();
        channel.FTPUser = ftp.user();
        channel.FTPPass = ftp.password();
        channel.FTPPath = path;
        return true;
    }
    // Gives the place on disk of a file in the channel's server folder, so the tests plant and
    // inspect server files without an FTP client of their own. It is valid only after useFtp has
    // set path.
    QString server(const QString &name) { return ftp.localPath(path + "/" + name); }

    kit::FtpServer ftp;
    QString path, local;
    TExchangeParams channel;
    TServiceThread service;
    int announced = 0, loads = 0;
};

} // namespace

TEST_P(FtpStepsTest, TheDownloadFetchesSoftChecksCatalogueFlagsAndSettingsAndSendsTheSalesFile)
{
    KIT_REQUIRE_FTP(ftp);
    ASSERT_TRUE(useFtp());
    write(server("SoftCheque/check1.json"), "{\"чек\":1}");
    write(server("sprav.txt"), "каталог");
    write(server("flag.txt"), "1");
    write(server("service.flg"), "2");
    write(server("LoadOptions.ini"), "[KASSA]\nKassaName=Из офиса\n");
    write(channel.ZFile, "продажи");
    service.ExchOptionsArray = {channel};

    EXPECT_TRUE(service.CheckFTPExchange());
    EXPECT_EQ(readAll(local + "/in/SoftCheque/check1.json"), "{\"чек\":1}");
    EXPECT_EQ(readAll(local + "/in/sprav.txt"), "каталог");
    EXPECT_EQ(readAll(local + "/in/flag.txt"), "1");
    EXPECT_EQ(readAll(local + "/in/service.flg"), "2");
    // Only its presence is checked now; what it holds is proved further down, when the merge
    // changes KassaName.
    EXPECT_TRUE(QFileInfo::exists(local + "/in/LoadOptions.ini"));
    EXPECT_EQ(readAll(server("z.txt")), "продажи");
    EXPECT_FALSE(QFileInfo::exists(channel.ZFile));
    // A fetched file has to leave the server, or the next run would fetch the same catalogue and
    // checks again. The settings file is not in this list.
    for (const char *gone : {"SoftCheque/check1.json", "sprav.txt", "flag.txt", "service.flg"})
        EXPECT_FALSE(QFileInfo::exists(server(gone))) << gone;
    // Looks at the top level of the test folder only, for names ending in .tmp that a transfer
    // might have left.
    EXPECT_EQ(QDir(ftp.localPath(path)).entryList({"*.tmp"}, QDir::Files), QStringList());
    // The setting may change only after CheckFTPExchange has returned, so it is polled and not
    // read once.
    ASSERT_TRUE(kit::waitUntil([&] { return Options->LayOffChecksDir == local + "/in/SoftCheque"; }));

    // The next folder check merges the settings file, then removes it, and
    // announces the catalogue.
    service.LoadOptionsIni(channel);
    EXPECT_EQ(Options->KassaName(), "Из офиса");
    EXPECT_FALSE(QFileInfo::exists(local + "/in/LoadOptions.ini"));
    EXPECT_EQ(service.ExchangeWaitTimer, 10);
    ASSERT_TRUE(kit::waitUntil([&] { return announced == 1; }));
    EXPECT_EQ(loads, 0);
}

// A flag without a catalogue stays on the server and is not copied here, so a later run can still
// take both together.
TEST_P(FtpStepsTest, TheFlagComesOnlyWithItsCatalogue)
{
    KIT_REQUIRE_FTP(ftp);
    ASSERT_TRUE(useFtp());
    write(server("flag.txt"), "1");
    service.ExchOptionsArray = {channel};
    EXPECT_FALSE(service.CheckFTPExchange());
    EXPECT_FALSE(QFileInfo::exists(channel.FlagFile));
    EXPECT_TRUE(QFileInfo::exists(server("flag.txt")));
}

TEST_P(FtpStepsTest, AFailedChannelIsNotHiddenByAGoodOneAfterIt)
{
    KIT_REQUIRE_FTP(ftp);
    ASSERT_TRUE(useFtp());   // channel 1: no catalogue on its server
    // The copy keeps the server and login but gets its own server folder and local paths, so what
    // the two channels fetch cannot be mixed up.
    TExchangeParams good = channel;
    good.FTPPath = ftp.makeTestFolder();
    good.SpravFile = local + "/in2/sprav.txt";
    good.FlagFile = local + "/in2/flag.txt";
    good.ServiceFlagFile = local + "/in2/service.flg";
    good.ZFile = local + "/out2/z.txt";
    write(ftp.localPath(good.FTPPath + "/sprav.txt"), "каталог");
    service.ExchOptionsArray = {channel, good};
    EXPECT_FALSE(service.CheckFTPExchange());
    EXPECT_EQ(readAll(good.SpravFile), "каталог");   // the good one is still fetched
}

// Needs no FTP server: the flag and the catalogue are written straight into the local exchange
// folder, as if a download had just ended.
TEST_P(FtpStepsTest, AFlagAsksTheRegisterMenuOnlyAndStartsTheLoadWithAutoExchange)
{
    write(channel.FlagFile, "1");
    write(channel.SpravFile, "каталог");
    channel.AutoExchange = true;
    service.LoadOptionsIni(channel);
    ASSERT_TRUE(kit::waitUntil([&] { return announced == 1 && loads == 1; }));
    EXPECT_TRUE(QFileInfo::exists(channel.FlagFile));   // not removed here

    // A menu that is stopping the thread gets no more calls.
    service.LoadOptionsIni(channel);
    // The second folder check may have queued its calls already. Terminate comes before the events
    // are delivered, so sendPostedEvents would raise the counters to 2 if a stopped thread still
    // called back.
    service.Terminate();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(loads, 1);

    // The EGAIS window as main form sets no callbacks: the countdown alone.
    TServiceThread alone;
    // Starts at 3 so that the 10 read afterwards can only come from the folder check. The flag and
    // the catalogue are still in place, so the same check that announced above now runs with both
    // callbacks empty.
    alone.ExchangeWaitTimer = 3;
    alone.LoadOptionsIni(channel);
    EXPECT_EQ(alone.ExchangeWaitTimer, 10);
}

// The shift goes as sent only when every channel serving its register got it.
TEST_P(FtpStepsTest, AShiftStaysUnsentWhenASecondChannelCannotConnect)
{
    KIT_REQUIRE_FTP(ftp);
    ASSERT_TRUE(useFtp());
    Options->SetFSRARID("030000123456");
    const TFRSerial fr{"0012345678", "FN1"};
    TProduct bread;
    bread.ShortName = bread.FullName = "Хлеб";
    bread.Price = catalogtest::money("50.00");
    const int breadCod = kassa->SaveProduct(bread, false);
    TCheck c;
    // The check's date and shift number come back in the file name, while the test clock is set
    // two days later; a name built from the current time would not match.
    c.DocDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    c.Smena = 17;
    c.DocNumber = 1;
    c.FRSerialNumber = fr.FRSerialNumber;
    c.FNSerialNumber = fr.FNSerialNumber;
    c.CheckType = ctSale;
    c.Status = csDone;
    c.FRPrinted = true;
    auto *row = new TCheckRow;
    kassa->LoadProduct(breadCod, row->Product);
    row->ProductName = "Хлеб";
    row->SetPrice(catalogtest::money("50.00"));
    row->SetQuantity(1);
    row->Order = 1;
    row->Department = 1;
    c.AddRow(row);
    // The payment equals the only row, 50.00 x 1.
    c.PayList.AddPay(0, catalogtest::money("50.00"), -1);
    ASSERT_TRUE(kassa->SaveCheck(c, false));
    DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 7), QTime(12, 0)));

    // What the pattern below gives: [фсрарид] becomes 030000123456, [фр] 0012345678, [дата]
    // 2024-03-05 and [смена] 17.
    const QString name = "030000123456_FR0012345678_2024-03-05_17.txt";
    TExchangeParams first = channel;
    first.FRNumber = 1;
    first.SalesDocsShablon = "[фсрарид]_FR[фр]_[дата]_[смена].txt";
    first.KKMNumber = 1;
    first.ProductTypes = "111";
    // The second channel keeps the first one's server folder and differs in its local folder and
    // port. Both therefore upload under one name to one place, and only the local copy in second
    // tells whose upload failed.
    TExchangeParams second = first;
    second.ZFile = local + "/second/z.txt";
    second.FTPPort = 1;   // nobody listens
    service.ExchOptionsArray = {first, second};

    EXPECT_FALSE(service.ExportSalesFile(1, fr));
    EXPECT_TRUE(QFileInfo::exists(server(name)));
    EXPECT_TRUE(QFileInfo::exists(local + "/second/" + name));
    // The shift number is the result; -1 means that no unsent shift is left for this register.
    QDateTime date;
    EXPECT_EQ(kassa->GetUnsendedSmena(date, fr), 17);

    // Removing the first upload makes the check after the second run prove a new transfer and not
    // the old file.
    QFile::remove(server(name));
    service.ExchOptionsArray[1].FTPPort = ftp.port();
    EXPECT_TRUE(service.ExportSalesFile(1, fr));
    EXPECT_TRUE(QFileInfo::exists(server(name)));   // made and sent again
    EXPECT_FALSE(QFileInfo::exists(local + "/second/" + name));
    EXPECT_EQ(kassa->GetUnsendedSmena(date, fr), -1);
}

MIRVALT_DB_TEST_SUITE(FtpStepsTest);
