#include "catalog/ui/usersframe.h"

#include "core/userinteraction.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/userlogin.h"
#include "catalog/userrights.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/myinputquery.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "program/maindatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listitemtextbutton.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 48;

struct SwitchRow {
    const char *header;   // a group header before the row, or nil
    const char *text;
    bool TUser::*field;
};

// After "Администратор", in screen order.
const SwitchRow rightRows[] = {
    {"Доступ к функциям", "Доступ в ЕГАИС", &TUser::UseEGAIS},
    {nullptr, "     Подтверждение накладных  ЕГАИС", &TUser::AcceptEGAISTTN},
    {nullptr, "     Подтверждение накладных ЕГАИС с расхождениями", &TUser::AcceptDifferencesEGAISTTN},
    {nullptr, "     Отклонение накладных  ЕГАИС", &TUser::DeAcceptEGAISTTN},
    {nullptr, "     Корректировка остатков ЕГАИС", &TUser::RestsChangeEGAIS},
    {nullptr, "Архив операций", &TUser::CheckArhiv},
    {nullptr, "Остатки и склад", &TUser::Rests},
    {nullptr, "Отображать остатки товаров", &TUser::ShowRests},
    {nullptr, "Отчеты", &TUser::Reports},
    {"Права на операции", "Создание новых товаров кассы", &TUser::addProduct},
    {nullptr, "Изменение товаров кассы", &TUser::EditProduct},
    {nullptr, "Добавлять строки в чек по пробитым чекам", &TUser::addFromCheck},
    {nullptr, "Снятие Х-отчета", &TUser::XReport},
    {nullptr, "Снятие Z-отчета", &TUser::ZReport},
    {nullptr, "Отложенные чеки", &TUser::LayOffCheck},
    {nullptr, "    Редактирование отложенных чеков", &TUser::LayOffEdit},
    {nullptr, "Чеки возврата", &TUser::ReturnCheck},
    {nullptr, "Чеки коррекции", &TUser::CorrectionCheck},
    {nullptr, "Внесение денег", &TUser::CashInCome},
    {nullptr, "Изъятие денег", &TUser::CashOutCome},
    {nullptr, "Удаление строк из чека", &TUser::DeleteRows},
    {nullptr, "Отмена чека", &TUser::CancelCheck},
    {nullptr, "Применение ручных скидок", &TUser::ManualDiscount},
};

QPushButton *touchButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(RowHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

} // namespace

TUsersFrame::TUsersFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("UsersFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    UsersToolBar = new TToolBar(this);
    UsersHeaderLabel = UsersToolBar->HeaderLabel;
    UsersHeaderLabel->setText(QStringLiteral("Имя пользователя:"));
    UsersBackButton = UsersToolBar->AddButton(QStringLiteral("Назад"), TToolBar::TSide::Left, QStringLiteral("UsersBackButton"));
    AddUserButton = UsersToolBar->AddButton(QStringLiteral("Новый пользователь"), TToolBar::TSide::Right,
                                            QStringLiteral("AddUserButton"));
    SaveUserButton = UsersToolBar->AddButton(QStringLiteral("Сохранить"), TToolBar::TSide::Right,
                                             QStringLiteral("SaveUserButton"));
    SaveUserButton->setProperty("role", QStringLiteral("ok"));
    layout->addWidget(UsersToolBar);

    UsersTabControl = new QStackedWidget(this);
    UsersListTabItem = new QWidget(UsersTabControl);
    auto *listLayout = new QVBoxLayout(UsersListTabItem);
    listLayout->setContentsMargins(0, 0, 0, 0);
    UsersListView = new TListView(UsersListTabItem);
    UsersListView->setObjectName(QStringLiteral("UsersListView"));
    UsersListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    UsersListView->ItemAppearance().SetItemHeight(80);
    UsersListView->ItemAppearance().Clear();
    TListItemText *name = UsersListView->ItemAppearance().AddText(QStringLiteral("NameText"));
    name->PlaceOffset = QPointF(10, 0);
    name->Height = 50;
    name->Font = UsersListView->font();
    name->Font.setPointSize(TextPointSize(TTextRole::Title));
    name->Trimming = TTextTrimming::Character;
    TListItemText *admin = UsersListView->ItemAppearance().AddText(QStringLiteral("AdminText"));
    admin->PlaceOffset = QPointF(10, 48);
    admin->Height = 28;
    admin->Font = UsersListView->font();
    admin->Font.setPointSize(TextPointSize(TTextRole::Caption));
    TListItemTextButton *del = UsersListView->ItemAppearance().AddTextButton(QStringLiteral("DeleteImage"));
    del->Width = 120;
    del->Height = 56;
    del->Align = TListItemAlign::Trailing;
    del->VertAlign = TListItemAlign::Center;
    del->Font = UsersListView->font();
    del->Font.setPointSize(TextPointSize(TTextRole::Body));
    del->Text = QStringLiteral("Удалить");
    del->Visible = false;
    listLayout->addWidget(UsersListView);
    UsersTabControl->addWidget(UsersListTabItem);

    AddUserTabItem = new QWidget(UsersTabControl);
    UsersTabControl->addWidget(AddUserTabItem);
    layout->addWidget(UsersTabControl, 1);
    buildEditor();

    UsersListView->OnItemClickEx = [this](QObject *, int index, const QPointF &, TListItemDrawable *object) {
        UsersListViewItemClick(index, object && object->Name == QLatin1String("DeleteImage"));
    };
    UsersListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        // The name leaves room for the delete button.
        if (auto *text = item->Find<TListItemText>(QStringLiteral("NameText")))
            text->Width = std::max(0, UsersListView->width() - 140);
    };
    new TKeyForwarder(UsersListView, [this](QKeyEvent *e) {
        return TKeyForwarder::Dispatch(e, [this](int &key, QChar &keyChar, Qt::KeyboardModifiers shift) {
            FrameKeyDown(key, keyChar, shift);
        });
    });
    connect(UsersBackButton, &QPushButton::clicked, this, [this] { UsersBackButtonClick(); });
    connect(AddUserButton, &QPushButton::clicked, this, [this] { AddUserButtonClick(); });
    connect(SaveUserButton, &QPushButton::clicked, this, [this] { SaveUserButtonClick(); });
    connect(UsersTabControl, &QStackedWidget::currentChanged, this, [this] { UsersTabControlChange(); });
    UsersTabControlChange();
    // The generic caption until the first page change.
    UsersHeaderLabel->setText(QStringLiteral("Имя пользователя:"));
    AddUserButton->hide();
    UsersBackButton->hide();
}

