/*
 * Checks that the sale screen's clock prints a waiting task receipt after five idle minutes, for
 * one partner code and not for another. The test saves a deferred cheque, opens the form on a
 * JournalFR and calls tick(), which sets the idle time and runs ShowClock() by hand; the result is
 * read from the journal file and from CheckData. The time is fixed in SetUp(), and LastActivity is
 * counted back from the same moment, so no real waiting is involved.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/dbusersdatamodule.h"
#include "core/datetimeutils.h"
#include "fiscal/kassacheckstore.h"
#include "kit/journalfr.h"
#include "kit/scriptedinteraction.h"
#include "kit/tempdir.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

#include <QApplication>
#include <QPointer>

using catalogtest::money;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The sale screen's clock over a journaling register: the chain's waiting
// task receipts print once the register has stood idle long enough.
class TaskClockTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetUseChange(false);
        Options->SetFRSerialNumber("JRN-1");
        Options->SetFNSerialNumber("FN-1");
        DateTimeUtils::SetTestNow(now);
    }
    void TearDown() override
    {
        delete form.data();
        settle();
        // Takes the fixed time off again, so it does not reach the next test; the form, which ran
        // on that time, is deleted first.
        DateTimeUtils::SetTestNow(QDateTime());
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open()
    {
        form = new TKassaForm(*kassa);
        const QString path = journal.filePath("fn.journal");
        // The path is captured by value, because the factory is kept by the sale after open() has
        // returned.
        form->Sale().FRFactory = [path](int n) { return std::make_unique<kit::JournalFR>(n, path); };
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
    }
    // Saves a cheque in the state csLayOff, seen below as StatusCod 3, dated a day earlier. Its
    // serials repeat the ones SetUp() put into Options, so it belongs to this register.
    void deferredTask(const QString &task)
    {
        TCheck c;
        c.Status = csLayOff;
        c.TaskID = task;
        c.DocDate = now.addDays(-1);
        c.FRNumber = 1;
        c.KassaNumber = Options->KassaNumber();
        c.FRSerial = {"JRN-1", "FN-1"};
        c.FRSerialNumber = "JRN-1";
        c.FNSerialNumber = "FN-1";
        auto *r = new TCheckRow;
        r->ProductName = r->Product.ShortName = "Услуга";
        r->Product.SetProductType(ptNotAlcohol);
        r->SetPrice(money("300.00"));
        r->SetQuantity(1);
        c.AddRow(r);
        ASSERT_TRUE(kassa->SaveCheck(c, false));
    }
    // The clock ticks after the given idle time.
    void tick(int idleSecs)
    {
        // Moves the last activity back instead of the time forward: tick(299) means 4 minutes 59
        // seconds of idleness.
        form->Sale().LastActivity = now.addSecs(-idleSecs);
        form->ShowClock("12:00");
        settle();
    }
    QStringList entries() const { return kit::JournalFR::ReadJournal(journal.filePath("fn.journal")); }

    const QDateTime now = QDateTime::currentDateTime();   // the register keeps the real time
    kit::TempDir journal;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
};

TEST_P(TaskClockTest, AWaitingTaskReceiptPrintsAfterFiveIdleMinutesOnlyForTheChain)
{
    kit::ScriptedInteraction script;
    Options->SetPartnerCod("Вескадо");
    deferredTask("T-1");
    open();
    // One second short of the limit prints nothing; the next tick, at exactly 300 seconds, does,
    // so the limit itself is already long enough.
    tick(4 * 60 + 59);
    EXPECT_TRUE(entries().isEmpty());
    tick(5 * 60);
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].contains(";300.00;"));
    EXPECT_EQ(count("select count(*) from CheckData where TaskID = 'T-1' and StatusCod = 2"), 1);

    // Another partner's register leaves its task receipts waiting.
    Options->SetPartnerCod("Торвель");
    deferredTask("T-2");
    tick(60 * 60);
    // Still the one entry of T-1, although an hour is far past the limit: the partner code holds
    // T-2 back.
    EXPECT_EQ(entries().size(), 1);
    EXPECT_EQ(count("select count(*) from CheckData where TaskID = 'T-2' and StatusCod = 3"), 1);
}

INSTANTIATE_TEST_SUITE_P(SQLite, TaskClockTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
