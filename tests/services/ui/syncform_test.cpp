/*
 * Drives the synchronization form through its buttons, with the cloud, the sync start and the
 * password reset replaced by recorders. The fixture fills the saved user and password before
 * building the form, so the fields start from known values. The tests then follow two paths:
 * starting a sync from the first page, and creating an account on the second, which returns to the
 * first with the new credentials filled in. Incomplete input must move the focus and reach none of
 * the recorders.
 */
#include "services/ui/syncform.h"

#include "core/settings/options.h"
#include "core/ui/basedialogform.h"
#include "core/ui/messagedialogform.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"
#include "services/syncdatamodule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Stands in for the cloud service. A successful call records its arguments and reports success; a
// non-empty error makes it throw before anything is recorded.
class FakeCloud : public TSyncDataModule {
public:
    QStringList created;
    QString error;
    bool createNewUser(const QString &user, const QString &password, const QString &email) override
    {
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
        // Appends three entries per call to one flat list, so a single registration gives exactly
        // user, password and email.
        created << user << password << email;
        return true;
    }
};

class SyncFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must precede the form's construction, because the first test expects these values in the
        // edits without any further loading.
        Options->SetSyncUser("kassa1");
        Options->SetSyncPass("old");
        form = new TSyncForm;
        form->StartSync = [this] { ++syncs; };
        // The form gets the address of a fixture member, so it is deleted in TearDown, before the
        // fixture's members are destroyed.
        form->Cloud = &cloud;
        form->RestorePass = [this](const QString &email) { restored << email; };
        form->resize(1024, 768);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override
    {
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Sends Escape to the login field even when another page is current, then runs any deletion
    // postponed by closing.
    void escape()
    {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form->LoginEdit, &e);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    kit::SettingsScope settings;
    FakeCloud cloud;
    QPointer<TSyncForm> form;
    int syncs = 0;
    QStringList restored;
};

} // namespace

TEST_F(SyncFormTest, StartsASyncOnlyWithAUserNameAndStoresTheFields)
{
    EXPECT_EQ(form->LoginEdit->text(), "kassa1");
    EXPECT_EQ(form->PassEdit->text(), "old");
    EXPECT_EQ(form->PassEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->StartSyncButton->text(), "Запустить cинхронизацию");
    form->LoginEdit->clear();
    form->StartSyncButton->click();
    EXPECT_EQ(syncs, 0);
    EXPECT_TRUE(form->LoginEdit->hasFocus());
    // The refused start stored nothing: the saved user is still the old one although the field is
    // empty.
    EXPECT_EQ(Options->SyncUser(), "kassa1");

    form->LoginEdit->setText("kassa2");
    form->PassEdit->clear();   // an empty password is stored and the sync runs
    form->StartSyncButton->click();
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(Options->SyncUser(), "kassa2");
    EXPECT_EQ(Options->SyncPass(), "");

    // An empty user name blocks a sync but not closing, which stores it as it stands.
    form->LoginEdit->clear();
    escape();   // the first page: closed, the empty fields stored
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(Options->SyncUser(), "");
}

TEST_F(SyncFormTest, NewAccountPageAndPasswordReset)
{
    form->RegisterButton->click();
    EXPECT_EQ(form->TabControl1->currentWidget(), form->NewUserTabItem);
    // With all fields empty, the focus goes to the user name. Once that is filled, the next click
    // moves it to the password.
    form->CreateUserButton->click();
    EXPECT_TRUE(form->CreateUserEdit->hasFocus());
    form->CreateUserEdit->setText("Новый");
    form->CreateUserButton->click();
    EXPECT_TRUE(form->CreatePassEdit->hasFocus());
    EXPECT_TRUE(cloud.created.isEmpty());

    // The reset needs an email address. Without one, the focus moves to that field and the
    // callback isn't called.
    form->RestoreButton->click();
    EXPECT_TRUE(form->EmailEdit->hasFocus());
    EXPECT_TRUE(restored.isEmpty());
    form->EmailEdit->setText("a@example.org");
    QString told;
    QTimer answer;
    // The second reset click blocks until its notice is closed, so the answer has to come from a
    // timer running in the nested event loop. It notes the title before pressing OK, since the
    // dialog may be gone afterwards.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (TBaseDialogForm *d : TBaseDialogForm::DialogsOver(form))
            if (auto *m = qobject_cast<TMessageDialogForm *>(d)) {
                told = m->Title->text();
                m->bOk->click();
            }
    });
    answer.start(20);
    form->RestoreButton->click();   // returns once the notice is answered
    answer.stop();
    EXPECT_EQ(restored, QStringList{"a@example.org"});
    EXPECT_EQ(told, "Вам выслано письмо на адрес a@example.org");

    // The password was the last missing field: the name and the email are still there from the
    // earlier steps, so this click reaches the cloud.
    form->CreatePassEdit->setText("pw");
    form->CreateUserButton->click();
    EXPECT_EQ(cloud.created, (QStringList{"Новый", "pw", "a@example.org"}));
    EXPECT_EQ(form->TabControl1->currentWidget(), form->SyncTabItem);
    EXPECT_EQ(form->LoginEdit->text(), "Новый");
    EXPECT_EQ(form->PassEdit->text(), "pw");

    form->RegisterButton->click();
    escape();   // a second page: back to the first
    EXPECT_EQ(form->TabControl1->currentWidget(), form->SyncTabItem);
    EXPECT_TRUE(form->isVisible());
}
