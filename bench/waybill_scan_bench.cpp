// One mark scan on the rows page of a waybill of 10,000 marks (10 rows of
// 1,000, boxes of 20): from the typed code to the result panel shown and the
// row stored, beside rewriting that row's 1,000 TTNMarks rows with prepared
// sqlite3 statements in one transaction on the same file, in the same run:
//   QT_QPA_PLATFORM=offscreen build/bench/waybill_scan_bench
// prints the medians and their ratio (limit 2x). Both write with the EGAIS
// connection's durability (synchronous FULL).

#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "benchratio.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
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
// Feeds mark codes to a waybill frame and times each one until the pending events are processed,
// then times a plain SQLite rewrite of one row's marks for comparison. The fixture generates the
// waybill, saves it through a temporary data module, opens it in the frame and adds a raw
// connection to the same file. The benchmarks collect their own milliseconds in global vectors,
// because main takes medians over the single passes of all repetitions. The sizes here drive both
// the generated document and the choice of marks to scan, so they must change together.
constexpr int Rows = 10, MarksPerRow = 1000, BoxSize = 20;

// Gives twelve characters that differ only by row: row 3 becomes 000000000103. The two-digit
// padding keeps the length constant for rows 0 to 99.
QString key(int row)
{
    return QStringLiteral("0000000001") + QString::number(row).rightJustified(2, '0');
}
// Builds a 68-character mark: 7 of prefix, 12 of key(row), 8 fixed, 10 of padded serial number and
// 31 of filler. Marks of one row differ only in the serial, and the row key keeps the same serial
// distinct between rows.
QString mark(int row, int i)
{
    return QStringLiteral("12AAAAA") + key(row) + QStringLiteral("AAAA1123") + QString::number(i).rightJustified(10, '0') +
           QString(31, 'B');
}

QString waybill()
{
    QString content;
    for (int r = 0; r < Rows; ++r) {
        QString boxes;
        // Each row gets 1,000 / 20 = 50 boxes, and b * BoxSize + m numbers the marks through them:
        // the fourth mark of box 7 is 7 * 20 + 3 = 143. Box numbers step by 1,000 per row, so box
        // 7 of row 3 is BOX3007 and no two rows share one.
        for (int b = 0; b < MarksPerRow / BoxSize; ++b) {
            QString amcs;
            for (int m = 0; m < BoxSize; ++m)
                amcs += "<z:amc>" + mark(r, b * BoxSize + m) + "</z:amc>";
            boxes += "<z:boxpos><z:boxnumber>BOX" + QString::number(r * 1000 + b) + "</z:boxnumber><z:amclist>" + amcs +
                     "</z:amclist></z:boxpos>";
        }
        const QString id = QString::number(r + 1);
        // The product code is derived from the row's own first mark rather than written out, so
        // the document and its marks agree on the product.
        content += "<w:Position><w:Product><p:UnitType>Packed</p:UnitType><p:FullName>Водка " + id + "</p:FullName><p:AlcCode>" +
                   AlcCodeFromMark(mark(r, 0), nullptr) + "</p:AlcCode><p:Capacity>0.5</p:Capacity><p:ProductVCode>200" +
                   "</p:ProductVCode></w:Product><w:Identity>" + id + "</w:Identity><w:Price>300</w:Price><w:Quantity>" +
                   QString::number(MarksPerRow) + "</w:Quantity><w:FARegId>FA-" + id + "</w:FARegId><w:InformF2><z:F2RegId>FB-" +
                   id + "</z:F2RegId><z:MarkInfo>" + boxes + "</z:MarkInfo></w:InformF2></w:Position>";
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Documents xmlns:e=\"%1\" xmlns:w=\"%2\" xmlns:z=\"%3\" "
                          "xmlns:o=\"%4\" xmlns:p=\"%5\" Version=\"1.0\"><e:Owner><e:FSRAR_ID>030000123456</e:FSRAR_ID></e:Owner>"
                          "<e:Document><e:WayBill_v4><w:Header><w:NUMBER>B-1</w:NUMBER><w:Date>2024-03-05T10:00:00</w:Date>"
                          "<w:Shipper><o:UL><o:ClientRegId>010000000001</o:ClientRegId></o:UL></w:Shipper>"
                          "<w:Consignee><o:UL><o:ClientRegId>030000123456</o:ClientRegId></o:UL></w:Consignee>"
                          "</w:Header><w:Content>%6</w:Content></e:WayBill_v4></e:Document></e:Documents>\n")
        .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("TTNSingle_v4"), EgaisNamespace("CommonV3"),
             EgaisNamespace("ClientRef_v2"), EgaisNamespace("ProductRef_v2"), content);
}

