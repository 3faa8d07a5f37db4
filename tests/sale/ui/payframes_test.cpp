/*
 * Drives the sale screen of a register through its payment frames and checks how a receipt is
 * split between cash, card and credit, when it may close, and what the closed check records. The
 * fixture builds a real register database and a form, and `open()` saves one product and scans it,
 * so a test begins with a one-row sale. Tests then press keys on the form or call its frames
 * directly, and read back labels, the live pay list or the finished check. Options steer which
 * frame Enter opens, so they are set before the key that depends on them. Dialogs raised on the
 * way are answered by a script object that lives as long as the step it covers.
 */
#include "catalog/catalogtestsupport.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/waitfor.h"
#include "kit/scriptedinteraction.h"
#include "kit/scriptedpinpad.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformpaychangeframe.h"
#include "sale/ui/kassaformpayframe.h"
#include "sale/ui/kassaformpinpadframe.h"
#include "sale/ui/kassaserviceframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "core/ui/texttone.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using catalogtest::money;

namespace {

// Both saved on the product and fed to the form as a scan, so the two must stay the same value for
// the sale to get its row.
const QString Ean = "4600000000011";

// Runs what the form has queued. `processEvents()` called outside an event loop leaves
// `deleteLater()` objects alive, so the deferred deletes are sent explicitly first. The rounds
// repeat because handling one event may post another or release one more object.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The sale screen on a real register database with one row of the given
// price, paid through its frames.
class PayFramesTest : public catalogtest::KassaDBTest {
protected:
    // The global `DBKassaDataModule` points at the fixture's own database object from here until
    // `TearDown()`, so it must not be used after that.
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or fatal failure in the base `SetUp()` only returns from the base, so it has to
        // be tested here before `kassa` is dereferenced.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetKassaClassicStyle(true);   // the change colours below are the light style's
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
    }
    // Order matters: the form was built on `*kassa`, so it goes first and its pending events are
    // drained while the store and the database still exist. Only then are the store and the global
    // pointer dropped and the base torn down. If no form was opened, the pointer is null and the
    // delete does nothing.
    void TearDown() override
    {
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    // Leaves the form showing a sale with one row of `price`. The product is saved before the form
    // is made and scanned, and the factories are installed before the scan. Without `registers`
    // the sale gets plain `TNonFR` registers. The assertion inside returns from this helper only,
    // so a caller that relies on more than the form checks it itself.
    void open(const char *price, std::function<std::unique_ptr<TFR>(int)> registers = {})
    {
        TProduct p;
        p.ShortName = p.FullName = "Сервиз";
        p.Price = money(price);
        p.SetProductType(ptNotAlcohol);
        p.AddBarcode(Ean);
        kassa->SaveProduct(p, false);
        form = new TKassaForm(*kassa);
        // Short ticks keep the form's background work from slowing the tests.
        form->KassaThread->TickMs = 10;
        form->Sale().FRFactory = registers ? registers : [](int n) { return std::make_unique<TNonFR>(n); };
        // The sale owns the pad; `pinpad` is a borrowed pointer for looking at the recorded calls
        // and stays null if the factory is never run. The pad is set to hang, so a payment sent to
        // it does not finish by itself.
        form->Sale().PinPadFactory = [this](int) {
            TPinPadParams p;
            p.PinPadPayMethod = PayMethodCard;
            auto pad = std::make_unique<kit::ScriptedPinpad>(p, kit::ScriptedPinpad::Hang);
            pinpad = pad.get();
            return pad;
        };
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
        form->onReceiveData(Ean);
        settle();
    }
    // Null when another frame is active, so asserting on it also proves which frame a key has
    // opened.
    TKassaFormPayFrame *payFrame() const { return qobject_cast<TKassaFormPayFrame *>(form->ActiveFrame); }
    TKassaFormPayChangeFrame *changeFrame() const
    {
        return qobject_cast<TKassaFormPayChangeFrame *>(form->ActiveFrame);
    }
    // Hands characters straight to the form's `Click` with key code 0, bypassing Qt key events;
    // `key()` is the counterpart for keys without a character. Tests that need real event delivery
    // use `QTest::keyClick` instead.
    void type(const QString &text)
    {
        for (QChar c : text)
            form->Click(0, c);
    }
    void key(int k) { form->Click(k, QChar()); }
    // The live list of the sale, by reference: changing an entry here alters the payment itself,
    // while `check()` gives the first register's receipt.
    TPayList &pays() const { return form->Sale().FRList->PayList; }
    // "cash card" amounts as the list shows them, with the change.
    QString shown() const
    {
        // Needs the pay frame to be active, as it is dereferenced unchecked. For cash 1500, card 0
        // and a receipt of 1000 the result is "1500.00 0.00 / 500.00".
        QStringList s;
        TListView *list = payFrame()->PayMethodsListView;
        for (int i = 0; i < list->Items().Count(); ++i)
            s << list->Items()[i]->Data("SummaText").toString();
        return s.join(' ') + " / " + payFrame()->PayCheckChangeLabel->text();
    }
    TCheck &check() const { return *(*form->Sale().FRList)[0]->Check; }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
    kit::ScriptedPinpad *pinpad = nullptr;
};

TEST_P(PayFramesTest, MethodListSpreadsTheRestOverTheOtherMethods)
{
    // The prompt carries the card part at the moment of closing, so this text also ties the test
    // to the final split of 900.00 and 100.00.
    kit::ScriptedInteraction script({kit::ScriptedInteraction::answer(
        "ФР №1. Выполните безналичную оплату на сумму: 100.00.\r\nПри успешном завершении нажмите ВВОД", "Да")});
    // With the simplified payment on, Enter would open the service panel and `payFrame()` would be
    // null.
    Options->SetUseSimplePay(false);
    open("1000.00");
    key(vk::Return);   // the check view's pay key opens the method list
    ASSERT_TRUE(payFrame());
    EXPECT_EQ(payFrame()->PayCheckSummaLabel->text(), "1000.00");
    EXPECT_EQ(shown(), "1000.00 0.00 / 0.00");
    // The cases run in order on one frame and build on each other. A tap followed by digits starts
    // the amount anew: cash 1500.00 becomes 12.50 after "12,5", where the comma is the decimal
    // separator and the card takes 1000 - 12.50 = 987.50.
    struct Case {
        int entry;
        QString typed;
        QString expected;
    } cases[] = {
        {1, "", "0.00 1000.00 / 0.00"},        // a tap before any key moves the whole receipt
        {1, "300", "700.00 300.00 / 0.00"},
        {1, "1500", "0.00 1000.00 / 0.00"},    // only cash may exceed the receipt
        {0, "1500", "1500.00 0.00 / 500.00"},
        {0, "12,5", "12.50 987.50 / 0.00"},
        {1, "", "12.50 987.50 / 0.00"},        // after a key a tap keeps the amounts
    };
    for (const Case &c : cases) {
        payFrame()->PayMethodsListView->SetItemIndex(c.entry);
        payFrame()->PayMethodsListViewItemClick(c.entry);
        type(c.typed);
        EXPECT_EQ(shown(), c.expected) << c.typed.toStdString();
    }
    // A change of exactly zero already has the tone of a sufficient payment; the refusal tone is
    // for a negative one.
    EXPECT_EQ(TextToneOf(payFrame()->PayCheckChangeLabel), TTextTone::Information);
    key(vk::Delete);
    EXPECT_EQ(shown(), "1000.00 0.00 / 0.00");   // Delete zeroes the selected card, cash takes the rest
    payFrame()->PayMethodsListView->SetItemIndex(1);
    payFrame()->PayMethodsListViewItemClick(1);
    type("100");
    EXPECT_EQ(shown(), "900.00 100.00 / 0.00");
    // A scanned barcode typed into the entry never becomes an amount.
    payFrame()->PayMethodsListView->SetItemIndex(0);
    payFrame()->PayMethodsListViewItemClick(0);
    type(MakeEAN13(460, 77));
    EXPECT_EQ(shown(), "900.00 100.00 / 0.00");
    // The refused barcode must leave the amounts intact, as Enter now closes the receipt with
    // them.
    key(vk::Return);
    settle();
    EXPECT_TRUE(form->Sale().FRList->Closed);
    EXPECT_EQ(check().Status, csDone);
    EXPECT_EQ(check().PayList.CashSumma(), money("900.00"));
    EXPECT_EQ(check().PayList.ElectroSumma(), money("100.00"));
}

TEST_P(PayFramesTest, BanknotesSetThenAddAndAPaidEntryStays)
{
    kit::ScriptedInteraction script;
    open("1200.00");
    ASSERT_TRUE(form->ChoicePayTypes(true, false));
    ASSERT_TRUE(payFrame());
    // The first banknote replaces the offered 1200.00 with 1000.00 and the card gets the remaining
    // 200.00. The next one adds up to 1500.00, which covers the receipt, so the card drops to zero
    // and 300.00 is change.
    payFrame()->CornerButton1Click(1000);
    EXPECT_EQ(shown(), "1000.00 200.00 / 0.00");
    ASSERT_EQ(payFrame()->BanknoteButtons[3]->text(), "500");
    payFrame()->BanknoteButtons[3]->click();
    EXPECT_EQ(shown(), "1500.00 0.00 / 300.00");

    // A card payment taken by a terminal keeps its amount.
    pays()[1]->Summa = money("400.00");
    pays()[1]->Paid = true;
    ASSERT_TRUE(form->ChoicePayTypes(true, false));
    EXPECT_EQ(shown(), "800.00 400.00 / 0.00");
    payFrame()->PayMethodsListView->SetItemIndex(1);
    payFrame()->PayMethodsListViewItemClick(1);
    // Neither a digit nor a banknote may touch the paid entry. Cash of 2000.00 then gives 2000 +
    // 400 - 1200 = 1200.00 change, with the card still at 400.00.
    type("5");
    payFrame()->CornerButton1Click(50);
    payFrame()->PayMethodsListView->SetItemIndex(0);
    payFrame()->PayMethodsListViewItemClick(0);
    type("2000");
    EXPECT_EQ(shown(), "2000.00 400.00 / 1200.00");
    type("");
    // Back cuts 2000 to 200. The missing 600.00 is not moved to the card, because that entry is
    // already paid, so the change turns negative.
    key(vk::Back);
    EXPECT_EQ(shown(), "200.00 400.00 / -600.00");
    EXPECT_EQ(TextToneOf(payFrame()->PayCheckChangeLabel), TTextTone::Refusal);
    key(vk::Return);   // too little paid: nothing happens
    EXPECT_FALSE(form->Sale().FRList->Closed);
}

TEST_P(PayFramesTest, PaymentModeSignOnEnterWithCredit)
{
    kit::ScriptedInteraction script;
    Options->SetUseCreditPay(true);
    Options->SetUsePrepaidPay(true);
    open("1000.00");
    form->Sale().FillPayList();
    // The sign follows from the switches and the credit amount. With both switches off, credit for
    // the whole 1000.00 gives 6, for a part such as 300.00 gives 5, and none gives 0. The credit
    // switch alone gives 7, and the prepaid switch gives 1 even with the whole sum on credit.
    struct Case {
        bool creditSwitch, prepaidSwitch;
        const char *credit;
        int sign;
    } cases[] = {
        {true, false, "0.00", 7}, {true, true, "1000.00", 1}, {false, false, "1000.00", 6},
        {false, false, "300.00", 5}, {false, false, "0.00", 0},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(form->ChoicePayTypes(true, false));
        TKassaFormPayFrame *f = payFrame();
        EXPECT_TRUE(f->CreditLayout->isVisibleTo(f));
        // The order is part of the check: the credit switch is set first, and turning the prepaid
        // one on afterwards must clear it.
        f->CreditSwitch->setChecked(c.creditSwitch);
        f->PrepaidSwitch->setChecked(c.prepaidSwitch);
        EXPECT_FALSE(c.prepaidSwitch && f->CreditSwitch->isChecked());
        const int creditEntry = 2;
        // Entries 0 and 1 are cash and card, so credit comes third while its option is on. This is
        // checked before an amount is written by index.
        ASSERT_EQ(pays()[creditEntry]->PayMethod, PayMethodCredit);
        f->SetPaySumma(creditEntry, money(c.credit), false);
        EXPECT_EQ(f->PaymentModeSign(), c.sign) << c.credit;
    }
    // Repeats the part-credit case through to closing, to show that the sign worked out by the
    // frame reaches the check.
    ASSERT_TRUE(form->ChoicePayTypes(true, false));
    payFrame()->SetPaySumma(2, money("300.00"), false);
    key(vk::Return);
    settle();
    EXPECT_TRUE(form->Sale().FRList->Closed);
    EXPECT_EQ(check().PaymentMode(), 5);
}

// The banknotes show only where the frame holds them beside its sums: a
// frame squeezed below its least height with them hides them, a taller one
// shows them again.
TEST_P(PayFramesTest, BanknotesOnlyWhereTheFrameHoldsThem)
{
    kit::ScriptedInteraction script;
    Options->SetUseChange(true);
    open("750.00");
    // The pay frame goes first. For the second pass the automatic cash option is turned on and Esc
    // leaves the pay frame, so that the next Enter opens the change frame instead.
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "change frame" : "pay frame");
        if (change) {
            Options->SetAutoPayMethod0(true);
            key(vk::Escape);
            settle();
            key(vk::Return);
        } else {
            ASSERT_TRUE(form->ChoicePayTypes(true, false));
        }
        settle();
        QWidget *frame = change ? static_cast<QWidget *>(changeFrame()) : static_cast<QWidget *>(payFrame());
        ASSERT_TRUE(frame);
        QWidget *banknotes = change ? changeFrame()->GridLayout1 : payFrame()->BanknoteButtons[0]->parentWidget();
        ASSERT_FALSE(banknotes->isHidden());
        // Measured while the banknotes are visible, because a Qt layout leaves hidden widgets out
        // of its minimum. The height 20 below it is too small with them, and the check after the
        // resize shows that the rest fits once they are gone.
        const int withThem = frame->layout()->minimumSize().height();
        frame->resize(frame->width(), withThem - 20);
        EXPECT_TRUE(banknotes->isHidden());
        EXPECT_LE(frame->layout()->minimumSize().height(), withThem - 20);
        if (change) {   // their caption goes with them
            EXPECT_TRUE(frame->findChild<QLabel *>("Label2")->isHidden());
        }
        // Exactly the minimum height is enough, so the limit itself counts as fitting.
        frame->resize(frame->width(), withThem);
        EXPECT_FALSE(banknotes->isHidden());
        if (change) {
            EXPECT_FALSE(frame->findChild<QLabel *>("Label2")->isHidden());
        }
    }
}

