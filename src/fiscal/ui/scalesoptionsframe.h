#pragma once

#include "core/ui/mybaseframe.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QStackedWidget;
class QTabWidget;
class TLabelScalesOptionsFrame;
class TScales;

// The register's scales, the product-recognition service and, on a second
// tab, one page per label-printing scales.
class TScalesOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TScalesOptionsFrame(QWidget *parent = nullptr);
    ~TScalesOptionsFrame() override;

    void LoadOptions();
    void SaveOptions();
    void ValidateOptions() const;

    void ScalesTypeComboBoxChange();
    void ScalesConnectTypeComboBoxChange();
    void UseFoodScanerSwitchSwitch();
    void TestDriverButtonClick();
    void LabelScalesTabControlChange();

    // The scales factory behind the connection test (tests give fakes).
    static std::function<void(std::unique_ptr<TScales> &)> MakeScales;

    QTabWidget *ScalesTabControl;
    QComboBox *ScalesTypeComboBox, *ScalesConnectTypeComboBox, *ScalesComPortComboEdit;
    QLineEdit *ScalesAdresEdit, *ScalesDividerEdit, *FoodSacnerAdresEdit;
    QCheckBox *UseFoodScanerSwitch;
    QLabel *AdditionalHeader;                  // "Дополнительные возможности", hidden
    QPushButton *CashAssistantAdresLabel;      // the recognition service's site, with its switch
    QPushButton *TestDriverButton;
    QTabBar *LabelScalesTabControl;
    QStackedWidget *LabelScalesPages;
    std::unique_ptr<std::vector<TLabelScalesOptionsFrame *>> LabelScalesOptionsFramesList;

private:
    double dividerValue() const;
    void addLabelScalesTab(TLabelScalesOptionsFrame *frame, int at);
};
