/*
 * Drives the start window, the About, support and repair screens and the interface settings as a
 * user would, with clicks and keys. Effects that leave the program are intercepted: addresses go
 * to a desktop double, messages to a script, and the save dialog to a replaceable chooser. Since a
 * modal window blocks the click that opens it, the code that inspects and closes it is registered
 * beforehand with kit::whenTrue. The tests share global data modules, start hooks and connection
 * definitions, so they put these back before they end.
 */
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/db/connectiondefs.h"
#include "core/db/connection.h"
#include "program/ui/aboutform.h"
#include "program/ui/dbrepairform.h"
#include "core/settings/deployment.h"
#include "services/servicethread.h"
#include "services/ui/cloudmessagesform.h"
#include "program/ui/interfaceoptionsframe.h"
#include "program/ui/startform.h"
#include "program/ui/startsequence.h"
#include "program/ui/supportform.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "egais/egais.h"
#include "core/ui/basedialogform.h"
#include "core/ui/myperiodquery.h"
#include "kit/desktopopenerdouble.h"
#include "kit/files.h"
#include "kit/freeport.h"
#include "kit/httpstandin.h"
#include "kit/scriptedinteraction.h"
#include "kit/shownwindow.h"
#include "kit/waitfor.h"
#include "program/maindbdatamodule.h"
#include "program/ui/startscreensenv.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>

#include <QFileInfo>
#include <QUrl>
#include <optional>
#include <type_traits>

namespace {

using SI = kit::ScriptedInteraction;

// The start window's data over an empty program folder, as a first start finds it.
void openStartData(TOptions *options, const kit::TempDir &exe)
{
    // Definitions left by another test would make CreateConnectionDefs throw on the names already
    // taken.
    db::ConnectionDefs::instance().clear();
    MainDBDataModule = new TMainDBDataModule;
    options->SetRealPath(exe.path());
    // A version code other than 0, the value that a request to initialise the database writes.
    options->SetLastVersionCod(206);
}

// What the start window opened, closed after it.
void closeStartData()
{
    // The data module of the register goes before the module and definitions it was opened from.
    // The pointers are set to null so that no later test follows a deleted object.
    delete DBKassaDataModule;
    DBKassaDataModule = nullptr;
    delete MainDBDataModule;
    MainDBDataModule = nullptr;
    db::ConnectionDefs::instance().clear();
}

// ---- the start window with the UTM frame

TEST_F(StartScreens, WithoutTheRegisterTheStartWindowShowsTheUTMFrameAndEscReturnsToItsFirstPage)
{
    kit::TempDir exe;
    openStartData(options, exe);
    // With the register switched off, the start leads to the UTM frame instead of the register's
    // menu.
    options->SetStartKassa(false);
    options->SetAutoConnect(true);
    // A remote address (127.0.0.2 is still this machine) that does not answer.
    options->SetUtmHost("127.0.0.2");
    // A port that was free a moment ago has no listener, so the connection attempt fails.
    options->SetUtmPort(QString::number(kit::freePort()));
    StartHooks() = TStartHooks();
    kit::ScriptedInteraction ui;
    auto *form = new TStartForm;
    form->show();
    // The start runs through the event loop after show, so the frame is awaited rather than
    // expected at once. The same wait recurs in the tests below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->UTMConnectFrame != nullptr; }, 30000));
    TUTMConnectFrame *frame = form->UTMConnectFrame;
    EXPECT_FALSE(form->StatusProgressBar->isVisible());
    EXPECT_FALSE(form->MessageLabel->isVisible());
    // The frame takes the height below the top bar: nothing empty under it.
    QApplication::processEvents();
    // QRect::bottom is the last row inside the rectangle, hence the + 1. A frame with top 60 and
    // height 540 has its bottom at 599, so in a form 609 high 9 pixels remain.
    const int below = form->height() - (frame->geometry().bottom() + 1);
    // One margin and one layout spacing are accepted under the frame; a larger gap means that a
    // hidden widget or stretch still takes room.
    EXPECT_LE(below, form->layout()->contentsMargins().bottom() + form->layout()->spacing()) << below;
    // AutoConnect connected at once: the frame shows its failure page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->ConnectTabControl->currentWidget() == frame->ConnectTabItem; }, 30000));
    EXPECT_TRUE(frame->LogsMemo->toPlainText().contains("Нет связи с УТМ по адресу"));
    // Escape on the failure page steps back within the frame and must not close the start window.
    uitest::press(form, Qt::Key_Escape);
    EXPECT_EQ(frame->ConnectTabControl->currentWidget(), frame->StartTabItem);
    EXPECT_TRUE(form->isVisible());
    delete form;
    closeStartData();
}

TEST_F(StartScreens, WithTheRegisterTheMenuOpensAndTheStartWindowCloses)
{
    kit::TempDir exe;
    openStartData(options, exe);
    StartHooks() = TStartHooks();
    QPointer<QWidget> menu;
    // The hook supplies a plain widget in place of the real menu. It captures local variables by
    // reference, so the hooks are reset before this test returns.
    StartHooks().CreateKassaStartForm = [&]() -> QWidget * {
        menu = new QWidget;
        menu->show();
        return menu;
    };
    kit::ScriptedInteraction ui;
    // The window deletes itself once the menu is open. QPointer turns null at that moment, which
    // is what the wait below looks for.
    QPointer<TStartForm> form = new TStartForm;
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 30000));
    ASSERT_FALSE(menu.isNull());
    EXPECT_TRUE(menu->isVisible());
    // The start creates this global object and leaves it behind, so the test deletes it and clears
    // the pointer.
    ASSERT_NE(KASSAEGAIS, nullptr);
    delete menu.data();
    delete KASSAEGAIS;
    KASSAEGAIS = nullptr;
    StartHooks() = TStartHooks();
    closeStartData();
}

