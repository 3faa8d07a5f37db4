#pragma once

#include "fiscal/pinpad.h"

#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace kit {

// A bank terminal that answers as scripted, on the payment thread of the
// terminal base: approve (with an RRN, an authorisation code and slips),
// decline, or hang until AbortPay or Release. Header only; links mv_fiscal.
class ScriptedPinpad : public TPinpad {
public:
    enum Mode { Approve, Decline, Hang };

    explicit ScriptedPinpad(const TPinPadParams &p, Mode m = Approve) : TPinpad(p), mode(m) {}

    Mode mode;
    bool takeMoneyThenFail = false;   // Decline after the money was taken
    QString NextRRN = QStringLiteral("123456789012");
    QString NextAuthCode = QStringLiteral("A1B2C3");
    QStringList Slips{QStringLiteral("СЛИП ОПЛАТЫ")};
    QString Message = QStringLiteral("Вставьте карту");

    // What the terminal was asked, in order ("Connect", "pay 250.00 sale rrn=", ...).
    QStringList Calls() const
    {
        std::lock_guard g(m_lock);
        return m_calls;
    }
    // Ends a hanging payment as approved.
    void Release()
    {
        std::lock_guard g(m_lock);
        m_released = true;
        m_wake.notify_all();
    }

    QString ConnectError;   // raised by Connect when set
    bool Connect() override
    {
        if (!ConnectError.isEmpty())
            throw std::runtime_error(ConnectError.toStdString());
        return record(QStringLiteral("Connect"));
    }
    bool DisConnect() override { return record(QStringLiteral("DisConnect")); }
    bool AbortPay() override
    {
        record(QStringLiteral("AbortPay"));
        std::lock_guard g(m_lock);
        m_aborted = true;
        m_wake.notify_all();
        return true;
    }
    bool DoPay(TCheckType CheckType) override
    {
        record(QStringLiteral("pay %1 %2 rrn=%3")
                   .arg(Summa().toString(2), CheckType == ctReturn ? QStringLiteral("return") : QStringLiteral("sale"),
                        RRN()));
        ShowPinPadMessage(Message);
        if (mode == Hang) {
            std::unique_lock g(m_lock);
            m_wake.wait(g, [this] { return m_aborted || m_released; });
            if (m_aborted) {
                FLastErrorMessage = QStringLiteral("Операция прервана");
                return false;
            }
        } else if (mode == Decline) {
            FLastErrorMessage = QStringLiteral("Отказ банка");
            if (takeMoneyThenFail) {
                FPaymentDone = true;
                FRRN = NextRRN;
                FAuthCode = NextAuthCode;
            }
            return false;
        }
        FRRN = NextRRN;
        FAuthCode = NextAuthCode;
        ChequeList = Slips;
        FPaymentDone = true;
        return true;
    }

private:
    bool record(const QString &c)
    {
        std::lock_guard g(m_lock);
        m_calls << c;
        return true;
    }
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    QStringList m_calls;
    bool m_aborted = false;
    bool m_released = false;
};

} // namespace kit
