// Typed settings reads against a bare locked hash lookup, and one write-back.
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "benchratio.h"

#include <QCoreApplication>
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

// Times two typed getters on a settings object of about a thousand keys, a QHash look-up under a
// mutex as their yardstick, and a changed key followed by UpdateFile. The getters share one
// Fixture built on first use, while the write benchmark keeps its own folder and object, so its
// file writes never touch the shared settings. main prints a ratio for each getter; the write-back
// is timed without one.
QByteArray key() { return EncryptedFile::keyFromText("bench key"); }

// The folder is declared before the options, so it is destroyed after them and outlives the file's
// owner.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), key());
        // Key numbers are unique and the section follows from i % 20: i = 47 becomes Key47 in
        // SECTION7.
        for (int i = 0; i < 1000; ++i)
            options->WriteString(QStringLiteral("SECTION%1").arg(i % 20), QStringLiteral("Key%1").arg(i),
                                 QString::number(i));
        options->SetMaxRowsCountInCheck(150);
        options->SetKassaMaxSumm(Currency::fromUnits(100000));
    }
};

Fixture &fixture()
{
    // Built by the first benchmark that asks, before its timed loop, so the setup is not measured.
    static Fixture f;
    return f;
}

void BM_OptionsIntRead(benchmark::State &state)
{
    TOptions &o = *fixture().options;
    for (auto _ : state)
        benchmark::DoNotOptimize(o.MaxRowsCountInCheck());
}
BENCHMARK(BM_OptionsIntRead)->Repetitions(5);

void BM_OptionsMoneyRead(benchmark::State &state)
{
    TOptions &o = *fixture().options;
    for (auto _ : state)
        benchmark::DoNotOptimize(o.KassaMaxSumm());
}
BENCHMARK(BM_OptionsMoneyRead)->Repetitions(5);

void BM_BaselineLockedHashLookup(benchmark::State &state)
{
    QHash<QString, QString> hash;
    for (int i = 0; i < 1000; ++i)
        hash.insert(QStringLiteral("section%1/key%2").arg(i % 20).arg(i), QString::number(i));
    hash.insert(QStringLiteral("kassa/maxrowscountincheck"), QStringLiteral("150"));
    // The key is already in lower case and built once, so the loop pays only for the lock and the
    // hash look-up.
    const QString lowered = QStringLiteral("kassa/maxrowscountincheck");
    std::mutex m;
    for (auto _ : state) {
        // Taken and released in every round, since the guard lives for one pass of the loop.
        std::lock_guard<std::mutex> lock(m);
        benchmark::DoNotOptimize(hash.constFind(lowered));
    }
}
BENCHMARK(BM_BaselineLockedHashLookup)->Repetitions(5);

void BM_UpdateFile500Keys(benchmark::State &state)
{
    QTemporaryDir dir;
    TOptions o(dir.filePath("EgaisOptions.db"), key());
    for (int i = 0; i < 500; ++i)
        o.WriteString(QStringLiteral("SECTION%1").arg(i % 10), QStringLiteral("Key%1").arg(i), QString::number(i));
    int round = 0;
    for (auto _ : state) {
        // The value differs in each round (1, 2, 3...), so UpdateFile has a real change to write
        // each time.
        o.WriteString(QStringLiteral("SECTION0"), QStringLiteral("Key0"), QString::number(++round));
        o.UpdateFile();
    }
}
BENCHMARK(BM_UpdateFile500Keys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);   // the settings ask for the program's folder
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("typed int read / locked hash look-up", "BM_OptionsIntRead", "BM_BaselineLockedHashLookup", 2, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("typed money read / locked hash look-up", "BM_OptionsMoneyRead", "BM_BaselineLockedHashLookup", 2, TRatioReporter::By::CpuTime);
    benchmark::Shutdown();
    return 0;
}
