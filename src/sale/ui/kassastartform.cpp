#include "sale/ui/kassastartform.h"

#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/backstartform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TKassaStartForm::TKassaStartForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("KassaStartForm"));
    setWindowTitle(QStringLiteral("МИРВАЛТ: Касса"));
    HeaderLabel->setText(QStringLiteral("Касса"));
    ClientLayout()->addStretch(1);
    BackOfficeButton = new QPushButton(QStringLiteral("Остатки и склад"), ClientArea());
    BackOfficeButton->setMinimumHeight(64);
    BackOfficeButton->setProperty("role", QStringLiteral("ok"));
    ClientLayout()->addWidget(BackOfficeButton, 0, Qt::AlignCenter);
    ClientLayout()->addStretch(1);
    connect(BackOfficeButton, &QPushButton::clicked, this, &TKassaStartForm::BackOfficeButtonClick);
}

void TKassaStartForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // The next start then takes no backup before an update.
    Options->SetLastVersionCod(versionDB);
    Options->UpdateFile();
}

void TKassaStartForm::BackOfficeButtonClick()
{
    (new TBackStartForm(this))->show();
}

void TKassaStartForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Return) {
        Key = 0;
        BackOfficeButtonClick();
        return;
    }
    TBaseForm::FormKeyDown(Key, KeyChar, Shift);
}
