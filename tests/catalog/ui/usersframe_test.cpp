/*
 * Drives a TUsersFrame inside a small host form against a test database, and checks what shows on
 * screen, what lands in the Users table and who is logged in. Each test gets its own host and
 * writes its users to the table, then calls FillUsersList, whose argument picks plain login
 * (false) or administrator mode (true). Only after that do indexOf and tap find the rows, because
 * both work from the filled list. Taps, keys and clicks go through the widgets, and dialogs are
 * looked up or answered from outside. Results come back through the Calls counter of the host,
 * through users->User and through direct queries.
 */
#include "catalog/ui/usersframe.h"
#include "catalog/user.h"
#include "catalog/userrights.h"
#include "catalogui.h"
#include "kit/scriptedinteraction.h"
#include "core/utils.h"
#include "core/ui/baseform.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/myinputquery.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listitemtextbutton.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace catalogui;

namespace {

// Stands in for the register menu: hosts the frame and counts the logins.
class HostForm : public TBaseForm {
public:
    HostForm()
    {
        // The frame is created as a child of the client area, so Qt deletes it with the form and
        // Frame must not be deleted by hand.
        Frame = new TUsersFrame(ClientArea());
        ClientLayout()->addWidget(Frame, 1);
        // Capturing this is sound because the frame lives no longer than the form. The sender is
        // expected to be null on each notification, so a frame that began to pass itself would
        // fail every test that logs in.
        Frame->onSetActiveUser = [this](QObject *sender) {
            EXPECT_EQ(sender, nullptr);
            ++Calls;
        };
        resize(1024, 768);
    }
    TUsersFrame *Frame;
    // Counts notifications rather than distinct users: leaving administrator mode with the back
    // button raises it too. Tests either reset it to 0 or compare with a value taken earlier.
    int Calls = 0;
};

class UsersFrameTest : public ScreenDBTest {
protected:
    void SetUp() override
    {
        ScreenDBTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before a form is built on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        host = std::make_unique<HostForm>();
        // The unique_ptr owns the form. With delete-on-close set, closing the form would free it
        // and reset() would free it a second time.
        host->setAttribute(Qt::WA_DeleteOnClose, false);
        host->show();
        // Borrowed pointer into the host, valid only until TearDown resets it.
        frame = host->Frame;
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the form and its frame go first, while everything the base class
        // prepared still exists.
        host.reset();
        ScreenDBTest::TearDown();
    }
    // Saves a user with no right but XReport, so that right turning true after a login shows the
    // stored rights were loaded. A null password skips SetPassword altogether and leaves the
    // record without one. The returned Cod is the key that SaveUser writes into the record.
    int addUser(const QString &name, const QString &password, const QString &card = QString(), bool admin = false)
    {
        TUser u;
        u.SetAllRights(false);
        u.admin = admin;
        u.name = name;
        u.CardNumber = card;
        u.XReport = true;
        if (!password.isNull())
            u.SetPassword(password);
        users->SaveUser(u);
        return u.Cod;
    }
    // Reads the column itself instead of going through TUser, so tests see exactly what is stored:
    // clear text, an old hash or a new one.
    QString storedPass(int cod)
    {
        db::Query q(users->KassaDatabase, "select Pass from Users where Cod = :Cod");
        q.bind("Cod", cod);
        return q.scalar().toString();
    }
    int userCount() { return db::Query(users->KassaDatabase, "select count(*) from Users").scalar().toInt(); }
    // Gives the position in UsersList, which tap uses as the row number, so the two must keep the
    // same order. A missing name gives -1, and tap(-1) would press at y = -40, outside the view;
    // check the result where the user may be absent.
    int indexOf(const QString &name)
    {
        for (size_t i = 0; i < frame->UsersList.size(); ++i)
            if (frame->UsersList[i]->name == name)
                return int(i);
        return -1;
    }
    // A finger on the item (on its delete button when asked).
    void tap(int index, bool onDelete = false)
    {
        QWidget *vp = frame->UsersListView->viewport();
        // Assumes rows 80 pixels high and a list that is not scrolled: index 2 gives y = 200, the
        // middle of the row from 160 to 240. The delete button is hit 40 pixels from the right
        // edge, the item itself at x = 100. A change of row height or button place has to be
        // followed here.
        const int y = index * 80 + 40;
        const QPoint at(onDelete ? vp->width() - 40 : 100, y);
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
        // Runs the event loop for a moment after the release, so that work the tap leaves to
        // timers or posted events is done before the caller looks for a dialog or a changed page.
        QTest::qWait(80);
        settle();
    }
    // The input dialogs of the editor are of the same class, so the tests use this for names,
    // cards and INN as well as for passwords. It is null when no such dialog is open.
    TMyInputQuery *passwordDialog() { return topDialog<TMyInputQuery>(host.get()); }
    // Logs in past the frame, so onSetActiveUser is not raised and Calls stays as it was. It needs
    // no addUser first: loading the list from an empty table creates an administrator. The ASSERT
    // leaves only this helper, not the test that called it.
    void loginAdmin()
    {
        TUserList list;
        users->LoadUsersList(list);
        for (auto &u : list)
            if (u->admin)
                users->SetUser(*u);
        ASSERT_TRUE(UserIsAdmin());
    }
    QString loggedIn() { return users->User.name; }

