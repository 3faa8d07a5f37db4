#pragma once

#include "ui/listview/listitemdrawable.h"

#include <QFont>

// A button inside an item; a tap on it raises the list's OnButtonClick.
class TListItemTextButton : public TListItemDrawable {
public:
    explicit TListItemTextButton(const QString &name = QString());

    std::unique_ptr<TListItemDrawable> Clone() const override;
    void Paint(QPainter &painter, const QRectF &rect, const TListItemPaintContext &context) const override;

    QString Text;
    QFont Font;
    QColor TextColor;
    QColor PressedTextColor;
    bool WordWrap = false;
    bool Pressed = false;
};
