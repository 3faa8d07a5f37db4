// Saving a receipt of 20 rows paid in cash and by card on PostgreSQL,
// beside a bare libpq transaction of the same statements (each insert and
// the key read back after it) in the same run. Needs the server of the test
// command:
//   . tools/test-servers.sh && start_test_servers && build/bench/receipt_pg_bench; stop_test_servers

#include "benchratio.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassatables.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <cstdio>
#include <memory>

namespace {

// Times storing a 20-row receipt in a scratch PostgreSQL database, through the data module and
// through plain libpq calls. The Fixture creates the database and its tables on first use, hands
// one connection to the module and one to libpq, and drops the database at exit. Both benchmarks
// start from the same fill, but BareLibpq also repeats some of its values as literals, which must
// be kept in step. main needs the server's connection string in the environment and prints one
// ratio.
constexpr int Rows = 20;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDBKassaDataModule> kassa;
    db::ConnectionDef server, def;
    // The process id keeps runs at the same time apart. The name goes into SQL unquoted, so it
    // must stay a plain lower-case identifier, as in mvbench_receipts_4711.
    QString name = QStringLiteral("mvbench_receipts_%1").arg(QCoreApplication::applicationPid());
    PGconn *raw = nullptr;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the receipt storage"));
        Options = options.get();
        server = db::ConnectionDef::postgresFromConnInfo(qEnvironmentVariable("MIRVALT_TEST_PG"));
        {
            db::Connection c(server);
            // template0 accepts an encoding other than the server's default one, so UTF8 works
            // whatever the server was set up with.
            c.execScript("create database " + name + " template template0 encoding 'UTF8'");
        }
        def = server.withDatabase(name);
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", def);
        {
            // The tables must exist before the module opens the database below.
            db::Connection c(def);
            CreateKassaTables(c);
        }
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->KassaDatabase.open(def);
        // The database is swapped by replacing the exact text dbname=postgres, so the variable has
        // to contain it in that form.
        raw = PQconnectdb((qEnvironmentVariable("MIRVALT_TEST_PG").replace("dbname=postgres", "dbname=" + name)).toUtf8().constData());
    }
    ~Fixture()
    {
        // Both sessions in the scratch database end before the drop, which runs from the server's
        // own database because PostgreSQL refuses to drop the one a session is connected to. The
        // force option ends any session still left.
        PQfinish(raw);
        kassa.reset();
        db::Connection c(server);
        c.execScript("drop database if exists " + name + " with (force)");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void fill(TCheck &check)
{
    check.DocDate = QDateTime::currentDateTime();
    check.Smena = 1;
    check.DocNumber = 1;
    check.FRSerialNumber = "0001";
    check.Kassir = "Кассир";
    for (int r = 0; r < Rows; ++r) {
        auto *row = new TCheckRow;
        row->Product.Cod = r + 1;
        row->Product.ShortName = QStringLiteral("Товар %1").arg(r);
        row->Barcode = QStringLiteral("46000000000%1").arg(r, 2, 10, QChar('0'));
        row->SetPrice(Currency::fromUnits(50 + r));
        check.AddRow(row);
    }
    check.PayList.AddPay(PayMethodCard, Currency::fromUnits(300), -1);
    // Cash covers exactly what the card leaves, so the two payments add up to the sum of the rows.
    check.PayList.AddPay(PayMethodCash, check.Summa() - Currency::fromUnits(300), -1);
}

void SaveNewCheckPG(benchmark::State &state)
{
    Fixture &f = fixture();
    TCheck check;
    fill(check);
    for (auto _ : state) {
        // Key 0 marks the receipt as new, so each round takes the inserting path.
        check.Cod = 0;
        f.kassa->SaveCheck(check, false);
    }
}

// Runs one statement with text parameters and drops its result. The pointers borrow from params,
// which live until the call ends; the server works out the types, as none are given. A parameter
// is never NULL here, since an empty QByteArray still yields a valid pointer.
void exec(PGconn *c, const char *sql, std::initializer_list<QByteArray> params)
{
    std::vector<const char *> values;
    for (const QByteArray &p : params)
        values.push_back(p.constData());
    PGresult *r = PQexecParams(c, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    PQclear(r);
}

// The same statements with the same round trips: each insert, then its key.
void BareLibpq(benchmark::State &state)
{
    Fixture &f = fixture();
    TCheck check;
    fill(check);
    for (auto _ : state) {
        exec(f.raw, "begin", {});
        // The literals repeat what fill sets: 1 for Smena and DocNumber, 20 for the rows. A change
        // to Rows has to be made here too.
        exec(f.raw, "insert into CheckData(Smena, DocDate, DocNumber, RowsCount, Summa, FRSerialNumber, Kassir, StatusCod) "
                    "values($1, $2, $3, $4, $5, $6, $7, 0)",
             {"1", check.DocDate.toString("yyyy-MM-dd HH:mm:ss").toUtf8(), "1", "20", check.Summa().toString(4).toUtf8(),
              "0001", check.Kassir.toUtf8()});
        // lastval gives the newest sequence value of this session, so it must be asked right after
        // the header's insert, before other inserts can move it.
        PGresult *key = PQexec(f.raw, "select lastval()");
        // The QByteArray copies the text, so the key survives PQclear.
        const QByteArray cod(PQgetvalue(key, 0, 0));
        PQclear(key);
        // A new receipt has no payments or rows yet, so this delete and the one below remove
        // nothing; they count for their round trips.
        exec(f.raw, "delete from CheckPayTypes where CheckCod = $1", {cod});
        for (const auto &p : check.PayList)
            exec(f.raw, "insert into CheckPayTypes(CheckCod, PayMethod, Summa, Change, Paid) values($1, $2, $3, 0, false)",
                 {cod, QByteArray::number(p->PayMethod), p->Summa.toString(4).toUtf8()});
        exec(f.raw, "delete from CheckRows where CheckCod = $1", {cod});
        for (const auto &r : check.Rows) {
            exec(f.raw, "insert into CheckRows(CheckCod, RowNum, ProductName, Barcode, Price, Quantity, ProductCod) "
                        "values($1, $2, $3, $4, $5, $6, $7)",
                 {cod, QByteArray::number(r->Order), r->Product.ShortName.toUtf8(), r->Barcode.toUtf8(),
                  r->Price().toString(4).toUtf8(), QByteArray::number(r->Quantity()), QByteArray::number(r->Product.Cod)});
            // The key is fetched and thrown away, as only the round trip matters. With two
            // payments and 20 rows a receipt takes 48 trips, 40 of them in this loop.
            PGresult *k = PQexec(f.raw, "select lastval()");
            PQclear(k);
        }
        exec(f.raw, "commit", {});
    }
}

BENCHMARK(SaveNewCheckPG)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1.0);
BENCHMARK(BareLibpq)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Tested before any benchmark runs, because the first call of fixture would already try to
    // reach the server.
    if (qEnvironmentVariable("MIRVALT_TEST_PG").isEmpty()) {
        std::fprintf(stderr, "MIRVALT_TEST_PG is not set (see the header of this file)\n");
        return 1;
    }
    benchratio::Initialize(&argc, argv);
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    rep.PrintRatio("SaveCheck on PostgreSQL, a new receipt of 20 rows / bare libpq", "SaveNewCheckPG", "BareLibpq", 2);
    benchmark::Shutdown();
    return 0;
}
