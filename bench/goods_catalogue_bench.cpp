// The register's goods catalogue screen over 100,000 goods, offscreen: the
// first page built and painted after a fill, after a word search and after a
// barcode fragment, in rows and in tiles, and each further page; beside one
// prepared SELECT of the same rows on bare sqlite3 in the same run:
//   build/bench/goods_catalogue_bench
// (limits: first page under 100 ms, a further page within 16 ms). With
// MIRVALT_TEST_PG set (a libpq connection string of a scratch server, as the
// test command starts it) the same pages over the same goods on PostgreSQL,
// beside the form's statement prepared once on bare libpq (its first 20
// rows at most 20 ms: the trigram indexes).

#include "catalog/dbkassadatamodule.h"
#include "catalog/productsearch.h"
#include "core/db/paramsql.h"
#include "catalog/ui/kassaspravform.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "core/ui/application.h"
#include "barelowercase.h"
#include "kassadbgenerator.h"
#include "program/maindbdatamodule.h"
#include "ui/listview/listview.h"

#include <QElapsedTimer>
#include <QLineEdit>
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
#include <utility>
#include <vector>

namespace {

// What the first page is searched for: nothing, a word, five digits of a
// stored barcode, a word and the first letter of the next.
constexpr int Kinds = 4;
// Indexed by the same number as the cases of kindText and the benchmarks' argument, so a new kind
// needs an entry here, a case there and a larger Kinds. main puts these texts into the printed
// labels.
const char *const kindNames[Kinds] = {"no search", "word \"молоко\"", "5-digit barcode fragment", "\"мол п\""};

QString kindText(int kind, const QString &fragment)
{
    // Kind 0 falls to the default and gives a null string, which BareSelect treats as a statement
    // without search parameters.
    switch (kind) {
    case 1:
        return QStringLiteral("молоко");
    case 2:
        return fragment;
    case 3:
        return QStringLiteral("мол п");
    default:
        return QString();
    }
}

// The SQLite side: a generated register file, the program's globals pointed at it, a shown form,
// and a second bare connection to the same file for comparison. fixture() builds it once, on first
// use, so filling the database stays outside the timed loops.
struct Fixture {
    // Declared first and therefore destroyed last: the directory is removed only after the options
    // and the data module below, whose files lie in it, are gone.
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    TCritical critical;
    std::unique_ptr<TDBKassaDataModule> kassa;
    KassaDBGenerator gen;
    sqlite3 *raw = nullptr;
    TKassaSpravForm *form = nullptr;
    QString fragment;   // a part of a stored barcode

    Fixture()
    {
        // Options and Critical are globals, so both are set before the data module and the form
        // are made.
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the goods catalogue screen"));
        Options = options.get();
        Critical = &critical;
        Options->BaseDir = dir.path() + '/';
        Options->SetUseUsers(false);
        const QString file = dir.filePath("KassaDB.db");
        // ConnectDB is given no file: it goes by this registered name, and PgFixture swaps the
        // definition behind the same name to lead it to another server.
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
        {
            // The inner scope closes the generator's connection before the data module opens the
            // file.
            db::Connection c(db::ConnectionDef::sqlite(file));
            gen.generate(c);
        }
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(false);
        DBKassaDataModule = kassa.get();
        // Opened without the create flag and after the generator has run, so it can only attach to
        // the filled file.
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        RegisterBareLowerCase(raw);
        // Barcode 777 is made from the number 1000000 + 777 * 37 = 1028749. Barcodes follow from
        // their index and not from the random draws, so both engines are searched for the same
        // five digits.
        fragment = gen.barcodes()[777].mid(6, 5);
        form = new TKassaSpravForm;
        form->resize(1024, 768);
        form->show();
        // Delivers the pending show and paint events now, so that they are not charged to the
        // first measured page.
        QApplication::processEvents();
    }