TUsersFrame::~TUsersFrame() = default;

void TUsersFrame::addHeader(QVBoxLayout *layout, const QString &text)
{
    auto *label = new QLabel(text, AddUserTabItem);
    SetTextRole(label, TTextRole::Title, true);
    label->setContentsMargins(0, 12, 0, 4);
    layout->addWidget(label);
}

QLineEdit *TUsersFrame::addEditRow(QVBoxLayout *layout, const QString &text, QPushButton *&button, const QString &prompt)
{
    auto *row = new QWidget(layout->parentWidget());
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, row);
    SetTextRole(label, TTextRole::Body);
    label->setMinimumWidth(260);
    auto *edit = new QLineEdit(row);
    edit->setMinimumHeight(RowHeight);
    SetTextRole(edit, TTextRole::Body);
    button = touchButton(QStringLiteral("ВК"), row);
    button->setMinimumWidth(64);
    h->addWidget(label);
    h->addWidget(edit, 1);
    h->addWidget(button);
    layout->addWidget(row);
    m_rows.push_back({text, edit});
    if (prompt.isEmpty())
        connect(button, &QPushButton::clicked, this, [this] { TMainDataModule::ShowVK(this); });
    else
        connect(button, &QPushButton::clicked, this, [this, edit, prompt] { inputInto(edit, prompt, edit == UserPassEdit); });
    return edit;
}

void TUsersFrame::buildEditor()
{
    auto *outer = new QVBoxLayout(AddUserTabItem);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(AddUserTabItem);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget(scroll);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(6);

    UserNameEdit = addEditRow(layout, QStringLiteral("Имя"), VKButton, QString());
    NameForRFEdit = addEditRow(layout, QStringLiteral("Наименование для ФР"), Button3,
                               QStringLiteral("Введите наименование для ФР:"));
    addHeader(layout, QStringLiteral("Авторизация"));
    UserPassEdit = addEditRow(layout, QStringLiteral("Пароль"), PassEnterButton, QStringLiteral("Введите пароль:"));
    // Always masked, and never filled with the stored value.
    UserPassEdit->setEchoMode(QLineEdit::Password);
    connect(UserPassEdit, &QLineEdit::textEdited, this, [this] { m_passEdited = true; });
    CardNumberEdit = addEditRow(layout, QStringLiteral("Код карты пользователя"), CardEnterButton,
                                QStringLiteral("Введите номер карты:"));
    addHeader(layout, QStringLiteral("Параметры пользователя"));
    INNEdit = addEditRow(layout, QStringLiteral("ИНН кассира"), INNChoiseButton, QStringLiteral("Введите ИНН кассира:"));

    auto addSwitch = [&](const QString &text, bool TUser::*field) {
        auto *sw = new QCheckBox(text, box);
        sw->setMinimumHeight(RowHeight);
        SetTextRole(sw, TTextRole::Body);
        layout->addWidget(sw);
        m_rows.push_back({text, sw});
        m_switches.emplace_back(field, sw);
        return sw;
    };
    AdminSwitch = addSwitch(QStringLiteral("Администратор"), &TUser::admin);
    for (const SwitchRow &r : rightRows) {
        if (r.header)
            addHeader(layout, QString::fromUtf8(r.header));
        addSwitch(QString::fromUtf8(r.text), r.field);
    }
    layout->addStretch(1);
    scroll->setWidget(box);
    outer->addWidget(scroll);
}

