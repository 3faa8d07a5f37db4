/*
 * Tests the sales file that TExchangeDataModule writes from stored checks, in three text formats
 * and over FTP. A test first saves checks to the register database, then sets up an exporter,
 * exports a shift or a range by number, and compares the bytes or the semicolon-separated fields
 * with golden files or literal records. The export is given shift numbers and not checks, so
 * saving has to come first. The FTP tests pass their settings through Options and run the whole
 * end-of-shift exchange, then look at the server's folder directly on disk.
 */
#include "backoffice/exchangedatamodule.h"
#include "backofficetestkit.h"
#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/atomicfile.h"
#include "core/settings/options.h"
#include "kit/files.h"
#include "kit/ftpserver.h"
#include "kit/xmlgolden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

using namespace backofficetest;
using catalogtest::money;

namespace {

// One row for check(). The initialisers are positional, so a new field belongs at the end:
// {cheese, "35.00", 1, {}, {}, true} skips am and alcCode to reach deleted.
struct RowSpec {
    int product;
    const char *price;
    double quantity;
    QString am = {};
    QString alcCode = {};
    bool deleted = false;
};

// One payment for check(). Method 1 is the card and 0 is cash. The payments may exceed the goods:
// check 17 pays 100.00 + 50.00 for 120.00 of goods, and the 30.00 over shows up in its cash
// record.
struct PaySpec {
    int method;
    const char *sum;
};

// Fixture with seven product cards and helpers that store checks, set up the exporter and split
// its file. Tests store checks first, then call channel(), then export through ex.
class SalesFile : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The test clock stands at 23:00 on the day of the checks, an hour after fixtureShift()
        // closes its shift at 22:00.
        DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 5), QTime(23, 0)));
        bread = card("Хлеб", "101", {"4601234567893"});
        cheese = card("Сыр", "102", {"4601234567894"});
        vodka = card("Водка", "201", {"4601234567895"}, ptAlcohol);
        cigs = card("Сигареты", "301", {}, ptNotAlcohol, mtTobacco);
        shoes = card("Туфли", "401", {}, ptNotAlcohol, mtFootWear);
        milk = card("Молоко", "501", {}, ptNotAlcohol, mtMilk);
        fresh = card("Новинка", "", {"4607777777777"});
    }

    // Saves a product card and returns its code, which RowSpec::product later uses to load the
    // card again. An empty exchangeCod makes a card without a back-office code, as for fresh.
    int card(const QString &name, const QString &exchangeCod, const QStringList &barcodes,
             TProductTypes type = ptNotAlcohol, TMarkedTypes marked = mtNotMarked)
    {
        TProduct p;
        p.ShortName = name;
        p.FullName = name + " полное";
        p.ExchangeCod = exchangeCod;
        p.SetProductType(type);
        if (marked != mtNotMarked)
            p.SetMarkedType(marked);
        p.Price = money("10.00");
        for (const QString &b : barcodes)
            p.AddBarcode(b);
        return kassa->SaveProduct(p, false);
    }

    // Stores one finished check dated 5 March 2024. The products are loaded back from the
    // database, while price and quantity come from the spec, so a row may sell at 50.00 a card
    // priced 10.00.
    void check(TCheckType type, int64_t number, QTime time, const std::vector<RowSpec> &rows,
               const std::vector<PaySpec> &pays, bool printed = true, int smena = 4)
    {
        TCheck c;
        c.DocDate = QDateTime(QDate(2024, 3, 5), time);
        c.Smena = smena;
        c.DocNumber = number;
        c.FRSerialNumber = "FR1";
        c.FNSerialNumber = "FN1";
        c.CheckType = type;
        c.Status = csDone;
        c.FRPrinted = printed;
        for (const RowSpec &s : rows) {
            auto *row = new TCheckRow;
            kassa->LoadProduct(s.product, row->Product);
            // The barcodes are loaded by a call of their own, and the row's Barcode below is taken
            // from them.
            kassa->LoadProductBarcodes(row->Product);
            row->ProductType = row->Product.ProductType();
            row->ProductName = row->Product.ShortName;
            // value(0) gives an empty string for cards without barcodes, such as cigs, where
            // indexing would be out of range.
            row->Barcode = row->Product.Barcodes.value(0);
            row->SetPrice(money(s.price));
            row->SetQuantity(s.quantity);
            // Counted before AddRow, so the first row gets order 1.
            row->Order = int(c.Rows.size()) + 1;
            row->Department = 1;
            row->AM = s.am;
            row->AlcCode = s.alcCode;
            row->Deleted = s.deleted;
            c.AddRow(row);
        }
        for (const PaySpec &p : pays)
            c.PayList.AddPay(p.method, money(p.sum), -1);
        // A failed assertion leaves this helper but not the test that called it, which goes on
        // without the check.
        ASSERT_TRUE(kassa->SaveCheck(c, false));
    }

    // One shift of every kind of check the register stores.
    void fixtureShift()
    {
        check(ctOpenSession, 16, QTime(8, 0), {}, {});
        check(ctSale, 17, QTime(14, 7, 9), {{bread, "50.00", 1}, {cheese, "35.00", 2}}, {{1, "100.00"}, {0, "50.00"}});
        check(ctReturn, 18, QTime(14, 30), {{bread, "50.00", 1}}, {{0, "50.00"}});
        check(ctBuy, 19, QTime(15, 0), {{cheese, "35.00", 1}}, {{0, "35.00"}});
        check(ctReturnBuy, 20, QTime(15, 10), {{cheese, "35.00", 1}}, {});
        // Unprinted, unlike the rest of the shift, and carrying marks of three goods kinds. The
        // first mark contains a semicolon, the field separator of the file, so it shows whether
        // the export escapes it.
        check(ctSale, 21, QTime(15, 20),
              {{cigs, "150.00", 1, "0104600000000000215Ab;cdef93dGVz"},
               {shoes, "2500.00", 1, "010460000000000121ABCDEFG"},
               {milk, "80.00", 1, "0104600000000000215milk"}},
              {{1, "3000.00"}}, false);
        // Mixes an alcohol row with its own code, a card without an exchange code and a deleted
        // row. The live rows come to 500.00 + 3 * 10.00 = 530.00 against 600.00 paid.
        check(ctSale, 22, QTime(16, 0),
              {{vodka, "500.00", 1, "22N00001543210000000000000000000000000000000000000000000000000000", "0000000000012345678"},
               {fresh, "10.00", 3},
               {cheese, "35.00", 1, {}, {}, true}},
              {{0, "600.00"}});
        check(ctCorrectSale, 23, QTime(16, 30), {{bread, "50.00", 1}}, {{0, "50.00"}});
        check(ctCloseSession, 24, QTime(22, 0), {}, {});
        // Shares the register with shift 4 but belongs to shift 5, so an export of shift 4 has
        // something to leave out.
        check(ctSale, 1, QTime(9, 0), {{bread, "50.00", 1}}, {{0, "50.00"}}, true, 5);   // another shift
    }

    // Makes a new exporter for format 0, 1 or 2, so no setting survives from the previous format.
    // The file name is the same for the three, so a test looping over them must remove or rewrite
    // the file.
    void channel(int type)
    {
        ex = std::make_unique<TExchangeDataModule>();
        ex->ExchangeOptions.KKMNumber = 1;
        ex->ExchangeOptions.ExchangeType = type;
        ex->ExchangeOptions.ProductTypes = "111";
        ex->ExchangeOptions.ExportCreatedProduct = true;
        ex->ExchangeOptions.ZFile = folder() + "/z.txt";
    }
    // Splits an export into lines after checking its byte-order mark and final newline. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    QStringList lines(const QString &file)
    {
        QByteArray b = kit::readFile(file);
        EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(b.endsWith('\n'));
        // Without dropping the last newline, split() would add an empty line and last() would no
        // longer be the final record.
        b.chop(1);
        return QString::fromUtf8(b.mid(3)).split('\n');
    }

    // Product codes, zero until SetUp has saved the cards.
    int bread = 0, cheese = 0, vodka = 0, cigs = 0, shoes = 0, milk = 0, fresh = 0;
    // Empty until channel() is called; tests that export through it must call that first.
    std::unique_ptr<TExchangeDataModule> ex;
};

