// The catalogue sync's decoding of one cloud page:
//   build/bench/cloud_sync_bench
// decodes a "results" page of 1,000 "UserProducts" objects into TProductInfo
// records by object id (parse and convert), against nlohmann::json::parse
// of the same text alone: at most 3x; and ApplyCloudProducts of such a page
// (every record newer than its card) on a 10,000-card KassaDB.db on disk,
// beside one bare transaction of the same updates (for comparison).

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/db/transaction.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "services/cloudrecords.h"
#include "services/syncdatamodule.h"
#include "services/syncthread.h"
#include "benchratio.h"
#include "kassadbgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using json = nlohmann::ordered_json;

// The text is built once, on the first call, and then shared by the decoding benchmark, its
// parse-only baseline and the fixture's records(), so all of them work on the same bytes. Callers
// that time something fetch it before their loop, which keeps the building out of the figures.
const std::string &page()
{
    static const std::string text = [] {
        json results = json::array();
        for (int i = 0; i < 1000; ++i) {
            TProductInfo p;
            p.fCod = i + 1;
            // Record 7 gets "obj000007". ApplyFixture writes ids of the same pattern into its
            // cards, and the two must change together, or the page's records would no longer match
            // any card.
            p.fObjectId = QStringLiteral("obj%1").arg(i, 6, 10, QChar('0'));
            p.fShortName = QStringLiteral("Товар номер %1 из облака").arg(i);
            p.fFullName = p.fShortName + QStringLiteral(", полное наименование");
            p.fExtCod = QString::number(100000 + i);
            p.fPrice = Currency::fromString(QStringLiteral("123.45"));
            p.fProductType = i % 3;
            p.fBarcodes = {QStringLiteral("46%1").arg(i, 11, 10, QChar('0'))};
            // Every third record, starting with the first, carries no alcohol code; the others
            // carry one of 19 digits. The decoder therefore meets both empty and filled lists.
            p.fAlcCodes = i % 3 ? QStringList{QStringLiteral("0%1").arg(i, 18, 10, QChar('0'))} : QStringList();
            // The records are one second apart, so the last one (i = 999) is dated 10:16:39.
            p.fUpdateDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addSecs(i);
            p.fUserID = QStringLiteral("u1");
            json o = CloudJson::ToJSON(p, CloudTables::ProductInfo());
            o["createdAt"] = "2024-03-05T10:00:00.000Z";
            o["updatedAt"] = "2024-03-05T10:00:00.000Z";
            o["ACL"] = {{"u1", {{"read", true}, {"write", true}}}};
            results.push_back(o);
        }
        // A braced list holding one pair with a string key becomes a JSON object, so the text is
        // {"results": [...]} and not a nested array.
        return json({{"results", results}}).dump();
    }();
    return text;
}

void BM_DecodeCloudPage(benchmark::State &state)
{
    const std::string &text = page();
    for (auto _ : state) {
        TProductInfoList list;
        // The parse is timed together with the conversion. Against the parse-only baseline a ratio
        // of 3 thus leaves the conversion about twice the time of the parse itself. The list and
        // the JSON tree are also destroyed inside the loop, so freeing them counts too.
        const json reply = json::parse(text);
        TSyncDataModule::JSONArrayToParseProductList(reply["results"], list);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_DecodeCloudPage)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_BaselineJsonParse(benchmark::State &state)
{
    const std::string &text = page();
    for (auto _ : state) {
        const json reply = json::parse(text);
        // The size here is 1, for the single key "results"; it is read only so that the parse
        // can't be optimised away.
        benchmark::DoNotOptimize(reply.size());
    }
}
BENCHMARK(BM_BaselineJsonParse)->Unit(benchmark::kMillisecond)->Repetitions(7);

// 10,000 goods, the first 1,000 linked to cloud records.
struct ApplyFixture {
    // Declared first, so it is destroyed last: the directory with both files goes only after the
    // options that were opened in it.
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    // The global Critical points at this member, as the global Options points into the member
    // above, so the fixture has to outlive all code that uses either of them.
    TCritical critical;
    std::vector<int> cods;
    // Counts the calls of records() and goes on across both benchmarks that use them, so no two
    // rounds carry the same dates.
    int round = 0;

    ApplyFixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"),
                                             EncryptedFile::keyFromText("bench key of the cloud sync"));
        Options = options.get();
        Critical = &critical;
        Options->BaseDir = dir.path() + '/';
        Options->SetSaveProductToCloud(false);
        const QString file = dir.filePath("KassaDB.db");
        {
            // The inner block ends this connection, its query and its transaction before the file
            // is registered for the code under test.
            db::Connection c(db::ConnectionDef::sqlite(file));
            KassaDBGenerator(10000).generate(c);
            // The ordering makes the choice of cards repeatable. The limit equals the number of
            // records on the page, so every record finds its card; a row whose itsGroup is null
            // would not pass the comparison.
            db::Query q(c, "select Cod from Products where itsGroup <> CAST(1 as BOOL) order by Cod limit 1000");
            while (q.next())
                cods.push_back(q[0].toInt());
            db::Transaction tx(c);
            // The card at position i gets the id of record i on the page. Its edit date, 1 January
            // 2024, lies before every date on the page, so the first round already finds older
            // cards.
            for (size_t i = 0; i < cods.size(); ++i)
                c.exec("update Products set ObjectId = :Id, LastEditDate = :D where Cod = :Cod",
                       {{"Id", QStringLiteral("obj%1").arg(i, 6, 10, QChar('0'))},
                        {"D", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
                        {"Cod", cods[i]}});
            tx.commit();
        }
        db::ConnectionDefs::instance().clear();
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(file));
    }
    // The page, each record a second newer than the last round's.
    TProductInfoList records()
    {
        // Raised before use: in the first round record 0 moves from 2024-03-05 10:00:00 to
        // 2025-03-05 10:00:01, and in the second to 10:00:02. Without the step, a later round
        // would bring dates equal to those already stored.
        ++round;
        TProductInfoList list;
        // The parsed page is a temporary that lives until the end of this statement, which is long
        // enough for the call that reads its "results".
        TSyncDataModule::JSONArrayToParseProductList(json::parse(page())["results"], list);
        for (auto &[id, info] : list)
            info->fUpdateDate = info->fUpdateDate.addDays(365).addSecs(round);
        return list;
    }
};

