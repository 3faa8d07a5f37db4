#include "catalog/pay.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/drivers/mirvaltfr.h"
#include "fiscal/fiscaltestsupport.h"
#include "kit/httpstandin.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

using fiscaltest::money;
using json = nlohmann::ordered_json;

namespace {

// The fiscal driver service of ours: keeps requests by id; each answers
// `pending` polls with "wait", then `end`.
class DriverService {
public:
    explicit DriverService(kit::HttpStandIn &http)
    {
        http.on("POST", "/svc/request", [this](const kit::HttpRecord &r) {
            std::lock_guard<std::mutex> lock(m);
            const json body = json::parse(r.body.toStdString());
            requests[body["uuid"]] = {body["request_type"], pending};
            kit::HttpReply reply(200, "{}", "application/json");
            reply.dropConnection = dropNext;
            dropNext = false;
            return reply;
        });
        http.on("GET", "/svc/request", [this](const kit::HttpRecord &r) {
            std::lock_guard<std::mutex> lock(m);
            auto it = requests.find(r.queryValue("uuid").toStdString());
            if (it == requests.end())
                return kit::HttpReply(404, R"({"resultCode":404,"resultDescription":"нет"})", "application/json");
            json reply = it->second.second-- > 0 ? json{{"status", "wait"}} : end;
            return kit::HttpReply(200, QByteArray::fromStdString(reply.dump()), "application/json");
        });
    }
    int receipts()
    {
        std::lock_guard<std::mutex> lock(m);
        int n = 0;
        for (const auto &r : requests)
            n += r.second.first == 1 ? 1 : 0;
        return n;
    }
    std::mutex m;
    std::map<std::string, std::pair<int, int>> requests;
    int pending = 0;
    bool dropNext = false;
    json end = {{"status", "ready"},
                {"resultContent", {{"ticket_number", "77"}, {"qr_code", {{"$binary", "dD0yMDI2"}}}}}};
};

class MirvaltFRTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFRParams p;
        Options->LoadFrParams(1, p);
        p.FRType = frMirvalt;
        p.ServerAdres = http.baseUrl() + QStringLiteral("/svc/");
        p.KassirName = QStringLiteral("Кассир");
        p.SNO = 0;
        p.TimeOut = 5000;
        Options->SaveFrParams(1, p);
        Options->SetUseFR(true);
    }
    std::unique_ptr<TFR> make()
    {
        auto fr = CreateFR(1);
        fr->Status.SessionOpened = true;
        return fr;
    }
    static TCheckRow *addRow(TCheck &c, const char *price, int nalog, bool deleted = false)
    {
        auto r = fiscaltest::row(price, 1);
        r->Product.FullName = QStringLiteral("Молоко");
        r->Product.Nalog = nalog;
        r->Deleted = deleted;
        TCheckRow *raw = r.get();
        c.AddRow(r.release());
        return raw;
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
    QList<kit::HttpRecord> posts()
    {
        QList<kit::HttpRecord> out;
        for (const auto &r : http.requests())
            if (r.method == "POST")
                out << r;
        return out;
    }

    kit::SettingsScope scope;
    kit::HttpStandIn http;
    kit::RecordingCheckStore store;
};

