#include "sale/ui/kassastartform.h"

#include "catalog/catalogtestsupport.h"
#include "catalog/dbusersdatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/deployment.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/cornerbutton.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/messageframe.h"
#include "core/ui/valuelabel.h"
#include "core/ui/widgetuserinteraction.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "fiscal/nonfr.h"
#include "kit/waitfor.h"
#include "kit/httpstandin.h"
#include "kit/scriptedinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaoptionsform.h"
#include "sale/ui/updatetoolbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include "catalog/ui/usersframe.h"
#include "ui/listview/listview.h"
#include "catalog/ui/kassaspravform.h"
#include "core/critical.h"
#include "backoffice/ui/backstartform.h"
#include "services/ui/cloudmessagesform.h"
#include "report/ui/reportsframe.h"
#include "program/ui/supportform.h"
#include "crpt/ui/markirovkaform.h"
#include "program/ui/aboutform.h"
#include "sale/ui/kassaarhivform.h"
#include "backoffice/loadproductthread.h"
#include "services/servicethread.h"
#include <QLineEdit>
#include <QProgressBar>
#include <atomic>
#include <thread>

using kit::ScriptedInteraction;

namespace {

// The first window of that kind under the owner that is on screen.
template <class T>
T *shownChild(QWidget *owner)
{
    // Hidden windows are passed over, so a form that was closed but is still waiting for its
    // deletion does not count as open. The result is null when there is no visible one.
    for (T *w : owner->findChildren<T *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// Brings the widgets to rest between an action and a check. Deferred deletions are sent explicitly
// because processEvents() alone does not carry out a deleteLater() made at the same loop level.
// Three rounds are run because a handler or a destructor may post further events; work that hangs
// on a timer or a thread needs kit::waitUntil instead.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Compared character for character with what the menu shows when a right is missing, both through
// the script and in the real message window.
const QString Denied = QStringLiteral("Недостаточно прав для выполнения операции");

// The register menu over a real register database with its users, the EGAIS
// database and a UTM stand-in for the register's facade.
class KassaStartFormTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the register database is touched.
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The EGAIS tables are created in the register's own database, through the same connection
        // the register module uses.
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        users = std::make_unique<TDBUsersDataModule>();
        users->ConnnectDB(true);
        users->DeleteAllUsers();
        // Both globals are plain pointers to objects owned by the fixture. TearDown sets them to
        // null before the objects go, so nothing is left pointing at a destroyed module.
        DBUsersDataModule = users.get();
        DBKassaDataModule = kassa.get();
        // Users and EGAIS start switched off, which lets a test turn on just the settings it is
        // about and not depend on the ones before it.
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetCheckEGAISTTNStatus(false);
        Options->SetSendEGAIS(false);
    }
    void TearDown() override
    {
        // The form goes first, while the facade, the data modules and the options it was opened
        // with still exist. A test may have closed it already; the QPointer is then null and the
        // delete does nothing.
        delete form.data();
        settle();
        // The global refers to the facade without owning it, so it is cleared before the facade is
        // destroyed.
        KASSAEGAIS = nullptr;
        facade.reset();
        DateTimeUtils::SetTestNow(QDateTime());
        DBKassaDataModule = nullptr;
        DBUsersDataModule = nullptr;
        users.reset();
        catalogtest::KassaDBTest::TearDown();
    }
    // Makes and shows a new menu and lets it settle. It overwrites the pointer without deleting a
    // previous form, so a second call in one test needs a delete first. The hook is set before
    // show(), and so is the size, which decides how the bar and tiles are laid out.
    void open(QSize size = QSize(1024, 768))
    {
        form = new TKassaStartForm;
        // Runs for a sale screen the menu has just made. It counts the screen, gives it TNonFR as
        // its fiscal register so that no device is needed, and lets the test add its own step.
        form->KassaFormCreated = [this](TKassaForm *f) {
            ++saleScreens;
            f->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
            if (onSaleScreen)
                onSaleScreen(f);
            // Ends the sale screen after 50 ms, which leaves a test time to act while it is open.
            // The screen is also the timer's context object, so if it is destroyed sooner the
            // lambda is not run.
            QTimer::singleShot(50, f, [f] { f->deleteLater(); });
        };
        form->resize(size);
        form->show();
        settle();
    }
    // Calls the menu's key handler directly with the character, so the result does not depend on
    // keyboard focus. Tests about focus send real key events instead.
    void key(char c)
    {
        form->Click(0, QChar(c));
        settle();
    }
    // The tiles as the user sees them; a disabled one ends with " -".
    QStringList tiles() const
    {
        // The captions come out in the order Tiles() gives, which is not the numeric order. A tile
        // that is missing and a tile that is disabled are therefore told apart: the first is
        // absent, the second reads like "7. Отчеты -".
        QStringList out;
        for (TCornerButton *t : form->ButtonsMenuFrame->Tiles())
            out << t->Caption() + (t->isEnabled() ? QString() : QStringLiteral(" -"));
        return out;
    }
    // Stores a user whose only possible right is admin. With an empty password SetPassword is not
    // called, which gives the kind of user the login page lets in without asking.
    void addUser(const QString &name, bool admin, const QString &password = QString())
    {
        TUser u;
        u.SetAllRights(false);
        u.admin = admin;
        u.name = name;
        if (!password.isEmpty())
            u.SetPassword(password);
        users->SaveUser(u);
    }
    // Switches the current user in the data module, past the login page. The menu is not told, so
    // a test that looks at the tiles or the name calls SetButtons() afterwards. If no user has
    // that name, the current one stays.
    void loginAs(const QString &name)
    {
        TUserList list;
        users->LoadUsersList(list);
        for (auto &u : list)
            if (u->name == name)
                users->SetUser(*u);
    }
    // The register's facade on the EGAIS database of the test and a UTM
    // stand-in whose oldest unsent cheque is that many days old.
    void egaisWithUnsentDays(int days)
    {
        facade = std::make_unique<TEGAIS>();
        facade->UTM().fFSRARID = QStringLiteral("030000000001");
        facade->UTM().host = QStringLiteral("127.0.0.1");
        facade->UTM().port = utm.port();
        KASSAEGAIS = facade.get();
        // The extra 60 seconds put the time safely past the whole day: with 2 the cheque is 2 days
        // and 1 minute old, so counting full days gives 2 and not 1. With 0 the timestamp sent is
        // 0, the answer used for a register with nothing unsent.
        const qint64 ms = days ? DateTimeUtils::Now().addDays(-days).addSecs(-60).toMSecsSinceEpoch() : 0;
        utm.on("GET", "/xml", kit::HttpReply(200, "<A><timestamp>" + QByteArray::number(ms) + "</timestamp></A>", "text/xml"));
    }
    // Leaves exactly one waybill of the given age in the EGAIS tables, or none for 0. Both tables
    // are emptied first, so a waybill from the previous case cannot set off the check. The data
    // module is local and is gone when the function returns.
    void waybillOfAge(int days)
    {
        TDBEGAISDataModule egais;
        egais.ConnectDB(true);
        egais.Database.exec("delete from TTN");
        egais.Database.exec("delete from Docs");
        if (!days)
            return;
        // The date is counted back from DateTimeUtils::Now(): 7 gives a waybill dated seven days
        // ago.
        auto ttn = egaisdbtest::makeTTN("REG-1", "T1", DateTimeUtils::Now().addDays(-days));
        egais.SaveDoc(QStringLiteral("030000000001"), *ttn, false);
    }

    // The fixture owns the users module and the facade; the program's globals only borrow them.
    std::unique_ptr<TDBUsersDataModule> users;
    std::unique_ptr<TEGAIS> facade;
    kit::HttpStandIn utm;
    // A QPointer because the form can be deleted by its own closing. Tests rely on it turning null
    // to tell a menu that closed from one that refused to.
    QPointer<TKassaStartForm> form;
    // Counts sale screens made since the last reset, whether or not they are still open.
    int saleScreens = 0;
    // An optional extra step for a new sale screen. It is empty by default, which is why the hook
    // tests it before calling: calling an empty std::function throws.
    std::function<void(TKassaForm *)> onSaleScreen;
};

TEST_P(KassaStartFormTest, TilesFollowTheSettingsAndTheUsersRights)
{
    Options->SetUseEGAIS(true);
    Options->SetUseRests(true);
    {
        ScriptedInteraction script;
        open();
        // Both options are on here, so the EGAIS and stock tiles are present and all seven are
        // enabled. With users switched off there are no rights to take any away.
        EXPECT_EQ(tiles(), QStringList({"1. КАССА", "3. Товары", "5. Архив операций", "7. Отчеты", "2. ЕГАИС",
                                        "6. Остатки и склад", "8. Поддержка и сервис"}));
        EXPECT_FALSE(form->UserLayout->isVisibleTo(form));
        EXPECT_TRUE(form->SetingsButton->isVisibleTo(form));
        // The first menu has to go before users are switched on, since the next open() replaces
        // the pointer.
        delete form.data();
        settle();
    }
    // With users on, the one password-less user (the administrator the users
    // module keeps) is logged in at once; a cashier's missing rights disable
    // the tiles and refuse their keys alike.
    Options->SetUseUsers(true);
    // Leaves the users module with just its administrator, so the menu can log in without showing
    // the list.
    users->DeleteAllUsers();
    // One refusal for each of the keys 2, 5, 6 and 7 pressed below. Keys 3 and 8 are left out
    // because their tiles stay enabled for the cashier.
    ScriptedInteraction script({ScriptedInteraction::message(Denied), ScriptedInteraction::message(Denied),
                                ScriptedInteraction::message(Denied), ScriptedInteraction::message(Denied)});
    open();
    EXPECT_EQ(form->UserNameLabel->text(), "Администратор");
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabItem);
    EXPECT_TRUE(form->EditUsersButton->isVisibleTo(form));
    // The cashier is added after the form was opened. With two users stored beforehand the menu
    // would not have logged the administrator in by itself.
    addUser(QStringLiteral("Кассир"), false, QStringLiteral("123"));
    loginAs(QStringLiteral("Кассир"));
    // The current user was changed behind the form's back, so the name, tiles and buttons have to
    // be rebuilt from the new rights.
    form->SetButtons();
    EXPECT_EQ(form->UserNameLabel->text(), "Кассир");
    // The archive, reports and stock tiles stay but are disabled, while the EGAIS tile is gone
    // altogether. Its key 2 is still refused with the same message as the others.
    EXPECT_EQ(tiles(), QStringList({"1. КАССА", "3. Товары", "5. Архив операций -", "7. Отчеты -", "6. Остатки и склад -",
                                    "8. Поддержка и сервис"}));
    EXPECT_FALSE(form->SetingsButton->isVisibleTo(form));
    EXPECT_FALSE(form->EditUsersButton->isVisibleTo(form));
    for (char c : {'2', '5', '6', '7'})
        key(c);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabItem);
    key('9');   // no settings for a cashier, and no question
    EXPECT_EQ(form->findChildren<TKassaOptionsForm *>().size(), 0);
}

