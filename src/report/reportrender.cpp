/*
 * Paints prepared pages: RenderPage scales each item's millimetre rectangle to device dots and
 * draws it according to its object's kind. Render and PageImage supply the target, a paged device
 * or an in-memory image, and work out the dots-per-mm factor as dpi / 25.4. Font sizes stay in
 * points and are not multiplied by that factor, so the target's own resolution has to agree with
 * it.
 */
#include "report/reportrender.h"

#include "report/reportbarcode.h"

#include <QPagedPaintDevice>
#include <QPainter>

QFont TReportRender::ObjectFont(const TReportTemplate &t, const TReportObject &o)
{
    // An object with no family, or with a size of zero or less, takes the template's.
    QFont f(o.fontFamily.isEmpty() ? t.fontFamily : o.fontFamily);
    f.setPointSizeF(o.fontSize > 0 ? o.fontSize : t.fontSize);
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    return f;
}

void TReportRender::RenderPage(QPainter &p, const TPreparedReport &report, int page, double dpm)
{
    const TReportTemplate &t = *report.reportTemplate;
    auto dev = [dpm](const QRectF &r) {
        return QRectF(r.x() * dpm, r.y() * dpm, r.width() * dpm, r.height() * dpm);
    };
    for (const TPreparedItem &item : report.pages[size_t(page)].items) {
        const TReportObject &o = *item.object;
        const QRectF r = dev(item.rect);
        switch (o.kind) {
        case TReportObject::Text: {
            p.setFont(ObjectFont(t, o));
            p.setPen(o.color);
            if (o.stretch) {
                // The lines the engine laid out, so the page has the height it measured.
                const double line = item.lineHeight * dpm;
                const double block = line * double(item.lines.size());
                // Places the whole block of lines by the vertical alignment: three 4 mm lines in a
                // 20 mm rectangle start 8 mm down for bottom and 4 mm down for middle.
                double y = r.top();
                if (o.align & Qt::AlignBottom)
                    y = r.bottom() - block;
                else if (o.align & Qt::AlignVCenter)
                    y = r.top() + (r.height() - block) / 2;
                // Each line is drawn in its own strip, so only the horizontal part of the object's
                // alignment still applies; TextDontClip keeps glyphs taller than the strip whole.
                const int flags = int(o.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextDontClip;
                for (const QString &text : item.lines) {
                    p.drawText(QRectF(r.left(), y, r.width(), line), flags, text);
                    y += line;
                }
            } else {
                int flags = int(o.align);
                if (o.wrap)
                    flags |= Qt::TextWordWrap;
                p.drawText(r, flags, item.text);
            }
            if (o.frame) {
                p.setPen(QPen(Qt::black, o.lineWidth * dpm));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        }
        case TReportObject::Line:
            p.setPen(QPen(o.color, o.lineWidth * dpm));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TReportObject::Barcode: {
            QString error;
            // When the barcode cannot be drawn, its text is printed in the rectangle instead.
            if (!TReportBarcode::Draw(p, r, o.barcodeType, item.text, o.barcodeText, ObjectFont(t, o), &error)) {
                p.setFont(ObjectFont(t, o));
                p.setPen(Qt::black);
                p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, item.text);
            }
            break;
        }
        case TReportObject::Picture: {
            // Fits the picture without distortion, anchored at the top left: 200 x 100 pixels in a
            // 40 x 40 rectangle are drawn as 40 x 20.
            const QSizeF s = QSizeF(item.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), item.picture);
            break;
        }
        }
    }
}

bool TReportRender::Render(const TPreparedReport &report, QPagedPaintDevice &device)
{
    // Set before the painter begins, so that the first page already has this size.
    device.setPageLayout(QPageLayout(QPageSize(QSizeF(report.pageWidth(), report.pageHeight()), QPageSize::Millimeter),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double dpm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < int(report.pages.size()); ++i) {
        // begin() has already opened the first page.
        if (i > 0)
            device.newPage();
        RenderPage(p, report, i, dpm);
    }
    p.end();
    return true;
}

QImage TReportRender::PageImage(const TPreparedReport &report, int page, double dpi)
{
    const double dpm = dpi / 25.4;
    QImage img(QSize(qRound(report.pageWidth() * dpm), qRound(report.pageHeight() * dpm)), QImage::Format_RGB32);
    // Must come before the painter is created: point sizes become pixels through the image's
    // resolution, so text would otherwise not follow the requested dpi.
    img.setDotsPerMeterX(qRound(dpm * 1000));
    img.setDotsPerMeterY(qRound(dpm * 1000));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    RenderPage(p, report, page, dpm);
    return img;
}
