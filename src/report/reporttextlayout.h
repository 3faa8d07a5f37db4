#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The lines a stretched text object takes: broken between words, and inside
// a word longer than the line, laid out at the resolution of the PDF writer so
// that the band's height is known before a page is drawn.
class TReportTextLayout {
public:
    // Lines of the text within the width (mm); hard line breaks are kept.
    static QStringList Lines(const QString &text, const QFont &font, double widthMm);
    // The height of one line of the font, in mm.
    static double LineHeight(const QFont &font);
};
