// Several registers on one PostgreSQL database: register processes, each with
// its own settings, register number and virtual fiscal register, close
// receipts of 1-20 rows as fast as they can, two of them also searching the
// catalogue between receipts; the same receipts by one register alone first.
//   MIRVALT_TEST_PG="host=... port=... user=... dbname=postgres" build/bench/registers_pg_bench
//       [--registers=10] [--receipts=500] [--goods=20000]
// (tools/bench.sh starts a scratch server itself). Every receipt must be
// stored once, done, with all its rows and its payment, no receipt number may
// be used twice by one register and no close may fail (a deadlock or a
// serialization failure left to the cashier); it prints the receipts per
// second of all registers, the 99th percentile of one close, and that of one
// register alone (limit: at most twice that).

#include "benchratio.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/pay.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/dbegaistables.h"
#include "fiscal/frlist.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kassadbgenerator.h"
#include "sale/salecontroller.h"
#include "sale/saleui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Runs one program in two roles. The parent creates a scratch database, starts itself once per
// register with --child, and reads each child's report from its standard output; a child sells,
// closes and times receipts through the sale controller. The link between them is the text lines
// printed by runRegister and parsed by runRegisters, so their formats must change together.
// checkStored then compares those reports with what the database holds, and main prints the speeds
// and drops the database.
struct Args {
    int registers = 10;
    int receipts = 500;
    int goods = 20000;
    int child = 0;   // this process is register number child
    bool search = false;
    QString database;
};

Args parse(const QStringList &list)
{
    Args a;
    for (const QString &s : list) {
        // Takes what follows the first equals sign: "4" for --registers=4, nothing for --search.
        // Text that is no number turns into 0 and is then raised to the minimum, so --goods=50 or
        // --goods=x gives 1000. Unknown arguments are ignored.
        const QString value = s.section('=', 1);
        if (s.startsWith("--registers="))
            a.registers = std::max(1, value.toInt());
        else if (s.startsWith("--receipts="))
            a.receipts = std::max(1, value.toInt());
        else if (s.startsWith("--goods="))
            a.goods = std::max(1000, value.toInt());
        else if (s.startsWith("--child="))
            a.child = value.toInt();
        else if (s.startsWith("--database="))
            a.database = value;
        else if (s == "--search")
            a.search = true;
    }
    return a;
}

// The cashier who is never asked anything: a question or a message is
// counted (none is expected) and answered No.
class QuietUI : public ISaleUI {
public:
    // Gathers the texts of dialogs and input requests. Status lines, beeps and catalogue picks
    // leave no trace here.
    QStringList said;
    void ShowInfoLine(const QString &) override {}
    void Beep(int, int) override {}
    void ShowMessageDialog(const QString &t) override { said << t; }
    bool AskYesNo(const QString &t) override
    {
        said << t;
        return false;
    }
    void ShowOkCancelDialog(const QString &t, std::function<void()>) override { said << t; }
    std::optional<QString> InputText(const QString &p, const QString &) override
    {
        said << p;
        // No value stands for a cancelled input, so a sale that asks for text or a weight goes on
        // without one.
        return std::nullopt;
    }
    std::optional<double> GetWeight(const QString &p) override
    {
        said << p;
        return std::nullopt;
    }
    void BeginWait(const QString &) override {}
    void EndWait() override {}
    void ShowAlcoMarkFrame(const QString &t) override { said << t; }
    void ShowMarkFrame(const QString &t) override { said << t; }
    void ShowRowInfo(bool) override {}
    void ShowRowsTab() override {}
    void HideServiceMenu() override {}
    bool FramesTabShown() const override { return false; }
    bool PickProduct(const QString &, const QString &, const QString &, const QString &, TProduct &) override
    {
        return false;
    }
    bool PickFromCatalogue(bool, int, TProduct &) override { return false; }
    bool PickEGAISProduct(QString &) override { return false; }
    void ReloadCheckRows(TCheckRow *) override {}
    void AddViewRow(TCheckRow *) override {}
    void RedrawRow(TCheckRow *) override {}
    void ShowCheckInfo() override {}
    void SetButtons() override {}
    void SetKassirName(const QString &) override {}
    void SetFRStatusText(int, const QString &) override {}
    void SetCheckNumberText(int, const QString &) override {}
    void SetOFDState(bool, const QString &) override {}
    void ShowTabloText(const QString &) override {}
    void ApplyFaceFrameLayout() override {}
    void StartDevices() override {}
    void CloseScreen() override {}
    void ShowTablesFrame() override {}
};

