#include "crpt/ui/crpttouch.h"

#include "core/ui/baseform.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

void MakeTouchable(QWidget *root)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QAbstractSpinBox *>(w) ||
                             (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()) &&
                              !qobject_cast<QAbstractSpinBox *>(w->parentWidget()));
        if (control && w->minimumHeight() < TBaseForm::TouchButtonHeight)
            w->setMinimumHeight(TBaseForm::TouchButtonHeight);
    }
}
