/*
 * Checks how receipts are grouped into shifts: which shift number is last, which shift is due for
 * sending, and which stale receipts a sweep cancels or deletes. The clock is fixed at `Now` for
 * each test, and ages are given relative to it, so the 48 hour limits can be probed from both
 * sides. Receipts are made by `store`, and columns it does not set are written by SQL. A register
 * is addressed by a pair of serials, its own and that of the fiscal storage, and many checks are
 * about what an empty half of the pair means.
 */
#include "catalogtestsupport.h"
#include "core/datetimeutils.h"

using catalogtest::money;

namespace {

const QDateTime Now(QDate(2025, 3, 10), QTime(12, 0));

class SmenaTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        DateTimeUtils::SetTestNow(Now);
    }
    void TearDown() override
    {
        // The fixed time is process wide, so it has to be taken back here or later tests would go
        // on running in March 2025.
        DateTimeUtils::SetTestNow(QDateTime());
        catalogtest::KassaDBTest::TearDown();
    }
    // Saves a receipt with a single row at 100 and returns the key the save gave it, which the
    // tests use to follow that receipt.
    int store(int smena, int number, TCheckStatus status, const QDateTime &date, const QString &fr = "FR1",
              const QString &fn = "FN1")
    {
        TCheck c;
        c.Smena = smena;
        c.DocNumber = number;
        c.Status = status;
        c.DocDate = date;
        c.FRSerialNumber = fr;
        c.FNSerialNumber = fn;
        auto *row = new TCheckRow;
        row->Product.ShortName = "Товар";
        row->SetPrice(money("100"));
        c.AddRow(row);
        kassa->SaveCheck(c, false);
        return c.Cod;
    }
    int status(int cod) { return count(QStringLiteral("select StatusCod from CheckData where Cod = %1").arg(cod)); }
};

TEST_P(SmenaTest, NoReceipts)
{
    const TFRSerial any;
    QDateTime date = Now;
    // Each call has its own answer for no data: the last shift is 1, the shifts by date and the
    // last number are 0, and the unsent shift is -1 with `date` left as it was.
    EXPECT_EQ(kassa->GetLastSmenaNum(any), 1);
    EXPECT_EQ(kassa->GetStartSmenaNumOnDate(any, Now), 0);
    EXPECT_EQ(kassa->GetEndSmenaNumOnDate(any, Now), 0);
    EXPECT_EQ(kassa->GetLastSmenaCheck(any, 1), 0);
    EXPECT_EQ(kassa->GetUnsendedSmena(date, any), -1);
    EXPECT_EQ(date, Now);
    EXPECT_EQ(kassa->GetLayOffChecksDays(), 0);
    std::vector<TFRSerial> list;
    EXPECT_FALSE(kassa->GetFRSerialList(list));
}

TEST_P(SmenaTest, NumbersPerRegister)
{
    store(4, 1, csDone, Now.addDays(-3));
    store(5, 9, csDone, Now.addDays(-1));
    store(8, 2, csDone, Now.addDays(-1), "FR2", "FN2");
    store(2, 5, csDone, Now.addDays(-1), "", "");
    EXPECT_EQ(kassa->GetLastSmenaNum({"FR1", ""}), 5);
    EXPECT_EQ(kassa->GetLastSmenaNum({"", "FN2"}), 8);   // the fiscal storage alone
    EXPECT_EQ(kassa->GetLastSmenaNum({}), 8);
    // The date lies between shift 4, three days old, and shift 5, one day old. The start is the
    // first shift after it and the end is the last one before it, so the start is the larger
    // number here.
    EXPECT_EQ(kassa->GetStartSmenaNumOnDate({"FR1", "FN1"}, Now.addDays(-2)), 5);
    EXPECT_EQ(kassa->GetEndSmenaNumOnDate({"FR1", "FN1"}, Now.addDays(-2)), 4);
    EXPECT_EQ(kassa->GetLastSmenaCheck({"FR1", ""}, 5), 9);
    EXPECT_EQ(kassa->GetLastSmenaCheck({"", ""}, 5), 9);   // an empty serial means every register
    EXPECT_EQ(kassa->GetLastSmenaCheck({"", ""}, 2), 5);
    // FR2 has receipts in shift 8 only, so the number 5 from the receipt without serials is not
    // taken for it.
    EXPECT_EQ(kassa->GetLastSmenaCheck({"FR2", ""}, 2), 0);
    std::vector<TFRSerial> list;
    kassa->GetArhivFRSerialList(list);
    // Three pairs of serials are stored, but the receipt with both serials empty makes no entry.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].FRSerialNumber, "FR1");
    EXPECT_EQ(list[1].FNSerialNumber, "FN2");
}