// The start window's two buttons, once its start has gone to the UTM frame:
// "О программе" opens the About screen over it, whose links go to the
// desktop and whose Esc closes it; "Закрыть" shows only while the window is
// maximised and closes it.
TEST_F(StartScreens, StartWindowButtonsAndTheAboutScreensItems)
{
    kit::TempDir exe;
    openStartData(options, exe);
    options->SetStartKassa(false);
    // Without automatic connection the frame stays quiet while the buttons of the start window are
    // tested.
    options->SetAutoConnect(false);
    StartHooks() = TStartHooks();
    SI ui;
    // Records the addresses handed to the desktop in its opened list, so they can be compared
    // without a browser.
    kit::DesktopOpenerDouble desktop;
    QPointer<TStartForm> form = new TStartForm;
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->UTMConnectFrame != nullptr; }, 30000));
    EXPECT_EQ(form->AboutButton->text(), "О программе");
    EXPECT_TRUE(form->AboutButton->isVisible());
    EXPECT_EQ(form->CloseButton->text(), "Закрыть");
    EXPECT_EQ(form->CloseButton->objectName(), "stoptoolbutton");
    EXPECT_FALSE(form->CloseButton->isVisible());

    QTest::mouseClick(form->AboutButton, Qt::LeftButton);
    ASSERT_EQ(windows<TAboutForm>().size(), 1);
    TAboutForm *about = windows<TAboutForm>().first();
    EXPECT_EQ(about->parentWidget(), form.data());
    EXPECT_TRUE(about->VersionLabel->text().startsWith("Версия программы: "));
    EXPECT_TRUE(about->AndroidListBoxItem->isHidden());
    const struct Row {
        QPushButton *item;
        QString caption;
        // The link is a key in the LINKS section of the deployment values, so the test follows
        // whatever address is configured there.
        QString link;
    } rows[] = {
        {about->DistribListBoxItem, "Загрузить дистрибутив программы", "DistribURL"},
        {about->OrnListBoxItem, "Сайт МИРВАЛТ:КАССА", "ProgramSite"},
        {about->WhatsNewListBoxItem, "Описание изменений", "WhatsNewUrl"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption.toStdString());
        // Emptied for each row, so the size of 1 below counts this click alone.
        desktop.opened.clear();
        EXPECT_TRUE(r.item->isVisible());
        EXPECT_EQ(r.item->findChild<QLabel *>()->text(), r.caption);
        QTest::mouseClick(r.item, Qt::LeftButton);
        const QString address = TDeployment::Value("LINKS", r.link);
        // An empty address is ruled out first, since two empty URLs would compare as equal.
        ASSERT_FALSE(address.isEmpty());
        ASSERT_EQ(desktop.opened.size(), 1);
        EXPECT_EQ(desktop.opened.first(), QUrl(address));
    }
    QPointer<TAboutForm> aboutGuard(about);
    uitest::press(about, Qt::Key_Escape);
    // Runs pending deleteLater calls now. They would otherwise wait for an event loop that this
    // test does not return to.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A screen may be deleted or just hidden when it closes; both count as closed, and the pointer
    // guards against touching a deleted one.
    EXPECT_TRUE(aboutGuard.isNull() || !aboutGuard->isVisible());
    // Escape must close the About screen alone and leave the start window beneath it.
    ASSERT_FALSE(form.isNull());

    form->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CloseButton->isVisible(); }, 5000));
    QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    // Deleting a null pointer is allowed, so this works whether or not closing already deleted the
    // window.
    delete form.data();
    closeStartData();
}

