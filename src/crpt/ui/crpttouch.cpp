/*
 * Two helpers for touch and keyboard screens: one raises small controls to a minimum height, the
 * other tells by widget class whether keys belong to the widget.
 */
#include "crpt/ui/crpttouch.h"

#include "core/ui/baseform.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void MakeTouchable(QWidget *root)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // The line edit inside a combo box or spin box is skipped, since its outer control is
        // raised instead.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QAbstractSpinBox *>(w) ||
                             (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()) &&
                              !qobject_cast<QAbstractSpinBox *>(w->parentWidget()));
        // Only raised: a larger minimum stays.
        if (control && w->minimumHeight() < TBaseForm::TouchButtonHeight)
            w->setMinimumHeight(TBaseForm::TouchButtonHeight);
    }
}

bool TakesTyping(const QWidget *w)
{
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    if (qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    return false;
}
