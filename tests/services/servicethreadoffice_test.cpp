// The office steps of the service thread over real register, stock and EGAIS
// databases of both engines, the office folder and the real FTP server.
#include "services/servicethread.h"

#include "backoffice/backofficetestkit.h"
#include "backoffice/restdoc.h"
#include "core/datetimeutils.h"
#include "core/db/query.h"
#include "egais/dbegaisdatamodule.h"
#include "kit/ftpserver.h"
#include "kit/silentserver.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <random>

namespace {

// One code is used for the options, the Docs rows and the expected file names, so the service
// finds the rows and the names can be written out in full.
const QString Shop = QStringLiteral("030000123456");

// Returns an empty string when the file cannot be opened, so equality with non-empty text also
// proves that the file was written.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class OfficeStepsTest : public backofficetest::BackDBTest {
protected:
    void SetUp() override
    {
        backofficetest::BackDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetFSRARID(Shop);
        egais = std::make_unique<TDBEGAISDataModule>();
        // The module opens the EGAIS database on its own; the helpers below use this connection to
        // plant documents and to read back their sent mark.
        egais->ConnectDB(false);
        office = QDir(folder()).filePath("office");
        channel.ZFile = office + "/z.txt";
        channel.EGAISDocs = true;
        // The one test FTP server answers every parallel test: on a loaded
        // machine a reply can take seconds.
        service.FTPTimeoutMs = 10000;
    }
    void TearDown() override
    {
        // The module goes while the base fixture's set-up still stands. Left to the destructor it
        // would outlive the base TearDown, since members are destroyed only after that.
        egais.reset();
        backofficetest::BackDBTest::TearDown();
    }
    // Adds one unsent document and returns its code. The code is read back as the highest in the
    // table, which holds as long as codes grow and nothing else inserts in between.
    int addDoc(int type, const QDateTime &date, const QString &adres, const QString &xml)
    {
        egais->Database.exec("insert into Docs (FSRARID, DocDate, DocType, Adres, XML, SendedOffice) "
                             "values (:F, :D, :T, :A, :X, CAST(0 as BOOL))",
                             {{"F", Shop}, {"D", date}, {"T", type}, {"A", adres}, {"X", xml}});
        return db::Query(egais->Database, "select max(Cod) from Docs").scalar().toInt();
    }
    // Also false when there is no row with this code, so a false answer alone does not prove that
    // the document exists.
    bool sent(int cod)
    {
        db::Query q(egais->Database, "select SendedOffice from Docs where Cod = :Cod");
        q.bind("Cod", cod);
        return q.next() && q["SendedOffice"].toBool();
    }
    // Sets every FTP field again, which lets the fault trial undo the previous round's damage with
    // one call. ZFile is left alone, so a channel with an office folder keeps it beside the FTP
    // folder.
    void toFtp(const kit::FtpServer &ftp, const QString &path)
    {
        channel.SendFTP = true;
        channel.FTPHost = ftp.host();
        channel.FTPPort = ftp.port();
        channel.FTPUser = ftp.user();
        channel.FTPPass = ftp.password();
        channel.FTPPath = path;
    }

    std::unique_ptr<TDBEGAISDataModule> egais;
    TServiceThread service;
    TExchangeParams channel;
    QString office;
};

} // namespace

TEST_P(OfficeStepsTest, RestsRepliesGoIntoTheOfficeFolderUnderTheirNamesAndAreMarkedSent)
{
    DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    const QDateTime day(QDate(2024, 3, 5), QTime(10, 0));
    // The document type picks the name: type 5 is written as Rests1_ and type 17 as Rests_. The
    // date in the name is the document's, March 5, although the test clock stands at March 6.
    const int warehouse = addDoc(5, day, "/opt/out/ReplyRests_v2/1", "<rests>склад</rests>");
    const int shop = addDoc(17, day, "/opt/out/ReplyRestsShop_v2/2", "<rests>магазин</rests>");

    EXPECT_TRUE(service.SendEGAISRestsToOffice(channel));
    EXPECT_EQ(readAll(office + "/Rests1_030000123456_2024-03-05.xml"), "<rests>склад</rests>");
    EXPECT_EQ(readAll(office + "/Rests_030000123456_2024-03-05.xml"), "<rests>магазин</rests>");
    EXPECT_TRUE(sent(warehouse));
    EXPECT_TRUE(sent(shop));
}

