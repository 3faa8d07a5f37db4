// The back office on the generated register catalogue (100,000 goods, 200
// groups, 150,000 barcodes), on disk, WAL, synchronous FULL:
//   build/bench/backoffice_bench
// prints each figure beside its bare baseline and the ratios:
// - ImportProductList of the exported file into an empty database, at most
//   3x a bare loop inserting the same Products and Barcodes rows with
//   prepared statements in one transaction; the same file again over the
//   loaded catalogue, at most 6x;
// - the same goods as a Shtrih-M catalogue file through TShtrihCatalogueReader,
//   and as a Frontol command-format file through TAtolCatalogueReader, each
//   with the same limits against the same bare loop;
// - GetProductRest with 1,000,000 RestsChanges rows, at most 2x the same
//   SELECT prepared once, bound and stepped.

#include "backoffice/atolcataloguereader.h"
#include "backoffice/dbbackdatamodule.h"
#include "backoffice/exchangedatamodule.h"
#include "backoffice/productlistreader.h"
#include "backoffice/shtrihcataloguereader.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassatables.h"
#include "catalog/productinfo.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "benchratio.h"
#include "kassadbgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <memory>

namespace {

// Prepares one catalogue in every form the benchmarks need. The generated database is exported to
// JSON, the JSON is read back into cards, and the cards are written out as the two other file
// formats, so all imports and the bare loop handle the same goods. The directory comes first among
// the members and is therefore removed last.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    TCritical critical;
    QString listFile;
    QString shtrihFile;
    QString atolFile;
    std::vector<TProduct> cards;   // the file's goods, for the bare loop
    // Number of the latest empty database. It only grows, so each run gets a file name of its own.
    int run = 0;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the back office"));
        Options = options.get();
        Critical = &critical;
        Options->BaseDir = dir.path() + '/';
        const QString source = dir.filePath("Source.db");
        {
            // The block ends the generating connection before the export opens the same file.
            db::Connection c(db::ConnectionDef::sqlite(source));
            KassaDBGenerator().generate(c);
        }
        // TExchangeDataModule finds its database through the connection definitions, so the name
        // has to lead to Source.db before the export.
        use(source);
        listFile = dir.filePath("goods.json");
        QElapsedTimer t;
        t.start();
        TExchangeDataModule().ExportProductList(listFile);
        std::printf("exported %lld bytes in %.1f s\n", (long long)QFile(listFile).size(), double(t.elapsed()) / 1000);
        QFile f(listFile);
        f.open(QIODevice::ReadOnly);
        // The cards come from the exported file and not from the database, so the bare loop
        // inserts exactly what an import gets to read.
        TProductListReader::Read(f.readAll(), listFile, [&](const TProductInfo &info) {
            TProduct p;
            ProductInfoToProduct(info, p, true);
            cards.push_back(std::move(p));
        });
        shtrihFile = dir.filePath("goods.txt");
        QByteArray text;
        for (size_t i = 0; i < cards.size(); ++i) {
            const TProduct &p = cards[i];
            const QByteArray code = QByteArray::number(qulonglong(i + 1));
            // One line of 17 fields for each card: the code is its position plus one, and field 2
            // holds the first barcode or stays empty when there is none. The last field is 0 for a
            // group and 1 for goods.
            text += code + ';' + (p.Barcodes.isEmpty() ? QByteArray() : p.Barcodes.first().toUtf8()) + ';' +
                    p.ShortName.toUtf8() + ';' + p.FullName.toUtf8() + ';' + p.Price.toString(2).toUtf8() + ";0;;0;1;;;;0;;;;" +
                    (p.itsGroup ? "0" : "1") + '\n';
            // Starts at 1 because the first barcode is already in the main line. Card 5 with
            // barcodes A and B becomes "5;A;..." followed by "#5;B"; a card with one barcode or
            // none adds no extra line.
            for (int b = 1; b < p.Barcodes.size(); ++b)
                text += '#' + code + ';' + p.Barcodes[b].toUtf8() + '\n';
        }
        // The text is kept under a .src name and copied to the real name before each import, so
        // every pass starts from the same file whatever the reader does to it. The stream is
        // closed when the constructor ends, before the first copy is taken.
        QFile out(shtrihFile + ".src");
        out.open(QIODevice::WriteOnly);
        out.write(text);
        // The Frontol file: every barcode of a card in its field 2.
        atolFile = dir.filePath("atol.txt");
        // The header lines have to precede the goods lines, which are appended after them.
        QByteArray atol = "##@@&&\n#\n$$$ADDQUANTITY\n";
        for (size_t i = 0; i < cards.size(); ++i) {
            const TProduct &p = cards[i];
            // All barcodes of a card are joined with commas in field 2, so this format needs no
            // extra lines. The codes are numbered as in the Shtrih-M file, from 1.
            atol += QByteArray::number(qulonglong(i + 1)) + ';' + p.Barcodes.join(',').toUtf8() + ';' + p.ShortName.toUtf8() +
                    ';' + p.FullName.toUtf8() + ';' + p.Price.toString(2).toUtf8() + ";0;;0;;;;;1;;;;" +
                    (p.itsGroup ? "0" : "1") + '\n';
        }
        QFile outAtol(atolFile + ".src");
        outAtol.open(QIODevice::WriteOnly);
        outAtol.write(atol);
    }
    // Imports a fresh copy of the Frontol file into the current database and returns the seconds
    // taken, the unit SetIterationTime expects. Copying and connecting are done before the timer
    // starts.
    double importAtol()
    {
        // QFile::copy does not overwrite an existing file, so the copy left by an earlier pass
        // must go first.
        QFile::remove(atolFile);
        QFile::copy(atolFile + ".src", atolFile);
        TExchangeDataModule ex;
        full(ex.DB().KassaDatabase);
        QElapsedTimer t;
        t.start();
        TAtolCatalogueReader(ex).Import(atolFile);
        return double(t.nsecsElapsed()) / 1e9;
    }
    double importShtrih()
    {
        QFile::remove(shtrihFile);
        QFile::copy(shtrihFile + ".src", shtrihFile);
        TExchangeDataModule ex;
        // Set on the module's own connection, since that is the one the import writes through.
        full(ex.DB().KassaDatabase);
        QElapsedTimer t;
        t.start();
        TShtrihCatalogueReader(ex).Import(shtrihFile);
        return double(t.nsecsElapsed()) / 1e9;
    }
    // Makes the file the current register database for modules created from now on. The old
    // definitions are cleared first because the same name is added again.
    static void use(const QString &file)
    {
        db::ConnectionDefs::instance().clear();
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
    }
    // SQLite keeps the synchronous setting per connection and not in the file. Each connection
    // whose writes are timed needs this call, or the ratio would compare different amounts of disk
    // syncing.
    static void full(db::Connection &c) { c.execScript("PRAGMA synchronous=FULL"); }
    // A new empty register database, made the current one.
    QString emptyDatabase()
    {
        const QString file = dir.filePath(QStringLiteral("Empty%1.db").arg(++run));
        {
            // The block closes this connection before anyone else opens the new file.
            db::Connection c(db::ConnectionDef::sqlite(file));
            CreateKassaTables(c);
        }
        use(file);
        return file;
    }
    // Imports the JSON file in place, without the copying the other two formats get, and returns
    // seconds.
    double import()
    {
        TExchangeDataModule ex;
        full(ex.DB().KassaDatabase);
        QElapsedTimer t;
        t.start();
        ex.ImportProductList(listFile);
        return double(t.nsecsElapsed()) / 1e9;
    }
};

