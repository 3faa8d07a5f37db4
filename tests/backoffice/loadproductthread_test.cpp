/*
 * Runs the catalogue-loading thread against real folders, a test database and an FTP server, then
 * checks the files it leaves and the messages it reports. A test stores a channel with channel(),
 * puts flag, goods or command files into its folder and calls run(), which keeps an event loop
 * going until the thread object is destroyed. An enabled channel normally reports two ends, one
 * for the goods step and one for the command step, hence the pairs in the expectations. The thread
 * gets nothing from the test but a receiver, so whatever it has to know must be saved in Options
 * before run().
 */
#include "backoffice/loadproductthread.h"
#include "backofficetestkit.h"
#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/critical.h"
#include "core/settings/options.h"
#include "kit/files.h"
#include "kit/ftpserver.h"
#include "kit/waitfor.h"
#include "kit/xmlgolden.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace backofficetest;
using catalogtest::money;

namespace {

class LoadProductThread : public BackDBTest {
protected:
    // A return from the base SetUp ends that function alone, so its skip or failure has to be
    // asked for here before the database or the settings are touched.
    void SetUp() override
    {
        BackDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The clock stands at 23:00 on 5 March 2024, later than the sales these tests store, so no
        // sale lies in the future.
        DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 5), QTime(23, 0)));
        bread = goods("Хлеб", {"4601234567893"}, "101");
        Options->SetUseExchange(true);
        // The current shift for the requests: "n" and $$$CURSESSIONTRANSACTIONS are answered with
        // 7, $$$LASTSESSIONTRANSACTIONS with 6, one below it.
        Options->SetLastSmenaNumber(7);
    }
    // Channel n over this test's folder in the given formats.
    TExchangeParams channel(int n, int type)
    {
        TExchangeParams p;
        // Loading first keeps the stored values of the fields not set below. Saving at the end is
        // what makes the channel visible to the thread; the returned copy just gives the test its
        // paths.
        Options->LoadExchangeParams(n, p);
        const QString dir = folder() + QStringLiteral("/ch%1").arg(n);
        QDir().mkpath(dir);
        p.KKMNumber = 1;
        p.ExchangeType = type;
        p.ProductTypes = "111";
        p.FRNumber = 0;
        p.FlagFile = dir + "/flag.txt";
        // A mask, not a name: goods1.txt and goods2.txt match it, other.txt does not.
        p.SpravFile = dir + "/goods*.txt";
        p.ServiceFlagFile = dir + "/command.txt";
        p.ZFile = dir + "/report.txt";
        p.IgnoreClearFlag = false;
        Options->SaveExchangeParams(n, p);
        return p;
    }
    // One sale on shift n at the given moment.
    void sale(int smena, const QDateTime &at)
    {
        TCheck c;
        c.DocDate = at;
        c.Smena = smena;
        // Keeps the document numbers of different shifts apart: shift 3 gets 30, shift 4 gets 40.
        c.DocNumber = smena * 10;
        c.FRSerialNumber = "FR1";
        c.FNSerialNumber = "FN1";
        c.CheckType = ctSale;
        c.Status = csDone;
        c.FRPrinted = true;
        auto *row = new TCheckRow;
        kassa->LoadProduct(bread, row->Product);
        row->ProductType = ptNotAlcohol;
        row->ProductName = row->Product.ShortName;
        row->SetPrice(money("50.00"));
        row->SetQuantity(1);
        row->Order = 1;
        row->Department = 1;
        c.AddRow(row);
        // The payment equals the sum of the single row, 1 x 50.00, so the receipt is paid in full.
        c.PayList.AddPay(0, money("50.00"), -1);
        // ASSERT_TRUE returns from this helper alone. After a failed save the calling test goes
        // on, with the failure recorded.
        ASSERT_TRUE(kassa->SaveCheck(c, false));
    }
    // Starts a thread and keeps the event loop running until it is gone;
    // the end reports in the order received on this thread.
    QStringList run(std::function<void(TLoadProductThread *, const QString &)> onProgress = {})
    {
        QObject receiver;
        QStringList ends;
        auto *thread = new TLoadProductThread(&receiver);
        // Turns null when the thread object is destroyed. The progress callback therefore never
        // hands on a dangling pointer, and the check after the loop can tell a finished run from a
        // timeout.
        QPointer<TLoadProductThread> alive(thread);
        // Both callbacks are set before Start(), so that no early message is lost.
        thread->onKassaLoadEnd = [&](const QString &msg) { ends << msg; };
        thread->onKassaLoadProgress = [&](const QString &msg, double) {
            // The list is a member and run() does not empty it: messages of several runs in one
            // test pile up, and a test that looks for one run's messages clears it first.
            progress << msg;
            if (onProgress && alive)
                onProgress(alive, msg);
        };
        QEventLoop loop;
        // The loop has two ways out: the destruction of the thread object, or the timeout below,
        // which makes a stuck thread fail the test instead of hanging it.
        QObject::connect(thread, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(kit::WaitTimeoutMs, &loop, &QEventLoop::quit);
        thread->Start();
        loop.exec();
        EXPECT_FALSE(alive) << "the thread did not end";
        return ends;
    }
    // The shifts in an answer file: from the headers of the Shtrih-M format,
    // from the shift-closing records ("61", shift in field 6) of Frontol's.
    QList<int> shiftsIn(const QString &file, int type)
    {
        QList<int> shifts;
        // A missing file gives an empty list as well, so an expected {} does not tell a missing
        // answer from one without shifts.
        if (!QFile::exists(file))
            return shifts;
        // The first three bytes are skipped, the length of a UTF-8 byte order mark. Left in, they
        // would belong to the first line, and a "#" there would not compare equal.
        const QStringList l = QString::fromUtf8(kit::readFile(file).mid(3)).split('\n');
        for (int i = 0; i < l.size(); ++i) {
            // Indexes count from 0: the record type is f[3] and the shift f[5], which is why more
            // than five fields are required. In the other format the shift stands two lines below
            // a line holding just "#", and the bound on i + 2 keeps a cut-off header from reading
            // past the end.
            const QStringList f = l[i].split(';');
            if (type == 0 && l[i] == "#" && i + 2 < l.size())
                shifts << l[i + 2].toInt();
            else if (type != 0 && f.size() > 5 && f[3] == "61")
                shifts << f[5].toInt();
        }
        return shifts;
    }

    // Key of the product that sale() sells; 0 until SetUp has stored it.
    int bread = 0;
    QStringList progress;
};

