// Payment methods of the sale and card payments through bank terminals.
#include "sale/salecontroller.h"

#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/pinpad.h"
#include "sale/saleui.h"

#include <QMetaObject>
#include <QPointer>
#include <stdexcept>

namespace {

const QString PinPadTag = QStringLiteral("PinPad");

// Lets ReversePinPadPays work on receipts still being sold; those in any other status keep their
// card payments.
bool openStatus(TCheckStatus s)
{
    return s == csNew || s == csInOrder;
}

// A terminal with register number 0 serves every register; one set to 2 serves register 2 alone.
bool servesRegister(const TPinpad &p, const TFR &FR)
{
    const int n = p.Params().PinPadFRNumber;
    return n == 0 || n == FR.FRParams.FRNumber;
}

} // namespace

// Builds the list anew. With terminals switched off it is left empty rather than null.
// PinPadFactory, when set, takes the place of CreatePinPads.
void TSaleController::RestartPinPad()
{
    PinPadList = std::make_shared<TPinPadList>();
    if (!Options->UsePinpad())
        return;
    for (int n = 0; n < Options->PinPadCount(); ++n) {
        std::unique_ptr<TPinpad> p;
        if (PinPadFactory)
            p = PinPadFactory(n);
        else
            CreatePinPads(n, p);
        // A number that yields no terminal adds nothing, so a position in the list may differ from
        // n. Payments refer to the position.
        if (p)
            PinPadList->Add(std::move(p));
    }
}

// Rebuilds the choice of payment methods. A method without a name is left out; one served by two
// terminals appears twice, each entry holding its terminal's position, and one served by none
// appears once with -1.
void TSaleController::FillPayList()
{
    if (!FRList)
        return;
    TPayList &list = FRList->PayList;
    list.Clear();
    const bool twoRegisters = Options->UseFR2();
    auto entry = [&list](int method, const QString &name, int pinPad, const QString &detail) {
        TPay *p = list.Add();
        p->Name = name;
        p->PayMethod = method;
        p->PinPadNumber = pinPad;
        p->Detail = detail;
    };
    for (int n = 0; n <= 5; ++n) {
        const QString name = Options->GetPayMethodName(n);
        if (name.isEmpty())
            continue;
        bool byTerminal = false;
        // With two registers no terminal is offered by name. The entry keeps -1 and FindPinPad
        // later picks the terminal that belongs to the register being paid.
        if (!twoRegisters && PinPadList)
            for (int i = 0; i < PinPadList->Count(); ++i) {
                const TPinpad &t = *(*PinPadList)[i];
                if (t.Params().PinPadPayMethod != n)
                    continue;
                entry(n, name, i, QStringLiteral("Терминал: ") + t.Name());
                byTerminal = true;
            }
        if (!byTerminal)
            entry(n, name, -1, QString());
    }
    if (Options->UseCreditPay())
        entry(PayMethodCredit, Options->GetPayMethodName(PayMethodCredit), -1, QString());
    if (Options->UsePrepaidPay())
        entry(PayMethodPrepaid, Options->GetPayMethodName(PayMethodPrepaid), -1, QString());
}

// Compares addresses and gives the position used as PinPadNumber, or -1 when the terminal is not
// in the list.
int TSaleController::PinPadIndex(const TPinpad *PinPad) const
{
    if (PinPadList)
        for (int i = 0; i < PinPadList->Count(); ++i)
            if ((*PinPadList)[i] == PinPad)
                return i;
    return -1;
}