TEST_P(OfficeStepsTest, WithNoFolderAndNoFTPNothingIsMarkedSentUntilTheChannelHasADestination)
{
    kit::FtpServer ftp;
    KIT_REQUIRE_FTP(ftp);
    DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    const int reply = addDoc(17, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), "/opt/out/ReplyRestsShop_v2/2", "<r/>");
    const int doc = addDoc(2, QDateTime(QDate(2024, 3, 5), QTime(11, 0)), "/opt/out/ActChargeOn_v2/7", "<a/>");
    // Without a folder, and with FTP not yet switched on, the channel has nowhere to deliver. Both
    // steps must then return false and leave the marks alone, or the documents would count as sent
    // without having gone anywhere.
    channel.ZFile.clear();

    EXPECT_FALSE(service.SendEGAISRestsToOffice(channel));
    EXPECT_FALSE(service.SendEGAISDocsToOffice(channel));
    EXPECT_FALSE(sent(reply));
    EXPECT_FALSE(sent(doc));

    const QString path = ftp.makeTestFolder();
    toFtp(ftp, path);
    EXPECT_TRUE(service.SendEGAISRestsToOffice(channel));
    EXPECT_TRUE(service.SendEGAISDocsToOffice(channel));
    EXPECT_TRUE(sent(reply));
    EXPECT_TRUE(sent(doc));
    const QDir root(ftp.localPath(path));
    // The full list is compared, so a stray or temporary file would fail the test too. Sorting by
    // name puts the digit before the letter R. The last two parts of the address,
    // ActChargeOn_v2/7, appear in the name joined by a hyphen.
    EXPECT_EQ(root.entryList(QDir::Files, QDir::Name),
              QStringList({"030000123456_2024-03-05_11-00-00 -ActChargeOn_v2-7.xml", "Rests_030000123456_2024-03-05.xml"}));
}

TEST_P(OfficeStepsTest, AnEGAISDocumentGoesHalfAnHourAfterItsDateOldestFirstUnderItsOfficeName)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 30));
    const int first = addDoc(2, at, "/opt/out/WayBill_v4/ABC", "<w>1</w>");
    const int second = addDoc(2, at.addSecs(60), "/opt/out/WayBill_v4/DEF", "<w>2</w>");

    // At 14:59 the older document is 29 minutes old and nothing goes. At 15:01:30 the first is
    // 31.5 minutes old and the second 30.5, so both are due; that only the first goes shows the
    // order and the limit of one per run.
    DateTimeUtils::SetTestNow(at.addSecs(29 * 60));
    EXPECT_FALSE(service.SendEGAISDocsToOffice(channel));
    DateTimeUtils::SetTestNow(at.addSecs(31 * 60 + 30));
    EXPECT_TRUE(service.SendEGAISDocsToOffice(channel));
    EXPECT_TRUE(sent(first));
    EXPECT_FALSE(sent(second));   // one per run
    EXPECT_EQ(readAll(office + "/030000123456_2024-03-05_14-30-00 -WayBill_v4-ABC.xml"), "<w>1</w>");
    EXPECT_TRUE(service.SendEGAISDocsToOffice(channel));
    EXPECT_TRUE(sent(second));
}

TEST_P(OfficeStepsTest, ADocumentWithNeitherFileNorTextIsMarkedSentAtOnce)
{
    DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    const int empty = addDoc(2, QDateTime(QDate(2024, 3, 5), QTime(11, 0)), "/opt/out/ActChargeOn_v2/8", "");
    // False because nothing was delivered, yet the mark is set. An empty document left unsent
    // would be picked up again on each run, ahead of newer ones.
    EXPECT_FALSE(service.SendEGAISDocsToOffice(channel));
    EXPECT_TRUE(sent(empty));
    EXPECT_FALSE(QFileInfo::exists(office + "/030000123456_2024-03-05_11-00-00 -ActChargeOn_v2-8.xml"));
}