// The two end messages. Failed stands alone when the goods step had nothing to load; after an
// error the same words are followed by a colon and the reason.
const QString Done = "Загрузка справочника завершена";
const QString Failed = "Ошибка загрузки справочника";

TEST_P(LoadProductThread, ASecondStartWhileTheLockIsHeldReportsOnceAndTouchesNothing)
{
    const TExchangeParams p = channel(1, 0);
    kit::writeFile(p.FlagFile, "");
    kit::writeFile(p.ServiceFlagFile, "n\n");
    std::atomic<bool> held{false}, done{false};
    std::thread other([&] {
        // Locked and unlocked on a separate thread, since a mutex has to be released by the thread
        // that took it and this one is busy in run().
        Critical->ExchangeCriticalSection.lock();
        held = true;
        while (!done)
            QThread::msleep(5);
        Critical->ExchangeCriticalSection.unlock();
    });
    // Without this wait run() could take the lock first and carry out the request.
    while (!held)
        QThread::msleep(5);
    const QStringList ends = run();
    // Released after the run has ended, so the single message cannot come from a run that waited
    // for the lock and then worked.
    done = true;
    other.join();
    EXPECT_EQ(ends, QStringList({"Ошибка загрузки справочника: Загрузка справочника уже выполняется"}));
    EXPECT_TRUE(QFile::exists(p.FlagFile));
    EXPECT_TRUE(QFile::exists(p.ServiceFlagFile));
    EXPECT_FALSE(QFile::exists(p.ZFile));
    EXPECT_FALSE(Options->KassaSpravLoading);
}

