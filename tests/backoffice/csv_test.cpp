/*
 * Checks the CSV text written for shift receipts, stock inventories, EGAIS inventories and
 * waybills, and the two helpers that quote a field and format a number. The database tests fill a
 * document, let exported() run one export into the test's folder, and compare the bytes read back
 * with a golden file or search them for one telling line. The helper test needs no database.
 */
#include "backoffice/csvtext.h"
#include "backoffice/exchangedatamodule.h"
#include "backoffice/invent.h"
#include "backofficetestkit.h"
#include "catalog/check.h"
#include "egais/egaisdocs.h"
#include "kit/files.h"
#include "kit/xmlgolden.h"

#include <gtest/gtest.h>

using namespace backofficetest;
using catalogtest::money;

namespace {

TEST(CsvText, OnlyValuesThatWouldShiftTheColumnsAreQuoted)
{
    catalogtest::OptionsScope settings;
    // The separator is the semicolon, so a comma needs no quotes. Separators, quotes and line
    // breaks do, and an inner quote is doubled. An empty value stays empty and doesn't become a
    // pair of quotes.
    const struct {
        QString in, out;
    } cases[] = {{"plain", "plain"}, {"a;b", "\"a;b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\nlines", "\"two\nlines\""},
                 {"cr\r", "\"cr\r\""}, {"Вино 0,75", "Вино 0,75"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(TCsvText::Field(c.in), c.out);
    // The second number is the most decimals allowed, not a fixed width: 0.1234 with 3 gives
    // 0.123, while 3 stays 3. Only zeros after the decimal point go, so 120 keeps its own, and
    // -0.0001 rounds to 0 without a minus sign.
    const struct {
        double v;
        int d;
        const char *out;
    } numbers[] = {{2.5, 3, "2.5"}, {3, 3, "3"}, {120, 2, "120"}, {0.1234, 3, "0.123"}, {-0.0001, 2, "0"}, {45.5, 2, "45.5"}};
    for (const auto &n : numbers)
        EXPECT_EQ(TCsvText::UpToDecimals(n.v, n.d), n.out);
}

class Csv : public BackDBTest {
protected:
    // The module lives for one run and the path is the same every time, so the bytes are read
    // before a second export in the same test can replace them.
    QByteArray exported(const std::function<void(TExchangeDataModule &, const QString &)> &run)
    {
        const QString file = folder() + "/out.csv";
        TExchangeDataModule ex;
        run(ex, file);
        return kit::readFile(file);
    }
};

TEST_P(Csv, ShiftRowsOfEveryReceiptOfTheShift)
{
    auto add = [](TCheck &c, const QString &name, const char *price, double q, bool deleted = false) {
        auto *row = new TCheckRow;
        row->Product.ShortName = name;
        row->Product.SetProductType(ptNotAlcohol);
        row->SetPrice(money(price));
        row->SetQuantity(q);
        // Taken before the row is added, so the rows are numbered 1, 2, 3.
        row->Order = int(c.Rows.size()) + 1;
        row->Barcode = "4601234567893";
        // The code contains the separator, and the names of the inventory test below do the same
        // for quotes, so unquoted output would shift the columns.
        row->ExtCod = "E;1";
        row->Deleted = deleted;
        c.AddRow(row);
    };
    // Three receipts of one shift that differ in type and status, the first of them canceled.
    // Their date is fixed to keep the golden file stable.
    const struct {
        TCheckType type;
        TCheckStatus status;
        int number;
    } checks[] = {{ctSale, csCanceled, 1}, {ctReturn, csDone, 2}, {ctCorrectSale, csDone, 3}};
    for (const auto &k : checks) {
        TCheck c;
        c.DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        c.Smena = 3;
        c.DocNumber = k.number;
        c.FRSerialNumber = "FR1";
        c.FNSerialNumber = "FN1";
        c.CheckType = k.type;
        c.Status = k.status;
        c.Response = "<ok \"1\"/>";
        add(c, "Хлеб", "50.00", 1.5);
        // Only receipt 1 carries a deleted row.
        add(c, "Сыр", "400.00", 2, k.number == 1);
        add(c, "Вода", "10.50", 3);
        ASSERT_TRUE(kassa->SaveCheck(c, false));
    }
    // The serial numbers and the shift number repeat what the receipts were saved with; they are
    // what the export selects by.
    const QByteArray bytes = exported([](TExchangeDataModule &ex, const QString &f) { ex.ExportCSV({"FR1", "FN1"}, 3, f); });
    kit::ExpectGolden("tests/backoffice/golden/shift.csv", bytes);
}

TEST_P(Csv, StockInventoryWithThePartnersCodes)
{
    Options->SetPartnerCod("ТЕЛМА");
    TInvent inv;
    auto row = [&](const QString &name, const QString &exchangeCod, const QString &extCod, double q, const char *price) {
        auto r = std::make_unique<TInventRow>();
        r->Product.ShortName = name;
        r->Product.ExchangeCod = exchangeCod;
        r->Product.ExtCod = extCod;
        r->Product.Price = money(price);
        r->RealQuantity = q;
        inv.Rows.push_back(std::move(r));
    };
    // The three rows cover goods with both codes, with ExtCod only and with ExchangeCod only.
    row("Чай; чёрный", "42", "7", 2.5, "120");
    row("Кофе \"Арабика\"", "", "15", 3, "99.9");
    row("Сахар", "123456", "", 0.125, "45.5");
    kit::ExpectGolden("tests/backoffice/golden/invent.csv",
                      exported([&](TExchangeDataModule &ex, const QString &f) { ex.ExportInventCSV(inv, f); }));
    Options->SetPartnerCod("");
    const QByteArray plain = exported([&](TExchangeDataModule &ex, const QString &f) { ex.ExportInventCSV(inv, f); });
    // Without a partner code the first row shows its exchange code 42, not ExtCod 7. The leading
    // line break ties the match to the start of a line.
    EXPECT_TRUE(plain.contains("\n1;42;")) << plain.constData();
}

TEST_P(Csv, EgaisInventoryRowsThenMarks)
{
    TEGAISInvent inv;
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_unique<TEGAISRow>();
        r->Product.AlcCod = QStringLiteral("000000000000000003%1").arg(i);
        r->RealQuantity = 1.5 + i;
        // Only the second row has marks, one with the flag set and one without, so the golden file
        // shows a row with marks beside a row that has none.
        if (i == 1) {
            r->AddMark("22N0000A", true, QDateTime(), "");
            r->AddMark("22N0000B", false, QDateTime(), "");
        }
        inv.Rows.push_back(std::move(r));
    }
    kit::ExpectGolden("tests/backoffice/golden/egaisinvent.csv",
                      exported([&](TExchangeDataModule &ex, const QString &f) { ex.ExportInventCSV(inv, f); }));
}

TEST_P(Csv, WaybillOneLinePerMark)
{
    TProduct p;
    p.ShortName = "Вино";
    p.ExchangeCod = "SKU-1";
    p.AddAlcCode("0000000000000000035");
    p.SetProductType(ptAlcohol);
    // The key has to be in the card before its alcohol codes are saved, because they are stored
    // for that product.
    p.Cod = kassa->SaveProduct(p, false);
    kassa->SaveProductAlcCodes(p);
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.DocNum = "Н-15";
    ttn.DocDate = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    ttn.Shipper.ClientRegId = "010000000001";
    ttn.FSRARID = "030000000003";
    ttn.RegID = "TTN-0001";
    auto marked = std::make_unique<TEGAISRow>();
    marked->Product.AlcCod = "0000000000000000035";
    marked->ARegID = "FA-1";
    marked->BRegID = "FB-1";
    marked->Price = money("350.50");
    marked->Quantity = 3;
    for (const char *m : {"22N1", "22N2", "22N3"})
        marked->AddMark(m, false, QDateTime(), "");
    auto counted = std::make_unique<TEGAISRow>();
    // No product in the catalogue was given this code, unlike the row above, which leads to SKU-1.
    // The quantities 6 and 5 differ so that the output shows which one was used.
    counted->Product.AlcCod = "0000000000000000099";
    counted->Price = money("100");
    counted->Quantity = 6;
    counted->RealQuantity = 5;
    ttn.Rows.push_back(std::move(marked));
    ttn.Rows.push_back(std::move(counted));
    kit::ExpectGolden("tests/backoffice/golden/waybill.csv",
                      exported([&](TExchangeDataModule &ex, const QString &f) { EXPECT_TRUE(ex.ExportTTNToCSV(ttn, f)); }));
    ttn.DocType = 1;   // outgoing: the document's quantity whatever was counted
    const QByteArray out = exported([&](TExchangeDataModule &ex, const QString &f) { ex.ExportTTNToCSV(ttn, f); });
    // 6 * 100.00 = 600.00; the counted 5 would have given 500.00.
    EXPECT_TRUE(out.contains(";6.0000;6.0000;600.00\n")) << out.constData();
}

MIRVALT_DB_TEST_SUITE(Csv);

} // namespace
