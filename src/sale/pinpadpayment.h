#pragma once

#include "core/currency.h"
#include "catalog/check.h"

#include <QObject>
#include <QString>

class ISaleUI;
class TFR;
class TPinpad;
class TSaleController;

// What the bank-terminal frame shows; the frame's widgets implement it.
class IPinPadView {
public:
    virtual ~IPinPadView() = default;
    virtual void SetPayInfo(const QString &text) = 0;
    virtual void SetStatus(const QString &text) = 0;
    virtual void SetCancelButton(const QString &text, bool enabled) = 0;
    // The once-a-second countdown runs while active.
    virtual void SetTimerActive(bool active) = 0;
};

// The bank-terminal frame without its widgets: finds the first pending card
// payment of the sale, runs it on its terminal, counts the cancel lock down
// and records the outcome. Main thread only; the terminal's handlers arrive
// there.
class TPinPadPayment : public QObject {
    Q_OBJECT
public:
    TPinPadPayment(TSaleController &sale, ISaleUI &ui, IPinPadView &view, QObject *parent = nullptr);
    ~TPinPadPayment() override;

    static constexpr int CancelDelay = 60;

    // Finds and starts the payment; without one the frame ends at once.
    void Show();
    // The countdown, once a second.
    void Tick();
    // The cancel button and Esc: once the lock is over the terminal is asked
    // to abort, and its failure handler ends the frame.
    void Cancel();
    bool CancelEnabled() const { return m_cancelEnabled; }
    void ShowInformMessage(const QString &Text);

    int fCancelTimer = CancelDelay;
    TPinpad *ActivePinPad = nullptr;
    TFR *ActiveFR = nullptr;

private:
    void startPay(TFR &FR, TPinpad &PinPad, Currency Summa, TCheckType CheckType);
    void onSuccess();
    void onFailure();

    TSaleController &m_sale;
    ISaleUI &m_ui;
    IPinPadView &m_view;
    bool m_cancelEnabled = false;
    int m_payMethod = 0;
};
