/*
 * Drives the settings form from opening to closing and checks what reaches three places: the
 * Options in memory, the settings file and the log. A test sets starting values in Options, opens
 * the form, changes widgets and closes it by a key, which saves; storedValue() then reads the file
 * anew. Messages are expected through the scripted user interaction, and hooks on the form such as
 * ChooseFile, LoadEGAISContragent and SaveUTM take the place of dialogs and services. A refused
 * save has to leave the form open and the stored values as they were.
 */
#include "catalog/contragent.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/discountform.h"
#include "catalog/ui/restrictdateslistform.h"
#include "core/datetimeutils.h"
#include "core/db/connectiondefs.h"
#include "ui/listview/listview.h"
#include "catalog/dbusersdatamodule.h"
#include "core/atomicfile.h"
#include "core/settings/options.h"
#include "egais/egaiscontragent.h"
#include "fiscal/ui/hardwareoptionsframe.h"
#include "fiscal/ui/settingsrows.h"
#include "kit/desktopopenerdouble.h"
#include "kit/files.h"
#include "kit/scriptedinteraction.h"
#include "kit/shownwindow.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "sale/ui/kassaoptionsform.h"
#include "sale/ui/payoptionsframe.h"
#include "saleuitest.h"
#include "services/syncdatamodule.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/texttone.h"
#include "core/ui/widgetuserinteraction.h"
#include "kit/tempdir.h"
#include "kit/waitfor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>
#include <QTabWidget>
#include <QTest>
#include <cerrno>

namespace {

using kit::ScriptedInteraction;

// Holds one form at a time. Closing destroys the form, so a reference from open() must not be used
// after closeByKey() has returned true; the QPointer tells whether the form is still there.
class KassaOptionsFormTest : public saleui::SettingsScreenTest {
protected:
    QPointer<TKassaOptionsForm> form;

    // Values a test puts into Options before this call are what the widgets start from.
    TKassaOptionsForm &open()
    {
        form = new TKassaOptionsForm;
        form->resize(1024, 768);
        form->show();
        return *form;
    }
    // Closes as the Escape key does; true when the form went away.
    bool closeByKey(int key = 27)
    {
        // Hands the key code to the form's own handler with an empty character, then runs events
        // so that a deferred delete can take place. A save that is refused leaves the form alive
        // and gives false.
        form->Click(key, QChar());
        settle();
        return form.isNull();
    }
    QString storedValue(const QString &section, const QString &key)
    {
        return settings.reopen().ReadString(section, key, QStringLiteral("<none>"));
    }
    void TearDown() override
    {
        // A test that closed its form leaves nothing to delete; one that ended early still has it,
        // and it must go before the base fixture does.
        if (form) {
            delete form.data();
        }
        saleui::SettingsScreenTest::TearDown();
    }
};

TEST_F(KassaOptionsFormTest, OpensOnTheMainSettingsAndMakesPagesOnTheirFirstVisit)
{
    TKassaOptionsForm &f = open();
    EXPECT_TRUE(logLines.contains("KassaOptionsForm|Вход в настройки"));
    EXPECT_EQ(f.OptionsTabControl->tabText(f.OptionsTabControl->currentIndex()), "Настройки");
    EXPECT_EQ(f.SettingsTabControl->tabText(f.SettingsTabControl->currentIndex()), "Основные");
    EXPECT_FALSE(f.SettingsTabControl->isTabVisible(f.SettingsTabControl->indexOf(f.Tab("Прием платежей"))));
    EXPECT_EQ(f.HardwareOptionsFrame, nullptr);
    EXPECT_EQ(f.PayOptionsFrame, nullptr);
    f.ShowTab("Оборудование");
    ASSERT_NE(f.HardwareOptionsFrame, nullptr);
    // Kept to compare after the second visit: the same pointer shows that the page was kept, with
    // whatever had been set on it, and not built again.
    THardwareOptionsFrame *first = f.HardwareOptionsFrame;
    f.ShowTab("Оплаты");
    f.ShowTab("Оборудование");
    EXPECT_EQ(f.HardwareOptionsFrame, first);
    EXPECT_NE(f.PayOptionsFrame, nullptr);
}

// The hardware page's link opens the drivers' page, an address of the
// program's own, in the desktop's browser; where none can open it says so.
TEST_F(KassaOptionsFormTest, TheHardwarePagesLinkOpensTheDriversPage)
{
    TKassaOptionsForm &f = open();
    f.ShowTab("Оборудование");
    ASSERT_TRUE(f.HardwareOptionsFrame);
    QPushButton *link = f.HardwareOptionsFrame->DriversLinkLabel;
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(), "Скачать драйверы оборудования");
    EXPECT_GE(link->minimumHeight(), 48);
    const QString address = DriversUrl();
    ASSERT_TRUE(address.startsWith("https://"));
    {
        // The double stands in for the desktop's browser and records the addresses; the block ends
        // its life before the second double, the one that refuses, is made.
        kit::DesktopOpenerDouble browser;
        link->click();
        EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(address)});
    }
    kit::DesktopOpenerDouble none(false);
    kit::ScriptedInteraction ui({kit::ScriptedInteraction::message("Не удалось открыть страницу " + address)});
    link->click();   // the script fails the test unless the message came
}

