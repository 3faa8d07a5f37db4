/*
 * Paints a button inside an item: the style's "button" object as its face, if there is one, with
 * the centred text above it.
 */
#include "ui/listview/listitemtextbutton.h"

#include "ui/listview/listviewstyle.h"

#include <QPainter>

TListItemTextButton::TListItemTextButton(const QString &name)
    : TListItemDrawable(name)
{
}

std::unique_ptr<TListItemDrawable> TListItemTextButton::Clone() const
{
    auto copy = std::unique_ptr<TListItemTextButton>(new TListItemTextButton(*this));
    // A clone starts released, whatever state its source was in.
    copy->Pressed = false;
    return copy;
}

void TListItemTextButton::Paint(QPainter &painter, const QRectF &rect, const TListItemPaintContext &context) const
{
    const TListViewStyle *style = context.Style;
    QColor color = Pressed ? PressedTextColor : TextColor;
    // An invalid own colour falls back to the style, and then to black.
    if (!color.isValid() && style)
        color = Pressed ? style->ButtonTextPressed : style->ButtonText;
    if (!color.isValid())
        color = Qt::black;

    painter.save();
    painter.setOpacity(painter.opacity() * Opacity);
    if (style) {
        if (const auto box = style->Object("button")) {
            // Works on a copy, so the pressed look does not stay in the shared style object.
            TListViewStyleObject face = *box;
            // Pressed, the frame colour fills the face; without one, darker(130) divides the
            // brightness by 1.3.
            if (Pressed)
                face.Fill = face.Frame.isValid() ? face.Frame : face.Fill.darker(130);
            face.Paint(painter, rect, 1);
        }
    }
    painter.setFont(Font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter | (WordWrap ? Qt::TextWordWrap : 0), Text);
    painter.restore();
}