TEST_P(PayFramesTest, ChangeFrameRecordsTheReceivedCash)
{
    kit::ScriptedInteraction script;
    // Together these two options make Enter skip the choice of method and ask for the received
    // cash at once.
    Options->SetAutoPayMethod0(true);
    Options->SetUseChange(true);
    open("750.00");
    key(vk::Return);
    ASSERT_TRUE(changeFrame());
    TKassaFormPayChangeFrame *f = changeFrame();
    EXPECT_EQ(f->PaySummaLabel->text(), "750.00");
    EXPECT_EQ(f->PayCheckChangeLabel->text(), "0.00");
    type("1");
    EXPECT_EQ(f->PaySummaLabel->text(), "1");   // the first key replaces the amount
    EXPECT_EQ(f->PayCheckChangeLabel->text(), "-749.00");
    EXPECT_EQ(TextToneOf(f->PayCheckChangeLabel), TTextTone::Refusal);
    // Digits after the first are appended, so "1" becomes "1000" and the change is 1000 - 750 =
    // 250.00.
    type("000");
    EXPECT_EQ(f->PayCheckChangeLabel->text(), "250.00");
    EXPECT_EQ(TextToneOf(f->PayCheckChangeLabel), TTextTone::Information);
    f->CornerButton1Click(500);   // the first banknote replaces, the next adds
    f->CornerButton1Click(500);
    EXPECT_EQ(f->PaySummaLabel->text(), "1000");
    key(vk::Delete);
    type(MakeEAN13(460, 77));
    key(vk::Return);   // a barcode is cleared, never taken as cash
    EXPECT_TRUE(f->PaySummaLabel->text().isEmpty());
    EXPECT_FALSE(form->Sale().FRList->Closed);
    type("700");
    key(vk::Return);   // below the receipt: nothing
    EXPECT_FALSE(form->Sale().FRList->Closed);
    // One Back for each digit of 700, so that 1000 is typed into an empty entry.
    key(vk::Back);
    key(vk::Back);
    key(vk::Back);
    type("1000");
    key(vk::Return);
    settle();
    EXPECT_TRUE(form->Sale().FRList->Closed);
    EXPECT_EQ(check().Status, csDone);
    // The check keeps the cash handed over, 1000.00, and not the 750.00 due, in a single cash
    // entry.
    ASSERT_EQ(check().PayList.Count(), 1);
    EXPECT_EQ(check().PayList[0]->PayMethod, PayMethodCash);
    EXPECT_EQ(check().PayList[0]->Summa, money("1000.00"));
}