// A shop's full name and address of about 190 characters each take at most
// two lines over the tiles: every tile stays whole in a 1024x768 window, at a
// finger's height, and the window is no wider than the screen.
TEST_P(KassaStartFormTest, ALongShopNameAndAddressKeepTheTilesInView)
{
    Options->SetUseEGAIS(true);
    Options->SetUseRests(true);
    // The phrase is doubled and then cut, so the text is as long as the test needs whatever the
    // length of the phrase itself.
    Options->SetKassaName(QStringLiteral("Общество с ограниченной ответственностью «Торговый дом Северная звезда — сеть "
                                         "магазинов разливных напитков и продуктов у дома» (филиал № 12) ").repeated(2).left(190));
    Options->SetKassaAdres(QStringLiteral("Российская Федерация, 170100, Тверская область, городской округ город Тверь, "
                                          "Центральный район, улица Советская, дом 12, строение 3, ").repeated(2).left(190));
    ScriptedInteraction script;
    // A 1024x768 screen, and a fresh installation's menu window.
    for (const QSize size : {QSize(1024, 768), QSize(676, 500)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        open(size);
        ASSERT_EQ(form->ButtonsMenuFrame->Tiles().size(), 7);
        // A layout whose minimum width exceeded the window would force it wider, so the hint is
        // checked as well as the final size.
        EXPECT_LE(form->minimumSizeHint().width(), size.width());
        EXPECT_EQ(form->size(), size);
        const QFontMetrics metrics(form->FirmLabel->font());
        // The limit is taken from the label's own font, two line heights plus 10 pixels for
        // margins, so it holds whatever font the machine has.
        EXPECT_LE(form->FirmLabel->height(), 2 * metrics.lineSpacing() + 10);
        for (TCornerButton *t : form->ButtonsMenuFrame->Tiles()) {
            // A tile's position is relative to its parent, so it is mapped to the form's
            // coordinates before asking whether the whole rectangle lies inside the window.
            const QRect r(t->mapTo(form, QPoint(0, 0)), t->size());
            EXPECT_TRUE(t->isVisible()) << t->Caption().toStdString();
            EXPECT_TRUE(form->rect().contains(r)) << t->Caption().toStdString() << " " << r.y() << "+" << r.height();
            EXPECT_GE(r.height(), 90) << t->Caption().toStdString();
        }
        // The label must still hold the complete name and address, joined by a space, even though
        // it may take no more than two lines.
        EXPECT_EQ(form->FirmLabel->text(), Options->KassaName() + u' ' + Options->KassaAdres());
        delete form.data();
        settle();
    }
}

// The logged-in user's name shows whole beside the buttons or under them,
// in the menu's narrowest windows too; the tiles keep their room.
TEST_P(KassaStartFormTest, TheUsersNameShowsWholeInANarrowMenu)
{
    Options->SetUseUsers(true);
    users->DeleteAllUsers();
    ScriptedInteraction script;
    // A short and a long name are each tried in three window sizes, six menus in all, each deleted
    // before the next.
    for (const QString &name : {QStringLiteral("Администратор"), QStringLiteral("Константинопольская Александра Вячеславовна")})
        for (const QSize size : {QSize(640, 500), QSize(676, 500), QSize(1024, 768)}) {
            SCOPED_TRACE((name + QStringLiteral(" %1x%2").arg(size.width()).arg(size.height())).toStdString());
            open(size);
            // Only the name in memory is changed; nothing is saved to the database. The current
            // user keeps the administrator's rights, so the full set of buttons competes with the
            // name for room.
            DBUsersDataModule->User.name = name;
            form->SetButtons();
            settle();
            ASSERT_TRUE(form->UserNameLabel->isVisible());
            EXPECT_EQ(form->size(), size);
            EXPECT_EQ(form->UserNameLabel->text(), name);
            // The check for cut text belongs to TValueLabel, so the cast must succeed before the
            // label can be asked.
            auto *shown = qobject_cast<TValueLabel *>(form->UserNameLabel);
            ASSERT_TRUE(shown);
            // An equal text() does not tell what is painted, so the label is asked whether it had
            // to shorten the name. On failure the lines it shows are printed.
            EXPECT_FALSE(shown->Elided()) << shown->ShownLines().join('|').toStdString();
            const QRect label(form->UserNameLabel->mapTo(form, QPoint()), form->UserNameLabel->size());
            EXPECT_TRUE(form->rect().contains(label));
            for (TCornerButton *t : form->ButtonsMenuFrame->Tiles())
                EXPECT_GE(t->height(), 90) << t->Caption().toStdString();
            delete form.data();
            settle();
        }
}

// Walks through the two checks made before the sale screen opens: old unconfirmed waybills, which
// can warn or block, and cheques that have not reached EGAIS. The messages are matched with their
// day counts, so a shift by one day shows up.
TEST_P(KassaStartFormTest, SaleEntryChecksWaybillsAndUnsentCheques)
{
    Options->SetUseEGAIS(true);
    Options->SetCheckEGAISTTNStatus(true);
    Options->SetRestrictSalesWhenUnconfirmedTTN(true);
    Options->SetSendEGAIS(true);
    const QString blocked = QStringLiteral("Внимание! Вход в режим Касса заблокирован администратором!\r\nУ вас есть не "
                                           "подтвержденные более 7 дн. накладные ЕГАИС.\r\nВойдите в раздел ЕГАИС и "
                                           "подтвердите накладные.");
    const QString warned = QStringLiteral("Внимание!\r\nУ вас есть не подтвержденные более 6 дн. накладные ЕГАИС\r\n"
                                          "Перейдите в раздел ЕГАИС и подтвердите");
    const QString unsent = QStringLiteral("Внимание!\r\nИмеются чеки не отправленные в ЕГАИС более 2 суток. Проверьте "
                                          "соединение с интернетом.\r\nНа 4 день продажа алкоголя будет запрещена ЕГАИС");
    // The third field lists the messages expected in order, the last the number of sale screens
    // that should open.
    struct Case {
        int waybillDays, unsentDays;
        QStringList messages;
        int saleScreens;
    } cases[] = {
        {7, 0, {blocked}, 0},
        {6, 1, {warned}, 1},
        {0, 2, {unsent}, 1},
    };
    // A waybill of 7 days blocks the sale, so no screen opens. One of 6 days only warns, and a
    // cheque unsent for 1 day adds no message. With no waybill, a cheque unsent for 2 days warns
    // and the sale still opens.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.waybillDays);
        waybillOfAge(c.waybillDays);
        egaisWithUnsentDays(c.unsentDays);
        saleScreens = 0;
        ScriptedInteraction script;
        for (const QString &m : c.messages)
            script.Expect(ScriptedInteraction::message(m));
        // Stays at -1 if no sale screen opens, so it is checked only for the cases that expect
        // one.
        int whileOpen = -1;
        // The second press comes after 10 ms, well before the 50 ms at which the fixture ends the
        // sale screen. The count is read right after it and must still be 1. The callback refers
        // to locals of this round and is replaced in the next.
        onSaleScreen = [&](TKassaForm *) {
            // "1" while the sale screen is open does nothing.
            QTimer::singleShot(10, form, [&] {
                form->Click(0, QChar('1'));
                whileOpen = saleScreens;
            });
        };
        open();
        key('1');
        // The sale screen is removed by a timer, so the menu's pointer to it is awaited instead of
        // checked at once. For the blocked case it is null from the start.
        ASSERT_TRUE(kit::waitUntil([&] { return !form->KassaForm; }));
        EXPECT_EQ(saleScreens, c.saleScreens);
        if (c.saleScreens)
            EXPECT_EQ(whileOpen, 1);
        // The menu is deleted before its facade is dropped, the same order as in TearDown.
        delete form.data();
        settle();
        KASSAEGAIS = nullptr;
        facade.reset();
    }
}

