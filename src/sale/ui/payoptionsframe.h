#pragma once

#include "core/ui/mybaseframe.h"

class QCheckBox;
class QLineEdit;

// How a sale is paid: the simplified payment, change, advance and credit,
// the payment methods' names and their export numbers.
class TPayOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TPayOptionsFrame(QWidget *parent = nullptr);

    void LoadOptions();
    void SaveOptions();
    // Throws TBadSettingValue for an export number that is no whole number.
    void ValidateOptions() const;
    void UseSimplePaySwitchSwitch();

    QCheckBox *UseSimplePaySwitch, *AutoPayMethod0Switch, *UseChangeSwitch, *UsePrepaidPaySwitch, *UseCreditPaySwitch;
    QLineEdit *PayMethodEdit[6];
    QLineEdit *PayMethodNumEdit[6];
    QLineEdit *CreditEdit, *PrepayEdit;
};