void registerDefinitions(const db::ConnectionDef &def)
{
    // All five names lead to the same database, so whichever one the program opens, it meets the
    // same tables.
    for (const char *name : {"MIRVALT-KASSA", "MIRVALT-EGAIS", "MIRVALT-ARHIV", "MIRVALT-CRPT", "MIRVALT-EDI"})
        db::ConnectionDefs::instance().add(QString::fromLatin1(name), def);
}

db::ConnectionDef server()
{
    return db::ConnectionDef::postgresFromConnInfo(qEnvironmentVariable("MIRVALT_TEST_PG"));
}

// The caller must keep the returned object alive as long as anything reads the global Options,
// which points to it without owning it. Each process uses its own folder, so registers never share
// a settings file.
std::unique_ptr<TOptions> settingsIn(const QTemporaryDir &dir, const db::ConnectionDef &def, int kassaNumber)
{
    auto options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                              EncryptedFile::keyFromText("bench key of the registers"));
    Options = options.get();
    Options->BaseDir = dir.path() + '/';
    Options->itsPGSQL = true;
    Options->SQLServer = def.host;
    Options->SQLPort = def.port;
    Options->SQLUser = def.user;
    Options->SQLDBName = def.database;
    Options->SetUseUsers(false);
    Options->SetUseEGAIS(false);
    Options->SetUseChange(false);
    Options->SetCanAddNewProduct(false);
    // Stored with each receipt as KassaNumber, by which checkStored tells the registers apart.
    Options->SetKassaNumber(kassaNumber);
    return options;
}