TEST_F(KassaOptionsFormTest, EveryCloseKeySavesAndLogsTheChange)
{
    for (int key : {27, 137}) {
        // Set back and written in each pass, because the pass before has stored 7; without this
        // the second key would save no change and log none.
        Options->SetTablesCount(5);
        Options->UpdateFile();
        // Lines of the earlier pass would otherwise satisfy the log check of this one.
        logLines.clear();
        TKassaOptionsForm &f = open();
        // Mode 3 is the one in which the table count is shown.
        f.KassaModeComboBox->setCurrentIndex(3);
        f.TablesCountComboEdit->setCurrentText("7");
        ASSERT_TRUE(closeByKey(key)) << key;
        EXPECT_EQ(storedValue("KASSA", "TablesCount"), "7") << key;
        EXPECT_TRUE(linesTagged("SaveOptions").contains("  Изменена настройка: TablesCount. Было:5. Стало:7")) << key;
    }
}

TEST_F(KassaOptionsFormTest, TheChangeLogOfTheRealLogFileHidesSecretsAndSkipsPartnerSections)
{
    const QString logs = settings.filePath("Logs");
    // The text is read back from a log file on disk, so the check covers what is written there and
    // not the lines caught in logLines.
    InitLog(logs);
    TKassaOptionsForm &f = open();
    f.PassEdit->setText("cloud-secret-1");
    f.EDITokenEdit->setText("token-secret-2");
    f.FirmNameEdit->setText("ООО Ромашка");
    // Values in a partner section and in a section named by digits alone are changed past the
    // form; neither may show up in the change log.
    Options->WriteString("PARTNER", "Note", "partner-value");
    Options->WriteString("7707083893", "Note", "digit-section-value");
    ASSERT_TRUE(closeByKey());
    // The log is shut down before it is read, so that no line is still held back from the file.
    ShutdownLog();
    const QString text = kit::readFile(logs + "/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
    EXPECT_TRUE(text.contains("Изменена настройка: SyncPass [SaveOptions]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Изменена настройка: EDIToken [SaveOptions]"));
    EXPECT_TRUE(text.contains("Изменена настройка: FirmName. Было:. Стало:ООО Ромашка"));
    for (const char *hidden : {"cloud-secret-1", "token-secret-2", "partner-value", "digit-section-value"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(hidden))) << hidden;
    // The password is kept out of the log but saved in full: hiding touches the log alone.
    EXPECT_EQ(storedValue("SYNC", "SyncPass"), "cloud-secret-1");
}

TEST_F(KassaOptionsFormTest, ConversionsOnSave)
{
    Options->SetTobacoEMC(Currency::fromString("112"));
    Options->UpdateFile();
    TKassaOptionsForm &f = open();
    // A decimal comma is accepted: "1500,50" is saved as 1500.50. The next field holds no number
    // at all; it does not stop the save, and the earlier 112 stays.
    f.KassaMaxSummEdit->setText("1500,50");
    f.TobacoEMCEdit->setText("дорого");
    // Rests are turned on, type 2 is picked, then rests are turned off again: the save has to give
    // type 0 and not the leftover 2.
    f.UseRestsSwitch->setChecked(true);
    f.RestsControlTypeComboBox->setCurrentIndex(2);
    f.UseRestsSwitch->setChecked(false);
    // The boxes are cleared and then one per group is ticked, so each saved string has a single 1
    // that shows the place of its kind: beer second in "010" and "0100", imported goods fourth in
    // "0001", not alcohol third in "001".
    for (QCheckBox *b : {f.AcceptedAlcCheckBox, f.AcceptedNotAlcCheckBox, f.CanCreateAlcCheckBox,
                         f.CanCreateProductCheckBox, f.RestsControlAlcCheckBox, f.RestsControlBeerCheckBox,
                         f.RestsControlNotAlcCheckBox, f.DiscountMarkCheckBox, f.DiscountNoMarkCheckBox})
        b->setChecked(false);
    f.AcceptedBeerCheckBox->setChecked(true);
    f.RestsControlImportedCheckBox->setChecked(true);
    f.CanCreateBeerCheckBox->setChecked(true);
    f.DiscountNotAlcCheckBox->setChecked(true);
    // Index 2 of the list is the step of 1.
    f.RoundToComboBox->setCurrentIndex(2);
    ASSERT_TRUE(closeByKey());
    EXPECT_EQ(Options->KassaMaxSumm(), Currency::fromString("1500.50"));
    EXPECT_EQ(Options->TobacoEMC(), Currency::fromString("112"));
    EXPECT_EQ(Options->RestsControlType(), 0);
    EXPECT_EQ(Options->AcceptedProductTypes(), "010");
    EXPECT_EQ(Options->CanCreateProductTypes(), "0100");
    EXPECT_EQ(Options->RestsControlProductTypes(), "0001");
    EXPECT_EQ(Options->DiscountProductType(), "001");
    EXPECT_EQ(Options->RoundTo(), Currency::fromString("1"));
}

TEST_F(KassaOptionsFormTest, ARoundingStepOutsideTheListIsKept)
{
    Options->SetRoundTo(Currency::fromString("0.05"));
    TKassaOptionsForm &f = open();
    // 0.05 matches no entry, so nothing is selected; closing with index -1 has to leave the option
    // alone rather than save a step from the list.
    EXPECT_EQ(f.RoundToComboBox->currentIndex(), -1);
    ASSERT_TRUE(closeByKey());
    EXPECT_EQ(Options->RoundTo(), Currency::fromString("0.05"));
}

TEST_F(KassaOptionsFormTest, SaleBySumAndSearchByPriceExcludeEachOtherAndRestaurantShowsTables)
{
    TKassaOptionsForm &f = open();
    // A known start with sale by sum off. From there each click turns its own switch on and the
    // other off: price on, then sum on and price off, then price on and sum off.
    f.CanAddSummaSwitch->setChecked(false);
    f.FindProductByPriceSwitch->click();
    EXPECT_TRUE(f.FindProductByPriceSwitch->isChecked());
    f.CanAddSummaSwitch->click();
    EXPECT_FALSE(f.FindProductByPriceSwitch->isChecked());
    f.FindProductByPriceSwitch->click();
    EXPECT_FALSE(f.CanAddSummaSwitch->isChecked());
    // Runs over modes 0 to 3, so both rows are seen hidden as well as shown.
    for (int mode = 0; mode < 4; ++mode) {
        f.KassaModeComboBox->setCurrentIndex(mode);
        EXPECT_EQ(RowShown(f.TablesCountComboEdit), mode == 3) << mode;
        EXPECT_EQ(RowShown(f.ServicePrinterComboBox), mode == 3) << mode;
    }
}

// Each item that follows a switch, a mode or an operator, with its caption:
// shown in one state of its switch and hidden in the other.
TEST_F(KassaOptionsFormTest, EachItemFollowsItsSwitchWithItsCaption)
{
    TKassaOptionsForm &f = open();
    // Looks for the page in the three tab controls in turn, as indexOf() gives -1 in those that do
    // not hold it. A page found in none counts as hidden.
    auto tabShown = [&f](const char *caption) {
        QWidget *page = f.Tab(QString::fromUtf8(caption));
        for (QTabWidget *tabs : {f.OptionsTabControl, f.SettingsTabControl, f.ExchangeTabControl})
            if (tabs->indexOf(page) >= 0)
                return tabs->isTabVisible(tabs->indexOf(page));
        return false;
    };
    // Labels and buttons, check boxes among them, carry their own caption; for other widgets it is
    // taken from the label of their settings row.
    auto captionOf = [](QWidget *w) {
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        return RowLabel(w);
    };
    // Null when no label has that object name; the loop below reports this as a missing item.
    auto header = [&f](const char *name) { return f.findChild<QLabel *>(QLatin1String(name)); };
    // An entry is a widget, or a tab when tab is true; a tab has no item and is found by its
    // caption. turn(on) sets the controlling switch or list: for the EDI fields index 1 shows the
    // token, 3 the folder and 4 the login, and 0 hides them.
    struct Case {
        const char *what;
        QWidget *item;
        QString caption;        // the item's, or the tab's
        std::function<void(bool)> turn;
        bool tab = false;
    } cases[] = {
        {"the kinds a cashier may create", header("CanCreateTypesHeader"), "Разрешенные к созданию типы товара",
         [&f](bool on) { f.CanAddNewProductSwitch->setChecked(on); }},
        {"creating alcohol with a mark", f.CanCreateAlcCheckBox, "Создавать алкоголь с маркой",
         [&f](bool on) { f.CanAddNewProductSwitch->setChecked(on); }},
        {"the kinds whose rests are kept", header("RestsControlTypesHeader"), "Типы товаров для контроля остатка",
         [&f](bool on) { f.RestsControlTypeComboBox->setCurrentIndex(on ? 1 : 0); }},
        {"imported goods only", f.RestsControlImportedCheckBox, "Только импортированные",
         [&f](bool on) { f.RestsControlTypeComboBox->setCurrentIndex(on ? 2 : 0); }},
        {"the agent's choice", f.ChoiceShipperButton, "Выбрать", [&f](bool on) { f.UseAgentSwitch->setChecked(on); }},
        {"the tables", f.TablesCountComboEdit, "Количество столов в зале",
         [&f](bool on) { f.KassaModeComboBox->setCurrentIndex(on ? 3 : 0); }},
        {"the kitchen's printer", f.ServicePrinterComboBox, "Печатать сервисный документ на кухню",
         [&f](bool on) { f.KassaModeComboBox->setCurrentIndex(on ? 3 : 1); }},
        {"the FSRAR identifier", f.FSRARIDEdit, "ФСРАРИД магазина", [&f](bool on) { f.UseEGAISSwitch->setChecked(on); }},
        {"names from the cloud", f.UpdateProductsFromCloudSwitch, "Обновлять данные о наименованиях и алкокодах",
         [&f](bool on) { f.UseCloudSpravSwitch->setChecked(on); }},
        {"the EDI token", f.EDITokenEdit, "Токен авторизации", [&f](bool on) { f.EDITypeComboBox->setCurrentIndex(on ? 1 : 0); }},
        {"the EDI folder", f.EDIXMLDirEdit, "Директория с файлами",
         [&f](bool on) { f.EDITypeComboBox->setCurrentIndex(on ? 3 : 0); }},
        {"the EDI login", f.EDILoginEdit, "Имя пользователя", [&f](bool on) { f.EDITypeComboBox->setCurrentIndex(on ? 4 : 0); }},
        {"the alcohol tab", nullptr, "Алкоголь", [&f](bool on) { f.UseEGAISSwitch->setChecked(on); }, true},
        {"the marking tab", nullptr, "Маркировка и ЭДО", [&f](bool on) { f.UseMarkirSwitch->setChecked(on); }, true},
        {"the stock tab", nullptr, "Остатки и склад", [&f](bool on) { f.UseRestsSwitch->setChecked(on); }, true},
        {"the cloud tab", nullptr, "МИРВАЛТ:Облако", [&f](bool on) { f.UseSyncSwitch->setChecked(on); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tab) {
            ASSERT_TRUE(f.Tab(c.caption));
        } else {
            // Recorded and passed over, so the other items are still checked and the null pointer
            // is not used.
            if (!c.item) {
                ADD_FAILURE() << "no such item";
                continue;
            }
            EXPECT_EQ(captionOf(c.item), c.caption);
        }
        // Both directions are seen whatever the first state was: the first turn may change
        // nothing, the next two surely do.
        for (bool on : {true, false, true}) {
            c.turn(on);
            EXPECT_EQ(c.tab ? tabShown(c.caption.toUtf8().constData()) : RowShown(c.item), on) << on;
        }
    }
}

// Stands in for the cloud: an empty error text means success, any other is thrown as a
// std::runtime_error, which is how the form meets a refusal.
class FakeCloud : public TSyncDataModule {
public:
    QString loginError, createError;
    int logouts = 0;
    void LoginUser(const QString &, const QString &) override
    {
        if (!loginError.isEmpty())
            throw std::runtime_error(loginError.toStdString());
    }
    bool createNewUser(const QString &, const QString &, const QString &) override
    {
        if (!createError.isEmpty())
            throw std::runtime_error(createError.toStdString());
        return true;
    }
    // Counted because a check of the account has to log out again after it has logged in.
    void Logout() override { ++logouts; }
};

// The form's buttons that open another screen or change a stored value,
// each with its caption and reaching its work: the discount system and the
// sale restrictions open modal over the settings, the partner list picks the
// agent, the exchange dates are reset and the cloud's clearing asks first.
TEST_F(KassaOptionsFormTest, EachButtonReachesItsScreenOrItsStoredChange)
{
    kit::TempDir home;
    // Registered before ConnectDB(), so that the module finds a SQLite file in the temporary
    // folder under this name.
    db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-KASSA"),
                                       db::ConnectionDef::sqlite(home.path() + QStringLiteral("/Kassa.db")));
    TDBKassaDataModule kassa;
    kassa.ConnectDB(true);
    DBKassaDataModule = &kassa;
    // Declared after kassa, so it runs before kassa is destroyed and clears the global pointer
    // first, also when an ASSERT ends the test early.
    const auto restore = qScopeGuard([] {
        DBKassaDataModule = nullptr;
        db::ConnectionDefs::instance().clear();
    });
    TContragent agent;
    agent.ShortName = QStringLiteral("ООО Агент");
    // The one partner saved here is the row the picker below waits for.
    kassa.SaveContragent(agent);
    // A date other than zero, so that the reset can be seen.
    Options->WriteDateTime(QStringLiteral("KASSA"), QStringLiteral("LastSyncFromCloudDate"), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    TKassaOptionsForm &f = open();
    // Shared by the rows; the lambdas that prepare a window set it to false, so a success from an
    // earlier row cannot pass for a later one.
    bool modal = false;
    // The argument only names the window's class: a null pointer is passed and T is deduced from
    // its type. The watcher is armed before the click, because a modal window keeps click() from
    // returning until the watcher has closed it.
    auto closeModal = [&](auto *typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        modal = false;
        kit::whenTrue([] { return kit::shownWindow<T>() != nullptr; }, [&] {
            T *w = kit::shownWindow<T>();
            // Read before close(), while the window is surely still there.
            modal = w->isModal();
            w->close();
        });
    };
    // Picks the agent in two stages: the picker may be on screen before its list has rows, so a
    // second watcher waits for the one partner, selects it and presses OK. Here modal records that
    // the header is that of a choice.
    auto pickFirstPartner = [&] {
        modal = false;
        kit::whenTrue([] { return kit::shownWindow<TContragentsListForm>() != nullptr; }, [&] {
            auto *picker = kit::shownWindow<TContragentsListForm>();
            modal = picker->HeaderLabel->text() == "Выберите контрагента";
            kit::whenTrue([picker] {
                picker->ItemsListView->viewport()->repaint();
                return picker->ItemsListView->ItemCount() == 1;
            }, [picker] {
                picker->ItemsListView->SetItemIndex(0);
                picker->OkButton->click();
            });
        });
    };
    // One button and its proof: before() prepares the state or arms a watcher, said lists the
    // questions the click has to raise, and reached() is asked once the events have run.
    const struct Row {
        const char *what;
        QAbstractButton *button;
        const char *caption;
        std::function<void()> before;
        QList<ScriptedInteraction::Step> said;
        std::function<bool()> reached;
    } rows[] = {
        {"the discount system", f.CardsButton, "Карты", [&] { closeModal(static_cast<TDiscountForm *>(nullptr)); }, {},
         [&] { return modal; }},
        {"the sale restrictions", f.RestrictDatesButton, "Список ограничений",
         [&] { closeModal(static_cast<TRestrictDatesListForm *>(nullptr)); }, {}, [&] { return modal; }},
        {"the agent picked", f.ChoiceShipperButton, "Выбрать", pickFirstPartner, {},
         [&] { return modal && f.AgentNameLabel->text() == "ООО Агент" && Options->AgentCod() == agent.Cod; }},
        {"the exchange dates reset", f.ClearLastSyncDateButton, "Сбросить даты обмена", [] {}, {},
         [&] {
             // The fallback is the present time, so a value missing from the store would not pass
             // for the zero date.
             return Options->ReadDateTime(QStringLiteral("KASSA"), QStringLiteral("LastSyncFromCloudDate"), QDateTime::currentDateTime()) ==
                    DateTimeUtils::zeroDateTime();
         }},
        {"the cloud's clearing asks first", f.ClearCloudButton, "Очистить справочник в облаке", [] {},
         {ScriptedInteraction::answer("Внимание! Будет полностью очищен справочник товаров в облаке. Вы уверены?", "Нет")},
         [] { return true; }},
        {"imported goods only warns as it is switched on", f.RestsControlImportedCheckBox, "Только импортированные",
         [&] { f.RestsControlImportedCheckBox->setChecked(false); },
         {ScriptedInteraction::message(
             "Внимание! Установка этого флага ограничит учет остатка только товарами загруженными из учетной системы!")},
         [&] { return f.RestsControlImportedCheckBox->isChecked(); }},
        {"and says nothing as it is switched off", f.RestsControlImportedCheckBox, "Только импортированные", [] {}, {},
         [&] { return !f.RestsControlImportedCheckBox->isChecked(); }},
    };
    // The rows share one form and run in order. The last one depends on that: the row before it
    // leaves the imported goods box ticked, and one more click unticks it without a warning.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(r.button);
        EXPECT_EQ(r.button->text(), QString::fromUtf8(r.caption));
        // A new script for each row, made ahead of before() and the click, so its count covers
        // this row alone.
        ScriptedInteraction said(r.said);
        r.before();
        r.button->click();
        settle();
        // Also catches a question that never came: the clearing of the cloud has to ask once, the
        // screens and the date reset not at all.
        EXPECT_EQ(said.AskedSoFar().size(), r.said.size());
        EXPECT_TRUE(r.reached());
    }
}

TEST_F(KassaOptionsFormTest, CloudAccountAnswersInRussian)
{
    FakeCloud cloud;
    TKassaOptionsForm &f = open();
    // From here on the form's calls to the cloud go to the fake.
    f.Sync = &cloud;
    f.LoginEdit->setText("shop");
    f.PassEdit->setText("pw");
    f.CheckAccountButton->click();
    EXPECT_EQ(f.CheckCloudConnectionLabel->text(), "Имя пользователя и пароль верные");
    EXPECT_EQ(TextToneOf(f.CheckCloudConnectionLabel), TTextTone::Success);
    EXPECT_EQ(cloud.logouts, 1);
    // The fake gives the server's English text, and the label has to show the Russian one behind a
    // prefix that tells connecting from registering.
    cloud.loginError = "Invalid username/password";
    f.CheckAccountButton->click();
    EXPECT_EQ(f.CheckCloudConnectionLabel->text(), "Ошибка подключения: Имя пользователя или пароль не верные");
    struct Case {
        const char *server, *shown;
    } cases[] = {{"Email address format is invalid", "Ошибка регистрации: Не верный формат адреса e-mail"},
                 {"Account already exists", "Ошибка регистрации: Такое имя пользователя уже зарегистрировано другим пользователем"},
                 {"", "Пользователь успешно создан"}};
    f.EmailEdit->setText("a@b");
    for (const Case &c : cases) {
        // The last case has an empty text, which lets the account be made, so it checks the line
        // shown on success.
        cloud.createError = QString::fromUtf8(c.server);
        f.CreateAccountButton->click();
        EXPECT_EQ(f.CheckCloudConnectionLabel->text(), QString::fromUtf8(c.shown));
    }
    f.PassEdit->clear();
    // Emptied first, since the label still holds the text of the last registration; any result of
    // the check would then be seen.
    f.CheckCloudConnectionLabel->clear();
    f.CheckAccountButton->click();   // an empty password asks for it instead
    EXPECT_EQ(f.CheckCloudConnectionLabel->text(), "");
    // Closes the form while cloud still exists, since Sync points to that local object.
    ASSERT_TRUE(closeByKey());
}

TEST_F(KassaOptionsFormTest, LoadingAnIniFileStoresItAtOnceAndRedraws)
{
    const QString ini = settings.filePath("import/shop.ini");
    kit::writeFile(ini, "[KASSA]\nTablesCount=8\nKassaName=Магазин у дома\n");
    TKassaOptionsForm &f = open();
    // Takes the place of the file dialog: it is told whether to save or load and the title, gives
    // the path back through file, and returns true for a file chosen.
    f.ChooseFile = [&](bool save, const QString &title, QString &file) {
        EXPECT_FALSE(save);
        EXPECT_EQ(title, "Выберите файл настроек");
        file = ini;
        return true;
    };
    f.LoadButton->click();
    EXPECT_EQ(f.TablesCountComboEdit->currentText(), "8");
    EXPECT_EQ(f.KassaNameEdit->text(), "Магазин у дома");
    // Already in the settings file with the form still open, so loading does not wait for the
    // closing key as typed changes do.
    EXPECT_EQ(storedValue("KASSA", "TablesCount"), "8");
}

TEST_F(KassaOptionsFormTest, SavingToAnIniFileLeavesSecretsOut)
{
    Options->SetSyncPass("never-exported");
    Options->SetSyncUser("shop");
    const QString ini = settings.filePath("export.ini");
    TKassaOptionsForm &f = open();
    f.ChooseFile = [&](bool save, const QString &title, QString &file) {
        EXPECT_TRUE(save);
        EXPECT_EQ(title, "Выберите файл для сохранения настроек");
        file = ini;
        return true;
    };
    // Expected before the click, as the message comes during it.
    ui.Expect(ScriptedInteraction::message("Настройки сохранены в файл " + ini));
    f.SaveButton->click();
    const QString text = kit::readFile(ini);
    // The section being there shows that the password was left out on its own, not together with
    // the whole section.
    EXPECT_TRUE(text.contains("[SYNC]")) << text.toStdString();
    EXPECT_FALSE(text.contains("never-exported"));
}

namespace {

// Null while no modal window is up or when the active one is of another class, so it can be polled
// until the dialog appears.
QFileDialog *openFileDialog()
{
    return qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
}

// The files the dialog lists in its folder, once it has read it.
QStringList listed(QFileDialog *dialog)
{
    // Found by the object name that Qt's own file dialog gives its list; a dialog without such a
    // view yields an empty list.
    auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    QStringList names;
    if (!view || !view->model())
        return names;
    // Rows are counted under the view's root, which is the folder on show, not from the top of the
    // model.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

// Which button accepts depends on the dialog's mode, Save or Open; null if the dialog has no
// button box or the box lacks that button.
QPushButton *acceptButton(QFileDialog *dialog)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                              : QDialogButtonBox::Open)
               : nullptr;
}

TMessageDialogForm *messageOver(QWidget *form)
{
    // The last dialog in the list is taken; one of another class gives null, so the caller goes on
    // waiting.
    const QList<TBaseDialogForm *> dialogs = TBaseDialogForm::DialogsOver(form);
    return dialogs.isEmpty() ? nullptr : qobject_cast<TMessageDialogForm *>(dialogs.last());
}

} // namespace