// Indexed by ExchangeType, and also the stem of the golden file names, so the order must match the
// numbers given to channel().
const char *const formats[] = {"shtrih", "atol", "atol6"};

TEST_P(SalesFile, EveryCheckKindOfAShiftInEachFormatFreshAndAppended)
{
    fixtureShift();
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(formats[type]);
        channel(type);
        const QString file = ex->ExchangeOptions.ZFile;
        QFile::remove(file);
        ex->ExportSmena({"FR1", "FN1"}, 4, true, false, QString());
        kit::ExpectGolden(QStringLiteral("tests/backoffice/golden/sales/%1.txt").arg(formats[type]), kit::readFile(file));
        // The same shift again with the rewrite argument false, onto the file just written; the
        // second golden file holds the result.
        ex->ExportSmena({"FR1", "FN1"}, 4, false, false, QString());
        kit::ExpectGolden(QStringLiteral("tests/backoffice/golden/sales/%1-appended.txt").arg(formats[type]),
                          kit::readFile(file));
    }
}

// A range is streamed into one file and put in place once; its bytes are
// those of the shifts written one by one, the first rewriting, the others
// appending. Stopped before a shift, it leaves the old answer whole.
TEST_P(SalesFile, AShiftRangeIsWrittenOnceAsTheShiftsAppendedOneByOne)
{
    fixtureShift();
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(formats[type]);
        channel(type);
        const QString dir = folder() + "/answers";
        QDir().mkpath(dir);
        const QString byOne = dir + "/one.txt", range = dir + "/range.txt";
        // Both files start with foreign content, so the comparison also shows that the old bytes
        // are dropped by the rewriting first shift and by the range.
        kit::writeFile(byOne, "old");
        kit::writeFile(range, "old");
        for (int n = 3; n <= 6; ++n)
            ex->ExportSmena({"FR1", "FN1"}, n, n == 3, false, byOne);
        EXPECT_TRUE(ex->ExportSmenaRange({"FR1", "FN1"}, 3, 6, range, {}));
        EXPECT_EQ(kit::readFile(range), kit::readFile(byOne));
        // Shifts 3 and 6 have no checks, yet format 0 writes a "#" header for them too, four in
        // all. The other two formats keep a single header at the top of the file.
        EXPECT_EQ(lines(range).count("#"), type == 0 ? 4 : 1);

        const QByteArray before = kit::readFile(range);
        int asked = 0;
        // The callback is asked before a shift and stops the export by returning true. Here it
        // lets shift 4 through and stops before shift 5, hence two calls.
        EXPECT_FALSE(ex->ExportSmenaRange({"FR1", "FN1"}, 4, 5, range, [&] { return ++asked > 1; }));
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(kit::readFile(range), before);
        // Hidden files are listed as well, so a temporary file left by the stopped export would be
        // seen.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"one.txt", "range.txt"}));
        QFile::remove(byOne);
        QFile::remove(range);
    }
}

