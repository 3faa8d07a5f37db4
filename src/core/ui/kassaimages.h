#pragma once

#include <QIcon>
#include <QList>

// The pictures the goods lists refer to by index: 0 alcohol with excise
// mark, 1 alcohol without mark, 4 favourite, 6 group, 7 tile background,
// 10 weighed goods, 12 group edit; the other places are empty.
const QList<QIcon> &KassaImageList(bool light);
