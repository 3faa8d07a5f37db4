#pragma once

#include "core/ui/baseform.h"

class QLabel;
class QTextBrowser;

// Tells the user that every row of a waybill is checked before its
// acceptance goes, with the instructions page below the warning.
class TEGAISCheckMarkInfoForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TEGAISCheckMarkInfoForm(QWidget *parent = nullptr);

    // The built-in instructions page.
    static QString InstructionsURL();

    QLabel *CheckMarkTextLabel = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