    // Fills with the text and paints: the first page is built while painting.
    int firstPage(const QString &text)
    {
        {
            // Setting the text would otherwise emit the edit's signals, and a slot connected to
            // them could start a fill of its own beside the explicit FillList below.
            const QSignalBlocker block(form->SearchEdit);
            form->SearchEdit->setText(text);
        }
        form->FillList(0, text, Currency());
        // repaint() paints before it returns, where update() would only queue the work. That keeps
        // the building of the page inside the measured call.
        form->ProductsListView->viewport()->repaint();
        return form->ProductsListView->ItemCount();
    }
};

// The global module is set on every call and not just on the first: pg() points it at the
// PostgreSQL module, and the form must be filled from the database it belongs to.
Fixture &fixture()
{
    static Fixture f;
    DBKassaDataModule = f.kassa.get();
    return f;
}

// The same goods in a fresh database on the PostgreSQL server, with a form
// of its own; dropped by main while the application still lives.
struct PgFixture {
    // server is the database named in the connection string, used to create and drop the scratch
    // one; def leads to the scratch database itself.
    db::ConnectionDef server, def;
    // The process id keeps the databases of two simultaneous runs apart.
    QString name = QStringLiteral("mvbench_goods_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<TDBKassaDataModule> kassa;
    PGconn *raw = nullptr;
    TKassaSpravForm *form = nullptr;
    QString fragment;

    PgFixture()
    {
        fixture();   // the settings and locks
        server = db::ConnectionDef::postgresFromConnInfo(qEnvironmentVariable("MIRVALT_TEST_PG"));
        {
            db::Connection c(server);
            // Both statements go through the server connection, as PostgreSQL refuses to drop the
            // database one is connected to. The drop clears a leftover of the same name, and
            // template0 permits an encoding that differs from the server's default template.
            c.execScript("drop database if exists " + name + " with (force)");
            c.execScript("create database " + name + " template template0 encoding 'UTF8'");
        }
        def = server.withDatabase(name);
        QElapsedTimer t;
        t.start();
        {
            db::Connection c(def);
            // The default seed again, hence the same goods as in the SQLite file.
            KassaDBGenerator gen;
            gen.generate(c);
            fragment = gen.barcodes()[777].mid(6, 5);
        }
        std::printf("PostgreSQL: generated 100000 goods in %.1f s\n", double(t.elapsed()) / 1000);
        kassa = std::make_unique<TDBKassaDataModule>();
        {
            // Opened as the program opens it, so that it finds the search indexes.
            db::ConnectionDefs &defs = db::ConnectionDefs::instance();
            // The definitions are set aside while MIRVALT-KASSA means the PostgreSQL database, and
            // put back once ConnectDB has returned, so that the SQLite definition is in force
            // again afterwards.
            std::vector<std::pair<QString, db::ConnectionDef>> saved;
            for (const QString &n : defs.names())
                saved.emplace_back(n, defs.get(n));
            defs.clear();
            defs.add("MIRVALT-KASSA", def);
            kassa->ConnectDB(false);
            defs.clear();
            for (const auto &[n, d] : saved)
                defs.add(n, d);
        }
        std::printf("PostgreSQL: trigram indexes %s\n",
                    TProductSearch::IndexExists(kassa->KassaDatabase) ? "present" : "MISSING (the search scans)");
        // Fresh tables have no planner statistics until they are analyzed; without them the server
        // could choose plans that say little about the indexes.
        db::Query(kassa->KassaDatabase, QStringLiteral("analyze")).exec();
        // The bare connection must reach the new database, so the database name inside the
        // connection string is replaced as text.
        raw = PQconnectdb(qEnvironmentVariable("MIRVALT_TEST_PG")
                              .replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=") + name)
                              .toUtf8()
                              .constData());
        DBKassaDataModule = kassa.get();
        form = new TKassaSpravForm;
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents();
    }
    ~PgFixture()
    {
        // The order matters: the form goes before its data module, and both connections to the
        // scratch database are closed before it is dropped through the server connection.
        delete form;
        PQfinish(raw);
        kassa.reset();
        // The global would otherwise point at the freed module; fixture() sets it again when
        // called.
        DBKassaDataModule = nullptr;
        db::Connection c(server);
        c.execScript("drop database if exists " + name + " with (force)");
    }
    int firstPage(const QString &text)
    {
        {
            const QSignalBlocker block(form->SearchEdit);
            form->SearchEdit->setText(text);
        }
        form->FillList(0, text, Currency());
        form->ProductsListView->viewport()->repaint();
        return form->ProductsListView->ItemCount();
    }
};

// A pointer at namespace scope instead of a static inside pg(), so that main can destroy it at a
// moment of its choosing.
std::unique_ptr<PgFixture> pgFixture;

// Builds the fixture on first use and, like fixture(), redirects the global module on each call.
// Benchmarks of both engines can therefore run in any order.
PgFixture &pg()
{
    if (!pgFixture)
        pgFixture = std::make_unique<PgFixture>();
    DBKassaDataModule = pgFixture->kassa.get();
    return *pgFixture;
}

bool pgWanted()
{
    // A variable that is set but empty counts as not set.
    return !qEnvironmentVariable("MIRVALT_TEST_PG").isEmpty();
}

// The setting is shared by both fixtures' forms, so each benchmark sets it before filling and
// returns it to rows at the end.
void setTiles(bool tiles)
{
    Options->SetProductListInColumns(tiles);
}

// Each iteration is a whole fill with the same text. The items counter shows how many items the
// last fill left in the list.
void FirstPage(benchmark::State &state, bool tiles, int kind)
{
    Fixture &f = fixture();
    setTiles(tiles);
    const QString text = kindText(kind, f.fragment);
    int items = 0;
    for (auto _ : state)
        items = f.firstPage(text);
    state.counters["items"] = items;
    setTiles(false);
}

void FirstPageRows(benchmark::State &state) { FirstPage(state, false, int(state.range(0))); }
void FirstPageTiles(benchmark::State &state) { FirstPage(state, true, int(state.range(0))); }

// Argument 0 measures rows, 1 tiles. The first page is filled before the loop, and each iteration
// then scrolls to the current end of the list and paints there. MaxScrollPos is read anew every
// time because the end moves as pages are added.
void NextPage(benchmark::State &state)
{
    Fixture &f = fixture();
    setTiles(state.range(0) != 0);
    f.firstPage(QString());
    TListView *list = f.form->ProductsListView;
    for (auto _ : state) {
        list->SetScrollViewPos(list->MaxScrollPos());
        list->viewport()->repaint();
    }
    state.counters["items"] = list->ItemCount();
    setTiles(false);
}

// The same rows by hand: the form's statement prepared once, 20 rows read.
void BareSelect(benchmark::State &state)
{
    Fixture &f = fixture();
    const int kind = int(state.range(0));
    const QString text = kindText(kind, f.fragment);
    // Only the SQL text of this query is used; the search values come from a TProductSearch built
    // of the same text and are bound by hand.
    db::Query q = f.kassa->GetProductQuery(true, false, false, false, -1, false, 0, false, text);
    TProductSearch search(text, true, db::Dialect::SQLite, true);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(f.raw, q.sql().toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(f.raw));
        return;
    }
    // Converted once, before the loop. The vectors also own the bytes that SQLITE_STATIC makes
    // SQLite read in place, so they must stay unchanged until the statement is finalized.
    std::vector<std::pair<int, QByteArray>> texts;
    std::vector<std::pair<int, int64_t>> numbers;
    if (!text.isEmpty())
        for (const auto &[name, value] : search.params()) {
            // SQLite's parameter names include the colon. A name the statement lacks gives index
            // 0, and binding to that fails without touching the other parameters.
            const int index = sqlite3_bind_parameter_index(st, (':' + name).toUtf8().constData());
            if (value.kind() == db::Value::Kind::Integer)
                numbers.emplace_back(index, value.toInt64());
            else
                texts.emplace_back(index, value.toString().toUtf8());
        }
    for (auto _ : state) {
        // After 20 rows the statement is usually still in mid-run, and SQLite refuses to bind to a
        // running statement, so the reset has to come first.
        sqlite3_reset(st);
        for (const auto &[i, v] : texts)
            sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_STATIC);
        for (const auto &[i, v] : numbers)
            sqlite3_bind_int64(st, i, v);
        // The statement has no page limit here: stepping simply stops after 20 rows, or earlier if
        // fewer are found.
        for (int i = 0; i < 20 && sqlite3_step(st) == SQLITE_ROW; ++i)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }
    sqlite3_finalize(st);
}

