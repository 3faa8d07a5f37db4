// The EGAIS workplace's lists over a large database, beside the bare fetch
// of the same SQL by one prepared sqlite3 statement in the same run:
//   build/bench/egais_lists_bench
// "Накладные" over 10,000 stored waybills and "Остатки" over 5,000 products
// on two registers, the query fetched and the first screen of items made at
// 1024x768 (limit 1.5x the bare fetch each).

#include "benchratio.h"
#include "core/critical.h"
#include "core/db/batch.h"
#include "core/db/connectiondefs.h"
#include "core/db/transaction.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaismainform.h"
#include "ui/listview/listview.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Waybills = 10000;
constexpr int Products = 5000;
// The same id marks the stored rows, the workplace's settings and the parameter of the bare
// queries; with different ones the lists would come out empty.
const QString Id = QStringLiteral("030000123456");

struct Fixture {
    // Declared first and so removed last, after the options and the other owned objects.
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TEGAIS> egais;
    // Not an owning pointer: main deletes the form while the application object still exists. The
    // fixture itself is static and is destroyed only after main has returned, too late for a
    // widget.
    TEGAISMainForm *form = nullptr;
    sqlite3 *raw = nullptr;
    // Midnight of the current day, taken once, so the stored rests and both queries for them use
    // the same moment.
    QDateTime day = QDateTime(QDate::currentDate(), QTime(0, 0));

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the EGAIS lists"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        Options->SetCheckUTMOnStart(false);
        Options->SetUseUsers(false);
        Options->SetRestsDate(Id, 2, day);
        if (!Critical)
            Critical = new TCritical;
        const QString file = dir.filePath("EgaisDB.db");
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(file));
        {
            // Lives only in this block. The file is new, so connecting has to leave the tables
            // ready for the inserts that follow.
            TDBEGAISDataModule schema;
            schema.ConnectDB(true);
            db::Connection &c = schema.Database;
            db::Transaction tx(c);
            // Every waybill below names shipper 1, which is this row.
            db::Query(c, "insert into EGAISContragents(Cod, ClientRegId, ShortName, FullName, INN, KPP) "
                         "values(1, '010000000001', 'Поставщик', 'ООО Поставщик', '7700000001', '770001001')")
                .exec();
            db::Batch ttn{"Cod", "FSRARID", "TTNNum", "TTNDate", "RegID", "RowCount", "Summa", "StatusCod", "EGAISStatusCod"};
            db::Batch docs{"Cod", "FSRARID", "DocDate", "DocType", "Adres", "TTNCod", "RegID"};
            for (int i = 1; i <= Waybills; ++i) {
                const QString reg = QStringLiteral("TTN-%1").arg(i, 10, 10, QChar('0'));
                // Each waybill is ten minutes older than the one before: number 144 is dated a
                // full day back, and number 10,000 about 69 days.
                const QDateTime d = day.addSecs(-i * 600);
                ttn.add({i, Id, QStringLiteral("Н-%1").arg(i), d, reg, 5, 1234.5, i % 4, i % 3});
                // Document i belongs to waybill i, so both tables hold 10,000 rows that pair up
                // one to one.
                docs.add({i, Id, d, 0, "opt/out/WayBill_v4/" + reg, i, reg});
            }
            db::Query(c, "insert into TTN(Cod, FSRARID, TTNNum, TTNDate, RegID, ShipperCod, RowCount, Summa, StatusCod, "
                         "EGAISStatusCod) values(:Cod, :FSRARID, :TTNNum, :TTNDate, :RegID, 1, :RowCount, :Summa, "
                         ":StatusCod, :EGAISStatusCod)")
                .executeBatch(ttn);
            db::Query(c, "insert into Docs(Cod, FSRARID, DocDate, DocType, Adres, TTNCod, RegID) "
                         "values(:Cod, :FSRARID, :DocDate, :DocType, :Adres, :TTNCod, :RegID)")
                .executeBatch(docs);
            db::Batch products{"Cod", "AlcCod", "FullName"};
            db::Batch rests{"FSRARID", "ProductCod", "RestsDate", "Registr", "Quantity"};
            for (int i = 1; i <= Products; ++i) {
                products.add({i, QStringLiteral("%1").arg(i, 19, 10, QChar('0')), QStringLiteral("Вино %1").arg(i)});
                // Register 1 gets quantities from 0 to 6 and register 2 from -1 to 3, so zero and
                // negative rests both occur: product 5 has 5 and -1, product 7 has 0 and 1.
                rests.add({Id, i, day, 1, double(i % 7)});
                rests.add({Id, i, day, 2, double(i % 5) - 1});
            }
            db::Query(c, "insert into EGAISProducts(Cod, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                         "values(:Cod, :AlcCod, :FullName, '', '0.75', '12', '200')")
                .executeBatch(products);
            db::Query(c, "insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity) "
                         "values(:FSRARID, :ProductCod, :RestsDate, :Registr, :Quantity)")
                .executeBatch(rests);
            // Committed before the bare handle and the form open the file, so both see the full
            // data.
            tx.commit();
        }
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        egais = std::make_unique<TEGAIS>();
        egais->UTM().Demo = true;
        egais->UTM().fFSRARID = Id;
        // Replaced before the form is made, so this probe answers "no" at once and asks no network
        // during the timing.
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        form = new TEGAISMainForm(egais.get());
        form->MonitorTickMs = 200;
        form->Start(false);
        // The window's size sets how many items fit on the first screen, and so how many have to
        // be made.
        form->resize(1024, 768);
        // Handles the events queued by the start and the resize now, so that they don't fall into
        // the first timed fill.
        QApplication::processEvents();
    }
};