// One register: its receipts one after the other; prints one line per
// receipt ("R <number> <rows> <sum> <ms>") and "END <failures>".
int runRegister(const Args &a)
{
    QTemporaryDir dir;
    const db::ConnectionDef def = server().withDatabase(a.database);
    registerDefinitions(def);
    auto options = settingsIn(dir, def, a.child);
    // The locals below are destroyed in reverse order: the sale before its screen and the data
    // module, the module before this object, the settings and their folder last. Keep the
    // declarations in this order.
    TCritical critical;
    Critical = &critical;
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    DBKassaDataModule = &kassa;
    // Not named again, but it has to live as long as the sale below.
    TInstalledKassaCheckStore store(&kassa);
    QuietUI ui;
    TSaleController sale(ui, kassa);
    // Must be set before StartKassa, so that the sale gets a virtual fiscal register for any
    // number it asks for.
    sale.FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
    sale.StartKassa();
    // Without a register list nothing can be sold; the END line and the exit code both tell the
    // parent so.
    if (!sale.FRList) {
        std::printf("END 1 the register did not start: %s\n", qPrintable(ui.said.join(" | ")));
        return 1;
    }
    std::vector<QString> codes;
    {
        // Live goods of one barcode each, so that every scan is a row of its own.
        db::Query q(kassa.KassaDatabase, "select b.Cod from Barcodes b join Products p on p.Cod = b.ProductCod "
                                         "where (p.Deleted is null or p.Deleted <> CAST(1 as BOOL)) and "
                                         "(select count(*) from Barcodes c where c.ProductCod = b.ProductCod) = 1 "
                                         "order by b.Cod limit 3000");
        while (q.next())
            codes.push_back(q[0].toString());
    }
    // Seeded by the register's number: a register repeats the same choices in every run, while
    // different registers sell different goods.
    std::mt19937 rng(uint32_t(a.child) * 7919u);
    int failures = 0;
    const char *const searches[] = {"молоко", "мол п", "сыр твёр", "кефир"};
    for (int n = 0; n < a.receipts; ++n) {
        // A new receipt is started only after a closed one, so the receipt that StartKassa may
        // have left open is used first.
        if (sale.FRList->Closed)
            sale.NewCheck(false, 0);
        const int rows = 1 + int(rng() % 20);
        // Needs at least one code, as the remainder is taken by their number.
        const size_t first = rng() % codes.size();
        // Steps of 131 keep the codes of one receipt apart: with 3000 codes, 19 * 131 = 2489 is
        // less than a full turn. Starting at 2900, the scans take 2900, 31, 162 and so on.
        for (int r = 0; r < rows; ++r)
            sale.onReceiveData(codes[(first + size_t(r) * 131) % codes.size()]);
        // Rows, sum and number are read before the close, so the report describes this receipt
        // whatever state the close leaves behind.
        const int stored = sale.FRList->RowsCount();
        const Currency due = sale.FRList->Summa();
        // Paid exactly, without change, so the stored payments can later be compared with the sum
        // of the receipts.
        sale.FRList->PayList.AddPay(PayMethodCash, due, -1);
        const int number = int((*sale.FRList)[0]->Check->DocNumber);
        const auto t0 = std::chrono::steady_clock::now();
        // Only this call is timed. The scans, the payment and the catalogue search fall outside
        // the 99th percentile.
        const bool closed = sale.CloseCheck(false);
        const auto t1 = std::chrono::steady_clock::now();
        // A receipt also fails when a scan was refused or joined another row, even if the close
        // itself went well.
        if (!closed || stored != rows) {
            ++failures;
            std::printf("FAIL receipt %d: closed %d, rows %d of %d: %s\n", n, closed, stored, rows,
                        qPrintable(ui.said.join(" | ")));
            // Emptied because the texts were just printed; the SAID line below would repeat them.
            ui.said.clear();
            // The register stops at its first failure, so it also reports fewer receipts than
            // asked for.
            break;
        }
        // Exactly five fields split by single spaces, as the parent drops an R line of any other
        // size. An example is "R 17 12 845.00 6.125".
        std::printf("R %d %d %s %.3f\n", number, rows, qPrintable(due.toString(2)),
                    std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (a.search) {
            // Reads and loads every product found, so the search puts real work on the server
            // while other registers are closing. The four texts take turns by the receipt's
            // number.
            db::Query q = kassa.GetProductQuery(true, false, false, false, 0, false, 0, false, searches[n % 4],
                                                db::SqlCondition(), Currency(), 20, 0);
            while (q.next()) {
                TProduct p;
                kassa.LoadQueryProduct(q, p);
            }
        }
    }
    // Messages alone do not make a register fail; the parent prints them only when something else
    // is wrong.
    if (!ui.said.isEmpty())
        std::printf("SAID %s\n", qPrintable(ui.said.join(" | ")));
    std::printf("END %d\n", failures);
    std::fflush(stdout);
    // Cleared before the local module it points to is destroyed.
    DBKassaDataModule = nullptr;
    return failures == 0 ? 0 : 1;
}

// What one child reported, gathered from its output: one entry in closeMs per receipt, and running
// totals of rows and money for checkStored.
struct RegisterRun {
    int kassaNumber = 0;
    std::vector<double> closeMs;
    int rows = 0;
    Currency sum;
    QSet<int> numbers;
    // Set when an R line brings a number already in the set, which by itself would hide the
    // repeat.
    bool numberTwice = false;
    int failures = 0;
    QString problems;
};

// Registers first..first+count-1 at once; the seconds they took in all.
double runRegisters(const Args &a, int first, int count, std::vector<RegisterRun> &runs)
{
    // All processes are started before any is waited for, otherwise the registers would run one
    // after another.
    std::vector<std::unique_ptr<QProcess>> procs;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<QProcess>();
        QStringList args{QStringLiteral("--child=%1").arg(first + i), QStringLiteral("--receipts=%1").arg(a.receipts),
                         QStringLiteral("--database=") + a.database};
        // With several registers the first two also search. A lone register never does, so its
        // figures are those of plain selling.
        if (count > 1 && i < 2)
            args << QStringLiteral("--search");
        // Errors go straight to the parent's error output; standard output stays separate, as it
        // is the report to be parsed.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), args);
        procs.push_back(std::move(p));
    }
    for (int i = 0; i < count; ++i) {
        QProcess &p = *procs[size_t(i)];
        // Waits without a time limit, so a register that hangs holds up the whole run.
        p.waitForFinished(-1);
        RegisterRun run;
        run.kassaNumber = first + i;
        // A crash or a non-zero exit counts as one failure. A failed receipt is counted again from
        // the END line, giving 2, but only zero or non-zero matters later.
        run.failures = p.exitCode() != 0 || p.exitStatus() != QProcess::NormalExit ? 1 : 0;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            // An R line with another number of fields is skipped in silence here, yet it still
            // shows: closeMs then has fewer entries than receipts.
            if (f.value(0) == "R" && f.size() == 5) {
                const int number = f[1].toInt();
                run.numberTwice = run.numberTwice || run.numbers.contains(number);
                run.numbers.insert(number);
                run.rows += f[2].toInt();
                run.sum += Currency::fromString(QString::fromLatin1(f[3]));
                run.closeMs.push_back(f[4].toDouble());
            } else if (!line.isEmpty() && f.value(0) != "R") {
                // END, FAIL and SAID lines are all kept as text for the message about a bad
                // register.
                run.problems += QString::fromUtf8(line) + '\n';
                if (f.value(0) == "END")
                    run.failures += f.value(1).toInt();
            }
        }
        runs.push_back(std::move(run));
    }
    // Runs from the first start to the last report read. Starting the processes, opening the
    // database and searching are included, so receipts per second come out lower than the closes
    // alone would give.
    return double(t.nsecsElapsed()) / 1e9;
}

