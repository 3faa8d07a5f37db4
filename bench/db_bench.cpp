// The database layer against bare sqlite3 on the same file, same run:
//   build/bench/db_bench
// prints each pair and the ratio (look-up: at most 2x, batch: at most 1.5x).
// With MIRVALT_TEST_PG set (a libpq connection string, see
// tools/test-servers.sh) the batch also runs on PostgreSQL against bare libpq
// in pipeline mode; without it those figures are skipped.

#include "core/currency.h"
#include "core/db/batch.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QString>
#include <QTemporaryDir>
#include "benchratio.h"
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Also the range of the look-up keys: keyAt returns 1 to this number.
constexpr int CatalogueRows = 100000;
constexpr int BatchRows = 10000;

struct Fixture {
    // Destroyed after the connection because it is declared before it; the destructor body has
    // closed the bare handle by then.
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    sqlite3 *raw = nullptr;   // a bare handle on the same file

    Fixture()
    {
        const QString file = dir.filePath("Bench.db");
        conn = std::make_unique<db::Connection>(db::ConnectionDef::sqlite(file));
        // An integer primary key is SQLite's row id. The insert below leaves Cod out, so the rows
        // are numbered from 1 to 100,000 and every key from keyAt finds a row.
        conn->execScript("create table Goods(Cod integer primary key, Name text, Price float, Barcode text);"
                         "create index indGoodsBarcode on Goods(Barcode);"
                         "create table Rows(Name text, Price float, Quantity integer)");
        db::Batch rows{"Name", "Price", "Barcode"};
        rows.reserve(CatalogueRows);
        for (int i = 1; i <= CatalogueRows; ++i)
            rows.add({QStringLiteral("Товар номер %1").arg(i), 10.0 + i % 1000, QString::number(4600000000000LL + i)});
        db::Query(*conn, "insert into Goods(Name, Price, Barcode) values(:Name, :Price, :Barcode)").executeBatch(rows);
        // Opened only after the layer has made and filled the file: without the create flag SQLite
        // will not make a missing one.
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // Both connections write to the same file, so this handle waits up to ten seconds for the
        // other's lock instead of failing at once.
        sqlite3_busy_timeout(raw, 10000);
        // The setting belongs to a connection and not to the file, so the bare handle needs its
        // own. FULL makes a commit wait for the disk, which weighs on the batch figures.
        sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    ~Fixture() { sqlite3_close_v2(raw); }
};

// Built on the first call. main makes that call before the run, so filling the catalogue falls
// into no benchmark.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The same spread of keys for both sides.
int keyAt(int64_t i)
{
    // Call 0 gives key 1, call 1 gives 7920 and call 13 gives 2948. As 7919 shares no factor with
    // 100,000, all the keys come up before one repeats. The product is taken in 64 bits, since 32
    // would overflow after some 271,000 calls.
    return int((i * 7919) % CatalogueRows) + 1;
}

const char *const LookupSql = "select Cod, Name, Price from Goods where Cod = :Cod";

void LookupThroughLayer(benchmark::State &state)
{
    Fixture &f = fixture();
    int64_t i = 0;
    for (auto _ : state) {
        // The query object is made anew for each look-up, as calling code would do it, so its cost
        // is part of the figure; the bare side prepares its statement once.
        db::Query q(*f.conn, LookupSql);
        q.bind("Cod", keyAt(i++));
        if (q.next()) {
            benchmark::DoNotOptimize(q["Cod"].toInt64());
            QString name = q["Name"].toString();
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(q["Price"].toCurrency());
        }
    }
}

void LookupBareSqlite(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(f.raw, "select Cod, Name, Price from Goods where Cod = ?1", -1, &st, nullptr);
    int64_t i = 0;
    for (auto _ : state) {
        // A statement that has been stepped must be reset before it takes new values, or the bind
        // is refused. On the first pass the reset does nothing.
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, keyAt(i++));
        if (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            // The text belongs to SQLite and is valid only until the next step or reset; fromUtf8
            // makes the copy that the layer's side also has to produce.
            QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                                             sqlite3_column_bytes(st, 1));
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(Currency::fromDouble(sqlite3_column_double(st, 2)));
        }
    }
    sqlite3_finalize(st);
}

// Plain values, so that each side starts from the same data and pays for its own conversion.
struct SourceRow {
    QString name;
    double price;
    int quantity;
};

const std::vector<SourceRow> &sourceRows()
{
    static const std::vector<SourceRow> rows = [] {
        std::vector<SourceRow> r;
        for (int i = 0; i < BatchRows; ++i)
            r.push_back({QStringLiteral("Строка чека %1").arg(i), 99.9 + i, i % 7});
        return r;
    }();
    return rows;
}

