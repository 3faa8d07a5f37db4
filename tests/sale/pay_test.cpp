/*
 * Drives the sale controller through card payments on scripted terminals and checks the calls the
 * terminal got, the texts the cashier saw and what the receipt kept. The fixture hands the
 * controller a factory that builds terminals from params and modes, so a test fills these before
 * it starts a sale. A payment runs while the event loop turns: CloseCheck returns false once the
 * terminal frame is up, and waitForFrameEnd has to pump events before results can be read. Rounds
 * that reuse one sale clear pads and call RestartPinPad to work with fresh terminals.
 */
#include "saletestkit.h"

#include "fiscal/pinpad.h"
#include "kit/scriptedpinpad.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using catalogtest::money;
using namespace saletest;

namespace {

const QString Ean = "4600000000011";

// A frNumber of 0 leaves the terminal without a register of its own; the search test below expects
// register 1 to find such a terminal.
TPinPadParams terminal(int number, const QString &name, int method, int frNumber = 0)
{
    TPinPadParams p;
    p.Number = number;
    p.Name = name;
    p.PinPadPayMethod = method;
    p.PinPadFRNumber = frNumber;
    p.PinPadSlipCount = 1;
    return p;
}

// Gives up without an error after 10 seconds, so a payment that hangs shows up in the assertions
// that follow the wait. Events are pumped here because the test runs no event loop of its own.
void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class PayTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // A skip or fatal failure in the base SetUp does not leave this function by itself, and
        // sale may not exist then.
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseChange(false);
        Options->SetUsePinpad(true);
        // Reads params and modes at the moment a terminal is built. Changing modes later has no
        // effect on a terminal that already exists; it takes a RestartPinPad.
        sale->PinPadFactory = [this](int n) -> std::unique_ptr<TPinpad> {
            if (n >= int(params.size()))
                return nullptr;
            auto p = std::make_unique<kit::ScriptedPinpad>(params[size_t(n)], modes.value(n, kit::ScriptedPinpad::Approve));
            // The caller gets ownership and pads keeps a bare pointer, which dangles once the
            // controller drops the terminal. The pointers stand in order of creation, so without a
            // clear before a restart pads[0] would still be the old terminal.
            pads.push_back(p.get());
            return p;
        };
    }
    void useTerminals(std::vector<TPinPadParams> p)
    {
        params = std::move(p);
        Options->SetPinPadCount(int(params.size()));
    }
    // A sale of 250.00 on the card entry of the method list.
    void cardSale(TCheckType type = ctSale)
    {
        goods("Хлеб", Ean, "250.00");
        start();
        scan(Ean);
        if (type != ctSale)
            sale->FRList->SetCheckType(type);
        for (const auto &p : sale->FRList->PayList)
            if (p->PayMethod == PayMethodCard) {
                // Stops at the first card entry. With two terminals on the card method the sum
                // therefore lands on terminal 0, and a test that wants the other one has to move
                // it.
                p->Summa = money("250.00");
                break;
            }
    }
    void waitForFrameEnd()
    {
        // The frame ends before the receipt closes: closing goes on from a queued event, so the
        // flag alone is too early a sign. The second pass picks up events queued by the first.
        waitFor([this] { return !sale->inPayPinPadNow(); });
        QCoreApplication::processEvents();   // the queued resume of closing
        QCoreApplication::processEvents();
    }
    // Returns the first card entry or null. The pointer is borrowed from the receipt's list.
    TPay *cardPay(TCheck &c)
    {
        for (const auto &p : c.PayList)
            if (p->PayMethod == PayMethodCard)
                return p.get();
        return nullptr;
    }

    std::vector<TPinPadParams> params;
    QHash<int, kit::ScriptedPinpad::Mode> modes;
    std::vector<kit::ScriptedPinpad *> pads;
};

