#include "catalog/pay.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/drivers/uzfr.h"
#include "fiscal/fiscaltestsupport.h"
#include "kit/httpstandin.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

using fiscaltest::money;
using json = nlohmann::ordered_json;

namespace {

// A module of ours: counts receipts, and can drop the reply to one after
// registering it.
class UZModule {
public:
    explicit UZModule(kit::HttpStandIn &http)
    {
        http.on("POST", "/rpc/api", [this](const kit::HttpRecord &r) {
            const json req = json::parse(r.body.toStdString());
            const std::string method = req["method"];
            if (method == "Api.GetInfo")
                return reply({{"ZReportCount", 7}, {"CurrentReceiptSeq", seq.load()}, {"TerminalID", "UZ1"}});
            if (method == "Api.SendSaleReceipt" || method == "Api.SendRefundReceipt") {
                ++seq;
                ++receipts;
                kit::HttpReply rep = reply({{"FiscalSign", "FS1"}, {"QRCodeURL", "https://q/1"}});
                rep.dropConnection = dropNext.exchange(false);
                return rep;
            }
            return reply(json::object());
        });
    }
    static kit::HttpReply reply(const json &result)
    {
        json r = {{"jsonrpc", "2.0"}, {"id", 1}, {"result", result}};
        return kit::HttpReply(200, QByteArray::fromStdString(r.dump()), "application/json");
    }
    std::atomic<int> seq{41};
    std::atomic<int> receipts{0};
    std::atomic<bool> dropNext{false};
};

class UZFRTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFRParams p;
        Options->LoadFrParams(1, p);
        p.FRType = frUZ;
        p.ServerAdres = http.baseUrl() + QStringLiteral("/rpc/api");
        p.PayMethod(2) = 1;   // a second card kind
        p.PayMethod(3) = 4;   // nothing the module knows
        Options->SaveFrParams(1, p);
        Options->SetUseFR(true);
    }

    std::unique_ptr<TFR> make() { return CreateFR(1); }

    static void addRow(TCheck &c, const char *price, double q, int nalog, bool deleted = false)
    {
        auto r = fiscaltest::row(price, q);
        r->Product.FullName = QStringLiteral("Товар");
        r->Product.Nalog = nalog;
        r->Barcode = QStringLiteral("4600000000001");
        r->Deleted = deleted;
        c.AddRow(r.release());
    }
    static void fill(TCheck &c)
    {
        c.DocDate = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        addRow(c, "80.00", 1.5, 2);     // 120.00 at 20 %
        addRow(c, "100.00", 1, 1);      // 100.00 at 10 %
        addRow(c, "5.00", 1, 0, true);  // deleted
        c.PayList.AddPay(PayMethodCash, money("200.00"), -1);
        c.PayList.AddPay(PayMethodCard, money("20.00"), -1);
    }
    static QString raised(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<no exception>");
    }

    kit::SettingsScope scope;
    kit::HttpStandIn http;
    kit::RecordingCheckStore store;
};

TEST_F(UZFRTest, SaleGoesOutInTheModulesOrder)
{
    UZModule module(http);
    auto fr = make();
    ASSERT_NE(dynamic_cast<TUZFR *>(fr.get()), nullptr);
    TCheck c;
    fill(c);
    ASSERT_TRUE(fr->PrintCheck(c));

    const auto reqs = http.requests();
    ASSERT_EQ(reqs.size(), 3);   // the Z report opened, the counter, the receipt
    json sale = json::parse(reqs[2].body.toStdString());
    ASSERT_TRUE(sale["id"].is_number_integer());
    EXPECT_GE(sale["id"].get<int>(), 0);
    EXPECT_LE(sale["id"].get<int>(), 9999);
    sale["id"] = 0;
    EXPECT_EQ(sale.dump(),
              R"({"method":"Api.SendSaleReceipt","params":{"Receipt":{"Time":"2026-03-04 05:06:07","Items":[)"
              R"({"Name":"Товар","Amount":1500,"price":12000,"Discount":0,"Barcode":"4600000000001","VAT":2000,"Other":0},)"
              R"({"Name":"Товар","Amount":1000,"price":10000,"Discount":0,"Barcode":"4600000000001","VAT":909,"Other":0}],)"
              R"("ReceivedCash":20000,"ReceivedCard":2000}},"id":0,"jsonrpc":"2.0"})");
    EXPECT_EQ(json::parse(reqs[0].body.toStdString())["method"], "Api.OpenZReport");
    EXPECT_EQ(json::parse(reqs[1].body.toStdString()).dump().find("params"), std::string::npos);

    EXPECT_TRUE(c.FRPrinted);
    EXPECT_EQ(c.FDNumber, QStringLiteral("FS1"));
    EXPECT_EQ(c.QRCode, QStringLiteral("https://q/1"));
    ASSERT_FALSE(store.saved.empty());
    EXPECT_TRUE(store.saved.back().onlyStatus);
}

