/*
 * Checks the hardware settings page, which holds the register frames, the payment terminal tabs
 * and the scanner test. Each test sets the options first and then calls loaded(), because the page
 * takes its state from them when it loads. A register frame is created when its tab is visited and
 * freed when the register is switched off. Most edits wait for SaveOptions(), but adding or
 * removing a terminal changes the stored count at once.
 */
#include "core/settings/options.h"
#include "fiscal/scanerthread.h"
#include "fiscal/ui/froptionsframe.h"
#include "fiscal/ui/hardwareoptionsframe.h"
#include "fiscal/ui/pinpadoptionsframe.h"
#include "fiscal/ui/settingsrows.h"
#include "kit/printers.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class HardwareFrameTest : public ::testing::Test {
protected:
    kit::SettingsScope settings;
    kit::ScriptedInteraction ui;

    std::unique_ptr<THardwareOptionsFrame> loaded()
    {
        auto f = std::make_unique<THardwareOptionsFrame>();
        f->LoadOptions();
        return f;
    }
};

TEST_F(HardwareFrameTest, UseFROffFreesTheFrameAndALaterVisitLoadsTheStoredSettings)
{
    Options->SetUseFR(true);
    Options->SetUseFR2(true);
    auto f = loaded();
    f->HardwareTabControl->setCurrentIndex(THardwareOptionsFrame::tabFR1);
    ASSERT_NE(f->FRSetupFrame1, nullptr);
    EXPECT_EQ(f->FRSetupFrame1->objectName(), "FRSetupFrame1");
    // A QPointer turns null when its object is deleted, so it can tell whether the frame was
    // really freed, which a plain pointer could not.
    QPointer<TFROptionsFrame> first = f->FRSetupFrame1;
    // This text is never saved. The new frame at the end must show the stored empty name, not this
    // one.
    first->KassirNameEdit->setText("не сохранится");
    f->HardwareTabControl->setCurrentIndex(THardwareOptionsFrame::tabCommon);
    f->UseFRSwitch->click();
    EXPECT_TRUE(first.isNull());
    // Register 2 depends on register 1: switching off the first also unticks and disables the
    // second.
    EXPECT_FALSE(f->UseFR2Switch->isChecked());
    EXPECT_FALSE(f->UseFR2Switch->isEnabled());
    EXPECT_FALSE(f->HardwareTabControl->isTabVisible(THardwareOptionsFrame::tabFR1));
    f->UseFRSwitch->click();
    f->HardwareTabControl->setCurrentIndex(THardwareOptionsFrame::tabFR1);
    ASSERT_NE(f->FRSetupFrame1, nullptr);
    EXPECT_EQ(f->FRSetupFrame1->KassirNameEdit->text(), "");
}

TEST_F(HardwareFrameTest, SplitMethodDecidesTheSecondRegisterItems)
{
    Options->SetUseFR(true);
    Options->SetUseFR2(true);
    auto f = loaded();
    struct Case {
        int split;
        bool department, types;
    } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    // Method 0 shows the department, 1 shows the product types and 2 shows neither. MarkedCheckBox
    // stands for the product type boxes here.
    for (const Case &c : cases) {
        f->FRSplitTypeComboBox->setCurrentIndex(c.split);
        EXPECT_EQ(RowShown(f->FR2DepartmentComboEdit), c.department) << c.split;
        EXPECT_EQ(RowShown(f->MarkedCheckBox), c.types) << c.split;
    }
}

