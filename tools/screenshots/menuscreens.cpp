// The register menu: its tiles, its users page in a window under 600 wide,
// and the catalogue-download panel.
#include "screenregistry.h"

#include "core/settings/options.h"
#include "core/ui/messageframe.h"
#include "core/ui/winstylesdatamodule.h"
#include "sale/ui/kassastartform.h"

#include <QApplication>
#include <QHBoxLayout>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

QWidget *menu(QSize size, int width)
{
    // Full: the tiles; narrow: the users page (the tiles of a window that
    // small are the full screen's, only smaller).
    const bool users = Options->UseUsers();
    Options->SetUseUsers(width > 0);
    Options->SetKassaName(QStringLiteral("ООО \"Ромашка\""));
    Options->SetKassaAdres(QStringLiteral("г. Тверь, ул. Советская, 12"));
    QWidget *result = nullptr;
    if (width <= 0) {
        auto *form = new TKassaStartForm;
        form->resize(size);
        form->show();
        result = form;
    } else {
        // A small window in a corner of the screen: its top bar under 600.
        auto *host = new QWidget;
        host->setStyleSheet(TWinStylesDataModule::StyleBook(Options->KassaClassicStyle()));   // as the program's window
        host->resize(size);
        auto *layout = new QHBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *form = new TKassaStartForm(host);
        form->setWindowFlags(Qt::Widget);
        form->setFixedSize(width, std::min(size.height(), width - 10));
        layout->addWidget(form, 0, Qt::AlignTop);
        layout->addStretch(1);
        host->show();
        result = host;
    }
    settle();
    Options->SetUseUsers(users);
    return result;
}

} // namespace

MIRVALT_SCREENS(menu)
{
    add(QStringLiteral("kassa_menu"), [](QSize s) { return menu(s, 0); });
    add(QStringLiteral("kassa_menu_narrow"), [](QSize s) { return menu(s, 590); });
    add(QStringLiteral("kassa_menu_sprav"), [](QSize s) {
        auto *form = static_cast<TKassaStartForm *>(menu(s, 0));
        form->ShowUpdateSpravMessage();
        form->onKassaLoadProgress(QStringLiteral("Загрузка товаров: 1200 из 3000"), 40);
        settle();
        return form;
    });
    return nullptr;
}
