#include "catalog/pay.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/drivers/atolwebfr.h"
#include "fiscal/fiscaltestsupport.h"
#include "kit/httpstandin.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

using fiscaltest::money;
using json = nlohmann::ordered_json;

namespace {

// A web server of ours: keeps the tasks it took by id; each task answers
// `pending` polls with "inProgress", then its end.
class AtolWebServer {
public:
    // at: the path the server is reached under ("/kkt/dev2" for one addressed per device).
    explicit AtolWebServer(kit::HttpStandIn &http, const QByteArray &at = QByteArray())
    {
        http.on("GET", at + "/api/v2/devices", kit::HttpReply(200, Devices, "application/json"));
        http.on("POST", at + "/api/v2/activateDevice", kit::HttpReply(200));
        http.on("POST", at + "/api/v2/requests", [this](const kit::HttpRecord &r) {
            std::lock_guard<std::mutex> lock(m);
            const json body = json::parse(r.body.toStdString());
            const std::string id = body["uuid"];
            if (tasks.count(id))
                return kit::HttpReply(409, R"({"error":{"code":409,"description":"дубль"}})", "application/json");
            tasks[id] = {body["request"][0], pending};
            kit::HttpReply reply(201);
            reply.dropConnection = dropNext;
            dropNext = false;
            return reply;
        });
        http.onPrefix("GET", at + "/api/v2/requests/", [this, at](const kit::HttpRecord &r) {
            std::lock_guard<std::mutex> lock(m);
            const std::string id = r.path.mid(at.size() + int(strlen("/api/v2/requests/"))).toStdString();
            auto it = tasks.find(id);
            if (it == tasks.end())
                return kit::HttpReply(404, R"({"error":{"code":404,"description":"нет"}})", "application/json");
            json entry;
            if (it->second.polls-- > 0)
                entry = {{"status", "inProgress"}};
            else
                entry = end;
            return kit::HttpReply(200, QByteArray::fromStdString(json{{"results", json::array({entry})}}.dump()),
                                  "application/json");
        });
    }
    int receipts()
    {
        std::lock_guard<std::mutex> lock(m);
        int n = 0;
        for (const auto &t : tasks)
            n += t.second.task["type"] == "sell" ? 1 : 0;
        return n;
    }

    static constexpr const char *Devices = R"([{"id":"dev1"},{"id":"dev2"}])";
    struct Task {
        json task;
        int polls;
    };
    std::mutex m;
    std::map<std::string, Task> tasks;
    int pending = 0;
    bool dropNext = false;
    json end = {{"status", "ready"}, {"result", {{"fiscalParams", {{"fiscalDocumentNumber", 7}}}}}};
};

class AtolWebFRTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFRParams p;
        Options->LoadFrParams(1, p);
        p.FRType = frAtolWeb;
        p.ServerAdres = http.baseUrl();
        p.FRDriverDeviceNumber = 2;
        p.KassirName = QStringLiteral("Иванов");
        p.TimeOut = 5000;
        p.PayMethod(2) = 7;
        Options->SaveFrParams(1, p);
        Options->SetUseFR(true);
    }
    void setTimeOut(int ms)
    {
        TFRParams p;
        Options->LoadFrParams(1, p);
        p.TimeOut = ms;
        Options->SaveFrParams(1, p);
    }
    std::unique_ptr<TFR> make()
    {
        auto fr = CreateFR(1);
        fr->Status.SessionOpened = true;
        return fr;
    }
    static void fill(TCheck &c)
    {
        c.SNO = 0;
        auto r = fiscaltest::row("100.00", 2);
        r->Product.FullName = QStringLiteral("Сыр");
        r->Product.Nalog = 2;
        r->SetDiscountSumma(money("20.00"));
        c.AddRow(r.release());
        r = fiscaltest::row("10.00", 1);
        r->Product.FullName = QStringLiteral("Хлеб");
        r->Product.Weight = false;
        r->Product.Nalog = 1;
        c.AddRow(r.release());
        c.PayList.AddPay(PayMethodCash, money("150.00"), -1);
        c.PayList.AddPay(2, money("40.00"), -1);
        c.PayList.AddPay(PayMethodCard, Currency(), -1);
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
    QList<kit::HttpRecord> posts(const QByteArray &path = "/api/v2/requests")
    {
        QList<kit::HttpRecord> out;
        for (const auto &r : http.requests())
            if (r.method == "POST" && r.path == path)
                out << r;
        return out;
    }

    kit::SettingsScope scope;
    kit::HttpStandIn http;
    kit::RecordingCheckStore store;
};

