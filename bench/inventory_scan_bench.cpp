// One mark scan on the rows page of an EGAIS inventory of 2,000 rows and
// 20,000 counted marks: from the code typed as a scanner types it to the row
// stored and the list refreshed (its items made and laid out when the Enter
// key has been handled), beside the same mark check, mark insert and row
// update as prepared sqlite3 statements in one transaction on the same file.
// The two alternate within one loop: a commit's sync costs more or less as
// the WAL grows or is reused, and each side meets the same file state.
//   QT_QPA_PLATFORM=offscreen build/bench/inventory_scan_bench
// prints both medians, their ratio (limit 3x), how many items the refreshed
// list holds against the rows it shows, and apart from the ratio the time
// the window then takes to paint its next frame.

#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/db/transaction.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisinventform.h"
#include "benchratio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rows = 2000, MarksPerRow = 10;

// Old 68-character marks; the eleven characters after "22N00000" carry the
// product's alcohol code, the tail tells marks apart.
QString mark(int row, int n)
{
    return QStringLiteral("22N00000") + QString::number(row + 1000, 36).toUpper().rightJustified(11, u'0') + QStringLiteral("0000") +
           QStringLiteral("10101234567890") + QString::number(n).rightJustified(31, u'0');
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TCritical> critical;
    std::unique_ptr<TEGAIS> facade;
    TEGAISInventForm *form = nullptr;
    sqlite3 *raw = nullptr;
    int inventCod = 0;
    int next = 0;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("bench key of the inventory"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        critical = std::make_unique<TCritical>();
        Critical = critical.get();
        Options->SetUseUsers(false);
        const QString file = dir.filePath("EgaisDB.db");
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(file));
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(dir.filePath("KassaDB.db")));
        {
            TDBEGAISDataModule schema;
            schema.ConnectDB(true);
            TEGAISInvent invent;
            invent.DocNum = "1";
            invent.DocDate = QDateTime::currentDateTime();
            for (int r = 0; r < Rows; ++r) {
                TEGAISProduct p;
                p.AlcCod = AlcCodeFromMark(mark(r, 0), nullptr);
                p.FullName = QStringLiteral("Вино %1").arg(r);
                p.Capacity = "0.75";
                p.ProductVCode = "200";
                p.UnitType = "Packed";
                auto row = std::make_unique<TEGAISRow>();
                row->Product.Cod = schema.SaveProduct(p, true);
                row->Registr = 2;
                row->Quantity = MarksPerRow;
                row->RealQuantity = MarksPerRow;
                invent.Rows.push_back(std::move(row));
            }
            schema.SaveInvent("030000123456", invent, true);
            inventCod = invent.Cod;
            db::Transaction tx(schema.Database);
            for (int r = 0; r < Rows; ++r)
                for (int n = 0; n < MarksPerRow; ++n)
                    schema.InventAddMark(inventCod, invent.Rows[size_t(r)]->Cod, mark(r, n), QDateTime());
            tx.commit();
        }
        facade = std::make_unique<TEGAIS>();
        facade->UTM().fFSRARID = "030000123456";
        form = new TEGAISInventForm(*facade, nullptr);
        form->resize(1024, 768);
        form->show();
        form->OpenInvent(inventCod);
        form->GoToRowsButtonClick();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(raw, 5000);
        sqlite3_exec(raw, "pragma synchronous = full", nullptr, nullptr, nullptr);
    }
    ~Fixture()
    {
        delete form;
        sqlite3_close_v2(raw);
    }
    void type(const QString &code)
    {
        for (QChar c : code) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form->RowsListView, &e);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form->RowsListView, &enter);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

std::vector<double> scanTimes, bareTimes, paintTimes;
int itemsAfterRefresh = 0;

struct BareStatements {
    sqlite3_stmt *check = nullptr, *ins = nullptr, *upd = nullptr;
    std::vector<int> rowCods;

