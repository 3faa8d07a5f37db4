/*
 * Draws an item's picture, taking its own bitmap first and an entry of the list's images
 * otherwise, and fits it to the rectangle by ScalingMode.
 */
#include "ui/listview/listitemimage.h"

#include <QPainter>

TListItemImage::TListItemImage(const QString &name)
    : TListItemDrawable(name)
{
}

std::unique_ptr<TListItemDrawable> TListItemImage::Clone() const
{
    return std::unique_ptr<TListItemDrawable>(new TListItemImage(*this));
}

void TListItemImage::Paint(QPainter &painter, const QRectF &rect, const TListItemPaintContext &context) const
{
    QPixmap pixmap = Bitmap;
    // An index outside the images draws nothing. The requested size is kept at 1 by 1 or more.
    if (pixmap.isNull() && context.Images && ImageIndex >= 0 && ImageIndex < context.Images->size())
        pixmap = context.Images->at(ImageIndex).pixmap(rect.size().toSize().expandedTo(QSize(1, 1)));
    if (pixmap.isNull() || rect.isEmpty())
        return;

    QRectF target = rect;
    const QSizeF own = pixmap.deviceIndependentSize();
    if (ScalingMode == TImageScalingMode::Original) {
        target = QRectF(QPointF(), own);
        target.moveCenter(rect.center());
    } else if (ScalingMode == TImageScalingMode::StretchWithAspect) {
        // A 100 by 50 picture in a 40 by 40 box becomes 40 by 20, centred.
        target.setSize(own.scaled(rect.size(), Qt::KeepAspectRatio));
        target.moveCenter(rect.center());
    }
    painter.save();
    painter.setOpacity(painter.opacity() * Opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source is in pixels, while own allows for the pixel ratio.
    painter.drawPixmap(target, pixmap, QRectF(QPointF(), pixmap.size()));
    painter.restore();
}