// ---- support, repair, interface settings

TEST_F(StartScreens, SupportServiceTabIsForAdministratorsOnlyAndNamesTheDatabase)
{
    login(false);
    options->SetFRSerialNumber("00106");
    options->BaseDir = options->WorkPath();
    {
        auto *f = new TSupportForm;
        f->show();
        EXPECT_FALSE(f->MainTabControl->isTabEnabled(1));
        EXPECT_EQ(f->ParamsLabel->text(), " ФР: 00106");
        EXPECT_EQ(f->SUBDLabel->text(), "SQLite / DBDir: " + options->WorkPath());
        EXPECT_FALSE(f->RepairDBListBoxItem->isHidden());
        // The entries check the right themselves, whatever the tab shows.
        f->ListBoxItem10Click();
        EXPECT_EQ(options->LastVersionCod(), 0);
        // The code was already 0, the value that the action writes, so the check above cannot show
        // a refusal. Starting from 206 makes an unwanted reset visible.
        options->SetLastVersionCod(206);
        f->ListBoxItem10Click();
        EXPECT_EQ(options->LastVersionCod(), 206);
        f->close();
    }
    login(true);
    options->itsPGSQL = true;
    options->SQLServer = "10.0.0.5";
    options->SQLDBName = "Shop";
    options->SQLPassword = "secret-pass";
    options->SetFSRARID("0300001");
    // Without a register serial number the parameters label starts with the FSRAR ID and omits the
    // ФР part.
    options->SetFRSerialNumber("");
    auto *f = new TSupportForm;
    f->show();
    EXPECT_TRUE(f->MainTabControl->isTabEnabled(1));
    EXPECT_EQ(f->ParamsLabel->text(), "ФСРАРИД: 0300001");
    EXPECT_EQ(f->SUBDLabel->text(), "PostgreSQL / Server: 10.0.0.5 / DBName: Shop");
    EXPECT_TRUE(f->RepairDBListBoxItem->isHidden());
    // Goes through every label on the screen, because the server details shown there must not give
    // away the password.
    for (QLabel *l : f->findChildren<QLabel *>())
        EXPECT_FALSE(l->text().contains("secret-pass"));
    SI ui({SI::message("Перезапустите программу. При старте будет произведена инициализация БД")});
    f->ListBoxItem10Click();
    EXPECT_EQ(options->LastVersionCod(), 0);
    // Put back to SQLite, since the option was changed on an object that outlives this block.
    options->itsPGSQL = false;
}

// The support screen's messages and database repair open modal over it,
// and the screen goes on once they are closed.
TEST_F(StartScreens, SupportOpensItsMessagesAndTheRepairModally)
{
    login(true);
    options->itsPGSQL = false;
    auto *f = new TSupportForm;
    f->show();
    // Opens a screen through its item and reports whether it was modal with the support form as
    // its parent. The second argument is a null pointer that carries the window's type to the
    // lambda and is never dereferenced.
    const auto modalOver = [&](QPushButton *item, auto *shownType) {
        using T = std::remove_pointer_t<decltype(shownType)>;
        bool modal = false, shown = false;
        // Registered before the click, because click does not return while the modal window is
        // open. The callback records its state and closes it, which lets the click finish.
        kit::whenTrue([&] { return !windows<T>().isEmpty(); }, [&] {
            T *w = windows<T>().first();
            shown = true;
            modal = w->isModal() && w->parentWidget() == f;
            w->close();
        });
        item->click();
        EXPECT_TRUE(shown);
        return modal;
    };
    EXPECT_TRUE(modalOver(f->MessagesListBoxItem, static_cast<TCloudMessagesForm *>(nullptr)));
    EXPECT_TRUE(modalOver(f->RepairDBListBoxItem, static_cast<TDBRepairForm *>(nullptr)));
    f->close();
}

