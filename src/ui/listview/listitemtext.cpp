/*
 * Paints an item's text: picks a colour, wraps or shortens the text to the rectangle, and draws it
 * with the text alignments. The shortened form is cached in mutable members, so even the const
 * Paint writes to the object.
 */
#include "ui/listview/listitemtext.h"

#include "ui/listview/listviewstyle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

int AlignmentFlags(TListItemAlign h, TListItemAlign v)
{
    int flags = 0;
    switch (h) {
    case TListItemAlign::Leading: flags |= Qt::AlignLeft; break;
    case TListItemAlign::Center: flags |= Qt::AlignHCenter; break;
    case TListItemAlign::Trailing: flags |= Qt::AlignRight; break;
    }
    switch (v) {
    case TListItemAlign::Leading: flags |= Qt::AlignTop; break;
    case TListItemAlign::Center: flags |= Qt::AlignVCenter; break;
    case TListItemAlign::Trailing: flags |= Qt::AlignBottom; break;
    }
    return flags;
}

} // namespace

TListItemText::TListItemText(const QString &name)
    : TListItemDrawable(name)
{
}

std::unique_ptr<TListItemDrawable> TListItemText::Clone() const
{
    return std::unique_ptr<TListItemDrawable>(new TListItemText(*this));
}

void TListItemText::Paint(QPainter &painter, const QRectF &rect, const TListItemPaintContext &context) const
{
    if (Text.isEmpty())
        return;
    QColor color;
    // A selected item ignores TextColor and takes SelectedTextColor, then the style's. Otherwise
    // TextColor wins over the style, and black is used when there is no style.
    if (context.Selected)
        color = SelectedTextColor.isValid() ? SelectedTextColor
                : context.Style ? context.Style->DefaultTextSelected : QColor(Qt::black);
    else if (TextColor.isValid())
        color = TextColor;
    else if (context.Style)
        color = context.Header ? context.Style->HeaderText : context.Style->DefaultText;
    else
        color = Qt::black;

    painter.save();
    // Multiplies into the painter's opacity: 0.5 within 0.5 draws at 0.25.
    painter.setOpacity(painter.opacity() * Opacity);
    painter.setFont(Font);
    painter.setPen(color);
    int flags = AlignmentFlags(TextAlign, TextVertAlign);
    QString shown = Text;
    // Wrapping takes precedence, so Trimming has no effect on wrapped text.
    if (WordWrap) {
        flags |= Qt::TextWordWrap;
    } else if (Trimming != TTextTrimming::None) {
        // The cached width starts at -1, so the first paint builds the shortened text.
        if (m_elidedWidth != rect.width() || m_elidedOf != Text || m_elidedFont != Font) {
            m_elided = QFontMetricsF(Font).elidedText(Text, Qt::ElideRight, rect.width());
            m_elidedOf = Text;
            m_elidedFont = Font;
            m_elidedWidth = rect.width();
        }
        shown = m_elided;
    }
    painter.drawText(rect, flags, shown);
    painter.restore();
}