TEST_P(KassaStartFormTest, TheUnsentChequesCheckAsksTheUTMNowInTheSettings)
{
    // The register's facade as the start made it, over the address of a
    // fresh installation; the UTM is then set on another screen.
    Options->SetUseEGAIS(true);
    Options->SetSendEGAIS(true);
    Options->SetUtmHost(QStringLiteral("127.0.0.1"));
    Options->SetUtmPort(QStringLiteral("1"));
    Options->SetFSRARID(QString());
    facade = std::make_unique<TEGAIS>();
    facade->FollowSettings();
    KASSAEGAIS = facade.get();
    EXPECT_EQ(facade->UTM().Adres(), "http://127.0.0.1:1");
    Options->SetUtmPort(QString::number(utm.port()));
    Options->SetFSRARID(QStringLiteral("030000000001"));
    // Three days and one minute ago, which counts as the 3 full days named in the expected
    // message.
    const qint64 ms = DateTimeUtils::Now().addDays(-3).addSecs(-60).toMSecsSinceEpoch();
    utm.on("GET", "/xml", kit::HttpReply(200, "<A><timestamp>" + QByteArray::number(ms) + "</timestamp></A>", "text/xml"));
    ScriptedInteraction script({ScriptedInteraction::message(
        QStringLiteral("Внимание!\r\nИмеются чеки не отправленные в ЕГАИС более 3 суток. Проверьте соединение с "
                       "интернетом.\r\nНа 4 день продажа алкоголя будет запрещена ЕГАИС"))});
    open();
    key('1');
    ASSERT_TRUE(kit::waitUntil([&] { return !form->KassaForm; }));
    // The warning above came from the stand-in's answer.
    ASSERT_GE(utm.requestCount(), 1);
    EXPECT_EQ(utm.requests().first().path, "/xml");
    EXPECT_EQ(facade->FSRARID(), "030000000001");
}

