// The side frames of the sale screen, opened as a cashier opens them: each
// control with its caption under its visibility rule, and what a tap or a
// typed key reaches.
#include "catalog/catalogtestsupport.h"
#include "core/keymap.h"
#include "core/ui/elidedcombobox.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "kit/scriptedpinpad.h"
#include "kit/waitfor.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformcorrectioncheckframe.h"
#include "sale/ui/kassaformdiscountframe.h"
#include "sale/ui/kassaformpaychangeframe.h"
#include "sale/ui/kassaformpayframe.h"
#include "sale/ui/kassaformpinpadframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using catalogtest::money;

namespace {

const QString Ean = "4600000000011";

void settle()
{
    // One pass may not be enough: an event handled in it can post new events or delete a widget
    // later.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Gives a null string for any other kind of widget. A control of such a kind therefore has to be
// listed with a null caption, or its comparison tells nothing about it.
QString textOf(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return QString();
}

// One control of a frame: found by its name, its caption (empty: not
// looked at), shown or not, and a tap with what it must reach.
struct Control {
    const char *name;
    // Null and empty differ here: QString() skips the check, while "" demands that the control be
    // empty, as for the correction fields before typing.
    QString caption;
    bool shown = true;
    std::function<void(QWidget *)> act = {};
    // Asked once, right after the tap and settle(), not polled. Work that takes longer has to wait
    // inside the function, as the terminal's cancel does.
    std::function<bool()> reached = {};
};

// Takes the controls in the order listed and carries the frame's state from one to the next, so an
// entry may rely on the taps before it. The caption and visibility are checked before the tap, the
// result after it.
void checkControls(QWidget *frame, const QList<Control> &controls)
{
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        QWidget *w = frame->findChild<QWidget *>(QLatin1String(c.name));
        // The pointer is used just below, so a missing control ends this call and the entries
        // after it are not checked.
        ASSERT_TRUE(w);
        if (!c.caption.isNull()) {
            EXPECT_EQ(textOf(w), c.caption);
        }
        // Asks whether the control would show if the frame did, so the answer does not depend on
        // the windows around the frame.
        EXPECT_EQ(w->isVisibleTo(frame), c.shown);
        // Buttons the cashier can see must be at least 48 high; hidden ones are left out, and so
        // are labels and edits.
        if (c.shown && qobject_cast<QAbstractButton *>(w)) {
            EXPECT_GE(w->height(), 48);
        }
        if (c.act) {
            c.act(w);
            settle();
        }
        if (c.reached) {
            EXPECT_TRUE(c.reached());
        }
    }
}

// A real press and release at the middle of the widget, unlike click() or setChecked(): a disabled
// button ignores it, which the locked cancel button relies on.
const auto tap = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); };

// Typed as a keyboard types, Cyrillic letters included.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // An ASCII character gets its key code through QKeySequence; others, such as Cyrillic
        // letters, go as Key_unknown with the letter in the event's text, which is what a line
        // edit inserts. The events are sent straight to w, with no shortcut handling on the way.
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QKeySequence(QString(c))[0].key() : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The sale screen on a real register database with one row of the given price.
class FrameControlsTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
    }
    void TearDown() override
    {
        // Deleted ahead of the store and the database it works on. After this the pinpad pointer
        // must not be used either, as the fixture does not own the terminal.
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open(const char *price)
    {
        TProduct p;
        p.ShortName = p.FullName = "Сервиз";
        p.Price = money(price);
        p.SetProductType(ptNotAlcohol);
        p.AddBarcode(Ean);
        kassa->SaveProduct(p, false);
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        // Both factories have to be in place before show(), so that the screen builds its
        // registers and terminal from them and not from real devices.
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->Sale().PinPadFactory = [this](int) {
            TPinPadParams params;
            params.PinPadPayMethod = PayMethodCard;
            // The terminal hangs, so a payment sent to it stays in progress and the test can look
            // at the frame meanwhile.
            auto pad = std::make_unique<kit::ScriptedPinpad>(params, kit::ScriptedPinpad::Hang);
            // Ownership goes to the caller with the return; the fixture keeps a bare pointer to
            // read the recorded calls later.
            pinpad = pad.get();
            return pad;
        };
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
        // The barcode matches the product saved above, which puts the one row into the receipt.
        form->onReceiveData(Ean);
        settle();
    }
    template <class T>
    T *frame() const
    {
        // Null when another kind of frame is active. Showing a frame may replace the active one,
        // so the tests call this again after each Show.
        return qobject_cast<T *>(form->ActiveFrame);
    }
    TCheck &check() const { return *(*form->Sale().FRList)[0]->Check; }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
    // Stays null until the factory runs, so a test that needs the terminal checks it after open().
    kit::ScriptedPinpad *pinpad = nullptr;
};