// Owns everything the benchmarks share. Members are destroyed in reverse order, so the facade goes
// before the critical object and the options, and the temporary directory goes last, once its
// databases are no longer in use by them.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TCritical> critical;
    std::unique_ptr<TEGAIS> facade;
    TEGAISTTNFrame *frame = nullptr;
    sqlite3 *raw = nullptr;
    int ttnCod = 0;
    int next = 0;

    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("bench key of the waybill"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        critical = std::make_unique<TCritical>();
        Critical = critical.get();
        Options->SetUseUsers(false);
        const QString file = dir.filePath("EgaisDB.db");
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(file));
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(dir.filePath("KassaDB.db")));
        {
            // The block limits this data module to filling the database; it is gone before the
            // facade and the frame are created.
            TDBEGAISDataModule schema;
            schema.ConnectDB(true);
            TEGAISTTN ttn;
            ttn.DocType = 0;
            ttn.Adres = "opt/out/WayBill_v4/1";
            ttn.replyId = "R-1";
            ttn.RegID = "W-1";
            ttn.XML = waybill();
            ttn.Parse();
            schema.SaveDoc("030000123456", ttn, true);
            // The file is new and holds just this one document, so the query needs no condition.
            ttnCod = schema.Database.query("select Cod from TTN").scalar().toInt();
        }
        facade = std::make_unique<TEGAIS>();
        // The same id as the waybill's owner and consignee and the one passed to SaveDoc.
        facade->UTM().fFSRARID = "030000123456";
        frame = new TEGAISTTNFrame(facade.get());
        frame->resize(1024, 768);
        frame->show();
        frame->ShowTTNInfo(ttnCod, nullptr);
        frame->ContentListBoxItemClick();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // The facade works on the same file, so a lock held by its connection makes this one wait
        // up to five seconds instead of failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(raw, 5000);
        // The same durability as the program's EGAIS connection (a full sync).
        sqlite3_exec(raw, "pragma synchronous = full", nullptr, nullptr, nullptr);
    }
    ~Fixture()
    {
        // The frame was given a pointer to the facade, so it is deleted here, before the members
        // are released. After main has cleared the pointer this does nothing.
        delete frame;
        sqlite3_close_v2(raw);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

std::vector<double> scanTimes, bareTimes;

void MarkScanToPanelAndStoredRow(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // The counter lives in the fixture because the function is entered again for each
        // repetition, and a local one would scan the same marks again.
        const int n = f.next++;
        // Walks across the rows first, then on to the next mark: n = 37 gives row 7, mark 3. The
        // 300 scans of a full run use 30 marks of each row, none of them twice.
        const int row = n % Rows, i = (n / Rows) % MarksPerRow;
        const QString code = mark(row, i) + QStringLiteral("\r\n");
        const auto t0 = Clock::now();
        f.frame->onReceiveData(code);
        // What the screen does next: paint what changed (the panel's texts,
        // the refreshed row beneath it).
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const auto t1 = Clock::now();
        // Checked after the clock has stopped. Consecutive scans fall on different rows, so a
        // label left from the previous scan does not pass; row 3 must show "Водка 4 0.5".
        if (f.frame->CheckMarkFrame->ProductInfoLabel->text() != QStringLiteral("Водка ") + QString::number(row + 1) + " 0.5") {
            state.SkipWithError("the mark was not accepted");
            break;
        }
        scanTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
}
BENCHMARK(MarkScanToPanelAndStoredRow)->Iterations(100)->Repetitions(3)->Unit(benchmark::kMillisecond);

std::vector<double> saveTimes;
// The row's store alone, for the reader of the figures.
void SaveRowOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    TEGAISRow &row = *f.frame->TTN()->Rows[0];
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.facade->DBDataModule().SaveTTNRow(f.ttnCod, row, true);
        const auto t1 = Clock::now();
        saveTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
}
BENCHMARK(SaveRowOnly)->Iterations(50)->Unit(benchmark::kMillisecond);

void BareRewriteOfTheRowsMarks(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_stmt *del = nullptr, *ins = nullptr, *rowCod = nullptr;
    // Takes the lowest row code; the delete and the inserts both use it, so each pass replaces the
    // marks written by the one before.
    sqlite3_prepare_v2(f.raw, "select min(Cod) from TTNRows", -1, &rowCod, nullptr);
    sqlite3_step(rowCod);
    const int cod = sqlite3_column_int(rowCod, 0);
    sqlite3_finalize(rowCod);
    sqlite3_prepare_v2(f.raw, "delete from TTNMarks where RowCod = ?1", -1, &del, nullptr);
    sqlite3_prepare_v2(f.raw,
                       "insert into TTNMarks(RowCod, Mark, FormARegID, FormBRegID, Checked) values(?1, ?2, 'FA-1', '', ?3)",
                       -1, &ins, nullptr);
    // The texts are converted before timing and outlive the loop, as SQLITE_STATIC requires:
    // SQLite keeps the pointer and makes no copy.
    std::vector<QByteArray> marks;
    for (int i = 0; i < MarksPerRow; ++i)
        marks.push_back(mark(0, i).toUtf8());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // One transaction around the delete and the 1,000 inserts means one commit to sync;
        // without it each statement would commit on its own.
        sqlite3_exec(f.raw, "begin", nullptr, nullptr, nullptr);
        sqlite3_bind_int(del, 1, cod);
        sqlite3_step(del);
        sqlite3_reset(del);
        for (int i = 0; i < MarksPerRow; ++i) {
            sqlite3_bind_int(ins, 1, cod);
            sqlite3_bind_text(ins, 2, marks[size_t(i)].constData(), int(marks[size_t(i)].size()), SQLITE_STATIC);
            sqlite3_bind_int(ins, 3, i % 2);
            sqlite3_step(ins);
            // A stepped statement has to be reset before new values can be bound to it.
            sqlite3_reset(ins);
        }
        sqlite3_exec(f.raw, "commit", nullptr, nullptr, nullptr);
        const auto t1 = Clock::now();
        bareTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
}
BENCHMARK(BareRewriteOfTheRowsMarks)->Iterations(100)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double scan = benchratio::Median(scanTimes), bare = benchratio::Median(bareTimes);
    std::printf("mark scan to panel and stored row: median %.2f ms; the row's store alone: median %.2f ms; bare rewrite of "
                "the row's 1,000 marks: median %.2f ms\n",
                scan, benchratio::Median(saveTimes), bare);
    benchratio::PrintFigure("waybill mark scan / bare marks rewrite (x)", bare > 0 ? scan / bare : 0.0, 2);
    // A widget must not outlive the QApplication, which ends with main, whereas the static fixture
    // is destroyed later. Clearing the pointer keeps the fixture's destructor from deleting the
    // frame again.
    delete fixture().frame;
    fixture().frame = nullptr;
    benchmark::Shutdown();
    return 0;
}