TEST_P(KassaStartFormTest, ClosingNeedsAnAdministratorAndAsksOnce)
{
    Options->SetUseUsers(true);
    Options->SetCanClose(false);
    addUser(QStringLiteral("Кассир"), false, QStringLiteral("111"));
    addUser(QStringLiteral("Админ"), true, QStringLiteral("222"));
    // The three entries match the three attempts to close. The cashier gets a refusal and no
    // question, the administrator first cancels and then confirms.
    ScriptedInteraction script(
        {ScriptedInteraction::message("Войдите под пользователем с правами \"Администратор\" для закрытия программы"),
         ScriptedInteraction::answer("Завершить работу с программой?", "Отмена"),
         ScriptedInteraction::answer("Завершить работу с программой?", "OK")});
    open();
    // Set after the form is shown, so the closing rules of the main menu apply but no service
    // thread has been started.
    form->IsMainForm = true;
    loginAs(QStringLiteral("Кассир"));
    form->close();
    settle();
    // A null pointer here would mean that the refused close destroyed the menu anyway.
    ASSERT_TRUE(form);
    loginAs(QStringLiteral("Админ"));
    form->close();
    settle();
    ASSERT_TRUE(form);
    form->close();
    settle();
    EXPECT_FALSE(form);
    // The waiting notice appears once, for the confirmed close; the refused and the cancelled
    // attempt show none.
    EXPECT_EQ(script.WaitCalls(), QStringList({"begin: Подождите. Идет завершение работы программы", "end"}));
}

TEST_P(KassaStartFormTest, ShowingMarksTheVersionAndANarrowBarShowsIcons)
{
    ScriptedInteraction script;
    // Records a version other than the running one, which is what makes the change-history panel
    // appear on opening.
    Options->WriteString("OPTIONS", "LastVersion", "0.9.0");
    // A window 500 pixels wide is too narrow for captions on the bar, so the buttons are expected
    // to switch to icons.
    open(QSize(500, 700));
    ASSERT_TRUE(form->WhatsNewMessage);
    EXPECT_TRUE(form->WhatsNewMessage->isVisibleTo(form));
    // Opening the menu updates the stored version in two forms, the database version code and the
    // version text, and both are checked.
    EXPECT_EQ(Options->LastVersionCod(), versionDB);
    EXPECT_EQ(Options->ReadString("OPTIONS", "LastVersion", QString()), QString::fromLatin1(version));
    EXPECT_FALSE(form->UpdateToolBar->isVisibleTo(form));
    // The text must be empty and the icon present at the same time, and the button keeps a height
    // of at least 48 for a finger.
    for (QPushButton *b : {form->AboutButton, form->SetingsButton}) {
        EXPECT_EQ(b->property("styleLookup").toString(), "infotoolbutton");
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_GE(b->height(), 48);
    }
    // Widening the same window must bring the caption and the style back without opening it anew.
    form->resize(1024, 768);
    settle();
    EXPECT_EQ(form->AboutButton->property("styleLookup").toString(), "speedbuttonstyle");
    EXPECT_EQ(form->AboutButton->text(), "О программе");
    delete form.data();
    settle();
    open();   // the same version again: no change-history panel
    EXPECT_FALSE(form->WhatsNewMessage);
}

// Tells a fresh installation from an update. Both have a recorded version that differs from the
// running one, but only the update may show the panel.
TEST_P(KassaStartFormTest, TheUpdateBannerShowsOnlyAfterARecordedVersionChanged)
{
    struct Case {
        const char *name;
        QString recorded;   // OPTIONS/LastVersion before the start
        bool banner;
    };
    const Case cases[] = {
        {"the first start of a fresh installation", QString(), false},
        {"a start after the version changed", QStringLiteral("0.9.0"), true},
        {"a start of the same version", QString::fromLatin1(version), false},
    };
    ScriptedInteraction script;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The key is removed, not written empty, because a fresh installation has no such entry at
        // all.
        if (c.recorded.isEmpty())
            Options->DeleteKey("OPTIONS", "LastVersion");
        else
            Options->WriteString("OPTIONS", "LastVersion", c.recorded);
        open();
        // The panel may be missing altogether or exist but be hidden; both count as no banner. The
        // pointer is tested first, so a null one is not followed.
        EXPECT_EQ(form->WhatsNewMessage && form->WhatsNewMessage->isVisibleTo(form), c.banner);
        // Every start records the version it runs.
        EXPECT_EQ(Options->ReadString("OPTIONS", "LastVersion", QString()), QString::fromLatin1(version));
        delete form.data();
        settle();
    }
}

TEST_P(KassaStartFormTest, SettingsBehindAStoredEngineerPassword)
{
    int opened = 0;
    // Arms a wait for the settings window, which then removes it from inside its own event loop.
    // It has to be called before key '9', because that key returns only after the window is gone.
    auto closeOptions = [&] {
        kit::whenTrue([&] { return shownChild<TKassaOptionsForm>(form) != nullptr; }, [&] {
            // Goes over all settings windows under the menu, so a second one opened by mistake
            // would raise the count.
            for (TKassaOptionsForm *o : form->findChildren<TKassaOptionsForm *>()) {
                ++opened;
                // The three callbacks must have been filled in by the menu before the window is
                // shown.
                EXPECT_TRUE(o->LoadEGAISContragent && o->SaveUTM && o->FillUsersList);
                o->deleteLater();
            }
        });
    };
    {
        // The shipped engineer password opens no prompt.
        ScriptedInteraction script;
        open();
        closeOptions();
        key('9');
        EXPECT_EQ(opened, 1);
        delete form.data();
        settle();
    }
    Options->WriteString("PARTNER", "SuperPass", "5551234");
    // A wrong password first, then the stored one, one for each of the two presses of '9' below.
    ScriptedInteraction script({ScriptedInteraction::type("Введите инженерный пароль:", "555"),
                                ScriptedInteraction::type("Введите инженерный пароль:", "5551234")});
    QStringList lines;
    // The observer writes to a local list, so it is taken off again before the list goes out of
    // scope.
    SetLogObserver([&](TLogType, const QString &message, const QString &) { lines << message; });
    open();
    key('9');
    // No wait was armed for this press because the wrong password must not open the settings; the
    // count stays at 1 from the first part.
    EXPECT_EQ(opened, 1);
    closeOptions();
    key('9');
    SetLogObserver(nullptr);
    EXPECT_EQ(opened, 2);
    // Neither the wrong nor the right attempt may leave the stored password in the log.
    EXPECT_FALSE(lines.join('\n').contains("5551234"));
}

