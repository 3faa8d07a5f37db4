#include "core/ui/touchfont.h"

#include <QWidget>

void SetPointSize(QWidget *widget, int pointSize, bool bold)
{
    QFont font = widget->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    widget->setFont(font);
}