// Each item of the support screen's two tabs, found by its caption on its
// tab, reaches what it does: a link or folder handed to the desktop, a modal
// screen, the save dialog, a message, the period question; Esc and the
// hardware back key close the screen. The repair screen opens its backups' folder.
TEST_F(StartScreens, SupportScreenItemsReachTheirActions)
{
    login(true);
    options->itsPGSQL = false;
    kit::TempDir exe;
    options->SetRealPath(exe.path() + '/');
    // An empty file suffices, as the item looks for the program by name and passes its path to the
    // desktop double.
    kit::writeFile(exe.path() + "/AnyDesk.exe", "");
    options->SetLastVersionCod(206);
    // What a click is expected to cause. Each row names one outcome, and the checks below also
    // confirm that the other kinds did not happen.
    enum Outcome { Opens, Messages, Repair, SaveDialog, TitledDialog, Message, Period, Nothing };
    const struct Row {
        int tab;
        QString caption;
        Outcome outcome;
        QString opened;   // the address handed to the desktop
    } rows[] = {
        {0, "", Opens, "https://partner.example/"},   // the partner's name as its caption
        {0, "E-mail:", Opens, "mailto:help@partner.example"},
        {0, "Портал техподдержки:", Opens, "https://portal.example/"},
        {0, "Сообщения", Messages, ""},
        {0, "TeamViewer", Nothing, ""},
        {0, "AnyDesk", Opens, QUrl::fromLocalFile(QFileInfo(exe.path() + "/AnyDesk.exe").absoluteFilePath()).toString()},
        {1, "Резервная копия БД", SaveDialog, ""},
        {1, "Резервная копия БД", TitledDialog, ""},   // the program's own dialog, cancelled
        {1, "Инициализация БД", Message, ""},
        {1, "Тестирование и исправление БД", Repair, ""},
        {1, "Диспетчер задач Windows", Nothing, ""},
        {1, "Очистка архива операций кассы по дату", Period, ""},
        {1, "Открыть папку с БД в проводнике", Opens, QUrl::fromLocalFile(QFileInfo(options->WorkPath()).absoluteFilePath()).toString()},
    };
    // Finds a button by the text of its first direct child label, because the caption is a label
    // inside the button. An unknown caption gives null, which the caller asserts against.
    auto item = [](QWidget *tab, const QString &caption) -> QPushButton * {
        for (QPushButton *b : tab->findChildren<QPushButton *>()) {
            const QList<QLabel *> labels = b->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
            if (!labels.isEmpty() && labels.first()->text() == caption)
                return b;
        }
        return nullptr;
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption.toStdString());
        kit::DesktopOpenerDouble desktop;
        auto *f = new TSupportForm;
        f->show();
        // The partner's coordinates as the screen shows them.
        f->SiteLabel->setText("https://partner.example/");
        f->MailLabel->setText("help@partner.example");
        f->Label1->setText("https://portal.example/");
        ASSERT_TRUE(f->MainTabControl->isTabEnabled(r.tab));
        f->MainTabControl->setCurrentIndex(r.tab);
        // The partner's item shows a name that varies, so the row with an empty caption takes it
        // from the form directly.
        QPushButton *b = r.caption.isEmpty() ? f->PartnerNameListBoxItem : item(f->MainTabControl->widget(r.tab), r.caption);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->isVisible());
        bool asked = false;
        // Returning false means that the user cancelled. The flag shows that the chooser was
        // reached without any file being written.
        TSupportForm::SetFileChooser([&](QString &) {
            asked = true;
            return false;
        });
        QString dialogTitle;
        if (r.outcome == TitledDialog) {
            // Without a replacement chooser the form shows its real file dialog. The watcher notes
            // the title and rejects it, so the blocked click can return.
            TSupportForm::SetFileChooser(nullptr);
            kit::whenTrue([] { return kit::shownWindow<QFileDialog>() != nullptr; }, [&] {
                if (auto *d = kit::shownWindow<QFileDialog>()) {
                    dialogTitle = d->windowTitle();
                    d->reject();
                }
            });
        }
        bool modal = false;
        // Takes the window type in the same way as modalOver above and prepares the closing of a
        // modal screen for this row.
        const auto closeModal = [&](auto *typed) {
            using T = std::remove_pointer_t<decltype(typed)>;
            kit::whenTrue([&] { return !windows<T>().isEmpty(); }, [&] {
                T *w = windows<T>().first();
                modal = w->isModal() && w->parentWidget() == f;
                w->close();
            });
        };
        if (r.outcome == Messages)
            closeModal(static_cast<TCloudMessagesForm *>(nullptr));
        if (r.outcome == Repair)
            closeModal(static_cast<TDBRepairForm *>(nullptr));
        // Held in an optional so that the script can be built with or without a step, and ended
        // explicitly at the close of the row.
        std::optional<SI> ui;
        if (r.outcome == Message)
            ui.emplace(QList<SI::Step>{SI::message("Перезапустите программу. При старте будет произведена инициализация БД")});
        else
            ui.emplace();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        const QList<TBaseDialogForm *> dialogs = TBaseDialogForm::DialogsOver(f);
        // This works in both directions: an item that opens something must reach the desktop, and
        // any other item must leave it untouched.
        EXPECT_EQ(desktop.opened.isEmpty(), r.outcome != Opens);
        if (r.outcome == Opens && !desktop.opened.isEmpty()) {
            EXPECT_EQ(desktop.opened.first().toString(), r.opened);
        }
        EXPECT_EQ(modal, r.outcome == Messages || r.outcome == Repair);
        EXPECT_EQ(asked, r.outcome == SaveDialog);
        if (r.outcome == TitledDialog) {
            EXPECT_EQ(dialogTitle, "Укажите куда сохранить копию:");
        }
        if (r.outcome == Message) {
            EXPECT_EQ(options->LastVersionCod(), 0);
        }
        // The initialisation row sets the code to 0, so it is restored for the rows after it.
        options->SetLastVersionCod(206);
        // The period question does not block the click, so it is looked for afterwards among the
        // dialogs lying over the form.
        auto *period = dialogs.isEmpty() ? nullptr : qobject_cast<TMyPeriodQuery *>(dialogs.last());
        EXPECT_EQ(period != nullptr, r.outcome == Period);
        if (period) {
            EXPECT_EQ(period->PromptLabel->text(), "Введите период фильтра");
            // The question is dismissed before the form that it lies over is closed.
            uitest::press(period, Qt::Key_Escape);
        }
        ui.reset();
        // The chooser is static and captures variables of this row by reference, so it must not
        // outlast the iteration.
        TSupportForm::SetFileChooser(nullptr);
        f->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Fresh forms are used because the first key already closes the one it is sent to.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        QPointer<TSupportForm> f = new TSupportForm;
        f->show();
        uitest::press(f, key);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull() || !f->isVisible()) << key;
    }
    // Without it in the program's folder, AnyDesk is looked for in the
    // system's program folders, in their order; nowhere, nothing starts.
    {
        QFile::remove(exe.path() + "/AnyDesk.exe");
        kit::TempDir first, second;
        TSupportForm::SetSystemProgramFolders({first.path(), second.path()});
        // The folder list is static; the guard restores it at the end of the block even if an
        // assertion leaves early.
        auto restore = qScopeGuard([] { TSupportForm::SetSystemProgramFolders({"/usr/bin", "/usr/local/bin"}); });
        // Clicks the AnyDesk item on a new form and returns the local path handed to the desktop,
        // or an empty string when nothing was started.
        const auto started = [&] {
            kit::DesktopOpenerDouble desktop;
            auto *f = new TSupportForm;
            f->show();
            QTest::mouseClick(f->ListBoxItem3, Qt::LeftButton);
            f->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return desktop.opened.isEmpty() ? QString() : desktop.opened.first().toLocalFile();
        };
        EXPECT_EQ(started(), "");
        // The second folder is filled before the first. It is found while the first is empty, and
        // then loses to the first once both hold the file, which proves the search order.
        kit::writeFile(second.path() + "/anydesk", "");
        EXPECT_EQ(started(), QFileInfo(second.path() + "/anydesk").absoluteFilePath());
        kit::writeFile(first.path() + "/anydesk", "");
        EXPECT_EQ(started(), QFileInfo(first.path() + "/anydesk").absoluteFilePath());
    }
    // The repair screen's folder button hands the backups' folder to the desktop.
    QDir().mkpath(options->WorkPath() + "ARHIV");
    kit::DesktopOpenerDouble desktop;
    QPointer<TDBRepairForm> repair = new TDBRepairForm;
    repair->show();
    EXPECT_EQ(repair->ArhivButton->text(), "Открыть папку с резервными копиями");
    EXPECT_EQ(repair->StartButton->text(), "Выполнить");
    EXPECT_TRUE(repair->ArhivButton->isVisible());
    QTest::mouseClick(repair->ArhivButton, Qt::LeftButton);
    // Asserted rather than expected, because reading the first element of an empty list on the
    // next line would be invalid.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first(), QUrl::fromLocalFile(QFileInfo(options->WorkPath() + "ARHIV").absoluteFilePath()));
    uitest::press(repair, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(repair.isNull() || !repair->isVisible());
}

