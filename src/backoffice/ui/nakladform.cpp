#include "backoffice/ui/nakladform.h"

#include <QLabel>
#include <QVBoxLayout>

TNakladForm::TNakladForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("NakladForm"));
    setWindowTitle(QStringLiteral("Накладные и склад"));
    HeaderLabel->setText(QStringLiteral("Накладные и склад"));
    ClientLayout()->addStretch(1);
}
