#include "fiscal/pinpad.h"

#include "core/critical.h"
#include "core/log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

namespace {

const QString BusyText = QStringLiteral("Ошибка подключения терминала. Предыдущая оплата еще не завершена");

// Runs fn on the main thread and waits; an exception comes back to the caller.
void onMainThread(const std::function<void()> &fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                fn();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

QString what(const std::exception_ptr &e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

} // namespace

TPinpad::TPinpad(const TPinPadParams &AParams)
    : FParams(AParams)
{
}

TPinpad::~TPinpad()
{
    // A payment thread may be waiting for the main thread: keep its events moving.
    while (m_running.load() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::lock_guard guard(m_threadsLock);
    for (auto &t : m_threads)
        if (t.joinable())
            t.join();
}

QString TPinpad::LastErrorMessage() const { return FLastErrorMessage; }
bool TPinpad::DoPay(TCheckType) { return false; }
bool TPinpad::Connect() { return true; }
bool TPinpad::DisConnect() { return true; }
bool TPinpad::FinishPay() { return true; }
bool TPinpad::CloseDay() { return true; }
bool TPinpad::TestPinPad() { return true; }

bool TPinpad::AbortPay()
{
    ShowPinPadMessage(QStringLiteral("Отмена оплаты"));
    return true;
}

QString TPinpad::Name() const
{
    return FParams.Name.isEmpty() ? QString::number(FParams.Number + 1) : FParams.Name;
}

void TPinpad::ShowPinPadMessage(const QString &Text)
{
    if (onShowMessage)
        onMainThread([&] { onShowMessage(Text); });
}

void TPinpad::StartPay(Currency Summa)
{
    fSumma = Summa;
    ChequeList.clear();
    FPaymentDone = false;
    FLastErrorMessage.clear();
    Log().Info(QStringLiteral("Начало приема платежа на сумму ") + Summa.toString(2), QStringLiteral("PINPAD"));
    fInPay = true;
}

void TPinpad::MakePay(Currency Summa, TCheckType CheckType, Handler OKHandler, Handler CancelHandler)
{
    StartPay(Summa);
    ++m_running;
    std::lock_guard guard(m_threadsLock);
    m_threads.emplace_back([this, CheckType, ok = std::move(OKHandler), cancel = std::move(CancelHandler)] {
        RunPay(CheckType, ok, cancel);
        --m_running;
    });
}

void TPinpad::RunPay(TCheckType CheckType, const Handler &OKHandler, const Handler &CancelHandler)
{
    QRecursiveMutex &lock = Critical->PinPadCriticalSection;
    if (!lock.tryLock()) {
        fInPay = false;
        FLastErrorMessage = BusyText;
        try {
            onMainThread(CancelHandler);
        } catch (...) {
            Log().Error(what(std::current_exception()), QStringLiteral("MakePay"));
        }
        return;
    }
    bool ok = false;
    try {
        ok = DoPay(CheckType);
    } catch (...) {
        fInPay = false;
        lock.unlock();
        const QString message = what(std::current_exception());
        Log().Error(message, QStringLiteral("MakePay"));
        FLastErrorMessage += message;
        try {
            onMainThread(CancelHandler);
        } catch (...) {
            Log().Error(what(std::current_exception()), QStringLiteral("MakePay"));
        }
        return;
    }
    fInPay = false;
    lock.unlock();
    // One handler per payment: a failing OK handler must not report a payment
    // that took the money as cancelled.
    try {
        onMainThread(ok ? OKHandler : CancelHandler);
    } catch (...) {
        const QString message = what(std::current_exception());
        Log().Error(message, QStringLiteral("MakePay"));
        FLastErrorMessage += message;
    }
}

bool TPinpad::MakeSyncPay(Currency Summa, TCheckType CheckType)
{
    StartPay(Summa);
    QRecursiveMutex &lock = Critical->PinPadCriticalSection;
    if (!lock.tryLock()) {
        fInPay = false;
        FLastErrorMessage = BusyText;
        return false;
    }
    bool result = false;
    try {
        result = DoPay(CheckType);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("MakeSyncPay"));
        result = false;
    }
    fInPay = false;
    lock.unlock();
    return result;
}

bool TPinPadList::CanPayWithPayType(int PayType) const
{
    for (const auto &p : m_items)
        if (p->Params().PinPadPayMethod == PayType)
            return true;
    return false;
}

void CreatePinPads(int, std::unique_ptr<TPinpad> &PinPad)
{
    PinPad.reset();
}
