#pragma once

#include "core/ui/baseform.h"

class QPushButton;

// The register menu in its least form until the register screens come: it
// marks this version as started and opens the back office.
class TKassaStartForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TKassaStartForm(QWidget *parent = nullptr);

    void BackOfficeButtonClick();

    QPushButton *BackOfficeButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
};
