// Saving a receipt of 20 rows paid in cash and by card into the register
// database of 100,000 goods on disk (WAL, synchronous FULL), with the log
// running, beside one bare sqlite3 transaction of prepared statements that
// inserts the same records into the same file, in the same run:
//   build/bench/receipt_bench
// (a new receipt: at most 1.5x the baseline; re-saving it is reported too).
// MIRVALT_BENCH_NO_LOG=1 leaves the log out, to tell its share.

#include "benchratio.h"
#include "catalog/dbkassadatamodule.h"
#include "core/db/connectiondefs.h"
#include "core/log.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kassadbgenerator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <memory>

namespace {

// Times the same 20-row receipt stored three ways: as a new one through the data module, again
// under its existing key, and by hand-written SQLite inserts. All three share one Fixture, built
// on first use, which generates the database and then opens it both through the module and as a
// raw handle. fill gives each benchmark an equal receipt, and the bare transaction binds its
// values from that TCheck, so a change in fill reaches both sides. main prints each save as a
// ratio to the bare transaction.
constexpr int Rows = 20;

// Members are destroyed in reverse order after the destructor's body, so the temporary folder goes
// last, once the database handles and the settings are gone.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDBKassaDataModule> kassa;
    KassaDBGenerator gen;
    sqlite3 *raw = nullptr;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the receipt storage"));
        // Options is a plain global pointer; the unique_ptr keeps ownership. It is set before the
        // log and the data module are created, so they start with the settings in place.
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        // MIRVALT_BENCH_NO_LOG=1 measures the same without the log's writer.
        if (!qEnvironmentVariableIsSet("MIRVALT_BENCH_NO_LOG"))
            InitLog(dir.filePath("Logs"));
        const QString file = dir.filePath("KassaDB.db");
        // The name must be registered before ConnectDB, which is given no path of its own.
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
        {
            // The inner scope closes the generator's connection before the module and the raw
            // handle open the file.
            db::Connection c(db::ConnectionDef::sqlite(file));
            gen.generate(c);
        }
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(false);
        // Without the create flag the open works only on an existing file, so it has to follow the
        // generation.
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // Two connections write to one file; this one waits up to 10,000 ms for a lock instead of
        // getting a busy error at once.
        sqlite3_busy_timeout(raw, 10000);
        // The journal mode is kept in the database file, but synchronous belongs to a connection,
        // so this handle needs its own setting to pay for the same syncs.
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    ~Fixture()
    {
        // Both database handles close before the log stops, and all of it happens while the folder
        // still exists.
        sqlite3_close_v2(raw);
        kassa.reset();
        ShutdownLog();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Fills an empty receipt. The rows come first, because the cash payment is worked out from the sum
// they give.
void fill(TCheck &check)
{
    check.DocDate = QDateTime::currentDateTime();
    check.Smena = 1;
    check.DocNumber = 1;
    check.FRSerialNumber = "0001";
    check.FNSerialNumber = "9960440300000001";
    check.Kassir = "Кассир";
    for (int r = 0; r < Rows; ++r) {
        auto *row = new TCheckRow;
        row->Product.Cod = r + 1;
        row->Product.ShortName = QStringLiteral("Товар %1").arg(r);
        // Pads the row number to two digits, so each code has 13 digits and differs: r = 7 ends in
        // 07, r = 19 in 19.
        row->Barcode = QStringLiteral("46000000000%1").arg(r, 2, 10, QChar('0'));
        row->SetPrice(Currency::fromUnits(50 + r));
        // Quantities cycle 1, 2, 3. Price times quantity over the 20 rows comes to 2324.
        row->SetQuantity(1 + r % 3);
        check.AddRow(row);
    }
    check.PayList.AddPay(PayMethodCard, Currency::fromUnits(300), -1);
    // Cash covers what the card leaves plus 50 too much, so the receipt has change to deal with:
    // for a sum of 2324 this is 2324 - 300 + 50 = 2074.
    check.PayList.AddPay(PayMethodCash, check.Summa() - Currency::fromUnits(300) + Currency::fromUnits(50), -1);
}

void SaveNewCheck(benchmark::State &state)
{
    Fixture &f = fixture();
    TCheck check;
    fill(check);
    for (auto _ : state) {
        // A saved receipt carries its key; back at 0 it counts as new, so each round inserts
        // instead of rewriting the one before. The stored receipts stay, and the tables grow
        // during the run.
        check.Cod = 0;
        f.kassa->SaveCheck(check, false);
    }
}

void ResaveCheck(benchmark::State &state)
{
    Fixture &f = fixture();
    TCheck check;
    fill(check);
    // The first save is outside the timed loop and gives the receipt its key. Cod is then left
    // alone, so the loop measures only re-saving.
    f.kassa->SaveCheck(check, false);
    for (auto _ : state)
        f.kassa->SaveCheck(check, false);
}

// Binds text as UTF-8. An empty string is bound as empty text, not as NULL, because constData
// never returns a null pointer.
void bindText(sqlite3_stmt *st, int i, const QString &text)
{
    const QByteArray b = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. It is needed because b is gone when
    // this function returns, long before the statement is stepped.
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// The same header (every written column), payments and rows.
void BareTransaction(benchmark::State &state)
{
    Fixture &f = fixture();
    TCheck check;
    fill(check);
    sqlite3_stmt *header = nullptr, *pay = nullptr, *row = nullptr;
    // The three statements are prepared once, outside the timed loop, and reused by reset, so
    // parsing is not part of the baseline.
    sqlite3_prepare_v2(f.raw,
                       "insert into CheckData(FSRARID, Smena, DocDate, DocNumber, FDNumber, CheckTypeCod, StatusCod, "
                       "RowsCount, Summa, PayMethod, FRSerialNumber, FNSerialNumber, FRNumber, XML, Response, RRN, "
                       "AuthCode, Kassir, ClientContact, CardNumber, QRPrinted, FRPrinted, Paid, DiscountProc, "
                       "DiscountSumma, SNO, OrderNumber, ParentCheckCod, PaymentMode, ContragentCod, ContragentINN, "
                       "ContragentName, Sended, SendedCRPT, FromLayOff, QRCode, DiscountType, TaskID, KassaNumber, ID) "
                       "values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, "
                       "?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36, ?37, ?38, "
                       "?39, ?40)",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(f.raw,
                       "insert into CheckPayTypes(CheckCod, PayMethod, Summa, Change, RRN, AuthCode, SlipCheque, Paid) "
                       "values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       -1, &pay, nullptr);
    sqlite3_prepare_v2(f.raw,
                       "insert into CheckRows(RowNum, ProductName, ProductType, Department, Nalog, Barcode, AM, AlcCode, "
                       "Price, Quantity, ExtCod, ExchangeCod, ProductCod, DiscountProc, DiscountSumma, PaymentMode, "
                       "DiscountType, Deleted, CheckCod) values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                       "?14, ?15, ?16, ?17, ?18, ?19)",
                       -1, &row, nullptr);
    const QString date = check.DocDate.toString("yyyy-MM-dd HH:mm:ss");
    for (auto _ : state) {
        sqlite3_exec(f.raw, "begin", nullptr, nullptr, nullptr);
        // sqlite3_reset keeps old bindings, so all 40 are cleared first; parameters not set below,
        // such as 5 and 14, are stored as NULL.
        for (int i = 1; i <= 40; ++i)
            sqlite3_bind_null(header, i);
        bindText(header, 1, check.FSRARID);
        sqlite3_bind_int(header, 2, check.Smena);
        bindText(header, 3, date);
        sqlite3_bind_int64(header, 4, check.DocNumber);
        sqlite3_bind_int(header, 8, check.RowsCount());
        sqlite3_bind_double(header, 9, check.Summa().toDouble());
        bindText(header, 11, check.FRSerialNumber);
        bindText(header, 12, check.FNSerialNumber);
        bindText(header, 18, check.Kassir);
        // The numbers are positions in the column list above: 6 is CheckTypeCod, 39 is
        // KassaNumber. Moving a column there means changing them here.
        for (int i : {6, 7, 10, 13, 21, 22, 23, 26, 27, 28, 29, 30, 33, 34, 35, 37, 39})
            sqlite3_bind_int(header, i, 0);
        sqlite3_step(header);
        sqlite3_reset(header);
        // Read before the payments are inserted, since every later insert on this connection
        // replaces the last row id. Payments and rows both point to the receipt through it.
        const sqlite3_int64 cod = sqlite3_last_insert_rowid(f.raw);
        for (const auto &p : check.PayList) {
            sqlite3_bind_int64(pay, 1, cod);
            sqlite3_bind_int(pay, 2, p->PayMethod);
            sqlite3_bind_double(pay, 3, p->Summa.toDouble());
            sqlite3_bind_double(pay, 4, 0);
            bindText(pay, 5, p->RRN);
            bindText(pay, 6, p->AuthCode);
            bindText(pay, 7, p->SlipCheque);
            sqlite3_bind_int(pay, 8, p->Paid);
            sqlite3_step(pay);
            sqlite3_reset(pay);
        }
        for (const auto &r : check.Rows) {
            sqlite3_bind_int(row, 1, r->Order);
            bindText(row, 2, r->Product.ShortName);
            // Positions again, this time in the CheckRows list: 3 is ProductType and 18 is
            // Deleted.
            for (int i : {3, 4, 5, 16, 17, 18})
                sqlite3_bind_int(row, i, 0);
            bindText(row, 6, r->Barcode);
            bindText(row, 7, r->AM);
            bindText(row, 8, r->AlcCode);
            sqlite3_bind_double(row, 9, r->Price().toDouble());
            sqlite3_bind_double(row, 10, r->Quantity());
            bindText(row, 11, r->ExtCod);
            bindText(row, 12, r->ExchangeCod);
            sqlite3_bind_int(row, 13, r->Product.Cod);
            sqlite3_bind_double(row, 14, 0);
            sqlite3_bind_double(row, 15, 0);
            sqlite3_bind_int64(row, 19, cod);
            sqlite3_step(row);
            sqlite3_reset(row);
            // Each row's key is read back, and DoNotOptimize keeps the otherwise unused call in
            // the measurement.
            benchmark::DoNotOptimize(sqlite3_last_insert_rowid(f.raw));
        }
        // With synchronous FULL the commit waits for the log to reach the disk, so this line
        // carries the sync of the whole receipt.
        sqlite3_exec(f.raw, "commit", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(header);
    sqlite3_finalize(pay);
    sqlite3_finalize(row);
}

// Benchmarks run in the order of registration, each repetition for at least a second. Both
// inserting ones leave their receipts in the shared file.
BENCHMARK(SaveNewCheck)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1.0);
BENCHMARK(BareTransaction)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1.0);
BENCHMARK(ResaveCheck)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    // The names must equal the registered function names, as the reporter finds the results by
    // them.
    rep.PrintRatio("SaveCheck, a new receipt of 20 rows / bare transaction", "SaveNewCheck", "BareTransaction", 2);
    rep.PrintRatio("SaveCheck, the stored receipt again / bare transaction", "ResaveCheck", "BareTransaction", 2);
    benchmark::Shutdown();
    return 0;
}