// Picks the nearest entry of a sorted copy, without interpolation. For 500 values and p = 0.99,
// 0.99 * 499 + 0.5 = 494.51 selects index 494. Four values and p = 0.5 give index 2, the upper of
// the middle two. No values give 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// What the database holds of each register against what it reported.
bool checkStored(db::Connection &c, const std::vector<RegisterRun> &runs, int receipts)
{
    bool ok = true;
    for (const RegisterRun &r : runs) {
        // Rows and payments are summed in subqueries of their own; joined together, 3 rows and 2
        // payments would count as 6. coalesce turns the missing sum of a register without receipts
        // into 0, and the cast gives the money two decimals, as in the report. Only receipts in
        // the done state count.
        db::Query q(c, "select count(*), count(distinct DocNumber), "
                       "coalesce(sum((select count(*) from CheckRows where CheckRows.CheckCod = CheckData.Cod)), 0), "
                       "cast(coalesce(sum((select sum(Summa) from CheckPayTypes where CheckPayTypes.CheckCod = CheckData.Cod)), 0) "
                       "as numeric(19, 2)) from CheckData where KassaNumber = :K and StatusCod = :Done");
        q.bind("K", r.kassaNumber).bind("Done", int(csDone));
        q.next();
        const int stored = q[0].toInt(), numbers = q[1].toInt(), rows = q[2].toInt();
        const Currency paid = Currency::fromString(q[3].toString());
        // With --receipts=500 a register needs 500 reported, 500 stored and 500 different numbers.
        // A lost receipt gives 499 stored, a doubled one 501, a reused number 499 numbers, and a
        // cut one too few rows or too little money.
        const bool good = r.failures == 0 && !r.numberTwice && int(r.closeMs.size()) == receipts && stored == receipts &&
                          numbers == receipts && rows == r.rows && paid == r.sum;
        if (!good) {
            std::printf("register %d: reported %zu receipts, %d rows, %s; stored %d receipts (%d numbers), %d rows, "
                        "paid %s; a number twice: %s; failures %d\n%s",
                        r.kassaNumber, r.closeMs.size(), r.rows, qPrintable(r.sum.toString(2)), stored, numbers, rows,
                        qPrintable(paid.toString(2)), r.numberTwice ? "yes" : "no", r.failures, qPrintable(r.problems));
            // The loop goes on, so every bad register in this group is printed.
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Args a = parse(app.arguments().mid(1));
    // Without a server the run is skipped and ends with 0, so it does not count as a failure.
    if (qEnvironmentVariable("MIRVALT_TEST_PG").isEmpty()) {
        std::printf("MIRVALT_TEST_PG is not set: the registers benchmark is skipped\n");
        return 0;
    }
    // Children leave here, before the database is created; they must use the one named by
    // --database. Numbers start at 1, so 0 means the parent.
    if (a.child > 0)
        return runRegister(a);

    Args run = a;
    run.database = QStringLiteral("mvbench_registers_%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir dir;
    const db::ConnectionDef srv = server();
    {
        db::Connection c(srv);
        c.execScript("drop database if exists " + run.database + " with (force)");
        c.execScript("create database " + run.database + " template template0 encoding 'UTF8'");
    }
    const db::ConnectionDef def = srv.withDatabase(run.database);
    registerDefinitions(def);
    // The parent needs the global settings as well, for generating the tables; number 0 belongs to
    // no register.
    auto options = settingsIn(dir, def, 0);
    QElapsedTimer t;
    t.start();
    {
        db::Connection c(def);
        KassaDBGenerator gen(a.goods);
        gen.generate(c);
        CreateEGAISTables(c);
        // Freshly filled tables have no planner statistics yet. Gathering them now keeps the first
        // receipts from running on poor query plans.
        db::Query(c, QStringLiteral("analyze")).exec();
    }
    std::printf("PostgreSQL: %d goods generated in %.1f s; %d registers x %d receipts\n", a.goods,
                double(t.elapsed()) / 1000, a.registers, a.receipts);
    // Shows the line before the long runs begin, even when the output goes to a file.
    std::fflush(stdout);

    std::vector<RegisterRun> alone, all;
    // The lone register takes number 100, so its receipts stay apart from those of 1, 2, 3 and so
    // on in checkStored. For that --registers has to stay below 100.
    runRegisters(run, 100, 1, alone);
    const double seconds = runRegisters(run, 1, a.registers, all);
    bool ok;
    {
        db::Connection c(def);
        // Runs after all the children have ended. If the lone register fails, the others are not
        // checked, as the second call is then skipped.
        ok = checkStored(c, alone, a.receipts) && checkStored(c, all, a.receipts);
    }
    std::vector<double> closes, aloneCloses = alone.front().closeMs;
    // The closes of all registers are pooled, so the percentile is taken over single receipts and
    // not over averages of registers.
    for (const RegisterRun &r : all)
        closes.insert(closes.end(), r.closeMs.begin(), r.closeMs.end());
    const double p99 = percentile(closes, 0.99), p99Alone = percentile(aloneCloses, 0.99);
    std::printf("%zu receipts by %d registers in %.1f s: %.1f receipts per second; every receipt stored once, "
                "whole: %s\n",
                closes.size(), a.registers, seconds, seconds > 0 ? double(closes.size()) / seconds : 0.0,
                ok ? "yes" : "NO");
    std::printf("close of a receipt, 99th percentile: %.1f ms with %d registers, %.1f ms alone (medians %.1f and %.1f ms)\n",
                p99, a.registers, p99Alone, percentile(closes, 0.5), percentile(aloneCloses, 0.5));
    // Without any close of the lone register there is nothing to divide by, and the figure is 0.
    // Otherwise 30 ms against 20 ms gives 1.5.
    benchratio::PrintFigure("registers on one server, p99 close / one register alone", p99Alone > 0 ? p99 / p99Alone : 0,
                            2, "x");
    benchratio::PrintFigure("registers whose receipts were lost, doubled, cut or failed", ok ? 0 : 1, 0);
    {
        db::Connection c(srv);
        // Runs from the server's own database, after the registers have gone; the force option
        // ends sessions that are still open.
        c.execScript("drop database if exists " + run.database + " with (force)");
    }
    // The exit code depends on the stored receipts alone; a slow 99th percentile does not change
    // it.
    return ok ? 0 : 1;
}
