#include "catalog/catalogtestsupport.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/discountcardslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "core/critical.h"
#include "core/settings/options.h"
#include "egais/exchange/registerfixture.h"
#include "egais/workplace/ui/egaisadddocform.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/egaisoptionsform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "kit/waitfor.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassastartform.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>

// Every screen that opens child windows, closed while each child is open: no
// crash (these tests run under AddressSanitizer and UndefinedBehaviorSanitizer
// too), the child closed exactly once by the closing (not merely deleted with
// its owner), its closing work done once, and both gone afterwards.

namespace {

using SI = kit::ScriptedInteraction;

// Deferred deletes are sent explicitly because processEvents() alone does not carry them out when
// called outside the loop that posted them. Three rounds let a deletion or event posted by one
// round be handled in the next, such as a child released by its owner's closing.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Counts the close events a window takes.
class CloseCounter : public QObject {
public:
    explicit CloseCounter(int &count) : m_count(count) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++m_count;
        // False passes the event on to the window. True would swallow the close, and the child
        // would stay open under a closing owner.
        return false;
    }

private:
    int &m_count;
};

// Finds the first visible top-level window of the type, or null. Hidden windows are passed over,
// so one that is closed but not yet deleted is not taken for an open child.
template <class Form>
Form *shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<Form *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// A child window of the case: how it is found once open, and what its
// closing must have done.
struct Child {
    // Polled until it returns a window, so it must give null while the child is not open yet.
    std::function<QWidget *()> find;
    // Runs on the open child just before the owner is closed, for a change the closing has to save
    // or a handler to count; does nothing by default.
    std::function<void(QWidget *)> prepare = [](QWidget *) {};
};

// Holds the windows by QPointer, since they are created with plain new and are expected to delete
// themselves on closing. The pointer then turns null, which is how the tests see that a window is
// gone.
class ClosingTest : public exchangetest::RegisterEGAISTest {
protected:
    void SetUp() override
    {
        RegisterEGAISTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A global that an earlier test may already have created, so it is made only when absent.
        if (!Critical)
            Critical = new TCritical;
        Options->SetUseUsers(false);
        Options->SetCheckUTMOnStart(false);
        // A request left hanging gives up after 3 seconds, well inside the 30 seconds that
        // TearDown allows for the threads and sends to end.
        facade.UTM().SetRequestTimeoutMs(3000);
        facade.UTM().SetPostTimeoutMs(3000);
        // Answers at once instead of probing the network. The hook is static and outlives the
        // fixture, so the lambda captures nothing.
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
        const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
        stand.setHomePages(home, home);
    }
    void TearDown() override
    {
        // Null when the test closed the window, and then deleting does nothing; after a failed
        // test this removes what is still open.
        delete workplace.data();
        delete sale.data();
        settle();
        // Threads and sends may outlive the window that started them. They must reach zero before
        // the store and the base fixture are taken down beneath them.
        EXPECT_TRUE(QTest::qWaitFor([] { return TEGAISMainForm::RunningThreads() == 0 && TEGAISAddDocForm::RunningSends() == 0; }, 30000));
        settle();
        store.reset();
        RegisterEGAISTest::TearDown();
    }

    // Opens the child (a modal one from inside its loop, found once shown),
    // counts its close events and closes the owner over it; true when owner
    // and child are both gone.
    bool closeOver(QWidget *owner, const Child &child, const std::function<void()> &open,
                   const std::function<void()> &closeOwner, int &closes)
    {
        QPointer<QWidget> opened;
        // The owner deletes itself during the call, so from here on it is watched only through
        // this guard, which turns null on deletion.
        QPointer<QWidget> ownerGuard(owner);
        auto counter = std::make_shared<CloseCounter>(closes);
        auto waiting = std::make_shared<bool>(true);   // a late step finds this call returned
        // Set up before open(), because a modal child keeps open() from returning until it closes,
        // and the step has to run inside that loop. The condition also turns true once waiting is
        // cleared, so the polling ends when the child never appeared; the step then leaves before
        // it uses any local of a call that has returned.
        kit::whenTrue([&child, waiting] { return !*waiting || child.find() != nullptr; }, [&, waiting] {
            if (!*waiting)
                return;
            opened = child.find();
            if (!opened)
                return;
            // Installed before the owner is closed, or the close event it has to count could pass
            // unseen.
            opened->installEventFilter(counter.get());
            child.prepare(opened);
            closeOwner();
        });
        open();
        // The deletions happen only inside settle(), so it runs on each poll and not just once
        // before the wait.
        const bool gone = kit::waitUntil([&] {
            settle();
            return !ownerGuard && !opened;
        });
        *waiting = false;
        // The guard for the child is also null when no child was ever found. Requiring a close
        // event keeps such a run from passing; callers then check that there was exactly one.
        return gone && closes > 0;
    }

