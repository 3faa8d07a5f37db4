#include "core/db/connectiondefs.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "kit/files.h"
#include "egais/utm.h"
#include "egais/workplace/ui/startmasterform.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "core/ui/browserform.h"
#include "core/ui/browserframe.h"
#include "kit/waitfor.h"
#include "kit/freeport.h"
#include "kit/httpstandin.h"
#include "program/ui/startscreensenv.h"
#include "uitestkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <functional>

namespace {

using SI = kit::ScriptedInteraction;

// ---- the wizard

QStringList memo(TStartMasterForm &f)
{
    // Splitting keeps empty parts, so a memo without text gives a list of one empty string, and
    // first() and last() have a line to return.
    return f.LogsMemo->toPlainText().split('\n');
}

// Follows the local path: the address page is skipped on the way forward and again on the way
// back.
TEST_F(StartScreens, WizardLocalChoiceGoesStraightToTheTestOfThisComputer)
{
    auto *f = new TStartMasterForm;
    f->show();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
    EXPECT_TRUE(f->LocalRadioButton->isChecked());
    // The handler is called directly with the local choice still checked by default, so the wizard
    // moves from the first page straight to the connection page.
    f->ListBoxItem4Click();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->ConnectTabItem);
    EXPECT_EQ(f->HostEdit->currentText(), "127.0.0.1");
    EXPECT_EQ(f->PortEdit->text(), "8080");
    // Read before the event loop gets to run again, while the attempt started by entering the page
    // still counts as running.
    EXPECT_TRUE(f->InConnect());
    // Entering the page again while the test runs starts no second one.
    f->MainTabControl->setCurrentWidget(f->StartTabItem);
    // Coming back raises the tab widget's page change once more, the same signal that started the
    // first test.
    f->MainTabControl->setCurrentWidget(f->ConnectTabItem);
    // Whether something listens on port 8080 of the machine running the tests is unknown, so the
    // attempt is only awaited to its end and the memo's opening line compared, not its outcome.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
    EXPECT_EQ(memo(*f).first(), "Подключение к УТМ по адресу: http://127.0.0.1:8080");
    // With the local choice the way back leads to the first page, since the address page was not
    // part of the way here.
    uitest::press(f, Qt::Key_Escape);
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
}

