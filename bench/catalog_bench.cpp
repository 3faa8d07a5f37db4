// Goods look-up and search in register databases of 100,000 and 300,000
// goods, beside the same statements on bare sqlite3 in the same run:
//   build/bench/catalog_bench
// prints each pair and the ratio (barcode look-up: at most 1.25x; search as a
// cashier types, first 20 rows: under 20 ms at both sizes).

#include "catalog/dbkassadatamodule.h"
#include "catalog/productsearch.h"
#include "core/db/connectiondefs.h"
#include "program/maindbdatamodule.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "barelowercase.h"
#include "kassadbgenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include "benchratio.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// The last ones the trigram index cannot narrow, or only by one word.
const char *const searchTexts[] = {"мол паст", "водка пшен", "сыр твёр", "сок яблоч", "пиво светл",
                                   "хлеб ржан", "мо", "мол п", "мол па", "сок я"};
// The first size is also the default of fixture(), and so the one the barcode look-ups use.
const int sizes[] = {100000, 300000};

// One generated register database with two readers on the same file: the catalogue's data module
// and a bare sqlite3 handle. While it lives it owns the global Options and the connection
// definitions, so two of these must not exist side by side.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDBKassaDataModule> kassa;
    KassaDBGenerator gen;
    sqlite3 *raw = nullptr;   // a bare handle on the same file

    explicit Fixture(int goods) : gen(goods)
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the register catalogue"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        const QString file = dir.filePath("KassaDB.db");
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
        QElapsedTimer t;
        t.start();
        {
            db::Connection c(db::ConnectionDef::sqlite(file));
            gen.generate(c);
        }
        std::printf("generated %d goods, %d barcodes in %.1f s\n", gen.goods(), gen.barcodeCount(),
                    double(t.elapsed()) / 1000);
        {
            // What opening a database with an older search index costs once.
            db::Connection c(db::ConnectionDef::sqlite(file));
            // With one of its triggers gone the index counts as an older one, which makes
            // CreateIndex build it again.
            c.execScript(QStringLiteral("drop trigger ProductsSearchAI;"));
            t.restart();
            TProductSearch::CreateIndex(c);
            std::printf("search index rebuilt over %d goods in %.1f s\n", gen.goods(), double(t.elapsed()) / 1000);
        }
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(false);
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // Wait up to 10 seconds for a lock held by the other connection instead of failing at
        // once.
        sqlite3_busy_timeout(raw, 10000);
        sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // The catalogue's search SQL calls LowerCase, which plain SQLite does not have; without it
        // the statement could not be prepared on this handle.
        RegisterBareLowerCase(raw);
        // Counts all hits of each text, so a quick search can be told from one that finds little.
        for (const char *text : searchTexts) {
            db::Query q = query(text);
            int n = 0;
            while (q.next())
                ++n;
            std::printf("\"%s\": %d goods\n", text, n);
        }
    }
    ~Fixture()
    {
        // Both connections go before the definitions are cleared. Options is set to null here
        // because the object it points to is freed right after, with the members.
        sqlite3_close_v2(raw);
        kassa.reset();
        Options = nullptr;
        db::ConnectionDefs::instance().clear();
    }

    // The register catalogue's search: codes listed, deleted goods left out.
    db::Query query(const QString &text)
    {
        return kassa->GetProductQuery(true, false, false, false, 0, false, 0, false, text);
    }
};

// One database at a time: the benchmarks run size after size. Dropped by
// main while the application and the connection registry still live.
std::unique_ptr<Fixture> current;

Fixture &fixture(int goods = sizes[0])
{
    std::unique_ptr<Fixture> &f = current;
    if (!f || f->gen.goods() != goods) {
        // The old fixture must be gone before the new one is built. Plain assignment would destroy
        // it afterwards, and its destructor would then clear the Options and connection
        // definitions the new one had just set. References from earlier calls end here.
        f.reset();
        f = std::make_unique<Fixture>(goods);
    }
    return *f;
}

// Every column of the current row, as a reader of a card would.
void readRow(sqlite3_stmt *st)
{
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(st, i));
            break;
        case SQLITE_TEXT: {
            // Converted to QString because a card's reader needs that too; otherwise the baseline
            // would skip the cost of decoding.
            QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i));
            benchmark::DoNotOptimize(s);
            break;
        }
        // NULL and blob columns are passed over.
        default:
            break;
        }
    }
}

void FindByBarcode(benchmark::State &state)
{
    Fixture &f = fixture();
    // The bare benchmark uses the same seed, so both look up the same sequence of barcodes.
    std::mt19937 pick(7);
    const std::vector<QString> &codes = f.gen.barcodes();
    for (auto _ : state) {
        TProduct p;
        benchmark::DoNotOptimize(f.kassa->FindByBarcode(codes[pick() % codes.size()], p));
    }
}

void FindByBarcodeBareSqlite(benchmark::State &state)
{
    Fixture &f = fixture();
    std::mt19937 pick(7);
    const std::vector<QString> &codes = f.gen.barcodes();
    sqlite3_stmt *st = nullptr;
    // The join fetches the whole card from its barcode in one statement, prepared once outside the
    // loop.
    sqlite3_prepare_v2(f.raw, "select Products.* from Products inner join Barcodes on Barcodes.ProductCod = Products.Cod "
                              "where Barcodes.Cod = ?1", -1, &st, nullptr);
    for (auto _ : state) {
        const QByteArray code = codes[pick() % codes.size()].toUtf8();
        // Needed before binding again after a step; on the first pass it does nothing.
        sqlite3_reset(st);
        // SQLITE_STATIC makes SQLite use the bytes without copying them. That holds because code
        // lives until the row has been read.
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            readRow(st);
    }
    sqlite3_finalize(st);
}

