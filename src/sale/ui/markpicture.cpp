/*
 * Draws a sample barcode centred in the room the widget gets, in the proportions of its symbology,
 * and draws nothing when less than 24 px of height is left.
 */
#include "sale/ui/markpicture.h"

#include "report/reportbarcode.h"

#include <QPainter>

TMarkPicture::TMarkPicture(const QString &type, const QString &sample, QWidget *parent)
    : QWidget(parent), m_type(type), m_sample(sample)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
}

void TMarkPicture::paintEvent(QPaintEvent *)
{
    // A square symbol keeps its square; PDF417 is three times as wide as high.
    const double ratio = m_type == QLatin1String("PDF417") ? 3.0 : 1.0;
    // PDF417 in 300 x 200: h is 160 and w 480, too wide, so w becomes 300 and h 100.
    double h = std::min<double>(height(), 160);
    double w = h * ratio;
    if (w > width()) {
        w = width();
        h = w / ratio;
    }
    if (h < 24)
        return;
    QPainter p(this);
    const QRectF rect((width() - w) / 2, (height() - h) / 2, w, h);
    TReportBarcode::Draw(p, rect, m_type, m_sample, false, font());
}