    // Opens a new workplace for each run. The reference is good only until the window closes;
    // after that ask the workplace member, which turns null.
    TEGAISMainForm &openWorkplace()
    {
        workplace = new TEGAISMainForm(&facade);
        // Set before Start, so the monitor works at the short tick from the beginning and is
        // active while the windows close.
        workplace->MonitorTickMs = 20;
        workplace->Start(false);
        settle();
        return *workplace;
    }
    static QListWidgetItem *menuItem(QListWidget *list, const QString &name)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == name)
                return list->item(i);
        return nullptr;
    }

    TKassaForm &openSale()
    {
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseEGAIS(false);
        Options->SetCanAddFromSprav(true);
        sale = new TKassaForm(*kassa);
        sale->KassaThread->TickMs = 10;
        // Set before show(), since the sale starts once the form is shown and processes its
        // events; the tests then require a filled FRList.
        sale->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        sale->resize(1024, 768);
        sale->show();
        settle();
        return *sale;
    }

    // The tag must match exactly, the message need only contain the part. Each match adds 1. The
    // log is read under logMutex, as in clearLog.
    int logCount(const QString &tag, const QString &part)
    {
        QMutexLocker lock(&logMutex);
        int n = 0;
        for (const auto &l : log)
            n += l.tag == tag && l.message.contains(part);
        return n;
    }
    void clearLog()
    {
        QMutexLocker lock(&logMutex);
        log.clear();
    }

    QPointer<TEGAISMainForm> workplace;
    QPointer<TKassaForm> sale;
    std::unique_ptr<TInstalledKassaCheckStore> store;
};

// ---- the EGAIS workplace

// How the workplace window closes: Escape (until it goes: a waybill page
// steps back first), its close button, "Касса" of the window opened from
// the register menu.
struct Closer {
    const char *name;
    std::function<void(TEGAISMainForm &)> close;
};

QList<Closer> workplaceClosers()
{
    return {
        {"Escape",
         [](TEGAISMainForm &f) {
             // A key press may close and delete the form, so the guard is asked before each one.
             // At most four presses are sent, so a window that refuses to close fails the test
             // instead of looping for ever.
             QPointer<TEGAISMainForm> form(&f);
             for (int i = 0; i < 4 && form && form->isVisible(); ++i)
                 QTest::keyClick(form, Qt::Key_Escape);
         }},
        {"CloseButton", [](TEGAISMainForm &f) { f.CloseButton->click(); }},
        {"Kassa",
         [](TEGAISMainForm &f) {
             // The entry is found by the name in its UserRole data, so its position and its
             // caption don't matter.
             for (int i = 0; i < f.ListViewListBox->count(); ++i)
                 if (f.ListViewListBox->item(i)->data(Qt::UserRole).toString() == "KassaListBoxItem")
                     emit f.ListViewListBox->itemClicked(f.ListViewListBox->item(i));
         }},
    };
}

// The switch is turned on in the open options window, and closing the workplace has to save it.
// The close events and the onClosed calls are counted apart, because a second closing could run
// the handler twice or leave it out.
TEST_P(ClosingTest, TheWorkplaceClosesOverItsOptionsWhichSaveOnce)
{
    for (const Closer &closer : workplaceClosers()) {
        SCOPED_TRACE(closer.name);
        SI ui;
        // The previous way of closing has saved it as on; without the reset the last check would
        // pass even if nothing were saved.
        Options->SetExpertMode(false);
        TEGAISMainForm &f = openWorkplace();
        int saved = 0;
        Child options{[] { return shown<TEGAISOptionsForm>(); }, [&saved](QWidget *w) {
                          auto *o = static_cast<TEGAISOptionsForm *>(w);
                          o->ExpertSwitch->setChecked(true);
                          // The handler already set is kept and called from the counting one.
                          // Simply replacing it would cut off the work done on closing.
                          auto owner = o->onClosed;
                          o->onClosed = [&saved, owner] {
                              ++saved;
                              if (owner)
                                  owner();
                          };
                      }};
        int closes = 0;
        EXPECT_TRUE(closeOver(&f, options, [&f] { f.OptionsListBoxItemClick(); }, [&f, &closer] { closer.close(f); },
                              closes));
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(saved, 1);
        EXPECT_TRUE(Options->ExpertMode());
    }
}

