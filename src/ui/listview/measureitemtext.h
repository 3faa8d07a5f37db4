#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// Width and height of a text laid out from the top left in a box; a bound of
// 0 means unbounded (9999).
QSizeF MeasureItemText(const QString &text, const QFont &font, bool wordWrap, double maxWidth,
                       double maxHeight);