QCheckBox *TUsersFrame::SwitchOf(bool TUser::*right) const
{
    for (const auto &[field, sw] : m_switches)
        if (field == right)
            return sw;
    return nullptr;
}

bool TUsersFrame::refuseWithoutAdmin(const char *what)
{
    if (UserIsAdmin())
        return false;
    Log().Warn(QStringLiteral("Пользователи: нет прав администратора (%1)").arg(QLatin1String(what)));
    return true;
}

void TUsersFrame::FillUsersList(bool AdminMode)
{
    UsersTabControl->setCurrentWidget(UsersListTabItem);
    UsersListView->ItemsClearTrue();
    inEditUser = AdminMode && UserIsAdmin();
    AddUserButton->setVisible(inEditUser);
    UsersBackButton->setVisible(inEditUser);
    DBUsersDataModule->LoadUsersList(UsersList);
    UsersListView->BeginUpdate();
    for (const auto &user : UsersList) {
        TListViewItem *item = UsersListView->Items().Add();
        item->Tag = user->Cod;
        item->SetText(user->name);
        item->SetData(QStringLiteral("NameText"), user->name);
        item->SetData(QStringLiteral("AdminText"), user->admin ? QStringLiteral("Администратор") : QString());
        if (auto *del = item->Find<TListItemTextButton>(QStringLiteral("DeleteImage")))
            del->Visible = inEditUser;
    }
    UsersListView->EndUpdate();
    SaveUserButton->hide();
    UsersListView->setFocus(Qt::OtherFocusReason);
    if (!UsersList.empty())
        selectItem(0);
}

void TUsersFrame::SelectDefaultUser()
{
    if (UsersList.size() == 1 && TUserLogin::HasNoPassword(*UsersList.front()))
        SetActiveUser(*UsersList.front());
}

int TUsersFrame::selectedIndex() const
{
    return UsersListView->ItemIndex();
}

void TUsersFrame::selectItem(int index)
{
    UsersListView->SetItemIndex(index);
}

void TUsersFrame::UsersListViewItemClick(int index, bool onDelete)
{
    if (index < 0 || index >= int(UsersList.size()))
        return;
    TUser &user = *UsersList[size_t(index)];
    if (inEditUser) {
        if (refuseWithoutAdmin("удаление или изменение"))
            return;
        if (onDelete) {
            if (ShowOkCancelDialogModal(QStringLiteral("Удалить пользователя ") + user.name, GetParentForm(this))) {
                if (refuseWithoutAdmin("удаление"))
                    return;
                try {
                    DBUsersDataModule->DeleteUser(user.Cod);
                } catch (const std::exception &e) {
                    ShowFailure(QStringLiteral("Ошибка удаления: "), e, QStringLiteral("DeleteUser"));
                    return;
                }
                FillUsersList(true);
            }
            return;
        }
        EditUser(user);
        return;
    }
    if (TUserLogin::HasNoPassword(user))
        SetActiveUser(user);
    else
        askPassword(user);
}

void TUsersFrame::askPassword(TUser &User)
{
    const int cod = User.Cod;
    auto *dialog = new TMyInputQuery({QStringLiteral("Введите пароль пользователя ") + User.name + u':'}, {QString()},
                                     GetParentForm(this), TProc());
    dialog->Edits[0]->setEchoMode(QLineEdit::Password);
    dialog->OKProc = [this, dialog, cod] {
        const QString typed = dialog->GetValue(0);
        // The list may have been reloaded meanwhile: find the user again.
        for (const auto &u : UsersList)
            if (u->Cod == cod) {
                if (TUserLogin::CheckLogin(*DBUsersDataModule, *u, typed))
                    SetActiveUser(*u);
                return;
            }
    };
    dialog->ShowDialog();
}

void TUsersFrame::SetActiveUser(TUser &User)
{
    Log().Info(QStringLiteral("Смена пользователя: ") + User.name);
    DBUsersDataModule->SetUser(User);
    if (onSetActiveUser)
        onSetActiveUser(nullptr);
}

void TUsersFrame::onUserCardReaded(const QString &CardNumber)
{
    TUser user;
    user.SetAllRights(false);
    if (DBUsersDataModule->LoadUser(CardNumber, user))
        SetActiveUser(user);
}

void TUsersFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (UsersTabControl->currentWidget() != UsersListTabItem)
        return;
    const int count = UsersListView->ItemCount();
    const int index = selectedIndex();
    if (key == 0 && !keyChar.isNull()) {
        InputText += keyChar;
        return;
    }
    switch (key) {
    case vk::Return: {
        const QString typed = InputText;
        InputText.clear();
        if (!typed.isEmpty())
            onUserCardReaded(typed);
        else if (index >= 0)
            UsersListViewItemClick(index, false);
        break;
    }
    case vk::Up:
        InputText.clear();
        if (count > 0)
            selectItem(index <= 0 ? count - 1 : index - 1);
        break;
    case vk::Down:
        InputText.clear();
        if (index < 0 && count > 0)
            selectItem(0);
        else if (index + 1 < count)
            selectItem(index + 1);
        else if (count >= 2)
            selectItem(0);
        break;
    case vk::Home:
    case vk::End:
        InputText.clear();
        if (count >= 2)
            selectItem(key == vk::Home ? 0 : count - 1);
        break;
    case vk::Escape:
    case vk::HardwareBack:
        InputText.clear();
        UsersBackButtonClick();
        break;
    default:
        break;
    }
}

void TUsersFrame::UsersBackButtonClick()
{
    if (UsersTabControl->currentWidget() == AddUserTabItem) {
        UsersTabControl->setCurrentWidget(UsersListTabItem);
        return;
    }
    if (!inEditUser) {
        if (onCloseMainForm)
            onCloseMainForm();
        return;
    }
    if (onSetActiveUser)
        onSetActiveUser(nullptr);
}

void TUsersFrame::AddUserButtonClick()
{
    if (refuseWithoutAdmin("новый пользователь"))
        return;
    // A new user starts without rights; the administrator gives them.
    TUser user;
    user.SetAllRights(false);
    EditUser(user);
}

void TUsersFrame::EditUser(TUser &User)
{
    if (refuseWithoutAdmin("изменение"))
        return;
    const bool isNew = User.Cod == 0;
    EditedUser.Assign(User);
    EditedUser.Cod = User.Cod;
    if (!isNew)
        DBUsersDataModule->LoadUserOptions(EditedUser);
    UserNameEdit->setText(EditedUser.name);
    UserPassEdit->clear();
    UserPassEdit->setPlaceholderText(isNew || TUserLogin::HasNoPassword(EditedUser) ? QString()
                                                                                     : QStringLiteral("••••••"));
    // A new user's password is whatever the field holds when saved.
    m_passEdited = isNew;
    NameForRFEdit->setText(EditedUser.NameForFR);
    CardNumberEdit->setText(EditedUser.CardNumber);
    INNEdit->setText(EditedUser.INN);
    for (const auto &[field, sw] : m_switches)
        sw->setChecked(EditedUser.*field);
    UsersTabControl->setCurrentWidget(AddUserTabItem);
}

void TUsersFrame::SaveUserButtonClick()
{
    if (refuseWithoutAdmin("сохранение"))
        return;
    const QString password = UserPassEdit->text();
    if (m_passEdited) {
        const QString refusal = TUserLogin::CheckNewPassword(password);
        if (!refusal.isEmpty()) {
            ShowMessageDialog(refusal, GetParentForm(this));
            UserPassEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        EditedUser.SetPassword(password);
    }
    EditedUser.name = UserNameEdit->text();
    EditedUser.INN = INNEdit->text();
    EditedUser.CardNumber = CardNumberEdit->text();
    EditedUser.NameForFR = NameForRFEdit->text();
    for (const auto &[field, sw] : m_switches)
        EditedUser.*field = sw->isChecked();
    try {
        DBUsersDataModule->SaveUser(EditedUser);
    } catch (const std::exception &e) {
        // The editor stays open with what was typed.
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("SaveUser"));
        return;
    }
    m_passEdited = false;
    FillUsersList(true);
}

void TUsersFrame::UsersTabControlChange()
{
    const bool editor = UsersTabControl->currentWidget() == AddUserTabItem;
    SaveUserButton->setVisible(editor);
    AddUserButton->setVisible(!editor && inEditUser);
    UsersHeaderLabel->setText(editor ? QStringLiteral("Редактирование пользователя")
                                     : QStringLiteral("Укажите имя пользователя:"));
}

void TUsersFrame::inputInto(QLineEdit *edit, const QString &prompt, bool masked)
{
    auto *dialog = new TMyInputQuery({prompt}, {QString()}, GetParentForm(this), TProc());
    if (masked)
        dialog->Edits[0]->setEchoMode(QLineEdit::Password);
    dialog->OKProc = [this, dialog, edit] {
        edit->setText(dialog->GetValue(0));
        if (edit == UserPassEdit)
            m_passEdited = true;
    };
    dialog->ShowDialog();
}
