/*
 * Drives the payments page of the settings and checks what it shows and stores. Three tests take a
 * bare TPayOptionsFrame through LoadOptions, some edits and SaveOptions; the last opens the page
 * inside TKassaOptionsForm and closes that form to have the edits stored. Options is the state
 * shared by the setters, the page and the checks, so a test sets it before the page loads.
 */
#include "core/settings/options.h"
#include "fiscal/ui/settingsrows.h"
#include "sale/ui/kassaoptionsform.h"
#include "sale/ui/payoptionsframe.h"
#include "saleuitest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace {

class PayOptionsFrameTest : public saleui::SettingsScreenTest {};

TEST_F(PayOptionsFrameTest, SimplePaymentSwitchesAdvanceAndCreditOff)
{
    // Advance and credit start switched on, so finding them off at the end shows that the
    // simplified payment turned them off.
    Options->SetUseSimplePay(false);
    Options->SetUsePrepaidPay(true);
    Options->SetUseCreditPay(true);
    TPayOptionsFrame f;
    f.LoadOptions();
    EXPECT_TRUE(RowShown(f.UsePrepaidPaySwitch));
    EXPECT_FALSE(RowShown(f.UseChangeSwitch));
    // click() toggles, so it turns the switch on only because LoadOptions left it off. The rows
    // regroup at once, before anything is saved.
    f.UseSimplePaySwitch->click();
    EXPECT_FALSE(RowShown(f.UsePrepaidPaySwitch));
    EXPECT_TRUE(RowShown(f.AutoPayMethod0Switch));
    f.SaveOptions();
    EXPECT_TRUE(Options->UseSimplePay());
    EXPECT_FALSE(Options->UsePrepaidPay());
    EXPECT_FALSE(Options->UseCreditPay());
}

TEST_F(PayOptionsFrameTest, NamesAndExportNumbersGoToTheirKeys)
{
    TPayOptionsFrame f;
    f.LoadOptions();
    EXPECT_EQ(f.PayMethodEdit[1]->text(), "БЕЗНАЛИЧНЫЕ");
    EXPECT_EQ(f.PayMethodNumEdit[4]->text(), "4");   // unset reads as its own number
    f.PayMethodEdit[1]->clear();
    f.PayMethodEdit[2]->setText("СБП");
    f.CreditEdit->setText("11");
    f.PrepayEdit->setText("12");
    f.SaveOptions();
    // The fallback "x" would come back if the key were missing, so an empty result means the
    // cleared name was written. GetPayMethodName still answers with the built-in name, so clearing
    // a field restores the default.
    EXPECT_EQ(Options->ReadString("KASSA", "PayMethod1", "x"), "");
    EXPECT_EQ(Options->GetPayMethodName(1), "БЕЗНАЛИЧНЫЕ");
    EXPECT_EQ(Options->GetPayMethodName(2), "СБП");
    // Credit and advance share the number keys of the ordinary methods, under the indexes -1 and
    // -2.
    EXPECT_EQ(Options->ReadString("KASSA", "PayMethodNum-1", ""), "11");
    EXPECT_EQ(Options->ReadString("KASSA", "PayMethodNum-2", ""), "12");
}

TEST_F(PayOptionsFrameTest, ABadExportNumberWritesNothing)
{
    TPayOptionsFrame f;
    f.LoadOptions();
    // A valid name is changed along with the bad number to show that the save is all or nothing:
    // method 0 keeps its old name though its own field was fine.
    f.PayMethodEdit[0]->setText("НАЛИЧКА");
    f.PayMethodNumEdit[3]->setText("три");
    try {
        f.SaveOptions();
        FAIL() << "no error";
    } catch (const TBadSettingValue &e) {
        // The 3 is the index of the offending field, not the typed text, which was a word.
        EXPECT_EQ(QString::fromUtf8(e.what()), "Неверное значение: 3");
    }
    EXPECT_EQ(Options->GetPayMethodName(0), "НАЛИЧНЫЕ");
}