TEST_F(AtolWebFRTest, DeviceOfTheSettingAndItsActivation)
{
    AtolWebServer server(http);
    auto fr = make();
    auto *web = dynamic_cast<TAtolWebFR *>(fr.get());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->DeviceID, QStringLiteral("dev2"));
    fr->Connect();
    fr->Connect();
    EXPECT_EQ(posts("/api/v2/activateDevice").size(), 1);

    http.on("GET", "/api/v2/devices", kit::HttpReply(200, R"([{"id":"dev1"}])", "application/json"));
    EXPECT_EQ(raised([&] { make(); }), QStringLiteral("В драйвере не настроено устройство с номером 2: "));
    http.on("GET", "/api/v2/devices", kit::HttpReply(200, R"({"id":"dev1"})", "application/json"));
    EXPECT_EQ(raised([&] { make(); }),
              QStringLiteral("В драйвере не настроено устройство с номером 2: Неверный формат ответа сервера"));
    http.on("GET", "/api/v2/devices", kit::HttpReply(500, R"({"error":{"code":5,"description":"сбой"}})", "application/json"));
    EXPECT_EQ(raised([&] { make(); }), QStringLiteral("Ошибка запроса списка устройств с сервера:5: сбой: 5: сбой"));
}

TEST_F(AtolWebFRTest, AnElectronicSaleIsPostedAndPolledUntilReady)
{
    AtolWebServer server(http);
    server.pending = 2;
    auto fr = make();
    TCheck c;
    fill(c);
    c.Print = false;
    QElapsedTimer watch;
    watch.start();
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_GE(watch.elapsed(), 1000);   // two pending polls, 500 ms apart

    const auto sent = posts();
    ASSERT_EQ(sent.size(), 1);
    json body = json::parse(sent[0].body.toStdString());
    const QString id = QString::fromStdString(body["uuid"].get<std::string>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(c.ID, id);
    body["uuid"] = "U";
    EXPECT_EQ(body.dump(),
              R"({"uuid":"U","request":[{"type":"sell","electronically":true,"ignoreNonFiscalPrintErrors":false,)"
              R"("taxationType":"osn","operator":{"name":"Иванов"},"items":[)"
              R"({"type":"position","name":"Сыр","department":1,"quantity":2.0,"infoDiscountAmount":20.0,"price":90.0,)"
              R"("amount":180.0,"paymentObject":"2","paymentMethod":"fullPayment","tax":{"type":"vat20"}},)"
              R"({"type":"position","name":"Хлеб","department":1,"quantity":1.0,"piece":true,"price":10.0,)"
              R"("amount":10.0,"paymentObject":"2","paymentMethod":"fullPayment","tax":{"type":"vat10"}}],)"
              R"("payments":[{"type":"cash","sum":150.0},{"type":"7","sum":40.0}],"total":190.0}]})");
    int polls = 0;
    for (const auto &r : http.requests())
        polls += r.method == "GET" && r.path == "/api/v2/requests/" + id.toUtf8() ? 1 : 0;
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(c.FRPrinted);
    ASSERT_EQ(store.saved.size(), 2u);   // the id before posting, then the printed check
    EXPECT_TRUE(store.saved[0].onlyStatus && store.saved[1].onlyStatus);

    // A return is never electronic-only.
    TCheck back;
    fill(back);
    back.Print = false;
    back.CheckType = ctReturn;
    ASSERT_TRUE(fr->PrintCheck(back));
    const json ret = json::parse(posts().last().body.toStdString())["request"][0];
    EXPECT_EQ(ret["type"], "sellReturn");
    EXPECT_FALSE(ret.contains("electronically"));
}

TEST_F(AtolWebFRTest, ALostReplyIsPolledNotPostedAgain)
{
    AtolWebServer server(http);
    auto fr = make();
    TCheck c;
    fill(c);
    server.dropNext = true;
    EXPECT_NE(raised([&] { fr->PrintCheck(c); }), QStringLiteral("<no exception>"));
    EXPECT_FALSE(c.FRPrinted);
    EXPECT_FALSE(c.ID.isEmpty());
    ASSERT_EQ(store.saved.size(), 1u);   // the id was stored before the post

    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(server.receipts(), 1);
    EXPECT_EQ(posts().size(), 1);
    EXPECT_TRUE(c.FRPrinted);

    // An id the server never received: the same task again under that id.
    TCheck lost;
    fill(lost);
    lost.ID = QStringLiteral("0f0f0f0f-0000-4000-8000-000000000001");
    ASSERT_TRUE(fr->PrintCheck(lost));
    ASSERT_EQ(posts().size(), 2);
    const json again = json::parse(posts().last().body.toStdString());
    EXPECT_EQ(again["uuid"], "0f0f0f0f-0000-4000-8000-000000000001");
    EXPECT_EQ(again["request"][0]["type"], "sell");
    EXPECT_EQ(server.receipts(), 2);
}

TEST_F(AtolWebFRTest, TheEndsOfATask)
{
    AtolWebServer server(http);
    auto fr = make();

    // Refused: the error shows, and the id goes so the next attempt posts anew.
    server.end = {{"status", "error"}, {"error", {{"code", 44}, {"description", "Нет бумаги"}}}};
    TCheck c;
    fill(c);
    EXPECT_EQ(raised([&] { fr->PrintCheck(c); }), QStringLiteral("Ошибка отправки чека: 44: Нет бумаги"));
    EXPECT_TRUE(c.ID.isEmpty());
    EXPECT_FALSE(c.FRPrinted);
    server.end = {{"status", "ready"}, {"result", {{"ok", true}}}};
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(posts().size(), 2);

    // Ready without a result: an error with its text, the id kept; the next
    // attempt asks about the same task and is settled by its answer.
    server.end = {{"status", "ready"}, {"result", nullptr}};
    TCheck empty;
    fill(empty);
    store.saved.clear();
    EXPECT_EQ(raised([&] { fr->PrintCheck(empty); }),
              QStringLiteral("Ошибка отправки чека: Сервер ККТ завершил задание без результата: состояние чека "
                             "неизвестно, проверьте последний чек на ККТ"));
    EXPECT_FALSE(empty.FRPrinted);
    EXPECT_FALSE(empty.ID.isEmpty());
    EXPECT_EQ(store.saved.size(), 1u);   // only the id
    const int postsBefore = int(posts().size());
    server.end = {{"status", "ready"}, {"result", {{"ok", true}}}};
    ASSERT_TRUE(fr->PrintCheck(empty));
    EXPECT_TRUE(empty.FRPrinted);
    EXPECT_EQ(posts().size(), postsBefore);

    // Timed out: the id stays for the next attempt, the last error is empty.
    setTimeOut(700);
    auto slow = make();
    server.pending = 1000;
    TCheck waiting;
    fill(waiting);
    EXPECT_EQ(raised([&] { slow->PrintCheck(waiting); }), QStringLiteral("Ошибка отправки чека: "));
    EXPECT_FALSE(waiting.ID.isEmpty());

    // Unknown types.
    TCheck bottle;
    fill(bottle);
    bottle.CheckType = ctOpenBottle;
    EXPECT_EQ(raised([&] { fr->PrintCheck(bottle); }), QStringLiteral("Тип чека не поддерживается: "));
}

TEST_F(AtolWebFRTest, MarkValidationPassesOnlyWithAResult)
{
    AtolWebServer server(http);
    auto fr = make();
    TCheck c;
    fill(c);
    QString message;
    EXPECT_TRUE(fr->SendCRPT(c, false, message));   // nothing marked, nothing sent
    EXPECT_EQ(posts().size(), 0);

    c.Rows[0]->Product.SetMarkedType(mtMilk);
    c.Rows[0]->AM = QStringLiteral("010460000000000121abc");
    server.end = {{"status", "ready"}, {"result", nullptr}};
    EXPECT_FALSE(fr->SendCRPT(c, false, message));
    EXPECT_EQ(message, QStringLiteral("Не получен результат проверки кодов маркировки"));
    const json task = json::parse(posts().last().body.toStdString())["request"][0];
    EXPECT_EQ(task["type"], "validateMarks");
    EXPECT_EQ(task["params"][0]["imc"], "MDEwNDYwMDAwMDAwMDAwMTIxYWJj");

    server.end = {{"status", "error"}, {"error", {{"code", 3}, {"description", "нет связи"}}}};
    EXPECT_FALSE(fr->SendCRPT(c, false, message));
    EXPECT_EQ(message, QStringLiteral("3: нет связи"));

    server.end = {{"status", "ready"}, {"result", json::array({{{"driverError", {{"code", 0}}}}})}};
    EXPECT_TRUE(fr->SendCRPT(c, false, message));
    server.end = {{"status", "ready"},
                  {"result", json::array({{{"onlineValidation", {{"markOperatorResponse", {{"responseStatus", false}}}}}}})}};
    EXPECT_FALSE(fr->SendCRPT(c, false, message));
    EXPECT_EQ(message, QStringLiteral("Ошибка проверки на сервере ИСМ"));
}

TEST_F(AtolWebFRTest, AServerAddressedPerDeviceGetsTheDeviceIdInItsAddress)
{
    // Before the id is known the device list is asked under the address as written.
    http.onPrefix("GET", "/kkt/", [](const kit::HttpRecord &r) {
        return r.path.endsWith("/api/v2/devices") ? kit::HttpReply(200, AtolWebServer::Devices, "application/json")
                                                  : kit::HttpReply(404);
    });
    AtolWebServer server(http, "/kkt/dev2");
    TFRParams p;
    Options->LoadFrParams(1, p);
    p.ServerAdres = http.baseUrl() + "/kkt/{deviceID}";
    Options->SaveFrParams(1, p);
    auto fr = make();
    fr->Connect();
    TCheck c;
    fill(c);
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(server.receipts(), 1);
    EXPECT_EQ(posts("/kkt/dev2/api/v2/activateDevice").size(), 1);
    EXPECT_EQ(posts("/kkt/dev2/api/v2/requests").size(), 1);
    for (const auto &r : http.requests())
        if (!r.path.endsWith("/api/v2/devices"))
            EXPECT_TRUE(r.path.startsWith("/kkt/dev2/api/v2/")) << r.method.constData() << " " << r.path.constData();
}

TEST_F(AtolWebFRTest, TextAndStatus)
{
    AtolWebServer server(http);
    auto fr = make();
    ASSERT_TRUE(fr->PrintString(QStringLiteral("Строка\n<QR=abc"), false));
    const json task = json::parse(posts().last().body.toStdString())["request"][0];
    EXPECT_EQ(task.dump(),
              R"({"type":"nonFiscal","items":[{"type":"text","text":"Строка","doubleHeight":false,"doubleWidth":false,)"
              R"("wrap":"words","alignment":"left"},{"type":"barcode","barcode":"abc","barcodeType":"QR","scale":5,)"
              R"("alignment":"center"}]})");

    auto reply = [](const char *body) { return kit::HttpReply(200, body, "application/json"); };
    http.on("POST", "/api/v2/operations/queryDeviceStatus",
            reply(R"({"deviceStatus":{"coverOpened":false,"fiscal":true,"paperPresent":false,"fnPresent":true,)"
                  R"("currentDateTime":"2026-03-04T05:06:07+03:00"}})"));
    http.on("POST", "/api/v2/operations/queryShiftStatus", reply(R"({"shiftStatus":{"number":12,"state":"expired"}})"));
    http.on("POST", "/api/v2/operations/queryFnStatus", reply(R"({"fnStatus":{"fiscalReceiptNumber":33}})"));
    http.on("POST", "/api/v2/operations/queryDeviceInfo", reply(R"({"deviceInfo":{"serial":"00106"}})"));
    http.on("POST", "/api/v2/operations/queryFnInfo", reply(R"({"fnInfo":{"serial":"9999"}})"));
    fr->UpdateFRStatus(false);
    EXPECT_TRUE(fr->Status.isFiscal);
    EXPECT_TRUE(fr->Status.OutOfPaper);
    EXPECT_TRUE(fr->Status.SessionOpened);
    EXPECT_TRUE(fr->Status.is24hoursOver);
    EXPECT_EQ(fr->Status.SessionNumber, 12);
    EXPECT_EQ(fr->Status.CheckNumber, 34);
    EXPECT_EQ(fr->Status.FRSerial.FRSerialNumber, QStringLiteral("00106"));
    EXPECT_EQ(fr->Status.FRSerial.FNSerialNumber, QStringLiteral("9999"));
    EXPECT_TRUE(fr->Status.isRegisteredToSNO(5));

    http.on("POST", "/api/v2/operations/queryShiftStatus", reply(R"({"shiftStatus":{"number":"x"}})"));
    EXPECT_EQ(raised([&] { fr->UpdateFRStatus(true); }),
              QStringLiteral("Ошибка запроса статуса ФР: Неверный формат ответа сервера"));
}

} // namespace