TEST_P(ClosingTest, TheWorkplaceClosesOverEachOfItsChildWindows)
{
    // Puts one document into the database, so that the DocInfo case has a row to click.
    TEGAISDOC act;
    act.DocType = 1;
    act.Adres = "opt/in/WayBillAct_v4";
    act.replyId = "rep-1";
    act.RegID = "REG-1";
    act.DocDate = now;
    egais->SaveDoc(Id, act, false);
    struct Case {
        const char *name;
        Child child;
        std::function<void(TEGAISMainForm &)> open;
    };
    const QList<Case> cases = {
        {"AddDoc", {[] { return shown<TEGAISAddDocForm>(); }}, [](TEGAISMainForm &f) { f.AddTTNListBoxItemClick(); }},
        {"DocInfo", {[] { return shown<TEGAISDocInfoForm>(); }},
         [](TEGAISMainForm &f) {
             f.DocTypesTabControl->setCurrentWidget(f.OtherDocTabItem);
             // Inside the lambda a failed ASSERT leaves only the lambda. No child opens then, and
             // closeOver reports the failure by returning false.
             ASSERT_GT(f.OtherDocsListView->ItemCount(), 0);
             f.OtherDocsListView->OnItemClick(f.OtherDocsListView, f.OtherDocsListView->Items().Item(0));
         }},
        {"ActEditor", {[] { return shown<TEGAISRestsAddForm>(); }},
         [](TEGAISMainForm &f) {
             f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
             for (int i = 0; i < f.RestsMenuListBox->count(); ++i)
                 if (f.RestsMenuListBox->item(i)->data(Qt::UserRole).toString() == "AddEGAISRestsListBoxItem")
                     emit f.RestsMenuListBox->itemClicked(f.RestsMenuListBox->item(i));
         }},
        {"References", {[] { return shown<TEGAISSpravForm>(); }},
         [](TEGAISMainForm &f) {
             for (int i = 0; i < f.ListViewListBox->count(); ++i)
                 if (f.ListViewListBox->item(i)->data(Qt::UserRole).toString() == "SpravListBoxItem")
                     emit f.ListViewListBox->itemClicked(f.ListViewListBox->item(i));
         }},
    };
    // Four children by three ways of closing make 12 runs, each on a new workplace, because the
    // one before has closed itself.
    for (const Case &c : cases)
        for (const Closer &closer : workplaceClosers()) {
            SCOPED_TRACE(std::string(c.name) + " / " + closer.name);
            SI ui;
            TEGAISMainForm &f = openWorkplace();
            int closes = 0;
            EXPECT_TRUE(closeOver(&f, c.child, [&f, &c] { c.open(f); }, [&f, &closer] { closer.close(f); }, closes));
            EXPECT_EQ(closes, 1);
        }
}

// The waybill page is a page of the window: it goes with it, its mark list's
// tap filter with its viewport.
TEST_P(ClosingTest, TheWorkplaceClosesOverAWaybillPage)
{
    auto ttn = egaisdbtest::makeTTN("W1", "N-W1", now);
    egais->SaveDoc(Id, *ttn, true);
    // ShowTTN takes the database key, so the saved waybill is looked up by its RegID first.
    const int cod = edb().query("select Cod from TTN where RegID = 'W1'").scalar().toInt();
    ASSERT_GT(cod, 0);
    for (const Closer &closer : workplaceClosers()) {
        SCOPED_TRACE(closer.name);
        SI ui;
        TEGAISMainForm &f = openWorkplace();
        f.ShowTTN(cod);
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.TTNInfoTabItem);
        // The page is no window and gets no close event to count, so this case does without
        // closeOver and watches only that the page and the workplace are deleted.
        QPointer<TEGAISTTNFrame> page(f.TTNInfoFrame);
        closer.close(f);
        EXPECT_TRUE(kit::waitUntil([&] {
            settle();
            return !workplace && !page;
        }));
    }
}

// ---- the sale screen

