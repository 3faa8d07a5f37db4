/*
 * Paints a text as a barcode made of filled rectangles. Draw sends QR to drawQR and the other
 * types to zint, which supplies only the geometry; scaling and painting happen here. Each branch
 * encodes first and paints after, so a failure leaves the target as it was. Image wraps Draw
 * around a white picture.
 */
#include "report/reportbarcode.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>
#include <zint.h>

namespace {

// Matching is exact and case-sensitive; 0 stands for an unknown name, which both IsKnownType and
// Draw test. QR is absent because zint does not draw it here.
int zintType(const QString &type)
{
    if (type == QLatin1String("EAN13")) return BARCODE_EANX;
    if (type == QLatin1String("CODE128")) return BARCODE_CODE128;
    if (type == QLatin1String("PDF417")) return BARCODE_PDF417;
    if (type == QLatin1String("DATAMATRIX")) return BARCODE_DATAMATRIX;
    return 0;
}

bool drawQR(QPainter &p, const QRectF &rect, const QByteArray &utf8, QString *error)
{
    // Version 0 lets the library choose the smallest symbol that holds the text, and null comes
    // back when none does.
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code) {
        if (error)
            *error = QStringLiteral("Текст не помещается в QR-код");
        return false;
    }
    // The blank border of four modules on each side is part of the size. A code 21 modules wide
    // counts as 29, so in a square of 290 units a module is 10 units and the first one starts 40
    // units in.
    const int quiet = 4;
    const int n = code->width + 2 * quiet;
    const double m = std::min(rect.width(), rect.height()) / n;
    const QPointF origin(rect.center().x() - m * n / 2 + m * quiet, rect.center().y() - m * n / 2 + m * quiet);
    p.fillRect(QRectF(origin - QPointF(m * quiet, m * quiet), QSizeF(m * n, m * n)), Qt::white);
    for (int y = 0; y < code->width; ++y) {
        int x = 0;
        while (x < code->width) {
            // Only the lowest bit holds the colour; the other bits are the library's own marks.
            if (!(code->data[y * code->width + x] & 1)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < code->width && (code->data[y * code->width + x] & 1))
                ++x;
            // Slight overlap so no hairline gap shows between modules.
            p.fillRect(QRectF(origin.x() + start * m, origin.y() + y * m, (x - start) * m + m * 0.02, m * 1.02),
                       Qt::black);
        }
    }
    return true;
}

} // namespace

bool TReportBarcode::IsKnownType(const QString &type)
{
    return type == QLatin1String("QR") || zintType(type) != 0;
}

bool TReportBarcode::Draw(QPainter &p, const QRectF &rect, const QString &type, const QString &text, bool humanText,
                          const QFont &font, QString *error)
{
    const QByteArray utf8 = text.toUtf8();
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("Пустой текст штрихкода");
        return false;
    }
    // No path returns between save and restore, so the caller's pen and font come back after a
    // failure too.
    p.save();
    p.setPen(Qt::NoPen);
    bool ok = true;
    if (type == QLatin1String("QR")) {
        ok = drawQR(p, rect, utf8, error);
    } else {
        std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), ZBarcode_Delete);
        s->symbology = zintType(type);
        s->show_hrt = 0;
        s->input_mode = UNICODE_MODE;
        s->output_options |= BARCODE_QUIET_ZONES;
        // The order matters: an unknown type stops before the encoder, and results below
        // ZINT_ERROR are warnings that still give a usable symbol.
        if (s->symbology == 0
            || ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size())) >= ZINT_ERROR
            || ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR || !s->vector) {
            if (error)
                *error = QStringLiteral("Штрихкод %1 не построен: %2").arg(type, QString::fromUtf8(s->errtxt));
            ok = false;
        } else {
            const bool linear = s->symbology == BARCODE_EANX || s->symbology == BARCODE_CODE128;
            QRectF area = rect;
            QRectF textArea;
            if (linear && humanText) {
                const double th = rect.height() * 0.22;
                textArea = QRectF(rect.left(), rect.bottom() - th, rect.width(), th);
                area.setBottom(rect.bottom() - th);
            }
            const double vw = s->vector->width, vh = s->vector->height;
            double sx = area.width() / vw, sy = area.height() / vh;
            QPointF origin = area.topLeft();
            // Bars may stretch freely in both directions, but matrix modules must keep their
            // proportions, so the smaller scale serves both axes. A 20 by 20 symbol in a 200 by
            // 100 area gets scale 5 and starts 50 units from the left.
            if (!linear) {
                sx = sy = std::min(sx, sy);
                origin = QPointF(area.center().x() - vw * sx / 2, area.center().y() - vh * sy / 2);
            }
            p.fillRect(QRectF(origin, QSizeF(vw * sx, vh * sy)), Qt::white);
            for (zint_vector_rect *r = s->vector->rectangles; r; r = r->next)
                if (r->colour == -1)
                    p.fillRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx + sx * 0.01,
                                      r->height * sy + sy * 0.01),
                               Qt::black);
            // Valid only when the linear branch above cut off the bottom 22 percent for the
            // caption.
            if (textArea.isValid()) {
                p.fillRect(textArea, Qt::white);
                QFont f = font;
                f.setPixelSize(std::max(1, int(textArea.height() * 0.8)));
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(textArea, Qt::AlignCenter, text);
            }
        }
    }
    p.restore();
    return ok;
}

QImage TReportBarcode::Image(const QString &type, const QString &text, const QSize &size, bool humanText)
{
    QImage img(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. If the text cannot be encoded, this white ground is all
    // the picture shows.
    img.fill(Qt::white);
    QPainter p(&img);
    Draw(p, QRectF(QPointF(0, 0), QSizeF(size)), type, text, humanText, QFont(QStringLiteral("DejaVu Sans")));
    return img;
}