TEST_P(LoadProductThread, CommandFilesAnswerTheirShifts)
{
    // Shift n falls on 30 January plus n days, at noon: 1 on 31.01, 3 on 02.02, 4 on 03.02, 7 on
    // 06.02. The range 01.02 to 03.02 therefore holds 2, 3 and 4.
    for (int n = 1; n <= 7; ++n)
        sale(n, QDateTime(QDate(2024, 1, 30).addDays(n), QTime(12, 0)));   // shift 2 on 01.02.2024
    struct Case {
        int type;
        const char *text;
        QList<int> shifts;
        // Null means that just the shift numbers are compared, not the whole text of the answer.
        const char *golden = nullptr;
    };
    // A reversed range, a start of 0 and a non-number give no shifts, yet the request still counts
    // as handled. A range command followed by another command instead of its parameters is passed
    // over, and the second one is answered. For the dates, noon of 01.02 lies between 08:00 and
    // 20:00 but outside midnight to midnight of the same day, and 11:00 on 02.02 to 13:00 on 03.02
    // takes in the noons of shifts 3 and 4.
    const Case cases[] = {
        {0, "s\n3;5\n", {3, 4, 5}, "answer-shtrih-s.txt"},
        {0, "s\n5;3\n", {}},
        {0, "s\n0;2\n", {}},
        {0, "s\nx;2\n", {}},
        {0, "n\n", {7}},
        {0, "s\n$\ns\n1;1\n", {1}},                       // a "$" line is no parameter line
        {0, "s\n3;3\n\ns\n4;4\n", {4}},                   // the answer holds the last request
        {0, "d\n01.02.2024;01.02.2024\n08:00:00;20:00:00\n", {2}},
        {1, "$$$LASTSESSIONTRANSACTIONS\n", {6}},
        {1, "$$$CURSESSIONTRANSACTIONS\n", {7}},
        {1, "$$$TRANSACTIONSBYSESSIONSRANGE\n$$$CURSESSIONTRANSACTIONS\n", {7}},
        {1, "$$$TRANSACTIONSBYSESSIONSRANGE", {}},
        {0, "d\n01.02.2024;01.02.2024\n\n", {}},          // no times: midnight to midnight
        {1, "$$$TRANSACTIONSBYDATERANGE\n01.02.2024;03.02.2024\n", {2, 3, 4}, "answer-atol-daterange.txt"},
        {1, "$$$TRANSACTIONSBYDATETIMERANGE\n02.02.2024 11:00:00;03.02.2024 13:00:00\n", {3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TExchangeParams p = channel(1, c.type);
        // The answer of the previous case must go, or it would be read as this one's when the run
        // writes none.
        QFile::remove(p.ZFile);
        kit::writeFile(p.ServiceFlagFile, c.text);
        EXPECT_EQ(run(), QStringList({Failed, Done}));   // no flag file, then the answer
        EXPECT_FALSE(QFile::exists(p.ServiceFlagFile));
        EXPECT_EQ(shiftsIn(p.ZFile, c.type), c.shifts);
        if (c.golden)
            kit::ExpectGolden(QStringLiteral("tests/backoffice/golden/sales/") + c.golden, kit::readFile(p.ZFile));
    }
}

// A range up to the largest number is answered with the shifts there are,
// at once, saying so; the exchange lock is free after it.
TEST_P(LoadProductThread, AShiftRangeIsClampedToTheShiftsThereAre)
{
    for (int n = 1; n <= 7; ++n)
        sale(n, QDateTime(QDate(2024, 2, 1).addDays(n), QTime(12, 0)));
    // 2147483647 is the largest 32-bit signed number: it still parses as an int, but counting one
    // past it would overflow. The last case starts above shift 7, so nothing is left to clamp to
    // and the message names the last shift instead.
    const struct {
        int type;
        const char *text;
        QList<int> shifts;
        const char *said;
    } cases[] = {
        {0, "s\n1;2147483647\n", {1, 2, 3, 4, 5, 6, 7}, "Запрошены смены с 1 по 2147483647: выгружаются имеющиеся, с 1 по 7"},
        {1, "$$$TRANSACTIONSBYSESSIONSRANGE\n2;2147483647\n", {2, 3, 4, 5, 6, 7},
         "Запрошены смены с 2 по 2147483647: выгружаются имеющиеся, с 2 по 7"},
        {0, "s\n8;2147483647\n", {}, "Запрошены смены с 8 по 2147483647: таких смен нет, последняя смена 7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TExchangeParams p = channel(1, c.type);
        QFile::remove(p.ZFile);
        kit::writeFile(p.ServiceFlagFile, c.text);
        progress.clear();
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(run(), QStringList({Failed, Done}));
        // Asking each number up to 2^31-1 would keep the run past the 20 s
        // it is waited for; a loaded machine still ends well inside this.
        EXPECT_LT(took.elapsed(), 15000);
        EXPECT_TRUE(progress.contains(QString::fromUtf8(c.said))) << progress.join('|').toStdString();
        EXPECT_FALSE(QFile::exists(p.ServiceFlagFile));
        EXPECT_EQ(shiftsIn(p.ZFile, c.type), c.shifts);
        // Success shows that the run gave the lock back. It is released at once, or the run of the
        // next case would be refused.
        ASSERT_TRUE(Critical->ExchangeCriticalSection.tryLock());
        Critical->ExchangeCriticalSection.unlock();
    }
}

TEST_P(LoadProductThread, TheDateRangeCoversBothWholeDays)
{
    // The four sales sit on the edges of the range: the last second before 1 February is out, its
    // midnight is in, the last millisecond of 3 February is in, and midnight of 4 February is out.
    sale(1, QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
    sale(2, QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    sale(3, QDateTime(QDate(2024, 2, 3), QTime(23, 59, 59, 999)));
    sale(4, QDateTime(QDate(2024, 2, 4), QTime(0, 0)));
    const TExchangeParams p = channel(1, 1);
    kit::writeFile(p.ServiceFlagFile, "$$$TRANSACTIONSBYDATERANGE\n01.02.2024;03.02.2024\n");
    EXPECT_EQ(run(), QStringList({Failed, Done}));
    EXPECT_EQ(shiftsIn(p.ZFile, 1), QList<int>({2, 3}));
}

TEST_P(LoadProductThread, ACompleteCatalogueGoesWithItsFlagFileInBothFormats)
{
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type);
        const TExchangeParams p = channel(1, type);
        const QString dir = QFileInfo(p.FlagFile).path();
        // The same goods in both formats: type 1 opens with a command line, type 0 has bare rows.
        // The price of the first product has a decimal comma.
        const QByteArray a = type == 0 ? "1;;Вода;Вода;45,50\n" : "$$$ADDQUANTITY\n1;;Вода;Вода;45,50\n";
        const QByteArray b = type == 0 ? "2;;Сок;Сок;60\n" : "$$$ADDQUANTITY\n2;;Сок;Сок;60\n";
        kit::writeFile(dir + "/goods1.txt", a);
        kit::writeFile(dir + "/goods2.txt", b);
        // A valid goods row under a name outside the mask: it has to survive the run.
        kit::writeFile(dir + "/other.txt", a);
        kit::writeFile(p.FlagFile, "");
        // Emptied so that a value found after the run was written by that run.
        Options->WriteString("KASSA", "LastExchangeDate", "");
        progress.clear();
        // No command file exists here, and the second end is still Done: having no request is not
        // an error.
        EXPECT_EQ(run(), QStringList({Done, Done}));
        EXPECT_FALSE(QFile::exists(p.FlagFile));
        EXPECT_FALSE(QFile::exists(dir + "/goods1.txt"));
        EXPECT_FALSE(QFile::exists(dir + "/goods2.txt"));
        EXPECT_TRUE(QFile::exists(dir + "/other.txt"));
        EXPECT_EQ(countOf("select count(*) from Products where ExchangeCod in ('1', '2')"), 2);
        EXPECT_TRUE(progress.contains("Загружаем файл: " + dir + "/goods1.txt"));
        EXPECT_FALSE(Options->ReadString("KASSA", "LastExchangeDate", "").isEmpty());
        // Removes the goods of the first pass, so that the count of 2 in the second can come from
        // its own load alone.
        kassa->KassaDatabase.exec("delete from Products where ExchangeCod in ('1', '2')");
    }
    // A flag file whose mask matches nothing stays.
    const TExchangeParams p = channel(1, 0);
    // The runs above have removed both goods files and other.txt does not match, so this flag file
    // stands without goods.
    kit::writeFile(p.FlagFile, "");
    EXPECT_EQ(run(), QStringList({Failed, Done}));
    EXPECT_TRUE(QFile::exists(p.FlagFile));
}

TEST_P(LoadProductThread, ChannelTwoRunsOnlyBehindChannelOne)
{
    const TExchangeParams second = channel(2, 0);
    kit::writeFile(second.ServiceFlagFile, "n\n");
    Options->SetUseExchange2(true);
    Options->SetUseExchange(false);
    // With channel 1 off there is no end message at all, although channel 2 is on and has a
    // request waiting.
    EXPECT_EQ(run(), QStringList());
    EXPECT_TRUE(QFile::exists(second.ServiceFlagFile));
    Options->SetUseExchange(true);
    channel(1, 0);
    // Two ends from either channel: goods not found, then the requests done.
    EXPECT_EQ(run(), QStringList({Failed, Done, Failed, Done}));
    EXPECT_FALSE(QFile::exists(second.ServiceFlagFile));
    EXPECT_TRUE(QFile::exists(second.ZFile));
}

TEST_P(LoadProductThread, TerminationAskedFromTheProgressKeepsTheFlagFile)
{
    const TExchangeParams p = channel(1, 0);
    const QString dir = QFileInfo(p.FlagFile).path();
    QByteArray text;
    // The interruption is asked for on this thread, from a progress message, while the load runs
    // on its own. With a short file the load could finish first and the first end would be Done.
    for (int i = 1; i <= 20000; ++i)
        text += QByteArray::number(i) + ";;Товар;Товар;10\n";
    kit::writeFile(dir + "/goods1.txt", text);
    kit::writeFile(p.FlagFile, "");
    kit::writeFile(p.ServiceFlagFile, "n\n");
    const QStringList ends = run([](TLoadProductThread *thread, const QString &) { thread->requestInterruption(); });
    // The goods step ends as failed and the command step reports the interruption, so the request
    // is left unanswered along with the goods.
    EXPECT_EQ(ends, QStringList({Failed, "Ошибка загрузки справочника: Загрузка прервана"}));
    EXPECT_TRUE(QFile::exists(p.FlagFile));
    EXPECT_TRUE(QFile::exists(dir + "/goods1.txt"));
    EXPECT_TRUE(QFile::exists(p.ServiceFlagFile));
}

// The same fixture under a suite name of its own, so that its dialects can be chosen apart from
// the base suite.
class LoadProductThreadFault : public LoadProductThread {};

TEST_P(LoadProductThreadFault, AReaderErrorKeepsItsFileAndTheFlagFile)
{
    const TExchangeParams p = channel(1, 1);
    const QString dir = QFileInfo(p.FlagFile).path();
    kit::writeFile(dir + "/goods1.txt", "$$$ADDQUANTITY\n1;;А;А;10\n2;;Б;Б;10\n");
    kit::writeFile(p.FlagFile, "");
    kit::writeFile(p.ServiceFlagFile, "$$$CURSESSIONTRANSACTIONS\n");
    refuseInsert("Products", 2);
    const QStringList ends = run();
    ASSERT_EQ(ends.size(), 1) << ends.join(" | ").toStdString();
    EXPECT_TRUE(ends[0].startsWith("Ошибка загрузки справочника: ")) << ends[0].toStdString();
    // The prefix has to appear once; an error wrapped again on its way up would carry it twice.
    EXPECT_EQ(ends[0].count("Ошибка загрузки справочника"), 1) << ends[0].toStdString();
    EXPECT_TRUE(QFile::exists(p.FlagFile));
    EXPECT_TRUE(QFile::exists(dir + "/goods1.txt"));
    EXPECT_TRUE(QFile::exists(p.ServiceFlagFile));   // the run ended before the requests
    // The row read before the refused insert stays in the table while its file is kept whole, so a
    // later run over that file meets the same row again.
    EXPECT_EQ(countOf("select count(*) from Products where ExchangeCod = '1'"), 1);
    EXPECT_FALSE(Options->KassaSpravLoading);
}

class LoadProductThreadFtp : public LoadProductThread {
protected:
    void SetUp() override
    {
        LoadProductThread::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KIT_REQUIRE_FTP(server);
        remote = server.makeTestFolder();
        // A sale in shift 7, the current one, gives the "n" request something to answer with.
        sale(7, QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    }
    TExchangeParams ftpChannel(const QString &password)
    {
        TExchangeParams p = channel(1, 0);
        p.SendFTP = true;
        p.FTPHost = server.host();
        p.FTPPort = server.port();
        p.FTPPath = remote;
        p.FTPUser = server.user();
        p.FTPPass = password;
        // channel() has already saved the parameters without FTP, so the changed copy must be
        // saved again for the thread to see it.
        Options->SaveExchangeParams(1, p);
        kit::writeFile(p.ServiceFlagFile, "n\n");
        return p;
    }

    kit::FtpServer server;
    QString remote;
};

TEST_P(LoadProductThreadFtp, TheAnswerIsUploadedAndAFailedUploadKeepsTheRequest)
{
    // Wrong by one added letter. The same string is then searched for in the error, which must not
    // show the password.
    const QString secret = server.password() + "x";
    TExchangeParams p = ftpChannel(secret);
    QStringList ends = run();
    ASSERT_EQ(ends.size(), 2);
    EXPECT_TRUE(ends[1].startsWith("Ошибка загрузки справочника: ")) << ends[1].toStdString();
    EXPECT_FALSE(ends[1].contains(secret));
    EXPECT_TRUE(QFile::exists(p.ServiceFlagFile));   // asked again on the next run
    EXPECT_FALSE(QFile::exists(server.localPath(remote + "/report.txt")));

    // Stores the right password and writes the command file afresh, so this run does not depend on
    // the one kept above.
    p = ftpChannel(server.password());
    EXPECT_EQ(run(), QStringList({Failed, Done}));
    EXPECT_FALSE(QFile::exists(p.ServiceFlagFile));
    EXPECT_EQ(kit::readFile(server.localPath(remote + "/report.txt")), kit::readFile(p.ZFile));
    // One file in the remote folder: neither the failed attempt nor the upload leaves anything
    // beside the report.
    EXPECT_EQ(QDir(server.localPath(remote)).entryList(QDir::Files), QStringList({"report.txt"}));
}

} // namespace

MIRVALT_DB_TEST_SUITE(LoadProductThread);
MIRVALT_DB_TEST_SUITE(LoadProductThreadFtp);
// Instantiated by hand for SQLite alone, unlike the two suites above.
INSTANTIATE_TEST_SUITE_P(SQLite, LoadProductThreadFault, testing::Values(db::Dialect::SQLite), kit::dialectName);