TEST_P(ClosingTest, TheSaleScreenClosesOverEachOfItsChildScreens)
{
    card("Хлеб", ptNotAlcohol, {});
    struct Case {
        const char *name;
        Child child;
        std::function<void(TKassaForm &)> open;
    };
    const QList<Case> cases = {
        {"Catalogue", {[] { return shown<TKassaSpravForm>(); }}, [](TKassaForm &f) { f.Sale().AddFromProduct(); }},
        {"Archive", {[] { return shown<TKassaArhivForm>(); }},
         [](TKassaForm &f) {
             TCheck check;
             // The pick calls return only when their screen closes. Closed by the owner, they must
             // report no choice: false here and for the EGAIS product, 0 for the discount card.
             EXPECT_FALSE(f.PickArhivCheck(check, csDone, -1));
         }},
        {"DiscountCards", {[] { return shown<TDiscountCardsListForm>(); }},
         [](TKassaForm &f) { EXPECT_EQ(f.PickDiscountCard(), 0); }},
        {"EGAISReference", {[] { return shown<TEGAISSpravForm>(); }},
         [](TKassaForm &f) {
             QString alc;
             EXPECT_FALSE(f.PickEGAISProduct(alc));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SI ui;
        TKassaForm &f = openSale();
        ASSERT_TRUE(f.Sale().FRList);
        int closes = 0;
        // Drops the exit line of the case before, so that the count of 1 below belongs to this
        // closing alone.
        clearLog();
        EXPECT_TRUE(closeOver(&f, c.child, [&f, &c] { c.open(f); }, [&f] { f.close(); }, closes));
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(logCount("KassaForm", "Выход из кассы"), 1);   // the sale screen's own closing, once
        EXPECT_FALSE(Options->KassaFormShowed);
    }
}

// ---- the register menu: the sale screen is its child window, the workplace
// a window of its own that it opened

TEST_P(ClosingTest, TheRegisterMenuClosesOverTheSaleScreenAndTheWorkplace)
{
    catalogtest::createEgaisTables(kassa->KassaDatabase);
    store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
    Options->SetUseEGAIS(true);
    Options->SetUtmHost(stand.host());
    Options->SetUtmPort(QString::number(stand.port()));
    Options->SetFSRARID(Id);
    auto openMenu = [] {
        auto *menu = new TKassaStartForm;
        // The menu is closed from code, with nobody to answer a prompt.
        menu->fCloseWithoutPrompt = true;
        menu->AskFSRARID = [](const QString &, int) { return Id; };
        // The menu creates the sale form itself, so the register without a device is put in
        // through this hook, before the sale starts.
        menu->KassaFormCreated = [](TKassaForm *f) { f->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); }; };
        menu->EGAISMainFormStart = [](QWidget *, TEGAIS &egais, bool) -> QWidget * {
            auto *w = new TEGAISMainForm(&egais);
            w->MonitorTickMs = 20;
            w->Start(false);
            return w;
        };
        menu->resize(1024, 768);
        menu->show();
        settle();
        menu->IsMainForm = true;   // "ЕГАИС" opens the workplace; no service thread of its own
        return QPointer<TKassaStartForm>(menu);
    };
    {
        SCOPED_TRACE("SaleScreen");
        SI ui;
        clearLog();
        QPointer<TKassaStartForm> menu = openMenu();
        int closes = 0;
        // Key 1 opens the sale screen as the child, and only the menu is closed; the screen must
        // get its one close event and log its one exit through that.
        EXPECT_TRUE(closeOver(menu, {[] { return shown<TKassaForm>(); }}, [&menu] { menu->Click(0, QChar('1')); },
                              [&menu] { menu->close(); }, closes));
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(logCount("KassaForm", "Выход из кассы"), 1);
        delete menu.data();
    }
    {
        SCOPED_TRACE("WorkplaceWithItsOptions");
        SI ui;
        // Off first, so that the check at the end proves a save made by this closing.
        Options->SetExpertMode(false);
        QPointer<TKassaStartForm> menu = openMenu();
        menu->Click(0, QChar('2'));
        ASSERT_TRUE(kit::waitUntil([&] { return shown<TEGAISMainForm>() != nullptr; }));
        // A local guard that hides the fixture's member of the same name; the member stays null
        // here, since the menu opened this window and not openWorkplace().
        QPointer<TEGAISMainForm> workplace = shown<TEGAISMainForm>();
        workplace->OptionsListBoxItemClick();
        QPointer<TEGAISOptionsForm> options = shown<TEGAISOptionsForm>();
        ASSERT_TRUE(options);
        options->ExpertSwitch->setChecked(true);
        int saved = 0;
        // The capture takes the old handler before the assignment replaces it, so the wrapper can
        // still call it.
        options->onClosed = [&saved, owner = options->onClosed] {
            ++saved;
            if (owner)
                owner();
        };
        menu->close();
        // Closing the menu has to reach two levels down: the workplace it opened and the options
        // window over that. All three guards must turn null.
        EXPECT_TRUE(kit::waitUntil([&] {
            settle();
            return !menu && !workplace && !options;
        }));
        EXPECT_EQ(saved, 1);
        EXPECT_TRUE(Options->ExpertMode());
        delete menu.data();
    }
}

// The closing cases run on SQLite alone, the one dialect given as a parameter.
INSTANTIATE_TEST_SUITE_P(SQLite, ClosingTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