TEST_F(MirvaltFRTest, TheReceiptRequestInTheServicesModel)
{
    DriverService service(http);
    auto fr = make();
    TCheck c;
    c.DocDate = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    addRow(c, "120.00", 2);
    addRow(c, "5.00", 3, true);
    c.PayList.AddPay(PayMethodCash, money("150.00"), -1);
    ASSERT_TRUE(fr->PrintCheck(c));

    const json body = json::parse(posts().first().body.toStdString());
    EXPECT_EQ(body["uuid"], c.ID.toStdString());
    EXPECT_EQ(body["request_type"], 1);
    const json &r = body["request"];
    std::vector<std::string> keys;
    for (auto it = r.begin(); it != r.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"operation", "date_time", "cashier", "domain", "items", "payments", "amounts"}));
    EXPECT_EQ(r["operation"], 2);
    EXPECT_EQ(r["date_time"].dump(),
              R"({"date":{"year":2026,"month":3,"day":4},"time":{"hour":5,"minute":6,"second":7}})");
    EXPECT_EQ(r["cashier"].dump(), R"({"code":1,"name":"Кассир"})");
    EXPECT_EQ(r["domain"].dump(), R"({"domain_type":0})");
    ASSERT_EQ(r["items"].size(), 3u);   // the row, the deleted row and its storno
    EXPECT_EQ(r["items"][0]["commodity"]["taxes"].dump(),
              R"([{"tax_type":100,"taxation_type":101,"percent":20000,"tax_sum":{"money_bills":20,"money_coins":0},"is_in_total_sum":true}])");
    EXPECT_EQ(r["items"][1]["item_type"], 1);
    EXPECT_EQ(r["items"][2]["item_type"], 2);
    EXPECT_EQ(r["items"][2]["storno_commodity"], r["items"][1]["commodity"]);
    EXPECT_FALSE(r["items"][1]["commodity"].contains("taxes"));   // no VAT
    EXPECT_EQ(r["payments"].dump(), R"([{"payment_type":0,"payment_sum":{"money_bills":150,"money_coins":0}}])");
    EXPECT_EQ(r["amounts"].dump(), R"({"total":{"money_bills":120,"money_coins":0},)"
                                   R"("taken":{"money_bills":150,"money_coins":0},"change":{"money_bills":30,"money_coins":0}})");

    EXPECT_TRUE(c.FRPrinted);
    EXPECT_FALSE(c.Ofline);
    EXPECT_EQ(c.FDNumber, QStringLiteral("77"));
    EXPECT_EQ(c.QRCode, QStringLiteral("t=2026"));

    EXPECT_EQ(TMirvaltFR::MoneyJSON(money("1234.05")).dump(), R"({"money_bills":1234,"money_coins":5})");
    EXPECT_EQ(TMirvaltFR::MoneyJSON(money("-1.50")).dump(), R"({"money_bills":-1,"money_coins":-50})");
}

TEST_F(MirvaltFRTest, QuantityGoesInWholeThousandths)
{
    DriverService service(http);
    auto fr = make();
    TCheck c;
    const double quantities[] = {1.001, 0.3, 2.675, 12};
    for (double q : quantities)
        addRow(c, "10.00", 3)->SetQuantity(q);
    c.PayList.AddPay(PayMethodCash, money("500.00"), -1);
    ASSERT_TRUE(fr->PrintCheck(c));
    const json items = json::parse(posts().first().body.toStdString())["request"]["items"];
    ASSERT_EQ(items.size(), std::size(quantities));
    QStringList sent;
    for (const json &i : items)
        sent << QString::fromStdString(i["commodity"]["quantity"].dump());
    EXPECT_EQ(sent, (QStringList{"1001", "300", "2675", "12000"}));
}

TEST_F(MirvaltFRTest, AWholeCheckDiscountGoesOnceWithTaxesByRate)
{
    auto fr = make();
    auto *own = dynamic_cast<TMirvaltFR *>(fr.get());
    ASSERT_NE(own, nullptr);
    TCheck c;
    addRow(c, "100.00", 2);
    addRow(c, "50.00", 1);
    c.SetDiscount(10);
    const json r = own->BuildReceipt(c);
    EXPECT_EQ(r["items"].size(), 2u);
    EXPECT_EQ(r["amounts"]["discount"]["modifier_sum"].dump(), R"({"money_bills":15,"money_coins":0})");
    ASSERT_EQ(r["amounts"]["discount"]["taxes"].size(), 2u);
    EXPECT_EQ(r["amounts"]["discount"]["taxes"][0]["percent"], 10000);
    EXPECT_EQ(r["amounts"]["discount"]["taxes"][1]["percent"], 20000);

    // A row markup is sent per row with its absolute amount.
    TCheck m;
    addRow(m, "100.00", 2)->SetDiscountSumma(money("-5.00"));
    const json mr = own->BuildReceipt(m);
    ASSERT_EQ(mr["items"].size(), 2u);
    EXPECT_EQ(mr["items"][1]["item_type"], 3);
    EXPECT_EQ(mr["items"][1]["markup"]["modifier_sum"].dump(), R"({"money_bills":5,"money_coins":0})");
}

TEST_F(MirvaltFRTest, PollsUntilReadyOffline)
{
    DriverService service(http);
    service.pending = 2;
    service.end = {{"status", "ready_offline"}, {"resultContent", {{"ticket_number", 5}}}};
    auto fr = make();
    TCheck c;
    addRow(c, "10.00", 0);
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_TRUE(c.Ofline);
    EXPECT_EQ(c.FDNumber, QStringLiteral("5"));
    int polls = 0;
    for (const auto &r : http.requests())
        polls += r.method == "GET" && r.queryValue("uuid") == c.ID.toUtf8() ? 1 : 0;
    EXPECT_EQ(polls, 3);
}