// All four options are set in each round, so no case inherits from the one before. Comparing whole
// lists checks the order as well: two terminals on method 1 give two entries, while with the
// second register on they shrink to one entry with terminal -1.
TEST_P(PayTest, MethodListOffersEachTerminalOfAMethod)
{
    struct Case {
        bool fr2;
        QString method2;
        bool credit, prepaid;
        QStringList expected;   // name|pinpad|detail|method
    } cases[] = {
        {false, "", false, false,
         {"НАЛИЧНЫЕ|-1||0", "БЕЗНАЛИЧНЫЕ|0|Терминал: Сбер|1", "БЕЗНАЛИЧНЫЕ|1|Терминал: ВТБ|1"}},
        {true, "", false, false, {"НАЛИЧНЫЕ|-1||0", "БЕЗНАЛИЧНЫЕ|-1||1"}},
        {false, "СБП", true, true,
         {"НАЛИЧНЫЕ|-1||0", "БЕЗНАЛИЧНЫЕ|0|Терминал: Сбер|1", "БЕЗНАЛИЧНЫЕ|1|Терминал: ВТБ|1", "СБП|-1||2",
          "КРЕДИТ|-1||-1", "ПРЕДОПЛАТА|-1||-2"}},
    };
    useTerminals({terminal(0, "Сбер", 1), terminal(1, "ВТБ", 1)});
    start();
    for (const Case &c : cases) {
        Options->SetUseFR2(c.fr2);
        Options->SetPayMethodName(2, c.method2);
        Options->SetUseCreditPay(c.credit);
        Options->SetUsePrepaidPay(c.prepaid);
        sale->FillPayList();
        QStringList got;
        for (const auto &p : sale->FRList->PayList)
            got << QString("%1|%2|%3|%4").arg(p->Name).arg(p->PinPadNumber).arg(p->Detail).arg(p->PayMethod);
        EXPECT_EQ(got, c.expected);
    }
}

// The fallback is at work in {1, 2, 1}: terminal 2 is bound to register 2, so register 1 gets
// terminal 0, the first that serves method 1. PinPadIndex turns "none found" into -1.
TEST_P(PayTest, PaymentFindsItsOwnTerminalAndNeverOneOfAnotherRegister)
{
    useTerminals({terminal(0, "A", 1), terminal(1, "B", 1), terminal(2, "C", 1, 2), terminal(3, "D", 3, 1)});
    start();
    TNonFR fr1(1), fr2(2);
    struct Case {
        int method, pinPad, register_;
        int expected;   // index, -1 none
    } cases[] = {
        {1, 1, 1, 1},    // its own number, though terminal 0 serves the method too
        {1, -1, 1, 0},   // the first of the method
        {1, 2, 1, 0},    // terminal 2 belongs to register 2
        {1, 2, 2, 2},
        {3, -1, 2, -1},  // the only terminal of method 3 serves register 1
        {3, -1, 1, 3},
        {4, -1, 1, -1},
    };
    for (const Case &c : cases) {
        TPay p;
        p.PayMethod = c.method;
        p.PinPadNumber = c.pinPad;
        const TPinpad *found = sale->FindPinPad(c.register_ == 1 ? fr1 : fr2, p);
        EXPECT_EQ(sale->PinPadIndex(found), c.expected) << c.method << " " << c.pinPad << " " << c.register_;
    }
    // Number 7 lies beyond the four terminals. That is an exception, unlike a number that exists
    // but belongs to another register, which falls back.
    TPay unknown;
    unknown.PayMethod = 1;
    unknown.PinPadNumber = 7;
    EXPECT_THROW(sale->FindPinPad(fr1, unknown), std::out_of_range);
}

TEST_P(PayTest, ApprovedCardPaymentIsStoredPaidAndClosingResumes)
{
    useTerminals({terminal(0, "A", 1), terminal(1, "B", 1)});
    cardSale();
    (*sale->FRList).PayList[2]->Summa = money("250.00");   // the entry of terminal 1
    (*sale->FRList).PayList[1]->Summa = Currency();
    // False means "not closed yet", not a failure: the payment has just begun, and the receipt is
    // closed after the frame ends. The sum of terminal 0 was zeroed above, since the two entries
    // would otherwise add up to 500.00.
    EXPECT_FALSE(sale->CloseCheck(false));
    ASSERT_EQ(ui.frames, QStringList{"pinpad"});
    EXPECT_EQ(ui.pinpadView.payInfo, "Прием оплаты: 250.00 руб.");
    waitForFrameEnd();
    EXPECT_EQ(pads[1]->Calls(), (QStringList{"Connect", "pay 250.00 sale rrn=", "DisConnect"}));
    EXPECT_TRUE(pads[0]->Calls().isEmpty());
    EXPECT_EQ(ui.pinpadView.status, "Вставьте карту");
    EXPECT_TRUE(ui.dialogs.contains("СЛИП ОПЛАТЫ"));   // no register prints: the slip is shown
    EXPECT_TRUE(sale->FRList->Closed);
    std::unique_ptr<TCheck> stored = std::make_unique<TCheck>();
    // Reads the receipt back from the database, so the checks below cover what was saved and not
    // just what is in memory.
    db::Query q = kassa->GetCheckListQuery(TFRSerial(), 0, csDone, false);
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(kassa->LoadCheck(q["Cod"].toInt(), *stored, "111", false));
    EXPECT_EQ(stored->RRN, "123456789012");
    TPay *card = cardPay(*stored);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->Paid);
    EXPECT_EQ(card->RRN, "123456789012");
    EXPECT_EQ(card->AuthCode, "A1B2C3");
    EXPECT_EQ(card->Summa, money("250.00"));
}

