#pragma once

#include <QSizeF>
#include <QString>
#include <functional>

class QColor;
class QFont;
class QWidget;

// GUI helpers; main thread only. Font sizes are point sizes.

// Empty when there is no GUI application (and so no clipboard).
QString GetClipboardText();
void SetClipboardText(const QString &text);

// Re-polishes the widget with its style, then its child widgets in child
// order, recursively, so changed dynamic properties show.
void ApplyStyleLookupTree(QWidget *control);

// Width and height of the text laid out top-left in a 10000 x 10000 box with
// word wrap; a size of 0 keeps the font's own size.
QSizeF MeasureText(const QString &text, const QFont &font, qreal size);

// Binary search over whole sizes below maxSize, at most 20 measurements.
int FitFontSize(const QString &text, const QFont &font, qreal width, qreal height, qreal maxSize);
using TextMeasure = std::function<QSizeF(int size)>;
int FitFontSize(const TextMeasure &measure, qreal width, qreal height, qreal maxSize);

// WCAG contrast ratio of two opaque colours, 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);
// The colour with its hue and saturation, its lightness moved away from the
// background until the contrast is at least ratio (as far as black or white
// allow); the colour itself when it already is. Alpha is kept.
QColor ReadableOn(const QColor &text, const QColor &background, double ratio = 4.5);