TEST_F(StartScreens, BackupCopyIsWrittenOnlyWhenTheSaveDialogIsConfirmed)
{
    login(true);
    db::ConnectionDefs::instance().clear();
    options->BaseDir = options->WorkPath();
    MainDBDataModule = new TMainDBDataModule;
    MainDBDataModule->CreateConnectionDefs();
    const QString target = dir.filePath("copy.zip");
    auto *f = new TSupportForm;
    f->show();
    QString proposed;
    // The name is passed by reference and works both ways: it arrives holding the form's proposal
    // and leaves holding the user's choice.
    TSupportForm::SetFileChooser([&](QString &name) {
        proposed = name;
        return false;
    });
    f->ListBoxItem9Click();
    EXPECT_TRUE(proposed.endsWith(".zip"));
    // Neither the proposed path nor the data folder may contain an archive after a cancelled
    // dialog.
    EXPECT_FALSE(QFile::exists(proposed));
    EXPECT_TRUE(QDir(options->WorkPath()).entryList({"*.zip"}).isEmpty());
    TSupportForm::SetFileChooser([&](QString &name) {
        // Accepting a different name shows that the backup goes to the chosen path and not to the
        // proposed one.
        name = target;
        return true;
    });
    {
        // The script lives just for this block, so the success message belongs to the confirmed
        // save; the cancelled one ran without any script.
        SI ui({SI::message("Резервная копия сохранена")});
        f->ListBoxItem9Click();
    }
    EXPECT_TRUE(QFile::exists(target));
    TSupportForm::SetFileChooser(nullptr);
    delete MainDBDataModule;
    // Cleared after the delete, so that code reached by later tests does not see a dangling
    // pointer.
    MainDBDataModule = nullptr;
    db::ConnectionDefs::instance().clear();
}