TEST_P(FrameControlsTest, PaymentFramesHaveTheirControls)
{
    kit::ScriptedInteraction script;
    // The options are set before open(), so the form and its frames are built with them. With
    // credit payment off, the credit switch is expected to be hidden.
    Options->SetUseChange(true);
    Options->SetUsePrepaidPay(true);
    Options->SetUseCreditPay(false);
    open("750.00");
    // Cash with change from the payment choice: the change frame.
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClicks(form, "0");
    auto *change = frame<TKassaFormPayChangeFrame>();
    ASSERT_TRUE(change);
    // The amount starts at the receipt's 750.00. Tapping 1000 replaces it, tapping 50 then makes
    // 1050, and the change is 1050 - 750 = 300.00. The other banknotes are checked for their
    // captions without a tap, so that they do not alter the sum.
    checkControls(change, {
        {"InfoLabel", "Расчет сдачи"},
        {"CheckSummaCaption", "К оплате:"},
        {"CheckSummaLabel", "750.00"},
        {"PaySummaCaption", "полученно от покупателя"},
        {"PaySummaLabel", "750.00"},
        {"PayCheckChangeCaption", "сдача"},
        {"PayCheckChangeLabel", "0.00"},
        {"Label2", "Купюры"},
        {"Banknote50", "50"},
        {"Banknote100", "100"},
        {"Banknote200", "200"},
        {"Banknote500", "500"},
        {"Banknote2000", "2000"},
        {"Banknote5000", "5000"},
        // The first banknote replaces the amount, the next adds.
        {"Banknote1000", "1000", true, tap, [change] { return change->PaySummaLabel->text() == "1000"; }},
        {"Banknote50", "50", true, tap,
         [change] { return change->PaySummaLabel->text() == "1050" && change->PayCheckChangeLabel->text() == "300.00"; }},
    });
    // Leaves the change frame without paying; the next part needs the same open receipt and the
    // payment choice again.
    QTest::keyClick(form, Qt::Key_Escape);
    ASSERT_FALSE(form->FramesTabShown());

    // "Смешанная оплата (F1)": the method list frame.
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_F1);
    auto *pay = frame<TKassaFormPayFrame>();
    ASSERT_TRUE(pay);
    // Reads the list's first item anew at each call, so the two taps on 500 are seen as 500.00 and
    // then 1000.00: here too the first note replaces the 750.00 and the second adds.
    const auto cash = [pay] { return pay->PayMethodsListView->Items()[0]->Data("SummaText").toString(); };
    checkControls(pay, {
        {"PayCheckSummaCaption", "К оплате по чеку"},
        {"PayCheckSummaLabel", "750.00"},
        {"PaySummaCaption", "ИТОГО:"},
        {"PaySummaLabel", "750.00"},
        {"PayCheckChangeCaption", "Сдача:"},
        {"PayCheckChangeLabel", "0.00"},
        {"PayMethodsListView", QString(), true, {}, [pay] { return pay->PayMethodsListView->Items().Count() >= 2; }},
        {"PrepaidSwitch", "Клиент вносит ПРЕДОПЛАТУ", true, tap, [pay] { return pay->PrepaidSwitch->isChecked(); }},
        {"CreditSwitch", "Клиент гасит КРЕДИТ", false},
        {"Banknote500", "500", true, tap, [cash] { return cash() == "500.00"; }},
        {"Banknote500", "500", true, tap, [cash] { return cash() == "1000.00"; }},
    });
    // The two switches exclude each other.
    pay->CreditSwitch->setChecked(true);
    // The credit switch is hidden and cannot be tapped, so it is set directly. The prepayment
    // switch was turned on by the tap in the list above, so this sees it go off.
    EXPECT_FALSE(pay->PrepaidSwitch->isChecked());
}