// One sale serves both rounds, as a declined payment leaves it open. In the second round the
// terminal takes the money and then fails: the payment still counts as unpaid, but the receipt
// keeps the RRN and the cashier is told to check the payment's status.
TEST_P(PayTest, DeclinedPaymentLeavesTheSaleOpenAndATakenOneIsTraced)
{
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken);
        ui.dialogs.clear();
        modes[0] = kit::ScriptedPinpad::Decline;
        pads.clear();
        useTerminals({terminal(0, "A", 1)});
        if (!sale->FRList)
            cardSale();
        pads.clear();
        // Builds a new terminal, so that pads[0] is the one the controller will use and
        // takeMoneyThenFail reaches it.
        sale->RestartPinPad();
        pads[0]->takeMoneyThenFail = taken;
        EXPECT_FALSE(sale->CloseCheck(false));
        waitForFrameEnd();
        EXPECT_FALSE(sale->FRList->Closed);
        EXPECT_FALSE(cardPay(check())->Paid);
        EXPECT_TRUE(ui.dialogs.contains("Ошибка обработки оплаты: \r\nОтказ банка")) << ui.dialogs.join("|").toStdString();
        const bool warned = ui.dialogs.contains(
            "Возможно терминал принял оплату, но в процессе возникла ошибка. Проверьте статус платежа");
        EXPECT_EQ(warned, taken);
        EXPECT_EQ(check().RRN, taken ? "123456789012" : "");
    }
}

// Ticks are sent by hand, so the minute passes at once. Tick 1 shows 59 seconds and tick 60 shows
// 0 with the button still locked; tick 61 unlocks it and stops the timer. Just then does Cancel
// reach the terminal as AbortPay.
TEST_P(PayTest, CancelIsLockedForAMinuteThenAbortsAHangingTerminal)
{
    modes[0] = kit::ScriptedPinpad::Hang;
    useTerminals({terminal(0, "A", 1)});
    cardSale();
    EXPECT_FALSE(sale->CloseCheck(false));
    ASSERT_TRUE(ui.pinpadFrame);
    TPinPadPayment &frame = *ui.pinpadFrame;
    EXPECT_TRUE(ui.pinpadView.timer);
    for (int i = 0; i < 60; ++i) {
        frame.Cancel();   // does nothing while locked
        frame.Tick();
    }
    EXPECT_EQ(ui.pinpadView.cancelTexts.value(1), "Ожидание 59 сек. ");
    EXPECT_EQ(ui.pinpadView.cancelTexts.last(), "Ожидание 0 сек. ");
    EXPECT_FALSE(ui.pinpadView.cancelEnabled);
    EXPECT_FALSE(pads[0]->Calls().contains("AbortPay"));
    frame.Tick();
    EXPECT_EQ(ui.pinpadView.cancelTexts.last(), "Отмена операции (esc)");
    EXPECT_TRUE(ui.pinpadView.cancelEnabled);
    EXPECT_FALSE(ui.pinpadView.timer);
    frame.Cancel();
    waitForFrameEnd();
    EXPECT_TRUE(pads[0]->Calls().contains("AbortPay"));
    EXPECT_FALSE(sale->FRList->Closed);
    EXPECT_FALSE(cardPay(check())->Paid);
    EXPECT_TRUE(ui.dialogs.contains("Ошибка обработки оплаты: \r\nОперация прервана"));
}

TEST_P(PayTest, SecondTerminalPaymentWhileOneRunsIsIgnored)
{
    modes[0] = kit::ScriptedPinpad::Hang;
    useTerminals({terminal(0, "A", 1)});
    cardSale();
    EXPECT_FALSE(sale->CloseCheck(false));
    // The first payment still hangs here. A second frame would show as another entry in ui.frames.
    sale->PayByPinPad();
    EXPECT_EQ(ui.frames, QStringList{"pinpad"});
    pads[0]->Release();
    waitForFrameEnd();
    EXPECT_TRUE(sale->FRList->Closed);
}

