/*
 * Checks the rules that decide whether a receipt row may be sold, with the answer, the information
 * line and the dialog text for each. The main test stores sale restrictions and minimum prices,
 * then walks a table: options, clock, fake EGAIS and stock are reset, the case alters a valid row,
 * and ValidateRowForSale judges it. Two further tests cover marks of a receipt that was sent
 * already and the row number named when a scan is refused. The row builders and the stored data
 * share their numbers, so changing a price, quantity or code in one place affects cases elsewhere.
 */
#include "saletestkit.h"

#include "catalog/cloudrecords.h"
#include "core/datetimeutils.h"

using catalogtest::money;
using namespace saletest;

namespace {

// The code that links a bottle with its reference and its stock in the fake. It differs from the
// code ending in 77 that the date restriction names, so an ordinary bottle is not caught by that
// restriction.
const QString Alc = "0000000000000000035";
// 6 + 8 + 2 + 2 + 3 = 21 digits and 129 letters make the 150 characters by which rules 3 and 4
// tell this mark from the 68-character one.
const QString Am150 = "100200" "00000001" "05" "24" "001" + QString(129, 'Z');
// 14 + 7 + 4 + 4 = 29 characters with no identifiers between the parts.
const QString Tobacco29 = "04601234567893" "ABC1234" "AAbA" "xyz1";
// The same product number and serial as in Tobacco29, but introduced by GS1 identifiers such as 01
// and 21. The two tobacco cases thus differ in the form of the code and not in the goods.
const QString TobaccoGS1 = "01" "04601234567893" "21" "ABC1234" "8005" "012345" "93" "abcd";

struct RuleCase {
    const char *name;
    // Runs after the reset at the top of each pass, so it states just what differs from the
    // defaults. It may change the row, the fake, the options, the clock or the stock.
    std::function<void(TCheckRow &, FakeEGAIS &, TDBBackDataModule &)> setup;
    TCheckType type;
    // Passed as the last argument of ValidateRowForSale. The rows named "adding" use true and
    // those named "closing" use false: at 550.00 against a minimum of 600.00 both show the same
    // texts, but the lenient call admits the row.
    bool lenient;
    bool admitted;
    QString info;     // the last info line (empty: none but the row itself)
    QString dialog;   // the last dialog, empty: none
};

// A marked bottle that passes every rule: price above the minimum, a
// reference in EGAIS, stock enough.
void bottle(TCheckRow &r, FakeEGAIS &f, const QString &am = am68(1))
{
    // The dialogs print this number, hence "Строка: 3" in the bottle cases and "Строка: 2" in the
    // goodsRow cases.
    r.Order = 3;
    r.Product.Cod = 7;
    r.Product.ShortName = "Водка";
    r.Product.SetProductType(ptAlcohol);
    r.AM = am;
    r.AlcCode = Alc;
    // 700.00 is above the stored minimum of 600.00. The cases for rule 13.6 lower it to 550.00.
    r.SetPrice(money("700.00"));
    r.SetQuantity(1);
    TEGAISProduct ref;
    ref.Cod = 1;
    ref.AlcCod = Alc;
    // Kind, capacity and strength must agree with the mrc record in the test below, as the minimum
    // price is looked up by them. Here they are strings, there capacity and strength are numbers.
    ref.ProductVCode = "200";
    ref.Capacity = "0.5";
    ref.AlcVolume = "40";
    f.products.insert(Alc, ref);
    f.rests.insert(Alc, 10);
}

void goodsRow(TCheckRow &r)
{
    r.Order = 2;
    r.Product.Cod = 9;
    r.Product.ShortName = "Чай";
    r.Product.SetProductType(ptNotAlcohol);
    r.SetPrice(money("80.00"));
    // Two pieces are asked for, so a stock of 1 is too little and a stock of 2 is just enough in
    // the cases for rule 14.
    r.SetQuantity(2);
}

// The stock of the goods of goodsRow, stored as an inventory would fix it.
void setRest(TDBBackDataModule &b, double quantity)
{
    // The reset between cases empties the stock tables but leaves Products alone, so the product
    // may be there from an earlier case and must not be inserted twice.
    if (db::Query(b.KassaDatabase, "select count(*) from Products where Cod = 9").scalar().toInt() == 0)
        b.KassaDatabase.exec("insert into Products(Cod, ShortName) values(9, 'Чай')");
    b.SaveProductRest(DateTimeUtils::Now(), 9, quantity);
}

class RuleTest : public SaleTest {};

TEST_P(RuleTest, RulesFireInOrderWithTheirTexts)
{
    // 23:30 lies outside the default sale hours 08:00-23:00.
    const QDateTime late(QDate(2026, 12, 20), QTime(23, 30));
    const QDateTime day(QDate(2026, 12, 20), QTime(12, 0));
    // Covers 19 to 21 December, so it is in force at the test time of 20 December. Its product
    // types are "000", which leaves the alcohol code as the thing that can match.
    TCloudSaleRestrictDate period;
    period.fFromDate = QDateTime(QDate(2026, 12, 19), QTime(0, 0));
    period.fToDate = QDateTime(QDate(2026, 12, 21), QTime(0, 0));
    period.fProductTypes = "000";
    period.falcCode = "0000000000000000077";
    period.fMessage = "Праздник";
    ASSERT_TRUE(kassa->SaveSaleRestrictDate(period));
    TCloudSaleRestrictDate beer = period;
    // The copy takes over whatever Cod the first save left in period. Zero keeps it from being
    // stored under the number of that record.
    beer.Cod = 0;
    // The second position stands for beer, as the case for rule 8 shows. With the alcohol code
    // cleared, this record matches by kind alone.
    beer.fProductTypes = "010";
    beer.falcCode.clear();
    ASSERT_TRUE(kassa->SaveSaleRestrictDate(beer));
    TAlcoMRCInfo mrc;
    mrc.ProductVCode = "200";
    mrc.Capacity = 0.5;
    mrc.AlcVolume = 40;
    mrc.Price = money("600.00");
    // Lies before the December date of the cases, so the minimum price already applies.
    mrc.StartDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    std::vector<std::unique_ptr<TAlcoMRCInfo>> mrcs;

    // The numbers in the names follow the order of the rules. Some rows break two rules to prove
    // that order: in "5 price" the goods have no price and "110" also bars their kind, yet the
    // price text appears. Others repeat a violation under conditions that lift the rule, such as a
    // return, a correction or crash mode. In rule 14, control type 2 refuses the row, while type 1
    // warns when adding and stays silent at closing.
    const RuleCase cases[] = {
        {"passes", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); }, ctSale, false, true, "", ""},
        {"1 archive", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); f.sold.insert(am68(1), "5-12 01.12.2026"); },
         ctSale, false, false, "Марка уже была ранее списана в другом чеке!",
         "Строка: 3\r\nМарка уже была ранее списана в другом чеке!\r\n" + am68(1) + "\rСмена-Чек Дата: 5-12 01.12.2026"},
        {"1 archive skipped on a return",
         [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); f.sold.insert(am68(1), "5-12"); }, ctReturn, false, true, "", ""},
        {"1 archive skipped on a sale with openings",
         [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); f.sold.insert(am68(1), "5-12"); Options->SetUseOpenBottle(true); },
         ctSale, false, true, "", ""},
        {"2 waybill check", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); Options->SetCheckMarkOnSale(true); f.unchecked.insert(am68(1)); },
         ctSale, false, false, "Марка не прошла проверку при подтверждении накладных ЕГАИС!",
         "Строка: 3\rМарка не прошла проверку при подтверждении накладных ЕГАИС!\r" + am68(1)},
        {"3 unconfirmed waybill", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f, Am150); f.inNewTTN.insert(Am150); },
         ctSale, false, false, "Марка не прошла приемку по накладной!",
         "Строка: 3\r\n Данная марка числится в не подтвержденной накладной ЕГАИС!\r\nПодтвердите накладную ЕГАИС перед продажей товара\r\n" + Am150},
        {"3 only for 150-character marks", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); f.inNewTTN.insert(am68(1)); },
         ctSale, false, true, "", ""},
        {"4 per-mark stock", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); Options->SetRestrictSalesMarksOnShop(true); f.notInParty.insert(am68(1)); },
         ctSale, false, false, "Эта марка не числится на помарочном учете! Продажа запрещена администратором",
         "Эта марка не числится на помарочном учете! Продажа запрещена администратором"},
        {"4 never for 150-character marks", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f, Am150); Options->SetRestrictSalesMarksOnShop(true); f.notInParty.insert(Am150); },
         ctSale, false, true, "", ""},
        {"5 price", [](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); r.SetPrice(Currency()); Options->SetAcceptedProductTypes("110"); },
         ctSale, false, false, "На товар не установлена цена! Продажа запрещена",
         "Строка: 2\r\nНа товар не установлена цена! Продажа запрещена"},
        {"5 zero price goods", [](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); r.SetPrice(Currency()); r.Product.ZeroPrice = true; },
         ctSale, false, true, "", ""},
        {"6 kind of goods", [](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); Options->SetAcceptedProductTypes("110"); },
         ctReturn, false, false, "Считайте штрихкод или введите цену", "Данный тип товара не разрешен к продаже администратором!"},
        {"6 skipped on corrections", [](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); Options->SetAcceptedProductTypes("110"); },
         ctCorrectSale, false, true, "", ""},
        {"7 sale hours", [late](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); DateTimeUtils::SetTestNow(late); },
         ctSale, false, false, "Алкоголь не может быть продан в это время!\r\nРазрешенное время с 08:00 по 23:00",
         "Алкоголь не может быть продан в это время!\r\nРазрешенное время с 08:00 по 23:00"},
        {"7 lenient", [late](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); DateTimeUtils::SetTestNow(late); },
         ctSale, true, true, "", ""},
        {"7 crash mode", [late](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); DateTimeUtils::SetTestNow(late); Options->SetCrashMode(true); },
         ctSale, false, true, "", ""},
        {"8 dates by kind", [day](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); r.Product.SetProductType(ptBeer); r.SetPrice(money("90.00")); DateTimeUtils::SetTestNow(day); },
         ctSale, false, false, "Продажи данных товаров сейчас запрещены!",
         "Строка: 2\r\nАдминистратор запретил продажу этих товаров.\r\nДо 21.12.2026 00:00 - Праздник"},
        {"9 dates by alcohol code", [day](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); r.AlcCode = "0000000000000000077"; f.products.insert(r.AlcCode, f.products.value(Alc)); f.rests.insert(r.AlcCode, 5); DateTimeUtils::SetTestNow(day); },
         ctSale, false, false, "Продажи данного алкоголя сейчас запрещены!",
         "Строка: 3\r\nАдминистратор запретил продажу этого алкоголя: 0000000000000000077.\rДо 21.12.2026 00:00 - Праздник"},
        {"10 EGAIS stock", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); Options->SetAlcoRestsControl(true); f.rests.insert(Alc, 0.5); },
         ctSale, false, false, "Не достаточно остатка в ЕГАИС. Операция запрещена!",
         "Строка: 3\r\nНе достаточно остатка по товару в ЕГАИС.\r\nОстаток в ЕГАИС: 0.5\r\nВключен контроль остатка ЕГАИС. Продажа запрещена!"},
        {"11 opening", [](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); },
         ctOpenBottle, false, false, "Вскрытие делается только для алкогольного товара", "Вскрытие делается только для алкогольного товара"},
        {"12 tobacco minimum", [](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); r.AM = Tobacco29; r.Product.SetMarkedType(mtTobacco); r.SetPrice(money("100.00")); },
         ctSale, false, false, "Цена табачной продукции менее минимальной: 100.00<112.00. Продажа запрещена",
         "Строка: 2\r\nЦена табачной продукции менее минимальной: 100.00<112.00. Продажа запрещена"},
        {"12 not for GS1 codes", [](TCheckRow &r, FakeEGAIS &, auto &) { goodsRow(r); r.AM = TobaccoGS1; r.Product.SetMarkedType(mtTobacco); r.SetPrice(money("100.00")); },
         ctSale, false, true, "", ""},
        {"13.2 no alcohol code", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f, Am150); r.AlcCode.clear(); },
         ctSale, false, false, "Не возможно проверить МРЦ алкоголя! Не определен Код АП по марке. Продажа запрещена",
         "Строка: 3\r\nНе возможно проверить МРЦ алкоголя! Не определен Код АП по марке. Продажа запрещена"},
        {"13.3 no reference", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); f.products.clear(); },
         ctSale, false, false, "Не возможно проверить МРЦ алкоголя! Код АП не найден в справочнике ЕГАИС " + Alc + ". Продажа запрещена",
         "Строка: 3\r\nНе возможно проверить МРЦ алкоголя! Код АП не найден в справочнике ЕГАИС " + Alc + ". Продажа запрещена"},
        {"13.5 no parameters", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); f.products[Alc].Capacity = "abc"; },
         ctSale, false, false, "Не возможно проверить МРЦ алкоголя! Не определены параметры алкоголя. Продажа запрещена",
         "Строка: 3\r\nНе возможно проверить МРЦ алкоголя! Не определены параметры алкоголя (Код вида АП = 200; Объем = 0). Продажа запрещена"},
        {"13.6 below the minimum, closing", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); r.SetPrice(money("550.00")); },
         ctSale, false, false, "Цена алкоголя ниже минимальной розничной цены!",
         "Строка: 3\r\nЦена алкоголя ниже минимальной розничной цены (600.00>550.00)!\r\nПродажа запрещена!"},
        {"13.6 below the minimum, adding", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); r.SetPrice(money("550.00")); },
         ctSale, true, true, "Цена алкоголя ниже минимальной розничной цены!",
         "Строка: 3\r\nЦена алкоголя ниже минимальной розничной цены (600.00>550.00)!\r\nПродажа запрещена!"},
        {"13 skipped on a return", [](TCheckRow &r, FakeEGAIS &f, auto &) { bottle(r, f); r.SetPrice(money("550.00")); },
         ctReturn, false, true, "", ""},
        {"14 own stock forbids", [](TCheckRow &r, FakeEGAIS &, TDBBackDataModule &b) { goodsRow(r); Options->SetRestsControlType(2); setRest(b, 1); },
         ctSale, false, false, "", "Строка: 2\r\nВнимание!\r\nПо данным программы нет достаточного остатка по товару:\r\nЧай\r\nПродажа запрещена!"},
        {"14 own stock warns when adding", [](TCheckRow &r, FakeEGAIS &, TDBBackDataModule &b) { goodsRow(r); Options->SetRestsControlType(1); setRest(b, 1); },
         ctSale, true, true, "", "Строка: 2\rВнимание!\r\nПо данным программы нет достаточного остатка по товару:\r\nЧай"},
        {"14 own stock silent at closing", [](TCheckRow &r, FakeEGAIS &, TDBBackDataModule &b) { goodsRow(r); Options->SetRestsControlType(1); setRest(b, 1); },
         ctSale, false, true, "", ""},
        {"14 enough stock", [](TCheckRow &r, FakeEGAIS &, TDBBackDataModule &b) { goodsRow(r); Options->SetRestsControlType(2); setRest(b, 2); },
         ctSale, false, true, "", ""},
    };
    mrcs.push_back(std::make_unique<TAlcoMRCInfo>(mrc));
    kassa->SaveAlcoMRCList(mrcs);
    // Restrictions and minimum prices are stored once, ahead of start(), and serve all the cases;
    // they are not part of the reset in the loop.
    start();
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The options are shared by the whole table and the setups change them, so each pass puts
        // them back. Without this, one case's setting would decide the next one's result.
        Options->SetUseOpenBottle(false);
        Options->SetCheckMarkOnSale(false);
        Options->SetRestrictSalesMarksOnShop(false);
        // Admits alcohol, beer and other goods. With "110" the last position is closed, which bars
        // the tea of goodsRow.
        Options->SetAcceptedProductTypes("111");
        Options->SetCrashMode(false);
        Options->SetAlcoRestsControl(false);
        Options->SetRestsControlType(0);
        // Noon lies within the sale hours of 08:00 to 23:00, so rule 7 stays quiet unless a setup
        // moves the clock.
        DateTimeUtils::SetTestNow(QDateTime(QDate(2026, 12, 20), QTime(12, 0)));
        fake = FakeEGAIS();
        // Stock saved by setRest would otherwise carry over, and "14 enough stock" or a later row
        // could be judged by an older amount.
        back.KassaDatabase.exec("delete from KassaRests");
        back.KassaDatabase.exec("delete from RestsChanges");
        ui.infoLines.clear();
        ui.dialogs.clear();
        TCheckRow row;
        c.setup(row, fake, back);
        EXPECT_EQ(sale->ValidateRowForSale(row, c.type, true, c.lenient), c.admitted);
        // Compares the last line, or an empty text if there was none. An earlier line in the same
        // pass would go unnoticed.
        EXPECT_EQ(ui.infoLines.isEmpty() ? QString() : ui.infoLines.last(), c.info);
        EXPECT_EQ(ui.dialogs.isEmpty() ? QString() : ui.dialogs.last(), c.dialog);
    }
    DateTimeUtils::SetTestNow(QDateTime());
}

