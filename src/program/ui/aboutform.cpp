#include "program/ui/aboutform.h"

#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "core/ui/headerframe.h"
#include "core/ui/mainuiservices.h"
#include "program/ui/servicelist.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TAboutForm *AboutForm = nullptr;

namespace {
QString link(const char *key)
{
    return TDeployment::Value(QStringLiteral("LINKS"), QString::fromLatin1(key));
}
} // namespace

TAboutForm::TAboutForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе"));
    HeaderLabel->setText(QStringLiteral("О программе"));
    Header = new THeaderFrame(ClientArea());
    ClientLayout()->addWidget(Header);
    auto *list = new QVBoxLayout;
    ClientLayout()->addLayout(list);
    VersionListBoxItem = servicelist::Item(list, QStringLiteral("Версия"), QString(), &VersionLabel);
    VersionLabel->setText(QStringLiteral("Версия программы: ") + QString::fromUtf8(version));
    servicelist::Group(list, QStringLiteral("Наши ресурсы"));
    DistribListBoxItem = servicelist::Item(list, QStringLiteral("Загрузить дистрибутив программы"),
                                           QStringLiteral("Ссылка для загрузки последней версии программы"));
    OrnListBoxItem = servicelist::Item(list, QStringLiteral("Сайт МИРВАЛТ:КАССА"),
                                       QStringLiteral("Наш сайт с информацией о программе"));
    AndroidListBoxItem =
        servicelist::Item(list, QStringLiteral("МИРВАЛТ:ЕГАИС для Android"), QStringLiteral("Версия для смартфонов"));
    AndroidListBoxItem->setVisible(false);
    WhatsNewListBoxItem =
        servicelist::Item(list, QStringLiteral("Описание изменений"),
                          QStringLiteral("Открыть страницу с описанием последних изменений в программе"));
    ClientLayout()->addStretch(1);
    connect(DistribListBoxItem, &QPushButton::clicked, this, [] { OpenURL(DistribURL()); });
    connect(OrnListBoxItem, &QPushButton::clicked, this, [] { OpenURL(link("ProgramSite")); });
    connect(WhatsNewListBoxItem, &QPushButton::clicked, this, [] { OpenURL(link("WhatsNewUrl")); });
    connect(AndroidListBoxItem, &QPushButton::clicked, this, [] { OpenBrowserURL(link("AndroidUrl")); });
}
