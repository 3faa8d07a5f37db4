/*
 * Declares the device page, which combines switches and shared options with tabs whose frames are
 * made on demand. The switch handlers and the two tab handlers are public and run both from
 * signals and from other methods, so each reads the current state of the controls instead of
 * taking it as an argument. Qt's parent widgets own the controls and frames, while the scanner is
 * held by a unique_ptr.
 */
#pragma once

#include "core/ui/mybaseframe.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTimeEdit;
class TFROptionsFrame;
class TPinPadOptionsFrame;
class TScalesOptionsFrame;
class TScanerThread;

// The page "Управление оборудованием": which devices the till uses, the
// shared register options and one tab per device group, whose frames are
// made on the tab's first visit.
class THardwareOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit THardwareOptionsFrame(QWidget *parent = nullptr);
    // Defined in the .cpp because TScanerThread is only declared here, and unique_ptr needs the
    // complete type to delete it.
    ~THardwareOptionsFrame() override;

    void LoadOptions();
    void SaveOptions();
    void ValidateOptions() const;

    // The tab index of each group, in the tab order.
    enum Tab { tabCommon = 0, tabFR1, tabFR2, tabScaner, tabScales, tabPinPad, tabTablo };

    void UseFRSwitchSwitch();
    void UseFR2SwitchSwitch();
    void FRSplitTypeComboBoxChange();
    void UseComSwitchSwitch();
    void UsePinPadSwitchSwitch();
    void UseScalesSwitchSwitch();
    void UseTabloSwitchSwitch();
    void UseCrashModeSwitchSwitch();
    void UseNonFiscalModeSwitchSwitch();
    void KassaCheckTimeSwitchSwitch();
    void HardwareTabControlChange();
    void PinPadTabControlChange();
    void ConnectScanerButtonClick();
    void onReceiveData(const QString &text);
    void onScanerError(const QString &text);

    // The scanner made by the test button (tests give a fake).
    static std::function<std::unique_ptr<TScanerThread>()> MakeScanerThread;

    // Null until the tab is first opened, and null again after the register is switched off, so
    // test it before use.
    TFROptionsFrame *FRSetupFrame1 = nullptr;
    TFROptionsFrame *FRSetupFrame2 = nullptr;
    TScalesOptionsFrame *ScalesOptionsFrame = nullptr;
    std::unique_ptr<TScanerThread> ScanerThread;
    // Null until the card tab is first opened. The vector holds plain pointers to frames owned by
    // PinPadPages, and an entry's index is also its tab and page index.
    std::unique_ptr<std::vector<TPinPadOptionsFrame *>> PinPadOptionsFramesList;

    QTabWidget *HardwareTabControl;
    QCheckBox *UseFRSwitch, *UseFR2Switch, *UseComSwitch, *UsePinPadSwitch, *UseScalesSwitch, *ScalesAutoWeightSwitch,
        *UseLabelScalesSwitch, *UseTabloSwitch, *UseCashDrawerSwitch, *FRSharedModeSwitch, *CheckSNOForNDSSwitch,
        *KassaCheckTimeSwitch, *CheckKassaTimeRestrictSalesSwitch, *UseNonFiscalModeSwitch, *UseCrashModeSwitch,
        *CrashModeAutoSwitch, *CrashModePaySwitch, *AlcCheckBox, *BeerCheckBox, *NotAlcCheckBox, *MarkedCheckBox,
        *SplitChecksInKassaSwitch;
    QComboBox *CashDrawerComboBox, *KassaNumberComboEdit, *NonFiscalModeFRComboBox, *FRSplitTypeComboBox,
        *FR2DepartmentComboEdit, *ComPortNumComboEdit, *ComSpeedComboBox, *TabloTypeComboBox;
    QTimeEdit *NonFiscalModeFromTimeEdit, *NonFiscalModeToTimeEdit;
    QLabel *FR2GroupHeader, *ProductTypesHeader;
    QPlainTextEdit *ScanerMemo;
    QPushButton *ConnectScanerButton;
    // The maker's page of equipment drivers, on "Общее".
    QPushButton *DriversLinkLabel;
    QTabBar *PinPadTabControl;
    QStackedWidget *PinPadPages;

private:
    // Deletes the frame and sets the caller's pointer to null.
    void freeFrame(TFROptionsFrame *&frame, int tab);
    TFROptionsFrame *makeFRFrame(int number, int tab);
    void addPinPadTab(TPinPadOptionsFrame *frame, int at);
    QWidget *tabPage(int tab) const;
};