TEST_F(UZFRTest, PaymentsOfOneKindAreSummedAndAnUnknownKindIsRefusedFirst)
{
    UZModule module(http);
    auto fr = make();
    TCheck c;
    addRow(c, "10.00", 1, 3);
    c.PayList.AddPay(PayMethodCard, money("4.00"), -1);
    c.PayList.AddPay(2, money("6.00"), -1);
    ASSERT_TRUE(fr->PrintCheck(c));
    json sale = json::parse(http.lastRequest().body.toStdString());
    EXPECT_EQ(sale["params"]["Receipt"]["ReceivedCard"], 1000);
    EXPECT_FALSE(sale["params"]["Receipt"].contains("ReceivedCash"));
    EXPECT_EQ(sale["params"]["Receipt"]["Items"][0]["VAT"], 0);

    http.clearRequests();
    TCheck other;
    addRow(other, "10.00", 1, 0);
    other.PayList.AddPay(3, money("10.00"), -1);
    other.PayList[0]->Name = QStringLiteral("Сертификат");
    EXPECT_EQ(raised([&] { fr->PrintCheck(other); }), QStringLiteral("Способ оплаты не поддерживается ФР: Сертификат"));
    EXPECT_EQ(http.requestCount(), 0);
    EXPECT_FALSE(other.FRPrinted);
}

TEST_F(UZFRTest, ALostReplyIsNotRegisteredTwice)
{
    UZModule module(http);
    auto fr = make();
    TCheck c;
    fill(c);
    module.dropNext = true;
    EXPECT_NE(raised([&] { fr->PrintCheck(c); }), QStringLiteral("<no exception>"));
    EXPECT_EQ(module.receipts, 1);
    EXPECT_FALSE(c.FRPrinted);
    EXPECT_EQ(c.ID, QStringLiteral("41"));
    ASSERT_FALSE(store.saved.empty());   // the counter was stored before sending

    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(module.receipts, 1);
    EXPECT_TRUE(c.FRPrinted);
    EXPECT_TRUE(store.saved.back().onlyStatus);

    // A counter that did not move sends the receipt.
    TCheck next;
    fill(next);
    next.ID = QStringLiteral("42");
    ASSERT_TRUE(fr->PrintCheck(next));
    EXPECT_EQ(module.receipts, 2);
}

TEST_F(UZFRTest, StatusReadsTheCountersAsNumbersOrText)
{
    for (const json &seq : {json(41), json("41")}) {
        http.on("POST", "/rpc/api",
                UZModule::reply({{"ZReportCount", "7"}, {"CurrentReceiptSeq", seq}, {"TerminalID", "T-9"}}));
        auto fr = make();
        fr->UpdateFRStatus(true);
        EXPECT_EQ(fr->Status.CheckNumber, 42);
        EXPECT_EQ(fr->Status.SessionNumber, 7);
        EXPECT_TRUE(fr->Status.SessionOpened);
        EXPECT_EQ(fr->Status.FRSerial.FRSerialNumber, QStringLiteral("T-9"));
        EXPECT_EQ(fr->Status.FRSerial.FNSerialNumber, QStringLiteral("T-9"));
    }
}

