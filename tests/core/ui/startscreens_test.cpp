/*
 * Drives the start-up and back-office windows as a user would, by clicks, keys and direct calls of
 * their click handlers, then checks pages, captions, options and files. The tests share
 * process-wide state: the options, the data module pointers, LocalEGAIS and the start hooks. What
 * a test puts there it has to take away again, either itself or through the fixture's TearDown.
 * Messages and questions are scripted before the step that raises them, and work that runs on
 * after a click is awaited with qWaitFor, which keeps the event loop turning.
 */
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/db/connectiondefs.h"
#include "core/db/connection.h"
#include "core/ui/backstartform.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/cornerbutton.h"
#include "core/ui/dbrepairform.h"
#include "core/ui/declarantform.h"
#include "core/ui/interfaceoptionsframe.h"
#include "core/ui/nakladform.h"
#include "core/ui/printlabelsform.h"
#include "core/ui/startform.h"
#include "core/ui/startmasterform.h"
#include "core/ui/startsequence.h"
#include "core/ui/supportform.h"
#include "core/ui/utmconnectframe.h"
#include "egais/egais.h"
#include "kit/waitfor.h"
#include "kit/files.h"
#include "kit/freeport.h"
#include "kit/httpstandin.h"
#include "kit/scriptedinteraction.h"
#include "program/maindbdatamodule.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>

namespace {

using SI = kit::ScriptedInteraction;

// TearDown frees LocalEGAIS, the users module and the open windows. It does not free
// MainDBDataModule, DBKassaDataModule or KASSAEGAIS, so a test that brings these to life deletes
// them and nulls the pointers before it ends.
class StartScreens : public uitest::Env {
protected:
    void TearDown() override
    {
        delete LocalEGAIS;
        // A stale pointer would mislead the next test: the wizard's failing cases expect
        // LocalEGAIS to be null, and login() makes a users module only when there is none.
        LocalEGAIS = nullptr;
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        // Guarded pointers, because deleting one window can delete others in this list; their
        // entries then turn null and are skipped instead of being freed twice.
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            open << w;
        for (const QPointer<QWidget> &w : open)   // owners take their windows along
            if (w && !w->parentWidget())
                delete w.data();
        // Windows that asked for deleteLater() are still waiting at this point. They are freed
        // here, while the environment that Env::TearDown takes down is still there.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Env::TearDown();
    }

    // A logged-in user with all rights but those switched off.
    void login(bool admin, bool reports = true, bool egais = true)
    {
        options->SetUseUsers(true);
        // The module is kept for the rest of the test, so a second login() changes the rights of
        // the same user; windows already open then see the new rights.
        if (!DBUsersDataModule)
            DBUsersDataModule = new TDBUsersDataModule;
        DBUsersDataModule->User.admin = admin;
        DBUsersDataModule->User.Reports = reports;
        DBUsersDataModule->User.UseEGAIS = egais;
    }

    // The visible top-level windows of class T. A closed window stays among the top-level widgets
    // until its deferred deletion runs, so counting without the visibility check would include
    // screens already closed.
    template <class T> QList<T *> windows()
    {
        QList<T *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && !t->testAttribute(Qt::WA_WState_Hidden) && t->isVisible())
                out << t;
        return out;
    }
};

// ---- the wizard

QStringList memo(TStartMasterForm &f)
{
    // An empty memo gives a list of one empty string, not an empty list, so first() is valid even
    // before anything is logged.
    return f.LogsMemo->toPlainText().split('\n');
}