// Every control of the wizard's three pages, found on its page: its caption
// (with its detail line), whether it shows, and what a tap, a key or the
// tool bar's two buttons do there: the page it leads to, the help page it
// opens in the program's browser, the field it focuses, or the closed wizard
// with the frame's address untouched.
TEST_F(StartScreens, WizardControlsAreThereAndReachTheirWork)
{
    // Two small local pages take the place of the help sites, so the browser rows need no network
    // and can be told apart by their text.
    kit::TempDir pages;
    kit::writeFile(pages.filePath("egais.html"), "<p>Что такое ЕГАИС</p>");
    kit::writeFile(pages.filePath("utm.html"), "<p>Какой адрес у УТМ</p>");
    QTemporaryFile ini;
    ASSERT_TRUE(ini.open());
    ini.write(("[LINKS]\nEGAISHelpUrl=" + pages.filePath("egais.html") + "\nUTMHelpUrl=" + pages.filePath("utm.html") +
               "\nProgramSite=https://site.example/\n")
                  .toUtf8());
    // The settings are read by file name, not through this handle, so the buffered text has to
    // reach the disk before the name is handed over.
    ini.flush();
    TDeployment::SetFileName(ini.fileName());
    // Runs on an early return from a failed ASSERT too. Being declared after the temporary file,
    // it is destroyed first, so the deployment settings stop pointing at the file before the file
    // is removed.
    auto restore = qScopeGuard([] { TDeployment::SetFileName(QString()); });

    // What each control shows.
    {
        auto *f = new TStartMasterForm;
        f->show();
        EXPECT_EQ(f->windowTitle(), "Мастер первоначальной настройки");
        // findChildren() searches recursively, so a heading counts wherever it is nested on the
        // page.
        const auto labels = [](QWidget *page) {
            QStringList out;
            for (QLabel *l : page->findChildren<QLabel *>())
                out << l->text();
            return out;
        };
        // One expected control: the page that must contain it, its text, and whether it shows
        // while that page is the current one.
        const struct Shown {
            QWidget *page;
            QWidget *control;
            QString caption;
            bool visible;
        } shown[] = {
            {f->StartTabItem, f->DontKnowListBoxItem,
             "Я не знаю что такое УТМ....\nнажмите чтобы перейти на сайт описания работы с ЕГАИС", true},
            {f->StartTabItem, f->LocalRadioButton, "УТМ установлен на этом компьютере", true},
            {f->StartTabItem, f->RemoteRadioButton, "УТМ установлен на другом компьютере в сети", true},
            {f->StartTabItem, f->ListBoxItem4, "Дальше", true},
            {f->AdresTabItem, f->WhatAdresListBoxItem,
             "Какой адрес вводить?\nнажмите чтобы перейти на сайт помощи подключения", true},
            {f->AdresTabItem, f->HostEdit, "192.168.0.1", true},
            {f->AdresTabItem, f->FindUTMButton, "Найти УТМ", false},
            {f->AdresTabItem, f->PortEdit, "8080", true},
            {f->AdresTabItem, f->ListBoxItem5, "Дальше", true},
            {f->ConnectTabItem, f->LogsMemo, "", true},
            {f->ConnectTabItem, f->SuccessConnectButton, "Подключиться к этому УТМ", false},
        };
        for (const Shown &r : shown) {
            // The class name is part of the trace because the memo's row has an empty caption and
            // could not be recognised by it.
            SCOPED_TRACE(r.control->metaObject()->className() + (" " + r.caption).toStdString());
            // Entering the connection page would start a test through the tab widget's signal.
            // Blocking silences the tab widget alone; its inner tab bar still switches the page,
            // which isVisible() below depends on.
            f->MainTabControl->blockSignals(true);   // no test starts here
            f->MainTabControl->setCurrentWidget(r.page);
            f->MainTabControl->blockSignals(false);
            EXPECT_TRUE(r.page->isAncestorOf(r.control));
            EXPECT_EQ(r.control->isVisible(), r.visible);
            // Stays empty for a control that is no button, combo box or line edit. The memo is
            // such a control, and its row expects the empty text.
            QString caption;
            if (auto *b = qobject_cast<QAbstractButton *>(r.control))
                caption = b->text();
            else if (auto *c = qobject_cast<QComboBox *>(r.control))
                caption = c->currentText();
            else if (auto *e = qobject_cast<QLineEdit *>(r.control))
                caption = e->text();
            EXPECT_EQ(caption, r.caption);
            // These two buttons are checked again on each page, because they belong to the tool
            // bar and must stay whichever page is current.
            EXPECT_TRUE(f->BackButton->isVisible());
            EXPECT_EQ(f->BackButton->text(), "Назад");
            EXPECT_TRUE(f->CloseButton->isVisible());
            EXPECT_EQ(f->CloseButton->text(), "Пропустить");
        }
        EXPECT_TRUE(labels(f->StartTabItem).contains("Добро пожаловать в мастер настройки подключения к УТМ"));
        EXPECT_TRUE(labels(f->StartTabItem).contains("Выберите место установки УТМ"));
        EXPECT_TRUE(labels(f->AdresTabItem).contains("Введите данные УТМ"));
        EXPECT_TRUE(labels(f->AdresTabItem).contains("Адрес УТМ"));
        EXPECT_TRUE(labels(f->AdresTabItem).contains("порт"));
        QStringList hosts;
        for (int i = 0; i < f->HostEdit->count(); ++i)
            hosts << f->HostEdit->itemText(i);
        EXPECT_EQ(hosts, (QStringList{"127.0.0.1", "10.0.0.1", "192.168.0.1", "192.168.1.1"}));
        EXPECT_TRUE(f->HostEdit->isEditable());
        EXPECT_EQ(f->PortEdit->placeholderText(), "Номер порта (8080 - по умолчанию)");
        EXPECT_TRUE(f->LogsMemo->isReadOnly());
        EXPECT_EQ(f->MainTabControl->tabText(1), "Ввод адреса компьютера");
        EXPECT_EQ(f->MainTabControl->tabText(2), "Подключение");
        f->close();
    }

    // What each tap or key does.
    enum Start { Page1, Page2, Page3Local, Page3Remote };
    enum Act { Tap, Escape, Back };
    // The first three values double as indexes into pageOf below: ToPage1 is 0, ToPage2 is 1 and
    // ToPage3 is 2. Keep them first and in page order.
    enum Outcome { ToPage1, ToPage2, ToPage3, Closed, Browser, FocusHost, FocusPort };
    // One action from a known starting page with its expected outcome. Key rows give no control,
    // and the detail text matters just for the browser rows.
    const struct Does {
        const char *what;
        Start start;
        // A function rather than a pointer, because each row builds a new wizard and its controls
        // do not exist yet when the table is filled.
        std::function<QWidget *(TStartMasterForm *)> control;   // tapped; none for a key
        Act act;
        Outcome outcome;
        QString detail;   // the page the browser shows
        // Runs after the starting page has been reached and right before the action, for example
        // to empty the port field.
        std::function<void(TStartMasterForm *)> before = nullptr;
    } rows[] = {
        {"Я не знаю что такое УТМ", Page1, [](auto *f) { return f->DontKnowListBoxItem; }, Tap, Browser, "Что такое ЕГАИС"},
        {"Дальше, на этом компьютере", Page1, [](auto *f) { return f->ListBoxItem4; }, Tap, ToPage3, ""},
        {"Дальше, на другом", Page1, [](auto *f) { return f->ListBoxItem4; }, Tap, ToPage2, "",
         [](auto *f) { f->RemoteRadioButton->setChecked(true); }},
        {"Назад с первой", Page1, [](auto *f) { return f->BackButton; }, Tap, Closed, ""},
        {"Esc с первой", Page1, nullptr, Escape, Closed, ""},
        {"Back с первой", Page1, nullptr, Back, Closed, ""},
        {"Пропустить", Page2, [](auto *f) { return f->CloseButton; }, Tap, Closed, ""},
        {"Какой адрес вводить", Page2, [](auto *f) { return f->WhatAdresListBoxItem; }, Tap, Browser, "Какой адрес у УТМ"},
        {"Дальше без адреса", Page2, [](auto *f) { return f->ListBoxItem5; }, Tap, FocusHost, "",
         [](auto *f) { f->HostEdit->setCurrentText(""); }},
        {"Дальше без порта", Page2, [](auto *f) { return f->ListBoxItem5; }, Tap, FocusPort, "",
         [](auto *f) { f->PortEdit->clear(); }},
        {"Дальше с адресом", Page2, [](auto *f) { return f->ListBoxItem5; }, Tap, ToPage3, ""},
        {"Назад со второй", Page2, [](auto *f) { return f->BackButton; }, Tap, ToPage1, ""},
        {"Esc со второй", Page2, nullptr, Escape, ToPage1, ""},
        {"Назад с третьей, этот компьютер", Page3Local, [](auto *f) { return f->BackButton; }, Tap, ToPage1, ""},
        {"Esc с третьей, другой компьютер", Page3Remote, nullptr, Escape, ToPage2, ""},
        {"Пропустить с третьей", Page3Remote, [](auto *f) { return f->CloseButton; }, Tap, Closed, ""},
    };
    const int closedPort = kit::freePort();
    for (const Does &r : rows) {
        SCOPED_TRACE(r.what);
        // A marker address, set anew for each row. Rows that close the wizard read it back to show
        // that leaving early stored nothing.
        options->SetUtmHost("10.1.1.1");
        // The wizard may delete itself on closing. The guarded pointer then turns null, which the
        // checks below accept as closed.
        QPointer<TStartMasterForm> f = new TStartMasterForm;
        f->show();
        // The focus rows read QApplication::focusWidget(), which is set only while one of the
        // program's windows is active.
        QApplication::setActiveWindow(f);
        QApplication::processEvents();   // laid out, as before a hand can tap
        f->HostEdit->setCurrentText("127.0.0.1");
        f->PortEdit->setText(QString::number(closedPort));   // a test here ends at once
        if (r.start != Page1) {
            // The choice decides where Back leads from the connection page, so it is set before
            // going there. Page3Local leaves the remote button unchecked and returns to the first
            // page; Page3Remote checks it and returns to the address page.
            f->RemoteRadioButton->setChecked(r.start != Page3Local);
            f->MainTabControl->setCurrentWidget(r.start == Page2 ? f->AdresTabItem : f->ConnectTabItem);
            if (r.start != Page2) {
                // Signals are not blocked this time, so entering the connection page has started a
                // test. It has to end before the row's action, or the action would meet a running
                // attempt.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
            }
        }
        if (r.before)
            r.before(f);
        QString browserShowed;
        // The browser opens as a modal window inside the click, so the click does not return until
        // it is closed. The step that reads the page and presses Escape must therefore be queued
        // beforehand.
        if (r.outcome == Browser)
            uitest::later([&] {
                auto *form = qobject_cast<TBrowserForm *>(QApplication::activeModalWidget());
                ASSERT_TRUE(form);
                browserShowed = form->Frame()->MainWebBrowser->toPlainText();
                uitest::press(form, Qt::Key_Escape);
            });
        if (r.act == Tap) {
            QTest::mouseClick(r.control(f), Qt::LeftButton);
        }
        else
            uitest::press(f, r.act == Escape ? Qt::Key_Escape : Qt::Key_Back);
        // Objects marked with deleteLater() normally go when control returns to an event loop,
        // which does not happen between rows. Sending the deletions by hand lets f turn null
        // before it is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        switch (r.outcome) {
        case Closed:
            EXPECT_TRUE(f.isNull() || !f->isVisible());
            EXPECT_EQ(options->UtmHost(), "10.1.1.1");   // nothing changed
            // Still null, since no UTM has been accepted on any of these ways out.
            EXPECT_EQ(LocalEGAIS, nullptr);
            break;
        case Browser:
            EXPECT_TRUE(browserShowed.contains(r.detail)) << browserShowed.toStdString();
            break;
        case FocusHost:
        case FocusPort:
            EXPECT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
            // The cast gives both branches a common type. The combo box itself is compared,
            // because an editable one is the focus proxy of its inner line edit.
            EXPECT_EQ(QApplication::focusWidget(), r.outcome == FocusHost ? static_cast<QWidget *>(f->HostEdit) : f->PortEdit);
            break;
        default: {
            ASSERT_FALSE(f.isNull());
            // Indexed by the outcome, for example ToPage2 is 1 and selects the address page.
            QWidget *const pageOf[] = {f->StartTabItem, f->AdresTabItem, f->ConnectTabItem};
            EXPECT_EQ(f->MainTabControl->currentWidget(), pageOf[r.outcome]);
        }
        }
        if (r.outcome == ToPage3) {
            // Going on to the third page started a test against the closed port. The wait lets it
            // write its closing line, which ends with the ProgramSite value from the settings file
            // written above.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
            const QStringList lines = memo(*f);
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_TRUE(lines.first().startsWith("Подключение к УТМ по адресу: http://127.0.0.1:"));
            EXPECT_TRUE(lines.last().endsWith("на сайте https://site.example/"));
        }
        // Rows that closed the wizard may have left a null pointer here; the others still have it
        // open.
        if (f)
            f->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The name becomes the last part of the test's name, so it may hold only what GoogleTest accepts
// there: letters, digits and, with care, underscores.
struct UtmCase {
    const char *name;
    int kind;   // 0 answers with an id, 1 answers without, 2 a closed port
};

class WizardTest : public StartScreens, public ::testing::WithParamInterface<UtmCase> {};

// Walks the remote path from the first page to the outcome, then checks either the hand-over to
// the connect frame or the failure text and the way back.
TEST_P(WizardTest, TestsTheUTMAndShowsWhatItFound)
{
    kit::HttpStandIn utm;
    utm.on("GET", "/diagnosis",
           kit::HttpReply(200, GetParam().kind == 0 ? "<A><CN>030000987654</CN><PKCS11>ok</PKCS11></A>"
                                                    : "<A><PKCS11>ok</PKCS11></A>",
                          "text/xml"));
    const int port = GetParam().kind == 2 ? kit::freePort() : utm.port();
    const QString adres = "http://127.0.0.1:" + QString::number(port);

    // The program has opened its EGAIS database before the frame shows: the
    // frame keeps the UTMs that answered there.
    kit::TempDir dbDir;
    // The definitions are shared by the whole process, so earlier ones are dropped before this
    // name is bound to a new database file in the temporary directory.
    db::ConnectionDefs::instance().clear();
    db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(dbDir.filePath("EgaisDB.db")));
    TDBEGAISDataModule().ConnectDB(true);
    QPointer<TUTMConnectFrame> frame = new TUTMConnectFrame;
    // The order matters: the frame works with the database, so it goes before the definitions do.
    // The directory was declared earlier and is therefore removed last.
    auto clearDefs = qScopeGuard([&frame] {
        delete frame.data();
        db::ConnectionDefs::instance().clear();
    });
    frame->show();
    auto *f = new TStartMasterForm;
    // Ties the wizard to the frame that takes over the address when the found UTM is accepted.
    f->UTMConnectFrame = frame;
    f->show();
    f->RemoteRadioButton->setChecked(true);
    f->ListBoxItem4Click();
    ASSERT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
    f->HostEdit->setCurrentText("");
    f->ListBoxItem5Click();   // an empty host keeps the page
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
    f->HostEdit->setCurrentText("127.0.0.1");
    f->PortEdit->setText(QString::number(port));
    // This both changes the page and starts the test, so host and port must be filled in before
    // the call.
    f->ListBoxItem5Click();
    ASSERT_EQ(f->MainTabControl->currentWidget(), f->ConnectTabItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
    const QString failure = "Программа не смогла установить связь с УТМ. Читайте наши инструкции по настройке на сайте ";
    QStringList lines = memo(*f);
    ASSERT_FALSE(lines.isEmpty());
    // Removing the address line leaves just the outcome. Success and failure both leave two lines:
    // the id and the success message, or the reason and the general advice.
    EXPECT_EQ(lines.takeFirst(), "Подключение к УТМ по адресу: " + adres);
    switch (GetParam().kind) {
    case 0:
        EXPECT_EQ(lines, (QStringList{"Ваш ФСРАР ID = 030000987654", "Успешное подключение к УТМ"}));
        EXPECT_TRUE(f->SuccessConnectButton->isVisible());
        ASSERT_NE(LocalEGAIS, nullptr);
        EXPECT_EQ(LocalEGAIS->UTM().fFSRARID, "030000987654");
        EXPECT_EQ(LocalEGAIS->UTM().host, "127.0.0.1");
        EXPECT_EQ(LocalEGAIS->UTM().port, port);
        {
            // Watches the wizard, which deletes itself some time after the click; the wait at the
            // end of this block is for that.
            QPointer<TStartMasterForm> wizard = f;
            f->SuccessConnectButtonClick();
            // The frame takes the address, connects and keeps it.
            EXPECT_EQ(frame->HostEdit->currentText(), "127.0.0.1");
            // It connects on its worker and stays on its first page.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->InConnect(); }, kit::WaitTimeoutMs));
            // The port reaches the options through the frame's own connection, so it can be read
            // only after the frame has finished its attempt.
            EXPECT_EQ(options->UtmPort(), QString::number(port));
            EXPECT_TRUE(frame->LogsMemo->toPlainText().contains("Ваш ФСРАР ID = 030000987654"));
            EXPECT_EQ(frame->ConnectTabControl->currentWidget(), frame->StartTabItem);
            EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.isNull(); }, kit::WaitTimeoutMs));
        }
        // Returns rather than breaks: the wizard has been deleted by now, and the shared checks
        // after the switch still use f.
        return;
    case 1:
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], "Ошибка получения ФСРАР ID с УТМ по адресу " + adres);
        break;
    case 2:
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], "Нет связи с УТМ по адресу " + adres);
        break;
    }
    // Only the beginning is compared, because the site's address from the deployment settings
    // follows it.
    EXPECT_TRUE(lines[1].startsWith(failure));
    EXPECT_FALSE(f->SuccessConnectButton->isVisible());
    EXPECT_EQ(LocalEGAIS, nullptr);
    // Back from the test goes to the address page for a remote UTM.
    f->BackButtonClick();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
}

// The generator turns each case into a readable test name, such as
// Utm/WizardTest.TestsTheUTMAndShowsWhatItFound/WithId.
INSTANTIATE_TEST_SUITE_P(Utm, WizardTest,
                         ::testing::Values(UtmCase{"WithId", 0}, UtmCase{"WithoutId", 1}, UtmCase{"ClosedPort", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
