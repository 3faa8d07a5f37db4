// A scan on the rows page of the inventory screen, offscreen: the EAN found,
// merged into its row, the list refreshed and the row selected and painted,
// into an inventory of 5,000 rows beside the same scan into one of 50 rows in
// the same run:
//   QT_QPA_PLATFORM=offscreen build/bench/backoffice_ui_bench
// prints both medians and their ratio (limit 4x).

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/ui/inventform.h"
#include "benchratio.h"
#include "catalog/dbkassadatamodule.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "ui/listview/listview.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One inventory opened in its own window, with the barcode of row i at codes[i]. The form is a
// plain pointer that main deletes.
struct Screen {
    TInventForm *form = nullptr;
    std::vector<QString> codes;   // barcodes of the inventory's rows
};

// Keeps both inventories in one database and one process, so the two scans differ in the number of
// rows and not in their surroundings.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TCritical> critical;
    std::unique_ptr<TDBKassaDataModule> kassa;
    Screen small, large;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the inventory screen"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        critical = std::make_unique<TCritical>();
        Critical = critical.get();
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(dir.filePath("KassaDB.db")));
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(dir.filePath("EgaisDB.db")));
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        DBKassaDataModule = kassa.get();
        // The second argument is the first product number: the small inventory takes 0 to 49 and
        // the large one 50 to 5049. Overlapping ranges would put the same barcode on two products.
        small = make(50, 0);
        large = make(5000, 50);
    }

    // Creates the products, saves an inventory of them and opens it on the rows page, ready for a
    // scan.
    Screen make(int rows, int first)
    {
        TDBBackDataModule back;
        back.ConnectDB(false);
        TInvent inv;
        inv.DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        Screen s;
        // All products are saved in one transaction, so 5,000 of them do not mean 5,000 commits.
        kassa->KassaDatabase.startTransaction();
        for (int i = 0; i < rows; ++i) {
            auto row = std::make_unique<TInventRow>();
            // "46" and ten padded digits make the 12 digits that the check digit completes to an
            // EAN-13. Number 7 gives 460000000007; its weighted sum is 4 + 18 + 21 = 43, so the
            // check digit is 7.
            const QString digits = QStringLiteral("46%1").arg(first + i, 10, 10, QLatin1Char('0'));
            const QString code = digits + EANCheckDigit(digits);
            row->Product.ShortName = QStringLiteral("Товар %1").arg(first + i);
            row->Product.FullName = row->Product.ShortName;
            row->Product.AddBarcode(code);
            kassa->SaveProduct(row->Product, false);
            // The two quantities agree only when i modulo 35 is 0 to 4, so the list holds both
            // matching and differing rows.
            row->Quantity = i % 7;
            row->RealQuantity = i % 5;
            inv.Rows.push_back(std::move(row));
            s.codes.push_back(code);
        }
        // Committed before the inventory is written through the other module, as SQLite lets only
        // one connection write at a time.
        kassa->KassaDatabase.commit();
        back.SaveInvent(inv, true);
        s.form = new TInventForm;
        s.form->resize(1024, 768);
        s.form->show();
        s.form->OpenInvent(inv.Cod);
        s.form->GotoRowsListBoxItemClick();
        // Lets the events left by showing and filling the form run now, so they do not fall into
        // the first timed scan.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return s;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

std::vector<double> smallTimes, largeTimes;

// Times each scan by itself, from the barcode's arrival to the painted list, and adds it to times
// for the median.
void scan(benchmark::State &state, Screen &s, std::vector<double> &times)
{
    // Starts at 0 in each repetition. 7919 shares no factor with 50 or 5,000, so the walk reaches
    // every row before repeating one: among 50 rows it goes 0, 19, 38, 7.
    size_t next = 0;
    for (auto _ : state) {
        // Rows from the whole inventory, the selection jumping about it.
        const QString &code = s.codes[(next++ * 7919) % s.codes.size()];
        const auto t0 = Clock::now();
        s.form->onReceiveData(code);
        // repaint() paints at once, where update() would leave the work to the event loop, outside
        // the measured span.
        s.form->InventRowsListView->viewport()->repaint();
        const auto t1 = Clock::now();
        // Index 0 is rejected along with no selection, so the check relies on a scanned row
        // standing at index 1 or later.
        if (s.form->InventRowsListView->ItemIndex() < 1) {
            state.SkipWithError("the row was not selected");
            break;
        }
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
}

// The argument is evaluated before scan() starts, so the first call builds both screens outside
// the timed loop.
void ScanInto50Rows(benchmark::State &state) { scan(state, fixture().small, smallTimes); }
void ScanInto5000Rows(benchmark::State &state) { scan(state, fixture().large, largeTimes); }
BENCHMARK(ScanInto50Rows)->Iterations(100)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanInto5000Rows)->Iterations(100)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double small = benchratio::Median(smallTimes), large = benchratio::Median(largeTimes);
    std::printf("scan into 50 rows, median: %.3f ms\n", small);
    std::printf("scan into 5,000 rows, median: %.3f ms\n", large);
    // With nothing measured the median is 0, and the guard prints 0 instead of dividing by it.
    benchratio::PrintFigure("scan into 5,000 rows against 50 rows, ratio of medians (x)", small > 0 ? large / small : 0,
                            4);
    // Widgets have to be destroyed while the QApplication exists, and the fixture outlives it.
    delete fixture().small.form;
    delete fixture().large.form;
    benchmark::Shutdown();
    return 0;
}
