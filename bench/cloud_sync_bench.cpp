// The catalogue sync's decoding of one cloud page:
//   build/bench/cloud_sync_bench
// decodes a "results" page of 1,000 "UserProducts" objects into TProductInfo
// records by object id (parse and convert), against nlohmann::json::parse
// of the same text alone: at most 3x.

#include "services/cloudrecords.h"
#include "services/syncdatamodule.h"
#include "benchratio.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using json = nlohmann::ordered_json;

const std::string &page()
{
    static const std::string text = [] {
        json results = json::array();
        for (int i = 0; i < 1000; ++i) {
            TProductInfo p;
            p.fCod = i + 1;
            p.fObjectId = QStringLiteral("obj%1").arg(i, 6, 10, QChar('0'));
            p.fShortName = QStringLiteral("Товар номер %1 из облака").arg(i);
            p.fFullName = p.fShortName + QStringLiteral(", полное наименование");
            p.fExtCod = QString::number(100000 + i);
            p.fPrice = Currency::fromString(QStringLiteral("123.45"));
            p.fProductType = i % 3;
            p.fBarcodes = {QStringLiteral("46%1").arg(i, 11, 10, QChar('0'))};
            p.fAlcCodes = i % 3 ? QStringList{QStringLiteral("0%1").arg(i, 18, 10, QChar('0'))} : QStringList();
            p.fUpdateDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addSecs(i);
            p.fUserID = QStringLiteral("u1");
            json o = CloudJson::ToJSON(p, CloudTables::ProductInfo());
            o["createdAt"] = "2024-03-05T10:00:00.000Z";
            o["updatedAt"] = "2024-03-05T10:00:00.000Z";
            o["ACL"] = {{"u1", {{"read", true}, {"write", true}}}};
            results.push_back(o);
        }
        return json({{"results", results}}).dump();
    }();
    return text;
}

void BM_DecodeCloudPage(benchmark::State &state)
{
    const std::string &text = page();
    for (auto _ : state) {
        TProductInfoList list;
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
        benchmark::DoNotOptimize(reply.size());
    }
}
BENCHMARK(BM_BaselineJsonParse)->Unit(benchmark::kMillisecond)->Repetitions(7);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("decode a page of 1,000 cloud goods / json::parse of it", "BM_DecodeCloudPage",
                        "BM_BaselineJsonParse", 3, TRatioReporter::By::CpuTime);
    benchmark::Shutdown();
    return 0;
}