TEST_P(RuleTest, MarkRulesSkippedWhenTheReceiptWasSentAlready)
{
    start();
    DateTimeUtils::SetTestNow(QDateTime(QDate(2026, 12, 20), QTime(12, 0)));
    TCheckRow row;
    bottle(row, fake);
    fake.sold.insert(am68(1), "1-1");
    // The third argument decides here: the mark is in the archive of sold marks both times, but
    // the row passes with false and is refused with true.
    EXPECT_TRUE(sale->ValidateRowForSale(row, ctSale, false, false));
    EXPECT_FALSE(sale->ValidateRowForSale(row, ctSale, true, false));
    DateTimeUtils::SetTestNow(QDateTime());
}

TEST_P(RuleTest, ARefusedScanNamesTheRowNumberItWouldHave)
{
    const QString bread = "4600000000015", milk = "4600000000022", tea = "4600000000039";
    // Bread and milk are exempt from the stock check, so they can be added under control type 2
    // without any stock. Tea is not exempt and gets refused.
    const auto counted = [](TProduct &p) { p.DontCheckRests = true; };
    goods("Хлеб", bread, "50.00", counted);
    goods("Молоко", milk, "90.00", counted);
    const int teaCod = goods("Чай", tea, "80.00");
    Options->SetRestsControlType(2);
    start();
    const auto refusal = [](int row) {
        return "Строка: " + QString::number(row) +
               "\r\nВнимание!\r\nПо данным программы нет достаточного остатка по товару:\r\nЧай\r\nПродажа запрещена!";
    };
    // Clears the dialogs first, so a size of 1 means that this scan opened exactly one. The
    // expected text is built from the row number, which is the part under test.
    const auto scanRefused = [&](int row) {
        ui.dialogs.clear();
        scan(tea);
        ASSERT_EQ(ui.dialogs.size(), 1);
        EXPECT_EQ(ui.dialogs.last(), refusal(row));
    };
    // The first row of a receipt is row 1, not 0.
    scanRefused(1);
    // The refused tea left no row behind, so the number 1 in the dialog was the place it would
    // have taken.
    EXPECT_EQ(check().RowsCount(), 0);
    scan(bread);
    scan(milk);
    ASSERT_EQ(check().RowsCount(), 2);
    scanRefused(3);
    // Stock enough: the tea becomes row 3; a second tea joins that row.
    back.SaveProductRest(DateTimeUtils::Now(), teaCod, 1);
    scan(tea);
    ASSERT_EQ(check().RowsCount(), 3);
    // The receipt already holds one tea. A second one would raise the quantity of row 3 and not
    // open row 4, so the refusal must again name 3.
    back.SaveProductRest(DateTimeUtils::Now(), teaCod, 0);
    scanRefused(3);
    EXPECT_EQ(check().RowsCount(), 3);
}

// A TEST_P body runs only for parameters supplied by an instantiation, so the suite has to be
// registered here by name.
MIRVALT_SALE_TEST_SUITE(RuleTest);

} // namespace