// Benchmark functions receive nothing but the state, so they reach the fixture through this
// pointer. main sets it before anything runs.
Fixture *fx = nullptr;

// Creating the database is left out of the figure: only the seconds that import() returns are
// reported.
void BM_ImportIntoEmpty(benchmark::State &state)
{
    for (auto _ : state) {
        fx->emptyDatabase();
        state.SetIterationTime(fx->import());
    }
}

// The first import fills the database untimed; the second then meets goods that are all there
// already, and only that one is reported.
void BM_ImportOverLoaded(benchmark::State &state)
{
    for (auto _ : state) {
        fx->emptyDatabase();
        fx->import();
        state.SetIterationTime(fx->import());
    }
}

void BM_ShtrihIntoEmpty(benchmark::State &state)
{
    for (auto _ : state) {
        fx->emptyDatabase();
        state.SetIterationTime(fx->importShtrih());
    }
}

// Both passes read the same goods, as importShtrih copies the file anew each time.
void BM_ShtrihOverLoaded(benchmark::State &state)
{
    for (auto _ : state) {
        fx->emptyDatabase();
        fx->importShtrih();
        state.SetIterationTime(fx->importShtrih());
    }
}

void BM_AtolIntoEmpty(benchmark::State &state)
{
    for (auto _ : state) {
        fx->emptyDatabase();
        state.SetIterationTime(fx->importAtol());
    }
}

