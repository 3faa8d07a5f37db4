#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// Barcodes of reports and labels drawn as vector modules: EAN-13, Code 128,
// PDF417 and DataMatrix with zint, QR with libqrencode.
class TReportBarcode {
public:
    static bool IsKnownType(const QString &type);
    // Draws into rect (device units) on a white ground; false with error
    // set when the text cannot be encoded in that type (nothing drawn then).
    static bool Draw(QPainter &painter, const QRectF &rect, const QString &type, const QString &text,
                     bool humanText, const QFont &font, QString *error = nullptr);
    // The same as a picture (exports).
    static QImage Image(const QString &type, const QString &text, const QSize &size, bool humanText);
};
