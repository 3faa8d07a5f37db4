#pragma once

#include "catalog/check.h"
#include "core/currency.h"
#include "core/settings/deviceparams.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The base of bank card terminals. A driver overrides DoPay and the link
// operations; the base runs a payment in a thread of its own (MakePay, the
// handler on the main thread) or in the caller's (MakeSyncPay). All
// terminals of the process take turns through Critical->PinPadCriticalSection;
// a second payment fails at once.
class TPinpad {
public:
    using Handler = std::function<void()>;

    explicit TPinpad(const TPinPadParams &AParams);
    virtual ~TPinpad();
    TPinpad(const TPinpad &) = delete;
    TPinpad &operator=(const TPinpad &) = delete;

    virtual QString LastErrorMessage() const;
    virtual bool DoPay(TCheckType CheckType);
    virtual bool Connect();
    virtual bool DisConnect();
    // Exactly one of the handlers runs, on the main thread.
    virtual void MakePay(Currency Summa, TCheckType CheckType, Handler OKHandler, Handler CancelHandler);
    virtual bool FinishPay();
    virtual bool CloseDay();
    virtual bool AbortPay();
    virtual bool TestPinPad();

    bool MakeSyncPay(Currency Summa, TCheckType CheckType);
    // Calls onShowMessage on the main thread and waits for it.
    void ShowPinPadMessage(const QString &Text);

    QString Name() const;
    const TPinPadParams &Params() const { return FParams; }
    bool PaymentDone() const { return FPaymentDone; }
    Currency Summa() const { return fSumma; }
    QString AuthCode() const { return FAuthCode; }
    void SetAuthCode(const QString &v) { FAuthCode = v; }
    QString CardID() const { return FCardID; }
    QString RRN() const { return FRRN; }
    void SetRRN(const QString &v) { FRRN = v; }
    int LastError() const { return FLastError; }
    bool InPay() const { return fInPay; }

    std::function<void(const QString &)> onShowMessage;
    Currency ParentCheckSumma;
    QStringList ChequeList;

protected:
    TPinPadParams FParams;
    std::atomic<bool> FPaymentDone{false};
    Currency fSumma;
    QString FAuthCode;
    QString FCardID;
    QString FRRN;
    int FLastError = 0;
    QString FLastErrorMessage;

private:
    void StartPay(Currency Summa);
    void RunPay(TCheckType CheckType, const Handler &OKHandler, const Handler &CancelHandler);

    std::atomic<bool> fInPay{false};
    std::mutex m_threadsLock;
    std::vector<std::thread> m_threads;
    std::atomic<int> m_running{0};
};

// The terminals of one open sale screen; the index is a payment's PinPadNumber.
class TPinPadList {
public:
    void Add(std::unique_ptr<TPinpad> p) { m_items.push_back(std::move(p)); }
    int Count() const { return int(m_items.size()); }
    TPinpad *operator[](int i) const { return m_items[size_t(i)].get(); }
    bool CanPayWithPayType(int PayType) const;

private:
    std::vector<std::unique_ptr<TPinpad>> m_items;
};

// No terminal driver exists in this build: the creator makes none.
void CreatePinPads(int N, std::unique_ptr<TPinpad> &PinPad);