// The terminal named in the payment comes first, if it serves this register; otherwise the first
// one with the same payment method that does. Null means the payment goes without a terminal.
TPinpad *TSaleController::FindPinPad(const TFR &FR, const TPay &Pay) const
{
    if (!PinPadList || PinPadList->Count() == 0)
        return nullptr;
    if (Pay.PinPadNumber >= 0) {
        // A position past the end is an error and not a reason to try another terminal. The
        // message counts from 1, so position 2 is reported as terminal 3.
        if (Pay.PinPadNumber >= PinPadList->Count())
            throw std::out_of_range(QStringLiteral("Терминал №%1 не настроен").arg(Pay.PinPadNumber + 1).toStdString());
        // A terminal of another register never takes this register's money.
        TPinpad *own = (*PinPadList)[Pay.PinPadNumber];
        if (servesRegister(*own, FR))
            return own;
    }
    for (int i = 0; i < PinPadList->Count(); ++i) {
        TPinpad *p = (*PinPadList)[i];
        if (p->Params().PinPadPayMethod == Pay.PayMethod && servesRegister(*p, FR))
            return p;
    }
    return nullptr;
}

// None tells the caller that no terminal is involved, and Handled that the cashier was sent
// elsewhere and no payment begins. Started covers the frame, which works on after this returns and
// reports through ClosePinPadForm.
TSaleController::TPinPadStart TSaleController::PayOnPinPad(TFR &FR, TPay &Pay)
{
    TPinpad *pinPad = FindPinPad(FR, Pay);
    if (!pinPad)
        return TPinPadStart::None;
    TCheck &c = *FR.Check;
    if (c.CheckType == ctReturn) {
        if (pinPad->Params().PinPadType == pinPayMe) {
            m_ui.ShowMessageDialog(
                QStringLiteral("Возврат денег покупателю оформляется через личный кабинет пользователя сервиса Pay-Me"));
            return TPinPadStart::Handled;
        }
        // A return refers to the bank operation of the sale. When the receipt has no RRN, the
        // cashier picks the sale, and its RRN, authorisation code and full sum are used: returning
        // 200 of a 500 sale sets ParentCheckSumma to 500.
        pinPad->SetRRN(c.RRN);
        pinPad->ParentCheckSumma = Pay.Summa;
        if (c.RRN.isEmpty()) {
            m_ui.ShowMessageDialog(QStringLiteral("Для возврата по карте необходимо выбрать исходный чек продажи"));
            TCheck parent;
            if (m_ui.PickArhivCheck(parent, csDone, Pay.PayMethod)) {
                pinPad->SetRRN(parent.RRN);
                pinPad->SetAuthCode(parent.AuthCode);
                pinPad->ParentCheckSumma = parent.Summa();
            }
        }
    }
    PayByPinPad();
    return TPinPadStart::Started;
}

void TSaleController::PayByPinPad()
{
    // The flag stays up until ClosePinPadForm, so a second press cannot open another payment;
    // during closing of the receipt nothing is opened either.
    if (inCloseCheck || inPayPinPad)
        return;
    inPayPinPad = true;
    Log().Info(QStringLiteral("Оплата PinPad"), PinPadTag);
    m_ui.HideServiceMenu();
    m_ui.ShowPinPadFrame();
}

// The flag is dropped first, so a later payment can start. CloseCheck is queued and runs from the
// event loop, after the frame's own call has returned, and is skipped if the controller has been
// destroyed by then.
void TSaleController::ClosePinPadForm(bool CloseAfter)
{
    inPayPinPad = false;
    m_ui.ShowRowsTab();
    if (CloseAfter) {
        QPointer<TSaleController> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->CloseCheck(false);
            },
            Qt::QueuedConnection);
    }
}

