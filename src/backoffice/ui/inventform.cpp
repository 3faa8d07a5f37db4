#include "backoffice/ui/inventform.h"

#include <QLabel>
#include <QVBoxLayout>

TInventForm::TInventForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("InventForm"));
    setWindowTitle(QStringLiteral("Инвентаризация"));
    HeaderLabel->setText(QStringLiteral("Инвентаризация"));
    ClientLayout()->addStretch(1);
}
