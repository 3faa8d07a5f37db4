// A saved card is whole or absent: a process killed in the middle of saving
// goods leaves every stored card with all its barcodes.
#include "catalog/kassatables.h"
#include "catalogtestsupport.h"
#include "core/db/connectiondefs.h"
#include "kit/crashtrial.h"

#include <QDir>
#include <QFile>
#include <random>
#include <unistd.h>

namespace {

// Runs `saveUntilKilled` in a child process, kills it after a random pause and lets `damage`
// inspect the file it leaves behind.
class KassaSaveCrashTest : public catalogtest::KassaDBTest {};

// Every save writes exactly this many barcodes, new card or old, so any other number in the file
// means a save that was cut in half.
constexpr int BarcodesPerCard = 3;

// Saves goods until killed: new cards, and stored ones again with a new set
// of barcodes. Writes a byte to `ready` after the first save.
[[noreturn]] void saveUntilKilled(const QString &file, const QString &baseDir, int trial, int ready)
{
    // The child replaces the connection definitions with one for the trial's own file. This has to
    // come before `ConnectDB`, or the saves would not land in the file that is inspected later.
    db::ConnectionDefs::instance().clear();
    db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
    Options->BaseDir = baseDir;
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    int last = 0;
    for (int i = 0;; ++i) {
        TProduct p;
        // Every third save repeats the card saved just before it: 0 and 1 are new, 2 loads card 1
        // again, 3 and 4 are new, 5 loads card 4.
        if (i % 3 == 2) {
            kassa.LoadProduct(last, p);
        } else {
            p.ShortName = QStringLiteral("G%1-%2").arg(trial).arg(i);
        }
        // The loaded barcodes are dropped and new ones made with the current `i`. In trial 7 card
        // G7-1 is first saved with G7-1-1-0 to G7-1-1-2 and then again with G7-1-2-0 to G7-1-2-2,
        // so old and new sets never share a code.
        p.Barcodes.clear();
        for (int b = 0; b < BarcodesPerCard; ++b)
            p.AddBarcode(QStringLiteral("%1-%2-%3").arg(p.ShortName).arg(i).arg(b));
        last = kassa.SaveProduct(p, true);
        if (i == 0) {
            const char c = 1;
            (void)!write(ready, &c, 1);
        }
    }
}

// What is wrong with the database after a kill, empty when nothing.
QString damage(const QString &file)
{
    db::Connection c(db::ConnectionDef::sqlite(file));
    const QString integrity = db::Query(c, "PRAGMA integrity_check").scalar().toString();
    if (integrity != "ok")
        return "integrity: " + integrity;
    // The left join keeps cards that have no barcodes and counts them as 0; an inner join would
    // hide just the cards that lost everything.
    db::Query cards(c, "select Products.Cod, Products.ShortName, count(Barcodes.Cod) from Products "
                       "left join Barcodes on Barcodes.ProductCod = Products.Cod group by Products.Cod, Products.ShortName");
    while (cards.next()) {
        if (cards[2].toInt() != BarcodesPerCard)
            return QStringLiteral("card %1 has %2 barcodes").arg(cards[1].toString()).arg(cards[2].toInt());
    }
    db::Query stray(c, "select count(*) from Barcodes where not exists "
                       "(select 1 from Products where Products.Cod = Barcodes.ProductCod)");
    if (const int n = stray.scalar().toInt())
        return QStringLiteral("%1 barcodes without a card").arg(n);
    // A barcode starts with the name of its card. The dash is part of the comparison, since
    // without it a barcode of G7-10 would pass as one of G7-1.
    db::Query foreign(c, "select count(*) from Barcodes inner join Products on Products.Cod = Barcodes.ProductCod "
                         "where substr(Barcodes.Cod, 1, length(Products.ShortName) + 1) <> Products.ShortName || '-'");
    if (const int n = foreign.scalar().toInt())
        return QStringLiteral("%1 barcodes on a wrong card").arg(n);
    return QString();
}

TEST_P(KassaSaveCrashTest, AKilledSaveLeavesEveryCardWhole)
{
    const QString empty = QDir(folder()).filePath("Empty.db");
    const QString file = QDir(folder()).filePath("Crash.db");
    const QString baseDir = QDir(folder()).filePath("crash") + '/';
    QDir().mkpath(baseDir);
    {
        // The empty database is built once and copied for each trial. The inner scope closes the
        // connection before the first copy is taken.
        db::Connection c(db::ConnectionDef::sqlite(empty));
        CreateKassaTables(c);
    }
    // The seed is fixed, so the pauses, 0 to 6000 microseconds, do not change from run to run,
    // though the point where a save is cut still depends on the machine.
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> pause(0, 6000);
    int damaged = 0;
    QString first;
    constexpr int Trials = 100;
    for (int trial = 0; trial < Trials; ++trial) {
        // Each trial on a fresh database, so one damage is counted once.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(file + suffix);
        ASSERT_TRUE(QFile::copy(empty, file));
        const kit::CrashTrial run =
            kit::KillChildAfter([&](int ready) { saveUntilKilled(file, baseDir, trial, ready); }, useconds_t(pause(random)));
        ASSERT_TRUE(run.started) << "the saving process ended before its first save";
        ASSERT_TRUE(run.killed) << "the saving process failed by itself";
        const QString found = damage(file);
        // Trials go on after a damaged one, so the message can tell how often it happens and not
        // only that it does.
        if (!found.isEmpty()) {
            ++damaged;
            if (first.isEmpty())
                first = found;
        }
    }
    EXPECT_EQ(damaged, 0) << damaged << " of " << Trials << " trials, first: " << first.toStdString();
}

// SQLite alone, as each trial works on a database file that it can copy and delete.
INSTANTIATE_TEST_SUITE_P(SQLite, KassaSaveCrashTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
