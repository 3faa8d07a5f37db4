/*
 * Works the option frames of card terminals, till scales and label scales through their widgets. A
 * test loads a frame, changes its controls and then looks at which rows are shown, or saves the
 * frame and reads the settings back through Options. The maker of the till scales and the file
 * chooser are static and can be replaced, so no device or file dialog is needed, but the old value
 * has to be put back afterwards. Messages are answered and recorded by ScriptedInteraction. The
 * last test walks tables that tie a control to its caption, its rule and its stored setting.
 */
#include "core/settings/options.h"
#include "fiscal/scales.h"
#include "fiscal/ui/labelscalesoptionsframe.h"
#include "fiscal/ui/pinpadoptionsframe.h"
#include "fiscal/ui/scalesoptionsframe.h"
#include "fiscal/ui/settingsrows.h"
#include "kit/printers.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using kit::ScriptedInteraction;

class DeviceFramesTest : public ::testing::Test {
protected:
    kit::SettingsScope settings;
    ScriptedInteraction ui;
    // MakeScales is static and outlives the test, so its old value is kept here. TearDown puts it
    // back even when an assertion ends the test early.
    decltype(TScalesOptionsFrame::MakeScales) oldMaker = TScalesOptionsFrame::MakeScales;
    void TearDown() override { TScalesOptionsFrame::MakeScales = oldMaker; }
};

TEST_F(DeviceFramesTest, TerminalRowsFollowTheFamily)
{
    TPinPadOptionsFrame f;
    f.LoadOptions();
    // Changing the index is enough to rearrange the rows; nothing has to be saved or loaded again.
    f.PinPadTypeComboBox->setCurrentIndex(pinPayMe);
    EXPECT_EQ(f.PinPadTypeComboBox->currentText(), "Pay-Me (Альфа Банк)");
    EXPECT_FALSE(RowShown(f.PinPadDriverAdresEdit));
    for (QWidget *w : {(QWidget *)f.PinPadUserEdit, (QWidget *)f.PinPadPasswordEdit, (QWidget *)f.PinPadDevIDEdit})
        EXPECT_TRUE(RowShown(w)) << w->objectName().toStdString();
    EXPECT_FALSE(RowShown(f.DepartmentComboEdit));

    // The same frame goes on to another family, so the rows Pay-Me has shown must be hidden again,
    // not just new ones added.
    f.PinPadTypeComboBox->setCurrentIndex(pinSberBank);
    for (QWidget *w : {(QWidget *)f.PinPadUserEdit, (QWidget *)f.PinPadPasswordEdit, (QWidget *)f.PinPadDevIDEdit})
        EXPECT_FALSE(RowShown(w)) << w->objectName().toStdString();
    // The controls are of different classes, and the casts give the braced list the single element
    // type it needs.
    for (QWidget *w : {(QWidget *)f.DepartmentComboEdit, (QWidget *)f.UseDepartmentSwitch, (QWidget *)f.CutSymbolEdit,
                       (QWidget *)f.PinPadDriverAdresEdit})
        EXPECT_TRUE(RowShown(w)) << w->objectName().toStdString();
    EXPECT_EQ(f.DriverAdresHeader->text(), "Путь к компонентам драйвера (pilot_nt.dll)");

    f.PinPadTypeComboBox->setCurrentIndex(pinDualConnector);
    EXPECT_EQ(f.UserHeader->text(), "ID терминала");
    EXPECT_TRUE(RowShown(f.SummaInCopSwitch));
    EXPECT_FALSE(RowShown(f.PinPadDriverAdresEdit));
}