    explicit BareStatements(sqlite3 *raw)
    {
        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(raw, "select Cod from InventRows order by Cod", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            rowCods.push_back(sqlite3_column_int(rows, 0));
        sqlite3_finalize(rows);
        sqlite3_prepare_v2(raw, "select Cod from InventMarks where +InventCod = ?1 and Mark = ?2", -1, &check, nullptr);
        sqlite3_prepare_v2(raw, "insert into InventMarks(RowCod, InventCod, Mark) values(?1, ?2, ?3)", -1, &ins, nullptr);
        sqlite3_prepare_v2(raw, "update InventRows set RealCount = RealCount + 1 where Cod = ?1", -1, &upd, nullptr);
    }
    ~BareStatements()
    {
        sqlite3_finalize(check);
        sqlite3_finalize(ins);
        sqlite3_finalize(upd);
    }
    // A fresh mark of another row than the scan's, so neither finds the
    // other's pages freshly written.
    double run(Fixture &f, int n)
    {
        const int row = (n * 37 + Rows / 2) % Rows;
        const int cod = rowCods[size_t(row)];
        const QByteArray m = mark(row, 1000000 + n).toUtf8();
        const auto t0 = Clock::now();
        sqlite3_exec(f.raw, "begin", nullptr, nullptr, nullptr);
        sqlite3_bind_int(check, 1, f.inventCod);
        sqlite3_bind_text(check, 2, m.constData(), int(m.size()), SQLITE_STATIC);
        sqlite3_step(check);
        sqlite3_reset(check);
        sqlite3_bind_int(ins, 1, cod);
        sqlite3_bind_int(ins, 2, f.inventCod);
        sqlite3_bind_text(ins, 3, m.constData(), int(m.size()), SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sqlite3_bind_int(upd, 1, cod);
        sqlite3_step(upd);
        sqlite3_reset(upd);
        sqlite3_exec(f.raw, "commit", nullptr, nullptr, nullptr);
        const auto t1 = Clock::now();
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
};

void MarkScanBesideBareCheckInsertAndUpdate(benchmark::State &state)
{
    Fixture &f = fixture();
    static BareStatements bare(f.raw);
    for (auto _ : state) {
        const int n = f.next++;
        // Which goes first alternates: neither always follows the other's commit.
        if (n % 2 == 0)
            bareTimes.push_back(bare.run(f, n));
        const int row = (n * 37) % Rows;
        const QString code = mark(row, MarksPerRow + n);
        const QString alc = AlcCodeFromMark(code, nullptr);
        TEGAISRow *target = nullptr;
        for (auto &r : f.form->Invent()->Rows)
            if (r->Product.AlcCod == alc)
                target = r.get();
        if (!target) {
            state.SkipWithError("no row of the mark's product");
            break;
        }
        const double before = target->RealQuantity;
        const auto t0 = Clock::now();
        f.type(code);
        const auto t1 = Clock::now();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const auto t2 = Clock::now();
        if (target->RealQuantity != before + 1) {
            state.SkipWithError("the mark was not counted");
            break;
        }
        itemsAfterRefresh = std::max(itemsAfterRefresh, f.form->RowsListView->count());
        scanTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        paintTimes.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        if (n % 2 == 1)
            bareTimes.push_back(bare.run(f, n));
    }
}
BENCHMARK(MarkScanBesideBareCheckInsertAndUpdate)->Iterations(100)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double scan = benchratio::Median(scanTimes), bare = benchratio::Median(bareTimes);
    std::printf("inventory mark scan to stored row and refreshed list: median %.2f ms; bare check, insert and update: median %.2f ms; "
                "list items after a refresh: %d of %d rows\n",
                scan, bare, itemsAfterRefresh, Rows + 1);
    std::printf("the window's next frame painted after the scan (not in the ratio): median %.2f ms\n", benchratio::Median(paintTimes));
    benchratio::PrintFigure("inventory mark scan / bare check-insert-update (x)", bare > 0 ? scan / bare : 0.0, 3);
    delete fixture().form;
    fixture().form = nullptr;
    benchmark::Shutdown();
    return 0;
}