// A range ending on the largest shift number ends there: it never steps past
// it into negative numbers.
TEST_P(SalesFile, AShiftRangeEndingOnTheLargestNumberEndsThere)
{
    channel(0);
    const QString range = folder() + "/range.txt";
    for (const QString &file : {QString(), range}) {
        SCOPED_TRACE(file.toStdString());
        int asked = 0;
        // Two shifts mean two questions. A loop that ran past INT_MAX would ask a third time, be
        // stopped and return false, so the test fails instead of running on.
        EXPECT_TRUE(ex->ExportSmenaRange({"FR1", "FN1"}, INT_MAX - 1, INT_MAX, file, [&] { return ++asked > 2; }));
        EXPECT_EQ(asked, 2);
    }
    // No checks were stored in this test, so the file is written even for shifts without any.
    EXPECT_TRUE(QFile::exists(range));
}

// Readers of the file find fields by position, so a record type must keep its length whatever the
// check holds. An unlisted record type fails the test as well.
TEST_P(SalesFile, EveryRecordKeepsItsFieldCount)
{
    fixtureShift();
    // Field count by record type, one map for each format in the order of formats[]. The type is
    // the fourth field of a line.
    const std::map<QString, int> counts[] = {
        {{"11", 12}, {"13", 12}, {"31", 12}, {"33", 12}, {"40", 12}, {"55", 12}, {"61", 12}, {"160", 9}, {"163", 9}},
        {{"42", 20}, {"11", 34}, {"40", 20}, {"45", 20}, {"55", 20}, {"61", 14}},
        {{"62", 36}, {"42", 39}, {"11", 42}, {"40", 36}, {"43", 36}, {"45", 39}, {"55", 39}, {"61", 36}}};
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(formats[type]);
        channel(type);
        ex->ExportSmena({"FR1", "FN1"}, 4, true, false, QString());
        const QStringList all = lines(ex->ExchangeOptions.ZFile);
        ASSERT_GE(all.size(), 4);
        // The header takes three lines, the third being the shift number, so records start at
        // index 3.
        EXPECT_EQ(all.mid(0, 3), QStringList({"#", "1", "4"}));
        for (const QString &l : all.mid(3)) {
            // Lines opening with a brace are not split into semicolon fields.
            if (l.startsWith('{'))
                continue;
            const QStringList f = l.split(';');
            // Format 0 puts a mark in a record of its own, whose length depends on the goods: 9
            // fields for the milk mark, 10 for the others. That is why 180 is not in the map.
            if (type == 0 && f[3] == "180") {
                // The goods kind only for tobacco and footwear.
                EXPECT_EQ(f.size(), f[7].contains("milk") ? 9 : 10) << l.toStdString();
                continue;
            }
            ASSERT_TRUE(counts[type].count(f[3])) << l.toStdString();
            EXPECT_EQ(f.size(), counts[type].at(f[3])) << l.toStdString();
        }
    }
}