TEST_F(UZFRTest, FailuresCarryTheModulesText)
{
    const QString link = QStringLiteral("Ошибка связи с фискальным модулем: ");
    const QString bad = QStringLiteral("Неверный формат ответа фискального модуля");
    // Only a stated refusal lets the counter go; any other answer to the
    // receipt may follow a registered one, so its counter stays.
    struct Case {
        kit::HttpReply reply;
        QString text;
        bool noCounterKept;
    };
    const Case cases[] = {
        {{200, R"({"jsonrpc":"2.0","id":1,"error":{"code":36904}})", "application/json"},
         QStringLiteral("Ошибка отправки чека: 36904:  \\ Фискальный модуль заблокирован"), true},
        {{200, R"({"jsonrpc":"2.0","id":1,"error":{"code":36865,"message":"нет"}})", "application/json"},
         QStringLiteral("Ошибка отправки чека: 36865: нет"), true},
        {{500, "down"}, QStringLiteral("Ошибка отправки чека: ") + link + QStringLiteral("Internal Server Error - down"),
         false},
        {{502, "gateway"}, QStringLiteral("Ошибка отправки чека: ") + link + QStringLiteral("Bad Gateway - gateway"),
         false},
        {{302, "moved"}, QStringLiteral("Ошибка отправки чека: Found - moved"), false},
        {{200, "not json"}, QStringLiteral("Ошибка отправки чека: OK - not json"), false},
        {{200, R"({"jsonrpc":"2.0","id":1})", "application/json"}, QStringLiteral("Ошибка отправки чека: ") + bad, false},
        {{200, R"([1,2])", "application/json"}, link + QChar(13) + bad, true},
        {{200, R"({"error":{"code":"x"}})", "application/json"}, link + QChar(13) + bad, true},
        {{200, R"({"result":[1]})", "application/json"}, QStringLiteral("Ошибка отправки запроса Api.GetInfo: ") + bad,
         true},
        {{200, R"({"result":{"ZReportCount":1.5,"CurrentReceiptSeq":1}})", "application/json"},
         QStringLiteral("Ошибка отправки запроса Api.GetInfo: ") + bad, true},
    };
    for (const Case &k : cases) {
        http.on("POST", "/rpc/api", [&k](const kit::HttpRecord &r) {
            // The counter answers until the receipt, so the receipt's error shows.
            if (r.body.contains("Api.GetInfo") && k.text.startsWith(QStringLiteral("Ошибка отправки чека")))
                return UZModule::reply({{"ZReportCount", 1}, {"CurrentReceiptSeq", 1}, {"TerminalID", "T"}});
            return k.reply;
        });
        auto fr = make();
        fr->Status.SessionOpened = true;
        TCheck c;
        fill(c);
        EXPECT_EQ(raised([&] { fr->PrintCheck(c); }), k.text) << k.reply.body.toStdString();
        EXPECT_FALSE(c.FRPrinted);
        // The GetInfo cases fail before any counter is taken.
        EXPECT_EQ(c.ID.isEmpty(), k.noCounterKept);
    }
}

TEST_F(UZFRTest, OnlySalesAndRefundsAreReceipts)
{
    UZModule module(http);
    auto fr = make();
    TCheck c;
    fill(c);
    c.CheckType = ctBuy;
    EXPECT_EQ(raised([&] { fr->PrintCheck(c); }), QStringLiteral("Тип чека не поддерживается: "));
    c.CheckType = ctReturn;
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(json::parse(http.lastRequest().body.toStdString())["method"], "Api.SendRefundReceipt");
    EXPECT_EQ(TUZFR::VATAmount(money("120.00"), 20), 2000);
    EXPECT_EQ(TUZFR::VATAmount(money("100.00"), 10), 909);
    EXPECT_EQ(TUZFR::VATAmount(money("100.00"), -1), 0);
}

} // namespace
