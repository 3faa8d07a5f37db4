#include "ui/listview/listviewstyleobject.h"

#include <QPainter>

void TListViewStyleObject::Paint(QPainter &painter, const QRectF &rect, double opacity) const
{
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::Antialiasing, Radius > 0);
    painter.setPen(Frame.isValid() ? QPen(Frame, 1) : QPen(Qt::NoPen));
    painter.setBrush(Fill.isValid() ? QBrush(Fill) : QBrush(Qt::NoBrush));
    const QRectF box = Frame.isValid() ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect;
    if (Radius > 0)
        painter.drawRoundedRect(box, Radius, Radius);
    else
        painter.drawRect(box);
    painter.restore();
}