TEST_P(SalesFile, ShtrihRecordsOfASaleAReturnAndMarks)
{
    fixtureShift();
    channel(0);
    ex->ExportSmena({"FR1", "FN1"}, 4, true, false, QString());
    const QStringList all = lines(ex->ExchangeOptions.ZFile);
    // The first document: two goods records, card then cash, the closing.
    EXPECT_EQ(all[5], "3;05.03.2024;14:07:09;40;1;17;1;;0;0.00;1;100.00");
    EXPECT_EQ(all[6], "4;05.03.2024;14:07:09;40;1;17;1;;0;30.00;0;50.00");
    EXPECT_EQ(all[7], "5;05.03.2024;14:07:09;55;1;17;1;0;0;4;0;120.00");
    // A return has a negative quantity and sum, and its closing record is negative too.
    EXPECT_EQ(all[8], "6;05.03.2024;14:30:00;13;1;18;1;101;1;50.00;-1.000;-50.00");
    EXPECT_TRUE(all.contains("8;05.03.2024;14:30:00;55;1;18;1;0;0;4;0;-50.00"));
    // A purchase also has negative goods, -1.000 and -35.00, but its closing record stays positive
    // at 35.00.
    EXPECT_TRUE(all.contains("9;05.03.2024;15:00:00;31;1;19;1;102;1;35.00;-1.000;-35.00"));
    EXPECT_TRUE(all.contains("11;05.03.2024;15:00:00;55;1;19;1;0;0;4;0;35.00"));
    EXPECT_TRUE(all.filter(";180;1;21;1;0104600000000000215Ab\\u003Bcdef93dGVz;0;5").size() == 1);
    EXPECT_TRUE(all.filter(";180;1;21;1;010460000000000121ABCDEFG;0;1520").size() == 1);
    EXPECT_TRUE(all.filter(QRegularExpression(";180;1;21;1;0104600000000000215milk;0$")).size() == 1);
}

TEST_P(SalesFile, UnprintedChecksAreNumberedAfterTheStartNumber)
{
    // Set on the shared Options object, and put back to 0 at the end of the test.
    Options->NonFiscalCheckStartNumber = 1000;
    for (int n = 1; n <= 3; ++n)
        check(ctSale, n, QTime(10, n), {{bread, "50.00", 1}}, {{0, "50.00"}}, false);
    channel(0);
    ex->ExportSmena({"FR1", "FN1"}, 4, true, false, QString());
    QStringList numbers;
    for (const QString &l : lines(ex->ExchangeOptions.ZFile).filter(";55;"))
        numbers << l.split(';')[5];
    // Stored numbers 1, 2 and 3 are replaced by numbers above 1000 that rise by two from one check
    // to the next.
    EXPECT_EQ(numbers, QStringList({"1001", "1003", "1005"}));
    Options->NonFiscalCheckStartNumber = 0;
}