TEST_F(DeviceFramesTest, TerminalSettingsRoundTripAndANonNumberKeepsTheStoredOne)
{
    TPinPadOptionsFrame f;
    // The number picks the stored terminal, so it is set before loading and must match the one
    // given to LoadPinPadParams below.
    f.PinPadNumber = 1;
    f.LoadOptions();
    f.PinPadTypeComboBox->setCurrentIndex(pinPayMe);
    f.PinPadNameEdit->setText("Терминал в зале");
    f.PinPadPayTypeComboEdit->setCurrentText("2");
    // Not a number, so saving leaves the stored department alone. Nothing was stored before, which
    // is why the default of TPinPadParams is expected below.
    f.DepartmentComboEdit->setCurrentText("три");
    f.PinPadPasswordEdit->setText("s3cret");
    // The index is itself the number of copies: index 2 is stored as 2.
    f.PinPadSlipCountComboBox->setCurrentIndex(2);
    f.SaveOptions();
    TPinPadParams p;
    Options->LoadPinPadParams(1, p);
    EXPECT_EQ(p.PinPadType, pinPayMe);
    EXPECT_EQ(p.Name, "Терминал в зале");
    EXPECT_EQ(p.PinPadPayMethod, 2);
    EXPECT_EQ(p.PinPadDepartment, TPinPadParams{}.PinPadDepartment);
    EXPECT_EQ(p.PinPadPassword, "s3cret");
    EXPECT_EQ(p.PinPadSlipCount, 2);
}

// Scales with a fixed weight, whose reading throws when an error text is given. The text is kept
// as a pointer and must outlive the object, which the literals used here do.
class FakeScales : public TScales {
public:
    FakeScales(double weight, const char *error) : TScales(TScalesParams{}), m_weight(weight), m_error(error) {}
    void ReadWeight() override
    {
        if (m_error)
            throw std::runtime_error(m_error);
    }
    double Weight() override { return m_weight; }

private:
    double m_weight;
    const char *m_error;
};

TEST_F(DeviceFramesTest, ScalesTestShowsTheWeightOrTheError)
{
    struct Case {
        double weight;
        const char *error;
        QString comPort;
        QString shown;
    };
    // 1.2346 is shown rounded to three decimals as 1.235. In the third case the scales would
    // answer, but the port is not a number, so the message comes from the check of the settings
    // and names the field.
    const Case cases[] = {
        {1.2346, nullptr, "3", "Успешно. Вес: 1.235"},   // the reported weight, no divider applied
        {0, "Весы не отвечают", "3", "Ошибка: Весы не отвечают"},
        {1, nullptr, "порт", "Ошибка: Неверное значение: Номер COM-порта весов"},
    };
    for (const Case &c : cases) {
        // A new frame for each case starts from the stored settings, not from the text the
        // previous case left in the controls.
        TScalesOptionsFrame f;
        f.LoadOptions();
        f.ScalesDividerEdit->setText("1000");
        f.ScalesComPortComboEdit->setCurrentText(c.comPort);
        // Set before the click, because the click makes the scales. The case is captured by
        // reference, which holds as long as the maker is used within this turn of the loop.
        TScalesOptionsFrame::MakeScales = [&c](std::unique_ptr<TScales> &s) {
            s = std::make_unique<FakeScales>(c.weight, c.error);
        };
        // The expected message must be known before the click, which brings it up.
        ui.Expect(ScriptedInteraction::message(c.shown));
        f.TestDriverButton->click();
        // Stops the test here on an empty list, on which back() must not be called.
        ASSERT_FALSE(ui.AskedSoFar().isEmpty());
        EXPECT_EQ(ui.AskedSoFar().back().text, c.shown);
    }
    TScalesParams p;
    Options->LoadScalesParams(p);
    EXPECT_EQ(p.ScalesDivider, 1000);   // saved by the good runs, not by the bad one's divider
}

TEST_F(DeviceFramesTest, ABadScalesDividerWritesNothingOfTheFrame)
{
    TScalesOptionsFrame f;
    f.LoadOptions();
    f.FoodSacnerAdresEdit->setText("http://127.0.0.1:1");
    // The comma makes the divider unreadable and the save throws. The address typed above is not
    // at fault, yet it must not be stored either, so the values have to be checked before the
    // first one is written.
    f.ScalesDividerEdit->setText("1,5");
    EXPECT_THROW(f.SaveOptions(), TBadSettingValue);
    EXPECT_EQ(Options->FoodScanerAdres(), "");
}

