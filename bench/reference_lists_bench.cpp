// The register's reference lists over large tables, beside bare prepared
// statements in the same run:
//   build/bench/reference_lists_bench
// "Загрузить весь справочник" into an empty PLU list over 100,000 goods
// (limit 3x 100,000 primary-key SELECTs of a goods row), the entries' first
// page, and the first page of the cards list over 100,000 cards (limit
// 100 ms each).

#include "benchratio.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/discountcardslistform.h"
#include "catalog/ui/productlistsform.h"
#include "core/db/batch.h"
#include "core/db/connectiondefs.h"
#include "core/db/transaction.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kassadbgenerator.h"
#include "ui/listview/listview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Measures the register's list forms over a generated database with 100,000 cards added to its
// goods. Two benchmarks, loading the whole catalogue and selecting each goods row by its key, run
// first and are compared as a ratio. main then times the first paint of the goods list and of the
// cards list itself, outside the benchmark library. Everything shares one Fixture, which also sets
// the global settings and data module, so it must be built before any form.
constexpr int Cards = 100000;

// The kassa member is declared after the options and the folder, so the module is destroyed before
// both.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDBKassaDataModule> kassa;
    KassaDBGenerator gen;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the reference lists"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        const QString file = dir.filePath("KassaDB.db");
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
        {
            db::Connection c(db::ConnectionDef::sqlite(file));
            gen.generate(c);
            // One transaction for all the inserts: without it SQLite would commit, and sync,
            // outside a common unit. Nothing is kept unless commit below is reached.
            db::Transaction tx(c);
            db::Batch types{"Cod", "Name", "DiscountType", "PriceNumber", "DiscountProc"};
            types.add({1, "Серебряная", 0, 1, 5.0}).add({2, "Оптовая", 1, 3, 0.0});
            db::Query(c, "insert into CardTypes(Cod, Name, DiscountType, PriceNumber, DiscountProc) "
                         "values(:Cod, :Name, :DiscountType, :PriceNumber, :DiscountProc)")
                .executeBatch(types);
            db::Batch cards{"Number", "NumberTo", "Owner", "Phone", "CardTypeCod"};
            cards.reserve(Cards);
            for (int i = 0; i < Cards; ++i) {
                // Numbers lie 100 apart. Every tenth card covers a range that ends just before the
                // next card: i = 10 runs from 2000001000 to 2000001099, and i = 11 starts at
                // 2000001100.
                const qint64 number = 2000000000LL + qint64(i) * 100;
                cards.add({QString::number(number), i % 10 == 0 ? QString::number(number + 99) : QString(),
                           QStringLiteral("Покупатель %1").arg(i), QStringLiteral("+7900%1").arg(i, 7, 10, QChar('0')),
                           1 + i % 2});
            }
            db::Query(c, "insert into Cards(Number, NumberTo, Owner, Phone, CardTypeCod, Active) "
                         "values(:Number, :NumberTo, :Owner, :Phone, :CardTypeCod, CAST(1 as BOOL))")
                .executeBatch(cards);
            tx.commit();
        }
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(false);
        // A bare global pointer to the module the fixture owns; main clears it before the fixture
        // is destroyed.
        DBKassaDataModule = kassa.get();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void LoadWholeCatalogue(benchmark::State &state)
{
    // Called for its side effects: the form gets no arguments, so the global settings and module
    // must already be set.
    fixture();
    TProductListsForm form;
    for (auto _ : state) {
        // Empties the list inside the timed loop, so each round loads into an empty one.
        form.ProductList.Clear();
        form.LoadProducts(false, false);
        benchmark::DoNotOptimize(form.ProductList.PLUList.size());
    }
    state.counters["entries"] = double(form.ProductList.PLUList.size());
}
// One round already loads the whole catalogue, so each of the three repetitions is a single round.
BENCHMARK(LoadWholeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void PrimaryKeySelects(benchmark::State &state)
{
    Fixture &f = fixture();
    db::Query q(f.kassa->KassaDatabase, "select * from Products where Cod = :Cod");
    // Goods keys are taken to follow the groups' keys directly, and the loop visits Goods of them
    // in a row.
    const int first = KassaDBGenerator::Groups + 1;
    for (auto _ : state) {
        int found = 0;
        for (int cod = first; cod < first + KassaDBGenerator::Goods; ++cod) {
            q.bind("Cod", cod);
            found += q.next() ? 1 : 0;
            // Closes the finished result, so the one prepared query can take the next key.
            q.close();
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(PrimaryKeySelects)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Milliseconds from resizing a ready form to its painted first page. The form is built by the
// caller, so its constructor is not included.
double firstPageMs(QWidget &form)
{
    QElapsedTimer t;
    t.start();
    form.resize(1024, 768);
    form.show();
    // Handles the events that show has queued, such as layout; repaint then paints at once instead
    // of queueing another event.
    QApplication::processEvents();
    form.repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    rep.PrintRatio("Загрузить весь справочник / primary-key SELECTs", "LoadWholeCatalogue", "PrimaryKeySelects", 3);

    // Returns the fixture the benchmarks used, or builds it now if a filter on the command line
    // ran none of them.
    Fixture &f = fixture();
    {
        TProductListsForm form;
        form.NewButton->click();
        // The catalogue is loaded before the clock starts, so the figure covers only showing the
        // page.
        form.LoadProducts(false, false);
        const double ms = firstPageMs(form);
        std::printf("PLU entries: %zu, first page with %d rows built\n", form.ProductList.PLUList.size(),
                    form.ProductsListView->ItemCount());
        benchratio::PrintFigure("PLU entries, first page", ms, 100, " ms");
    }
    {
        QElapsedTimer t;
        t.start();
        // A plain SELECT of one page's worth of cards, printed beside the form's figure for
        // comparison; no limit applies to it.
        db::Query q(f.kassa->KassaDatabase, "select * from Cards order by Number limit 20");
        int n = 0;
        while (q.next())
            ++n;
        const double bare = double(t.nsecsElapsed()) / 1e6;
        TDiscountCardsListForm form;
        const double ms = firstPageMs(form);
        std::printf("cards list over %d cards: first page with %d rows, one SELECT of the first %d cards %.2f ms\n",
                    Cards, form.ItemsListView->ItemCount(), n, bare);
        benchratio::PrintFigure("cards list, first page", ms, 100, " ms");
    }
    // The fixture is a static and its module dies after main returns, so the global is cleared
    // first; both forms are already gone by then.
    DBKassaDataModule = nullptr;
    benchmark::Shutdown();
    return 0;
}