// Set by main before the benchmarks run; both benchmarks below use it without a null check.
ApplyFixture *applyFixture = nullptr;

void BM_ApplyCloudProducts(benchmark::State &state)
{
    for (auto _ : state) {
        // Parsing the page and making the thread object happen before the timer starts, and the
        // list is then moved, not copied, into the call. The method is called directly and not
        // through a started thread.
        TProductInfoList list = applyFixture->records();
        TSyncThread thread(true, false);
        QElapsedTimer t;
        t.start();
        thread.ApplyCloudRecords(std::move(list));
        // Manual time is given in seconds: 250,000,000 ns become 0.25, which is printed as 250 ms.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
// Fixed iterations keep the library from choosing a count of its own: 3 iterations in 3
// repetitions make 9 rounds, each with newer records.
BENCHMARK(BM_ApplyCloudProducts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3);

// The same cards' columns and barcodes written by prepared statements in one transaction.
void BM_BaselineBareUpdates(benchmark::State &state)
{
    for (auto _ : state) {
        TProductInfoList list = applyFixture->records();
        TDBKassaDataModule kassa;
        kassa.ConnectDB(false);
        db::Connection &c = kassa.KassaDatabase;
        QElapsedTimer t;
        t.start();
        // The timer already runs here, so preparing the four statements and the commit both count,
        // while connecting does not.
        db::Transaction tx(c);
        db::Query update(c, "update Products set ShortName = :ShortName, FullName = :FullName, ExtCod = :ExtCod, "
                            "Price = :Price, LastEditDate = :LastEditDate where ObjectId = :ObjectId");
        db::Query find(c, "select Cod from Products where ObjectId = :ObjectId");
        db::Query clear(c, "delete from Barcodes where ProductCod = :Cod");
        db::Query insert(c, "insert into Barcodes(Cod, ProductCod) values(:Cod, :ProductCod)");
        for (const auto &[id, info] : list) {
            update.bind("ShortName", info->fShortName).bind("FullName", info->fFullName).bind("ExtCod", info->fExtCod);
            update.bind("Price", info->fPrice).bind("LastEditDate", info->fUpdateDate).bind("ObjectId", id);
            update.exec();
            // Barcodes refer to the card's Cod while the page knows only its object id, so the key
            // is looked up for each record.
            find.bind("ObjectId", id);
            const int cod = find.scalar().toInt();
            // The old barcodes go first, since each round writes the same ones again.
            clear.bind("Cod", cod);
            clear.exec();
            for (const QString &b : info->fBarcodes) {
                insert.bind("Cod", b).bind("ProductCod", cod);
                insert.exec();
            }
        }
        tx.commit();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_BaselineBareUpdates)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    // Lives in main's frame until the end, so the pointer and the globals set from it stay valid
    // through all the runs.
    ApplyFixture fixture;
    applyFixture = &fixture;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Decoding is pure computation, so CPU time is compared; the next pair writes to disk and is
    // printed without a limit.
    reporter.PrintRatio("decode a page of 1,000 cloud goods / json::parse of it", "BM_DecodeCloudPage",
                        "BM_BaselineJsonParse", 3, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("ApplyCloudProducts of the page on 10,000 cards / one bare transaction of the updates",
                        "BM_ApplyCloudProducts", "BM_BaselineBareUpdates");
    benchmark::Shutdown();
    return 0;
}