// Keeps the table from growing from one iteration to the next. Both SQLite batches are emptied
// through the layer's connection, outside the timed part.
void emptyRows(Fixture &f)
{
    f.conn->execScript("delete from Rows");
}

void BatchThroughLayer(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        emptyRows(f);
        state.ResumeTiming();
        // Filling the batch is timed along with running it, because a caller pays for both.
        db::Batch rows{"Name", "Price", "Quantity"};
        rows.reserve(BatchRows);
        for (const SourceRow &r : sourceRows())
            rows.add({r.name, r.price, r.quantity});
        db::Query(*f.conn, "insert into Rows(Name, Price, Quantity) values(:Name, :Price, :Quantity)")
            .executeBatch(rows);
    }
}

void BatchBareSqlite(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        emptyRows(f);
        state.ResumeTiming();
        sqlite3_stmt *st = nullptr;
        // Takes the write lock at the start and puts all 10,000 rows under one commit; without it
        // each insert would commit by itself.
        sqlite3_exec(f.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(f.raw, "insert into Rows(Name, Price, Quantity) values(?1, ?2, ?3)", -1, &st, nullptr);
        for (const SourceRow &r : sourceRows()) {
            const QByteArray name = r.name.toUtf8();
            // SQLITE_STATIC tells SQLite not to copy the text, so the byte array must live until
            // the step is done. The reset keeps the old binding, but the next row replaces it
            // before another step.
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_double(st, 2, r.price);
            sqlite3_bind_int(st, 3, r.quantity);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(f.raw, "COMMIT", nullptr, nullptr, nullptr);
    }
}

// PostgreSQL: the same rows into a table of the maintenance database.
const char *pgConnInfo()
{
    const char *v = getenv("MIRVALT_TEST_PG");
    // A variable that is set but empty counts as not set. The null result is what makes main leave
    // the PostgreSQL benchmarks out.
    return v && *v ? v : nullptr;
}

struct PgFixture {
    std::unique_ptr<db::Connection> conn;
    PGconn *raw = nullptr;

    PgFixture()
    {
        // Needs a connection string, so the fixture may be built only when pgConnInfo() is not
        // null; main checks this first.
        db::ConnectionDef def = db::ConnectionDef::postgresFromConnInfo(QString::fromUtf8(pgConnInfo()));
        def.createFunctions = false;
        conn = std::make_unique<db::Connection>(def);
        // A table left behind by an interrupted run is dropped first, so the create can't fail on
        // it.
        conn->execScript("drop table if exists mv_bench_rows;"
                         "create table mv_bench_rows(Name text, Price double precision, Quantity integer)");
        raw = PQconnectdb(pgConnInfo());
        // The table must exist by now, because the server checks the statement when preparing it.
        // "ins" belongs to this session and stays ready for all iterations.
        PQclear(PQprepare(raw, "ins", "insert into mv_bench_rows(Name, Price, Quantity) values($1, $2, $3)", 3,
                          nullptr));
    }
    ~PgFixture()
    {
        // The bare session ends before the table is dropped, so it can hold no lock that the drop
        // would wait for.
        PQfinish(raw);
        conn->execScript("drop table if exists mv_bench_rows");
    }
};

PgFixture &pgFixture()
{
    static PgFixture f;
    return f;
}

void BatchThroughLayerPg(benchmark::State &state)
{
    PgFixture &f = pgFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.conn->execScript("truncate mv_bench_rows");
        state.ResumeTiming();
        db::Batch rows{"Name", "Price", "Quantity"};
        rows.reserve(BatchRows);
        for (const SourceRow &r : sourceRows())
            rows.add({r.name, r.price, r.quantity});
        db::Query(*f.conn, "insert into mv_bench_rows(Name, Price, Quantity) values(:Name, :Price, :Quantity)")
            .executeBatch(rows);
    }
}

// The same rows one statement at a time: one round trip each.
void PerRowThroughLayerPg(benchmark::State &state)
{
    PgFixture &f = pgFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.conn->execScript("truncate mv_bench_rows");
        state.ResumeTiming();
        // One transaction spans all the rows, so the figure shows the cost of the round trips and
        // not of 10,000 commits.
        db::Transaction tx(*f.conn);
        db::Query q(*f.conn, "insert into mv_bench_rows(Name, Price, Quantity) values(:Name, :Price, :Quantity)");
        for (const SourceRow &r : sourceRows()) {
            q.bind("Name", r.name).bind("Price", r.price).bind("Quantity", r.quantity);
            q.exec();
        }
        tx.commit();
    }
}

