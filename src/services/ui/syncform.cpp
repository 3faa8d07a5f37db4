/*
 * Lets the user enter a cloud login, start a sync, register an account or ask for a password
 * reset. Two pages share one stacked widget: the login page and the registration page, which also
 * serves the reset. The login travels through Options: the constructor reads it into the fields,
 * and storeLogin writes it back. The network work sits behind StartSync, Cloud and RestorePass,
 * which the constructor fills with defaults and which can be replaced afterwards.
 */
#include "services/ui/syncform.h"

#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "core/userinteraction.h"
#include "services/syncdatamodule.h"
#include "services/syncthread.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString Tag = QStringLiteral("TSyncForm");

// Like button() below, adds the widget to the layout at once, so the order of the calls in the
// constructor is the order on the page.
QLineEdit *edit(QWidget *page, QVBoxLayout *layout, const char *name, const QString &prompt)
{
    auto *e = new QLineEdit(page);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(prompt);
    e->setMinimumHeight(TBaseForm::TouchButtonHeight);
    layout->addWidget(e);
    return e;
}

QPushButton *button(QWidget *page, QVBoxLayout *layout, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, page);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    layout->addWidget(b);
    return b;
}
} // namespace

TSyncForm::TSyncForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("SyncForm"));
    setWindowTitle(QStringLiteral("Синхронизация"));
    HeaderLabel->setText(QStringLiteral("Синхронизация"));
    TabControl1 = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(TabControl1, 1);

    SyncTabItem = new QWidget(TabControl1);
    auto *sync = new QVBoxLayout(SyncTabItem);
    LoginEdit = edit(SyncTabItem, sync, "LoginEdit", QStringLiteral("Имя пользователя"));
    PassEdit = edit(SyncTabItem, sync, "PassEdit", QStringLiteral("Пароль"));
    PassEdit->setEchoMode(QLineEdit::Password);
    RegisterButton = button(SyncTabItem, sync, "RegisterButton", QStringLiteral("Регистрация"));
    StartedLayout = new QWidget(SyncTabItem);
    auto *started = new QVBoxLayout(StartedLayout);
    AniIndicator1 = new QProgressBar(StartedLayout);
    AniIndicator1->setRange(0, 0);
    AniIndicator1->hide();
    SyncStatusLabel = new QLabel(QStringLiteral("Синхронизация запущена. Вы можете продолжить работу"), StartedLayout);
    SyncStatusLabel->setWordWrap(true);
    started->addWidget(AniIndicator1);
    started->addWidget(SyncStatusLabel);
    // Hidden until StartSyncButtonClick starts a sync.
    StartedLayout->hide();
    sync->addWidget(StartedLayout);
    StartSyncButton = button(SyncTabItem, sync, "StartSyncButton", QStringLiteral("Запустить cинхронизацию"));
    Memo1 = new QPlainTextEdit(SyncTabItem);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Настройте программу один раз на любом из устройств и с помощью синхронизации "
                                       "получите эти настроки на всех ваших устройствах - Windows, Android."));
    sync->addWidget(Memo1, 1);

    NewUserTabItem = new QWidget(TabControl1);
    auto *user = new QVBoxLayout(NewUserTabItem);
    CreateUserEdit = edit(NewUserTabItem, user, "CreateUserEdit", QStringLiteral("Имя пользователя"));
    CreatePassEdit = edit(NewUserTabItem, user, "CreatePassEdit", QStringLiteral("Пароль"));
    CreatePassEdit->setEchoMode(QLineEdit::Password);
    EmailEdit = edit(NewUserTabItem, user, "EmailEdit", QStringLiteral("e-mail"));
    EmailEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    Label2 = new QLabel(QStringLiteral("не обязательно. нужен для восстановления пароля"), NewUserTabItem);
    user->addWidget(Label2);
    CreateUserButton = button(NewUserTabItem, user, "CreateUserButton", QStringLiteral("Зарегистрироваться"));
    RestoreButton = button(NewUserTabItem, user, "RestoreButton", QStringLiteral("Восстановить пароль"));
    user->addStretch(1);

    TabControl1->addWidget(SyncTabItem);
    TabControl1->addWidget(NewUserTabItem);
    TabControl1->setCurrentWidget(SyncTabItem);
    // The same two fields are written back by storeLogin, so closing the form without editing
    // stores the values that were read here.
    LoginEdit->setText(Options->SyncUser());
    PassEdit->setText(Options->SyncPass());

    // Takes no arguments: the login on the form reaches a sync only by way of Options.
    StartSync = [] { (new TSyncThread(true, false))->Start(); };
    // The pointer is copied once, when the form is built, and may be null; CreateUserButtonClick
    // then uses a client of its own.
    Cloud = SyncDataModule;
    // The client lives just for this call, so the reset does not touch the one in Cloud. An
    // exception from it passes through to RestoreButtonClick, which reports it.
    RestorePass = [](const QString &email) {
        TSyncDataModule client;
        client.RestorePass(email);
    };
    connect(RegisterButton, &QPushButton::clicked, this, &TSyncForm::RegisterButtonClick);
    connect(StartSyncButton, &QPushButton::clicked, this, &TSyncForm::StartSyncButtonClick);
    connect(CreateUserButton, &QPushButton::clicked, this, &TSyncForm::CreateUserButtonClick);
    connect(RestoreButton, &QPushButton::clicked, this, &TSyncForm::RestoreButtonClick);
    for (QLineEdit *e : {LoginEdit, PassEdit, CreateUserEdit, CreatePassEdit, EmailEdit})
        RouteKeysFrom(e);
}