TEST_P(SalesFile, FrontolShiftTotalsAndTheFrontol6OpeningRecord)
{
    check(ctSale, 1, QTime(10, 0), {{bread, "1000.00", 1}}, {{0, "1000.00"}}, true, 5);
    check(ctReturn, 2, QTime(11, 0), {{bread, "200.00", 1}}, {{0, "200.00"}}, true, 5);
    for (int type = 1; type < 3; ++type) {
        channel(type);
        ex->ExportSmena({"FR1", "FN1"}, 5, true, false, QString());
        const QStringList all = lines(ex->ExchangeOptions.ZFile);
        // A sale of 1000.00 and a return of 200.00 give 800.00 in the closing record, with the
        // 1000.00 of the sale kept beside it. The time is that of the last check.
        QString expected = "05.03.2024;11:00:00;61;1;5;1;;;800.00;;1000.00;10;5";
        // The extra semicolons bring the record from the 14 fields of format 1 to the 36 of format
        // 2.
        if (type == 2)
            expected += QString(22, ';');
        EXPECT_TRUE(all.last().endsWith(expected)) << all.last().toStdString();
        EXPECT_EQ(all[3].startsWith("1;05.03.2024;10:00:00;62;1;5;1;;;;;;8;5"), type == 2) << all[3].toStdString();
        EXPECT_EQ(all.filter(";43;").isEmpty(), type == 1);
    }
}

TEST_P(SalesFile, Frontol6GoodsKindMarkAndExciseFields)
{
    fixtureShift();
    channel(2);
    ex->ExportSmena({"FR1", "FN1"}, 4, true, false, QString());
    const QStringList all = lines(ex->ExchangeOptions.ZFile);
    // Finds the first goods record with the given exchange code. The size test skips the one-field
    // header lines, and an empty result makes the size assertions below stop the test before a
    // field is indexed.
    auto goodsOf = [&](const QString &code) {
        for (const QString &l : all) {
            const QStringList f = l.split(';');
            if (f.size() > 8 && f[3] == "11" && f[7] == code)
                return f;
        }
        return QStringList();
    };
    const QStringList alc = goodsOf("201"), tob = goodsOf("301"), mlk = goodsOf("501");
    ASSERT_EQ(alc.size(), 42);
    EXPECT_EQ(alc[31], "1");
    EXPECT_EQ(alc[32], "");
    // The alcohol mark goes to field 33 and the tobacco mark to field 32; in both records the
    // other field stays empty.
    EXPECT_EQ(alc[33], "22N00001543210000000000000000000000000000000000000000000000000000");
    EXPECT_EQ(alc[38], "0000000000012345678");
    ASSERT_EQ(tob.size(), 42);
    EXPECT_EQ(tob[31], "4");
    EXPECT_EQ(tob[32], "0104600000000000215Ab\\u003Bcdef93dGVz");
    EXPECT_EQ(tob[33], "");
    ASSERT_EQ(mlk.size(), 42);
    EXPECT_EQ(mlk[31], "");
}

// With the shift in the name, a file belongs to one shift, so it is rewritten although the call
// asks for appending.
TEST_P(SalesFile, ShiftInTheFileNameRewritesThatFile)
{
    check(ctSale, 1, QTime(10, 0), {{bread, "50.00", 1}}, {{0, "50.00"}}, true, 7);
    channel(0);
    ex->ExchangeOptions.ZFile = folder() + "/report.txt";
    ex->ExchangeOptions.ZFileAddShift = true;
    kit::writeFile(folder() + "/report7.txt", "#\n1\n7\nold\n");
    ex->ExportSmena({"FR1", "FN1"}, 7, false, false, QString());
    const QStringList all = lines(folder() + "/report7.txt");
    EXPECT_FALSE(all.contains("old"));
    EXPECT_EQ(all.count("#"), 1);
    // The number goes before the extension, or at the end when there is none.
    EXPECT_EQ(TExchangeDataModule::addShiftToFileName("/data/z.txt", 12), "/data/z12.txt");
    EXPECT_EQ(TExchangeDataModule::addShiftToFileName("/data/z", 3), "/data/z3");
    EXPECT_FALSE(QFile::exists(folder() + "/report.txt"));
}

