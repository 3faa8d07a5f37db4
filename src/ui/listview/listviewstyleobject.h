#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// A style element that the list draws into a rectangle instead of a plain
// colour: the item box, the selection, the header background.
class TListViewStyleObject {
public:
    QColor Fill;
    QColor Frame;           // invalid: no frame
    double Radius = 0;

    void Paint(QPainter &painter, const QRectF &rect, double opacity) const;
};
