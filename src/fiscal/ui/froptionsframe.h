#pragma once

#include "core/settings/deviceparams.h"
#include "core/ui/mybaseframe.h"

#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The settings of one fiscal register (1 or 2): the register's parameters as
// labelled rows, only those the chosen type uses shown, and the test buttons.
class TFROptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TFROptionsFrame(QWidget *parent = nullptr);

    int FRNumber = 1;
    TFRParams frParams;

    void LoadOptions();
    void SaveOptions();
    // Throws TBadSettingValue for a field that does not convert; writes nothing.
    void ValidateOptions() const;

    // The offered register types, in list order.
    static const std::vector<TFRTypes> &OfferedTypes();
    // The titles of the system printers (tests give their own).
    static std::function<QStringList()> SystemPrinterNames;

    void FRTypeComboBoxChange();
    void ConnectFRButtonClick();
    void ShowDriverParamsButtonClick();
    void FRSettingsButtonClick();
    void SelectPrinterButtonClick();

    // The selected type, or -1 when none is selected.
    int SelectedType() const;

    QComboBox *FRTypeComboBox, *DriverVersionComboBox, *FRDriverDeviceNumberComboEdit, *FRConnectTypeComboBox,
        *FRComPortComboEdit, *FRComSpeedComboBox, *FFDComboBox, *RibbonWidthComboEdit, *SNOComboBox,
        *SNOForMarkedComboBox, *VirtualCheckTypeComboBox;
    QCheckBox *FRParamsFromDriverSwitch, *UseRemoteServerSwitch, *NonFiscalSwitch, *NewMarkingMethodSwitch,
        *PrintDiscountInfoSwitch, *SendOFDSwitch, *NalogReportCheckBox, *OtdelReportCheckBox, *KassirReportCheckBox,
        *NonFiscalZReportCheckBox;
    QLineEdit *HTTPEdit, *TimeOutEdit, *FRAdminPassEdit, *FRKassir1PassEdit, *KassirNameEdit, *INNEdit,
        *PrinterNameEdit, *FontSizeEdit, *QRSizeEdit, *FontNameEdit;
    QLineEdit *NDSEdit[4];
    QLineEdit *PayMethodEdit[6];
    QLineEdit *CreditEdit, *PrepayEdit;
    QPlainTextEdit *CheckHeaderMemo, *CheckFooterMemo;
    QPushButton *SelectPrinterButton, *ConnectFRButton, *ShowDriverParamsButton, *FRSettingsButton;
    // "подробнее": the vendor's page about its remote-access server.
    QPushButton *RemoteServerLabel;
    QLabel *DriverWarningLabel, *ZReportsHeader, *NalogHeader, *PayMethodsHeader,
        *CheckHeaderHeader;

private:
    void DriverVersionComboBoxChange();
    void applyRules();
    void fillDriverVersions(const QStringList &items, bool keepIndex);
    void readControls(TFRParams &p) const;
    void prepareTest();

    bool m_versionHandlerAttached = true;
    // The type whose tax groups the fields hold, and whether the user typed
    // them since: a type's defaults replace them only on a change of type.
    int m_groupsType = -1;
    bool m_groupsByHand = false;
};