TEST_P(KassaStartFormTest, ACardLogsInAndTheWindowComesBackWhereItWas)
{
    Options->SetUseUsers(true);
    users->DeleteAllUsers();
    addUser(QStringLiteral("Админ"), true, QStringLiteral("222"));
    // Built by hand instead of through addUser because a card number is needed as well. The
    // password is there to show that a card does not ask for it.
    TUser cashier;
    cashier.SetAllRights(false);
    cashier.name = QStringLiteral("Кассир");
    cashier.CardNumber = QStringLiteral("77001");
    cashier.SetPassword(QStringLiteral("123"));
    users->SaveUser(cashier);
    ScriptedInteraction script;
    open(QSize(900, 650));
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->UsersTabItem);   // two users with passwords
    // The card is read on the start page, so the menu is moved off the login list first.
    form->MainTabControl->setCurrentWidget(form->StartTabItem);
    // The data arrives as a reader sends it, with a line end and a zero character after the
    // number. The user is found only if these are stripped.
    form->onReceiveData(QString("77001\r\n") + QChar(0));
    EXPECT_EQ(form->UserNameLabel->text(), "Кассир");
    // An unknown card must leave the current user as he was.
    form->onReceiveData("99999");
    EXPECT_EQ(form->UserNameLabel->text(), "Кассир");
    // Lets the cashier, who has no administrator's rights, close the menu.
    Options->SetCanClose(true);
    form->close();
    settle();
    ASSERT_FALSE(form);
    // Made without open(), which would set a size of its own and hide whether the form restored
    // the one it was closed with.
    form = new TKassaStartForm;
    EXPECT_EQ(form->size(), QSize(900, 650));
}

// The login list takes Enter on the selected user as a tap on it: a user
// without a password is in at once, one with a password is asked for it.
TEST_P(KassaStartFormTest, EnterOnTheSelectedUserLogsInAsATapDoes)
{
    Options->SetUseUsers(true);
    users->DeleteAllUsers();
    addUser(QStringLiteral("Админ"), true, QStringLiteral("222"));
    addUser(QStringLiteral("Кассир"), false);
    ScriptedInteraction script;
    open();
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->UsersTabItem);
    form->activateWindow();
    // Keys go to the widget with focus, which exists only in an active window, so the form is made
    // active before the focus is read.
    QApplication::setActiveWindow(form);
    settle();
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused) << "nothing of the login list has the keys";
    EXPECT_TRUE(form->isAncestorOf(focused));
    int cashier = -1;
    // The position is looked up by name, so the test does not depend on how the list is sorted.
    for (size_t i = 0; i < form->UsersFrame->UsersList.size(); ++i)
        if (form->UsersFrame->UsersList[i]->name == QStringLiteral("Кассир"))
            cashier = int(i);
    ASSERT_GE(cashier, 0);
    auto selected = [this] { return form->UsersFrame->UsersListView->ItemIndex(); };
    // At most three steps for two users: if the arrow does not move the selection, the loop ends
    // and the next check fails instead of running forever.
    for (int i = 0; i < 3 && selected() != cashier; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(selected(), cashier);
    // The focus is asked for again at each key, since moving through the list may hand it to
    // another widget.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabItem);
    EXPECT_EQ(form->UserNameLabel->text(), "Кассир");
}

// A card scanned on the start page logs in with the user's own rights,
// exactly: one right given, that one alone; none given, none.
TEST_P(KassaStartFormTest, ACardLoginCarriesTheUsersRights)
{
    Options->SetUseUsers(true);
    users->DeleteAllUsers();
    addUser(QStringLiteral("Админ"), true, QStringLiteral("222"));
    // Pairs a name with a pointer to a member of TUser, so one loop can set and compare any right.
    struct Right {
        const char *name;
        bool TUser::*field;
    };
    // One cashier is stored per entry. The null pointer of the first stands for a user with no
    // rights.
    const Right rights[] = {{"none", nullptr},
                            {"CheckArhiv", &TUser::CheckArhiv},
                            {"Reports", &TUser::Reports},
                            {"ReturnCheck", &TUser::ReturnCheck},
                            {"ZReport", &TUser::ZReport},
                            {"admin", &TUser::admin}};
    // A wider list than the rights given: XReport, CancelCheck and DeleteRows are given to nobody
    // here and must come out false for every card.
    const Right all[] = {{"CheckArhiv", &TUser::CheckArhiv}, {"Reports", &TUser::Reports},
                         {"ReturnCheck", &TUser::ReturnCheck}, {"ZReport", &TUser::ZReport},
                         {"admin", &TUser::admin}, {"XReport", &TUser::XReport},
                         {"CancelCheck", &TUser::CancelCheck}, {"DeleteRows", &TUser::DeleteRows}};
    // Raised before use, so the cards run from 78001 for "none" to 78006 for "admin". The second
    // loop starts again from the same number and goes through the same order, which matches each
    // card to its user.
    int card = 78000;
    for (const Right &given : rights) {
        TUser cashier;
        cashier.SetAllRights(false);
        // Writing through the null member pointer would be undefined, so the "none" user skips it.
        if (given.field)
            cashier.*given.field = true;
        cashier.name = QStringLiteral("Кассир ") + QString::fromLatin1(given.name);
        cashier.CardNumber = QString::number(++card);
        cashier.SetPassword(QStringLiteral("123"));
        users->SaveUser(cashier);
    }
    ScriptedInteraction script;
    open();
    card = 78000;
    for (const Right &given : rights) {
        SCOPED_TRACE(given.name);
        // With all rights set beforehand, a login that only adds rights and does not clear the old
        // ones would fail.
        users->User.SetAllRights(true);   // whatever was there before must not stay
        form->MainTabControl->setCurrentWidget(form->StartTabItem);
        form->onReceiveData(QString::number(++card));
        ASSERT_EQ(users->User.name, QStringLiteral("Кассир ") + QString::fromLatin1(given.name));
        // A right must be true exactly when it is the one given. For "none" the null pointer
        // equals no entry, so all of them must be false.
        for (const Right &r : all)
            EXPECT_EQ(users->User.*r.field, r.field == given.field) << r.name;
    }
}

// Closes the first window of that kind under the menu once it is shown
// modally, and tells what it saw.
template <class T>
void closeWhenOpen(QWidget *owner, std::function<void(T *)> seen = {})
{
    // The wait outlives this call, so the owner is watched by a QPointer. If it is destroyed
    // first, the condition turns true and the wait ends without touching it.
    QPointer<QWidget> guard(owner);
    kit::whenTrue([guard] { return !guard || shownChild<T>(guard) != nullptr; }, [guard, seen] {
        T *open = guard ? shownChild<T>(guard) : nullptr;
        if (!open)
            return;
        // The callback is run before the window closes, while its contents can still be read. It
        // is stored by value, but what it captures by reference must live until the window has
        // opened.
        if (seen)
            seen(open);
        open->close();
    });
}

