// The start window, the UTM wizard, the service screens and the back-office
// menu.
#include "screenregistry.h"

#include "catalog/dbusersdatamodule.h"
#include "core/settings/options.h"
#include "program/ui/aboutform.h"
#include "backoffice/ui/backstartform.h"
#include "core/ui/baseform.h"
#include "program/ui/dbrepairform.h"
#include "program/ui/interfaceoptionsframe.h"
#include "program/ui/startform.h"
#include "egais/workplace/ui/startmasterform.h"
#include "program/ui/supportform.h"
#include "egais/workplace/ui/utmconnectframe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// An administrator with every right, for the service tab and every tile.
struct StartScreensState {
    // The global DBUsersDataModule points at this member while asAdmin() runs, so the state has to
    // outlive each such call.
    TDBUsersDataModule users;

    // Swaps the global users module for the administrator's, runs make() and puts the previous
    // pointer back. Only what happens inside make() sees the full rights, so the form must be both
    // created and shown there; code that reads the global later finds the previous user.
    template <class Make> QWidget *asAdmin(Make make)
    {
        TDBUsersDataModule *previous = DBUsersDataModule;
        users.User.SetAllRights(true);
        DBUsersDataModule = &users;
        QWidget *w = make();
        DBUsersDataModule = previous;
        return w;
    }
};

// The size is applied after show(), so it has the last word over a size the window takes while
// being shown.
QWidget *sized(QWidget *w, QSize size)
{
    w->show();
    w->resize(size);
    return w;
}

QWidget *startWindow(QSize size, bool utm)
{
    auto *f = new TStartForm;
    // Cleared before sized() shows the window, so the flag is already off when the show event
    // arrives.
    f->AutoStart = false;
    // The caption and the 80 are sample values; this function opens no database itself.
    f->ShowProgress(QStringLiteral("Подключение к БД КАССА"), 80);
    f->StartAniIndicator->setVisible(true);
    if (utm)
        f->ShowUTMFrame();
    return sized(f, size);
}

// Page 0 is the wizard as constructed; 1 and 2 bring it to a later step. Any other number also
// leaves the first page.
QWidget *wizard(QSize size, int page)
{
    auto *f = new TStartMasterForm;
    if (page == 1) {
        f->RemoteRadioButton->setChecked(true);
        // The handler is called directly, as a click would do, and the radio button is set
        // beforehand so that it finds the remote choice made.
        f->ListBoxItem4Click();
    } else if (page == 2) {
        // The test page as a successful test leaves it (no test runs here).
        f->MainTabControl->blockSignals(true);
        // With signals blocked, the tab control changes page without emitting currentChanged, so
        // no handler connected to it reacts to the arrival on this page.
        f->MainTabControl->setCurrentWidget(f->ConnectTabItem);
        f->MainTabControl->blockSignals(false);
        f->LogsMemo->setPlainText(QStringLiteral("Подключение к УТМ по адресу: http://127.0.0.1:8080\n"
                                                 "Ваш ФСРАР ID = 030000123456\nУспешное подключение к УТМ"));
        f->SuccessConnectButton->setVisible(true);
    }
    return sized(f, size);
}

QWidget *interfaceSettings(QSize size)
{
    auto *f = new TBaseForm;
    f->setObjectName(QStringLiteral("InterfaceSettings"));
    f->HeaderLabel->setText(QStringLiteral("Интерфейс"));
    // The frame gets the client area as parent and is deleted with the form; the layout then sizes
    // it to that area.
    auto *frame = new TInterfaceOptionsFrame(f->ClientArea());
    f->ClientLayout()->addWidget(frame);
    frame->LoadOptions();
    return sized(f, size);
}

} // namespace

MIRVALT_SCREENS(start)
{
    // Each factory that needs the administrator copies this shared pointer, which keeps the users
    // module alive for as long as one of them can still be called.
    auto state = std::make_shared<StartScreensState>();
    add(QStringLiteral("start_progress"), [](QSize s) { return startWindow(s, false); });
    add(QStringLiteral("start_utm_frame"), [](QSize s) { return startWindow(s, true); });
    add(QStringLiteral("utm_wizard_place"), [](QSize s) { return wizard(s, 0); });
    add(QStringLiteral("utm_wizard_address"), [](QSize s) { return wizard(s, 1); });
    add(QStringLiteral("utm_wizard_test"), [](QSize s) { return wizard(s, 2); });
    add(QStringLiteral("support"), [state](QSize s) { return state->asAdmin([s] { return sized(new TSupportForm, s); }); });
    add(QStringLiteral("support_service"), [state](QSize s) {
        return state->asAdmin([s] {
            auto *f = new TSupportForm;
            // The service tab is selected inside the asAdmin() call, while the full rights are in
            // force.
            f->MainTabControl->setCurrentWidget(f->ServiceTabItem);
            return sized(f, s);
        });
    });
    // The repair, about and interface screens are built without asAdmin(), under whichever users
    // module is current.
    add(QStringLiteral("db_repair"), [](QSize s) { return sized(new TDBRepairForm, s); });
    add(QStringLiteral("about"), [](QSize s) { return sized(new TAboutForm, s); });
    add(QStringLiteral("interface_settings"), [](QSize s) { return interfaceSettings(s); });
    add(QStringLiteral("back_office_menu"),
        [state](QSize s) { return state->asAdmin([s] { return sized(new TBackStartForm, s); }); });
    return state;
}
