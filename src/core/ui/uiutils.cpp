/*
 * Gives screens the clipboard, a restyle of a widget tree, text measuring and contrast arithmetic.
 * Font fitting repeats a measurement, MeasureText or one the caller passes, until the size
 * settles. ReadableOn steps a colour's lightness until ContrastRatio is high enough. Nothing is
 * kept between calls.
 */
#include "core/ui/uiutils.h"

#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace {

QClipboard *clipboard()
{
    // The cast also gives null when there is no application object at all.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                          : nullptr;
}

} // namespace

QString GetClipboardText()
{
    QClipboard *c = clipboard();
    return c ? c->text() : QString();
}

void SetClipboardText(const QString &text)
{
    if (QClipboard *c = clipboard())
        c->setText(text);
}

void ApplyStyleLookupTree(QWidget *control)
{
    if (!control)
        return;
    QStyle *style = control->style();
    style->unpolish(control);
    style->polish(control);
    control->update();
    for (QObject *child : control->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            ApplyStyleLookupTree(widget);
    }
}

QSizeF MeasureText(const QString &text, const QFont &font, qreal size)
{
    QFont f = font;
    if (size > 0)
        f.setPointSizeF(size);
    const QFontMetricsF metrics(f);
    return metrics
        .boundingRect(QRectF(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .size();
}

// A size that fits raises lo, one too wide or too high lowers hi, so the answer settles on lo. The
// search stops early when both dimensions are within one unit of the box. With maxSize 10 and a
// text much smaller than the box it tries 5, 7, 8, 9 and returns 9; 0 comes back when size 1 is
// too big.
int FitFontSize(const TextMeasure &measure, qreal width, qreal height, qreal maxSize)
{
    int hi = static_cast<int>(std::trunc(maxSize));
    int lo = 0;
    int mid = 0;
    for (int i = 0; i < 20; ++i) {
        mid = (hi + lo) / 2;
        const QSizeF s = measure(mid);
        const bool widthFits = s.width() <= width && std::abs(s.width() - width) < 1;
        const bool heightFits = s.height() <= height && std::abs(s.height() - height) < 1;
        if (widthFits && heightFits)
            break;
        if (s.width() > width || s.height() > height)
            hi = mid;
        else
            lo = mid;
    }
    return mid;
}

int FitFontSize(const QString &text, const QFont &font, qreal width, qreal height, qreal maxSize)
{
    return FitFontSize([&](int size) { return MeasureText(text, font, size); }, width, height, maxSize);
}

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    double la = luminance(a);
    double lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

QColor ReadableOn(const QColor &text, const QColor &background, double ratio)
{
    QColor opaque = text;
    opaque.setAlpha(255);
    if (ContrastRatio(opaque, background) >= ratio)
        return text;
    // 0.18 is about where black and white contrast equally: 0.23 / 0.05 = 4.6 and 1.05 / 0.23 =
    // 4.57. The default ratio is thus within reach on either side; a higher one may end at pure
    // black or white.
    const bool darken = luminance(background) > 0.18;
    float h = 0, s = 0, l = 0, a = 0;
    opaque.getHslF(&h, &s, &l, &a);
    QColor best = opaque;
    for (int step = 1; step <= 100; ++step) {
        const float lightness = darken ? l * (1 - step / 100.0f) : l + (1 - l) * step / 100.0f;
        // Judged as it is drawn, in whole 8-bit channels.
        best = QColor(QColor::fromHslF(h, s, lightness).rgb());
        if (ContrastRatio(best, background) >= ratio)
            break;
    }
    best.setAlpha(text.alpha());
    return best;
}