void FirstPagePG(benchmark::State &state, bool tiles)
{
    PgFixture &f = pg();
    setTiles(tiles);
    const int kind = int(state.range(0));
    const QString text = kindText(kind, f.fragment);
    int items = 0;
    for (auto _ : state)
        items = f.firstPage(text);
    state.counters["items"] = items;
    setTiles(false);
}

void FirstPageRowsPG(benchmark::State &state) { FirstPagePG(state, false); }
void FirstPageTilesPG(benchmark::State &state) { FirstPagePG(state, true); }

void NextPagePG(benchmark::State &state)
{
    PgFixture &f = pg();
    setTiles(state.range(0) != 0);
    f.firstPage(QString());
    TListView *list = f.form->ProductsListView;
    for (auto _ : state) {
        list->SetScrollViewPos(list->MaxScrollPos());
        list->viewport()->repaint();
    }
    state.counters["items"] = list->ItemCount();
    setTiles(false);
}

// The form's statement of its first page (20 rows) prepared once on bare
// libpq, its rows read.
void BareSelectPG(benchmark::State &state)
{
    PgFixture &f = pg();
    const int kind = int(state.range(0));
    const QString text = kindText(kind, f.fragment);
    // The closing 20 and 0 are the page's size and offset. libpq's PQexecPrepared hands over the
    // complete result, so the limit has to be in the statement, where SQLite can just stop
    // stepping.
    db::Query q = f.kassa->GetProductQuery(true, false, false, false, -1, false, 0, false, text, db::SqlCondition(),
                                           Currency(), 20, 0);
    const db::ParamSql sql = db::ParamSql::parse(q.sql(), db::Dialect::PostgreSQL);
    TProductSearch search(text, true, db::Dialect::PostgreSQL, false);
    // One slot for each parameter, in the statement's order. All values travel as text, the
    // numbers included.
    std::vector<QByteArray> values(size_t(sql.count()));
    values[size_t(sql.indexOf("PageRows"))] = "20";
    values[size_t(sql.indexOf("PageOffset"))] = "0";
    // Search parameters that this statement does not mention are skipped.
    for (const auto &[name, value] : search.params())
        if (const int i = sql.indexOf(name); i >= 0)
            values[size_t(i)] = value.kind() == db::Value::Kind::Integer ? QByteArray::number(qlonglong(value.toInt64()))
                                                                         : value.toString().toUtf8();
    // These point into values, which must not be changed from here on.
    std::vector<const char *> pointers;
    for (const QByteArray &v : values)
        pointers.push_back(v.constData());
    const QByteArray statement = "bare_goods_" + QByteArray::number(kind);
    // No parameter types are given, so the server infers them from the statement.
    PGresult *prepared = PQprepare(f.raw, statement.constData(), sql.text().toUtf8().constData(), 0, nullptr);
    const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    if (!ok) {
        state.SkipWithError(PQerrorMessage(f.raw));
        return;
    }
    for (auto _ : state) {
        // The null lengths and formats mean that every parameter is text, and the final 0 asks for
        // text results.
        PGresult *r = PQexecPrepared(f.raw, statement.constData(), int(pointers.size()), pointers.data(), nullptr,
                                     nullptr, 0);
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, i, c)));
        PQclear(r);
    }
    PQclear(PQexec(f.raw, ("deallocate " + statement).constData()));   // the next run prepares it anew
}