// The arguments are the number of goods and the index of the search text. Building the query is
// timed along with reading, since a cashier's every keystroke pays for both.
void SearchAsTyped(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const QString text = QString::fromUtf8(searchTexts[state.range(1)]);
    for (auto _ : state) {
        db::Query q = f.query(text);
        // The count is tested before next(), so after 20 rows no further one is fetched.
        for (int i = 0; i < 20 && q.next(); ++i) {
            TProduct p;
            f.kassa->LoadQueryProduct(q, p);
        }
    }
}

// Runs the catalogue's own SQL on the bare handle, which leaves out building the query and filling
// the cards.
void SearchBareSqlite(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const QString text = QString::fromUtf8(searchTexts[state.range(1)]);
    // The very statement the catalogue builds, with its parameters.
    const QString sql = f.query(text).sql();
    // Built only for its parameters. They must carry the names used in the SQL above, so its
    // arguments have to agree with the options in Fixture::query.
    TProductSearch search(text, true, db::Dialect::SQLite, true);
    sqlite3_stmt *st = nullptr;
    // A statement that does not prepare ends this benchmark with SQLite's own message.
    if (sqlite3_prepare_v2(f.raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(f.raw));
        return;
    }
    // Indexes and values are worked out ahead of the loop, so the timed part just binds them. The
    // byte arrays also have to outlive the steps, as they are bound without a copy.
    std::vector<std::pair<int, QByteArray>> texts;
    std::vector<std::pair<int, int64_t>> numbers;
    for (const auto &[name, value] : search.params()) {
        // SQLite's parameter names include the colon, while the search lists them without it.
        const int index = sqlite3_bind_parameter_index(st, (':' + name).toUtf8().constData());
        if (value.kind() == db::Value::Kind::Integer)
            numbers.emplace_back(index, value.toInt64());
        else
            texts.emplace_back(index, value.toString().toUtf8());
    }
    for (auto _ : state) {
        sqlite3_reset(st);
        for (const auto &[i, v] : texts)
            sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_STATIC);
        for (const auto &[i, v] : numbers)
            sqlite3_bind_int64(st, i, v);
        // Stops at 20 rows like the catalogue's side, so both read the same part of the result.
        for (int i = 0; i < 20 && sqlite3_step(st) == SQLITE_ROW; ++i)
            readRow(st);
    }
    sqlite3_finalize(st);
}

BENCHMARK(FindByBarcode)->Repetitions(7);
BENCHMARK(FindByBarcodeBareSqlite)->Repetitions(7);
// Size after size, so that each database is built once.
void registerSearches()
{
    // Two sizes, two functions and ten texts make 40 benchmarks, with names like
    // "SearchAsTyped/100000/0". main rebuilds these names to find the times.
    for (const int goods : sizes)
        for (auto *fn : {&SearchAsTyped, &SearchBareSqlite})
            for (int i = 0; i < int(std::size(searchTexts)); ++i)
                benchmark::RegisterBenchmark(fn == &SearchAsTyped ? "SearchAsTyped" : "SearchBareSqlite", fn)
                    ->Args({goods, i})
                    ->Unit(benchmark::kMillisecond)
                    ->Repetitions(5);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);   // the settings ask for the program's folder
    // These are added at run time, so they have to be registered before the run starts.
    registerSearches();
    benchratio::Initialize(&argc, argv);
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    current.reset();
    // Both ran in the default unit, nanoseconds, hence the division by 1000 for microseconds.
    std::printf("FindByBarcode: %.1f us, bare %.1f us\n", rep.Time("FindByBarcode") / 1000,
                rep.Time("FindByBarcodeBareSqlite") / 1000);
    // Judged by CPU time because both sides do their work on the benchmark's own thread.
    rep.PrintRatio("FindByBarcode / one prepared SELECT", "FindByBarcode", "FindByBarcodeBareSqlite", 1.25, TRatioReporter::By::CpuTime);
    for (const int goods : sizes)
        for (int i = 0; i < int(std::size(searchTexts)); ++i) {
            const std::string arg = "/" + std::to_string(goods) + "/" + std::to_string(i);
            // 0 means this search was not run, for instance because of a filter, and it is left
            // out of the output.
            const double typed = rep.Time("SearchAsTyped" + arg);
            if (typed <= 0)
                continue;
            // The bare time is shown for comparison only. It is cut to five characters and not
            // rounded: 3.456789 becomes 3.456.
            const std::string what = std::to_string(goods) + " goods, search \"" + searchTexts[i] + "\" (by hand " +
                                     std::to_string(rep.Time("SearchBareSqlite" + arg)).substr(0, 5) + " ms)";
            // The verdict is on the catalogue's time alone, against a fixed 20 ms and not a ratio.
            benchratio::PrintFigure(what.c_str(), typed, 20, " ms");
        }
    benchmark::Shutdown();
    return 0;
}