// Through the program's own dialogs, as a cashier does it: "Сохранить" with a
// bare name writes "<name>.ini" holding what the screen shows (not stored
// yet) and says so; "Загрузить настройки" lists that file under its filter and
// loads it back over values changed since.
TEST_F(KassaOptionsFormTest, SettingsSavedThroughTheDialogsAreListedAndLoadBack)
{
    kit::TempHome home;   // where the dialogs start
    Options->SetTablesCount(5);
    Options->SetKassaName("Старое имя");
    Options->UpdateFile();
    // Real message windows replace the scripted answers in this test, so the message has to be
    // found and closed through its widgets.
    TWidgetUserInteraction port;   // the program's own messages
    IUserInteraction *previous = SetUserInteraction(&port);
    // Puts the earlier interaction back on any way out. The object is declared after port, so it
    // acts before port is destroyed.
    struct Restore {
        IUserInteraction *port;
        ~Restore() { SetUserInteraction(port); }
    } restore{previous};
    TKassaOptionsForm &f = open();
    f.KassaModeComboBox->setCurrentIndex(3);
    f.TablesCountComboEdit->setCurrentText("7");
    f.KassaNameEdit->setText("Магазин у дома");

    QStringList filters;
    QString told;
    // Armed before the click on "Сохранить", because the modal dialog holds that click until it is
    // closed. The work in the dialog is therefore done inside this callback, and its results are
    // carried out in filters and told.
    kit::whenTrue([] { return openFileDialog() != nullptr; }, [&] {
        QFileDialog *dialog = openFileDialog();
        filters = dialog->nameFilters();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The dialog has to be rejected here, or it would stay open and the click would not
        // return.
        if (!name || !acceptButton(dialog)) {
            ADD_FAILURE() << "the dialog has no name field or no button";
            dialog->reject();
            return;
        }
        QTest::keyClicks(name, "shop");
        QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
        // The message comes after the file dialog is accepted, so a second watcher waits for it;
        // its text is read before Return closes it.
        kit::whenTrue([&] { return messageOver(&f) != nullptr; }, [&] {
            if (TMessageDialogForm *message = messageOver(&f)) {
                told = message->Title->text();
                QTest::keyClick(message, Qt::Key_Return);
            }
        });
    });
    QTest::mouseClick(f.SaveButton, Qt::LeftButton);
    // The message may be answered after the click has returned, so its text is waited for.
    EXPECT_TRUE(kit::waitUntil([&] { return !told.isEmpty(); }));
    const QString saved = QDir(home.home()).filePath("shop.ini");
    EXPECT_EQ(filters, QStringList{"Файлы настроек (*.ini)"});
    EXPECT_EQ(told, "Настройки сохранены в файл " + saved);
    // The bare name "shop" gave one file, with the extension added.
    EXPECT_EQ(QDir(home.home()).entryList(QDir::Files), QStringList{"shop.ini"});
    const QString text = kit::readFile(saved);
    EXPECT_TRUE(text.contains("TablesCount=7\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("KassaName=Магазин у дома\n")) << text.toStdString();
    // Saved to a file, not stored: the settings keep their values until the form closes.
    EXPECT_EQ(Options->TablesCount(), 5);
    EXPECT_EQ(storedValue("KASSA", "TablesCount"), "5");

    // Values unlike those in the file, so that loading has something to overwrite.
    f.TablesCountComboEdit->setCurrentText("3");
    f.KassaNameEdit->setText("Другое имя");
    QStringList shown;
    kit::whenTrue([] { return openFileDialog() != nullptr; }, [&] {
        QFileDialog *dialog = openFileDialog();
        // The dialog fills its list in the background, so the file is waited for before it is
        // picked. If it does not come, the dialog is rejected to let the click return.
        if (!kit::waitUntil([&] { return listed(dialog).contains("shop.ini") && acceptButton(dialog); })) {
            ADD_FAILURE() << "the saved file is not listed: " << listed(dialog).join(", ").toStdString();
            dialog->reject();
            return;
        }
        // Copied while the dialog exists; the check comes after it has closed.
        shown = listed(dialog);
        auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex item = view->model()->index(row, 0, root);
            // Clicks the middle of the row's rectangle; visualRect() gives it in the viewport's
            // coordinates, hence the viewport as the target.
            if (item.data().toString() == "shop.ini")
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        }
        QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    });
    QTest::mouseClick(f.LoadButton, Qt::LeftButton);
    EXPECT_TRUE(shown.contains("shop.ini")) << shown.join(", ").toStdString();
    EXPECT_EQ(f.TablesCountComboEdit->currentText(), "7");
    EXPECT_EQ(f.KassaNameEdit->text(), "Магазин у дома");
    // Unlike saving to a file, loading goes into the stored settings as well: 5 has become 7 with
    // the form still open.
    EXPECT_EQ(storedValue("KASSA", "TablesCount"), "7");
}

// The EGAIS cheque takes a shop address of at most 128 characters: the
// requisites page says so while a longer one is typed, and neither closing
// nor saving to a file takes it.
TEST_F(KassaOptionsFormTest, AnAddressTheEGAISChequeRefusesIsRefusedWhereItIsTyped)
{
    const QString refusal = "Некорректно указан адрес организации! Длина адреса не должны превышать 128 символов.";
    const QString street = "Московская обл., г. Подольск, ул. Большая Серпуховская, д. 45, стр. 2, пом. 7, ";
    // Three copies of the street cut to 190 characters, well past the limit. The first 128 of them
    // make the longest address allowed, and one character more, 129, is refused again.
    const QString tooLong = (street + street + street).left(190);
    const QString longest = tooLong.left(128);
    Options->SetKassaAdres("г. Подольск");
    Options->UpdateFile();
    TKassaOptionsForm &f = open();
    // The page has to be on show, as isVisible() is false for a widget on a hidden tab whatever
    // the form has decided about the note.
    f.ShowTab("Реквизиты");
    settle();
    EXPECT_FALSE(f.KassaAdresNote->isVisible());
    struct Case {
        QString adres;
        bool refused;
    } const cases[] = {{tooLong, true}, {longest, false}, {longest + "7", true}, {QString(), false}};
    for (const Case &c : cases) {
        f.KassaAdresEdit->setText(c.adres);
        EXPECT_EQ(f.KassaAdresNote->isVisible(), c.refused) << c.adres.size();
        if (c.refused)
            EXPECT_EQ(f.KassaAdresNote->text(), refusal);
    }

    f.KassaAdresEdit->setText(tooLong);
    // Another page is brought up, so that the tab check after the refusals sees the form go back
    // to the address.
    f.ShowTab("Основные");
    // The address is checked before a file is asked for, so a call of this hook is already a
    // failure.
    f.ChooseFile = [](bool, const QString &, QString &) {
        ADD_FAILURE() << "a file is asked for an address that cannot be saved";
        return false;
    };
    ui.Expect(ScriptedInteraction::message(refusal));
    f.SaveButton->click();
    ui.Expect(ScriptedInteraction::message(refusal));
    EXPECT_FALSE(closeByKey());
    EXPECT_EQ(f.OptionsTabControl->tabText(f.OptionsTabControl->currentIndex()), "Реквизиты");
    // Checked in memory and in the file: a refused close writes to neither.
    EXPECT_EQ(Options->KassaAdres(), "г. Подольск");
    EXPECT_EQ(storedValue("KASSA", "KassaAdres"), "г. Подольск");

    f.KassaAdresEdit->setText(longest);
    EXPECT_TRUE(closeByKey());
    EXPECT_EQ(storedValue("KASSA", "KassaAdres"), longest);
}

TEST_F(KassaOptionsFormTest, AnIniFileThatCannotBeWrittenOrReadSaysWhy)
{
    // A file where a folder should be, and a folder where a file should be.
    const QString blocker = settings.filePath("blocker");
    // This is a plain file, so "blocker/shop.ini" cannot be created under it; the folder made next
    // is handed to the load as if it were a settings file.
    kit::writeFile(blocker, "");
    const QString folder = settings.filePath("import");
    QDir().mkpath(folder);
    TKassaOptionsForm &f = open();
    struct Case {
        QPushButton *button;
        QString file, told, tag;
    } const cases[] = {
        {f.SaveButton, blocker + "/shop.ini", "Ошибка сохранения настроек в файл: ", "KassaOptionsForm.SaveToFile"},
        {f.LoadButton, folder, "Ошибка загрузки настроек: ", "KassaOptionsForm.LoadFromFile"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        f.ChooseFile = [&](bool, const QString &, QString &file) {
            file = c.file;
            return true;
        };
        // The step holds the fixed beginning of the message; the greater length checked below
        // shows that a reason was added to it.
        ScriptedInteraction shown({ScriptedInteraction::message(c.told)});
        c.button->click();
        ASSERT_EQ(shown.AskedSoFar().size(), 1);
        EXPECT_GT(shown.AskedSoFar()[0].text.size(), c.told.size()) << "the reason follows";
        EXPECT_EQ(linesTagged(c.tag).size(), 1);   // and goes to the log
    }
    // The form outlives both failures, so another file can be tried.
    EXPECT_TRUE(f.isVisible());
}

TEST_F(KassaOptionsFormTest, ABadNumberKeepsTheFormOpenOnItsTabAndWritesNothing)
{
    Options->SetTablesCount(5);
    Options->UpdateFile();
    TKassaOptionsForm &f = open();
    f.KassaModeComboBox->setCurrentIndex(3);
    // A good value on another page: it must not be saved either, since one bad field stops the
    // whole save before anything is written.
    f.FirmNameEdit->setText("не записано");
    f.TablesCountComboEdit->setCurrentText("семь");
    f.ShowTab("Реквизиты");
    ui.Expect(ScriptedInteraction::message("Неверное значение: Количество столов в зале"));
    EXPECT_FALSE(closeByKey());
    // There are two levels of tabs: the form, left on "Реквизиты", comes back to "Настройки" and
    // within it to "Основные", where the bad field is.
    EXPECT_EQ(f.SettingsTabControl->tabText(f.SettingsTabControl->currentIndex()), "Основные");
    EXPECT_EQ(f.OptionsTabControl->tabText(f.OptionsTabControl->currentIndex()), "Настройки");
    EXPECT_EQ(Options->TablesCount(), 5);
    EXPECT_EQ(Options->FirmName(), "");
    EXPECT_EQ(storedValue("OPTIONS", "FirmName"), "<none>");
    f.TablesCountComboEdit->setCurrentText("6");
    EXPECT_TRUE(closeByKey());
}

// Fault hook for AtomicFile: 0 lets a step pass, and the renaming, which would put the new file in
// place of the old one, fails with EACCES.
int failRename(AtomicFile::Step step, const QString &)
{
    return step == AtomicFile::Step::Rename ? EACCES : 0;
}

TEST_F(KassaOptionsFormTest, AStoreThatCannotBeWrittenLeavesMemoryAndFileAsTheyWere)
{
    Options->SetTablesCount(5);
    Options->UpdateFile();
    // The file is kept byte for byte, to compare after the failed save.
    const QByteArray fileBefore = kit::readFile(settings.settingsPath());
    TKassaOptionsForm &f = open();
    f.TablesCountComboEdit->setCurrentText("9");
    ui.Expect(ScriptedInteraction::message("Настройки не сохранены"));
    AtomicFile::setFaultHook(&failRename);
    // The result is held and checked later, so that the hook, which is not tied to this form, is
    // removed first.
    const bool closed = closeByKey();
    AtomicFile::setFaultHook(nullptr);
    EXPECT_FALSE(closed);
    EXPECT_EQ(Options->TablesCount(), 5);
    // No change may be logged as made when the file did not take it; the failure itself is logged
    // once under another tag.
    EXPECT_TRUE(linesTagged("SaveOptions").isEmpty());
    EXPECT_EQ(linesTagged("KassaOptionsForm.SaveOptions").size(), 1);
    EXPECT_EQ(kit::readFile(settings.settingsPath()), fileBefore);
    EXPECT_TRUE(closeByKey());   // the disk is back: the same changes go in
    EXPECT_EQ(storedValue("KASSA", "TablesCount"), "9");
}

TEST_F(KassaOptionsFormTest, TheOrganisationFillsEmptyRequisitesAndTheUTMGetsTheIdentifier)
{
    Options->SetFSRARID("030000123456");
    Options->SetKassaName("Свой магазин");
    // Made without open(), because the hooks have to be in place before show(): the organisation's
    // data are in the fields right after it.
    TKassaOptionsForm *f = new TKassaOptionsForm;
    form = f;
    f->LoadEGAISContragent = [](const QString &id, TEGAISContragent &org) {
        EXPECT_EQ(id, "030000123456");
        org.INN = "7700000000";
        org.KPP = "770001001";
        org.AdresDescription = "Москва, ул. Тверская, 1";
        // KassaName is already set, so this name must not replace it; the INN and the address were
        // empty and are taken over.
        org.ShortName = "Чужое имя";
        return true;
    };
    QString utm;
    f->SaveUTM = [&utm](const QString &id) { utm = id; };
    f->show();
    EXPECT_EQ(f->KassaINNEdit->text(), "7700000000");
    EXPECT_EQ(f->KassaAdresEdit->text(), "Москва, ул. Тверская, 1");
    EXPECT_EQ(f->KassaNameEdit->text(), "Свой магазин");
    EXPECT_EQ(Options->KassaINN(), "");   // stored only on saving
    f->FSRARIDEdit->setText("030000999999");
    ASSERT_TRUE(closeByKey());
    EXPECT_EQ(Options->KassaINN(), "7700000000");
    // The UTM gets the identifier typed last, not the one the organisation was looked up by.
    EXPECT_EQ(utm, "030000999999");
}

TEST_F(KassaOptionsFormTest, AUTMThatCannotBeStoredSaysWhyAndTheSettingsStay)
{
    TKassaOptionsForm *f = new TKassaOptionsForm;
    form = f;
    // Thrown during the save, this has to be shown and logged, yet the form still closes and the
    // new identifier stays in Options.
    f->SaveUTM = [](const QString &) { throw std::runtime_error(kit::RefusedWriteText); };
    f->show();
    f->FSRARIDEdit->setText("030000999999");
    ui.Expect(ScriptedInteraction::message(QString("Ошибка сохранения настроек УТМ: ") + kit::RefusedWriteText));
    ASSERT_TRUE(closeByKey());
    EXPECT_EQ(Options->FSRARID(), "030000999999");
    EXPECT_EQ(linesTagged("KassaOptionsForm.SaveUTM"), QStringList{kit::RefusedWriteText});
}

TEST_F(KassaOptionsFormTest, UserEditingOpensOnlyForAnAdministratorWithUsersOn)
{
    TDBUsersDataModule users;
    DBUsersDataModule = &users;
    int opened = 0;
    // refusal is null in the one case where editing may open; there the form goes away, while a
    // refusal leaves it on screen.
    struct Case {
        bool useUsers, admin;
        const char *refusal;
    } cases[] = {{false, true, "Включите авторизацию пользователей"},
                 {true, false, "Настройка пользователей доступна только администратору"},
                 {true, true, nullptr}};
    for (const Case &c : cases) {
        Options->SetUseUsers(c.useUsers);
        users.User.admin = c.admin;
        TKassaOptionsForm &f = open();
        // Adds 1 for a call in administrator mode and 100 for any other, so the total of 1 proves
        // a single call of the right kind over the three cases.
        f.FillUsersList = [&opened](bool adminMode) { opened += adminMode ? 1 : 100; };
        if (c.refusal)
            ui.Expect(ScriptedInteraction::message(QString::fromUtf8(c.refusal)));
        f.UsersChangeButton->click();
        settle();
        EXPECT_EQ(form.isNull(), c.refusal == nullptr);
        // Closed by key before the next case, since open() would overwrite the pointer.
        if (form)
            ASSERT_TRUE(closeByKey());
    }
    DBUsersDataModule = nullptr;
    EXPECT_EQ(opened, 1);
}

// The fields are listed by hand, so a new field for a password or token is covered only once it is
// added here.
TEST_F(KassaOptionsFormTest, SecretEditsAreMasked)
{
    TKassaOptionsForm &f = open();
    for (QLineEdit *e : {f.EDIPasswordEdit, f.EDITokenEdit, f.PassEdit, f.MvPayPassEdit})
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << e->objectName().toStdString();
}

} // namespace