    std::unique_ptr<HostForm> host;
    TUsersFrame *frame = nullptr;
};

TEST_P(UsersFrameTest, NoRightsBeforeALoginAndTheDefaultUser)
{
    struct Case {
        const char *title;
        QString adminPassword;   // null: none
        bool withCashier;
        bool loggedIn;
    };
    // SelectDefaultUser may log in by itself only when there is nothing to choose and nothing to
    // ask. A password in the second case, or a second user in the third, is enough to leave nobody
    // logged in.
    const Case cases[] = {
        {"one user without password", QString(), false, true},
        {"one user with a password", "4321", false, false},
        {"two users", QString(), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        users->DeleteAllUsers();
        // The first case ends with the administrator logged in, so the active user is cleared as
        // well as the table. Otherwise his rights would carry over and the checks of the next case
        // would fail.
        users->User.SetAllRights(false);
        users->User.name.clear();
        host->Calls = 0;
        addUser("Администратор", c.adminPassword, QString(), true);
        if (c.withCashier)
            addUser("Кассир", QString());
        EXPECT_FALSE(UserHasRight(&TUser::XReport));
        frame->FillUsersList(false);
        ASSERT_EQ(frame->UsersListView->ItemCount(), c.withCashier ? 2 : 1);
        TListViewItem *first = frame->UsersListView->Items().Item(0);
        EXPECT_EQ(first->Data("NameText").toString(), "Администратор");
        EXPECT_EQ(first->Data("AdminText").toString(), "Администратор");
        // In login mode the delete button exists on the item but is hidden, and the add button
        // below is hidden too. The administrator test checks the opposite.
        EXPECT_FALSE(first->Find<TListItemTextButton>("DeleteImage")->Visible);
        EXPECT_EQ(frame->UsersListView->ItemIndex(), 0);
        EXPECT_FALSE(frame->AddUserButton->isVisible());
        frame->SelectDefaultUser();
        EXPECT_EQ(host->Calls, c.loggedIn ? 1 : 0);
        // The administrator is the only user that the default login could pick here, so being
        // administrator and being logged in must agree.
        EXPECT_EQ(UserIsAdmin(), c.loggedIn);
    }
}

TEST_P(UsersFrameTest, PasswordLoginStoresOnlyAHashAndLogsNoSecret)
{
    settings->options().WriteString("PARTNER", "SuperPass", "Inzh-7731");
    const int cod = addUser("Кассир Петрова", QString());
    // A value of an older database: in the clear.
    users->KassaDatabase.exec("update Users set Pass = '1234' where Cod = :Cod", {{"Cod", cod}});
    // Filled after the update, so the records held by the frame carry the clear-text value that
    // the login has to compare with.
    frame->FillUsersList(false);
    const int index = indexOf("Кассир Петрова");
    ASSERT_GE(index, 0);

    tap(index);
    TMyInputQuery *dialog = passwordDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPrompt(0), "Введите пароль пользователя Кассир Петрова:");
    EXPECT_EQ(dialog->Edits[0]->echoMode(), QLineEdit::Password);
    typeText(dialog->Edits[0], "9999");
    press(dialog->Edits[0], Qt::Key_Return);
    settle();
    EXPECT_EQ(host->Calls, 0);   // wrong: nobody, and no message
    EXPECT_EQ(topDialog<TBaseDialogForm>(host.get()), nullptr);
    // A refused try must not touch the row: the old value is replaced only after the right
    // password.
    EXPECT_EQ(storedPass(cod), "1234");

    // The refused try closed its dialog, so the next attempt needs a new tap and a new dialog
    // pointer.
    tap(index);
    dialog = passwordDialog();
    ASSERT_NE(dialog, nullptr);
    typeText(dialog->Edits[0], "1234");
    press(dialog->Edits[0], Qt::Key_Return);
    settle();
    EXPECT_EQ(host->Calls, 1);
    EXPECT_EQ(loggedIn(), "Кассир Петрова");
    EXPECT_TRUE(UserHasRight(&TUser::XReport));
    EXPECT_FALSE(UserIsAdmin());   // the upgrade kept the stored rights
    // The successful login replaced the clear text with a salted hash. It is kept in a variable
    // because the log is searched for it at the end.
    const QString hash = storedPass(cod);
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();

    // The hash logs in again; the super password logs in any user.
    for (const char *typed : {"1234", "Inzh-7731"}) {
        tap(index);
        dialog = passwordDialog();
        ASSERT_NE(dialog, nullptr);
        typeText(dialog->Edits[0], typed);
        press(dialog->Edits[0], Qt::Key_Return);
        settle();
    }
    // One login with the clear-text value plus the two in the loop; the wrong password added
    // nothing.
    EXPECT_EQ(host->Calls, 3);

    // Read after all the attempts, so it covers the refused, the upgraded, the hashed and the
    // super password login. The name of the user has to be in the log, the typed values and the
    // hash must not.
    const QString log = dayLog();
    EXPECT_TRUE(log.contains("Смена пользователя: Кассир Петрова"));
    for (const QString &secret : {QString("1234"), QString("9999"), QString("Inzh-7731"), hash})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

TEST_P(UsersFrameTest, AnEmptySuperPasswordNeverOpensALogin)
{
    const int cod = addUser("Кассир", QString());
    // An old-style hash is written directly, since SetPassword would store the new form. The user
    // thus has a password of his own, 5678, which the last case types.
    users->KassaDatabase.exec("update Users set Pass = :P where Cod = :Cod",
                              {{"P", TextSHA1("5678")}, {"Cod", cod}});
    struct Case {
        bool securePass;
        QString super;
        QString typed;
        bool accepted;
    };
    // The super password is compared with regard to case: Inzh opens the login, inzh does not.
    // That pair and the one before it are each split over both SecurePass values or paired with
    // another refusal, and the last row shows that the user's own password works with no super
    // password in play.
    const Case cases[] = {
        {false, "", "", false},         {true, "", "", false},
        {false, "Inzh", "Inzh", true},  {true, "Inzh", "Inzh", true},
        {false, "Inzh", "inzh", false}, {true, "Inzh", "", false},
        {true, "", "5678", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + "/" + c.super.toStdString());
        settings->options().SecurePass = c.securePass;
        settings->options().WriteString("PARTNER", "SuperPass", c.super);
        host->Calls = 0;
        // The list is filled again on each pass, so the tap works with the row as the previous
        // case left it in the database.
        frame->FillUsersList(false);
        tap(indexOf("Кассир"));
        TMyInputQuery *dialog = passwordDialog();
        ASSERT_NE(dialog, nullptr);
        typeText(dialog->Edits[0], c.typed);
        press(dialog->Edits[0], Qt::Key_Return);
        settle();
        EXPECT_EQ(host->Calls, c.accepted ? 1 : 0);
    }
}

TEST_P(UsersFrameTest, CardNumbersAndKeysOnTheList)
{
    // The names are in alphabetical order and also in order of insertion, so rows 0, 1 and 2 are
    // known either way. Б-кассир has no password, which lets Enter log him in below without a
    // dialog.
    addUser("Администратор", "0000", QString(), true);
    addUser("Б-кассир", QString(), "7701");
    addUser("В-кассир", "1111", "7702");
    frame->FillUsersList(false);
    ASSERT_EQ(frame->UsersListView->ItemCount(), 3);
    QWidget *list = frame->UsersListView;

    typeText(list, "7702");   // a keyboard scanner: characters, then Enter
    press(list, Qt::Key_Return);
    EXPECT_EQ(host->Calls, 1);
    EXPECT_EQ(loggedIn(), "В-кассир");   // a card needs no password
    // 0000 is the administrator's password, not a card number. Typed on the list it must not log
    // anybody in, and Enter must still empty InputText, or the next scan would be appended to it.
    typeText(list, "0000");
    press(list, Qt::Key_Return);
    EXPECT_EQ(host->Calls, 1);
    EXPECT_TRUE(frame->InputText.isEmpty());

    press(list, Qt::Key_End);
    EXPECT_EQ(frame->UsersListView->ItemIndex(), 2);
    // The selection wraps at both ends: Down from row 2 goes to 0, and Up from 0 goes back to 2.
    press(list, Qt::Key_Down);
    EXPECT_EQ(frame->UsersListView->ItemIndex(), 0);
    press(list, Qt::Key_Up);
    EXPECT_EQ(frame->UsersListView->ItemIndex(), 2);
    press(list, Qt::Key_Home);
    press(list, Qt::Key_Down);
    EXPECT_EQ(frame->UsersListView->ItemIndex(), 1);
    press(list, Qt::Key_Return);   // nothing typed: the selected user
    EXPECT_EQ(host->Calls, 2);
    EXPECT_EQ(loggedIn(), "Б-кассир");

    users->DeleteAllUsers();
    // With the table emptied, filling the list creates an administrator again, hence one row and
    // not none. Down then wraps from row 0 to itself.
    frame->FillUsersList(false);
    ASSERT_EQ(frame->UsersListView->ItemCount(), 1);
    press(list, Qt::Key_Down);
    EXPECT_EQ(frame->UsersListView->ItemIndex(), 0);
}

TEST_P(UsersFrameTest, AdministratorModeNeedsAnAdministrator)
{
    addUser("Кассир", QString());
    // Asking for administrator mode is not enough: without a logged-in administrator the frame
    // stays in login mode.
    frame->FillUsersList(true);   // nobody logged in
    EXPECT_FALSE(frame->inEditUser);
    EXPECT_FALSE(frame->AddUserButton->isVisible());
    const int before = userCount();
    // The add button is hidden, so the handlers are called directly. They have to refuse by
    // themselves, not rely on the button being out of reach.
    frame->AddUserButtonClick();
    frame->SaveUserButtonClick();
    EXPECT_EQ(frame->UsersTabControl->currentWidget(), frame->UsersListTabItem);
    EXPECT_EQ(userCount(), before);
}

// A user the database refuses to store: the editor says why and keeps
// what was typed.
TEST_P(UsersFrameTest, ARefusedUserSaveSaysWhyAndKeepsTheEditor)
{
    // The login has to come before FillUsersList(true), which grants administrator mode according
    // to the user who is active at that moment.
    loginAdmin();
    frame->FillUsersList(true);
    frame->AddUserButton->click();
    frame->UserNameEdit->setText("Кассир Петрова");
    // Writes are refused only from here on, because loginAdmin may itself have to insert the
    // administrator into Users.
    kit::RefuseWrites(conn(), "Users");
    // Set up before the click, so the answer is ready when saving asks for it. Exactly one message
    // is expected, holding both this heading and the reason given by the database.
    kit::ScriptedInteraction script({kit::ScriptedInteraction::message("Ошибка сохранения: ")});
    frame->SaveUserButton->click();
    settle();
    ASSERT_EQ(script.AskedSoFar().size(), 1);
    EXPECT_TRUE(script.AskedSoFar()[0].text.contains(kit::RefusedWriteText));
    EXPECT_EQ(frame->UsersTabControl->currentWidget(), frame->AddUserTabItem);
    EXPECT_EQ(frame->UserNameEdit->text(), "Кассир Петрова");
}

TEST_P(UsersFrameTest, AdministratorAddsEditsAndDeletesUsers)
{
    EXPECT_EQ(frame->UsersHeaderLabel->text(), "Имя пользователя:");   // before any page change
    loginAdmin();
    // Turns on the minimum password length that the save further down runs into.
    settings->options().SecurePass = true;
    frame->FillUsersList(true);
    EXPECT_TRUE(frame->AddUserButton->isVisible());
    EXPECT_EQ(frame->AddUserButton->text(), "Новый пользователь");
    EXPECT_TRUE(frame->UsersListView->Items().Item(0)->Find<TListItemTextButton>("DeleteImage")->Visible);

    frame->AddUserButton->click();
    EXPECT_EQ(frame->UsersTabControl->currentWidget(), frame->AddUserTabItem);
    EXPECT_EQ(frame->UsersHeaderLabel->text(), "Редактирование пользователя");
    EXPECT_TRUE(frame->SaveUserButton->isVisible());
    // Captions are compared as a list, so order counts, and so do the leading and doubled spaces
    // inside them. There are 29 rows: five entry fields and 24 switches. A new right needs its
    // caption at the right place here.
    QStringList rows;
    for (const auto &r : frame->EditorRows())
        rows << r.text;
    const QStringList expected{
        "Имя", "Наименование для ФР", "Пароль", "Код карты пользователя", "ИНН кассира", "Администратор",
        "Доступ в ЕГАИС", "     Подтверждение накладных  ЕГАИС",
        "     Подтверждение накладных ЕГАИС с расхождениями", "     Отклонение накладных  ЕГАИС",
        "     Корректировка остатков ЕГАИС", "Архив операций", "Остатки и склад", "Отображать остатки товаров",
        "Отчеты", "Создание новых товаров кассы", "Изменение товаров кассы",
        "Добавлять строки в чек по пробитым чекам", "Снятие Х-отчета", "Снятие Z-отчета", "Отложенные чеки",
        "    Редактирование отложенных чеков", "Чеки возврата", "Чеки коррекции", "Внесение денег", "Изъятие денег",
        "Удаление строк из чека", "Отмена чека", "Применение ручных скидок"};
    EXPECT_EQ(rows, expected);
    for (const auto &r : frame->EditorRows())
        if (auto *sw = qobject_cast<QCheckBox *>(r.control))
            EXPECT_FALSE(sw->isChecked()) << r.text.toStdString();   // a new user has no rights
    EXPECT_EQ(frame->UserPassEdit->echoMode(), QLineEdit::Password);

    frame->UserNameEdit->setText("Кассир Сидорова");
    frame->SwitchOf(&TUser::ZReport)->setChecked(true);
    // The password through its input dialog, too short while SecurePass is on.
    frame->PassEnterButton->click();
    TMyInputQuery *input = passwordDialog();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetPrompt(0), "Введите пароль:");
    // Five characters, one short of the six required while SecurePass is on. The dialog accepts
    // them; the length is checked only on saving.
    typeText(input->Edits[0], "12345");
    press(input->Edits[0], Qt::Key_Return);
    settle();
    const int before = userCount();
    QString shown;
    // The handler is registered before the click that brings the message up, and it also closes it
    // with OK. The text is copied out and compared after the message has gone.
    whenShown<TMessageDialogForm>(host.get(), [&](TMessageDialogForm *message) {
        shown = message->Title->text();
        message->bOk->click();
    });
    frame->SaveUserButton->click();
    settle();
    EXPECT_EQ(shown, "Длина пароля должна быть не менее 6 символов");
    EXPECT_EQ(userCount(), before);

    // The editor is still open after the refused save, so the password is corrected in place.
    // 123456 has exactly six characters, the shortest length allowed.
    frame->UserPassEdit->setText("123456");
    frame->SaveUserButton->click();
    settle();
    EXPECT_EQ(userCount(), before + 1);
    EXPECT_EQ(frame->UsersTabControl->currentWidget(), frame->UsersListTabItem);
    const int index = indexOf("Кассир Сидорова");
    ASSERT_GE(index, 0);
    const int cod = frame->UsersList[size_t(index)]->Cod;
    const QString hash = storedPass(cod);
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_NE(hash, "123456");

    // Edited and saved without retyping: the login still works.
    tap(index);
    EXPECT_EQ(frame->UsersTabControl->currentWidget(), frame->AddUserTabItem);
    EXPECT_TRUE(frame->UserPassEdit->text().isEmpty());   // the stored value is never shown
    EXPECT_TRUE(frame->SwitchOf(&TUser::ZReport)->isChecked());
    EXPECT_FALSE(frame->SwitchOf(&TUser::XReport)->isChecked());
    frame->CardNumberEdit->setText("5500");
    frame->SaveUserButton->click();
    settle();
    // A password field left blank means the password is unchanged. Hashing again would give
    // another text even for the same password because of the salt, so equality shows the stored
    // value was left alone.
    EXPECT_EQ(storedPass(cod), hash);
    TUser saved;
    // LoadUser searches by card number, so finding 5500 also shows that the edited card was saved.
    ASSERT_TRUE(users->LoadUser("5500", saved));
    EXPECT_TRUE(saved.CheckPassword("123456"));

    // Deleting asks first; Cancel keeps the user.
    const int count = userCount();
    const QString question = "Удалить пользователя Кассир Сидорова";
    // Registered before the tap, which runs the event loop itself and so returns only after the
    // question has been answered.
    whenShown<TMessageDialogForm>(host.get(), [&](TMessageDialogForm *d) {
        EXPECT_EQ(d->Title->text(), question);
        d->bCancel->click();
    });
    tap(indexOf("Кассир Сидорова"), true);
    EXPECT_EQ(userCount(), count);
    whenShown<TMessageDialogForm>(host.get(), [](TMessageDialogForm *d) { d->bOk->click(); });
    tap(indexOf("Кассир Сидорова"), true);
    EXPECT_EQ(userCount(), count - 1);
    EXPECT_EQ(indexOf("Кассир Сидорова"), -1);
    EXPECT_EQ(frame->UsersListView->ItemCount(), count - 1);

    // Back on the list leaves the administrator mode through the handler.
    const int calls = host->Calls;
    frame->UsersBackButton->click();
    EXPECT_EQ(host->Calls, calls + 1);
}

// The user editor: each "ВК" beside a field asks for it under its prompt and
// fills the field, each right's switch is under its caption and stored into
// its own right, the administrator's among them.
TEST_P(UsersFrameTest, EachEditorControlFillsOrStoresItsOwnField)
{
    loginAdmin();
    frame->FillUsersList(true);
    ASSERT_TRUE(frame->AddUserButton->isVisible());
    frame->AddUserButton->click();
    ASSERT_EQ(frame->UsersTabControl->currentWidget(), frame->AddUserTabItem);
    frame->UserNameEdit->setText("Кассир Орлова");
    // Each row ties a button to the field it must fill. The typed values all differ, so a button
    // wired to a neighbour's field is noticed. CardNumberEdit gets 7700, by which the saved user
    // is found later.
    const struct InputRow {
        QPushButton *button;
        QLineEdit *edit;
        const char *prompt;
        const char *typed;
    } inputs[] = {
        {frame->Button3, frame->NameForRFEdit, "Введите наименование для ФР:", "Орлова А."},
        {frame->PassEnterButton, frame->UserPassEdit, "Введите пароль:", "654321"},
        {frame->CardEnterButton, frame->CardNumberEdit, "Введите номер карты:", "7700"},
        {frame->INNChoiseButton, frame->INNEdit, "Введите ИНН кассира:", "500100732259"},
    };
    for (const InputRow &r : inputs) {
        SCOPED_TRACE(r.prompt);
        ASSERT_TRUE(r.button->isVisible());
        EXPECT_EQ(r.button->text(), "ВК");
        r.button->click();
        TMyInputQuery *input = passwordDialog();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->GetPrompt(0), QString::fromUtf8(r.prompt));
        // Compares two conditions: the input is masked exactly when it is meant for the password
        // field, and the other three show what is typed.
        EXPECT_EQ(input->Edits[0]->echoMode() == QLineEdit::Password, r.edit == frame->UserPassEdit);
        typeText(input->Edits[0], QString::fromUtf8(r.typed));
        press(input->Edits[0], Qt::Key_Return);
        settle();
        EXPECT_EQ(r.edit->text(), QString::fromUtf8(r.typed));
    }

