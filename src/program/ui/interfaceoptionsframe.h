#pragma once

#include "core/ui/mybaseframe.h"

class QCheckBox;
class QLineEdit;
class QComboBox;

// The interface page of the register settings: each control is bound to one
// setting; writing the settings file is the caller's.
class TInterfaceOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TInterfaceOptionsFrame(QWidget *parent = nullptr);
    void LoadOptions();
    // A font size or tile size that is not a whole number raises before the
    // settings after it are written.
    void SaveOptions();

    QCheckBox *AutoStartSwitch = nullptr;
    QCheckBox *ClassicStyleSwitch = nullptr;
    QCheckBox *TouchSwitch = nullptr;
    QCheckBox *StartOneCopySwitch = nullptr;
    QCheckBox *VirtualKBSwitch = nullptr;
    QCheckBox *KassaButtonsPanelVisibleSwitch = nullptr;
    QLineEdit *FontSizeEdit = nullptr;
    QComboBox *ColumnSizeComboEdit = nullptr;
    QCheckBox *BeepOnPressSwitch = nullptr;
    QCheckBox *DontClearCheckSwitch = nullptr;
    QCheckBox *RequestQuantityForWeightSwitch = nullptr;
    QCheckBox *SelectNewCheckRowSwitch = nullptr;
};
