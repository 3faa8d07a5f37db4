// The list view paints only the items in view: a paint pass plus look-ups on
// 100,000 items against the same on 20 items, and the height sums against a
// bare loop.
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/appearancelistviewitems.h"
#include "benchratio.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Builds lists of a chosen size off screen and times a paint with 100 position look-ups, a rebuild
// of the height sums, and a plain prefix-sum loop over the same heights. makeList fills the list
// before the timed loops start, so building it is not measured. main runs the benchmarks and then
// picks their results by name, so the names given to PrintRatio must follow the registered
// functions and their arguments.
std::unique_ptr<TListView> makeList(int count)
{
    auto list = std::make_unique<TListView>();
    list->resize(800, 600);
    list->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TListViewItem *item = list->Items().Add();
        item->SetText(QStringLiteral("Товар %1").arg(i));
        item->SetHeight(40 + (i % 3) * 20);   // mixed heights
    }
    list->EndUpdate();
    list->RecalcHeightSums();
    return list;
}

void paintAndLookUp(benchmark::State &state)
{
    auto list = makeList(static_cast<int>(state.range(0)));
    QImage image(800, 600, QImage::Format_ARGB32);
    // The floor of 1 keeps the modulo below from dividing by zero when there is nothing to scroll.
    const int span = std::max(1, list->MaxScrollPos());
    for (auto _ : state) {
        list->viewport()->render(&image);
        int found = 0;
        // The products stay far inside int (99 * 7919 = 783,981) and the remainder scatters the
        // probes: a span of 1000 gives 0, 919, 838.
        for (int i = 0; i < 100; ++i)
            found += list->ItemAtPosition((i * 7919) % span);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(paintAndLookUp)->Arg(20)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void recalcHeightSums(benchmark::State &state)
{
    auto list = makeList(100000);
    for (auto _ : state) {
        list->RebuildOrientation();   // marks every sum stale and recomputes them from the known sizes
        benchmark::DoNotOptimize(list->HeightSums().data());
    }
}
BENCHMARK(recalcHeightSums)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void baselineSumsLoop(benchmark::State &state)
{
    std::vector<int> heights(100000);
    // The same cycle of 40, 60, 80 as in makeList, so both sides add equal numbers; the total,
    // 5,999,980, fits an int.
    for (int i = 0; i < 100000; ++i)
        heights[static_cast<size_t>(i)] = 40 + (i % 3) * 20;
    std::vector<int> sums;
    for (auto _ : state) {
        // One entry more than the heights: the first sums are 0, 40, 100, 180, and the last is the
        // total.
        sums.assign(heights.size() + 1, 0);
        for (size_t i = 0; i < heights.size(); ++i)
            sums[i + 1] = sums[i] + heights[i];
        benchmark::DoNotOptimize(sums.data());
    }
}
BENCHMARK(baselineSumsLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which reads it; the 0 keeps a platform the caller has already
    // set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("paint and look-ups, 100,000 items / 20 items", "paintAndLookUp/100000", "paintAndLookUp/20", 2, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("height sums of 100,000 items / bare loop", "recalcHeightSums", "baselineSumsLoop", 3, TRatioReporter::By::CpuTime);
    benchmark::Shutdown();
    return 0;
}