// Registered at run time and not by the macro, so without a server the PostgreSQL benchmarks do
// not exist and pg() is not called.
void registerPg()
{
    if (!pgWanted())
        return;
    for (auto [name, fn] : {std::pair{"FirstPageRowsPG", &FirstPageRowsPG}, std::pair{"FirstPageTilesPG", &FirstPageTilesPG},
                            std::pair{"BareSelectPG", &BareSelectPG}})
        benchmark::RegisterBenchmark(name, fn)->DenseRange(0, Kinds - 1)->Unit(benchmark::kMillisecond)->Repetitions(3);
    benchmark::RegisterBenchmark("NextPagePG", &NextPagePG)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(30);
}

// main builds its lookup keys from these function names and arguments, for example BareSelect/2
// for the barcode fragment, so a renamed function must be renamed there too.
BENCHMARK(FirstPageRows)->DenseRange(0, Kinds - 1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(FirstPageTiles)->DenseRange(0, Kinds - 1)->Unit(benchmark::kMillisecond)->Repetitions(3);
// A fixed number of iterations, as each one lengthens the list: the library's own choice would
// make the final length vary from run to run.
BENCHMARK(NextPage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BareSelect)->DenseRange(0, Kinds - 1)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the application object, which picks the platform when it is constructed. The 0
    // leaves a value already set by the caller in force.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication app(argc, argv);
    registerPg();
    benchratio::Initialize(&argc, argv);
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    pgFixture.reset();
    // The suffix that tells the engines' benchmarks apart: with "PG" and kind 2 the key below
    // becomes BareSelectPG/2.
    for (const char *engine : {"", "PG"}) {
        const char *label = *engine ? "PostgreSQL, " : "";
        for (int i = 0; i < Kinds; ++i) {
            const std::string n = "/" + std::to_string(i);
            const double bare = rep.Time("BareSelect" + std::string(engine) + n);
            // For SQLite the bare time appears only within the page's label; for PostgreSQL it is
            // also a figure with a limit of its own.
            if (*engine && bare > 0) {
                // The statement itself, by the server's indexes.
                const std::string what = std::string(label) + "first 20 rows, " + kindNames[i] + ", bare select";
                benchratio::PrintFigure(what.c_str(), bare, 20, " ms");
            }
            for (const char *mode : {"Rows", "Tiles"}) {
                const double page = rep.Time(std::string("FirstPage") + mode + engine + n);
                // A time of zero or less counts as not measured, so a pair with either half
                // missing prints nothing.
                if (page <= 0 || bare <= 0)
                    continue;
                // to_string gives six decimals; the first six characters suffice for the label,
                // 12.345678 becoming 12.345.
                const std::string what = std::string(label) + "first page, " + mode + ", " + kindNames[i] +
                                         " (bare select " + std::to_string(bare).substr(0, 6) + " ms)";
                benchratio::PrintFigure(what.c_str(), page, 100, " ms");
            }
        }
        for (int t = 0; t < 2; ++t) {
            const double next = rep.Time("NextPage" + std::string(engine) + "/" + std::to_string(t));
            if (next > 0)
                benchratio::PrintFigure((std::string(label) + "further page, " + (t ? "tiles" : "rows")).c_str(), next,
                                        16, " ms");
        }
    }
    if (!pgWanted())
        std::printf("MIRVALT_TEST_PG is not set: the PostgreSQL figures are skipped\n");
    benchmark::Shutdown();
    return 0;
}
