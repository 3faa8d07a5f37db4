// A stored receipt is one whole saved state: a process killed while it
// re-saves receipts leaves every receipt with the rows and payments its
// header counts, and the open one comes back.
#include "catalog/kassatables.h"
#include "catalogtestsupport.h"
#include "core/db/connectiondefs.h"
#include "kit/crashtrial.h"

#include <QDir>
#include <QFile>
#include <random>
#include <unistd.h>

namespace {

class CheckSaveCrashTest : public catalogtest::KassaDBTest {};

// New receipts and stored ones again with another number of rows, each
// paid in cash and by card. Writes a byte to `ready` after the first save.
[[noreturn]] void saveUntilKilled(const QString &file, const QString &baseDir, int ready)
{
    // ConnectDB receives no path, so this registration is what ties the module to the trial's
    // file. The name has to be the one ConnectDB looks up.
    db::ConnectionDefs::instance().clear();
    db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
    Options->BaseDir = baseDir;
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    TCheck check;
    for (int i = 0;; ++i) {
        // Every fourth pass starts a new receipt by setting Cod to 0; the three between save the
        // same key again. Passes 4 to 7 write one receipt with 5, 6, 7 and then 1 row, so both
        // growing and shrinking get interrupted.
        if (i % 4 == 0) {
            check.Cod = 0;
            check.Rows.clear();
        }
        check.Rows.clear();
        for (int r = 0; r < 1 + i % 7; ++r) {
            auto *row = new TCheckRow;
            row->Product.ShortName = QStringLiteral("R%1").arg(r);
            row->SetPrice(Currency::fromUnits(10 + r));
            check.AddRow(row);
        }
        check.PayList.Clear();
        // The smallest receipt is one row of 10, so the cash part stays above zero, and both
        // payments add up to the exact total.
        check.PayList.AddPay(PayMethodCard, Currency::fromUnits(5), -1);
        check.PayList.AddPay(PayMethodCash, check.Summa() - Currency::fromUnits(5), -1);
        check.DocNumber = i;
        kassa.SaveCheck(check, false);
        // Without this signal a kill could hit a database that has no receipt yet, and the trial
        // would count as a lost one.
        if (i == 0) {
            const char c = 1;
            (void)!write(ready, &c, 1);
        }
    }
}

// Returns an empty string for a sound database, otherwise the first disagreement found.
QString damage(const QString &file)
{
    db::Connection c(db::ConnectionDef::sqlite(file));
    const QString integrity = db::Query(c, "PRAGMA integrity_check").scalar().toString();
    if (integrity != "ok")
        return "integrity: " + integrity;
    // One query sets the header's figures beside those computed from the stored rows and payments.
    // The payment sum includes Change, which matches the header here because saveUntilKilled pays
    // the exact total; an overpaid receipt would not compare equal.
    db::Query checks(c, "select Cod, RowsCount, Summa, "
                        "(select count(*) from CheckRows where CheckCod = CheckData.Cod), "
                        "(select sum(Price * Quantity) from CheckRows where CheckCod = CheckData.Cod), "
                        "(select sum(Summa) + sum(Change) from CheckPayTypes where CheckCod = CheckData.Cod) "
                        "from CheckData");
    while (checks.next()) {
        if (checks[1].toInt() != checks[3].toInt())
            return QStringLiteral("receipt %1 counts %2 rows, has %3").arg(checks[0].toInt()).arg(checks[1].toInt()).arg(checks[3].toInt());
        if (checks[2].toCurrency() != checks[4].toCurrency() || checks[2].toCurrency() != checks[5].toCurrency())
            return QStringLiteral("receipt %1: sums disagree").arg(checks[0].toInt());
    }
    // The query above walks the headers and so cannot see rows whose header is gone.
    db::Query stray(c, "select count(*) from CheckRows where not exists (select 1 from CheckData where Cod = CheckRows.CheckCod)");
    if (const int n = stray.scalar().toInt())
        return QStringLiteral("%1 rows without a receipt").arg(n);
    return QString();
}

TEST_P(CheckSaveCrashTest, AKilledSaveLeavesEveryReceiptWhole)
{
    const QString empty = QDir(folder()).filePath("Empty.db");
    const QString file = QDir(folder()).filePath("Crash.db");
    const QString baseDir = QDir(folder()).filePath("crash") + '/';
    QDir().mkpath(baseDir);
    {
        // The inner block closes the connection before the file is copied, so the copies hold the
        // complete schema.
        db::Connection c(db::ConnectionDef::sqlite(empty));
        CreateKassaTables(c);
    }
    // A fixed seed repeats the same pauses in each run, though where a kill lands within a save
    // still depends on the machine.
    std::mt19937 random(20261228);
    std::uniform_int_distribution<int> pause(0, 6000);
    int damaged = 0, lost = 0;
    QString first;
    constexpr int Trials = 60;
    for (int trial = 0; trial < Trials; ++trial) {
        // QFile::copy does not overwrite an existing file, and a journal left by the killed
        // process must not be applied to the fresh copy.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(file + suffix);
        ASSERT_TRUE(QFile::copy(empty, file));
        const kit::CrashTrial run =
            kit::KillChildAfter([&](int ready) { saveUntilKilled(file, baseDir, ready); }, useconds_t(pause(random)));
        // A child that stopped by itself says nothing about kills, so such a trial ends the test
        // instead of counting as a pass.
        ASSERT_TRUE(run.started) << "the saving process ended before its first save";
        ASSERT_TRUE(run.killed) << "the saving process failed by itself";
        const QString found = damage(file);
        if (!found.isEmpty()) {
            ++damaged;
            if (first.isEmpty())
                first = found;
        }
        // After the restart the open receipt is offered again.
        TDBKassaDataModule again;
        again.KassaDatabase.open(db::ConnectionDef::sqlite(file));
        TCheck open;
        // The child never changes the receipt's status, so each trial must leave an open receipt
        // with at least one row.
        if (!again.GetLastNewCheck(open) || open.Rows.empty())
            ++lost;
    }
    // Judged after the loop, so that a failure shows how many trials were hit and not just the
    // first.
    EXPECT_EQ(damaged, 0) << damaged << " of " << Trials << " trials, first: " << first.toStdString();
    EXPECT_EQ(lost, 0);
}

// The trials copy and delete the database as a file, so SQLite is the one dialect they are run
// with.
INSTANTIATE_TEST_SUITE_P(SQLite, CheckSaveCrashTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