TEST_F(DeviceFramesTest, ScalesConnectionRowsFollowTypeAndInterface)
{
    TScalesOptionsFrame f;
    f.LoadOptions();
    f.ScalesTypeComboBox->setCurrentIndex(3);   // "МАССА-К. Серия R"
    EXPECT_TRUE(RowShown(f.ScalesConnectTypeComboBox));
    // Interface 1 works by address, so the address row takes the place of the port row.
    f.ScalesConnectTypeComboBox->setCurrentIndex(1);
    EXPECT_TRUE(RowShown(f.ScalesAdresEdit));
    EXPECT_FALSE(RowShown(f.ScalesComPortComboEdit));
    // Type 0 offers no choice of interface. The choice made above must fall back to 0, or the
    // hidden box would go on showing the address row instead of the port row.
    f.ScalesTypeComboBox->setCurrentIndex(0);
    EXPECT_FALSE(RowShown(f.ScalesConnectTypeComboBox));
    EXPECT_EQ(f.ScalesConnectTypeComboBox->currentIndex(), 0);
    EXPECT_TRUE(RowShown(f.ScalesComPortComboEdit));
}

QStringList tabTexts(QTabBar *bar)
{
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
        out << bar->tabText(i);
    return out;
}

TEST_F(DeviceFramesTest, LabelScalesAreAddedAndTheLastOneStays)
{
    // Stored before the frame is loaded, because the tabs are built from this count.
    Options->SetLabelScalesCount(1);
    TScalesOptionsFrame f;
    f.LoadOptions();
    QTabBar *tabs = f.LabelScalesTabControl;
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Весы № 1", "Добавить", "Удалить"}));
    // The last two tabs act as buttons. With one set of scales they stand at 1 and 2, and the
    // refused removal moves the selection back to the scales at 0.
    tabs->setCurrentIndex(2);   // "Удалить" with one: kept
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(f.LabelScalesOptionsFramesList->size(), 1u);
    // Each addition goes in before the two button tabs: after the first one the add tab stands at
    // 2, after the second at 3. The new scales become the selected tab.
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(2);   // "Добавить" moved right
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Весы № 1", "Весы № 2", "Весы № 3", "Добавить", "Удалить"}));
    // The count is stored by the click itself; SaveOptions is not called in this test.
    EXPECT_EQ(Options->LabelScalesCount(), 3);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Behind three sets of scales the remove tab stands at 4. One set goes and the stored count
    // falls from 3 to 2 at once.
    tabs->setCurrentIndex(4);
    EXPECT_EQ(Options->LabelScalesCount(), 2);
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Весы № 1", "Весы № 2", "Добавить", "Удалить"}));
}

TEST_F(DeviceFramesTest, LabelScalesSettingsRoundTrip)
{
    TLabelScalesOptionsFrame f;
    // Names the stored scales to work on, so it comes before LoadOptions and is repeated when the
    // settings are read back.
    f.ScalesNumber = 1;
    f.LoadOptions();
    f.NameEdit->setText("Весы мясного отдела");
    f.LabelScalesTypeComboBox->setCurrentIndex(1);
    // Interface 0 is the COM port, so the port row must be shown before a port is typed into it.
    f.LabelScalesConnectTypeComboBox->setCurrentIndex(0);
    EXPECT_TRUE(RowShown(f.LabelScalesComPortComboEdit));
    f.LabelScalesComPortComboEdit->setCurrentText("7");
    f.LabelScalesPasswordEdit->setText("3030");
    f.SaveOptions();
    TScalesParams p;
    Options->LoadLabelScalesParams(1, p);
    EXPECT_EQ(p.Name, "Весы мясного отдела");
    EXPECT_EQ(p.ScalesType, 1);
    EXPECT_EQ(p.ScalesComPort, 7);
    EXPECT_EQ(p.ScalesPassword, "3030");
    // Changed after the save and the reading, so it touches only the rows and not the values
    // checked above.
    f.LabelScalesConnectTypeComboBox->setCurrentIndex(1);
    EXPECT_TRUE(RowShown(f.LabelScalesAdresEdit));
    EXPECT_FALSE(RowShown(f.LabelScalesComPortComboEdit));
}

