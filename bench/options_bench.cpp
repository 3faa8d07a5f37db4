// Typed settings reads against a bare locked hash lookup, and one write-back.
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <memory>
#include <mutex>

namespace {

QByteArray key() { return EncryptedFile::keyFromText("bench key"); }

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), key());
        for (int i = 0; i < 1000; ++i)
            options->WriteString(QStringLiteral("SECTION%1").arg(i % 20), QStringLiteral("Key%1").arg(i),
                                 QString::number(i));
        options->SetMaxRowsCountInCheck(150);
        options->SetKassaMaxSumm(Currency::fromUnits(100000));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OptionsIntRead(benchmark::State &state)
{
    TOptions &o = *fixture().options;
    for (auto _ : state)
        benchmark::DoNotOptimize(o.MaxRowsCountInCheck());
}
BENCHMARK(BM_OptionsIntRead);

void BM_OptionsMoneyRead(benchmark::State &state)
{
    TOptions &o = *fixture().options;
    for (auto _ : state)
        benchmark::DoNotOptimize(o.KassaMaxSumm());
}
BENCHMARK(BM_OptionsMoneyRead);

void BM_BaselineLockedHashLookup(benchmark::State &state)
{
    QHash<QString, QString> hash;
    for (int i = 0; i < 1000; ++i)
        hash.insert(QStringLiteral("section%1/key%2").arg(i % 20).arg(i), QString::number(i));
    hash.insert(QStringLiteral("kassa/maxrowscountincheck"), QStringLiteral("150"));
    const QString lowered = QStringLiteral("kassa/maxrowscountincheck");
    std::mutex m;
    for (auto _ : state) {
        std::lock_guard<std::mutex> lock(m);
        benchmark::DoNotOptimize(hash.constFind(lowered));
    }
}
BENCHMARK(BM_BaselineLockedHashLookup);

void BM_UpdateFile500Keys(benchmark::State &state)
{
    QTemporaryDir dir;
    TOptions o(dir.filePath("EgaisOptions.db"), key());
    for (int i = 0; i < 500; ++i)
        o.WriteString(QStringLiteral("SECTION%1").arg(i % 10), QStringLiteral("Key%1").arg(i), QString::number(i));
    int round = 0;
    for (auto _ : state) {
        o.WriteString(QStringLiteral("SECTION0"), QStringLiteral("Key0"), QString::number(++round));
        o.UpdateFile();
    }
}
BENCHMARK(BM_UpdateFile500Keys)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each run, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // One figure per benchmark: the median of repetitions, else the single run.
        for (const Run &r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !medians.count(name))
                nanos[name] = r.GetAdjustedRealTime();
        }
        for (const auto &m : medians)
            nanos[m.first] = m.second;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanos;
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto base = reporter.nanos.find("BM_BaselineLockedHashLookup");
    if (base == reporter.nanos.end() || base->second <= 0)
        return 0;
    for (const char *name : {"BM_OptionsIntRead", "BM_OptionsMoneyRead"}) {
        const auto it = reporter.nanos.find(name);
        if (it != reporter.nanos.end())
            std::printf("%-22s %.2fx the locked-hash baseline (limit 2x)\n", name, it->second / base->second);
    }
    return 0;
}
