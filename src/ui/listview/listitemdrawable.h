#pragma once

#include "ui/listview/listviewtypes.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class TListViewStyle;

// What a drawable needs to know from its list while it paints.
struct TListItemPaintContext {
    const TListViewStyle *Style = nullptr;
    const QList<QIcon> *Images = nullptr;
    bool Selected = false;
    bool Header = false;
};

// A named part of a list item (text, image, button), laid out in the item's
// content box by its size, alignment and place offset.
class TListItemDrawable {
public:
    explicit TListItemDrawable(const QString &name = QString());
    virtual ~TListItemDrawable();

    virtual std::unique_ptr<TListItemDrawable> Clone() const = 0;
    virtual void Paint(QPainter &painter, const QRectF &rect, const TListItemPaintContext &context) const = 0;

    // Where the drawable lands inside an item's content box.
    QRectF PlaceIn(const QRectF &contentBox) const;

    QString Name;
    bool Visible = true;
    double Width = 0;           // 0: as wide as the box
    double Height = 0;          // 0: as high as the box
    QPointF PlaceOffset;
    TListItemAlign Align = TListItemAlign::Leading;
    TListItemAlign VertAlign = TListItemAlign::Leading;
    double Opacity = 1;

protected:
    TListItemDrawable(const TListItemDrawable &) = default;
};
