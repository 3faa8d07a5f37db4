// The EGAIS window's "Запрос нечитаемых марок" and "Перезапуск УТМ": the
// first opens what the program gives the window for it, the second says
// what came of the UTM manager's restart.

#include "core/critical.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaismainform.h"
#include "kit/httpstandinutm.h"
#include "kit/scriptedinteraction.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace egaisdbtest;
using SI = kit::ScriptedInteraction;

namespace {

const QString Id = QStringLiteral("030000123456");

class WorkplaceMarksTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns here, so it is tested before
        // anything touches the database or the options.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Made once and left for later tests: the pointer outlives the fixture.
        if (!Critical)
            Critical = new TCritical;
        // A constant answer keeps the window's internet probe off the network.
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        Options->SetCheckUTMOnStart(false);
        Options->SetUseUsers(false);
        const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
        const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
        stand.setHomePages(home, home);
        facade = new TEGAIS;
        facade->UTM().host = stand.host();
        facade->UTM().port = stand.port();
        facade->UTM().fFSRARID = Id;
        facade->UTM().SetRequestTimeoutMs(3000);
    }
    // The order matters: the hook goes first because it may hold references to a finished test's
    // locals, then the window, then the facade the window was given.
    void TearDown() override
    {
        TEGAISMainForm::OpenQueryMarks = nullptr;
        if (form)
            delete form.data();
        // Window threads can outlast the window, so the count must fall to zero before the facade
        // is deleted.
        EXPECT_TRUE(QTest::qWaitFor([] { return TEGAISMainForm::RunningThreads() == 0; }, 30000));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete facade;
        facade = nullptr;
        EgaisDBTest::TearDown();
    }
    TEGAISMainForm &open()
    {
        form = new TEGAISMainForm(facade);
        // Set before Start, so the monitor already runs at the short interval.
        form->MonitorTickMs = 20;
        form->Start(false);
        return *form;
    }
    // Finds the item by the name in its user role, not by its caption. Needs an open window and
    // returns null when nothing matches.
    QListWidgetItem *menuItem(const QString &name)
    {
        for (int i = 0; i < form->ListViewListBox->count(); ++i)
            if (form->ListViewListBox->item(i)->data(Qt::UserRole).toString() == name)
                return form->ListViewListBox->item(i);
        return nullptr;
    }

    kit::UTMStandIn stand{Id};
    TEGAIS *facade = nullptr;
    QPointer<TEGAISMainForm> form;
};

TEST_P(WorkplaceMarksTest, TheUnreadableMarksItemOpensTheRequestsOverTheWindowsEGAIS)
{
    SI script;
    TEGAIS *asked = nullptr;
    QWidget *owner = nullptr;
    TEGAISMainForm::OpenQueryMarks = [&](TEGAIS &egais, QWidget *o) {
        asked = &egais;
        owner = o;
    };
    open();
    QListWidgetItem *item = menuItem("QueryMarksListBoxItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "Запрос нечитаемых марок");
    // Emits the list's signal directly, so the item need not be on screen.
    emit form->ListViewListBox->itemClicked(item);
    // Compares addresses: the hook must receive the window's own facade, not another instance.
    EXPECT_EQ(asked, facade);
    EXPECT_EQ(owner, form.data());
}

TEST_P(WorkplaceMarksTest, TheUTMRestartSaysWhyItCannotBeDoneHere)
{
    SI script({SI::message("Перезапуск УТМ с этого компьютера недоступен")});
    open();
    ASSERT_EQ(form->RestartUTMButton->text(), "Перезапуск УТМ");
    form->RestartUTMButton->click();
    EXPECT_EQ(script.AskedSoFar().size(), 1);
}

MIRVALT_DB_TEST_SUITE(WorkplaceMarksTest);

} // namespace
