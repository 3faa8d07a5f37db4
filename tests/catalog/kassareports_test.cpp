/*
 * Fills one shift with receipts of known sums and checks the texts of the department, cashier and
 * goods reports built from it. Whole texts are compared with golden files at two paper widths, and
 * a few lines are also spelled out here so that the sums can be followed by hand. `fillShift` goes
 * through `store`, which saves each receipt as shift 5 of register FR1; other shift numbers and
 * registers therefore stand for an empty report.
 */
#include "catalogtestsupport.h"
#include "kit/xmlgolden.h"

using catalogtest::money;

namespace {

class ReportsTest : public catalogtest::KassaDBTest {
protected:
    // A done receipt of shift 5 on register FR1 with rows (department, price, quantity, discount).
    void store(TCheckType type, const QString &kassir, int payMethod,
               std::initializer_list<std::tuple<const char *, int, const char *, double, const char *>> rows,
               TCheckStatus status = csDone, bool deleteLast = false)
    {
        TCheck c;
        c.Smena = 5;
        c.FRSerialNumber = "FR1";
        c.CheckType = type;
        c.Status = status;
        c.Kassir = kassir;
        c.DocDate = QDateTime(QDate(2025, 3, 10), QTime(10, 0));
        for (const auto &[name, department, price, quantity, discount] : rows) {
            auto *r = new TCheckRow;
            r->Product.ShortName = name;
            r->Product.Department = department;
            r->Product.Nalog = 1;
            c.Rows.emplace_back(r);
            r->SetStored(money(price), quantity, 0, money(discount));
        }
        // The mark is set before `Summa()` is asked for, so the payment is worked out from the
        // receipt in the state in which it is saved.
        if (deleteLast)
            c.Rows.back()->Deleted = true;
        c.PayList.AddPay(payMethod, c.Summa(), -1);
        kassa->SaveCheck(c, false);
    }
    // The goods, prices and cashiers here are baked into the golden files and into the sums
    // spelled out below, so a change to one row means updating both.
    void fillShift()
    {
        store(ctSale, "Иванова", PayMethodCash,
              {{"Хлеб", 12, "50.00", 2, "0"}, {"Сыр", 12, "400.00", 1, "40.00"}, {"Удалён", 12, "999", 1, "0"}}, csDone, true);
        store(ctSale, "Петров", PayMethodCard, {{"Хлеб", 12, "50.00", 1, "0"}});
        store(ctReturn, "Иванова", PayMethodCash, {{"Хлеб", 12, "50.00", 1, "0"}});
        store(ctSale, "Иванова", PayMethodCash, {{"Отменён", 12, "10.00", 1, "0"}}, csCanceled);
        store(ctSale, "Иванова", PayMethodCash, {{"Вода", 3, "35.50", 3, "0"}});
    }
    static QByteArray bytes(const QString &text) { return text.toUtf8(); }
};

TEST_P(ReportsTest, WholeTextsAtTwoWidths)
{
    fillShift();
    for (int width : {32, 48}) {
        const QString z = kassa->CreateZReportText({"FR1", ""}, 5, width);
        const QString cashier = kassa->CreateCashierReportText({"FR1", ""}, 5, width);
        const QString goods = kassa->CreateProductReportText({"", ""}, 5, width);
        // Lines end with a carriage return alone, the last one included, and a filled report has
        // no two blank lines in a row.
        for (const QString *t : {&z, &cashier, &goods}) {
            EXPECT_FALSE(t->contains('\n'));
            EXPECT_TRUE(t->endsWith('\r'));
            EXPECT_FALSE(t->contains("\r\r\r"));
        }
        const QString w = QString::number(width);
        kit::ExpectGolden("tests/catalog/golden/zreport_" + w + ".txt", bytes(z));
        kit::ExpectGolden("tests/catalog/golden/cashierreport_" + w + ".txt", bytes(cashier));
        kit::ExpectGolden("tests/catalog/golden/productreport_" + w + ".txt", bytes(goods));
    }
    const QString z = kassa->CreateZReportText({"FR1", ""}, 5, 32);
    // A line is padded to the full width between its label and its value: 6 characters of label,
    // 24 spaces and 2 digits make 32.
    EXPECT_TRUE(z.contains("\rОтдел:" + QString(24, ' ') + "12\r"));
    EXPECT_TRUE(z.contains("\rПродажа\r"));
    EXPECT_TRUE(z.contains("\rВозврат продажи\r"));
    // 100 + 400 - 40 + 50 - 50 + 106.50; four receipts, the cancelled one absent.
    EXPECT_TRUE(z.contains("\r Сумма:" + QString(19, ' ') + "566.50\r")) << z.toStdString();
    // Three sales and one return make four: a return counts as a receipt although its sum is
    // subtracted.
    EXPECT_TRUE(z.contains("\r Чеков:" + QString(24, ' ') + "4\r"));
    // 999 is the price of the row marked as deleted in the first receipt.
    EXPECT_FALSE(z.contains("999"));
    EXPECT_FALSE(kassa->CreateProductReportText({"FR1", ""}, 5, 32).contains("Отменён"));
    // FR2 has no receipts in shift 5, so its report must equal that of the empty shift 9 once the
    // number in the heading is changed. Sums leaking in from FR1 would break the match.
    EXPECT_EQ(kassa->CreateZReportText({"FR2", ""}, 5, 32), kassa->CreateZReportText({"FR1", ""}, 9, 32).replace("№9", "№5"));
}

TEST_P(ReportsTest, AnEmptyShift)
{
    const QString z = kassa->CreateZReportText({"FR1", ""}, 9, 32);
    // With no departments to list, two blank lines follow the heading, which the filled report
    // does not allow. The totals are printed all the same, as zeros: 7 characters, 21 spaces and
    // "0.00" make 32.
    const QString expected = QStringLiteral("Отчет по отделам и оплатам\rСмена №9\r\r\r") + QString(32, '=') + "\rОПЛАТЫ\r" +
                             QString(32, '=') + "\rИТОГО ПО СМЕНЕ\r Чеков:" + QString(24, ' ') + "0\r Сумма:" +
                             QString(21, ' ') + "0.00\r Скидка:" + QString(20, ' ') + "0.00\r";
    EXPECT_EQ(z, expected);
    EXPECT_EQ(kassa->CreateProductReportText({}, 9, 32),
              QStringLiteral("Товарный отчет по товарам. Смена №9\r\r") + QString(32, '=') + "\rИТОГО ПО СМЕНЕ\r Сумма:" +
                  QString(21, ' ') + "0.00\r Скидка:" + QString(20, ' ') + "0.00\r");
}

MIRVALT_DB_TEST_SUITE(ReportsTest);

} // namespace