TEST_P(PayFramesTest, TerminalFrameLocksEscForAMinute)
{
    // The message belongs to the abort at the end of the test, when the interrupted payment
    // reports its failure.
    kit::ScriptedInteraction script({kit::ScriptedInteraction::message("Ошибка обработки оплаты: \r\nОперация прервана")});
    Options->SetUsePinpad(true);
    open("250.00");
    ASSERT_TRUE(pinpad);
    // Puts the whole sum on the card entry, which sends closing to the terminal. The pad hangs, so
    // `CloseCheck` returns false with the payment still running and its frame on screen.
    pays()[1]->Summa = money("250.00");
    EXPECT_FALSE(form->Sale().CloseCheck(false));
    auto *f = qobject_cast<TKassaFormPinPadFrame *>(form->ActiveFrame);
    ASSERT_TRUE(f);
    EXPECT_TRUE(form->FramesTabShown());
    EXPECT_FALSE(form->OkCancelButtonsLayout->isVisibleTo(form));
    EXPECT_TRUE(f->Timer1->isActive());
    EXPECT_FALSE(f->bCancel->isEnabled());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->FramesTabShown());   // Esc does nothing while locked
    // Ticks the payment by hand instead of waiting for the timer. The bound is inclusive, so there
    // are 61 ticks, after which the cancel button is enabled and shows its plain caption.
    for (int i = 0; i <= 60; ++i)
        f->Payment.Tick();
    EXPECT_EQ(f->bCancel->text(), "Отмена операции (esc)");
    EXPECT_TRUE(f->bCancel->isEnabled());
    QTest::keyClick(form, Qt::Key_Escape);
    // The abort does not finish within the key press, so the test waits for the payment to end
    // before looking at the frame and the receipt.
    QTest::qWaitFor([&] { return !form->Sale().inPayPinPadNow(); }, kit::WaitTimeoutMs);
    EXPECT_TRUE(pinpad->Calls().contains("AbortPay"));
    EXPECT_FALSE(form->FramesTabShown());
    EXPECT_FALSE(form->Sale().FRList->Closed);
}

