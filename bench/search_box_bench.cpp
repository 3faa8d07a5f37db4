// A list's search box over 5,000 rests rows, one typed character at a time
// (the filter, the list's layout and its paint), beside the bare filter of the
// same row texts measured in the same run:
//   build/bench/search_box_bench
// Limit: 50 ms per typed character.

#include "benchratio.h"
#include "egais/workplace/ui/workplacelist.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int Rows = 5000;

// What a user types and takes back: each step is one key press.
const QStringList Steps{"F", "FB", "FB-", "FB-4", "FB-42", "FB-421", "FB-42", "FB-4", "FB-", "FB", "F", ""};

struct Screen {
    QWidget window;
    QListWidget *list = nullptr;
    QLineEdit *box = nullptr;
    QStringList texts;

    Screen()
    {
        auto *layout = new QVBoxLayout(&window);
        list = workplacelist::MakeList(&window, QStringLiteral("RestsListView"));
        box = workplacelist::AddSearchBox(list, &window);
        layout->addWidget(box);
        layout->addWidget(list, 1);
        list->setUpdatesEnabled(false);
        for (int i = 0; i < Rows; ++i) {
            const QString b = QStringLiteral("FB-%1").arg(i);
            workplacelist::AddRow(list, {{QStringLiteral("Text"), QStringLiteral("  № справки Б ") + b + QStringLiteral("(помарочный)")},
                                         {QStringLiteral("Detail1Text"), QStringLiteral("  № справки А FA-%1").arg(i)},
                                         {QStringLiteral("Detail2Text"), QStringLiteral("  = %1.0000").arg(i % 17)}});
            texts << list->item(i)->text();
        }
        list->setUpdatesEnabled(true);
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
    }
};

// Made after the application and gone before it: widgets may not outlive it.
std::unique_ptr<Screen> theScreen;

Screen &screen()
{
    if (!theScreen)
        theScreen = std::make_unique<Screen>();
    return *theScreen;
}

void SearchBoxTyping(benchmark::State &state)
{
    Screen &s = screen();
    size_t step = 0;
    for (auto _ : state) {
        s.box->setText(Steps[int(step++ % Steps.size())]);
        QApplication::processEvents();
        s.list->repaint();
    }
    s.box->clear();
    QApplication::processEvents();
}
BENCHMARK(SearchBoxTyping)->Unit(benchmark::kMillisecond)->Iterations(48)->Repetitions(5);

void BareFilter(benchmark::State &state)
{
    Screen &s = screen();
    std::vector<char> hidden(size_t(s.texts.size()));
    size_t step = 0;
    for (auto _ : state) {
        const QString text = Steps[int(step++ % Steps.size())];
        for (int i = 0; i < s.texts.size(); ++i)
            hidden[size_t(i)] = !text.isEmpty() && !s.texts[i].contains(text, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(hidden.data());
    }
}
BENCHMARK(BareFilter)->Unit(benchmark::kMillisecond)->Iterations(48)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    screen();
    benchratio::Initialize(&argc, argv);
    TRatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    benchratio::PrintFigure("search box over 5,000 rests rows, per typed character", rep.Time("SearchBoxTyping"), 50, " ms");
    rep.PrintRatio("search box / bare filter of the same rows", "SearchBoxTyping", "BareFilter");
    theScreen.reset();
    benchmark::Shutdown();
    return 0;
}