// The first call makes widgets, so it may come only after main has created the application object.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void WaybillsBareFetch(benchmark::State &state, const QString &sql)
{
    Fixture &f = fixture();
    sqlite3_stmt *st = nullptr;
    // Prepared once, outside the loop, so the figure covers only running the statement. An SQL
    // error skips the benchmark with SQLite's own message.
    if (sqlite3_prepare_v2(f.raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(f.raw));
        return;
    }
    const QByteArray id = Id.toUtf8();
    for (auto _ : state) {
        sqlite3_reset(st);
        // The SQL comes from the data module, so the parameter's position is looked up by name,
        // colon included. The bytes are not copied by SQLite; they outlive the loop.
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":FSRARID"), id.constData(), int(id.size()), SQLITE_STATIC);
        int rows = 0;
        // Rows are only stepped over and counted, and no column is read, so this is the least a
        // fetch of the query can cost.
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(st);
}

void WaybillsList(benchmark::State &state)
{
    Fixture &f = fixture();
    // Choosing the tab and the filter happens once before the loop, so whatever it sets off in the
    // form is not timed.
    f.form->DocTypesTabControl->setCurrentWidget(f.form->TTNTabItem);
    f.form->TTNFilterComboBox->setCurrentIndex(3);
    for (auto _ : state) {
        f.form->FillDocList();
        benchmark::DoNotOptimize(f.form->TTNListView->ItemCount());
    }
    // Printed beside the time, which shows whether the list was really filled.
    state.counters["items"] = f.form->TTNListView->ItemCount();
}
BENCHMARK(WaybillsList)->Unit(benchmark::kMillisecond)->Repetitions(3);

void WaybillsBare(benchmark::State &state)
{
    Fixture &f = fixture();
    // Asks the workplace's own data module for the SQL, so a change to that query reaches both
    // sides. The 3 matches the filter index chosen in WaybillsList, and the two must stay equal.
    const QString sql = f.egais->DBDataModule().GetTTNDocsQuery(Id, 0, 3, QDateTime(), QDateTime(), {}, false).sql();
    WaybillsBareFetch(state, sql);
}
BENCHMARK(WaybillsBare)->Unit(benchmark::kMillisecond)->Repetitions(3);

void RestsList(benchmark::State &state)
{
    Fixture &f = fixture();
    f.form->DocTypesTabControl->setCurrentWidget(f.form->RestsTabItem);
    for (auto _ : state) {
        // The day is the one the rests were stored under; RestsBare asks for the same one.
        f.form->UpdateRestsList(0, false, f.day.date());
        benchmark::DoNotOptimize(f.form->RestsListView->ItemCount());
    }
    state.counters["items"] = f.form->RestsListView->ItemCount();
}
BENCHMARK(RestsList)->Unit(benchmark::kMillisecond)->Repetitions(3);

void RestsBare(benchmark::State &state)
{
    Fixture &f = fixture();
    QString sql = f.egais->DBDataModule().GetRestsQuery(Id, f.day, 0, true, false).sql();
    // The day as the store writes it, bound as text.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(f.raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(f.raw));
        return;
    }
    // The stored text is read back and not formatted here, because SQLite compares text character
    // by character and another form of the same date would match no row. All rests share one day,
    // so any row will do.
    QByteArray dayText;
    {
        sqlite3_stmt *d = nullptr;
        sqlite3_prepare_v2(f.raw, "select RestsDate from Rests limit 1", -1, &d, nullptr);
        if (sqlite3_step(d) == SQLITE_ROW)
            dayText = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(d, 0)));
        sqlite3_finalize(d);
    }
    const QByteArray id = Id.toUtf8();
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":FSRARID"), id.constData(), int(id.size()), SQLITE_STATIC);
        // This second parameter is why the loop stands here and WaybillsBareFetch isn't used: that
        // one binds only the id.
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":RestsDate"), dayText.constData(), int(dayText.size()),
                          SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(st);
}
BENCHMARK(RestsBare)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which reads the variable when it is constructed. The last
    // argument, 0, keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    rep.PrintRatio("Накладные, 10,000 waybills (limit 1.5x)", "WaybillsList", "WaybillsBare");
    rep.PrintRatio("Остатки, 5,000 products on two registers (limit 1.5x)", "RestsList", "RestsBare");
    // The form has to go while the application object is alive, so it is deleted here and not left
    // to the fixture.
    delete fixture().form;
    return 0;
}
