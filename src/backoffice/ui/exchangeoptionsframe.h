#pragma once

#include "core/settings/deviceparams.h"
#include "core/ui/mybaseframe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings page of one exchange channel with the accounting program:
// formats, file paths, what is loaded and exported, the FTP upload. Channel 1
// lives in KASSA, EXCHANGE and FTP, channel 2 in the same sections with "2".
class TExchangeOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TExchangeOptionsFrame(QWidget *parent = nullptr);

    void LoadOptions(int number);
    // Throws TBadSettingValue for a register number, shift depth or port that
    // is no whole number; then nothing of the page is stored.
    void SaveOptions();
    int Number() const { return fNumber; }

    void TestFTPButtonClick();
    void SendFTPSwitchSwitch();
    void LoadRestsSwitchSwitch();
    void ExchangeSalesCheckBoxChange();

    QCheckBox *AutoExchangeSwitch, *ExchangeZFileAddShiftSwitch;
    QComboBox *ExchangeTypeComboBox, *FRNumberComboBox, *productCodComboBox;
    QLineEdit *KKMNumberEdit, *ExchangeSpravFileEdit, *ExchangeFlagFileEdit, *ExchangeZFileEdit,
        *ServiceFlagFileEdit, *ExchangeOperativeFileEdit, *ExchangeShiftsCountEdit, *SalesDocsShablonEdit;
    QPushButton *ChoiceSpravFileButton, *ChoiceFlagFileButton, *ChoiceSmenaFileButton, *ChoiseServiceFlagFileButton,
        *ExchangeOperativeFileChoiceButton;
    QCheckBox *ExchangeAlcCheckBox, *ExchangeBeerCheckBox, *ExchangeNotAlcCheckBox;
    QCheckBox *ExchangeEGAISDocsCheckBox, *ExchangeRestsDocsCheckBox, *ExchangeSalesCheckBox;
    QCheckBox *ExchangeIgnoreClearFlagSwitch, *ClearFlagAllProductSwitch, *ExchangeFindProductByExchangeCodSwitch,
        *ExchangeDontLoadPriceSwitch, *ClearProductBarcodesSwitch, *LoadRestsSwitch, *LoadZeroRestsSwitch;
    QCheckBox *ExchangeRewriteFileSwitch, *ExchangeOnlyImportedProductSwitch, *ExchangeExportCreatedProductSwitch;
    QCheckBox *SendFTPSwitch, *FTPUseTLSSwitch;
    QLineEdit *FTPHostEdit, *FTPPortEdit, *FTPPathEdit, *FTPUsernameEdit, *FTPPasswordEdit;
    QPushButton *TestFTPButton;
    QLabel *TestFTPLabel;

private:
    void choosePath(QLineEdit *edit);

    int fNumber = 0;
    TExchangeParams ExcOptions;
    QList<QWidget *> m_ftpRows;
};