TEST_F(StartScreens, WizardLocalChoiceGoesStraightToTheTestOfThisComputer)
{
    auto *f = new TStartMasterForm;
    f->show();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
    EXPECT_TRUE(f->LocalRadioButton->isChecked());
    // The same handler serves both choices on the first page: with the local button checked it
    // goes on to the test, with the remote one, as in the parametrised test below, to the address
    // page.
    f->ListBoxItem4Click();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->ConnectTabItem);
    EXPECT_EQ(f->HostEdit->currentText(), "127.0.0.1");
    EXPECT_EQ(f->PortEdit->text(), "8080");
    // The handler returns while the test is still running; its result arrives later through the
    // event loop.
    EXPECT_TRUE(f->InConnect());
    // Entering the page again while the test runs starts no second one.
    f->MainTabControl->setCurrentWidget(f->StartTabItem);
    f->MainTabControl->setCurrentWidget(f->ConnectTabItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
    // Only the address line is compared. What follows depends on whether anything listens on port
    // 8080 of the machine that runs the tests.
    EXPECT_EQ(memo(*f).first(), "Подключение к УТМ по адресу: http://127.0.0.1:8080");
    // The way back mirrors the way in: a local choice returns to the first page, since the address
    // page was never shown.
    uitest::press(f, Qt::Key_Escape);
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
}

struct UtmCase {
    const char *name;
    int kind;   // 0 answers with an id, 1 answers without, 2 a closed port
};

// One run per answer of the UTM; the body is shared up to the result lines, where the kinds part.
class WizardTest : public StartScreens, public ::testing::WithParamInterface<UtmCase> {};