TEST_F(StartScreens, RepairBacksUpVacuumsTheFilesOfTheDatabaseFolderAndEnds)
{
    login(true);
    db::ConnectionDefs::instance().clear();
    // The databases were moved away from the data folder.
    options->BaseDir = dir.filePath("moved") + "/";
    QDir().mkpath(options->BaseDir);
    MainDBDataModule = new TMainDBDataModule;
    MainDBDataModule->CreateConnectionDefs();
    {
        // The block closes this connection before the repair works on the same file.
        db::Connection c("MIRVALT-KASSA");
        c.exec("create table T(a)");
        c.exec("insert into T values (1)");
    }
    // The background work stops before the repair.
    TServiceThread service;
    // A running thread is needed for the later isFinished check to mean that the repair stopped
    // it.
    service.start();
    auto *f = new TDBRepairForm;
    f->show();
    EXPECT_TRUE(f->FreeSpaceLabel->text().startsWith(
        "Убедитесь что на диске достаточно меcта для резервных копий. Свободное место на диске С: "));
    EXPECT_TRUE(f->FreeSpaceLabel->text().endsWith(" Mb"));
    {
        SI ui({SI::message("Сейчас программа будет закрыта. Запустите программу для начала работы")});
        f->StartButtonClick();
    }
    // The repair closes the register's data module and clears its pointer, so the database file is
    // not held open by it.
    EXPECT_EQ(DBKassaDataModule, nullptr);
    EXPECT_TRUE(service.isFinished());
    const QStringList zips = QDir(options->WorkPath() + "ARHIV").entryList({"*_BeforeRepair.zip"});
    EXPECT_EQ(zips.size(), 1);
    {
        // A new connection proves that the row outlived the repair and that SQLite finds the
        // rebuilt file sound.
        db::Connection c("MIRVALT-KASSA");
        auto q = c.query("select count(*) from T");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q[0].toInt(), 1);
        auto check = c.query("PRAGMA integrity_check");
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check[0].toString(), "ok");
    }
    // The file repair works on the database folder, not on the data folder.
    kit::writeFile(options->WorkPath() + "ArhivDB.db", "left alone");
    kit::writeFile(options->BaseDir + "ArhivDB.db_", "repaired copy");
    // With the database cut to zero bytes, the call returns false, and the content of
    // "ArhivDB.db_" ends up under the database's own name.
    QFile::resize(options->BaseDir + "ArhivDB.db", 0);
    EXPECT_FALSE(TDBRepairForm::RepairDBFile("ArhivDB.db"));
    EXPECT_EQ(kit::readFile(options->BaseDir + "ArhivDB.db"), "repaired copy");
    EXPECT_EQ(kit::readFile(options->WorkPath() + "ArhivDB.db"), "left alone");
    // A failure that escapes the steps is shown, and the program still ends.
    kit::writeFile(options->BaseDir + "KassaDB.db", QByteArray(8192, 'x'));
    {
        // The steps are answered in order: first the error, then the usual closing notice. Filling
        // the file with 'x' leaves no SQLite header, which leads to this error text.
        SI ui({SI::message("Ошибка: file is not a database"),
               SI::message("Сейчас программа будет закрыта. Запустите программу для начала работы")});
        f->StartButtonClick();
    }
    delete MainDBDataModule;
    MainDBDataModule = nullptr;
    db::ConnectionDefs::instance().clear();
}