void BatchBarePgPipeline(benchmark::State &state)
{
    PgFixture &f = pgFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.conn->execScript("truncate mv_bench_rows");
        state.ResumeTiming();
        // PQexec is not allowed in pipeline mode, so the transaction is opened before entering it
        // and committed after leaving it.
        PQclear(PQexec(f.raw, "begin"));
        PQenterPipelineMode(f.raw);
        // Two windows of answers under way at most, so neither side waits
        // for the other to read.
        constexpr int Window = 256;
        const std::vector<SourceRow> &source = sourceRows();
        int sent = 0, received = 0;
        while (received < BatchRows) {
            // The first turn sends 512 rows and reads 256 answers; each later turn sends 256 more.
            // With 9,728 answers read, the last 272 rows have all been sent, and that turn reads
            // them to the end.
            while (sent < BatchRows && sent - received < 2 * Window) {
                const SourceRow &r = source[size_t(sent++)];
                const QByteArray name = r.name.toUtf8();
                // 17 significant digits carry a double through text without loss.
                const QByteArray price = QByteArray::number(r.price, 'g', 17);
                const QByteArray quantity = QByteArray::number(r.quantity);
                const char *values[] = {name.constData(), price.constData(), quantity.constData()};
                PQsendQueryPrepared(f.raw, "ins", 3, values, nullptr, nullptr, 0);
            }
            // Without a sync or a flush request the server may hold its answers back, and the
            // reading below would wait for them. The sync is sent once, in the last turn, and the
            // same condition below decides how far to read.
            if (sent == BatchRows && received + 2 * Window >= BatchRows)
                PQpipelineSync(f.raw);
            else
                PQsendFlushRequest(f.raw);
            // The request above is only queued on the client; this sends it.
            PQflush(f.raw);
            const int until = sent == BatchRows && received + 2 * Window >= BatchRows ? sent : received + Window;
            for (; received < until; ++received) {
                PGresult *res = PQgetResult(f.raw);
                // A failed insert marks the run as failed, but the reading goes on, so that no
                // answer stays in the pipeline.
                if (PQresultStatus(res) != PGRES_COMMAND_OK)
                    state.SkipWithError("insert failed");
                PQclear(res);
                // In pipeline mode a null result closes the answers to each statement and has to
                // be fetched before the next one's; PQclear accepts null.
                PQclear(PQgetResult(f.raw));
            }
        }
        // Leaving pipeline mode fails while a result is still unread, so this one has to be taken
        // first.
        PQclear(PQgetResult(f.raw));   // the answer to the sync
        PQexitPipelineMode(f.raw);
        PQclear(PQexec(f.raw, "commit"));
    }
}

BENCHMARK(LookupThroughLayer)->Repetitions(5);
BENCHMARK(LookupBareSqlite)->Repetitions(5);
BENCHMARK(BatchThroughLayer)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BatchBareSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    fixture();
    if (pgConnInfo()) {
        pgFixture();
        // Registered at run time and not by the macro, because these three need a server.
        benchmark::RegisterBenchmark("BatchThroughLayerPg", BatchThroughLayerPg)->Unit(benchmark::kMillisecond)->Repetitions(3);
        benchmark::RegisterBenchmark("BatchBarePgPipeline", BatchBarePgPipeline)->Unit(benchmark::kMillisecond)->Repetitions(3);
        benchmark::RegisterBenchmark("PerRowThroughLayerPg", PerRowThroughLayerPg)->Unit(benchmark::kMillisecond)->Repetitions(3);
    } else {
        std::printf("MIRVALT_TEST_PG is not set: the PostgreSQL batch figures are skipped\n");
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Look-ups are compared by CPU time. The batches use the reporter's default measure.
    reporter.PrintRatio("look-up by key, layer / bare sqlite3", "LookupThroughLayer", "LookupBareSqlite", 2.0, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("batch of 10000 rows, layer / bare sqlite3", "BatchThroughLayer", "BatchBareSqlite", 1.5);
    reporter.PrintRatio("batch of 10000 rows on PostgreSQL, layer / bare libpq pipeline", "BatchThroughLayerPg",
                        "BatchBarePgPipeline", 1.5);
    reporter.PrintRatio("10000 rows one statement each on PostgreSQL / the bare pipeline (for comparison)",
                        "PerRowThroughLayerPg", "BatchBarePgPipeline");
    benchmark::Shutdown();
    return 0;
}
