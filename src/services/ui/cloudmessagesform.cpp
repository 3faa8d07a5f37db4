#include "services/ui/cloudmessagesform.h"

#include <QVBoxLayout>

#include <QLabel>

TCloudMessagesForm::TCloudMessagesForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("CloudMessagesForm"));
    setWindowTitle(QStringLiteral("Сообщения"));
    HeaderLabel->setText(QStringLiteral("Сообщения"));
    auto *none = new QLabel(QStringLiteral("Нет сообщений"), ClientArea());
    none->setAlignment(Qt::AlignCenter);
    ClientLayout()->addWidget(none, 1);
}
