/*
 * Runs payments through a scripted terminal and checks that each ends in exactly one handler call
 * on the main thread and leaves the shared pinpad lock free. A payment's two handlers write into
 * an Outcome, and the test pumps the event loop until the wanted one has run, because calls handed
 * over to the main thread arrive while it processes events. A latch can hold a terminal inside
 * DoPay, so that a second payment meets a taken lock. Synchronous payment, the base terminal and
 * the terminal list come last.
 */
#include "core/critical.h"
#include "fiscal/pinpad.h"
#include "kit/settingsscope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>

namespace {

// A terminal whose DoPay does what the test says, optionally after a latch.
class TestPinpad : public TPinpad {
public:
    enum Mode { Approve, Decline, Raise };
    explicit TestPinpad(Mode m, int number = 0, const QString &name = {})
        : TPinpad(params(number, name)), mode(m)
    {
    }
    static TPinPadParams params(int number, const QString &name)
    {
        TPinPadParams p;
        p.Number = number;
        p.Name = name;
        p.PinPadPayMethod = 1;
        return p;
    }
    bool DoPay(TCheckType) override
    {
        // Written before the latch wait, so a test can see that DoPay has been entered while the
        // payment is still held.
        doPayThread = QThread::currentThread();
        if (gate)
            gate->wait();
        // Leaves before FPaymentDone is assigned, so this mode adds nothing to the flag.
        if (mode == Raise)
            throw std::runtime_error("Терминал не отвечает");
        FPaymentDone = mode == Approve;
        return mode == Approve;
    }
    Mode mode;
    // Not owned. With null DoPay goes straight on; otherwise the latch must outlive the payment
    // that waits on it.
    std::latch *gate = nullptr;
    QThread *doPayThread = nullptr;
};

struct Outcome {
    int ok = 0, cancel = 0;
    QThread *thread = nullptr;
    QString error;
};

// Gives up after ten seconds, so a handler that fails to come shows as a failed expectation in the
// caller and not as a hang.
void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class PinpadTest : public testing::Test {
protected:
    kit::SettingsScope settings;

    // The handlers hold references to the Outcome and the terminal, so both must live until the
    // payment is over.
    static void pay(TPinpad &p, Outcome &o, bool okRaises = false)
    {
        p.MakePay(Currency::fromUnits(150), ctSale,
                  [&o, okRaises] {
                      ++o.ok;
                      o.thread = QThread::currentThread();
                      if (okRaises)
                          throw std::runtime_error("Ошибка печати чека");
                  },
                  [&o, &p] {
                      ++o.cancel;
                      o.thread = QThread::currentThread();
                      o.error = p.LastErrorMessage();
                  });
    }
};

TEST_F(PinpadTest, ExactlyOneHandlerOnTheMainThread)
{
    struct Case {
        TestPinpad::Mode mode;
        bool okRaises;
        int ok, cancel;
        bool done;
        const char *error;
    } cases[] = {
        {TestPinpad::Approve, false, 1, 0, true, ""},
        {TestPinpad::Decline, false, 0, 1, false, ""},
        {TestPinpad::Raise, false, 0, 1, false, "Терминал не отвечает"},
        // the money was taken: a failing OK handler is logged, not turned into a cancel
        {TestPinpad::Approve, true, 1, 0, true, "Ошибка печати чека"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode) * 10 + c.okRaises);
        // Declared outside the inner block, so the counts can be checked after the terminal is
        // gone.
        Outcome o;
        {
            TestPinpad p(c.mode);
            pay(p, o, c.okRaises);
            // The handler's count alone is too early: with okRaises it is raised before the throw,
            // and the error text can only follow.
            waitFor([&] { return o.ok + o.cancel > 0 && !p.InPay(); });
            // Gives a surplus second handler time to arrive, which the exact counts below would
            // catch.
            QThread::msleep(50);
            QCoreApplication::processEvents();
            EXPECT_NE(p.doPayThread, QThread::currentThread());
            EXPECT_EQ(p.PaymentDone(), c.done);
            EXPECT_EQ(p.LastErrorMessage(), QString::fromUtf8(c.error));
        }
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.cancel, c.cancel);
        EXPECT_EQ(o.thread, QCoreApplication::instance()->thread());
        // the lock is free again whatever DoPay did
        ASSERT_TRUE(Critical->PinPadCriticalSection.tryLock());
        Critical->PinPadCriticalSection.unlock();
    }
}

TEST_F(PinpadTest, ASecondPaymentWhileOneRunsIsRefusedAtOnce)
{
    std::latch gate(1);
    TestPinpad first(TestPinpad::Approve), second(TestPinpad::Approve, 1);
    first.gate = &gate;
    Outcome a, b;
    pay(first, a);
    // The first terminal must be inside DoPay before the second pays, or the second could take the
    // lock itself.
    waitFor([&] { return first.doPayThread != nullptr; });
    pay(second, b);
    waitFor([&] { return b.cancel > 0; });
    EXPECT_EQ(b.error, QStringLiteral("Ошибка подключения терминала. Предыдущая оплата еще не завершена"));
    EXPECT_EQ(b.ok, 0);
    // Still null: the refusal comes before the second terminal's DoPay is called.
    EXPECT_EQ(second.doPayThread, nullptr);
    EXPECT_EQ(a.ok + a.cancel, 0);   // the first goes on
    EXPECT_FALSE(second.MakeSyncPay(Currency::fromUnits(1), ctReturn));
    EXPECT_EQ(second.LastErrorMessage(), b.error);
    gate.count_down();
    waitFor([&] { return a.ok > 0; });
    EXPECT_EQ(a.ok, 1);
    EXPECT_EQ(a.cancel, 0);
}

TEST_F(PinpadTest, BaseTerminalAndSyncPay)
{
    TPinpad base(TestPinpad::params(0, {}));
    Outcome o;
    pay(base, o);
    waitFor([&] { return o.cancel > 0; });
    EXPECT_EQ(o.cancel, 1);
    EXPECT_TRUE(o.error.isEmpty());
    base.ChequeList << QStringLiteral("старый слип");
    EXPECT_TRUE(base.CloseDay());
    EXPECT_EQ(base.ChequeList.size(), 1);
    // Without a name, number 0 gives the name 1; a name that is set is used instead of the number.
    EXPECT_EQ(base.Name(), QStringLiteral("1"));
    EXPECT_EQ(TestPinpad(TestPinpad::Approve, 4, QStringLiteral("Касса")).Name(), QStringLiteral("Касса"));

    TestPinpad raising(TestPinpad::Raise);
    EXPECT_FALSE(raising.MakeSyncPay(Currency::fromUnits(5), ctSale));
    ASSERT_TRUE(Critical->PinPadCriticalSection.tryLock());
    Critical->PinPadCriticalSection.unlock();
    TestPinpad approving(TestPinpad::Approve);
    EXPECT_TRUE(approving.MakeSyncPay(Currency::fromUnits(5), ctSale));

    TPinPadList list;
    EXPECT_FALSE(list.CanPayWithPayType(1));
    list.Add(std::make_unique<TPinpad>(TestPinpad::params(0, {})));
    // params() sets pay method 1, so type 1 is accepted and type 2 is not.
    EXPECT_TRUE(list.CanPayWithPayType(1));
    EXPECT_FALSE(list.CanPayWithPayType(2));
    std::unique_ptr<TPinpad> none;
    CreatePinPads(0, none);
    EXPECT_EQ(none, nullptr);
}

} // namespace