TEST_P(PayTest, NoTerminalForThePendingPaymentEndsTheFrame)
{
    useTerminals({terminal(0, "A", 1)});
    cardSale();
    // The sum has been typed into the sale's list, but neither CloseCheck nor SavePayInfoToCheck
    // has passed it to the receipt, so no pending payment is found.
    sale->PayByPinPad();   // nothing is shared to the receipt yet
    EXPECT_TRUE(ui.dialogs.contains("Нет подключенных пинпадов для оплаты"));
    EXPECT_FALSE(sale->inPayPinPadNow());
    EXPECT_FALSE(ui.framesShown);
}

TEST_P(PayTest, CardReturnWithoutRRNAsksForTheSaleReceipt)
{
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked);
        pads.clear();
        ui.dialogs.clear();
        ui.pickerCalls.clear();
        modes[0] = kit::ScriptedPinpad::Decline;   // nothing closes between the rounds
        useTerminals({terminal(0, "A", 1)});
        if (!sale->FRList)
            cardSale(ctReturn);
        else
            sale->RestartPinPad();
        // The lambda fills in the RRN in both rounds. With picked false the terminal must still
        // get an empty rrn, which proves that data from a refused choice is not used.
        ui.pickArhiv = [picked](TCheck &c) {
            c.RRN = "999888777666";
            c.AuthCode = "XYZ";
            return picked;
        };
        sale->FRList->SavePayInfoToCheck();
        TPay &pay = *cardPay(check());
        EXPECT_EQ(sale->PayOnPinPad(*(*sale->FRList)[0], pay), TSaleController::TPinPadStart::Started);
        EXPECT_TRUE(ui.dialogs.contains("Для возврата по карте необходимо выбрать исходный чек продажи"));
        EXPECT_EQ(ui.pickerCalls, QStringList{QString("%1 1").arg(int(csDone))});
        EXPECT_EQ(ui.pinpadView.payInfo, "Возврат: 250.00 руб.");
        waitForFrameEnd();
        EXPECT_EQ(pads[0]->Calls().value(1), picked ? "pay 250.00 return rrn=999888777666" : "pay 250.00 return rrn=");
        EXPECT_EQ(pads[0]->AuthCode(), picked ? "XYZ" : "");
    }
}

// The declined round comes first because it leaves the sale open for the second one. CancelCheck
// gives the refund's outcome directly, with no wait for a frame.
TEST_P(PayTest, CancellingASaleGivesTheCardPaymentBack)
{
    for (const bool refunded : {false, true}) {
        SCOPED_TRACE(refunded);
        ui.dialogs.clear();
        modes[0] = refunded ? kit::ScriptedPinpad::Approve : kit::ScriptedPinpad::Decline;
        pads.clear();
        useTerminals({terminal(0, "A", 1)});
        if (!sale->FRList)
            cardSale();
        pads.clear();
        sale->RestartPinPad();
        sale->FRList->SavePayInfoToCheck();
        // Marks the card entry as paid without running a terminal. The RRN set here is the one the
        // refund must send.
        check().PayList.SetPayed(PayMethodCard, money("250.00"), 0, "111222333444", "AC", "");
        EXPECT_EQ(sale->CancelCheck(), refunded);
        EXPECT_EQ(pads[0]->Calls().value(1), "pay 250.00 return rrn=111222333444");
        EXPECT_EQ(check().Status, refunded ? csCanceled : csNew);
        EXPECT_EQ(cardPay(check())->Paid, !refunded);
        if (!refunded)
            EXPECT_TRUE(ui.dialogs.contains("Ошибка отмены оплаты по карте: Отказ банка\r\nЧек не отменен"));
    }
}

// A terminal that raises during the refund leaves the sale open, card still
// paid, and no wait overlay over the screen.
TEST_P(PayTest, ARefundThatRaisesTakesItsWaitOverlayDown)
{
    useTerminals({terminal(0, "A", 1)});
    cardSale();
    pads.clear();
    sale->RestartPinPad();
    sale->FRList->SavePayInfoToCheck();
    check().PayList.SetPayed(PayMethodCard, money("250.00"), 0, "111222333444", "AC", "");
    pads[0]->ConnectError = "Терминал не отвечает";
    // Whether the exception gets out of CancelCheck is left open; what counts is the state after
    // it.
    try {
        sale->CancelCheck();
    } catch (const std::exception &) {
    }
    EXPECT_EQ(ui.waitsOpen, 0);
    EXPECT_EQ(check().Status, csNew);
    EXPECT_TRUE(cardPay(check())->Paid);
}

MIRVALT_SALE_TEST_SUITE(PayTest);

} // namespace
