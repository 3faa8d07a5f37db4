// The register menu's workers on the program's end: whatever window refuses
// to close, the loops end and the service thread has stopped before the
// program goes on to free what it uses. Before, a refused close left it
// running into the freed settings.
#include "catalog/catalogtestsupport.h"
#include "catalog/dbusersdatamodule.h"
#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "kit/scriptedinteraction.h"
#include "kit/uiprogramend.h"
#include "sale/ui/kassastartform.h"
#include "services/servicethread.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// A window the menu opened that will not close (a save that failed).
class RefusingForm : public TBaseForm {
public:
    using TBaseForm::TBaseForm;
    bool refuse = true;

protected:
    bool FormClose() override { return !refuse; }
};

class MenuThreadsTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        users = std::make_unique<TDBUsersDataModule>();
        users->ConnnectDB(true);
        DBUsersDataModule = users.get();
        DBKassaDataModule = kassa.get();
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetCheckEGAISTTNStatus(false);
        Options->SetSendEGAIS(false);
    }
    void TearDown() override
    {
        if (refusing)
            refusing->refuse = false;
        delete menu.data();
        settle();
        DBKassaDataModule = nullptr;
        DBUsersDataModule = nullptr;
        users.reset();
        KassaDBTest::TearDown();
    }

    std::unique_ptr<TDBUsersDataModule> users;
    QPointer<TKassaStartForm> menu;
    QPointer<RefusingForm> refusing;
};

TEST_P(MenuThreadsTest, TheServiceThreadStopsOnTheProgramsEndWhenAWindowRefusesToClose)
{
    kit::ScriptedInteraction script;
    menu = new TKassaStartForm;
    menu->IsMainForm = true;
    menu->show();
    settle();
    ASSERT_TRUE(menu->ServiceThread);
    ASSERT_EQ(TServiceThread::Running(), 1);
    refusing = new RefusingForm(menu);
    refusing->show();
    settle();

    EXPECT_TRUE(kit::endProgramBySignal());
    EXPECT_TRUE(menu && menu->isVisible());   // kept open by the window it opened
    EXPECT_EQ(TServiceThread::Running(), 0);
    EXPECT_FALSE(menu && menu->ServiceThread);
}

MIRVALT_DB_TEST_SUITE(MenuThreadsTest);

} // namespace
