/*
 * Builds a placeholder window on TBaseForm: the constructor names it and hands the title to
 * fill(), which also puts one centred notice in the client area.
 */
#include "crpt/ui/crptstandins.h"

#include <QLabel>
#include <QVBoxLayout>

namespace crptstandin {

namespace {

void fill(TBaseForm *form, const QString &title)
{
    form->setWindowTitle(title);
    form->HeaderLabel->setText(title);
    auto *label = new QLabel(QStringLiteral("Раздел появится в следующей версии программы"), form->ClientArea());
    label->setAlignment(Qt::AlignCenter);
    form->ClientLayout()->addWidget(label, 1);
}

} // namespace

TCheckMarkForm::TCheckMarkForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("CheckMarkForm"));
    fill(this, QStringLiteral("Проверка марок"));
}

} // namespace crptstandin
