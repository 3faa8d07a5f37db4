// "Загрузить марки из файла как новые строки" of 10,000 marks of 10 products
// into an empty warehouse write-off, beside the same 10,000 FillRowByMark
// look-ups alone on the same database, in the same run:
//   QT_QPA_PLATFORM=offscreen build/bench/act_editor_load_bench
// prints both and their ratio (limit 2x): merging a mark into the document
// must not compare it with every mark already there.

#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/acteditordoc.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "benchratio.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Together these make the 10,000 marks the load is checked against. The printed texts in main
// spell that number out, so change both together.
constexpr int Products = 10, MarksPerProduct = 1000;

// Builds a 68-character mark: 8 fixed characters, 11 digits of product, 4 zeros, 14 digits of
// serial number and 31 letters B. The product digits are written in decimal but read in base 36,
// so product 0 gives code 1 and product 9 ("10") gives code 36; the ten codes stay distinct.
QString mark(int product, int i)
{
    // Digits 9 to 19 carry the product's code in base 36.
    return QStringLiteral("22N00000") + QString::number(product + 1).rightJustified(11, '0') + QStringLiteral("0000") +
           QString::number(i).rightJustified(14, '0') + QString(31, 'B');
}

// Builds the database and the marks file once for both benchmarks. The directory is declared first
// so that it is destroyed last, after the objects that work on files inside it.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TCritical> critical;
    std::unique_ptr<TEGAIS> facade;
    QString file;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("bench key of the act editor"));
        // The global is a plain view of the object held by the unique_ptr. It is set before the
        // later steps because they, and the code they call, go through it.
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        critical = std::make_unique<TCritical>();
        Critical = critical.get();
        Options->SetUseUsers(false);
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(dir.filePath("EgaisDB.db")));
        db::ConnectionDefs::instance().add("MIRVALT-ARHIV", db::ConnectionDef::sqlite(dir.filePath("ArhivDB.db")));
        QByteArray lines;
        {
            TDBEGAISDataModule schema;
            schema.ConnectDB(true);
            // One transaction around more than 10,000 inserts; left to itself SQLite would commit
            // each of them separately.
            schema.StartTransaction();
            for (int p = 0; p < Products; ++p) {
                // All marks of a product share digits 9 to 19, so mark 0 yields the code for the
                // whole thousand.
                const QString alc = AlcCodeFromMark(mark(p, 0), nullptr);
                schema.Database.exec("insert into EGAISProducts(AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode, "
                                     "UnitType) values(:A, :N, '', '0.5', '40', '200', 'Packed')",
                                     {{"A", alc}, {"N", "Водка " + QString::number(p + 1)}});
                // Reads back the key of the product just inserted. This relies on Cod growing with
                // each insert and on nothing else writing to the new database.
                const int cod = schema.Database.query("select max(Cod) from EGAISProducts").scalar().toInt();
                const QString formB = "FB-" + QString::number(p + 1);
                schema.Database.exec("insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, UpdateDate) "
                                     "values(:P, :A, :B, :N, :U)",
                                     {{"P", cod}, {"A", "FA-" + QString::number(p + 1)}, {"B", formB}, {"N", false},
                                      {"U", QDateTime::currentDateTime()}});
                for (int i = 0; i < MarksPerProduct; ++i) {
                    // Each mark goes both into the table and into the file, so every line of the
                    // file has a row that a look-up can find.
                    schema.Database.exec("insert into Marks(Status, FormBRegID, AlcCod, BoxID, Mark) values(0, :B, :A, '', :M)",
                                         {{"B", formB}, {"A", alc}, {"M", mark(p, i)}});
                    lines += mark(p, i).toUtf8() + "\n";
                }
            }
            schema.Commit();
        }
        file = dir.filePath("marks.txt");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(lines);
        out.close();
        // Made last, when the options, the connection definitions and the committed rows it works
        // with are all in place.
        facade = std::make_unique<TEGAIS>();
        facade->UTM().fFSRARID = "030000123456";
        facade->SetAlcCodeLookup(&facade->DBDataModule());
    }
};

Fixture &fixture()
{
    // Built on the first call, which comes from a benchmark and so after main has made the
    // QApplication. Both benchmarks call it ahead of their loops, which keeps the set-up out of
    // the timings.
    static Fixture f;
    return f;
}

// One entry in milliseconds per finished repetition; main reads them after the run.
std::vector<double> loadTimes, lookupTimes;

void LoadMarksFileAsRows(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // A new form for each pass, so the document starts empty. Making, preparing and deleting
        // it stay outside t0 to t1.
        auto *form = new TEGAISRestsAddForm(nullptr, *f.facade);
        form->Prepare(nullptr, true);
        form->SelectKind(11);
        const auto t0 = Clock::now();
        form->LoadMarksFileAsRows(f.file);
        const auto t1 = Clock::now();
        // The marks must merge into one row per product, 10 rows holding 10,000 marks in all.
        // Without this check a load that dropped marks would pass for a fast one.
        if (form->Rests().Rows.size() != size_t(Products) || form->Rests().MarksCount() != Products * MarksPerProduct) {
            state.SkipWithError("the marks did not all become rows");
            // The break skips the delete below, so the form is released here as well.
            delete form;
            break;
        }
        delete form;
        loadTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
}
BENCHMARK(LoadMarksFileAsRows)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Looks up the same marks in the same order as the file lists them, each into a fresh row, with no
// document to merge into. What the load takes beyond this is the cost of reading the file and
// merging.
void FillRowByMarkAlone(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int found = 0;
        for (int p = 0; p < Products; ++p)
            for (int i = 0; i < MarksPerProduct; ++i) {
                TEGAISRow row;
                found += f.facade->DBDataModule().FillRowByMark(mark(p, i), row) ? 1 : 0;
            }
        const auto t1 = Clock::now();
        // Handing the count over keeps the look-ups from being optimised away.
        benchmark::DoNotOptimize(found);
        lookupTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
}
BENCHMARK(FillRowByMarkAlone)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

double fastest(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double load = fastest(loadTimes), lookup = fastest(lookupTimes);
    std::printf("10,000 marks loaded as rows: %.0f ms; the same 10,000 FillRowByMark look-ups alone: %.0f ms\n", load, lookup);
    // A time of 0 means the benchmark gathered nothing, for instance because a filter left it out,
    // and the guard then avoids dividing by it. As an example, 300 ms against 200 ms prints 1.50.
    benchratio::PrintFigure("act editor marks file load / FillRowByMark look-ups (x)", lookup > 0 ? load / lookup : 0.0, 2);
    benchmark::Shutdown();
    return 0;
}
