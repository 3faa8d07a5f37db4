/*
 * A settings page for one label-printing scales: its owner sets ScalesNumber, counted from 0,
 * before LoadOptions picks up the stored values, and runs ValidateOptions on its pages before
 * SaveOptions writes them back.
 */
#pragma once

#include "core/ui/mybaseframe.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The settings of one label-printing scales.
class TLabelScalesOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TLabelScalesOptionsFrame(QWidget *parent = nullptr);

    int ScalesNumber = 0;

    void LoadOptions();
    void SaveOptions();
    void ValidateOptions() const;

    void LabelScalesTypeComboBoxChange();
    void LabelScalesConnectTypeComboBoxChange();

    QLineEdit *NameEdit, *LabelScalesAdresEdit, *LabelScalesPasswordEdit;
    QComboBox *LabelScalesTypeComboBox, *LabelScalesConnectTypeComboBox, *LabelScalesComPortComboEdit;
    QCheckBox *LabelScalesPriceInKopSwitch;
};
