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
#include <gtest/gtest.h>

namespace {

using kit::ScriptedInteraction;

class DeviceFramesTest : public ::testing::Test {
protected:
    kit::SettingsScope settings;
    ScriptedInteraction ui;
    decltype(TScalesOptionsFrame::MakeScales) oldMaker = TScalesOptionsFrame::MakeScales;
    void TearDown() override { TScalesOptionsFrame::MakeScales = oldMaker; }
};

TEST_F(DeviceFramesTest, TerminalRowsFollowTheFamily)
{
    TPinPadOptionsFrame f;
    f.LoadOptions();
    f.PinPadTypeComboBox->setCurrentIndex(pinPayMe);
    EXPECT_EQ(f.PinPadTypeComboBox->currentText(), "Pay-Me (Альфа Банк)");
    EXPECT_FALSE(RowShown(f.PinPadDriverAdresEdit));
    for (QWidget *w : {(QWidget *)f.PinPadUserEdit, (QWidget *)f.PinPadPasswordEdit, (QWidget *)f.PinPadDevIDEdit})
        EXPECT_TRUE(RowShown(w)) << w->objectName().toStdString();
    EXPECT_FALSE(RowShown(f.DepartmentComboEdit));

    f.PinPadTypeComboBox->setCurrentIndex(pinSberBank);
    for (QWidget *w : {(QWidget *)f.PinPadUserEdit, (QWidget *)f.PinPadPasswordEdit, (QWidget *)f.PinPadDevIDEdit})
        EXPECT_FALSE(RowShown(w)) << w->objectName().toStdString();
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
    f.PinPadNumber = 1;
    f.LoadOptions();
    f.PinPadTypeComboBox->setCurrentIndex(pinPayMe);
    f.PinPadNameEdit->setText("Терминал в зале");
    f.PinPadPayTypeComboEdit->setCurrentText("2");
    f.DepartmentComboEdit->setCurrentText("три");
    f.PinPadPasswordEdit->setText("s3cret");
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
    const Case cases[] = {
        {1.2346, nullptr, "3", "Успешно. Вес: 1.235"},   // the reported weight, no divider applied
        {0, "Весы не отвечают", "3", "Ошибка: Весы не отвечают"},
        {1, nullptr, "порт", "Ошибка: Неверное значение: Номер COM-порта весов"},
    };
    for (const Case &c : cases) {
        TScalesOptionsFrame f;
        f.LoadOptions();
        f.ScalesDividerEdit->setText("1000");
        f.ScalesComPortComboEdit->setCurrentText(c.comPort);
        TScalesOptionsFrame::MakeScales = [&c](std::unique_ptr<TScales> &s) {
            s = std::make_unique<FakeScales>(c.weight, c.error);
        };
        ui.Expect(ScriptedInteraction::message(c.shown));
        f.TestDriverButton->click();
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
    f.ScalesConnectTypeComboBox->setCurrentIndex(1);
    EXPECT_TRUE(RowShown(f.ScalesAdresEdit));
    EXPECT_FALSE(RowShown(f.ScalesComPortComboEdit));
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
    Options->SetLabelScalesCount(1);
    TScalesOptionsFrame f;
    f.LoadOptions();
    QTabBar *tabs = f.LabelScalesTabControl;
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Весы № 1", "Добавить", "Удалить"}));
    tabs->setCurrentIndex(2);   // "Удалить" with one: kept
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(f.LabelScalesOptionsFramesList->size(), 1u);
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(2);   // "Добавить" moved right
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Весы № 1", "Весы № 2", "Весы № 3", "Добавить", "Удалить"}));
    EXPECT_EQ(Options->LabelScalesCount(), 3);
    EXPECT_EQ(tabs->currentIndex(), 2);
    tabs->setCurrentIndex(4);
    EXPECT_EQ(Options->LabelScalesCount(), 2);
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Весы № 1", "Весы № 2", "Добавить", "Удалить"}));
}

TEST_F(DeviceFramesTest, LabelScalesSettingsRoundTrip)
{
    TLabelScalesOptionsFrame f;
    f.ScalesNumber = 1;
    f.LoadOptions();
    f.NameEdit->setText("Весы мясного отдела");
    f.LabelScalesTypeComboBox->setCurrentIndex(1);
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
    f.LabelScalesConnectTypeComboBox->setCurrentIndex(1);
    EXPECT_TRUE(RowShown(f.LabelScalesAdresEdit));
    EXPECT_FALSE(RowShown(f.LabelScalesComPortComboEdit));
}

TEST_F(DeviceFramesTest, DevicePasswordsAreMasked)
{
    TPinPadOptionsFrame pinpad;
    TLabelScalesOptionsFrame label;
    EXPECT_EQ(pinpad.PinPadPasswordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(label.LabelScalesPasswordEdit->echoMode(), QLineEdit::Password);
}

} // namespace