TEST_P(FrameControlsTest, DiscountAndCorrectionFramesHaveTheirControls)
{
    kit::ScriptedInteraction script;
    open("1000.00");
    form->ShowDiscountFrame(nullptr);
    auto *discount = frame<TKassaFormDiscountFrame>();
    ASSERT_TRUE(discount);
    int picked = 0;
    // Counts the calls and returns 0 for no card. The amount checked later in the same list is
    // still 0.00.
    discount->PickCard = [&picked] {
        ++picked;
        return 0;
    };
    // Markup is tapped before discount, so that the second tap really has to change the type back.
    checkControls(discount, {
        {"LogoLabel", "Скидка/Наценка"},
        {"TopCardLabel", "Карта покупателя"},
        {"CardInfoLabel", "Карта не указана"},
        {"ChoiseCardButton", "Выбрать карту (F8)", true, tap, [&picked] { return picked == 1; }},
        {"MarginButton", "Наценка", true, tap, [discount] { return discount->DiscountType() == dtMarginProc; }},
        {"DiscountButton", "Скидка", true, tap, [discount] { return discount->DiscountType() == dtDiscountProc; }},
        // The whole receipt takes a percent only.
        {"ProcButton", "Процентом", false},
        {"SummaButton", "Суммой", false},
        {"PriceEnterLabel", "0.00"},
        {"DiscountSummaNameLabel", "Сумма:"},
    });
    // F1 + 7 is F8, the key named in the button's caption. It must reach the same picker as the
    // tap, so the count goes from 1 to 2.
    form->Click(vk::F1 + 7, QChar());
    EXPECT_EQ(picked, 2);
    // A row's discount may be a sum.
    form->ShowDiscountFrame(check().GetRow(0));
    // Fetched again, since the frame shown for the row need not be the one used for the receipt.
    discount = frame<TKassaFormDiscountFrame>();
    ASSERT_TRUE(discount);
    checkControls(discount, {
        {"ProcButton", "Процентом"},
        {"SummaButton", "Суммой", true, tap, [discount] { return discount->DiscountType() == dtDiscountSumma; }},
    });

    form->Sale().FRList->SetCheckType(ctCorrectSale);
    form->ShowCorrectionFrame();
    auto *correction = frame<TKassaFormCorrectionCheckFrame>();
    ASSERT_TRUE(correction);
    // The fields below are given the keyboard focus, and focusWidget() is read later; both need an
    // active window.
    correction->window()->activateWindow();
    // Each text field takes typed keys; the amount takes the frame's own keys.
    const auto typeInto = [](const QString &text) {
        // The text is captured by value, because the function returned here runs later, inside
        // checkControls(), when the argument of typeInto is gone.
        return [text](QWidget *w) {
            w->setFocus();
            typeText(w, text);
        };
    };
    // An edit's caption is its text before typing. The product name starts as "Корректировка", so
    // the typed " товара" is added to its end, while the other two start empty.
    checkControls(correction, {
        {"FR1RadioButton", "ФР 1", false},   // one register
        {"FR2RadioButton", "ФР 2", false},
        {"CorrectionTypeComboBox", QString(), true, {},
         [correction] {
             return correction->CorrectionTypeComboBox->itemText(0) ==
                        "Корректировка проведена самостоятельно (по собственной инициативе)" &&
                    correction->CorrectionTypeComboBox->itemText(1) ==
                        "Корректировка проведена по предписанию (по инициативе налогового органа, обнаружившего "
                        "нарушение)" &&
                    // Too long for the row: drawn ended in "…", whole in its tool tip.
                    qobject_cast<TElidedComboBox *>(correction->CorrectionTypeComboBox) &&
                    correction->CorrectionTypeComboBox->toolTip() == correction->CorrectionTypeComboBox->itemText(0);
         }},
        {"CorrectionTextEdit", "", true, typeInto("Недобор 12"),
         [correction] { return correction->CorrectionTextEdit->text() == "Недобор 12"; }},
        {"CorrectionDocNumberEdit", "", true, typeInto("А-7"),
         [correction] { return correction->CorrectionDocNumberEdit->text() == "А-7"; }},
        {"ProductNameEdit", "Корректировка", true, typeInto(" товара"),
         [correction] { return correction->ProductNameEdit->text() == "Корректировка товара"; }},
        {"SNOComboBox", QString(), true, {}, [correction] { return correction->SNOComboBox->count() == 7; }},
        {"CorrectionSummaEdit", "", true,
         [this](QWidget *) {
             // Takes the focus off the product name, which the earlier entry typed into, so the
             // amount goes by the frame's keys and not into that field. This entry has to follow
             // one that sets the focus, or there would be no focused widget to clear. The comma in
             // "15,5" arrives as a point.
             QApplication::focusWidget()->clearFocus();
             for (QChar c : QStringLiteral("15,5"))
                 form->Click(0, c);
         },
         [correction] { return correction->CorrectionSummaEdit->text() == "15.5"; }},
    });
    // The captions of the list's items, in order.
    auto *rows = correction->findChild<QFormLayout *>();
    ASSERT_TRUE(rows);
    QStringList captions;
    // Goes through the form's rows from the top and keeps the label texts, so a caption that is
    // missing, added or moved breaks the comparison.
    for (int i = 0; i < rows->rowCount(); ++i)
        if (auto *l = qobject_cast<QLabel *>(rows->itemAt(i, QFormLayout::LabelRole)->widget()))
            captions << l->text();
    EXPECT_EQ(captions, QStringList({"ФР для коррекции", "Тип коррекции", "Описание коррекции",
                                     "Номер документа основания", "Дата документа основания", "Ставка НДС",
                                     "Система налогообложения (СНО)", "Наименование товара/услуги", "Сумма коррекции"}));
    // The text, number and amount were all filled by the list above, so nothing holds the receipt
    // back.
    QTest::keyClick(correction->CorrectionDocNumberEdit, Qt::Key_Return);   // Enter from a field builds the receipt
    settle();
    EXPECT_EQ(check().CorrectionText, "Недобор 12");
    EXPECT_EQ(check().CorrectionDocNumber, "А-7");
}