TEST_P(PayFramesTest, SimpleChoiceOnTheServicePanel)
{
    kit::ScriptedInteraction script({kit::ScriptedInteraction::answer(
        "ФР №1. Выполните безналичную оплату на сумму: 1000.00.\r\nПри успешном завершении нажмите ВВОД", "Да")});
    Options->SetUseChange(false);
    open("1000.00");
    QTest::keyClick(form, Qt::Key_Return);
    TKassaServiceFrame *panel = form->ServiceMultiView;
    ASSERT_TRUE(panel && form->ServiceMenuShown());
    EXPECT_EQ(panel->CurrentPage(), TKassaServiceFrame::PayMethodsPage);
    EXPECT_EQ(panel->PayHardButton->text(), "Смешанная оплата (F1)");
    EXPECT_EQ(panel->CancelPayChoiceButton->text(), "Назад");
    TListView *list = panel->PayMethodsListView;
    ASSERT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(list->Items()[0]->Data("Text").toString(), "0:  НАЛИЧНЫЕ");
    EXPECT_EQ(list->Items()[1]->Data("Text").toString(), "1:  БЕЗНАЛИЧНЫЕ");
    EXPECT_EQ(list->ItemIndex(), 0);
    // The selection wraps at both ends: with two entries, Down from 1 returns to 0 and Up from 0
    // goes to 1.
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 0}, {Qt::Key_Up, 1},
                                             {Qt::Key_Up, 0},   {Qt::Key_End, 1},  {Qt::Key_Home, 0}};
    for (const auto &[k, index] : moves) {
        QTest::keyClick(form, k);
        EXPECT_EQ(list->ItemIndex(), index) << k;
    }
    // No method has the number 7, so the digit just stays in the input. A digit that matches one,
    // as "1" and "0" below, acts at once without Enter.
    QTest::keyClicks(form, "7");
    EXPECT_EQ(panel->inputText, "7");
    QTest::keyClick(form, Qt::Key_Return);   // Enter first clears what was typed
    EXPECT_TRUE(panel->inputText.isEmpty());
    EXPECT_TRUE(form->ServiceMenuShown());

    panel->CancelPayChoiceButton->click();
    EXPECT_FALSE(form->ServiceMenuShown());
    EXPECT_FALSE(form->Sale().FRList->Closed);
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_F1);   // mixed payment: the method list frame
    EXPECT_FALSE(form->ServiceMenuShown());
    ASSERT_TRUE(payFrame());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->FramesTabShown());

    // "1" chooses the card for the whole receipt and closes.
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClicks(form, "1");
    settle();
    EXPECT_FALSE(form->ServiceMenuShown());
    EXPECT_TRUE(form->Sale().FRList->Closed);
    EXPECT_EQ(check().Status, csDone);
    EXPECT_EQ(check().PayList.ElectroSumma(), money("1000.00"));
    EXPECT_EQ(check().PayList.CashSumma(), money("0.00"));

    // Cash with change asks the received amount; without change it closes.
    form->onReceiveData(Ean);
    settle();
    Options->SetUseChange(true);
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClicks(form, "0");
    EXPECT_FALSE(form->ServiceMenuShown());
    ASSERT_TRUE(changeFrame());
    EXPECT_FALSE(form->Sale().FRList->Closed);
    // Esc leaves the change frame with the sale still open. After the option is turned off, the
    // first Enter opens the panel and the second accepts the cash entry selected by default.
    QTest::keyClick(form, Qt::Key_Escape);
    Options->SetUseChange(false);
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_TRUE(form->Sale().FRList->Closed);
    ASSERT_EQ(check().PayList.Count(), 1);
    EXPECT_EQ(check().PayList.CashSumma(), money("1000.00"));
}

