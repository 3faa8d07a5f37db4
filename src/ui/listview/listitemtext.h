#pragma once

#include "ui/listview/listitemdrawable.h"

#include <QFont>

enum class TTextTrimming { None, Character, Word };

// A text part of an item. Colours left invalid come from the list's style.
class TListItemText : public TListItemDrawable {
public:
    explicit TListItemText(const QString &name = QString());

    std::unique_ptr<TListItemDrawable> Clone() const override;
    void Paint(QPainter &painter, const QRectF &rect, const TListItemPaintContext &context) const override;

    QString Text;
    QFont Font;
    QColor TextColor;
    QColor SelectedTextColor;
    bool WordWrap = false;
    TListItemAlign TextAlign = TListItemAlign::Leading;
    TListItemAlign TextVertAlign = TListItemAlign::Center;
    TTextTrimming Trimming = TTextTrimming::None;

private:
    // A list repaints its rows unchanged far more often than it changes them:
    // the elided form of the last paint is kept for the same text, font and width.
    mutable QString m_elidedOf;
    mutable QFont m_elidedFont;
    mutable double m_elidedWidth = -1;
    mutable QString m_elided;
};