TEST_P(KassaStartFormTest, KeysOpenTheArchiveGoodsBackOfficeSupportAndReports)
{
    Options->SetUseRests(true);
    Options->SetFRSerialNumber("FR1");
    Options->SetFNSerialNumber("FN1");
    // Two shifts are stored under the serial numbers set in the options. The archive has to
    // propose the later one, 5, and not the first it finds.
    for (int smena : {4, 5}) {
        TCheck c;
        c.Smena = smena;
        c.FRSerialNumber = "FR1";
        c.FNSerialNumber = "FN1";
        c.DocDate = QDateTime::currentDateTime();
        kassa->SaveCheck(c, false);
    }
    ScriptedInteraction script;
    open();
    QString arhivShift;
    // The text is copied out while the window is open, since the form may be gone once the key
    // returns.
    closeWhenOpen<TKassaArhivForm>(form, [&](TKassaArhivForm *a) { arhivShift = a->SmenaEdit->text(); });
    key('5');
    EXPECT_EQ(arhivShift, "5");   // the configured register's last shift
    // Shared by the three windows that follow; three at the end means that each of them opened and
    // was closed.
    int opened = 0;
    closeWhenOpen<TKassaSpravForm>(form, [&](TKassaSpravForm *) { ++opened; });
    key('3');
    closeWhenOpen<TBackStartForm>(form, [&](TBackStartForm *) { ++opened; });
    key('6');
    closeWhenOpen<TSupportForm>(form, [&](TSupportForm *) { ++opened; });
    key('8');
    EXPECT_EQ(opened, 3);
    settle();
    // Reports are a page inside the menu, not a window, so the key returns at once and no closing
    // wait is armed.
    key('7');
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ReportsTabItem);
    ASSERT_TRUE(form->ReportsFrame);
    EXPECT_EQ(form->ReportsFrame->parentWidget(), form->ReportsTabItem);
}

// Each control of the menu's pages and bars, under its visibility rule, with
// its caption and the handler a tap reaches: a window, a page, a question.
TEST_P(KassaStartFormTest, EveryControlOfTheMenuShowsItsCaptionAndReachesItsHandler)
{
    Options->SetUseUsers(true);
    Options->SetUseRests(true);
    ScriptedInteraction script({ScriptedInteraction::answer("Завершить работу с программой?", "Отмена")});
    open();
    ASSERT_EQ(form->UserNameLabel->text(), "Администратор");   // the one password-less user
    // The close button belongs to a full-screen menu.
    EXPECT_FALSE(form->MenuCloseButton->isVisibleTo(form));
    // Full screen is on only while the buttons are laid out, which makes the close button visible;
    // the option is then put back for the rest of the test.
    Options->SetFullScreen(true);
    form->SetButtons();
    Options->SetFullScreen(false);
    form->IsMainForm = true;   // closing asks (no service thread: it was shown before)
    // Returns from the users page to the start page without choosing anyone: a null user stands
    // for leaving the list.
    const auto back = [this] {
        if (form->UsersFrame && form->MainTabControl->currentWidget() == form->UsersTabItem)
            form->UsersFrame->onSetActiveUser(nullptr);
    };
    // Tiles are looked up at the moment of use, since a rebuilt menu may hold other objects than
    // before.
    const auto tile = [this](const QString &caption) -> QWidget * {
        for (TCornerButton *t : form->ButtonsMenuFrame->Tiles())
            if (t->Caption() == caption)
                return t;
        return nullptr;
    };
    // One control to be tapped: its object name or the start of it, its caption, how to find it,
    // what to arm before the tap and how to tell that the handler ran. The widget comes from a
    // function, so it is fetched only once the start page is back.
    struct Row {
        QString control;
        QString caption;
        std::function<QWidget *()> widget;
        std::function<void()> before;                  // e.g. waits for the window the tap opens
        std::function<bool()> reached;
    };
    int options = 0, support = 0, catalogue = 0;
    const QList<Row> rows = {
        // First: the next page change lays the bar out for a windowed menu again.
        {"CloseButton", "X", [this] { return form->MenuCloseButton; }, {},
         [&] {
             // The question was asked and answered with cancel, so the form must still exist.
             const auto asked = script.AskedSoFar();
             return !asked.isEmpty() && asked.last().text == "Завершить работу с программой?" && form;
         }},
        {"SetingsButton", "Настройки", [this] { return form->SetingsButton; },
         [&] { closeWhenOpen<TKassaOptionsForm>(form, [&](TKassaOptionsForm *) { ++options; }); },
         [&] { return options == 1; }},
        {"AboutButton", "О программе", [this] { return form->AboutButton; }, {},
         [this] {
             // This window is not modal, so the click returns while it is still open; it is
             // checked and closed here.
             TAboutForm *about = shownChild<TAboutForm>(form);
             const bool shown = about && !about->isModal();
             if (about)
                 about->close();
             return shown;
         }},
        {"ChangeUserButton", "Сменить пользователя (ESC)", [this] { return form->ChangeUserButton; }, {},
         [this] {
             // Both user buttons lead to the same page. The add button tells them apart: hidden
             // when choosing a user, visible when editing them.
             return form->MainTabControl->currentWidget() == form->UsersTabItem &&
                    !form->UsersFrame->AddUserButton->isVisibleTo(form);
         }},
        {"EditUsersButton", "Пользователи", [this] { return form->EditUsersButton; }, {},
         [this] {
             return form->MainTabControl->currentWidget() == form->UsersTabItem &&
                    form->UsersFrame->AddUserButton->isVisibleTo(form);   // the editing view
         }},
        {"UpdatesCloseButton", "Закрыть",
         [this] {
             // The update bar is hidden at the start, so it is shown here to make its close button
             // reachable.
             form->UpdateToolBar->show();
             return form->UpdateToolBar->UpdatesCloseButton;
         },
         {}, [this] { return !form->UpdateToolBar->isVisibleTo(form); }},
        {"MenuButton", "3. Товары", [&] { return tile("3. Товары"); },
         [&] { closeWhenOpen<TKassaSpravForm>(form, [&](TKassaSpravForm *) { ++catalogue; }); },
         [&] { return catalogue == 1; }},
        {"MenuButton", "7. Отчеты", [&] { return tile("7. Отчеты"); }, {},
         [this] { return form->MainTabControl->currentWidget() == form->ReportsTabItem; }},
        {"MenuButton", "8. Поддержка и сервис", [&] { return tile("8. Поддержка и сервис"); },
         [&] { closeWhenOpen<TSupportForm>(form, [&](TSupportForm *) { ++support; }); },
         [&] { return support == 1; }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption.toStdString());
        // Each row starts from the start page, whichever page the row before it ended on: the
        // users page is left first, then the reports page through its own closing callback.
        back();
        if (form->MainTabControl->currentWidget() != form->StartTabItem && form->ReportsFrame)
            form->ReportsFrame->fOnClose();
        ASSERT_EQ(form->MainTabControl->currentWidget(), form->StartTabItem);
        QWidget *w = r.widget();
        ASSERT_TRUE(w);
        // Only the beginning is compared, because the tiles share one name prefix.
        EXPECT_TRUE(w->objectName().startsWith(r.control)) << w->objectName().toStdString();
        const auto *button = qobject_cast<QAbstractButton *>(w);
        ASSERT_TRUE(button);
        const auto *corner = qobject_cast<TCornerButton *>(w);
        // A tile carries its text in Caption(), an ordinary button in text().
        EXPECT_EQ(corner ? corner->Caption() : button->text(), r.caption);
        EXPECT_TRUE(w->isVisibleTo(form));
        EXPECT_TRUE(w->isEnabled());
        EXPECT_GE(w->height(), 48);
        if (r.before)
            r.before();
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
        EXPECT_TRUE(r.reached());
    }
    // The bar's other controls start hidden with their first texts.
    EXPECT_EQ(form->UpdateToolBar->UpdateLabel->text(), "Есть обновление");
    EXPECT_EQ(form->UpdateToolBar->UpdateButton->text(), "Загрузить");
    // isHidden() looks at the widget's own flag, so the result holds even though the whole bar is
    // hidden.
    EXPECT_TRUE(form->UpdateToolBar->UpdateProgressBar->isHidden());
    form->IsMainForm = false;
}

