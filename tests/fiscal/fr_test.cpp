/*
 * Exercises a single register: the base TFR, the CreateFR factory and the virtual register TNonFR.
 * The fixture's SettingsScope backs the global Options, and tests that depend on stored register
 * parameters save them before constructing the register. Receipts saved by a register go to the
 * installed check store, which RecordingCheckStore captures. The kill test starts this same
 * program as a child limited to VirtualShiftChild, hands it the settings path through an
 * environment variable, and compares the shift numbers it printed with those left in the settings
 * file.
 */
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/fr.h"
#include "fiscal/nonfr.h"
#include "fiscaltestsupport.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <random>

using fiscaltest::money;
using fiscaltest::row;

namespace {

class FRTest : public testing::Test {
protected:
    kit::SettingsScope settings;

    // Loads the stored parameters first and changes only SNO, so the register's other settings
    // survive the save.
    void setRegisterSNO(int n, int8_t sno)
    {
        TFRParams p;
        Options->LoadFrParams(n, p);
        p.SNO = sno;
        Options->SaveFrParams(n, p);
    }
};

TEST_F(FRTest, BaseStatusAndSlots)
{
    TFR fr(1);
    fr.UpdateFRStatus(false);
    EXPECT_FALSE(fr.Status.isFiscal);
    EXPECT_TRUE(fr.Status.isFNPresent);
    EXPECT_TRUE(fr.Status.SessionOpened);
    EXPECT_EQ(fr.Status.SessionNumber, 1);
    EXPECT_EQ(fr.Status.CheckNumber, 1);
    EXPECT_TRUE(fr.Status.KKMDateTime.isValid());
    EXPECT_EQ(fr.Status.GetFirstSNO(), -1);
    EXPECT_FALSE(fr.Status.isMultiSNO());
    // Set in the order 2, then 1: GetFirstSNO must answer 1, the lowest registered system and not
    // the earliest one set.
    fr.Status.SetSNO(2, true);
    fr.Status.SetSNO(1, true);
    EXPECT_EQ(fr.Status.GetFirstSNO(), 1);
    EXPECT_TRUE(fr.Status.isMultiSNO());
    // -1 means "no tax system", so registering it must leave no trace in the status.
    fr.Status.SetSNO(-1, true);
    EXPECT_FALSE(fr.Status.isRegisteredToSNO(-1));

    EXPECT_FALSE(fr.PrintQR(false));
    EXPECT_TRUE(fr.PrintString(QStringLiteral("x"), true));
    EXPECT_TRUE(fr.PrintHeader());
    EXPECT_TRUE(fr.OpenSession());
    EXPECT_TRUE(fr.NewDocument());
    EXPECT_TRUE(fr.ContinuePrint());
    QString err;
    EXPECT_TRUE(fr.SendCRPT(*fr.Check, false, err));
    EXPECT_TRUE(fr.GetLastError().isEmpty());
    EXPECT_TRUE(fr.PrintNonFiscalCheck(*fr.Check, nfCheque, QString()));
    // The base class reports success for printing and sessions although no device is connected, so
    // a true result above proves no hardware.
    EXPECT_FALSE(fr.Connected());
}

TEST_F(FRTest, PrintCheckGivesTheRegistersTaxSystemOnlyToACheckWithout)
{
    setRegisterSNO(1, 2);
    TFR fr(1);
    TCheck none, own;
    own.SNO = 5;
    EXPECT_TRUE(fr.PrintCheck(none));
    EXPECT_TRUE(fr.PrintCheck(own));
    EXPECT_EQ(none.SNO, 2);
    EXPECT_EQ(own.SNO, 5);
}

TEST_F(FRTest, MultiSNOCheck)
{
    // A row with -1 falls back to the register's system 2. That is why {-1, 2} counts as one
    // system in either order, while {1, 2} counts as two.
    setRegisterSNO(1, 2);
    struct Case {
        std::vector<int> rows;   // product SNO per row; 100 + sno marks a deleted row
        int8_t checkSNO;
        bool expected;
    } cases[] = {
        {{1, 101, 102}, -1, false},   // one live row and deleted ones
        {{-1, 2}, -1, false},
        {{2, -1}, -1, false},
        {{1, 2}, -1, true},
        {{1, 102, 1}, -1, false},
        {{1, 2}, 1, false},           // the check has a tax system of its own
    };
    for (const Case &c : cases) {
        TFR fr(1);
        fr.Check->SNO = c.checkSNO;
        for (int s : c.rows) {
            // Decodes the table: 102 gives a deleted row of system 2, while -1 and 2 pass through
            // as live rows.
            auto r = row("10.00", 1, int8_t(s >= 100 ? s - 100 : s));
            r->Deleted = s >= 100;
            fr.Check->AddRow(r.release());
        }
        EXPECT_EQ(fr.isMultiSNOCheck(), c.expected) << c.rows.size() << " rows, check SNO " << int(c.checkSNO);
    }
}

TEST_F(FRTest, NDSCheck)
{
    // Systems 0 and 4 carry NDS here. The check's own system decides when it has one, so 4 on a
    // register with 2 is true; with -1 the registered system decides.
    struct Case {
        int8_t checkSNO;
        int registered;
        bool expected;
    } cases[] = {
        {1, 0, false}, {-1, 4, true}, {-1, 0, true}, {-1, 1, false}, {0, 1, true}, {4, 2, true}, {2, 0, false},
    };
    for (const Case &c : cases) {
        TFR fr(1);
        fr.Status.SetSNO(c.registered, true);
        TCheck check;
        check.SNO = c.checkSNO;
        EXPECT_EQ(fr.isNDSCheck(check), c.expected) << int(c.checkSNO) << " on " << c.registered;
    }
}

TEST_F(FRTest, SplitCheckRows)
{
    std::vector<std::unique_ptr<TCheckRow>> in;
    in.push_back(row("10.00", 3));   // no discount sum: copied whole
    auto discounted = row("10.00", 3);
    // 29.90 / 3 is 9.9667, and 3 x 9.97 would give 29.91. Two pieces can be exact, for example 2 x
    // 9.97 + 1 x 9.96 = 29.90; the test fixes only that their quantities add up to 3.
    discounted->SetDiscountSumma(money("0.10"));   // 29.90 is not 3 x 9.97
    in.push_back(std::move(discounted));
    auto small = row("10.00", 1);
    // One unit at 9.98 is exact already, so a discount alone does not cause a split.
    small->SetDiscountSumma(money("0.02"));
    in.push_back(std::move(small));
    auto gone = row("5.00", 2);
    gone->Deleted = true;
    in.push_back(std::move(gone));

    std::vector<std::unique_ptr<TCheckRow>> out;
    EXPECT_TRUE(TFR::SplitCheckRows(in, out));
    // the input is left as it was
    EXPECT_EQ(in[1]->Quantity(), 3);
    EXPECT_EQ(in[1]->DiscountSumma(), money("0.10"));
    for (const auto &r : out)
        EXPECT_FALSE(r->Deleted);
    // Four input rows give four output rows only by coincidence: the deleted one is dropped and
    // the discounted one becomes two. The assertion stops the test before the indexing below could
    // run past the end.
    ASSERT_EQ(out.size(), 4u);   // whole, two pieces, the small row unsplit
    EXPECT_EQ(out[0]->Quantity(), 3);
    EXPECT_EQ(out[1]->Quantity() + out[2]->Quantity(), 3);
    EXPECT_EQ(out[3]->Quantity(), 1);
    EXPECT_EQ(out[3]->DiscountSumma(), money("0.02"));

    std::vector<std::unique_ptr<TCheckRow>> plain, out2;
    plain.push_back(row("10.00", 3));
    plain.push_back(row("1.99", 7));
    // False means that no row had to be split; the output is still filled with both rows, so a
    // caller can use it either way.
    EXPECT_FALSE(TFR::SplitCheckRows(plain, out2));
    EXPECT_EQ(out2.size(), 2u);
}

TEST_F(FRTest, PadINN)
{
    // Ten digits are filled up to twelve characters with trailing spaces; twelve digits stay
    // unchanged.
    EXPECT_EQ(TFR::PadINN(QStringLiteral("1234567890")), QStringLiteral("1234567890  "));
    EXPECT_EQ(TFR::PadINN(QStringLiteral("123456789012")), QStringLiteral("123456789012"));
}

TEST_F(FRTest, NewCheckTakesTheLastStatusSerials)
{
    Options->SetKassaNumber(7);
    TFR fr(2);
    // No status has supplied serials yet, so the new check's serial is empty, while the cash desk
    // and register numbers are already filled in.
    fr.NewCheck();
    EXPECT_TRUE(fr.Check->FRSerialNumber.isEmpty());
    EXPECT_EQ(fr.Check->KassaNumber, 7);
    EXPECT_EQ(fr.Check->FRNumber, 2);
    fr.Status.FRSerial = {QStringLiteral("S1"), QStringLiteral("F1")};
    // Serials are copied when a check is created, hence the second NewCheck after the status
    // changes.
    fr.NewCheck();
    EXPECT_EQ(fr.Check->FRSerial.FRSerialNumber, QStringLiteral("S1"));
    EXPECT_EQ(fr.Check->FNSerialNumber, QStringLiteral("F1"));
}

TEST_F(FRTest, CancelAndLayOffStoreTheCheck)
{
    kit::RecordingCheckStore store;
    TFR fr(1);
    fr.CancelCheck();
    fr.NewCheck();
    fr.LayOffCheck();
    ASSERT_EQ(store.saved.size(), 2u);
    EXPECT_EQ(store.saved[0].status, csCanceled);
    EXPECT_EQ(store.saved[1].status, csLayOff);
    EXPECT_FALSE(store.saved[1].onlyStatus);
    TCheck other;
    // SaveCheck must hand the store's refusal back to the caller, and must save the check it is
    // given instead of the register's own.
    store.result = false;
    EXPECT_FALSE(fr.SaveCheck(true, &other));
    EXPECT_EQ(store.saved.back().check, &other);
}

TEST_F(FRTest, WithoutAStoreNothingPassesForStored)
{
    TFR fr(1);
    EXPECT_FALSE(fr.SaveCheck(false));
}

// ---- the factory

TEST_F(FRTest, CreateFR)
{
    TFRParams p;
    Options->LoadFrParams(3, p);
    p.FRType = frATOL;
    Options->SaveFrParams(3, p);
    Options->SetUseFR(true);
    // Register 3 comes out virtual although ATOL is stored for it and hardware use is on.
    auto fr3 = CreateFR(3);
    EXPECT_NE(dynamic_cast<TNonFR *>(fr3.get()), nullptr);
    EXPECT_EQ(fr3->FRParams.FRNumber, 3);

    Options->LoadFrParams(1, p);
    p.FRType = frShtrih;
    Options->SaveFrParams(1, p);
    std::unique_ptr<TFR> fr;
    try {
        // The out-parameter form must leave the pointer null when it throws, so the caller never
        // holds a half-made register.
        CreateFR(fr, 1);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Неподдерживаемый тип ФР"));
    }
    EXPECT_EQ(fr, nullptr);

    p.FRType = frVirtual;
    Options->SaveFrParams(1, p);
    CreateFR(fr, 1);
    EXPECT_NE(dynamic_cast<TNonFR *>(fr.get()), nullptr);

    p.FRType = frShtrih;
    Options->SaveFrParams(1, p);
    // Two separate routes to virtual registers: the first pass turns hardware use off, the second
    // turns it on together with crash mode. The stored type would throw on register 1 otherwise,
    // and the made register reports frVirtual instead of it.
    for (bool crash : {false, true}) {
        Options->SetUseFR(crash);
        Options->SetCrashMode(crash);
        for (int n : {1, 2, 3}) {
            auto made = CreateFR(n);
            ASSERT_NE(dynamic_cast<TNonFR *>(made.get()), nullptr) << n;
            EXPECT_EQ(made->FRParams.FRType, frVirtual);
            EXPECT_EQ(made->FRParams.FRNumber, n);
        }
    }
}

// ---- the virtual register

TEST_F(FRTest, FreshVirtualRegister)
{
    TNonFR fr1(1), fr3(3);
    fr1.UpdateFRStatus(false);
    fr3.UpdateFRStatus(false);
    EXPECT_EQ(fr1.Status.SessionNumber, 1);
    EXPECT_EQ(fr1.Status.CheckNumber, 1);
    EXPECT_EQ(fr1.Status.FRSerial.FRSerialNumber, QStringLiteral("Виртуальная касса № 1"));
    EXPECT_EQ(fr3.Status.FRSerial.FRSerialNumber, QStringLiteral("Виртуальная касса № 3"));
    EXPECT_EQ(fr1.Status.FRSerial.FNSerialNumber, QStringLiteral("-"));
    QStringList info;
    EXPECT_TRUE(fr1.GetDeviceInfo(info).isEmpty());
    EXPECT_EQ(info, QStringList{QStringLiteral("Без использования фискального регистратора")});
}

TEST_F(FRTest, VirtualShiftAdvancesAndReachesTheFile)
{
    TNonFR fr(1);
    // The status shows the number of the next check, so 4 on file reads as 5.
    Options->SetLastCheckNumber(4);
    fr.UpdateFRStatus(false);
    EXPECT_EQ(fr.Status.CheckNumber, 5);
    // Z moves the shift from 1 to 2 and resets the check counter, so the next check is 1 again.
    fr.Z();
    fr.UpdateFRStatus(false);
    EXPECT_EQ(fr.Status.SessionNumber, 2);
    EXPECT_EQ(fr.Status.CheckNumber, 1);
    EXPECT_TRUE(fr.OpenSession());   // even with the shift open
    // both counters are on file, as after a restart
    TOptions &reopened = settings.reopen();
    EXPECT_EQ(reopened.LastSmenaNumber(), 3);
    EXPECT_EQ(reopened.LastCheckNumber(), 0);
}

TEST_F(FRTest, VirtualPrintCheckOnRegister3)
{
    setRegisterSNO(3, 5);
    TNonFR fr(3);
    TCheck c;
    EXPECT_TRUE(fr.PrintCheck(c));
    EXPECT_EQ(c.SNO, 5);
}

// A crash at any moment never takes the shift number back or issues one twice.
// The register runs in a child process (this program again, in the child
// test below) that is killed with SIGKILL at seeded random moments.
TEST_F(FRTest, VirtualShiftSurvivesKill9)
{
    std::mt19937 random(20261227);
    // Counting starts from the number on file, so the first child must print the one after it.
    int issuedMax = Options->LastSmenaNumber();
    int total = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIRVALT_SHIFT_CHILD"), settings.settingsPath());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=VirtualShiftChild.*")});
        ASSERT_TRUE(child.waitForStarted());
        // run until the first shifts are issued, then a random while longer
        QByteArray out;
        while (!out.contains("SHIFT ") && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        QThread::msleep(unsigned(std::uniform_int_distribution<int>(1, 40)(random)));
        child.kill();
        child.waitForFinished();
        // A normal exit would mean that the child skipped its loop or ran out of it, and the kill
        // tested nothing.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        // Lines written before the kill can still wait in the pipe; leaving them unread would look
        // like missing numbers.
        out += child.readAllStandardOutput();
        int last = issuedMax;
        for (const QByteArray &line : out.split('\n')) {
            // Without the closing semicolon, "SHIFT 123;" cut to "SHIFT 12" would be read as shift
            // 12.
            if (!line.startsWith("SHIFT ") || !line.endsWith(';'))
                continue;   // a line cut by the kill
            // Drops the six-character prefix and the semicolon: "SHIFT 12;" has 9 characters, so 2
            // are taken from position 6.
            const int n = line.mid(6, line.size() - 7).toInt();
            EXPECT_EQ(n, last + 1) << "round " << round;   // each number issued once, in order
            last = n;
            ++total;
        }
        TOptions &o = settings.reopen();
        EXPECT_GE(o.LastSmenaNumber(), last) << "round " << round;
        // The kill may fall between the save and the print, so the file may be one ahead of the
        // last printed number, but not behind it.
        EXPECT_LE(o.LastSmenaNumber(), last + 1) << "round " << round;
        // Continue from the file and not from the last line: if 41 was printed and 42 is on file,
        // the next child prints 43.
        issuedMax = o.LastSmenaNumber();
    }
    EXPECT_GT(total, 0);
}

TEST(VirtualShiftChild, Loop)
{
    const QString path = qEnvironmentVariable("MIRVALT_SHIFT_CHILD");
    // In an ordinary run of the whole suite the variable is unset, and the loop must not start.
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of VirtualShiftSurvivesKill9";
    TOptions options(path, EncryptedFile::keyFromText(kit::testKeyHex()));
    TOptions *old = Options;
    Options = &options;
    TNonFR fr(1);
    // Both calls advance the shift by one, so alternating them tests the two ways of issuing a
    // number. The bound lets a child that nobody kills end by itself.
    for (unsigned i = 0; i < 100000; ++i) {
        if (i % 2)
            fr.Z();
        else
            fr.OpenSession();
        // on file by now
        std::printf("SHIFT %d;\n", Options->LastSmenaNumber());
        // Standard output into a pipe is buffered; unflushed lines would die with the process and
        // show up as gaps in the parent.
        std::fflush(stdout);
    }
    // options is a local object, so the global pointer must be put back before it is destroyed.
    Options = old;
}

} // namespace
