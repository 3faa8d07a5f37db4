// Closing the register settings form (controls written, change log over the
// stored state, write-back) against a bare write-back of the same store of
// 2,000 keys; showing the form and the first visit of "Оборудование".
#include "core/log.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "core/ui/application.h"
#include "sale/ui/kassaoptionsform.h"
#include "benchratio.h"

#include <QComboBox>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// Times closing TKassaOptionsForm after an edit, showing it, and opening one of its tabs for the
// first time, all on a throwaway store. The shared fixture fills the store and points the global
// Options at it, so each benchmark calls fixture() before it creates a form or uses Options. Setup
// and clean-up that are not the subject run with the clock paused, and settle() drains the events
// a form leaves behind before the next pass.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    Fixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("bench key"));
        Options = options.get();
        // Spreads the keys over 40 sections, 50 in each: i = 41 writes "value 41" to Key41 of
        // SECTION1.
        for (int i = 0; i < 2000; ++i)
            options->WriteString(QStringLiteral("SECTION%1").arg(i % 40), QStringLiteral("Key%1").arg(i),
                                 QStringLiteral("value %1").arg(i));
        options->UpdateFile();
        InitLog(dir.filePath("Logs"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void settle()
{
    // processEvents() called outside a running event loop does not carry out deleteLater(), so the
    // deferred deletes are sent explicitly. Later rounds pick up what earlier ones posted.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

TKassaOptionsForm *shownForm()
{
    auto *form = new TKassaOptionsForm;
    form->resize(1024, 768);
    form->show();
    return form;
}

int g_tables = 2;

void BM_FormCloseWithChangeLog(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // Becomes null once the form is destroyed, which is how the check after settle() tells
        // that the closing went through.
        QPointer<TKassaOptionsForm> form = shownForm();
        settle();
        // Alternates between 2 and 3, so each pass chooses a different number from the pass
        // before.
        g_tables = g_tables == 2 ? 3 : 2;
        form->TablesCountComboEdit->setCurrentText(QString::number(g_tables));
        state.ResumeTiming();
        form->close();
        state.PauseTiming();
        settle();
        if (form)
            state.SkipWithError("the form stayed open");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormCloseWithChangeLog)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_BaselineUpdateFile(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        g_tables = g_tables == 2 ? 3 : 2;
        Options->SetTablesCount(g_tables);
        Options->UpdateFile();
    }
}
BENCHMARK(BM_BaselineUpdateFile)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_FormShow(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        // Building the form counts as part of showing it here; hiding and deleting it does not.
        TKassaOptionsForm *form = shownForm();
        QCoreApplication::processEvents();
        state.PauseTiming();
        form->hide();
        delete form;
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormShow)->Unit(benchmark::kMillisecond);

void BM_FirstVisitOfHardware(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        state.PauseTiming();
        TKassaOptionsForm *form = shownForm();
        settle();
        state.ResumeTiming();
        form->ShowTab(QStringLiteral("Оборудование"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        form->hide();
        delete form;
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstVisitOfHardware)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("form close with change log / bare UpdateFile", "BM_FormCloseWithChangeLog",
                        "BM_BaselineUpdateFile", 3);
    if (const double show = reporter.Time("BM_FormShow"); show > 0)
        benchratio::PrintFigure("settings form shown", show, 300, " ms");
    if (const double visit = reporter.Time("BM_FirstVisitOfHardware"); visit > 0)
        benchratio::PrintFigure("first visit of \"Оборудование\"", visit, 100, " ms");
    ShutdownLog();
    // The fixture is a static, so its TOptions is destroyed only after main returns; the global is
    // cleared before that.
    Options = nullptr;
    return 0;
}
