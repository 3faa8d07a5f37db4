/*
 * Paints a combo box through the current style, but shortens the label to the room the style
 * leaves for it. The full text goes to the tool tip whenever the selection changes.
 */
#include "core/ui/elidedcombobox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

TElidedComboBox::TElidedComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) { setToolTip(text); });
}

QRect TElidedComboBox::TextArea() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

void TElidedComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // Only the copy in the style option is shortened, so currentText() still returns the whole
    // entry.
    opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, TextArea().width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