// The payments page as the register settings form opens it: every item with its
// label under its switch, and what is set there stored under its key when the
// form closes with Esc.
TEST_F(PayOptionsFrameTest, EachItemShowsItsLabelByTheSimplePaySwitchAndStoresItsKey)
{
    enum Kind { Switch, Edit };
    struct Row {
        const char *name;
        Kind kind;
        QString label;
        bool shownSimple, shownFull;   // with the simplified payment on / off
        QString key;                   // KASSA/<key>
        QString typed;                 // typed into an edit ("1" checks a switch)
        bool simple;                   // set with the simplified payment on
    };
    // Widget names count from 1 while labels and keys count from 0, so PayMethod1Edit belongs to
    // PayMethod0. Each edit gets its own text, so a value stored under a neighbour's key is
    // noticed.
    const QList<Row> rows = {
        {"UseSimplePaySwitch", Switch, "Использовать упрощенный способ оплаты чека", true, true, "UseSimplePay", "1", true},
        {"AutoPayMethod0Switch", Switch, "Не предлагать выбор оплаты (всегда НАЛИЧНЫЕ)", true, false, "AutoPayMethod0", "1", true},
        {"UseChangeSwitch", Switch, "Рассчитывать сдачу (только для НАЛИЧНЫХ)", true, false, "UseChange", "0", true},
        {"UsePrepaidPaySwitch", Switch, "Использовать АВАНСОВЫЕ платежи", false, true, "UsePrepaidPay", "1", false},
        {"UseCreditPaySwitch", Switch, "Использовать КРЕДИТНЫЕ платежи", false, true, "UseCreditPay", "1", false},
        {"PayMethod1Edit", Edit, "0", true, true, "PayMethod0", "НАЛИЧКА", false},
        {"PayMethod2Edit", Edit, "1", true, true, "PayMethod1", "КАРТА", false},
        {"PayMethod3Edit", Edit, "2", true, true, "PayMethod2", "СБП", false},
        {"PayMethod4Edit", Edit, "3", true, true, "PayMethod3", "Сертификат", false},
        {"PayMethod5Edit", Edit, "4", true, true, "PayMethod4", "Бонусы", false},
        {"PayMethod6Edit", Edit, "5", true, true, "PayMethod5", "Талон", false},
        {"PayMethod1NumEdit", Edit, "0", true, true, "PayMethodNum0", "20", false},
        {"PayMethod2NumEdit", Edit, "1", true, true, "PayMethodNum1", "21", false},
        {"PayMethod3NumEdit", Edit, "2", true, true, "PayMethodNum2", "22", false},
        {"PayMethod4NumEdit", Edit, "3", true, true, "PayMethodNum3", "23", false},
        {"PayMethod5NumEdit", Edit, "4", true, true, "PayMethodNum4", "24", false},
        {"PayMethod6NumEdit", Edit, "5", true, true, "PayMethodNum5", "25", false},
        {"CreditEdit", Edit, "Кредит", true, true, "PayMethodNum-1", "11", false},
        {"PrepayEdit", Edit, "Аванс", true, true, "PayMethodNum-2", "12", false},
    };
    // The full payment goes first and leaves advance and credit stored as on, which gives the
    // simplified pass something to switch off.
    for (bool simple : {false, true}) {
        SCOPED_TRACE(simple ? "simplified payment" : "full payment");
        Options->SetUseSimplePay(!simple);   // the switch is clicked below
        Options->UpdateFile();
        QPointer<TKassaOptionsForm> form = new TKassaOptionsForm;
        form->resize(1024, 768);
        form->show();
        form->ShowTab("Оплаты");
        ASSERT_TRUE(form->PayOptionsFrame);
        TPayOptionsFrame *page = form->PayOptionsFrame;
        page->UseSimplePaySwitch->click();
        ASSERT_EQ(page->UseSimplePaySwitch->isChecked(), simple);
        for (const Row &r : rows) {
            SCOPED_TRACE(r.name);
            QWidget *w = page->findChild<QWidget *>(QLatin1String(r.name));
            ASSERT_TRUE(w);
            EXPECT_EQ(RowLabel(w), r.label);
            EXPECT_EQ(RowShown(w), simple ? r.shownSimple : r.shownFull);
            // Labels and visibility are checked for each row in both passes, but a value is set
            // only in the pass its row belongs to.
            if (r.simple != simple || w == page->UseSimplePaySwitch)
                continue;
            if (r.kind == Switch)
                static_cast<QCheckBox *>(w)->setChecked(r.typed == "1");
            else
                static_cast<QLineEdit *>(w)->setText(r.typed);
        }
        // 27 is the key code of Esc. The form is destroyed by it, so page and the widgets found in
        // it must not be used below.
        form->Click(27, QChar());
        settle();
        ASSERT_TRUE(form.isNull());
        TOptions &stored = settings.reopen();
        EXPECT_EQ(stored.ReadBool("KASSA", "UseSimplePay", !simple), simple);
        for (const Row &r : rows) {
            if (r.simple != simple || r.key == "UseSimplePay")
                continue;
            SCOPED_TRACE(r.name);
            // The fallback is the opposite of the expected value, so a missing key fails. For
            // UseChange the row holds "0": the fallback is true and only a stored false passes.
            if (r.kind == Switch)
                EXPECT_EQ(stored.ReadBool("KASSA", r.key, r.typed != "1"), r.typed == "1");
            else
                EXPECT_EQ(stored.ReadString("KASSA", r.key, ""), r.typed);
        }
        if (simple) {   // the simplified payment switched advance and credit off
            EXPECT_FALSE(stored.ReadBool("KASSA", "UsePrepaidPay", true));
            EXPECT_FALSE(stored.ReadBool("KASSA", "UseCreditPay", true));
        }
    }
}

} // namespace