// Same scheme as the other two formats: an untimed pass to load the catalogue, then the reported
// one.
void BM_AtolOverLoaded(benchmark::State &state)
{
    for (auto _ : state) {
        fx->emptyDatabase();
        fx->importAtol();
        state.SetIterationTime(fx->importAtol());
    }
}

// The baseline of the import figures: the same cards into the same tables with two prepared
// statements, synchronous FULL and one transaction. The commit lies inside the timed part, because
// the imports pay for theirs too.
void BM_BareInsertLoop(benchmark::State &state)
{
    for (auto _ : state) {
        const QString file = fx->emptyDatabase();
        db::Connection c(db::ConnectionDef::sqlite(file));
        Fixture::full(c);
        QElapsedTimer t;
        t.start();
        {
            db::Transaction tx(c);
            db::Query product(c, ProductsTable().insertSql());
            db::Query barcode(c, "insert into Barcodes(Cod, ProductCod) values(:Cod, :ProductCod)");
            // Taken by value, so the list in the fixture stays as it was read for later passes.
            for (TProduct p : fx->cards) {
                ProductsTable().bindValues(product, p);
                product.exec();
                // Read before the barcodes go in, because each further insert on this connection
                // may change the last id.
                const qint64 cod = c.lastInsertId();
                for (const QString &b : p.Barcodes) {
                    barcode.bind("Cod", b).bind("ProductCod", cod);
                    barcode.exec();
                }
            }
            tx.commit();
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

// Holds one database of 1,000,000 movements with two readers on it, the data module and a bare
// handle with a prepared statement. It needs fx to be set, since it takes its file from there.
struct RestsFixture {
    std::unique_ptr<TDBBackDataModule> back;
    sqlite3 *raw = nullptr;
    sqlite3_stmt *st = nullptr;
    // A fixed seed makes the draws repeatable. The warm-up and both benchmarks take their goods
    // from this one sequence.
    std::mt19937 rng{7};
    int goods = 0;

    RestsFixture()
    {
        const QString file = fx->emptyDatabase();
        {
            db::Connection c(db::ConnectionDef::sqlite(file));
            KassaDBGenerator gen;
            c.execScript("delete from Products; delete from Barcodes;");
            gen.generate(c);
            goods = gen.goods();
            db::Transaction tx(c);
            db::Query rest(c, "insert into KassaRests(ProductCod, RestsDate, Quantity) values(:P, :D, 10)");
            db::Query move(c, "insert into RestsChanges(AcceptDate, ProductCod, DocCod, DocType, Quantity) "
                              "values(:D, :P, :C, 3, -1)");
            const QDateTime d(QDate(2024, 3, 5), QTime(12, 0));
            for (int i = 0; i < 1000000; ++i) {
                // Goes round the goods, whose keys follow those of the groups. With 200 groups and
                // 100,000 goods, i = 0 gives 201, i = 99,999 gives 100,200 and i = 100,000 gives
                // 201 again, so each product gets ten movements of -1.
                const int p = KassaDBGenerator::Groups + 1 + i % goods;
                // Only the first round writes a rest, one row of 10 per product. Together with its
                // ten movements the quantity comes to 0.
                if (i < goods)
                    rest.bind("P", p).bind("D", d).exec();
                move.bind("D", d).bind("P", p).bind("C", i).exec();
            }
            tx.commit();
        }
        back = std::make_unique<TDBBackDataModule>();
        // Connects while the definitions still point at this file; the import benchmarks move them
        // to other databases later.
        back->ConnectDB(false);
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // The two sums are separate sub-selects, so rests and movements do not multiply each other
        // as they would in a join. COALESCE turns the NULL of an empty sum into 0.
        const QByteArray sql =
            QByteArray("select Products.Cod, ((select COALESCE(SUM(KassaRests.Quantity),0.0) from KassaRests where "
                       "(KassaRests.ProductCod = Products.Cod)) + (select COALESCE(SUM(RestsChanges.Quantity),0.0) from "
                       "RestsChanges where (RestsChanges.ProductCod = Products.Cod))) as Quantity  from Products  WHERE "
                       "(Products.Cod = ?) GROUP BY Products.Cod");
        // Prepared once for the life of the fixture; the benchmark merely binds, steps and resets
        // it.
        sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &st, nullptr);
        // Both read from a warm page cache, whichever runs first.
        for (int i = 0; i < 20000; ++i) {
            back->GetProductRest(QDateTime(), product());
            sqlite3_bind_int(st, 1, product());
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    ~RestsFixture()
    {
        // The statement belongs to the connection, so it is finalized before the handle is closed.
        sqlite3_finalize(st);
        sqlite3_close_v2(raw);
    }
    // Draws a product key from Groups + 1 to Groups + goods, 201 to 100,200 at the sizes above.
    // goods must already be set, because it is the divisor.
    int product() { return KassaDBGenerator::Groups + 1 + int(rng() % uint32_t(goods)); }
};

RestsFixture *rests = nullptr;

void BM_GetProductRest(benchmark::State &state)
{
    // Taken once outside the loop, so reading the clock is not part of the figure.
    const QDateTime now = QDateTime::currentDateTime();
    double sum = 0;
    for (auto _ : state)
        sum += rests->back->GetProductRest(now, rests->product());
    benchmark::DoNotOptimize(sum);
}

void BM_BareRestSelect(benchmark::State &state)
{
    double sum = 0;
    for (auto _ : state) {
        sqlite3_bind_int(rests->st, 1, rests->product());
        // Column 0 is the key and column 1 the quantity.
        if (sqlite3_step(rests->st) == SQLITE_ROW)
            sum += sqlite3_column_double(rests->st, 1);
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(rests->st);
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace

// Manual time makes the runner report the seconds passed to SetIterationTime in place of the whole
// loop. One iteration is fixed because each needs a database of its own.
BENCHMARK(BM_BareInsertLoop)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoEmpty)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOverLoaded)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShtrihIntoEmpty)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShtrihOverLoaded)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtolIntoEmpty)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtolOverLoaded)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
// No iteration count here: a single look-up is short, so the runner chooses how many to run.
BENCHMARK(BM_BareRestSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetProductRest)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fx = &f;
    // Made after fx is set, because its constructor asks fx for a database. It is also destroyed
    // before f, so its connections close before the directory is removed.
    RestsFixture r;
    rests = &r;
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    // The reporter strips the "/iterations:1/repeats:1/manual_time" part both when it stores a
    // time and when it looks one up, so full and plain names match. No limit is passed, so the one
    // in the label is for the reader and no verdict is printed.
    rep.PrintRatio("ImportProductList into an empty database (limit 3x)", "BM_ImportIntoEmpty/iterations:1/repeats:1/manual_time",
                   "BM_BareInsertLoop/iterations:1/repeats:1/manual_time");
    rep.PrintRatio("ImportProductList over the loaded catalogue (limit 6x)", "BM_ImportOverLoaded/iterations:1/repeats:1/manual_time",
                   "BM_BareInsertLoop/iterations:1/repeats:1/manual_time");
    rep.PrintRatio("Shtrih-M catalogue into an empty database (limit 3x)", "BM_ShtrihIntoEmpty/iterations:1/repeats:1/manual_time",
                   "BM_BareInsertLoop/iterations:1/repeats:1/manual_time");
    rep.PrintRatio("Shtrih-M catalogue over the loaded catalogue (limit 6x)", "BM_ShtrihOverLoaded/iterations:1/repeats:1/manual_time",
                   "BM_BareInsertLoop/iterations:1/repeats:1/manual_time");
    rep.PrintRatio("Frontol catalogue into an empty database (limit 3x)", "BM_AtolIntoEmpty/iterations:1/repeats:1/manual_time",
                   "BM_BareInsertLoop/iterations:1/repeats:1/manual_time");
    rep.PrintRatio("Frontol catalogue over the loaded catalogue (limit 6x)", "BM_AtolOverLoaded/iterations:1/repeats:1/manual_time",
                   "BM_BareInsertLoop/iterations:1/repeats:1/manual_time");
    rep.PrintRatio("GetProductRest, 1,000,000 movements (limit 2x)", "BM_GetProductRest", "BM_BareRestSelect");
    return 0;
}