TEST_P(SmenaTest, AShiftsLastReceiptNumberIsTheLargestOverEveryRegister)
{
    // Numbers 6-12 of shift 7 must not be handed out again after "Номер смены".
    store(7, 5, csDone, Now.addDays(-1), "", "");
    store(7, 12, csDone, Now.addDays(-1), "VIRT-2", "");
    store(8, 30, csDone, Now, "VIRT-2", "");
    // Shift 7 has the numbers 5 and 12 on different registers, and the larger wins. Number 30
    // belongs to shift 8 and must not leak in.
    EXPECT_EQ(kassa->GetLastSmenaCheck({}, 7), 12);
    EXPECT_EQ(kassa->GetLastSmenaCheck({"VIRT-2", "FN-other"}, 7), 12);   // the storage serial is not asked
}

TEST_P(SmenaTest, AShiftIsDueAfterFortyEightHoursUntilSent)
{
    const TFRSerial fr{"FR1", ""};
    store(3, 1, csDone, Now.addSecs(-47 * 3600));
    // An open receipt does not make a shift due: this one is 60 hours old, past the limit, and the
    // first check still gives -1.
    store(3, 2, csNew, Now.addSecs(-60 * 3600));
    QDateTime date;
    EXPECT_EQ(kassa->GetUnsendedSmena(date, fr), -1);
    // Only the clock moves. The done receipt goes from 47 to 49 hours old and so crosses the limit
    // without being touched.
    DateTimeUtils::SetTestNow(Now.addSecs(2 * 3600));   // the receipt is 49 hours old
    EXPECT_EQ(kassa->GetUnsendedSmena(date, fr), 3);
    EXPECT_EQ(date, Now.addSecs(-47 * 3600));
    EXPECT_EQ(kassa->GetUnsendedSmena(date, {"", "FN1"}), 3);
    EXPECT_EQ(kassa->GetUnsendedSmena(date, {"FR2", ""}), -1);
    // Marked with both serials, then looked up by the register alone: the mark must be found by
    // either form.
    kassa->MarkSmenaAsSended(3, {"FR1", "FN1"}, true);
    EXPECT_EQ(kassa->GetUnsendedSmena(date, fr), -1);
    EXPECT_TRUE(kassa->isSmenaSendedOffice(3, {"FR1", "FN1"}));
    kassa->MarkSmenaAsSended(3, {"FR1", "FN1"}, false);   // the same row again
    EXPECT_EQ(count("select count(*) from Smena"), 1);
    EXPECT_EQ(kassa->GetUnsendedSmena(date, fr), 3);
    kassa->MarkSmenaAsSended(3, {"FR1", "FN1"}, true);
    // The serial given here is not the one of shift 3, yet its mark is cleared too and the shift
    // is due again.
    kassa->MarkAllSmenaAsUnSended({"", "other"});
    EXPECT_EQ(kassa->GetUnsendedSmena(date, fr), 3);

    EXPECT_FALSE(kassa->isSmenaSendedEGAIS(3, fr));
    kassa->MarkSmenaAsSendedEGAIS(3, {"FR1", "FN1"});
    EXPECT_TRUE(kassa->isSmenaSendedEGAIS(3, fr));
    EXPECT_FALSE(kassa->isSmenaSendedEGAIS(3, {"FR2", ""}));
}