TEST_P(KassaStartFormTest, KeyFourOpensTheMarkingPageWhenMarkingIsOn)
{
    Options->SetCryptoKeyType(-1);
    ScriptedInteraction script;
    open();
    int opened = 0;
    key('4');
    EXPECT_EQ(shownChild<TMarkirovkaForm>(form), nullptr);   // off: no tile, and the key does nothing
    EXPECT_FALSE(tiles().contains("4. Маркировка и ЭДО"));
    // The tile set depends on the options, so the old menu is deleted and a new one opened after
    // marking is switched on.
    delete form;
    Options->SetUseMarkir(true);
    open();
    EXPECT_TRUE(tiles().contains("4. Маркировка и ЭДО"));
    closeWhenOpen<TMarkirovkaForm>(form, [&](TMarkirovkaForm *page) {
        ++opened;
        EXPECT_TRUE(page->isModal());
    });
    key('4');
    EXPECT_EQ(opened, 1);
}

TEST_P(KassaStartFormTest, TheServiceThreadLivesWithTheMainMenuAndIsReplacedAroundTheSettings)
{
    ScriptedInteraction script;
    // Not made with open(), because the flag of the main menu must be set before the form is shown
    // for the service thread to start.
    form = new TKassaStartForm;
    form->IsMainForm = true;
    form->show();
    settle();
    ASSERT_TRUE(form->ServiceThread);
    EXPECT_EQ(TServiceThread::Running(), 1);
    // Restarts the peak count once the first thread is running, so the value read later covers the
    // exchange around the settings.
    TServiceThread::ResetMostRunning();
    // Starts at -1, so a settings window that never opened is not mistaken for zero running
    // threads.
    int duringSettings = -1;
    closeWhenOpen<TKassaOptionsForm>(form, [&](TKassaOptionsForm *) { duringSettings = TServiceThread::Running(); });
    key('9');
    EXPECT_EQ(duringSettings, 0);   // the old one has ended before the settings change
    EXPECT_EQ(TServiceThread::Running(), 1);
    // A peak of 1 shows that the old and the new thread were not alive together at any moment,
    // which the current count alone cannot tell.
    EXPECT_EQ(TServiceThread::MostRunning(), 1);
    // Closes without the question, so the empty script is enough. The thread must end together
    // with the menu.
    form->fCloseWithoutPrompt = true;
    form->close();
    settle();
    EXPECT_FALSE(form);
    EXPECT_EQ(TServiceThread::Running(), 0);
}

TEST_P(KassaStartFormTest, CatalogueDownloadPanelAndCloudMessages)
{
    // The two answers belong to the two calls of ShowCloudMessages() at the end: the first is
    // declined, the second accepted.
    ScriptedInteraction script({ScriptedInteraction::answer("Для Вас есть новые сообщения. Открыть?", "Отмена"),
                                ScriptedInteraction::answer("Для Вас есть новые сообщения. Открыть?", "OK")});
    open();
    form->ShowUpdateSpravMessage();
    ASSERT_TRUE(form->SpravUpdateMessFrame);
    EXPECT_EQ(form->SpravUpdateMessFrame->MessageLabel->text(), "Доступно обновление справочника товаров");
    EXPECT_EQ(form->SpravUpdateMessFrame->ActionButton->text(), "Загрузить");

    // A failed load says why instead of "завершена".
    TLoadProductThread::TestHook = [](const TLoadProductThread::TProgressEvent &) { return QString("Нет файла"); };
    form->SpravUpdateMessFrame->ActionButton->click();
    // The load runs on its own thread; the menu's pointer becomes null when it has finished, and
    // only then is the final message read.
    ASSERT_TRUE(kit::waitUntil([&] { return !form->LoadProductTh; }));
    EXPECT_EQ(form->SpravUpdateMessFrame->MessageLabel->text(), "Ошибка загрузки справочника: Нет файла");

    // Read by the load's hook and set by the test, on different threads, hence atomic. Until it is
    // true the load stays at 40 percent, which gives the test time to look at the panel.
    std::atomic<bool> release{false};
    TLoadProductThread::TestHook = [&](const TLoadProductThread::TProgressEvent &progress) {
        progress("Загрузка товаров", 40);
        while (!release)
            QThread::msleep(5);
        return QString();
    };
    form->OnLoadSpravClick();
    ASSERT_TRUE(kit::waitUntil([&] { return form->SpravUpdateMessFrame->MessageLabel->text() == QString("Загрузка товаров"); })) << form->SpravUpdateMessFrame->MessageLabel->text().toStdString();
    EXPECT_TRUE(form->SpravUpdateMessFrame->ActionButton->isHidden());
    EXPECT_TRUE(form->SpravUpdateMessFrame->MessageCloseButton->isHidden());
    // Remembers the running load, so the second request can be seen to leave the same thread in
    // place and not start another.
    QPointer<TLoadProductThread> first = form->LoadProductTh;
    form->OnLoadSpravClick();   // one download at a time
    EXPECT_EQ(form->LoadProductTh, first);
    release = true;
    ASSERT_TRUE(kit::waitUntil([&] { return !form->LoadProductTh; }));
    EXPECT_EQ(form->SpravUpdateMessFrame->MessageLabel->text(), "Загрузка справочника завершена");
    EXPECT_FALSE(form->SpravUpdateMessFrame->MessageCloseButton->isHidden());
    EXPECT_TRUE(form->SpravUpdateMessFrame->UpdateProgressBar->isHidden());
    // The hook refers to local variables of this test, so it is removed before they are gone.
    TLoadProductThread::TestHook = nullptr;

    // Another exchange job holds the lock: the request does nothing.
    {
        // The lock is held by a separate thread, as another job would hold it. The wait on held
        // makes sure it is really taken before the menu asks for it.
        std::atomic<bool> held{false}, done{false};
        std::thread other([&] {
            Critical->ExchangeCriticalSection.lock();
            held = true;
            while (!done)
                QThread::msleep(5);
            Critical->ExchangeCriticalSection.unlock();
        });
        while (!held)
            QThread::msleep(5);
        form->OnLoadSpravClick();
        EXPECT_FALSE(form->LoadProductTh);
        // Must be set before join(): the other thread keeps the lock and loops until it sees it.
        done = true;
        other.join();
    }

    // Declined, so no window may be created; the next call, accepted, must create exactly one.
    form->ShowCloudMessages();
    EXPECT_EQ(form->findChildren<TCloudMessagesForm *>().size(), 0);
    form->ShowCloudMessages();
    settle();
    const QList<TCloudMessagesForm *> clouds = form->findChildren<TCloudMessagesForm *>();
    ASSERT_EQ(clouds.size(), 1);
    EXPECT_TRUE(clouds[0]->isVisible());
    clouds[0]->close();
}

