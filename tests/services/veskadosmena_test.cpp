#include "veskadofixture.h"

#include "catalog/check.h"

#include <QFile>
#include <QTimeZone>

using namespace veskadotest;

namespace {

Currency money(const char *text)
{
    // Read from text, so 0.10 never passes through a double here.
    return Currency::fromString(QString::fromLatin1(text));
}

class VeskadoSmenaTest : public VeskadoTest {
protected:
    struct Row {
        const char *name;
        const char *price;
        double quantity = 1;
        QString mark;
        bool deleted = false;
    };
    // Saves a finished check of the given type. The rows have to be added before the payments,
    // because the cash share is Summa() less cashless: a 0.10 return with 0.10 cashless leaves 0
    // in cash, which is why sumCashRet is expected to be 0.
    int store(int smena, int number, TCheckType type, const QDateTime &date, const std::vector<Row> &rows,
              const char *cashless = "0")
    {
        TCheck c;
        c.Smena = smena;
        c.DocNumber = number;
        c.CheckType = type;
        c.Status = csDone;
        c.DocDate = date;
        c.FRSerialNumber = "FR1";
        c.FNSerialNumber = "FN1";
        c.Kassir = "Иванова";
        for (const Row &r : rows) {
            auto *row = new TCheckRow;
            row->Product.Cod = 5;
            row->ProductName = QString::fromUtf8(r.name);
            row->Product.ShortName = row->ProductName;
            row->SetQuantity(r.quantity);
            row->SetPrice(money(r.price));
            row->AM = r.mark;
            row->ProductType = r.mark.isEmpty() ? ptNotAlcohol : ptAlcohol;
            row->Product.SetProductType(row->ProductType);
            row->Deleted = r.deleted;
            c.AddRow(row);
        }
        if (money(cashless) > Currency())
            c.PayList.AddPay(1, money(cashless), 1);
        c.PayList.AddPay(0, c.Summa() - money(cashless), -1);
        kassa.SaveCheck(c, false);
        return c.Cod;
    }
    void SetUp() override
    {
        VeskadoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa.ConnectDB(false);
    }
    void TearDown() override
    {
        kassa.KassaDatabase.close();
        VeskadoTest::TearDown();
    }
    TDBKassaDataModule kassa;
};

TEST_P(VeskadoSmenaTest, TheShiftReportCarriesIdsTotalsAndRowsInOrder)
{
    Zone zone("Asia/Kolkata");   // UTC+5:30
    // The 250 ms and the half-hour zone show that neither the milliseconds nor the 30 minutes get
    // lost.
    const QDateTime day(QDate(2024, 3, 1), QTime(10, 0, 0, 250));
    // The deleted row's 5.00 must stay out of sumAll, which is 0.10 + 0.20.
    store(17, 1, ctSale, day, {{"Хлеб", "0.10"}, {"Удалён", "5.00", 1, {}, true}, {"Вино", "0.20", 1, "22N0000MARK1"}});
    store(17, 2, ctReturn, day.addSecs(3600), {{"Хлеб", "0.10"}}, "0.10");
    // The closing check is no receipt, so receipts holds two, yet its time, 10:00 plus 7200 s, is
    // the lastReceiptDate.
    store(17, 3, ctCloseSession, day.addSecs(7200), {});
    const json r = parsed(veskado().BuildShiftJSON(17, {"FR1", "FN1"}));
    EXPECT_EQ(keys(r), QStringList({"id", "ver", "crDate", "timeZone", "docDate", "firstReceiptDate",
                                    "lastReceiptDate", "fsrarId", "inn", "kpp", "kkmSerial", "address", "isHoReCa",
                                    "numReport", "sumAll", "sumAllRet", "sumCash", "sumCashRet", "sumAcquring",
                                    "sumAcquringRet", "receipts"}));
    EXPECT_EQ(r["id"], "7701234567-770101001-17");
    EXPECT_EQ(r["ver"], "1.0.0.1");
    EXPECT_EQ(r["timeZone"].dump(), "5.5");
    EXPECT_EQ(r["crDate"], "2024-03-05T17:30:00.000+05:30");
    EXPECT_EQ(r["docDate"], "2024-03-01");
    EXPECT_EQ(r["firstReceiptDate"], "2024-03-01T10:00:00.250+05:30");
    EXPECT_EQ(r["lastReceiptDate"], "2024-03-01T12:00:00.250+05:30");
    // Compared as dumped text, since summing doubles would give 0.30000000000000004.
    EXPECT_EQ(r["sumAll"].dump(), "0.3");   // exact: 0.10 + 0.20
    EXPECT_EQ(r["sumAllRet"].dump(), "0.1");
    EXPECT_EQ(r["sumCashRet"].dump(), "0");
    EXPECT_EQ(r["sumAcquringRet"].dump(), "0.1");
    ASSERT_EQ(r["receipts"].size(), 2u);
    const json &sale = r["receipts"][0];
    EXPECT_EQ(keys(sale), QStringList({"receiptDate", "receiptNum", "receiptType", "openBottle", "cashierName",
                                       "isRetunReceipt", "sumAllReceipt", "sumCashReceipt", "sumAcquringReceipt",
                                       "sumCashRecievedReceipt", "sumCashChangeReceipt", "isEgais", "receiptRows"}));
    EXPECT_EQ(sale["receiptType"], "sale");
    EXPECT_EQ(r["receipts"][1]["receiptType"], "returnSale");
    EXPECT_EQ(r["receipts"][1]["isRetunReceipt"], true);
    const json &rows = sale["receiptRows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["row"], 1);
    EXPECT_EQ(rows[1]["row"], 3);   // the deleted second row keeps its place
    EXPECT_EQ(rows[0]["num"], 0);
    // An unmarked row goes out with its quantity and here a null capacity, a marked one with its
    // mark and a null quantity.
    EXPECT_EQ(rows[0]["quantity"], 1.0);
    EXPECT_EQ(rows[0]["capacity"], nullptr);
    EXPECT_EQ(rows[1]["num"], 1);
    EXPECT_EQ(rows[1]["quantity"], nullptr);
    EXPECT_EQ(rows[1]["mark"], "22N0000MARK1");
    EXPECT_EQ(keys(rows[0]).mid(0, 16), QStringList({"row", "num", "shortName", "fullName", "isFreeName",
                                                    "productType", "weight", "department", "isFreePrice", "nds",
                                                    "quantity", "price", "sumRow", "discountSumm",
                                                    "discountPercent", "capacity"}));
}

TEST_P(VeskadoSmenaTest, AShiftOfReturnsOnlyHasNoSales)
{
    Zone zone("UTC");
    const QDateTime day(QDate(2024, 3, 1), QTime(9, 15));
    store(4, 1, ctReturn, day, {{"Хлеб", "30.00"}});
    const json r = parsed(veskado().BuildShiftJSON(4, {"FR1", "FN1"}));
    // sumAll must still be there as 0, not missing or null. Amounts lose their trailing zeros:
    // 30.00 is written as 30.
    EXPECT_EQ(r["sumAll"].dump(), "0");
    EXPECT_EQ(r["sumAllRet"].dump(), "30");
    // A zero offset is written as Z, not +00:00.
    EXPECT_EQ(r["firstReceiptDate"], "2024-03-01T09:15:00.000Z");
    EXPECT_EQ(r["timeZone"].dump(), "0");
}

TEST_P(VeskadoSmenaTest, OnlyTheOldestDueShiftGoesOncePerCallAndIsMarkedWhenDelivered)
{
    Zone zone("Europe/Moscow");
    // Shifts 16 and 17 date from 1 and 2 March; 18 is one hour old, so it must stay unsent even
    // after both others are gone.
    store(16, 1, ctSale, now.addDays(-4), {{"Хлеб", "10.00"}});
    store(17, 1, ctSale, now.addDays(-3), {{"Хлеб", "20.00"}});
    store(18, 1, ctSale, now.addSecs(-3600), {{"Хлеб", "30.00"}});   // not due
    // One reply per request: 503 leaves shift 16 pending, so the next call sends it again; 500
    // marks it delivered; 200 does so for 17. The fourth call sends nothing, hence three requests.
    chain.server(Base::Kkm).onSequence("POST", "/api/inReports",
                                       {kit::HttpReply(503, "занят"), kit::HttpReply(500, "сбой"), kit::HttpReply(200)});
    EXPECT_FALSE(veskado().SendSmenaData());   // not delivered: stays pending
    EXPECT_TRUE(veskado().SendSmenaData());    // 500 counts as delivered
    EXPECT_TRUE(veskado().SendSmenaData());
    EXPECT_FALSE(veskado().SendSmenaData());   // nothing left that is due
    const QList<kit::HttpRecord> sent = chain.server(Base::Kkm).requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(parsed(sent[0].body)["numReport"], 16);
    EXPECT_EQ(parsed(sent[1].body)["numReport"], 16);
    EXPECT_EQ(parsed(sent[2].body)["numReport"], 17);
    EXPECT_EQ(sent[2].queryValue("code"), chain.salesKey);
    // The sent flag is looked up by shift number and the pair of serial numbers that store()
    // wrote.
    EXPECT_TRUE(kassa.isSmenaSendedOffice(16, {"FR1", "FN1"}));
    EXPECT_TRUE(kassa.isSmenaSendedOffice(17, {"FR1", "FN1"}));
    EXPECT_FALSE(kassa.isSmenaSendedOffice(18, {"FR1", "FN1"}));
    EXPECT_FALSE(allLogText().contains(QString::fromLatin1(chain.salesKey)));
}

TEST_P(VeskadoSmenaTest, TheStatusReportNamesTheHourTheRemoteIdAndTheCertificates)
{
    Zone zone("Europe/Moscow");
    // 14:30 UTC is 17:30 in Moscow. The expected "03-05-14" is month, day and UTC hour; a local
    // hour would give 17 and fail.
    DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC));
    TOptions &o = settings->options();
    // A zero date stands for no date and is reported as null.
    o.WriteDateTime("030000123456", "UTMGOSTDate", DateTimeUtils::zeroDateTime());
    o.WriteDateTime("030000123456", "UTMPKIDate", QDateTime(QDate(2025, 1, 31), QTime(0, 0)));
    o.WriteString("030000123456", "UTMVersion", "4.2.0");
    o.SetAlcSaleFrom(QTime(8, 0));
    o.SetAlcSaleTo(QTime(23, 0));
    json r = parsed(veskado().BuildMonitorJSON());
    EXPECT_EQ(keys(r), QStringList({"hour", "id", "inn", "kpp", "ammy", "shedule", "isHoReCa", "adress", "ver",
                                    "verUtm", "errUtm", "dateGost", "dateRsa", "dateFn", "errOfd", "kkmSerial",
                                    "IsAcquiring"}));
    EXPECT_EQ(r["hour"], "03-05-14");
    EXPECT_EQ(r["ammy"], nullptr);   // no file
    EXPECT_EQ(r["shedule"], "08:00-23:00");
    EXPECT_EQ(r["adress"], "Магазин 5, Москва, Тверская, 1");
    EXPECT_EQ(r["dateGost"], nullptr);
    EXPECT_EQ(r["dateRsa"], "2025-01-31");
    EXPECT_EQ(r["verUtm"], "4.2.0");
    // Only the first line counts, without its ID= if there is one; an empty file gives null, like
    // a missing one.
    const struct {
        QByteArray text;
        json ammy;
    } files[] = {{"ID=123456789\r\nдругое\r\n", "123456789"}, {"", nullptr}, {"987\n", "987"}};
    for (const auto &f : files) {
        QFile file(o.VeskadoRemoteAccessFile());
        // Truncate drops the previous text, and close() flushes the new one before
        // BuildMonitorJSON() reads the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(f.text);
        file.close();
        r = parsed(veskado().BuildMonitorJSON());
        EXPECT_EQ(r["ammy"], f.ammy) << f.text.constData();
    }
    chain.server(Base::Kkm).on("POST", "/api/onLine", kit::HttpReply(200, "ok"));
    EXPECT_TRUE(veskado().SendMonitor());
    EXPECT_EQ(parsed(chain.server(Base::Kkm).lastRequest().body)["hour"], "03-05-14");
}

// Without this line the TEST_P tests above have no parameters and don't run.
MIRVALT_DB_TEST_SUITE(VeskadoSmenaTest);

} // namespace