TEST_P(SmenaTest, SweepsOfDeferredOpenAndTaskReceipts)
{
    // The sent receipt stays deferred through every sweep below. It still counts as deferred, and
    // being the oldest it gives the 5 days.
    const int sentLayOff = store(1, 1, csLayOff, Now.addDays(-5));
    kassa->KassaDatabase.exec("update CheckData set Sended = :S where Cod = :C", {{"S", true}, {"C", sentLayOff}});
    const int layOff = store(1, 2, csLayOff, Now.addDays(-2));
    const int oldNew = store(1, 3, csNew, Now.addSecs(-49 * 3600));
    const int youngNew = store(1, 4, csNew, Now.addSecs(-47 * 3600));
    EXPECT_EQ(kassa->GetLayOffChecksCount(), 2);
    EXPECT_EQ(kassa->GetLayOffChecksDays(), 5);
    const int paidLayOff = store(1, 6, csLayOff, Now.addDays(-1));
    const int cashLayOff = store(1, 7, csLayOff, Now.addDays(-1));
    const QString pay = QStringLiteral("insert into CheckPayTypes(CheckCod, PayMethod, Summa, Paid) values (:C, :M, 100, :P)");
    kassa->KassaDatabase.exec(pay, {{"C", paidLayOff}, {"M", 2}, {"P", true}});   // the card is charged
    kassa->KassaDatabase.exec(pay, {{"C", cashLayOff}, {"M", 1}, {"P", false}});
    // Two receipts become cancelled here, the plain one and the one with an unpaid cash line, so
    // the 1 returned is not the number of cancelled receipts. The one with a paid line is left
    // alone, as cancelling it would lose track of money already taken.
    EXPECT_EQ(kassa->CancelLayOffChecks(), 1);
    EXPECT_EQ(status(sentLayOff), csLayOff);
    EXPECT_EQ(status(layOff), csCanceled);
    EXPECT_EQ(status(paidLayOff), csLayOff);
    EXPECT_EQ(status(cashLayOff), csCanceled);
    // The limit for open receipts is 48 hours as well: the one of 49 hours is cancelled, the one
    // of 47 stays open.
    kassa->DeleteOldNewCheck();
    EXPECT_EQ(status(oldNew), csCanceled);
    EXPECT_EQ(status(youngNew), csNew);

    // Made after the cancelling sweep, which would otherwise have a say in it. A receipt with a
    // task is deleted together with its rows, not cancelled.
    const int task = store(1, 5, csLayOff, Now);
    kassa->KassaDatabase.exec("update CheckData set TaskID = 'T' where Cod = :C", {{"C", task}});
    kassa->DeleteTasksChecks();
    EXPECT_EQ(count(QStringLiteral("select count(*) from CheckData where Cod = %1").arg(task)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CheckRows where CheckCod = %1").arg(task)), 0);
    EXPECT_EQ(status(sentLayOff), csLayOff);
}

TEST_P(SmenaTest, TablesSumTheirOpenOrders)
{
    QMap<int, TTable *> none;
    EXPECT_TRUE(kassa->FillTablesList(none));
    // Table 1 gets two orders of 100 and table 2 gets one. Order 9 has no table in the map and
    // must be passed over.
    for (int order : {1, 1, 2, 9}) {
        const int cod = store(1, order, csInOrder, Now);
        kassa->KassaDatabase.exec("update CheckData set OrderNumber = :O where Cod = :C", {{"O", order}, {"C", cod}});
    }
    TTable t1, t2;
    t1.TableNumber = 1;
    t2.TableNumber = 2;
    // A leftover sum must be replaced, not added to: the result is 100 and not 105.
    t2.Summa = money("5");
    QMap<int, TTable *> tables{{1, &t1}, {2, &t2}};
    EXPECT_TRUE(kassa->FillTablesList(tables));
    EXPECT_EQ(t1.Summa, money("200"));
    EXPECT_EQ(t2.Summa, money("100"));
}

MIRVALT_DB_TEST_SUITE(SmenaTest);

} // namespace
