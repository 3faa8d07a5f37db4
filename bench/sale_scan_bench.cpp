// From a scan to the row shown: the sale screen offscreen on a device-less
// register over a register database of 100,000 goods, beside one prepared
// SQLite look-up of the goods by barcode on the same file in the same run:
//   QT_QPA_PLATFORM=offscreen build/bench/sale_scan_bench
// prints the median and the 99th percentile of both and their ratio
// (limits: median at most 2 ms, 99th percentile at most 10 ms), and the same
// scans with the rows committed with a full sync each, as before open work
// was committed without one, in rounds taking turns with the first. The
// median is also given as a ratio to a bare scan of the same run (the indexed
// look-up, one committed row insert and one row added to a plain list and
// painted; limit 3x), a verdict that holds on a loaded machine too.

#include "catalog/dbkassadatamodule.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "fiscal/nonfr.h"
#include "benchratio.h"
#include "kassadbgenerator.h"
#include "fiscal/kassacheckstore.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformfaceframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"

#include <QApplication>
#include <QListWidget>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TCritical> critical;
    std::unique_ptr<TDBKassaDataModule> kassa;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    KassaDBGenerator gen;
    std::vector<QString> codes;   // barcodes of live goods, each scanned once
    TKassaForm *form = nullptr;
    sqlite3 *raw = nullptr;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the sale screen"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        critical = std::make_unique<TCritical>();
        Critical = critical.get();
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetCanAddNewProduct(false);
        Options->SetCanEditPrice(false);
        const QString file = dir.filePath("KassaDB.db");
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(dir.filePath("EgaisDB.db")));
        {
            db::Connection c(db::ConnectionDef::sqlite(file));
            gen.generate(c);
        }
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(false);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        for (int i = 0; i < KassaDBGenerator::Goods && codes.size() < 4000; i += 17) {
            TProduct p;
            if (kassa->GetBarcodeCount(gen.barcodes()[size_t(i)]) == 1 && kassa->FindByBarcode(gen.barcodes()[size_t(i)], p))
                codes.push_back(gen.barcodes()[size_t(i)]);
        }
        form = new TKassaForm(*kassa);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(1024, 768);
        form->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Fixture() { sqlite3_close_v2(raw); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

std::vector<double> scanTimes, fullSyncScanTimes, selectTimes, bareScanTimes;

void scanRows(benchmark::State &state, db::Durability openWork, std::vector<double> &times)
{
    Fixture &f = fixture();
    f.kassa->KassaDatabase.setOpenWorkDurability(openWork);
    TSaleController &sale = f.form->Sale();
    auto *face = qobject_cast<TKassaFormFaceFrame *>(f.form->KassaFormFaceFrame);
    size_t next = 0;
    int inReceipt = 0;
    for (auto _ : state) {
        if (inReceipt == 20) {
            state.PauseTiming();
            sale.CloseCheck();
            sale.NewCheck(false, 0);
            inReceipt = 0;
            state.ResumeTiming();
        }
        const QString &code = f.codes[next++ % f.codes.size()];
        const int before = face->RowsListView->Items().Count();
        const auto t0 = Clock::now();
        f.form->onReceiveData(code);
        face->RowsListView->viewport()->repaint();
        const auto t1 = Clock::now();
        if (face->RowsListView->Items().Count() != before + 1) {
            state.SkipWithError("the row was not shown");
            break;
        }
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++inReceipt;
    }
    // Outside the timing: the other way starts on a new receipt.
    sale.CloseCheck();
    sale.NewCheck(false, 0);
    f.kassa->KassaDatabase.setOpenWorkDurability(db::Durability::ProgramCrash);
}

void ScanToShownRow(benchmark::State &state) { scanRows(state, db::Durability::ProgramCrash, scanTimes); }
void ScanToShownRowFullSync(benchmark::State &state) { scanRows(state, db::Durability::PowerCut, fullSyncScanTimes); }
// Five rounds of 200 scans each way, taking turns, so that both see the
// same load of the machine.
BENCHMARK(ScanToShownRow)->Iterations(200)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanToShownRowFullSync)->Iterations(200)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BareSelectByBarcode(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(f.raw,
                       "select p.* from Barcodes b join Products p on p.Cod = b.ProductCod where b.Cod = ?1",
                       -1, &st, nullptr);
    size_t next = 0;
    for (auto _ : state) {
        const QByteArray code = f.codes[next++ % f.codes.size()].toUtf8();
        const auto t0 = Clock::now();
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(st);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(rows);
        selectTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    sqlite3_finalize(st);
}
BENCHMARK(BareSelectByBarcode)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// What a scan cannot do without: the indexed look-up of the barcode, one row
// committed to the same file with the open work's durability, and one row
// added to a plain list of the rows list's size and painted.
void BareScan(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_exec(f.raw, "PRAGMA synchronous=NORMAL; create table if not exists BareRows(Cod integer primary key, "
                        "ProductCod integer, Name text, Price integer, Quantity real)", nullptr, nullptr, nullptr);
    sqlite3_stmt *select = nullptr, *insert = nullptr;
    sqlite3_prepare_v2(f.raw,
                       "select p.Cod, p.ShortName, p.Price from Barcodes b join Products p on p.Cod = b.ProductCod "
                       "where b.Cod = ?1",
                       -1, &select, nullptr);
    sqlite3_prepare_v2(f.raw, "insert into BareRows(ProductCod, Name, Price, Quantity) values(?1, ?2, ?3, 1)", -1, &insert,
                       nullptr);
    auto *face = qobject_cast<TKassaFormFaceFrame *>(f.form->KassaFormFaceFrame);
    QListWidget list;
    list.resize(face->RowsListView->size());
    list.show();
    QApplication::processEvents();
    size_t next = 0;
    for (auto _ : state) {
        if (list.count() == 20) {
            state.PauseTiming();
            list.clear();
            state.ResumeTiming();
        }
        const QByteArray code = f.codes[next++ % f.codes.size()].toUtf8();
        const auto t0 = Clock::now();
        sqlite3_bind_text(select, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        QString name;
        sqlite3_int64 cod = 0, price = 0;
        if (sqlite3_step(select) == SQLITE_ROW) {
            cod = sqlite3_column_int64(select, 0);
            name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 1)));
            price = sqlite3_column_int64(select, 2);
        }
        sqlite3_reset(select);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_int64(insert, 1, cod);
        sqlite3_bind_text(insert, 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, price);
        const bool stored = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        list.addItem(name + QStringLiteral("  ") + QString::number(double(price) / 10000, 'f', 2));
        list.scrollToBottom();
        list.viewport()->repaint();
        const auto t1 = Clock::now();
        if (!stored || cod == 0) {
            state.SkipWithError("the bare scan found or stored nothing");
            break;
        }
        bareScanTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
}
// Taking turns with the scans, as many rounds.
BENCHMARK(BareScan)->Iterations(200)->Repetitions(5)->Unit(benchmark::kMillisecond);

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double median = percentile(scanTimes, 0.5), p99 = percentile(scanTimes, 0.99);
    const double full = percentile(fullSyncScanTimes, 0.5), full99 = percentile(fullSyncScanTimes, 0.99);
    const double bare = percentile(selectTimes, 0.5), bare99 = percentile(selectTimes, 0.99);
    benchratio::PrintFigure("scan to shown row, median (ms)", median, 2);
    benchratio::PrintFigure("scan to shown row, 99th percentile (ms)", p99, 10);
    std::printf("with a full sync per row, same run: median %.2f ms, 99th percentile %.2f ms\n", full, full99);
    std::printf("bare SELECT by barcode: median %.3f ms, 99th percentile %.3f ms; ratio of medians %.1fx\n", bare,
                bare99, bare > 0 ? median / bare : 0.0);
    const double bareScan = percentile(bareScanTimes, 0.5);
    std::printf("bare scan (look-up, commit, plain list row painted): median %.3f ms\n", bareScan);
    if (bareScan > 0 && median > 0)
        benchratio::PrintFigure("scan to shown row, median beside the bare scan's", median / bareScan, 3, "x");
    else
        std::printf("scan to shown row beside the bare scan: not measured\n");
    delete fixture().form;
    benchmark::Shutdown();
    return 0;
}
