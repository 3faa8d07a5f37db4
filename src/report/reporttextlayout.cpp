/*
 * Breaks text into lines and measures line height in millimetres, both against a one-pixel image
 * that carries the 1200 dpi resolution. Lines and LineHeight share that device, so the number of
 * lines times the line height gives a block height in one consistent scale.
 */
#include "report/reporttextlayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

constexpr double ReferenceDpi = 1200;   // QPdfWriter's resolution
// 1200 / 25.4 is about 47.24 dots per mm, so a 50 mm column is about 2362 units wide in the
// layout.
constexpr double DotsPerMm = ReferenceDpi / 25.4;

// A paint device of the reference resolution for the font metrics.
const QImage &referenceDevice()
{
    // Built once, on first use. Qt reads the dots per metre of the image to scale point sizes, so
    // its single pixel is never painted.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(DotsPerMm * 1000));
        img.setDotsPerMeterY(qRound(DotsPerMm * 1000));
        return img;
    }();
    return device;
}

} // namespace

QStringList TReportTextLayout::Lines(const QString &text, const QFont &font, double widthMm)
{
    QStringList lines;
    // A zero or negative width becomes one unit, and the text then breaks character by character.
    const double width = std::max(1.0, widthMm * DotsPerMm);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            // QTextLayout is skipped for an empty paragraph, and the blank line is added by hand:
            // "a\n\nb" gives three lines, and an empty text gives one.
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, const_cast<QImage *>(&referenceDevice()));
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // The space at which a line was broken belongs to that line; cut off, it cannot shift
            // centred or right-aligned text.
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

double TReportTextLayout::LineHeight(const QFont &font)
{
    return QFontMetricsF(font, &referenceDevice()).lineSpacing() / DotsPerMm;
}
