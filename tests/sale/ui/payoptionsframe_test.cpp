#include "core/settings/options.h"
#include "fiscal/ui/settingsrows.h"
#include "sale/ui/payoptionsframe.h"
#include "saleuitest.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

class PayOptionsFrameTest : public saleui::SettingsScreenTest {};

TEST_F(PayOptionsFrameTest, SimplePaymentSwitchesAdvanceAndCreditOff)
{
    Options->SetUseSimplePay(false);
    Options->SetUsePrepaidPay(true);
    Options->SetUseCreditPay(true);
    TPayOptionsFrame f;
    f.LoadOptions();
    EXPECT_TRUE(RowShown(f.UsePrepaidPaySwitch));
    EXPECT_FALSE(RowShown(f.UseChangeSwitch));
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
    EXPECT_EQ(Options->ReadString("KASSA", "PayMethod1", "x"), "");
    EXPECT_EQ(Options->GetPayMethodName(1), "БЕЗНАЛИЧНЫЕ");
    EXPECT_EQ(Options->GetPayMethodName(2), "СБП");
    EXPECT_EQ(Options->ReadString("KASSA", "PayMethodNum-1", ""), "11");
    EXPECT_EQ(Options->ReadString("KASSA", "PayMethodNum-2", ""), "12");
}

TEST_F(PayOptionsFrameTest, ABadExportNumberWritesNothing)
{
    TPayOptionsFrame f;
    f.LoadOptions();
    f.PayMethodEdit[0]->setText("НАЛИЧКА");
    f.PayMethodNumEdit[3]->setText("три");
    try {
        f.SaveOptions();
        FAIL() << "no error";
    } catch (const TBadSettingValue &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Неверное значение: 3");
    }
    EXPECT_EQ(Options->GetPayMethodName(0), "НАЛИЧНЫЕ");
}

} // namespace
