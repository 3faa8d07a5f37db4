#pragma once

#include "sale/pinpadpayment.h"
#include "sale/ui/kassaformbaseframe.h"

class QLabel;
class QPushButton;
class QTimer;

// The frame of a card payment on a bank terminal: the terminal's messages,
// and a cancel button locked for the first minute.
class TKassaFormPinPadFrame : public TKassaFormBaseFrame, public IPinPadView {
    Q_OBJECT
public:
    TKassaFormPinPadFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void ShowInformMessage(const QString &Text) override;
    void Show() override;

    // ---- IPinPadView
    void SetPayInfo(const QString &text) override;
    void SetStatus(const QString &text) override;
    void SetCancelButton(const QString &text, bool enabled) override;
    void SetTimerActive(bool active) override;

    TPinPadPayment Payment;
    QLabel *LogoLabel = nullptr;
    QLabel *PayInfoLabel = nullptr;
    QLabel *StatusLabel = nullptr;
    QPushButton *bCancel = nullptr;
    QTimer *Timer1 = nullptr;
};