TEST_P(KassaStartFormTest, EGAISWorkplaceGetsTheMenusFacadeAndTheFSRARIDFromAWorker)
{
    Options->SetUseEGAIS(true);
    Options->SetUtmHost("10.0.0.7");
    Options->SetUtmPort("8081");
    Options->SetFSRARID("030000999999");
    {
        // At this point the form has no function to start the workplace, so the key ends in a
        // message.
        ScriptedInteraction script({ScriptedInteraction::message("Рабочее место ЕГАИС недоступно")});
        open();
        form->IsMainForm = true;
        key('2');
    }
    ScriptedInteraction script;
    std::thread::id asked;
    QString askedAt;
    QString answer = "030000123456";
    // Stands in for the question to the UTM and records the calling thread, so it can be checked
    // that the menu's own thread is not blocked by it. It returns the answer variable by
    // reference, so changing that later changes the next reply.
    form->AskFSRARID = [&](const QString &host, int port) {
        asked = std::this_thread::get_id();
        askedAt = host + ":" + QString::number(port);
        return answer;
    };
    QStringList starts;
    QWidget *window = nullptr;
    // Records the FSRARID the facade has at the start, with " none" added when the menu says there
    // is none. The window belongs to the menu and is kept so the test can close it.
    form->EGAISMainFormStart = [&](QWidget *owner, TEGAIS &egais, bool noFSRARID) -> QWidget * {
        starts << egais.UTM().fFSRARID + (noFSRARID ? " none" : "");
        window = new QWidget(owner, Qt::Window);
        window->show();
        return window;
    };
    key('2');
    EXPECT_NE(asked, std::this_thread::get_id());
    EXPECT_EQ(askedAt, "10.0.0.7:8081");
    // The workplace is still open, so the list of starts must keep its single entry.
    key('2');   // the open workplace comes forward, no second one
    EXPECT_EQ(starts, QStringList({"030000123456"}));
    TEGAIS *facade = form->LocalEGAIS.get();
    // With the window gone, the next key has to start the workplace anew instead of raising the
    // old one.
    delete window;
    answer.clear();   // the UTM does not answer: the register's own FSRARID
    key('2');
    EXPECT_EQ(form->LocalEGAIS.get(), facade);   // reused
    EXPECT_EQ(starts, QStringList({"030000123456", "030000999999"}));
    // Now neither the UTM nor the options give an FSRARID, so the facade's is empty and the flag
    // is set, which yields just " none".
    Options->SetFSRARID("");
    delete form->EGAISMainForm.data();
    key('2');
    EXPECT_EQ(starts.last(), " none");
    EXPECT_EQ(script.WaitCalls().first(), "begin: Подключение к УТМ");
}

// A cashier refused a tile's key gets the program's own message over the
// menu, and it closes with Enter, also after another digit pressed meanwhile
// (the next tile tried), with Escape and with a tap on its button.
TEST_P(KassaStartFormTest, TheMenusRefusalClosesWithEnterEscapeAndATap)
{
    // The real windows are wanted here, not the script. The object is local, so the previous
    // interaction is put back at the end of the test.
    TWidgetUserInteraction port;
    IUserInteraction *previous = SetUserInteraction(&port);
    Options->SetUseUsers(true);
    users->DeleteAllUsers();
    addUser(QStringLiteral("Админ"), true, QStringLiteral("222"));
    addUser(QStringLiteral("Кассир"), false, QStringLiteral("123"));
    open();
    loginAs(QStringLiteral("Кассир"));
    // Two users with passwords make the menu open on the login page, so it is moved to the start
    // page by hand.
    form->MainTabControl->setCurrentWidget(form->StartTabItem);
    form->SetButtons();
    QApplication::setActiveWindow(form);
    settle();
    // Keys where the keyboard is, with the times the window system gives them.
    ulong at = 500000;
    // Sends a key with its own time stamp, moved on by the given milliseconds. In the first case
    // "5" comes at 502000 and Enter at 502700; in the second "5" at 504700, "7" at 505300 and
    // Enter at 506200. With no focused widget the active window gets the key.
    auto press = [&at](int code, const QString &text, ulong after) {
        at += after;
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier, text);
        e.setTimestamp(at);
        QApplication::sendEvent(target, &e);
    };
    const QString archive = QStringLiteral("5. Архив операций -");
    ASSERT_TRUE(tiles().contains(archive));
    struct Case {
        const char *how;
        std::function<void(TMessageDialogForm *)> answer;
    } cases[] = {{"Enter", [&](TMessageDialogForm *) { press(Qt::Key_Return, "\r", 700); }},
                 {"a digit, then Enter", [&](TMessageDialogForm *) {
                      press(Qt::Key_7, "7", 600);
                      press(Qt::Key_Return, "\r", 900);
                  }},
                 {"Escape", [&](TMessageDialogForm *) { press(Qt::Key_Escape, QString(), 700); }},
                 {"a tap", [](TMessageDialogForm *d) { QTest::mouseClick(d->bOk, Qt::LeftButton); }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        QString shown;
        bool closed = false;
        // Armed before the key, because the message runs its own event loop and the key returns
        // only once it is closed. The timer fires inside that loop, where the last dialog over the
        // menu is the message.
        QTimer::singleShot(0, form, [&] {
            const QList<TBaseDialogForm *> over = TBaseDialogForm::DialogsOver(form);
            auto *message = over.isEmpty() ? nullptr : qobject_cast<TMessageDialogForm *>(over.last());
            ASSERT_TRUE(message) << "no message over the menu";
            shown = message->Title->text();
            QPointer<TMessageDialogForm> guard(message);
            c.answer(message);
            // A closed message may already be deleted or still be waiting for it, so both count as
            // closed.
            closed = !guard || guard->Closed();
            // A message that ignored the answer is closed by force; otherwise the key below would
            // never return and the test would hang instead of failing.
            if (!closed)
                guard->Close(TModalResult::Cancel);
        });
        press(Qt::Key_5, "5", 2000);
        settle();
        EXPECT_EQ(shown, Denied);
        EXPECT_TRUE(closed);
        // Nothing may be left over the menu, including a second refusal from the digit pressed in
        // the second case.
        EXPECT_TRUE(TBaseDialogForm::DialogsOver(form).isEmpty());
        EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabItem);
    }
    SetUserInteraction(previous);
}

MIRVALT_DB_TEST_SUITE(KassaStartFormTest);

} // namespace