TEST_P(FrameControlsTest, TerminalFrameHasItsControls)
{
    // The message is the one shown once the payment is cancelled, at the end of the test.
    kit::ScriptedInteraction script({kit::ScriptedInteraction::message("Ошибка обработки оплаты: \r\nОперация прервана")});
    Options->SetUsePinpad(true);
    open("250.00");
    ASSERT_TRUE(pinpad);
    // The whole 250.00 is put on the second payment entry, so closing the receipt has to go
    // through the terminal.
    form->Sale().FRList->PayList[1]->Summa = money("250.00");
    // False because the payment has been started but not finished: the terminal is hanging and the
    // frame stays up while it does.
    EXPECT_FALSE(form->Sale().CloseCheck(false));
    auto *f = frame<TKassaFormPinPadFrame>();
    ASSERT_TRUE(f);
    // The seconds are counted by calling Tick() by hand, so the test does not wait a minute. One
    // tick takes the countdown from 60 to the 59 in the caption.
    f->Payment.Tick();
    checkControls(f, {
        {"LogoLabel", "Оплата через банковский терминал"},
        {"PayInfoLabel", QString(), true, {}, [f] { return f->PayInfoLabel->text().startsWith("Прием оплаты: "); }},
        {"StatusLabel", QString()},
        // Locked for the first minute, counting down.
        {"bCancel", "Ожидание 59 сек. ", true, tap, [f] { return !f->bCancel->isEnabled() && f->isVisible(); }},
    });
    // The cancel button must not take the keyboard focus, so a tap on it leaves the keys where
    // they were.
    EXPECT_EQ(f->bCancel->focusPolicy(), Qt::NoFocus);
    // With the first tick this makes 61, which is past the locked minute, so the caption changes
    // and the button can be tapped.
    for (int i = 0; i < 60; ++i)
        f->Payment.Tick();
    checkControls(f, {
        {"bCancel", "Отмена операции (esc)", true, tap,
         [this] {
             // The cancel is not immediate, so the function waits for the payment to end and only
             // then looks for AbortPay among the terminal's calls.
             return kit::waitUntil([this] { return !form->Sale().inPayPinPadNow(); }) &&
                    pinpad->Calls().contains("AbortPay");
         }},
    });
    // A cancelled payment leaves the receipt open, so the cashier can pay it another way.
    EXPECT_FALSE(form->Sale().FRList->Closed);
}

INSTANTIATE_TEST_SUITE_P(SQLite, FrameControlsTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