TEST_F(DeviceFramesTest, DevicePasswordsAreMasked)
{
    TPinPadOptionsFrame pinpad;
    TLabelScalesOptionsFrame label;
    // Checked without LoadOptions: the masking must be there from the moment the frame is built.
    EXPECT_EQ(pinpad.PinPadPasswordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(label.LabelScalesPasswordEdit->echoMode(), QLineEdit::Password);
}

// Each row of the card terminal frame: its caption, the driver families it
// shows for, and the setting it is stored into; the two "..." buttons fill
// their paths through the file choice. Then the scales frame's pages and
// rows, and a label scales frame's rows with the settings they store.
TEST_F(DeviceFramesTest, EachDeviceRowShowsUnderItsRuleAndIsStored)
{
    TPinPadOptionsFrame f;
    f.PinPadNumber = 2;
    f.LoadOptions();
    // One bit for each family, shifted by its enum value, so a row's rule is written with | and
    // tested with a single &. The unsigned base type matches the shift in the loop below.
    enum : unsigned { S = 1u << pinSberBank, A = 1u << pinARCUS2, P = 1u << pinPayMe, D = 1u << pinDualConnector,
                      U = 1u << pinUCS, All = S | A | P | D | U };
    // One table serves two passes: the captions and the rule are checked for each family, then the
    // values are set and compared after saving. The functions refer to f, so the table is of use
    // only while the frame lives.
    const struct Row {
        QWidget *control;
        const char *caption;   // the row's label, or the header over it
        unsigned families;
        std::function<void()> set;
        // Empty for the type box, whose stored value is checked on its own. Calling an empty
        // std::function throws, so it is tested before use.
        std::function<void(const TPinPadParams &)> stored;
    } rows[] = {
        {f.PinPadTypeComboBox, "Для подключения использовать драйвер", All, [] {}, {}},
        {f.PinPadNameEdit, "Наименование для кассира", All, [&f] { f.PinPadNameEdit->setText("Касса 2"); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.Name, "Касса 2"); }},
        {f.PinPadPayTypeComboEdit, "Номер типа оплаты", All, [&f] { f.PinPadPayTypeComboEdit->setCurrentText("3"); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadPayMethod, 3); }},
        {f.PinPadFRNumberComboBox, "Номер ФР к которому привязан терминал", All,
         [&f] { f.PinPadFRNumberComboBox->setCurrentIndex(2); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadFRNumber, 2); }},
        {f.UseDepartmentSwitch, "Передавать номер отдела в пинпад", S, [&f] { f.UseDepartmentSwitch->setChecked(true); },
         [](const TPinPadParams &p) { EXPECT_TRUE(p.PinPadUseDepartment); }},
        {f.DepartmentComboEdit, "    Номер отдела на пинпаде", S, [&f] { f.DepartmentComboEdit->setCurrentText("2"); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadDepartment, 2); }},
        {f.CutSymbolEdit, "Код символа разделения слип-чеков", S, [&f] { f.CutSymbolEdit->setCurrentText("1"); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadCutSymbol, "1"); }},
        {f.PinPadSlipCountComboBox, "Число копий слип чека", All, [&f] { f.PinPadSlipCountComboBox->setCurrentIndex(1); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadSlipCount, 1); }},
        {f.SummaInCopSwitch, "Сумму передавать в копейках", D, [&f] { f.SummaInCopSwitch->setChecked(true); },
         [](const TPinPadParams &p) { EXPECT_TRUE(p.PinPadSummaInKop); }},
        {f.PinPadDriverAdresEdit, "Путь к компонентам драйвера ", S | A | U, [&f] { f.ChoisePinPadDriverAdresButton->click(); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadDllAdres, "/opt/terminal"); }},
        {f.PinPadSlipFileEdit, "Путь к файлу слип-чека", A, [&f] { f.PinPadSlipFileChoiceButton->click(); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadSlipFile, "/opt/terminal/slip.txt"); }},
        {f.PinPadUserEdit, "Имя пользователя", P | D | U, [&f] { f.PinPadUserEdit->setText("T-17"); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadUser, "T-17"); }},
        {f.PinPadPasswordEdit, "Пароль пользователя", P, [&f] { f.PinPadPasswordEdit->setText("pw-2"); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadPassword, "pw-2"); }},
        {f.PinPadDevIDEdit, "Имя устройства", P, [&f] { f.PinPadDevIDEdit->setText("dev-2"); },
         [](const TPinPadParams &p) { EXPECT_EQ(p.PinPadDevId, "dev-2"); }},
    };
    // Rows whose caption is a separate widget above them. Such a header must be shown and hidden
    // together with its control; a control not listed here has its caption read through RowLabel.
    const std::map<QWidget *, QLabel *> headers = {{f.PinPadDriverAdresEdit, f.DriverAdresHeader},
                                                   {f.PinPadSlipFileEdit, f.SlipFileHeader},
                                                   {f.PinPadUserEdit, f.UserHeader},
                                                   {f.PinPadPasswordEdit, f.PasswordHeader}};
    // The enum values double as the indexes of the type box, so the loop can select a family by
    // its number.
    for (int family = pinSberBank; family <= pinUCS; ++family) {
        f.PinPadTypeComboBox->setCurrentIndex(family);
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(r.caption) + " / " + f.PinPadTypeComboBox->currentText().toStdString());
            // The slip file row, for example, has only the bit A, so it is expected for pinARCUS2
            // and must be hidden for the other four.
            const bool shown = r.families & (1u << family);
            EXPECT_EQ(RowShown(r.control), shown);
            if (auto h = headers.find(r.control); h != headers.end()) {
                EXPECT_EQ(RowShown(h->second), shown);
                // The terminal families other than Pay-Me name their user an ID;
                // the driver path's header names the family's library.
                const QString header = r.control == f.PinPadUserEdit && family != pinPayMe
                                           ? QStringLiteral("ID терминала")
                                           : QString::fromUtf8(r.caption);
                // A header's text can change with the family, so it is compared only while shown.
                // The beginning is enough, because the driver path's header goes on with the
                // library name after the caption.
                if (shown)
                    EXPECT_TRUE(h->second->text().startsWith(header)) << h->second->text().toStdString();
            } else {
                // Compared for hidden rows too, since this caption does not depend on the family.
                EXPECT_EQ(RowLabel(r.control), QString::fromUtf8(r.caption));
            }
        }
    }

    // Every setting typed, the paths through "...", then stored with the family.
    const auto oldChooser = TPinPadOptionsFrame::ChooseFile;
    // Both buttons get the same file. The slip row keeps the whole path, while the driver row
    // keeps the folder: /opt/terminal/slip.txt is stored there as /opt/terminal.
    TPinPadOptionsFrame::ChooseFile = [](QString &fileName, QWidget *) {
        fileName = "/opt/terminal/slip.txt";
        return true;
    };
    EXPECT_EQ(f.ChoisePinPadDriverAdresButton->text(), "...");
    EXPECT_EQ(f.PinPadSlipFileChoiceButton->text(), "...");
    // The loop above has left the family at pinUCS, so some of these controls are hidden while
    // they are set.
    for (const Row &r : rows)
        r.set();
    // Put back as soon as the buttons have been clicked, since the chooser is static and later
    // tests would meet the scripted one.
    TPinPadOptionsFrame::ChooseFile = oldChooser;
    // Chosen after the values are typed, so the change of family must not clear them. Values of
    // hidden rows are saved as well: the password row is not shown for this family, yet pw-2 is
    // expected back.
    f.PinPadTypeComboBox->setCurrentIndex(pinARCUS2);
    f.SaveOptions();
    TPinPadParams p;
    Options->LoadPinPadParams(2, p);
    EXPECT_EQ(p.PinPadType, pinARCUS2);
    for (const Row &r : rows)
        if (r.stored) {
            SCOPED_TRACE(r.caption);
            r.stored(p);
        }

    // The scales frame's two pages, and a label scales frame's rows stored.
    Options->SetLabelScalesCount(1);
    TScalesOptionsFrame scales;
    scales.LoadOptions();
    EXPECT_EQ(scales.ScalesTabControl->tabText(0), "Весы прикассовые");
    EXPECT_EQ(scales.ScalesTabControl->tabText(1), "Весы с печатью этикеток");
    EXPECT_EQ(tabTexts(scales.LabelScalesTabControl), (QStringList{"Весы № 1", "Добавить", "Удалить"}));
    EXPECT_EQ(RowLabel(scales.ScalesTypeComboBox), "Для подключения использовать драйвер");
    EXPECT_EQ(RowLabel(scales.ScalesConnectTypeComboBox), "Интерфейс подключения");
    EXPECT_EQ(RowLabel(scales.ScalesComPortComboEdit), "Номер COM-порта весов");
    EXPECT_EQ(RowLabel(scales.ScalesAdresEdit), "Адрес");
    EXPECT_EQ(RowLabel(scales.ScalesDividerEdit), "Делитель веса (если весы передают вес в граммах, установите 1000)");
    EXPECT_EQ(scales.TestDriverButton->text(), "Проверка соединения");
    // The recognition rows are there but not offered: the header, the switch
    // with its link and the server's address.
    EXPECT_EQ(scales.AdditionalHeader->text(), "Дополнительные возможности");
    // isHidden reads the widget's own flag. isVisible would be false for any widget here, because
    // the frame itself is not shown.
    EXPECT_TRUE(scales.AdditionalHeader->isHidden());
    EXPECT_EQ(RowLabel(scales.UseFoodScanerSwitch), "Использовать CashAssistant");
    EXPECT_FALSE(RowShown(scales.UseFoodScanerSwitch));
    EXPECT_EQ(scales.CashAssistantAdresLabel->text(), "Сайт CashAssistant");
    EXPECT_FALSE(RowShown(scales.CashAssistantAdresLabel));
    EXPECT_EQ(RowLabel(scales.FoodSacnerAdresEdit), "    Адрес сервера CashAssistant");
    EXPECT_FALSE(RowShown(scales.FoodSacnerAdresEdit));

    TLabelScalesOptionsFrame label;
    // Must be set before loading, and the settings are read back under the same number 0.
    label.ScalesNumber = 0;
    label.LoadOptions();
    // Built like the terminal table, but without families: here the rows are checked for their
    // caption and their stored value, not for when they are shown.
    const struct LabelRow {
        QWidget *control;
        const char *caption;
        std::function<void()> set;
        std::function<void(const TScalesParams &)> stored;
    } labelRows[] = {
        {label.NameEdit, "Наименование", [&label] { label.NameEdit->setText("Весы овощей"); },
         [](const TScalesParams &q) { EXPECT_EQ(q.Name, "Весы овощей"); }},
        {label.LabelScalesTypeComboBox, "Для подключения использовать драйвер",
         [&label] { label.LabelScalesTypeComboBox->setCurrentIndex(2); },
         [](const TScalesParams &q) { EXPECT_EQ(q.ScalesType, 2); }},
        {label.LabelScalesConnectTypeComboBox, "Интерфейс подключения",
         [&label] { label.LabelScalesConnectTypeComboBox->setCurrentIndex(0); },
         [](const TScalesParams &q) { EXPECT_EQ(q.ScalesConnectionType, 0); }},
        {label.LabelScalesComPortComboEdit, "Номер COM-порта весов",
         [&label] { label.LabelScalesComPortComboEdit->setCurrentText("4"); },
         [](const TScalesParams &q) { EXPECT_EQ(q.ScalesComPort, 4); }},
        {label.LabelScalesAdresEdit, "Адрес", [&label] { label.LabelScalesAdresEdit->setText("10.0.0.7"); },
         [](const TScalesParams &q) { EXPECT_EQ(q.ScalesAdres, "10.0.0.7"); }},
        {label.LabelScalesPasswordEdit, "Пароль весов", [&label] { label.LabelScalesPasswordEdit->setText("0030"); },
         [](const TScalesParams &q) { EXPECT_EQ(q.ScalesPassword, "0030"); }},
        {label.LabelScalesPriceInKopSwitch, "Цену передавать в копейках",
         [&label] { label.LabelScalesPriceInKopSwitch->setChecked(true); },
         [](const TScalesParams &q) { EXPECT_TRUE(q.ScalesPriceInKop); }},
    };
    for (const LabelRow &r : labelRows) {
        SCOPED_TRACE(r.caption);
        // A switch may carry its caption itself or have it in a label beside it, so the label is
        // asked only when its own text is empty.
        if (auto *sw = qobject_cast<QCheckBox *>(r.control))
            EXPECT_EQ(sw->text().isEmpty() ? RowLabel(sw) : sw->text(), QString::fromUtf8(r.caption));
        else
            EXPECT_EQ(RowLabel(r.control), QString::fromUtf8(r.caption));
        // Runs in table order. Interface 0 uses the port, yet the address typed later must be
        // stored too, so one save keeps both.
        r.set();
    }
    label.SaveOptions();
    // A fresh object, so the values compared below come from the stored settings. The password
    // 0030 must return as text with its leading zeros.
    TScalesParams q;
    Options->LoadLabelScalesParams(0, q);
    for (const LabelRow &r : labelRows) {
        SCOPED_TRACE(r.caption);
        r.stored(q);
    }
}

} // namespace
