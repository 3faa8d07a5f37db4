#include "ui/listview/measureitemtext.h"

#include <QFontMetricsF>

QSizeF MeasureItemText(const QString &text, const QFont &font, bool wordWrap, double maxWidth,
                       double maxHeight)
{
    const QRectF box(0, 0, maxWidth == 0 ? 9999 : maxWidth, maxHeight == 0 ? 9999 : maxHeight);
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    return QFontMetricsF(font).boundingRect(box, flags, text).size();
}