TEST_P(SalesFile, ZReportExchangeWritesTheLastShiftsFromTheFirst)
{
    for (int smena = 1; smena <= 2; ++smena)
        check(ctSale, 1, QTime(10, smena), {{bread, "50.00", 1}}, {{0, "50.00"}}, true, smena);
    TExchangeParams p;
    Options->LoadExchangeParams(1, p);
    p.KKMNumber = 1;
    p.ExchangeType = 0;
    p.ZFile = folder() + "/z.txt";
    p.RewriteFile = true;
    // Counting three shifts back from 2 would begin at 0. The header checked below shows that the
    // file begins at shift 1, with two shifts in it.
    p.ShiftsCount = 3;
    p.ProductTypes = "111";
    Options->SaveExchangeParams(1, p);
    TExchangeDataModule ex;
    ex.MakeZReportExchange({"FR1", "FN1"}, 2);
    const QStringList all = lines(folder() + "/z.txt");
    EXPECT_EQ(all.filter(";61;").size(), 2);
    EXPECT_EQ(all.mid(0, 3), QStringList({"#", "1", "1"}));
    EXPECT_TRUE(all.contains("2") && all.count("#") == 2);
}


// Adds an FTP server with a fresh remote folder and one stored sale in shift 2. Each test prepares
// the server's file, calls run() and compares what is left on both sides.
class SalesFileFtp : public SalesFile {
protected:
    void SetUp() override
    {
        SalesFile::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KIT_REQUIRE_FTP(server);
        remote = server.makeTestFolder();
        check(ctSale, 1, QTime(10, 0), {{bread, "50.00", 1}}, {{0, "50.00"}}, true, 2);
    }
    // Runs the exchange for shift 2 with the given password; a wrong one makes the login fail. The
    // settings are loaded first so that fields not set here keep their values, and are saved
    // before the exchange because it receives them through Options.
    void run(const QString &password)
    {
        TExchangeParams p;
        Options->LoadExchangeParams(1, p);
        p.KKMNumber = 1;
        p.ExchangeType = 0;
        p.ZFile = folder() + "/z.txt";
        p.RewriteFile = false;
        p.ShiftsCount = 1;
        p.ProductTypes = "111";
        p.SendFTP = true;
        p.FTPHost = server.host();
        p.FTPPort = server.port();
        p.FTPPath = remote;
        p.FTPUser = server.user();
        p.FTPPass = password;
        Options->SaveExchangeParams(1, p);
        TExchangeDataModule ex;
        ex.MakeZReportExchange({"FR1", "FN1"}, 2);
    }
    // Path of the server's file on the local disk, so tests can prepare and read it without FTP.
    QString onServer() const { return server.localPath(remote + "/z.txt"); }

    kit::FtpServer server;
    QString remote;
};

const QByteArray serverCopy = "\xEF\xBB\xBF#\n1\n1\n1;01.03.2024;10:00:00;61;1;0;1;1;1;0.00;0.00;0.00\n";

TEST_P(SalesFileFtp, TheServersFileIsFetchedAppendedToAndReplacedThroughATemporaryName)
{
    kit::writeFile(onServer(), serverCopy);
    run(server.password());
    const QByteArray now = kit::readFile(onServer());
    EXPECT_TRUE(now.startsWith(serverCopy)) << now.constData();
    EXPECT_TRUE(now.contains("\n#\n1\n2\n1;05.03.2024;10:00:00;11;1;1;1;101;1;50.00;1.000;50.00\n")) << now.constData();
    // A second name here would be a temporary upload that was not renamed or removed.
    EXPECT_EQ(QDir(server.localPath(remote)).entryList(QDir::Files), QStringList({"z.txt"}));
    // After a successful upload the local copy is gone.
    EXPECT_FALSE(QFile::exists(folder() + "/z.txt"));
}

TEST_P(SalesFileFtp, AFailedLoginUploadsNothingAndKeepsTheLocalFile)
{
    kit::writeFile(onServer(), serverCopy);
    run(server.password() + "x");
    EXPECT_EQ(kit::readFile(onServer()), serverCopy);
    EXPECT_TRUE(lines(folder() + "/z.txt").contains("1;05.03.2024;10:00:00;11;1;1;1;101;1;50.00;1.000;50.00"));
}

