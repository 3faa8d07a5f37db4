// Money arithmetic with its range checks against the same work on bare
// 64-bit integers and doubles.
#include "core/currency.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Every vector below has this many elements, so the items processed are the iterations times this
// number.
constexpr int Lines = 4096;

// The fixed seed gives the same amounts in every run, and the checked and the bare loops read the
// same ones.
const std::vector<int64_t> &raws()
{
    static const std::vector<int64_t> values = [] {
        std::mt19937_64 random(7);
        std::vector<int64_t> v(Lines);
        for (int64_t &x : v)
            x = int64_t(random() % 10000000);   // up to 1000 roubles a line
        return v;
    }();
    return values;
}

// The factor 1.375 leaves fractions below the smallest money unit, so the conversion really has to
// round: raw 3 becomes 0.0004125, which is 4.125 units.
const std::vector<double> &doubles()
{
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (int64_t r : raws())
            v.push_back(double(r) / 10000 * 1.375);   // price times quantity
        return v;
    }();
    return values;
}

void SumCurrency(benchmark::State &state)
{
    std::vector<Currency> lines;
    for (int64_t r : raws())
        lines.push_back(Currency::fromRaw(r));
    for (auto _ : state) {
        Currency total;
        for (const Currency &c : lines)
            total += c;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void SumBareInt64(benchmark::State &state)
{
    const std::vector<int64_t> &lines = raws();
    for (auto _ : state) {
        // The sum can't overflow: 4,096 values below 10,000,000 stay under 41 billion.
        int64_t total = 0;
        for (int64_t r : lines)
            total += r;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The common path: totals over receipt lines, the money beside other fields.
template <typename Money>
struct Line {
    // The name and quantity keep the sums apart in memory, so the loops step over whole records
    // and not over packed 8-byte values. Only the type of the money differs between the two sides.
    QString name;
    double quantity = 1;
    Money price{};
    Money sum{};
};

void SumReceiptLines(benchmark::State &state)
{
    std::vector<Line<Currency>> lines;
    for (int64_t r : raws())
        lines.push_back({QStringLiteral("Товар"), 1, Currency::fromRaw(r), Currency::fromRaw(r)});
    for (auto _ : state) {
        Currency total;
        for (const auto &l : lines)
            total += l.sum;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void SumReceiptLinesBare(benchmark::State &state)
{
    std::vector<Line<int64_t>> lines;
    for (int64_t r : raws())
        lines.push_back({QStringLiteral("Товар"), 1, r, r});
    for (auto _ : state) {
        int64_t total = 0;
        for (const auto &l : lines)
            total += l.sum;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void FromDouble(benchmark::State &state)
{
    const std::vector<double> &values = doubles();
    for (auto _ : state) {
        int64_t sum = 0;
        // XOR uses every result, so no conversion can be dropped, and unlike a sum it can't
        // overflow.
        for (double v : values)
            sum ^= Currency::fromDouble(v).raw();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The same conversion without its range check, called out of line as
// Currency::fromDouble is.
[[gnu::noinline]] int64_t uncheckedFromDouble(double value)
{
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4. The cast is defined only for results that fit into 64 bits, which these inputs,
    // below 1,375, do by far.
    return static_cast<int64_t>(std::nearbyint(value * Currency::Scale));
}

void FromDoubleBare(benchmark::State &state)
{
    const std::vector<double> &values = doubles();
    for (auto _ : state) {
        int64_t sum = 0;
        for (double v : values)
            sum ^= uncheckedFromDouble(v);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

} // namespace

BENCHMARK(SumCurrency);
BENCHMARK(SumBareInt64);
BENCHMARK(SumReceiptLines);
BENCHMARK(SumReceiptLinesBare);
BENCHMARK(FromDouble);
BENCHMARK(FromDoubleBare);
// Supplies a plain main, so the pairs are printed one after another without a computed ratio.
BENCHMARK_MAIN();
