// The collaborators a screen takes from outside, made as the program block
// (src/app/main.cpp) and the screens' owners make them: each command reaches
// its work, with nothing set by hand for the test.

#include "backoffice/loadproductthread.h"
#include "catalog/catalogtestsupport.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/ui/kassaspravform.h"
#include "core/critical.h"
#include "core/settings/deviceparams.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/messageframe.h"
#include "crpt/crptdoc.h"
#include "crpt/crptmark.h"
#include "crpt/ui/crptdoclistform.h"
#include "crpt/ui/printmarksform.h"
#include "kit/files.h"
#include "kit/scriptedinteraction.h"
#include "kit/waitfor.h"
#include "sale/ui/kassastartform.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <atomic>
#include <functional>

namespace {

// Deferred deletions are sent explicitly, because processEvents() called outside a running event
// loop may leave them pending. Handling one round can post more events or deletions, so the pair
// runs three times.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

class CompositionTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A return inside the base SetUp does not end this one. Without the check, a skipped or
        // failed base would leave the lines below working on a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        users = std::make_unique<TDBUsersDataModule>();
        users->ConnnectDB(true);
        DBUsersDataModule = users.get();
        DBKassaDataModule = kassa.get();
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetCheckEGAISTTNStatus(false);
        Options->SetSendEGAIS(false);
        // As the program block installs it.
        TKassaSpravForm::SetSpravDownloadStarter(&TKassaStartForm::StartSpravDownloadFor);
        // The hook counts its calls in an atomic, so the count may rise on the download's thread
        // while the test reads it on its own. It captures this, so TearDown has to remove it
        // before the fixture goes.
        TLoadProductThread::TestHook = [this](const TLoadProductThread::TProgressEvent &) {
            ++downloads;
            return QString();
        };
        // The screens' messages are read and closed as a user closes them.
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            // The dialogs are gathered afresh on each tick, both windows of their own and those
            // nested inside another window. One dialog may be listed twice, which does no harm as
            // a tick closes one at most.
            QList<TMessageDialogForm *> shown;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<TMessageDialogForm *>(w))
                    shown << d;
                shown << w->findChildren<TMessageDialogForm *>();
            }
            for (TMessageDialogForm *d : shown)
                if (d->isVisible()) {
                    messages << d->Title->text();
                    // The click runs the dialog's handlers at once, and they may destroy other
                    // widgets in the list. Returning straight after it means no pointer gathered
                    // before the click is used again; the next tick takes the next dialog.
                    d->bOk->click();
                    return;
                }
        });
        answerer.start(20);
    }
    void TearDown() override
    {
        answerer.stop();
        // The list is a snapshot, and a window in it may belong to another one in it. A direct
        // delete of the owner would leave a dangling pointer further on, while a posted deletion
        // is dropped if its object goes first.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->deleteLater();
        settle();
        // No download thread outlives the test.
        kit::waitUntil([] {
            // Getting the lock shows that no other thread holds the exchange section. It is given
            // back at once, since this is a probe and the section must stay free for the next
            // test.
            if (!Critical->ExchangeCriticalSection.tryLock())
                return false;
            Critical->ExchangeCriticalSection.unlock();
            return true;
        });
        // Cleared after the wait above, so that a download still running does not lose the hook
        // halfway, and before the fixture it points to is destroyed.
        TLoadProductThread::TestHook = nullptr;
        TKassaSpravForm::SetSpravDownloadStarter(nullptr);
        // The globals are emptied before their objects are freed: users just below, kassa in the
        // care of the base fixture.
        DBKassaDataModule = nullptr;
        DBUsersDataModule = nullptr;
        users.reset();
        catalogtest::KassaDBTest::TearDown();
    }
    // The accounting program's catalogue waiting in channel 1's folder.
    void exchangeDataWaiting()
    {
        const QString local = folder() + "/Exchange1";
        TExchangeParams p;
        // Loaded first and then changed, so channel 1 keeps its other parameters. The mask
        // sprav*.txt matches the sprav1.txt written below. Both download rows call this, so the
        // second does not depend on what the first left in the folder.
        Options->LoadExchangeParams(1, p);
        p.SendFTP = false;
        p.SpravFile = local + "/sprav*.txt";
        p.FlagFile = local + "/flag.txt";
        Options->SaveExchangeParams(1, p);
        Options->SetUseExchange(true);
        kit::writeFile(local + "/sprav1.txt", "товары");
        kit::writeFile(local + "/flag.txt", "");
    }

    std::unique_ptr<TDBUsersDataModule> users;
    std::atomic<int> downloads{0};
    QTimer answerer;
    QStringList messages;
};

} // namespace

// The rows run in order and share state: the second deletes the menu the first one made, and
// downloads counts on from 1 to 2.
TEST_P(CompositionTest, EachCommandReachesTheWorkOfTheObjectTheProgramGivesIt)
{
    struct Row {
        const char *collaborator;
        std::function<void()> command;   // made and run as the program does
        std::function<bool()> done;      // the command's work, seen
    };
    QPointer<TKassaStartForm> menu;
    QPointer<TKassaSpravForm> catalogue;
    TCRPTDoc codes;
    const QString mark = QStringLiteral("010460123456789321ABCDEFGHIJKLM");
    const Row rows[] = {
        {"TKassaSpravForm::onStartSpravDownload over the register menu",
         [&] {
             exchangeDataWaiting();
             menu = new TKassaStartForm;
             menu->resize(1024, 768);
             menu->show();
             settle();
             catalogue = new TKassaSpravForm(menu);   // as "3. Товары" opens it
             catalogue->show();
             catalogue->ExchangeListBoxItemClick();
         },
         [&] {
             // Polled until all of it holds together. The count can rise while the thread is still
             // at work, so the row also waits for LoadProductTh to be empty before the next row
             // deletes the menu.
             return downloads == 1 && messages.contains(QStringLiteral("Загрузка справочника началась")) &&
                    menu->SpravUpdateMessFrame && menu->SpravUpdateMessFrame->isVisible() &&
                    !menu->LoadProductTh;
         }},
        {"TKassaSpravForm::onStartSpravDownload with no register menu",
         [&] {
             // The catalogue window is the menu's child and goes with it, so the new one below
             // really has no menu to turn to.
             delete menu.data();
             settle();
             exchangeDataWaiting();
             catalogue = new TKassaSpravForm;   // the back office of the EGAIS workplace alone
             catalogue->show();
             catalogue->ExchangeListBoxItemClick();
         },
         [&] { return downloads == 2; }},
        {"TPrintMarksForm::SetNewDocOpener",
         [&] {
             // The form has no owner here; TearDown finds it among the top level windows and
             // deletes it.
             auto *form = new TPrintMarksForm;
             form->show();
             auto m = std::make_unique<TCRPTMark>();
             m->fcis = mark;
             form->CRPTDoc().Marks.Add(std::move(m));
             form->ShowMarks();
             form->NewDocButton->click();
         },
         [&] {
             for (QWidget *w : QApplication::topLevelWidgets())
                 if (auto *docs = qobject_cast<TCRPTDocListForm *>(w); docs && docs->isVisible())
                     return docs->Doc().Marks.Count() == 1 && docs->Doc().Marks[0]->fcis == mark;
             return false;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.collaborator);
        kit::ScriptedInteraction script;
        // A row that fails is reported and the next one still runs, each with a script of its own.
        row.command();
        EXPECT_TRUE(kit::waitUntil(row.done)) << row.collaborator;
    }
}

MIRVALT_DB_TEST_SUITE(CompositionTest);
