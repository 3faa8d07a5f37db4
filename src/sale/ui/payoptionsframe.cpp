/*
 * Edits the payment settings in rows built by TSettingsRows. LoadOptions fills them from Options,
 * the simplified payment switch decides which of the other switches are shown, and SaveOptions
 * checks the numbers before it writes anything back. The payment methods use the indexes 0 to 5,
 * and the export numbers of credit and advance are kept by the same calls under -1 and -2.
 */
#include "sale/ui/payoptionsframe.h"

#include "core/settings/options.h"
#include "fiscal/ui/settingsrows.h"

#include <QCheckBox>
#include <QLineEdit>

TPayOptionsFrame::TPayOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("PayOptionsFrame"));
    TSettingsRows r(this);
    UseSimplePaySwitch = r.Switch("UseSimplePaySwitch", QStringLiteral("Использовать упрощенный способ оплаты чека"));
    AutoPayMethod0Switch = r.Switch("AutoPayMethod0Switch", QStringLiteral("Не предлагать выбор оплаты (всегда НАЛИЧНЫЕ)"));
    UseChangeSwitch = r.Switch("UseChangeSwitch", QStringLiteral("Рассчитывать сдачу (только для НАЛИЧНЫХ)"));
    UsePrepaidPaySwitch = r.Switch("UsePrepaidPaySwitch", QStringLiteral("Использовать АВАНСОВЫЕ платежи"));
    UseCreditPaySwitch = r.Switch("UseCreditPaySwitch", QStringLiteral("Использовать КРЕДИТНЫЕ платежи"));
    r.Header(QStringLiteral("Наименования способов оплаты для кассира"));
    const char *names[] = {"PayMethod1Edit", "PayMethod2Edit", "PayMethod3Edit",
                           "PayMethod4Edit", "PayMethod5Edit", "PayMethod6Edit"};
    // The captions show the index that Options uses, 0 to 5, while the object names count from 1:
    // PayMethod1Edit belongs to method 0.
    for (int i = 0; i < 6; ++i)
        PayMethodEdit[i] = r.Edit(names[i], QString::number(i));
    r.Header(QStringLiteral("Номера способов оплаты для выгрузки в учетную систему"));
    const char *nums[] = {"PayMethod1NumEdit", "PayMethod2NumEdit", "PayMethod3NumEdit",
                          "PayMethod4NumEdit", "PayMethod5NumEdit", "PayMethod6NumEdit"};
    for (int i = 0; i < 6; ++i)
        PayMethodNumEdit[i] = r.Edit(nums[i], QString::number(i));
    CreditEdit = r.Edit("CreditEdit", QStringLiteral("Кредит"));
    PrepayEdit = r.Edit("PrepayEdit", QStringLiteral("Аванс"));
    r.Stretch();
    connect(UseSimplePaySwitch, &QCheckBox::toggled, this, [this] { UseSimplePaySwitchSwitch(); });
}

void TPayOptionsFrame::LoadOptions()
{
    TOptions &o = *Options;
    // Without the block setChecked could run the switch's handler while the other switches still
    // hold old values.
    const QSignalBlocker block(UseSimplePaySwitch);
    UseSimplePaySwitch->setChecked(o.UseSimplePay());
    AutoPayMethod0Switch->setChecked(o.AutoPayMethod0());
    UseChangeSwitch->setChecked(o.UseChange());
    UsePrepaidPaySwitch->setChecked(o.UsePrepaidPay());
    UseCreditPaySwitch->setChecked(o.UseCreditPay());
    for (int i = 0; i < 6; ++i) {
        PayMethodEdit[i]->setText(o.GetPayMethodName(i));
        PayMethodNumEdit[i]->setText(QString::number(o.GetPayMethodNum(i)));
    }
    CreditEdit->setText(QString::number(o.GetPayMethodNum(-1)));
    PrepayEdit->setText(QString::number(o.GetPayMethodNum(-2)));
    // Called by hand because the signal is blocked. With simplified payment on, a stored advance
    // or credit setting is shown as off here, and the next save writes it as off.
    UseSimplePaySwitchSwitch();
}

void TPayOptionsFrame::UseSimplePaySwitchSwitch()
{
    const bool simple = UseSimplePaySwitch->isChecked();
    SetRowVisible(AutoPayMethod0Switch, simple);
    SetRowVisible(UseChangeSwitch, simple);
    SetRowVisible(UsePrepaidPaySwitch, !simple);
    SetRowVisible(UseCreditPaySwitch, !simple);
    // Advance and credit do not go with simplified payment, so they are cleared and not just
    // hidden; turning the switch back does not restore them. The two switches hidden in the other
    // case keep their state and are saved with it.
    if (simple) {
        UsePrepaidPaySwitch->setChecked(false);
        UseCreditPaySwitch->setChecked(false);
    }
}

void TPayOptionsFrame::ValidateOptions() const
{
    // The converted values are dropped; only the exception for a bad number matters here.
    for (QLineEdit *e : PayMethodNumEdit)
        StrictInt(e);
    StrictInt(CreditEdit);
    StrictInt(PrepayEdit);
}

void TPayOptionsFrame::SaveOptions()
{
    ValidateOptions();   // nothing is written when a number is bad
    TOptions &o = *Options;
    for (int i = 0; i < 6; ++i)
        o.SetPayMethodName(i, PayMethodEdit[i]->text());
    // These texts have just passed ValidateOptions, so the conversion does not fail halfway with
    // the names already written.
    for (int i = 0; i < 6; ++i)
        o.SetPayMethodNum(i, StrictInt(PayMethodNumEdit[i]));
    // The keys -1 for credit and -2 for advance must match those in LoadOptions.
    o.SetPayMethodNum(-1, StrictInt(CreditEdit));
    o.SetPayMethodNum(-2, StrictInt(PrepayEdit));
    o.SetUseSimplePay(UseSimplePaySwitch->isChecked());
    o.SetUseChange(UseChangeSwitch->isChecked());
    o.SetAutoPayMethod0(AutoPayMethod0Switch->isChecked());
    o.SetUsePrepaidPay(UsePrepaidPaySwitch->isChecked());
    o.SetUseCreditPay(UseCreditPaySwitch->isChecked());
}
