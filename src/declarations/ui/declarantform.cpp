#include "declarations/ui/declarantform.h"

#include <QLabel>
#include <QVBoxLayout>

TDeclarantForm::TDeclarantForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("DeclarantForm"));
    setWindowTitle(QStringLiteral("Алкогольная декларация"));
    HeaderLabel->setText(QStringLiteral("Алкогольная декларация"));
    ClientLayout()->addStretch(1);
}

TDeclarantForm *DeclarantForm = nullptr;

TDeclarantForm::~TDeclarantForm()
{
    if (DeclarantForm == this)
        DeclarantForm = nullptr;
}