TEST_P(WizardTest, TestsTheUTMAndShowsWhatItFound)
{
    kit::HttpStandIn utm;
    utm.on("GET", "/diagnosis",
           kit::HttpReply(200, GetParam().kind == 0 ? "<A><CN>030000987654</CN><PKCS11>ok</PKCS11></A>"
                                                    : "<A><PKCS11>ok</PKCS11></A>",
                          "text/xml"));
    // A port nobody listens on makes the connection fail at once, unlike a silent host, which
    // would use up the time limit.
    const int port = GetParam().kind == 2 ? kit::freePort() : utm.port();
    const QString adres = "http://127.0.0.1:" + QString::number(port);

    // The wizard hands its result to this frame when the success button is clicked, so the frame
    // has to exist first and outlive the wizard.
    auto *frame = new TUTMConnectFrame;
    frame->show();
    auto *f = new TStartMasterForm;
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
    f->ListBoxItem5Click();
    ASSERT_EQ(f->MainTabControl->currentWidget(), f->ConnectTabItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
    const QString failure = "Программа не смогла установить связь с УТМ. Читайте наши инструкции по настройке на сайте ";
    QStringList lines = memo(*f);
    ASSERT_FALSE(lines.isEmpty());
    // Taking the address line off leaves the result alone: two lines for each kind, so in the
    // failing kinds lines[0] is the error and lines[1] the advice.
    EXPECT_EQ(lines.takeFirst(), "Подключение к УТМ по адресу: " + adres);
    switch (GetParam().kind) {
    case 0:
        EXPECT_EQ(lines, (QStringList{"Ваш ФСРАР ID = 030000987654", "Успешное подключение к УТМ"}));
        EXPECT_TRUE(f->SuccessConnectButton->isVisible());
        ASSERT_NE(LocalEGAIS, nullptr);
        // Read by name through Qt's property system; the port must be the one typed in, not the
        // default 8080.
        EXPECT_EQ(LocalEGAIS->property("FSRARID").toString(), "030000987654");
        EXPECT_EQ(LocalEGAIS->property("UtmPort").toInt(), port);
        {
            // The wizard goes away by itself after success, so f must not be touched once the
            // click below has been handled; the guarded pointer tells when it is gone.
            QPointer<TStartMasterForm> wizard = f;
            f->SuccessConnectButtonClick();
            // The frame takes the address, connects and keeps it.
            EXPECT_EQ(frame->HostEdit->currentText(), "127.0.0.1");
            EXPECT_EQ(options->UtmPort(), QString::number(port));
            EXPECT_TRUE(frame->ConnectLabel->text().contains("Ваш ФСРАР ID = 030000987654"));
            EXPECT_EQ(frame->ConnectTabControl->currentWidget(), frame->ConnectTabItem);
            QTest::qWaitFor([&] { return wizard.isNull(); }, kit::WaitTimeoutMs);
            EXPECT_TRUE(wizard.isNull());
        }
        // Leaves the test, not just the switch: the checks below are for the failing kinds and use
        // f, which no longer exists here.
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
    // Compared by its beginning, because the prefix stops just before the name of the site.
    EXPECT_TRUE(lines[1].startsWith(failure));
    EXPECT_FALSE(f->SuccessConnectButton->isVisible());
    EXPECT_EQ(LocalEGAIS, nullptr);
    // Back from the test goes to the address page for a remote UTM.
    f->BackButtonClick();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
}

// The case name becomes the end of the test's name, as in WithClosedPort's neighbour WithId, so it
// may hold only letters, digits and underscores and must not repeat.
INSTANTIATE_TEST_SUITE_P(Utm, WizardTest,
                         ::testing::Values(UtmCase{"WithId", 0}, UtmCase{"WithoutId", 1}, UtmCase{"ClosedPort", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the start window with the UTM frame

TEST_F(StartScreens, WithoutTheRegisterTheStartWindowShowsTheUTMFrameAndEscReturnsToItsFirstPage)
{
    // Connection definitions are shared by the whole process; ones left by another test would
    // point at that test's folder.
    db::ConnectionDefs::instance().clear();
    MainDBDataModule = new TMainDBDataModule;
    kit::TempDir exe;
    options->SetRealPath(exe.path());
    options->SetLastVersionCod(206);
    // With the register switched off, the start ends with the UTM frame inside this window; the
    // next test leaves the option alone and gets a menu from its hook.
    options->SetStartKassa(false);
    options->SetAutoConnect(true);
    options->SetUtmHost("127.0.0.1");
    // Nothing listens there, so the automatic connection fails in a known way and the label's text
    // can be checked.
    options->SetUtmPort(QString::number(kit::freePort()));
    // Assigning a fresh value drops whatever hooks an earlier test may have set.
    StartHooks() = TStartHooks();
    kit::ScriptedInteraction ui;
    auto *form = new TStartForm;
    form->show();
    // The start goes on after show() returns, driven by events; the frame pointer stays null until
    // the last step, hence the long limit of 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->UTMConnectFrame != nullptr; }, 30000));
    TUTMConnectFrame *frame = form->UTMConnectFrame;
    EXPECT_FALSE(form->StatusProgressBar->isVisible());
    EXPECT_FALSE(form->MessageLabel->isVisible());
    // AutoConnect connected at once: the frame shows its connection page.
    EXPECT_EQ(frame->ConnectTabControl->currentWidget(), frame->ConnectTabItem);
    EXPECT_TRUE(frame->ConnectLabel->text().contains("Нет связи с УТМ по адресу"));
    uitest::press(form, Qt::Key_Escape);
    EXPECT_EQ(frame->ConnectTabControl->currentWidget(), frame->StartTabItem);
    EXPECT_TRUE(form->isVisible());
    delete form;
    // The test never made this module; the start did. The form goes first, then this module, then
    // the main one, so that users go before what they use.
    delete DBKassaDataModule;
    DBKassaDataModule = nullptr;
    delete MainDBDataModule;
    MainDBDataModule = nullptr;
    db::ConnectionDefs::instance().clear();
}

TEST_F(StartScreens, WithTheRegisterTheMenuOpensAndTheStartWindowCloses)
{
    db::ConnectionDefs::instance().clear();
    MainDBDataModule = new TMainDBDataModule;
    kit::TempDir exe;
    options->SetRealPath(exe.path());
    options->SetLastVersionCod(206);
    StartHooks() = TStartHooks();
    QPointer<QWidget> menu;
    // The hook stands in for the register's menu and captures a local variable by reference, so it
    // has to be removed before the test returns.
    StartHooks().CreateKassaStartForm = [&]() -> QWidget * {
        menu = new QWidget;
        menu->show();
        return menu;
    };
    kit::ScriptedInteraction ui;
    QPointer<TStartForm> form = new TStartForm;
    form->show();
    // The start window frees itself once the menu is up, so the null pointer is the sign that the
    // start has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 30000));
    ASSERT_FALSE(menu.isNull());
    EXPECT_TRUE(menu->isVisible());
    ASSERT_NE(KASSAEGAIS, nullptr);
    delete menu.data();
    // Made during the start and not covered by the fixture's TearDown.
    delete KASSAEGAIS;
    KASSAEGAIS = nullptr;
    delete DBKassaDataModule;
    DBKassaDataModule = nullptr;
    delete MainDBDataModule;
    MainDBDataModule = nullptr;
    StartHooks() = TStartHooks();
    db::ConnectionDefs::instance().clear();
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
        // The label joins two parts and leaves out an empty one: here the serial number alone,
        // with its leading space, and further down the identifier alone.
        EXPECT_EQ(f->ParamsLabel->text(), " ФР: 00106");
        EXPECT_EQ(f->SUBDLabel->text(), "SQLite / DBDir: " + options->WorkPath());
        EXPECT_FALSE(f->RepairDBListBoxItem->isHidden());
        // The entries check the right themselves, whatever the tab shows.
        f->ListBoxItem10Click();
        EXPECT_EQ(options->LastVersionCod(), 0);
        // Zero is also what a successful click leaves, so the check above cannot tell a refusal
        // from a reset; starting from 206 it can.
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
    options->SetFRSerialNumber("");
    auto *f = new TSupportForm;
    f->show();
    EXPECT_TRUE(f->MainTabControl->isTabEnabled(1));
    EXPECT_EQ(f->ParamsLabel->text(), "ФСРАРИД: 0300001");
    EXPECT_EQ(f->SUBDLabel->text(), "PostgreSQL / Server: 10.0.0.5 / DBName: Shop");
    EXPECT_TRUE(f->RepairDBListBoxItem->isHidden());
    // Looks through the labels of the whole form, not just the one describing the database, so the
    // password may not turn up in any of them.
    for (QLabel *l : f->findChildren<QLabel *>())
        EXPECT_FALSE(l->text().contains("secret-pass"));
    SI ui({SI::message("Перезапустите программу. При старте будет произведена инициализация БД")});
    f->ListBoxItem10Click();
    EXPECT_EQ(options->LastVersionCod(), 0);
    options->itsPGSQL = false;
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
    // Takes the place of the file dialog: the name comes in as the proposal and may be changed,
    // and the result says whether the user confirmed. False here is a cancel.
    TSupportForm::SetFileChooser([&](QString &name) {
        proposed = name;
        return false;
    });
    f->ListBoxItem9Click();
    EXPECT_TRUE(proposed.endsWith(".zip"));
    EXPECT_FALSE(QFile::exists(proposed));
    // A cancel must also leave no half-made archive behind in the data folder.
    EXPECT_TRUE(QDir(options->WorkPath()).entryList({"*.zip"}).isEmpty());
    TSupportForm::SetFileChooser([&](QString &name) {
        name = target;
        return true;
    });
    {
        SI ui({SI::message("Резервная копия сохранена")});
        f->ListBoxItem9Click();
    }
    EXPECT_TRUE(QFile::exists(target));
    // The chooser is static and its lambda holds references to this test's locals, so it may not
    // outlive them.
    TSupportForm::SetFileChooser(nullptr);
    delete MainDBDataModule;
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
        // The block ends the connection's life before the repair, so the test itself does not hold
        // the file while it is being vacuumed.
        db::Connection c("MIRVALT-KASSA");
        c.exec("create table T(a)");
        c.exec("insert into T values (1)");
    }
    auto *f = new TDBRepairForm;
    f->show();
    EXPECT_TRUE(f->FreeSpaceLabel->text().startsWith(
        "Убедитесь что на диске достаточно меcта для резервных копий. Свободное место на диске С: "));
    EXPECT_TRUE(f->FreeSpaceLabel->text().endsWith(" Mb"));
    {
        SI ui({SI::message("Сейчас программа будет закрыта. Запустите программу для начала работы")});
        f->StartButtonClick();
    }
    EXPECT_EQ(DBKassaDataModule, nullptr);
    // The backup goes to the data folder although the databases lie elsewhere.
    const QStringList zips = QDir(options->WorkPath() + "ARHIV").entryList({"*_BeforeRepair.zip"});
    EXPECT_EQ(zips.size(), 1);
    {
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
    // The two folders hold different texts under the same file name, which shows which one was
    // touched. With ArhivDB.db cut to nothing and a ArhivDB.db_ beside it, the copy takes the
    // empty file's place, though the call still returns false.
    kit::writeFile(options->BaseDir + "ArhivDB.db_", "repaired copy");
    QFile::resize(options->BaseDir + "ArhivDB.db", 0);
    EXPECT_FALSE(TDBRepairForm::RepairDBFile("ArhivDB.db"));
    EXPECT_EQ(kit::readFile(options->BaseDir + "ArhivDB.db"), "repaired copy");
    EXPECT_EQ(kit::readFile(options->WorkPath() + "ArhivDB.db"), "left alone");
    // A failure that escapes the steps is shown, and the program still ends.
    kit::writeFile(options->BaseDir + "KassaDB.db", QByteArray(8192, 'x'));
    {
        // 8192 bytes of 'x' lack the header every SQLite file begins with, hence this error text.
        // The closing message must follow it, in this order.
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
    options->SetClearCheck(true);
    options->SetListTextFontSize(22);
    TInterfaceOptionsFrame frame;
    frame.LoadOptions();
    // The option and the switch are opposites: ClearCheck true shows as "don't clear" switched
    // off, and saving turns it round again.
    EXPECT_FALSE(frame.DontClearCheckSwitch->isChecked());
    EXPECT_EQ(frame.FontSizeEdit->text(), "22");
    frame.DontClearCheckSwitch->setChecked(true);
    frame.ClassicStyleSwitch->setChecked(true);
    frame.FontSizeEdit->setText("24");
    frame.SaveOptions();
    EXPECT_FALSE(options->ClearCheck());
    EXPECT_TRUE(options->KassaClassicStyle());
    EXPECT_EQ(options->ListTextFontSize(), 24);

    frame.FontSizeEdit->setText("большой");
    // Set to the opposite of the stored value, so that a write would show; the same goes for the
    // classic style, stored as true and now switched off.
    frame.SelectNewCheckRowSwitch->setChecked(!options->SelectNewCheckRow());
    const bool before = options->SelectNewCheckRow();
    frame.ClassicStyleSwitch->setChecked(false);
    // Saving writes the options one by one and takes nothing back: those before the font size keep
    // their new values, those after it their old ones.
    EXPECT_ANY_THROW(frame.SaveOptions());
    EXPECT_FALSE(options->KassaClassicStyle());        // written before the number
    EXPECT_EQ(options->SelectNewCheckRow(), before);   // not reached
}

// ---- the back-office menu

QList<TCornerButton *> tiles(TBackStartForm &f)
{
    return QList<TCornerButton *>(f.ButtonsMenuFrame->Tiles().begin(), f.ButtonsMenuFrame->Tiles().end());
}

TEST_F(StartScreens, BackOfficeMenuTilesFollowTheSettingsAndRights)
{
    struct Case {
        bool useEgais, reports;
        QStringList captions;
        bool reportsEnabled;
    };
    // In the order of Tiles(), which is not that of the numbers: 1, 3, 5, 7, then 2, 4, 6, 8. So
    // index 3 is tile 7 and index 5 is tile 4.
    const QStringList all{"1. Накладные и склад", "3.Инвентаризация", "5. Печать этикеток и ценников", "7. Отчеты",
                          "2. Алкогольная декларация", "4. Товары", "6.Партнеры", "8. Поддержка и сервис"};
    QStringList seven = all;
    // Index 4 is the declaration, tile 2. It comes after index 3, so the reports tile keeps its
    // place in both lists.
    seven.removeAt(4);
    // A setting that is off removes its tile; a missing right leaves the tile there but disabled.
    const Case cases[] = {{true, true, all, true}, {false, true, seven, true}, {true, false, all, false}};
    for (const Case &c : cases) {
        // The user's own right to the declaration stays on in all three cases, so here the setting
        // alone decides about "2".
        login(false, c.reports);
        options->SetUseEGAIS(c.useEgais);
        auto *f = new TBackStartForm;
        f->resize(1024, 768);
        f->show();
        QStringList captions;
        for (TCornerButton *t : tiles(*f))
            captions << t->Caption();
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(tiles(*f)[3]->isEnabled(), c.reportsEnabled);
        // The first four are blue-violet (the hue stays where the style adjusts the shade).
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(tiles(*f)[i]->ShownCaptionColor().hslHue(), QColor::fromRgba(0xFF8A2BE2).hslHue(), 3) << i;
        // "2" and "7" do nothing when not allowed.
        SI ui;
        // The notice comes when the declaration opens, so it is scripted just for the cases where
        // the key works.
        if (c.useEgais)
            ui.Expect(SI::message("Внимание! Данный фукнционал является тестовым"));
        uitest::typeText(f, "2");
        EXPECT_EQ(DeclarantForm != nullptr, c.useEgais);
        uitest::typeText(f, "7");
        EXPECT_EQ(f->MainTabControl->currentWidget() == f->ReportsTabItem, c.reports);
        // The second case expects a null DeclarantForm, and the test does not reset the pointer,
        // so the form has to clear it as it is destroyed.
        delete DeclarantForm;
        delete f;
    }
}

TEST_F(StartScreens, BackOfficeKeysOpenTheirScreensAndRightsAreCheckedWhenPressed)
{
    login(true);
    options->SetUseEGAIS(true);
    auto *f = new TBackStartForm;
    f->show();
    uitest::press(f, Qt::Key_Return);
    EXPECT_EQ(windows<TNakladForm>().size(), 1);
    int goods = 0;
    TBackStartForm::SetGoodsOpener([&](QWidget *owner) {
        EXPECT_EQ(owner, f);
        ++goods;
    });
    f->ButtonsMenuFrame->Tiles()[5]->click();   // tile 4
    EXPECT_EQ(goods, 1);
    TBackStartForm::SetGoodsOpener(nullptr);
    // The right is taken away after the tiles were made: "2" asks again.
    DBUsersDataModule->User.UseEGAIS = false;
    // An empty script: neither the refused "2" nor the keys after it are expected to show a
    // message.
    SI ui;
    uitest::typeText(f, "2");
    EXPECT_EQ(DeclarantForm, nullptr);
    uitest::typeText(f, "8");
    EXPECT_EQ(windows<TSupportForm>().size(), 1);
    // Tile 5 prints labels over the register database; without one it does nothing.
    uitest::typeText(f, "5");
    EXPECT_EQ(windows<TPrintLabelsForm>().size(), 0);
    // Escape closes the menu and its deletion is deferred; the events sent below carry it out, and
    // the guarded pointer shows it.
    QPointer<TBackStartForm> menu = f;
    uitest::press(f, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
}

TEST_F(StartScreens, BackOfficeAsMainFormClosesOnlyUnderTheAdministratorRule)
{
    struct Case {
        bool canClose, admin;
        const char *answer;
        bool closes;
    };
    // Closing needs a confirmed question and either the option or an administrator. The first case
    // confirms but has neither; the last has both but cancels.
    const Case cases[] = {{false, false, "OK", false}, {false, true, "OK", true}, {true, false, "OK", true},
                          {true, true, "Отмена", false}};
    for (const Case &c : cases) {
        login(c.admin);
        options->SetCanClose(c.canClose);
        QPointer<TBackStartForm> f = new TBackStartForm;
        f->IsMainForm = true;
        f->show();
        SI ui({SI::answer("Закрыть программу и вернуться в Windows?", c.answer)});
        // Confirmed and still open means the rule refused, which adds a second message; after a
        // cancel there is none. The std::string makes this compare text, not pointers.
        if (!c.closes && std::string(c.answer) == "OK")
            ui.Expect(SI::message("Войдите под пользователем с правами \"Администратор\" для закрытия программы"));
        f->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(f.isNull(), c.closes);
        if (f) {
            f->IsMainForm = false;
            delete f;
        }
    }
}

} // namespace
