// A template listing 10,000 goods (four text cells a row) rendered to PDF,
// beside the same strings drawn at the same places with QPainter on QPdfWriter.
#include "benchratio.h"
#include "report/reportdatamodule.h"
#include "report/reportexport.h"
#include "report/reportrender.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int kRows = 10000;

// Row i is predictable, so both benchmarks get equal data: i = 42 gives Cod 43, price 110.5 and
// barcode 4600000000042, the number padded to 11 digits after "46". Column order matters, as
// baselinePainter reads cells by index.
TReportDataSet goods()
{
    TReportDataSet d;
    d.columns = {"Cod", "Name", "Price", "Barcode"};
    for (int i = 0; i < kRows; ++i)
        d.rows.push_back({i + 1, QStringLiteral("Товар номер %1").arg(i), 100.0 + i % 977 * 0.25,
                          QStringLiteral("46%1").arg(i, 11, 10, QChar('0'))});
    return d;
}

// G must match the name passed to AddDataSet. The four widths add up to 190, the A4 width of 210
// mm less the 10 mm that baselinePainter leaves on each side; its x positions are these plus 10.
const char *kTemplate =
    "[Report]\nName=Goods\n"
    "[Band Data G]\nHeight=6\n"
    "Text=0 0 20 6 | | [G.Cod]\n"
    "Text=20 0 90 6 | | [G.Name]\n"
    "Text=110 0 30 6 | right decimals=2 | [G.Price]\n"
    "Text=140 0 50 6 | | [G.Barcode]\n";

void reportToPdf(benchmark::State &state)
{
    TReportDataModule m;
    m.LoadReportText(QString::fromLatin1(kTemplate), QString());
    m.AddDataSet("G", goods());
    // Loading the template and building the data stay outside the timing; each iteration prepares
    // the report anew and exports it.
    for (auto _ : state) {
        const QByteArray pdf = TReportExport::ToPDF(m.Prepare());
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(reportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same strings, fonts and places, drawn directly.
void baselinePainter(benchmark::State &state)
{
    const TReportDataSet d = goods();
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&buffer);
        w.setResolution(600);
        w.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
        QPainter p(&w);
        // Dots per millimetre: 600 / 25.4 is about 23.6, so a 6 mm row is about 142 dots high.
        const double dpm = w.logicalDpiX() / 25.4;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(9);
        double y = 10;
        for (const auto &row : d.rows) {
            // The last row that fits starts at y = 280, as 280 + 6 = 286; that makes 46 rows a
            // page and 218 pages for 10,000 rows.
            if (y + 6 > 287) {
                w.newPage();
                y = 10;
            }
            p.setFont(f);
            p.drawText(QRectF(10 * dpm, y * dpm, 20 * dpm, 6 * dpm), Qt::AlignLeft | Qt::AlignTop, row[0].toString());
            p.drawText(QRectF(30 * dpm, y * dpm, 90 * dpm, 6 * dpm), Qt::AlignLeft | Qt::AlignTop, row[1].toString());
            // Right-aligned with two decimals, to match the template's price cell.
            p.drawText(QRectF(120 * dpm, y * dpm, 30 * dpm, 6 * dpm), Qt::AlignRight | Qt::AlignTop,
                       QString::number(row[2].toDouble(), 'f', 2));
            p.drawText(QRectF(150 * dpm, y * dpm, 50 * dpm, 6 * dpm), Qt::AlignLeft | Qt::AlignTop, row[3].toString());
            y += 6;
        }
        // Ending the painter completes the PDF, so the size read next covers the whole document.
        p.end();
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(baselinePainter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // Must precede QGuiApplication, which picks its platform plugin when constructed; the final 0
    // keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("report of 10,000 goods to PDF / bare QPainter", "reportToPdf", "baselinePainter", 4);
    return 0;
}
