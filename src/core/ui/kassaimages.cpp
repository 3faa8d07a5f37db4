/*
 * Paints a set of icons in code instead of loading image files. PaintedIcon provides a
 * transparent, antialiased canvas, draw fixes its side at 64, and build fills a list in which the
 * position identifies the icon. KassaImageList keeps one list for light and one for dark and hands
 * out references to them.
 */
#include "core/ui/kassaimages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// The callback draws in pixels, from 0 to side. The painter lives for one icon, so pens and
// brushes set there need no resetting.
QIcon PaintedIcon(int side, const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

namespace {

QIcon draw(const std::function<void(QPainter &)> &paint)
{
    return PaintedIcon(64, paint);
}

// A white sign of two strokes on a coloured disc.
QIcon circledSign(QColor colour, QLineF first, QLineF second)
{
    return draw([=](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(8, 8, 48, 48));
        QPen pen(QColor(0xFF, 0xFF, 0xFF), 6);
        pen.setCapStyle(Qt::RoundCap);
        // The pen comes after the disc, which is drawn without an outline.
        p.setPen(pen);
        p.drawLine(first);
        p.drawLine(second);
    });
}

QIcon bottle(QColor colour, bool withMark)
{
    return draw([=](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(26, 4, 12, 16), 3, 3);
        p.drawRoundedRect(QRectF(18, 18, 28, 42), 6, 6);
        // The mark lies on top of the body, so it has to be drawn last.
        if (withMark) {
            p.setBrush(QColor(0xFF, 0xFF, 0xFF));
            p.drawRect(QRectF(22, 30, 20, 14));
        }
    });
}

QList<QIcon> build(bool light)
{
    // Slots 3, 5, 8 and 9 are not filled and stay null icons, which keeps the other positions
    // fixed.
    QList<QIcon> images(13);
    const QColor ink = light ? QColor(0x44, 0x4A, 0x52) : QColor(0xC8, 0xCC, 0xD0);
    images[0] = bottle(QColor(0xB0, 0x3A, 0x2E), true);
    images[1] = bottle(QColor(0xC8, 0x8A, 0x1E), false);
    images[4] = draw([](QPainter &p) {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart alternate between radius 28 and 12, giving five tips.
            // The first lies straight up at (32, 6); the sine is subtracted because y grows
            // downwards.
            const double r = i % 2 ? 12 : 28;
            const double a = M_PI / 2 + i * M_PI / 5;
            const QPointF pt(32 + r * std::cos(a), 34 - r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF2, 0xB1, 0x1B));
        p.drawPath(star);
    });
    images[6] = draw([ink](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(6, 14, 24, 12), 3, 3);
        p.drawRoundedRect(QRectF(6, 20, 52, 34), 4, 4);
    });
    images[7] = draw([light](QPainter &p) {
        p.setPen(light ? QColor(0xC8, 0xC8, 0xC8) : QColor(0x5A, 0x5E, 0x64));
        p.setBrush(light ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x3B, 0x3F, 0x44));
        p.drawRoundedRect(QRectF(1, 1, 62, 62), 8, 8);
    });
    images[10] = draw([ink](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(8, 50, 48, 8));
        p.drawRect(QRectF(29, 18, 6, 32));
        p.drawEllipse(QRectF(12, 6, 40, 16));
    });
    // Remove a link: a cross in a circle.
    images[2] = circledSign(QColor(0xC6, 0x28, 0x28), QLineF(22, 22, 42, 42), QLineF(42, 22, 22, 42));
    // Link a product: a plus in a circle.
    images[11] = circledSign(QColor(0x2E, 0x7D, 0x32), QLineF(32, 20, 32, 44), QLineF(20, 32, 44, 32));
    images[12] = draw([ink](QPainter &p) {
        QPen pen(ink, 5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(16, 48), QPointF(46, 18));
        p.drawLine(QPointF(14, 52), QPointF(24, 52));
    });
    return images;
}

} // namespace

const QList<QIcon> &KassaImageList(bool light)
{
    // Both lists are built on the first call, whichever is asked for, and then kept, so the
    // returned reference stays valid. Pixmaps need the GUI application object, so that call must
    // come after it is created.
    static const QList<QIcon> lightImages = build(true);
    static const QList<QIcon> darkImages = build(false);
    return light ? lightImages : darkImages;
}
