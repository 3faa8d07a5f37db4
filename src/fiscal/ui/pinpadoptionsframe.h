#pragma once

#include "core/ui/mybaseframe.h"

#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings of one card terminal; rows follow the terminal family.
class TPinPadOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TPinPadOptionsFrame(QWidget *parent = nullptr);

    int PinPadNumber = 0;

    void LoadOptions();
    void SaveOptions();
    void ValidateOptions() const {}

    void PinPadTypeComboBoxChange();
    void ChoisePinPadDriverAdresButtonClick();
    void PinPadSlipFileChoiceButtonClick();

    // The open-file dialog; tests give their own. True with the chosen path.
    static std::function<bool(QString &fileName, QWidget *parent)> ChooseFile;

    QComboBox *PinPadTypeComboBox, *PinPadPayTypeComboEdit, *PinPadFRNumberComboBox, *DepartmentComboEdit,
        *CutSymbolEdit, *PinPadSlipCountComboBox;
    QLineEdit *PinPadNameEdit, *PinPadDriverAdresEdit, *PinPadSlipFileEdit, *PinPadUserEdit, *PinPadPasswordEdit,
        *PinPadDevIDEdit;
    QCheckBox *UseDepartmentSwitch, *SummaInCopSwitch;
    QPushButton *ChoisePinPadDriverAdresButton, *PinPadSlipFileChoiceButton;
    QLabel *DriverAdresHeader, *SlipFileHeader, *UserHeader, *PasswordHeader;
};