// Every path returns true, including a refused repeat: the answer of the bank stands whether or
// not the slip came out on paper.
bool TSaleController::PrintPinPadCheque(TPinpad &PinPad, int Position, int Copies)
{
    if (Copies <= 0 || PinPad.ChequeList.isEmpty()) {
        Log().Info(QStringLiteral("Слип чек не напечатан"), PinPadTag);
        return true;
    }
    const QString first = PinPad.ChequeList.first();
    // With no register to print on, the first slip is shown on the screen instead.
    if (Options->CrashMode() || !Options->UseFR() || !FRList || FRList->Count() == 0) {
        m_ui.ShowMessageDialog(first);
        return true;
    }
    // A position outside the list falls back to 0, and a virtual register is swapped for a real
    // one. The range is tested again because that search may find none.
    if (Position < 0 || Position >= FRList->Count())
        Position = 0;
    if ((*FRList)[Position]->FRParams.isVirtual())
        Position = FRList->GetNonVirtualFRNumber();
    if (Position < 0 || Position >= FRList->Count())
        Position = 0;
    TFR &fr = *(*FRList)[Position];
    for (;;) {
        Log().Info(QStringLiteral("Печатаем слип 1 на ФР") + QString::number(Position), QStringLiteral("PrintPinPadCheque"));
        bool ok = fr.PrintString(first, true);
        Log().Info(QStringLiteral("Закончили печать слипа 1"), QStringLiteral("PrintPinPadCheque"));
        if (ok && Copies > 1) {
            Log().Info(QStringLiteral("Печатаем слип 2"), PinPadTag);
            // The second copy uses its own text if the terminal supplied one, otherwise the first
            // is repeated. Header and cut come before the message, so the buyer's slip is free to
            // be taken before the second one prints.
            const QString second = PinPad.ChequeList.size() > 1 ? PinPad.ChequeList.at(1) : first;
            if (Options->FRSharedMode())
                fr.Connect();
            fr.PrintHeader();
            fr.CutPaper();
            m_ui.ShowMessageDialog(QStringLiteral("Заберите ваш слип чек"));
            ok = fr.PrintString(second, false);
            fr.PrintHeader();
            if (Options->FRSharedMode())
                fr.DisConnect();
        }
        if (ok)
            return true;
        // Agreeing repeats the whole loop, so the first slip is printed again even when the second
        // one failed.
        if (!m_ui.AskYesNo(QStringLiteral("Ошибка печати слип чеков. Повторить печать?\r\nОтмена - прервать операцию")))
            return true;
    }
}

// Gives card money back before a sale is dropped. True means that no terminal payment is left to
// reverse; false stops at the first refusal, and the receipt must then be kept.
bool TSaleController::ReversePinPadPays()
{
    if (!FRList || !PinPadList)
        return true;
    for (int pos = 0; pos < FRList->Count(); ++pos) {
        TFR &fr = *(*FRList)[pos];
        TCheck &c = *fr.Check;
        if (!openStatus(c.Status) || c.CheckType != ctSale)
            continue;
        for (const auto &p : c.PayList) {
            // Payments without a terminal in the current list cannot be reversed here and are
            // passed over.
            if (!p->Paid || p->PinPadNumber < 0 || p->PinPadNumber >= PinPadList->Count())
                continue;
            TPinpad &t = *(*PinPadList)[p->PinPadNumber];
            TSaleWaitScope wait(m_ui, QStringLiteral("Отмена операции оплаты банком. Следуйте инструкциям на банковском терминале"));
            t.SetRRN(p->RRN);
            t.onShowMessage = nullptr;
            t.Connect();
            const bool ok = t.MakeSyncPay(p->Summa, ctReturn);
            wait.end();
            if (ok) {
                // Cleared and saved after each reversal, so a repeated call does not refund twice.
                // If 300 is reversed and the next 200 fails, the next attempt asks the bank for
                // the 200 alone.
                p->Paid = false;
                // The common list holds the same payment as an entry of its own, matched by method
                // and terminal, and must lose its mark too.
                for (const auto &s : FRList->PayList)
                    if (s->Paid && s->PayMethod == p->PayMethod && s->PinPadNumber == p->PinPadNumber)
                        s->Paid = false;
                PrintPinPadCheque(t, pos, 1);
                fr.SaveCheck(true);
            }
            t.DisConnect();
            if (!ok) {
                // The buyer's money is still taken: the sale stays open.
                const QString text = QStringLiteral("Ошибка отмены оплаты по карте: ") + t.LastErrorMessage()
                                     + QStringLiteral("\r\nЧек не отменен");
                Log().Error(text, PinPadTag);
                m_ui.ShowMessageDialog(text);
                return false;
            }
        }
    }
    return true;
}