TEST_F(HardwareFrameTest, SavesProductTypesAndEndsACrashModeThatIsNoLongerAllowed)
{
    Options->SetUseCrashMode(true);
    Options->SetCrashMode(true);
    Options->SetKassaNumber(2);
    auto f = loaded();
    f->AlcCheckBox->setChecked(false);
    f->BeerCheckBox->setChecked(true);
    f->NotAlcCheckBox->setChecked(false);
    f->MarkedCheckBox->setChecked(true);
    f->UseCrashModeSwitch->click();
    f->KassaNumberComboEdit->setCurrentText("касса");
    f->SaveOptions();
    // A ticked box is written as 1 and a cleared one as 0, so off, on, off, on becomes 0101.
    EXPECT_EQ(Options->FR2ProductType(), "0101");
    EXPECT_FALSE(Options->UseCrashMode());
    // Switching off the permission must also end a crash mode that is running, or the register
    // would stay in a mode its settings no longer allow.
    EXPECT_FALSE(Options->CrashMode());
    EXPECT_EQ(Options->KassaNumber(), 2);   // not a number: the stored one stays
}

QStringList tabTexts(QTabBar *bar)
{
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
        out << bar->tabText(i);
    return out;
}

TEST_F(HardwareFrameTest, TerminalTabsAddAtOnceAndKeepTheLastOne)
{
    Options->SetUsePinpad(true);
    Options->SetPinPadCount(1);
    auto f = loaded();
    f->HardwareTabControl->setCurrentIndex(THardwareOptionsFrame::tabPinPad);
    QTabBar *tabs = f->PinPadTabControl;
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Терминал № 1", "Добавить", "Удалить"}));
    // The last two tabs act as buttons when selected. With one terminal their indexes are 1 and 2,
    // with two they are 2 and 3. Removing the only terminal is refused, and the selection goes
    // back to tab 0.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(f->PinPadOptionsFramesList->size(), 1u);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(Options->PinPadCount(), 2);   // before the page is saved
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Терминал № 1", "Терминал № 2", "Добавить", "Удалить"}));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // PinPadNumber counts from 0 while the captions count from 1, so the second terminal has
    // number 1.
    EXPECT_EQ(f->PinPadOptionsFramesList->back()->PinPadNumber, 1);
    tabs->setCurrentIndex(3);
    EXPECT_EQ(Options->PinPadCount(), 1);
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Терминал № 1", "Добавить", "Удалить"}));
}

// A scanner that reads one code as soon as it starts.
class OneCodeScanner : public TScanerThread {
protected:
    // The carriage return ends the code and is not part of it, so the memo receives just the
    // digits. Overriding Execute() replaces the reading loop, so no device is needed.
    void Execute() override { ReceiveChars("4601234567893\r"); }
};

TEST_F(HardwareFrameTest, ScannerTestWritesTheCodeIntoTheMemo)
{
    const auto old = THardwareOptionsFrame::MakeScanerThread;
    // The factory is static, so it is restored below before the check, and a failure cannot leak
    // it into later tests.
    THardwareOptionsFrame::MakeScanerThread = [] { return std::make_unique<OneCodeScanner>(); };
    auto f = loaded();
    f->ConnectScanerButton->click();
    QElapsedTimer t;
    t.start();
    // Events have to be processed while waiting, since the memo is a widget and is filled on this
    // thread. The loop gives up after 5000 ms, and the check below then fails on the empty memo.
    while (f->ScanerMemo->toPlainText().isEmpty() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    THardwareOptionsFrame::MakeScanerThread = old;
    EXPECT_EQ(f->ScanerMemo->toPlainText(), "4601234567893");
}

TEST_F(HardwareFrameTest, ABadRegisterFieldStopsTheWholePageBeforeAnyWrite)
{
    Options->SetUseFR(true);
    auto f = loaded();
    // Visiting the tab creates the register frame, without which there would be no bad field to
    // refuse.
    f->HardwareTabControl->setCurrentIndex(THardwareOptionsFrame::tabFR1);
    f->FRSetupFrame1->FRDriverDeviceNumberComboEdit->setCurrentText("x");
    // The switch is set to the opposite of the stored value, so a write made before the exception
    // would show up as a change.
    f->FRSharedModeSwitch->setChecked(!Options->FRSharedMode());
    const bool before = Options->FRSharedMode();
    EXPECT_THROW(f->SaveOptions(), TBadSettingValue);
    EXPECT_EQ(Options->FRSharedMode(), before);
}

} // namespace