TEST_F(MirvaltFRTest, NeverTwice)
{
    DriverService service(http);
    auto fr = make();
    TCheck c;
    addRow(c, "10.00", 0);
    service.dropNext = true;
    EXPECT_NE(raised([&] { fr->PrintCheck(c); }), QStringLiteral("<no exception>"));
    EXPECT_FALSE(c.ID.isEmpty());
    ASSERT_EQ(store.saved.size(), 1u);
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(service.receipts(), 1);
    EXPECT_EQ(posts().size(), 1);

    TCheck lost;
    addRow(lost, "10.00", 0);
    lost.ID = QStringLiteral("0f0f0f0f-0000-4000-8000-000000000002");
    ASSERT_TRUE(fr->PrintCheck(lost));
    EXPECT_EQ(json::parse(posts().last().body.toStdString())["uuid"], "0f0f0f0f-0000-4000-8000-000000000002");
    EXPECT_EQ(service.receipts(), 2);

    // The service's refusal ends the wait and drops the id.
    service.end = {{"status", "error"}, {"resultCode", 12}, {"resultDescription", "Нет бумаги"}};
    TCheck refused;
    addRow(refused, "10.00", 0);
    EXPECT_EQ(raised([&] { fr->PrintCheck(refused); }), QStringLiteral("Ошибка отправки чека: 12: Нет бумаги"));
    EXPECT_TRUE(refused.ID.isEmpty());
    EXPECT_FALSE(refused.FRPrinted);
}

TEST_F(MirvaltFRTest, StatusAndReports)
{
    DriverService service(http);
    Options->SetLastCheckNumber(9);
    service.end = {{"status", "ready"},
                   {"resultContent",
                    {{"shift_open", "true"}, {"shift_number", "4"}, {"server_status", "offline"}, {"offline_time", "3"},
                     {"kkm", {{"serial_number", "K1"}, {"fns_kkm_id", "F1"}}}}}};
    auto fr = make();
    fr->UpdateFRStatus(true);
    EXPECT_EQ(json::parse(posts().last().body.toStdString())["request_type"], 125);
    EXPECT_EQ(fr->Status.SessionNumber, 4);
    EXPECT_EQ(fr->Status.CheckNumber, 10);
    EXPECT_TRUE(fr->Status.isOFDofline);
    EXPECT_EQ(fr->Status.OFDNonSendedDocs, 3);
    EXPECT_EQ(fr->Status.FRSerial.FNSerialNumber, QStringLiteral("F1"));

    service.end = {{"status", "ready"}, {"resultContent", json::object()}};
    fr->Z();
    EXPECT_TRUE(fr->ReportToPrint.isEmpty());
    EXPECT_EQ(Options->LastCheckNumber(), 0);
    fr->UpdateFRStatus(false);
    EXPECT_EQ(fr->Status.CheckNumber, 1);

    fr->CashInCome(money("15.50"));
    EXPECT_EQ(fr->ReportToPrint, QChar(13) + QStringLiteral("Внесение                   15.50") + QChar(13));

    const json result = {{"zx_report",
                          {{"shift_number", 4},
                           {"operations", json::array({{{"operation", 2}, {"operation_count", 5},
                                                        {"operation_sum", {{"money_bills", 1234}, {"money_coins", 50}}}}})},
                           {"taxes", json::array({{{"percent", "20000"}, {"operations", json::array()}}})},
                           {"cash_sum", {{"money_bills", 10}, {"money_coins", 5}}}}}};
    const QStringList lines = TMirvaltFR::ZXReportText(QStringLiteral("X"), result, 32, TFRSerial(), QString(), QString()).split(QChar(13));
    EXPECT_EQ(lines[0], QStringLiteral("X"));
    EXPECT_EQ(lines[2], QStringLiteral("Смена № 4"));
    EXPECT_EQ(lines[8], QStringLiteral("=ОПЕРАЦИИ") + QString(23, QLatin1Char('=')));
    EXPECT_EQ(lines[9], QStringLiteral("  Продажа      5         1234.50"));
    EXPECT_TRUE(lines.contains(QStringLiteral("20%")));
    EXPECT_TRUE(lines.contains(QStringLiteral("СУММА В КАССЕ              10.05")));
    EXPECT_TRUE(TMirvaltFR::ZXReportText(QStringLiteral("X"), json::object(), 32, TFRSerial(), QString(), QString()).isEmpty());
}

TEST_F(MirvaltFRTest, AStatusReadOnAWorkerReachesTheMainThread)
{
    DriverService service(http);
    service.end = {{"status", "ready"}, {"resultContent", {{"shift_open", "true"}, {"shift_number", 6}}}};
    auto fr = make();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            fr->UpdateFRStatus(true);
        } catch (...) {
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(fr->Status.SessionNumber, 6);
}

} // namespace