TEST_P(SalesFileFtp, AFetchFailingOtherThanByAbsenceUploadsNothing)
{
    // Listed under the file's name but not a file: the fetch fails.
    ASSERT_TRUE(QDir().mkpath(onServer()));
    run(server.password());
    EXPECT_TRUE(QFileInfo(onServer()).isDir());
    EXPECT_EQ(QDir(server.localPath(remote)).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(lines(folder() + "/z.txt").contains("1;05.03.2024;10:00:00;11;1;1;1;101;1;50.00;1.000;50.00"));
}

TEST_P(SalesFileFtp, AfterAFailedFetchTheNextRunWritesTheShiftsOntoTheServersCopy)
{
    ASSERT_TRUE(QDir().mkpath(onServer()));
    run(server.password());   // the fetch fails: the shift waits locally
    ASSERT_TRUE(QFile::exists(folder() + "/z.txt"));
    ASSERT_TRUE(QDir(onServer()).removeRecursively());
    kit::writeFile(onServer(), serverCopy);
    run(server.password());
    const QByteArray now = kit::readFile(onServer());
    EXPECT_TRUE(now.startsWith(serverCopy)) << now.constData();
    // The waiting shift and the shift of this run are both number 2, and it must still be written
    // once.
    EXPECT_EQ(now.count("1;05.03.2024;10:00:00;11;1;1;1;101;1;50.00;1.000;50.00\n"), 1) << now.constData();
    EXPECT_FALSE(QFile::exists(folder() + "/z.txt"));
    EXPECT_FALSE(QFile::exists(folder() + "/z.txt.pending"));
}

TEST_P(SalesFileFtp, AfterAFailedLoginTheLocalFileDoesNotReplaceTheServersCopy)
{
    kit::writeFile(onServer(), serverCopy);
    run(server.password() + "x");
    run(server.password());
    const QByteArray now = kit::readFile(onServer());
    EXPECT_TRUE(now.startsWith(serverCopy)) << now.constData();
    EXPECT_EQ(now.count("1;05.03.2024;10:00:00;11;1;1;1;101;1;50.00;1.000;50.00\n"), 1) << now.constData();
}

// Fault hook that fails the write of the waiting list with a full-disk error. Returning 0 lets
// other steps and files go on, so z.txt itself is still written.
int failPendingListWrite(AtomicFile::Step step, const QString &fileName)
{
    return step == AtomicFile::Step::Write && fileName.endsWith(QLatin1String(".pending")) ? ENOSPC : 0;
}

// The list of shifts that still wait for the server's copy is replaced whole
// or not at all: a write that fails keeps the old list, leaves nothing
// beside it and is reported.
TEST_P(SalesFileFtp, TheListOfWaitingShiftsIsReplacedWholeOrNotAtAll)
{
    kit::writeFile(onServer(), serverCopy);
    run(server.password() + "x");   // no login: shift 2 waits
    const QString pending = folder() + "/z.txt.pending";
    ASSERT_EQ(kit::readFile(pending), "2\n");
    AtomicFile::setFaultHook(&failPendingListWrite);
    try {
        run(server.password() + "x");
        // Not FAIL(), which would return at once and leave the fault hook set for later tests.
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(pending)) << e.what();
    }
    AtomicFile::setFaultHook(nullptr);
    EXPECT_EQ(kit::readFile(pending), "2\n");
    EXPECT_EQ(QDir(folder()).entryList({"z.txt*"}, QDir::Files | QDir::Hidden), QStringList({"z.txt", "z.txt.pending"}));
    // The disk is back: the shift still reaches the server once.
    run(server.password());
    EXPECT_EQ(kit::readFile(onServer()).count("1;05.03.2024;10:00:00;11;1;1;1;101;1;50.00;1.000;50.00\n"), 1);
    EXPECT_FALSE(QFile::exists(pending));
}

} // namespace

MIRVALT_DB_TEST_SUITE(SalesFile);
// GoogleTest treats a derived fixture as a suite of its own, so it needs its own line besides that
// of SalesFile.
MIRVALT_DB_TEST_SUITE(SalesFileFtp);