// A seeded trial of failed uploads: whatever the fault, the item stays unsent
// and goes with the next run that reaches the server.
TEST_P(OfficeStepsTest, AFailedUploadLeavesTheItemUnsentForTheNextRun)
{
    kit::FtpServer ftp;
    KIT_REQUIRE_FTP(ftp);
    kit::SilentServer silent;
    // The seed differs from run to run and is printed with a failure, so a failing sequence can be
    // repeated by putting that number here. Three random rounds need not meet all three faults.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    const int doc = addDoc(2, QDateTime(QDate(2024, 3, 5), QTime(11, 0)), "/opt/out/ActChargeOn_v2/9", "<a/>");
    const QString path = ftp.makeTestFolder();
    // Short, because the silent server makes the client wait the whole time-out; it is raised
    // again for the real upload at the end.
    service.FTPTimeoutMs = 1000;
    for (int round = 0; round < 3; ++round) {
        // Restores a good port, password and path first, so each round has exactly one fault.
        toFtp(ftp, path);
        switch (random() % 3) {
        case 0: channel.FTPPort = silent.port(); break;       // never answers
        case 1: channel.FTPPass = "неверный"; break;          // refused login
        default: channel.FTPPath = path + "/\nDELE x"; break; // a path no server takes
        }
        // False although the office folder can be written: with FTP switched on, the local copy
        // alone does not count as delivery.
        EXPECT_FALSE(service.SendEGAISDocsToOffice(channel));
        EXPECT_FALSE(sent(doc));
    }
    toFtp(ftp, path);
    service.FTPTimeoutMs = 10000;   // the real server, perhaps slow under load
    EXPECT_TRUE(service.SendEGAISDocsToOffice(channel));
    EXPECT_TRUE(sent(doc));
    // The office folder keeps its copy; nothing half-written on the server.
    EXPECT_TRUE(QFileInfo::exists(office + "/030000123456_2024-03-05_11-00-00 -ActChargeOn_v2-9.xml"));
    // One file under the final name: the failed rounds left neither a part of a file nor a second
    // copy.
    EXPECT_EQ(QDir(ftp.localPath(path)).entryList(QDir::Files),
              QStringList{"030000123456_2024-03-05_11-00-00 -ActChargeOn_v2-9.xml"});
}

TEST_P(OfficeStepsTest, AStockDocumentGoesAsJSONIntoTheDataFoldersTEMPWithoutAFolder)
{
    const int product = goods("Сок яблочный", {"4600000000015"});
    TRestDoc doc;
    doc.DocType = rdtSkladPlus;
    doc.DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    doc.Accepted = true;
    auto row = std::make_unique<TRestDocRow>();
    // Only the product's code is set. The barcode found in the JSON later shows that the service
    // reads the product's data from the database.
    row->Product.Cod = product;
    row->Quantity = 2;
    doc.Rows.push_back(std::move(row));
    back->SaveRestDoc(doc, true);
    ASSERT_GT(doc.Cod, 0);
    // Unlike the EGAIS steps, this one succeeds without a folder or FTP: the JSON goes to TEMP
    // under the work path and the document is marked sent.
    channel.ZFile.clear();

    EXPECT_TRUE(service.SendRestDocsToOffice(channel));
    // The name is the document's code followed by its date and time, here ending in
    // _2024-03-05_14-30-00.json.
    const QString json = readAll(Options->WorkPath() + "TEMP/" + QString::number(doc.Cod) + "_2024-03-05_14-30-00.json");
    EXPECT_TRUE(json.contains("4600000000015")) << json.toStdString();
    EXPECT_EQ(countOf("select count(*) from RestDocs where SendedOffice = CAST(1 as BOOL)"), 1);
    // The only document is marked by now, so a second run has nothing to send and says so with
    // false.
    EXPECT_FALSE(service.SendRestDocsToOffice(channel));
}

TEST_P(OfficeStepsTest, SalesFileNamesReplaceTheirPlaceholdersCaseSensitively)
{
    // The tax codes are not arguments of MakeSalesFileName; it takes them from the options, so
    // they must be set before the cases run.
    Options->SetKassaINN("7700000000");
    Options->SetKassaKPP("770001001");
    // The second pattern holds [смена] twice and both are replaced. The third shows the case rule:
    // [ФР] stays as it is while [фр] becomes the serial number. A pattern without placeholders
    // comes back unchanged.
    const struct {
        const char *pattern, *name;
    } cases[] = {
        {"[фсрарид]_FR[фр]_[дата]_[смена].txt", "030000123456_FR0012345678_2024-03-05_17.txt"},
        {"[инн]-[кпп]-[смена]-[дата]-[смена].csv", "7700000000-770001001-17-2024-03-05-17.csv"},
        {"[ФР]_[фр].txt", "[ФР]_0012345678.txt"},
        {"продажи.txt", "продажи.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TServiceThread::MakeSalesFileName(QString::fromUtf8(c.pattern), 17, QDate(2024, 3, 5), "0012345678"),
                  QString::fromUtf8(c.name));
}

MIRVALT_DB_TEST_SUITE(OfficeStepsTest);
