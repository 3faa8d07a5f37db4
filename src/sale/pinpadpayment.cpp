/*
 * Takes one card payment of the open sale through its bank terminal and hands the result back to
 * the sale controller. Show picks the payment, and startPay keeps the terminal and the register as
 * the active pair and starts the operation. The terminal then answers through onSuccess or
 * onFailure, which work on that pair. Either one ends in ClosePinPadForm, whose argument is true
 * only when closing the receipt may go on.
 */
#include "sale/pinpadpayment.h"

#include "core/log.h"
#include "fiscal/frlist.h"
#include "fiscal/pinpad.h"
#include "sale/salecontroller.h"
#include "sale/saleui.h"

#include <QPointer>
#include <stdexcept>

namespace {

const QString FrameTag = QStringLiteral("TKassaFormPinPadFrame");

// Exception texts are read as UTF-8, which keeps Cyrillic messages legible in the log and the
// dialogs.
QString what(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TPinPadPayment::TPinPadPayment(TSaleController &sale, ISaleUI &ui, IPinPadView &view, QObject *parent)
    : QObject(parent), m_sale(sale), m_ui(ui), m_view(view)
{
}

TPinPadPayment::~TPinPadPayment() = default;

void TPinPadPayment::ShowInformMessage(const QString &Text)
{
    m_view.SetStatus(Text);
    Log().Info(Text, QStringLiteral("PinPadForm"));
}

void TPinPadPayment::Show()
{
    fCancelTimer = CancelDelay;
    m_cancelEnabled = false;
    m_view.SetCancelButton(QStringLiteral("Отмена (esc)"), false);
    try {
        if (m_sale.FRList)
            for (const auto &fr : *m_sale.FRList) {
                const TCheck &c = *fr->Check;
                if (c.CheckType != ctSale && c.CheckType != ctReturn)
                    continue;
                for (const auto &p : c.PayList) {
                    // The same filter as in TSaleController::MakePay: zero sums, payments already
                    // taken and cash are passed over.
                    if (p->Summa <= Currency() || p->Paid || p->PayMethod <= PayMethodCash)
                        continue;
                    TPinpad *pinPad = m_sale.FindPinPad(*fr, *p);
                    if (!pinPad)
                        continue;
                    // Kept because SetPayed in onSuccess needs the method long after this loop has
                    // ended.
                    m_payMethod = p->PayMethod;
                    startPay(*fr, *pinPad, p->Summa, c.CheckType);
                    m_view.SetTimerActive(true);
                    // One run takes one payment. When closing resumes, MakePay skips the paid line
                    // and comes to the next one.
                    return;
                }
            }
        m_ui.ShowMessageDialog(QStringLiteral("Нет подключенных пинпадов для оплаты"));
        m_sale.ClosePinPadForm(false);
    } catch (const std::exception &e) {
        Log().Error(what(e), QStringLiteral("PinPad"));
        m_view.SetTimerActive(false);
        m_sale.ClosePinPadForm(false);
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка подключения библиотеки терминала: ") + what(e));
    }
}

void TPinPadPayment::startPay(TFR &FR, TPinpad &PinPad, Currency Summa, TCheckType CheckType)
{
    ActivePinPad = &PinPad;
    ActiveFR = &FR;
    m_view.SetPayInfo((CheckType == ctReturn ? QStringLiteral("Возврат: ") : QStringLiteral("Прием оплаты: "))
                      + Summa.toString(2) + QStringLiteral(" руб."));
    if (PinPad.Params().PinPadType == pinPayMe && CheckType == ctReturn)
        m_ui.ShowMessageDialog(
            QStringLiteral("Возврат денег покупателю оформляется через личный кабинет пользователя сервиса Pay-Me"));
    // The terminal may call its handlers after this object is destroyed. QPointer is null by then,
    // so they test it instead of using a dangling this.
    QPointer<TPinPadPayment> self(this);
    PinPad.onShowMessage = [self](const QString &text) {
        if (self)
            self->ShowInformMessage(text);
    };
    PinPad.Connect();
    if (Summa <= Currency())
        throw std::runtime_error("Сумма по чеку должна быть > 0");
    PinPad.MakePay(
        Summa, CheckType,
        [self] {
            if (self)
                self->onSuccess();
            else
                Log().Error(QStringLiteral("Оплата по терминалу завершилась после закрытия окна оплаты"),
                            QStringLiteral("PinPad"));
        },
        [self] {
            if (self)
                self->onFailure();
        });
}

void TPinPadPayment::onSuccess()
{
    Log().Info(QStringLiteral("Оплата прошла. Печатаем слип"), FrameTag);
    m_view.SetTimerActive(false);
    TPinpad &t = *ActivePinPad;
    TCheck &c = *ActiveFR->Check;
    c.RRN = t.RRN();
    const QString slip = t.ChequeList.isEmpty() ? QString() : t.ChequeList.first();
    Log().Info(QStringLiteral("Получили слип:") + slip, QStringLiteral("PrintPinPadCheque"));
    // Marked paid before SaveCheck, so that the stored receipt already carries the payment with
    // its RRN, authorisation code and slip.
    c.PayList.SetPayed(m_payMethod, t.Summa(), m_sale.PinPadIndex(&t), t.RRN(), t.AuthCode(), slip);
    // The money is taken: whatever fails below, the payment stays paid.
    bool stored = false;
    try {
        stored = ActiveFR->SaveCheck(true);
    } catch (const std::exception &e) {
        Log().Error(what(e), QStringLiteral("PinPad"));
    }
    if (!stored)
        m_ui.ShowMessageDialog(QStringLiteral("Оплата по карте принята, но чек не сохранен.\r\nЗакройте чек повторно"));
    // A slip that fails to print changes nothing in the payment: stored keeps its value and the
    // frame still ends.
    try {
        t.DisConnect();
        m_sale.PrintPinPadCheque(t, ActiveFR->FRParams.FRNumber - 1, t.Params().PinPadSlipCount);
    } catch (const std::exception &e) {
        Log().Error(what(e), QStringLiteral("PinPad"));
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка печати слип чека: ") + what(e));
    }
    Log().Info(QStringLiteral("Успешное завершение"), FrameTag);
    // Closing resumes only from a saved receipt; otherwise the cashier closes the sale again, as
    // the dialog above asks.
    m_sale.ClosePinPadForm(stored);
}

void TPinPadPayment::onFailure()
{
    m_view.SetTimerActive(false);
    TPinpad &t = *ActivePinPad;
    Log().Error(QStringLiteral("Ошибка приема оплаты: ") + t.LastErrorMessage(), QStringLiteral("PinPad"));
    try {
        int position = 0;
        // The place of the active register in the list, for printing the slip; it stays 0 when the
        // register is not found.
        for (int i = 0; i < m_sale.FRList->Count(); ++i)
            if ((*m_sale.FRList)[i] == ActiveFR)
                position = i;
        // A terminal can report a failure after taking the money, so the authorisation code and
        // RRN are stored for checking later.
        if (t.PaymentDone()) {
            TCheck &c = *ActiveFR->Check;
            c.AuthCode = t.AuthCode();
            c.RRN = t.RRN();
            ActiveFR->SaveCheck(true);   // the trace of the payment survives a restart
            m_ui.ShowMessageDialog(QStringLiteral(
                "Возможно терминал принял оплату, но в процессе возникла ошибка. Проверьте статус платежа"));
        }
        m_sale.PrintPinPadCheque(t, position, 1);
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка обработки оплаты: \r\n") + t.LastErrorMessage());
        t.DisConnect();
    } catch (...) {
        // The frame ends even when saving or printing raises; the exception then goes on to the
        // terminal's caller.
        m_sale.ClosePinPadForm(false);
        throw;
    }
    m_sale.ClosePinPadForm(false);
}

void TPinPadPayment::Tick()
{
    // From 60 the first tick shows 59 and the sixtieth shows 0; the next tick finds 0 and unlocks
    // the button.
    if (fCancelTimer > 0) {
        --fCancelTimer;
        m_view.SetCancelButton(QStringLiteral("Ожидание ") + QString::number(fCancelTimer) + QStringLiteral(" сек. "),
                               false);
        return;
    }
    m_view.SetTimerActive(false);
    m_cancelEnabled = true;
    m_view.SetCancelButton(QStringLiteral("Отмена операции (esc)"), true);
}

void TPinPadPayment::Cancel()
{
    // Esc reaches this method during the countdown too, so the lock is tested here and not left to
    // the disabled button.
    if (!m_cancelEnabled || !ActivePinPad)
        return;
    Log().Info(QStringLiteral("Отмена оплаты кассиром"), QStringLiteral("PinPad"));
    ActivePinPad->AbortPay();
}