    // The pointer to member serves twice: SwitchOf finds the check box by it before saving, and
    // the same pointer reads the loaded record afterwards.
    const struct RightRow {
        const char *caption;
        bool TUser::*right;
    } rights[] = {
        {"Администратор", &TUser::admin},
        {"Доступ в ЕГАИС", &TUser::UseEGAIS},
        {"     Подтверждение накладных  ЕГАИС", &TUser::AcceptEGAISTTN},
        {"     Подтверждение накладных ЕГАИС с расхождениями", &TUser::AcceptDifferencesEGAISTTN},
        {"     Отклонение накладных  ЕГАИС", &TUser::DeAcceptEGAISTTN},
        {"     Корректировка остатков ЕГАИС", &TUser::RestsChangeEGAIS},
        {"Архив операций", &TUser::CheckArhiv},
        {"Остатки и склад", &TUser::Rests},
        {"Отображать остатки товаров", &TUser::ShowRests},
        {"Отчеты", &TUser::Reports},
        {"Создание новых товаров кассы", &TUser::addProduct},
        {"Изменение товаров кассы", &TUser::EditProduct},
        {"Добавлять строки в чек по пробитым чекам", &TUser::addFromCheck},
        {"Снятие Х-отчета", &TUser::XReport},
        {"Снятие Z-отчета", &TUser::ZReport},
        {"Отложенные чеки", &TUser::LayOffCheck},
        {"    Редактирование отложенных чеков", &TUser::LayOffEdit},
        {"Чеки возврата", &TUser::ReturnCheck},
        {"Чеки коррекции", &TUser::CorrectionCheck},
        {"Внесение денег", &TUser::CashInCome},
        {"Изъятие денег", &TUser::CashOutCome},
        {"Удаление строк из чека", &TUser::DeleteRows},
        {"Отмена чека", &TUser::CancelCheck},
        {"Применение ручных скидок", &TUser::ManualDiscount},
    };
    // Every other right on, so a switch stored into a neighbour's right shows.
    for (size_t i = 0; i < std::size(rights); ++i) {
        const RightRow &r = rights[i];
        SCOPED_TRACE(r.caption);
        QCheckBox *sw = frame->SwitchOf(r.right);
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->text(), QString::fromUtf8(r.caption));
        // Stays null if no row has this caption, which then fails the comparison. The check box
        // found through the right and the one shown beside the caption have to be the same widget.
        QWidget *rowControl = nullptr;
        for (const auto &row : frame->EditorRows())
            if (row.text == QString::fromUtf8(r.caption))
                rowControl = row.control;
        EXPECT_EQ(rowControl, sw);
        // Even positions are on, odd ones off: admin on, UseEGAIS off, AcceptEGAISTTN on. Because
        // admin is on, the odd rights reading back false also show that saving an administrator
        // does not switch on his other rights.
        sw->setChecked(i % 2 == 0);
    }
    ASSERT_TRUE(frame->SaveUserButton->isVisible());
    EXPECT_EQ(frame->SaveUserButton->text(), "Сохранить");
    frame->SaveUserButton->click();
    settle();
    EXPECT_EQ(frame->UsersTabControl->currentWidget(), frame->UsersListTabItem);
    TUser saved;
    ASSERT_TRUE(users->LoadUser("7700", saved));
    users->LoadUserOptions(saved);   // the rights and the INN are kept with the options
    EXPECT_EQ(saved.name, "Кассир Орлова");
    EXPECT_EQ(saved.NameForFR, "Орлова А.");
    EXPECT_EQ(saved.INN, "500100732259");
    EXPECT_TRUE(saved.CheckPassword("654321"));
    for (size_t i = 0; i < std::size(rights); ++i)
        EXPECT_EQ(saved.*rights[i].right, i % 2 == 0) << rights[i].caption;
}

MIRVALT_DB_TEST_SUITE(UsersFrameTest);

} // namespace
