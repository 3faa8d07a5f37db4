/*
 * Puts a point size and weight on a widget's own font, keeping its family; bold false clears bold.
 */
#include "core/ui/touchfont.h"

#include <QWidget>

void SetTextRole(QWidget *widget, TTextRole role, bool bold)
{
    SetPointSize(widget, TextPointSize(role), bold);
}

void SetPointSize(QWidget *widget, int pointSize, bool bold)
{
    QFont font = widget->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    widget->setFont(font);
}
