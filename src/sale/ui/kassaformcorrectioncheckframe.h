#pragma once

#include "sale/ui/kassaformbaseframe.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QWidget;

// The data of a correction receipt; Enter builds its one free-sum row on the
// chosen register and closes it.
class TKassaFormCorrectionCheckFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    TKassaFormCorrectionCheckFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void Show() override;

    QWidget *FRListBoxItem = nullptr;
    QRadioButton *FR1RadioButton = nullptr;
    QRadioButton *FR2RadioButton = nullptr;
    QComboBox *CorrectionTypeComboBox = nullptr;
    QLineEdit *CorrectionTextEdit = nullptr;
    QLineEdit *CorrectionDocNumberEdit = nullptr;
    QDateEdit *CorrectionDocDateEdit = nullptr;
    QComboBox *NalogComboBox = nullptr;
    QComboBox *SNOComboBox = nullptr;
    QLineEdit *ProductNameEdit = nullptr;
    QLineEdit *CorrectionSummaEdit = nullptr;

private:
    bool build();
};
