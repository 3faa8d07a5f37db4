#pragma once

#include "ui/listview/listitemdrawable.h"

#include <QPixmap>

enum class TImageScalingMode { Stretch, Original, StretchWithAspect };

// A picture of an item: its own bitmap, or an entry of the list's images.
class TListItemImage : public TListItemDrawable {
public:
    explicit TListItemImage(const QString &name = QString());

    std::unique_ptr<TListItemDrawable> Clone() const override;
    void Paint(QPainter &painter, const QRectF &rect, const TListItemPaintContext &context) const override;

    int ImageIndex = -1;
    QPixmap Bitmap;
    TImageScalingMode ScalingMode = TImageScalingMode::StretchWithAspect;
};
