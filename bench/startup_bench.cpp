// A second start (databases present, this version started before, no
// clean-up due): the start thread from its start to the register menu shown,
// against opening the same six SQLite files with sqlite3_open_v2 and running
// the same schema statements with sqlite3_exec.
#include "benchratio.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/kassatables.h"
#include "core/datetimeutils.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "program/ui/startsequence.h"
#include "egais/egais.h"
#include "program/maindbdatamodule.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QTemporaryDir exe;
    std::unique_ptr<TMainDBDataModule> main;
    QWidget menu;

    Fixture()
    {
        Options = new TOptions(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("bench key"));
        Options->SetRealPath(exe.path());
        main = std::make_unique<TMainDBDataModule>();
        MainDBDataModule = main.get();
        StartHooks().CreateKassaStartForm = [this]() -> QWidget * {
            menu.show();
            return &menu;
        };
        runOnce();   // the first start makes the databases
        Options->SetLastVersionCod(versionDB);
        Options->SetLastClearData(DateTimeUtils::Now());
    }

    void freeGlobals()
    {
        delete DBKassaDataModule;
        DBKassaDataModule = nullptr;
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        delete KASSAEGAIS;
        KASSAEGAIS = nullptr;
        db::ConnectionDefs::instance().clear();
    }

    void runOnce()
    {
        freeGlobals();
        bool shown = false;
        QEventLoop loop;
        TStartSequence::TView view;
        view.KassaStarted = [&](QWidget *) { shown = true; };
        view.Finished = [&] { loop.quit(); };
        TStartSequence sequence(view);
        sequence.Start();
        loop.exec();
        if (!shown)
            throw std::runtime_error("the register menu was not shown");
    }
};

std::unique_ptr<Fixture> g_fixture;   // freed before the application object

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_SecondStartToRegisterMenu(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.runOnce();
}
BENCHMARK(BM_SecondStartToRegisterMenu)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5);

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "sqlite3_exec";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

sqlite3 *open(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("sqlite3_open_v2");
    exec(db, QStringLiteral("PRAGMA encoding='UTF-8'; PRAGMA page_size=4096; PRAGMA synchronous=FULL; "
                            "PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=WAL;"));
    return db;
}

// The same files the start opens: the register database for its tables and
// for the main thread, the marking and EDI files, and the register database
// again for the users (their tables were made with the register's) and for
// the main thread.
void BM_BaselineSixSQLiteOpens(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString base = Options->BaseDir;
    QString schema;
    for (const db::TableDef *t : KassaTables())
        schema += t->createSql(db::Dialect::SQLite) + '\n' + t->indexSql();
    const QString attach = QStringLiteral("ATTACH '") + base + QStringLiteral("EgaisDB.db' AS EGAIS");
    for (auto _ : state) {
        const struct {
            const char *file;
            int work;   // 0 schema, 1 attach, 2 one read
        } steps[] = {{"KassaDB.db", 0}, {"KassaDB.db", 1}, {"MarkDB.db", 2},
                     {"EDIDB.db", 2},   {"KassaDB.db", 2}, {"KassaDB.db", 2}};
        for (const auto &s : steps) {
            sqlite3 *db = open(base + s.file);
            exec(db, s.work == 0 ? schema : s.work == 1 ? attach : QStringLiteral("select count(*) from sqlite_master"));
            sqlite3_close(db);
        }
    }
    (void)f;
}
BENCHMARK(BM_BaselineSixSQLiteOpens)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("second start to register menu / six bare opens", "BM_SecondStartToRegisterMenu",
                        "BM_BaselineSixSQLiteOpens", 2);
    std::fflush(stdout);
    if (g_fixture) {
        g_fixture->freeGlobals();
        StartHooks() = TStartHooks();
        MainDBDataModule = nullptr;
        g_fixture.reset();
        delete Options;
        Options = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