TEST_F(StartScreens, InterfaceSettingsLoadAndSaveAndStopAtAFontSizeThatIsNoNumber)
{
    // The option and the switch have opposite meanings: ClearCheck true shows DontClearCheckSwitch
    // unchecked, and checking it stores false.
    options->SetClearCheck(true);
    options->SetListTextFontSize(22);
    TInterfaceOptionsFrame frame;
    frame.LoadOptions();
    EXPECT_FALSE(frame.DontClearCheckSwitch->isChecked());
    EXPECT_EQ(frame.FontSizeEdit->text(), "22");
    frame.DontClearCheckSwitch->setChecked(true);
    // Set here to true so that the failed save below, which writes false, produces a visible
    // change.
    frame.ClassicStyleSwitch->setChecked(true);
    frame.FontSizeEdit->setText("24");
    frame.SaveOptions();
    EXPECT_FALSE(options->ClearCheck());
    EXPECT_TRUE(options->KassaClassicStyle());
    EXPECT_EQ(options->ListTextFontSize(), 24);

    frame.FontSizeEdit->setText("большой");
    // The switch is put opposite to the stored option, so an unchanged value after the failed save
    // proves that this option was not written.
    frame.SelectNewCheckRowSwitch->setChecked(!options->SelectNewCheckRow());
    const bool before = options->SelectNewCheckRow();
    frame.ClassicStyleSwitch->setChecked(false);
    // Saving goes step by step and is not rolled back: the bad number throws midway, options
    // before it are already stored and those after it keep their old values.
    EXPECT_ANY_THROW(frame.SaveOptions());
    EXPECT_FALSE(options->KassaClassicStyle());        // written before the number
    EXPECT_EQ(options->SelectNewCheckRow(), before);   // not reached
}

// ---- the back-office menu

} // namespace