// The virtual register that counts the drawers it opened.
class DrawerFR : public TNonFR {
public:
    explicit DrawerFR(int n) : TNonFR(n) {}
    // Only counts; the base method is not called.
    void OpenDrawer() override { ++Opened; }
    int Opened = 0;
};

// The pay choice of the service panel and the drawer, each from the open sale
// by its key and by a tap, reaching what it opens or closes.
TEST_P(PayFramesTest, EachPayChoiceControlReachesItsHandlerByKeyAndTap)
{
    using SI = kit::ScriptedInteraction;
    const QString cardAsk = "ФР №1. Выполните безналичную оплату на сумму: 1000.00.\r\nПри успешном завершении нажмите ВВОД";
    Options->SetUseChange(false);
    open("1000.00", [](int n) { return std::make_unique<DrawerFR>(n); });
    // Null while the rows are being built. The lambdas capture it by reference and read it when a
    // row acts, after the loop has set it.
    TKassaServiceFrame *panel = nullptr;
    // The cast holds because this test's factory makes only `DrawerFR` registers.
    auto drawers = [this] { return static_cast<DrawerFR *>((*form->Sale().FRList)[0])->Opened; };
    auto tapItem = [&](int i) {
        TListView *list = form->ServiceMultiView->PayMethodsListView;
        // Imitates a tap by selecting the item and calling the list's click handler, without a
        // mouse event.
        list->SetItemIndex(i);
        list->OnItemClick(list, list->Items().Item(i));
    };
    struct Row {
        const char *name;
        bool simplePay;
        int openKey;                         // from the sale: Enter pays, F12 opens the service panel
        std::function<void()> act;           // nothing: the opening key alone
        // Dialogs the row is expected to raise, with their answers; empty for rows that should ask
        // nothing.
        QList<SI::Step> asked;
        std::function<bool()> reached;
    };
    const QList<Row> rows = {
        {"Enter opens the pay choice", true, Qt::Key_Return, {}, {},
         [&] {
             return form->ServiceMenuShown() && form->ServiceMultiView->CurrentPage() == TKassaServiceFrame::PayMethodsPage;
         }},
        {"Enter without the simplified payment opens the method list", false, Qt::Key_Return, {}, {},
         [&] { return !form->ServiceMenuShown() && form->FramesTabShown() && payFrame(); }},
        {"Смешанная оплата (F1) by key", true, Qt::Key_Return, [&] { QTest::keyClick(form, Qt::Key_F1); }, {},
         [&] { return !form->ServiceMenuShown() && form->FramesTabShown() && payFrame(); }},
        {"Смешанная оплата (F1) tapped", true, Qt::Key_Return, [&] { QTest::mouseClick(panel->PayHardButton, Qt::LeftButton); },
         {}, [&] { return !form->ServiceMenuShown() && form->FramesTabShown() && payFrame(); }},
        {"Назад by Esc", true, Qt::Key_Return, [&] { QTest::keyClick(form, Qt::Key_Escape); }, {},
         [&] { return !form->ServiceMenuShown() && !form->Sale().FRList->Closed; }},
        {"Назад tapped", true, Qt::Key_Return, [&] { QTest::mouseClick(panel->CancelPayChoiceButton, Qt::LeftButton); }, {},
         [&] { return !form->ServiceMenuShown() && !form->Sale().FRList->Closed; }},
        {"card by its number", true, Qt::Key_Return, [&] { QTest::keyClicks(form, "1"); }, {SI::answer(cardAsk, "Да")},
         [&] { return form->Sale().FRList->Closed && check().PayList.ElectroSumma() == money("1000.00"); }},
        {"card tapped", true, Qt::Key_Return, [&] { tapItem(1); }, {SI::answer(cardAsk, "Да")},
         [&] { return form->Sale().FRList->Closed && check().PayList.ElectroSumma() == money("1000.00"); }},
        {"cash tapped", true, Qt::Key_Return, [&] { tapItem(0); }, {},
         [&] { return form->Sale().FRList->Closed && check().PayList.CashSumma() == money("1000.00"); }},
        {"Открыть ящик (F8) by key", true, Qt::Key_F12, [&] { QTest::keyClick(form, Qt::Key_F8); }, {},
         [&] { return drawers() == 1; }},
        {"Открыть ящик (F8) tapped", true, Qt::Key_F12,
         [&] { QTest::mouseClick(panel->findChild<QPushButton *>("OpenDrawerButton"), Qt::LeftButton); }, {},
         [&] { return drawers() == 1; }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Brings the form back to the bare sale, whatever the previous row left open, so the
        // opening key means the same in every row.
        if (form->ServiceMenuShown())
            form->HideServiceMenu();
        if (form->FramesTabShown())
            QTest::keyClick(form, Qt::Key_Escape);
        settle();
        ASSERT_FALSE(form->FramesTabShown());
        // An open receipt with its row is reused, as after "Назад". Scanning again would raise the
        // total to 2000.00 and break the sums and the prompt that expect 1000.00.
        if (form->Sale().FRList->Closed || form->Sale().FRList->RowsCount() == 0) {
            form->onReceiveData(Ean);
            settle();
        }
        // Both drawer rows expect exactly one opening, so the count must not carry over.
        static_cast<DrawerFR *>((*form->Sale().FRList)[0])->Opened = 0;
        // Set before the opening key, since it decides whether Enter leads to the panel or to the
        // method list.
        Options->SetUseSimplePay(r.simplePay);
        SI script(r.asked);
        QTest::keyClick(form, Qt::Key(r.openKey));
        settle();
        panel = form->ServiceMultiView;
        // Only the simplified choice shows these two buttons in place of the panel's usual close
        // button.
        if (r.openKey == Qt::Key_Return && r.simplePay) {
            ASSERT_TRUE(panel && form->ServiceMenuShown());
            EXPECT_EQ(panel->PayHardButton->text(), "Смешанная оплата (F1)");
            EXPECT_EQ(panel->CancelPayChoiceButton->text(), "Назад");
            EXPECT_TRUE(panel->PayHardButton->isVisible());
            EXPECT_TRUE(panel->CancelPayChoiceButton->isVisible());
            EXPECT_FALSE(panel->CloseButtonsPanelButton->isVisible());
        }
        if (r.openKey == Qt::Key_F12) {
            ASSERT_TRUE(panel && form->ServiceMenuShown());
            auto *drawer = panel->findChild<QPushButton *>("OpenDrawerButton");
            ASSERT_TRUE(drawer && drawer->isVisible());
            EXPECT_EQ(drawer->findChild<QLabel *>()->text(), "Открыть ящик (F8)");
        }
        if (r.act)
            r.act();
        settle();
        EXPECT_TRUE(r.reached());
    }
}

// `TEST_P` bodies run only through an instantiation; this one runs them on SQLite alone.
INSTANTIATE_TEST_SUITE_P(SQLite, PayFramesTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
