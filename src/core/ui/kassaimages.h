#pragma once

#include <QIcon>
#include <QList>

#include <functional>

class QPainter;

// A square picture of side pixels, transparent, antialiased, drawn by paint.
QIcon PaintedIcon(int side, const std::function<void(QPainter &)> &paint);

// The pictures the goods lists refer to by index: 0 alcohol with excise
// mark, 1 alcohol without mark, 2 remove a link, 4 favourite, 6 group,
// 7 tile background, 10 weighed goods, 11 link a product, 12 group edit;
// the other places are empty.
const QList<QIcon> &KassaImageList(bool light);