void TSyncForm::RegisterButtonClick()
{
    TabControl1->setCurrentWidget(NewUserTabItem);
}

// On the registration page this only returns to the login page, and the typed text stays in its
// fields. From the login page it closes the form.
void TSyncForm::BackButtonClick()
{
    if (TabControl1->currentWidget() == SyncTabItem) {
        close();
        return;
    }
    TabControl1->setCurrentWidget(SyncTabItem);
}

// Writes both fields as they are, without checking or trimming them.
void TSyncForm::storeLogin()
{
    Options->SetSyncUser(LoginEdit->text());
    Options->SetSyncPass(PassEdit->text());
}

// Only the name is required here; an empty password does not stop the start.
void TSyncForm::StartSyncButtonClick()
{
    if (LoginEdit->text().isEmpty()) {
        LoginEdit->setFocus();
        return;
    }
    // Must come before StartSync, otherwise Options would still hold the login from before the
    // edit when the sync begins.
    storeLogin();
    StartedLayout->show();
    if (StartSync)
        StartSync();
}

// Needs a name and a password; the e-mail may be empty. The first empty field gets the focus and
// no request is made: with the name filled in and the password empty, the cursor lands in
// CreatePassEdit.
void TSyncForm::CreateUserButtonClick()
{
    for (QLineEdit *e : {CreateUserEdit, CreatePassEdit})
        if (e->text().isEmpty()) {
            e->setFocus();
            return;
        }
    // Declared outside the try block because cloud may refer to it for the rest of the method.
    TSyncDataModule fallback;
    TSyncDataModule &cloud = Cloud ? *Cloud : fallback;
    try {
        cloud.createNewUser(CreateUserEdit->text(), CreatePassEdit->text(), EmailEdit->text());
    } catch (const std::exception &e) {
        // The registration page stays open with its text, so the user can correct it and try
        // again.
        ShowFailure(QStringLiteral("Ошибка регистрации"), e, Tag);
        return;
    }
    // The new account becomes the login on the first page, but reaches Options only when a sync is
    // started or the form closes.
    LoginEdit->setText(CreateUserEdit->text());
    PassEdit->setText(CreatePassEdit->text());
    TabControl1->setCurrentWidget(SyncTabItem);
}

// Uses the e-mail field of the registration page, which is optional for a new account but required
// here. The confirmation appears only if RestorePass returned without throwing.
void TSyncForm::RestoreButtonClick()
{
    if (EmailEdit->text().isEmpty()) {
        EmailEdit->setFocus();
        return;
    }
    try {
        // Called without a check for an empty function, unlike StartSync: an unset RestorePass
        // throws std::bad_function_call, which the handler below shows as a failed reset.
        RestorePass(EmailEdit->text());
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка восстановления пароля"), e, Tag);
        return;
    }
    ShowMessageDialog(QStringLiteral("Вам выслано письмо на адрес ") + EmailEdit->text(), this);
}

// Has no check for an empty name, so clearing the fields and closing the form also clears the
// stored login. Returning true lets the form close.
bool TSyncForm::FormClose()
{
    storeLogin();
    return true;
}
