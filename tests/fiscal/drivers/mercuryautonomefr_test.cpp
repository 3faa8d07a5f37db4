#include "catalog/pay.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/drivers/mercuryautonomefr.h"
#include "fiscal/fiscaltestsupport.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"
#include "kit/tcpframestandin.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <optional>

using fiscaltest::money;
using json = nlohmann::ordered_json;

namespace {

// A driver service of ours: one register with a receipt counter.
class MercuryService {
public:
    MercuryService()
        : tcp([this](const QByteArray &text) { return answer(text); })
    {
    }

    kit::FrameReply answer(const QByteArray &text)
    {
        const json cmd = json::parse(text.toStdString());
        const std::string name = cmd["command"];
        commands.push_back(name);
        if (override_)
            if (auto r = override_(name))
                return *r;
        json reply = {{"result", "0"}};
        if (name == "OpenSession") {
            reply["sessionKey"] = "K" + std::to_string(++sessions);
        } else if (name == "GetStatus") {
            reply["paperPresence"] = "true";
            reply["shiftInfo"] = {{"isOpen", "true"}, {"is24Expired", "false"}, {"num", 3}};
            reply["checkInfo"] = {{"num", num.load()}, {"isOpen", open ? "true" : "false"}};
            reply["fnInfo"] = {{"status", "1"}, {"unsignedDocs", {{"qty", 2}}}};
        } else if (name == "OpenCheck") {
            open = true;
        } else if (name == "ResetCheck") {
            open = false;
        } else if (name == "CloseCheck") {
            open = false;
            ++num;
            ++receipts;
            reply["shiftNum"] = 3;
            reply["fiscalDocNum"] = "123";
            reply["checkNum"] = num.load();
            if (dropClose.exchange(false))
                return kit::FrameReply::close();
            if (closeAnswer) {
                const kit::FrameReply r = *closeAnswer;
                closeAnswer.reset();
                return r;
            }
        }
        return kit::FrameReply::json(QByteArray::fromStdString(reply.dump()));
    }
    std::vector<std::string> commands;
    std::function<std::optional<kit::FrameReply>(const std::string &)> override_;
    std::atomic<int> num{10};
    std::atomic<bool> open{false};
    std::atomic<int> receipts{0};
    std::atomic<bool> dropClose{false};
    // Registered, then answered so.
    std::optional<kit::FrameReply> closeAnswer;
    int sessions = 0;
    kit::TcpFrameStandIn tcp;
};

class MercuryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldPort = TMercuryAutonomeFR::ServicePort;
        TMercuryAutonomeFR::ServicePort = service.tcp.port();
        setParams(30000, ctEthernet);
        Options->SetUseFR(true);
    }
    void TearDown() override { TMercuryAutonomeFR::ServicePort = m_oldPort; }
    void setParams(int timeOut, TFRConnectType type)
    {
        TFRParams p;
        Options->LoadFrParams(1, p);
        p.FRType = frMerquryAutonome;
        p.ServerAdres = QStringLiteral("127.0.0.1");
        p.TimeOut = timeOut;
        p.FRConnectType = type;
        p.FRComPort = 3;
        p.FRComSpeed = br256000;
        p.SNO = 1;
        p.KassirName = QStringLiteral("Пётр");
        p.PayMethod(2) = 3;
        p.PayMethod(3) = 4;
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
        auto r = fiscaltest::row("99.99", 1.5);
        r->Product.FullName = QStringLiteral("Ёлка зелёная");
        r->Product.Nalog = 2;
        c.AddRow(r.release());
        c.PayList.AddPay(PayMethodCash, money("100.00"), -1);
        c.PayList.AddPay(2, money("49.99"), -1);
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
    QByteArray textOf(const char *command)
    {
        for (const QByteArray &t : service.tcp.texts())
            if (t.contains(QByteArray("\"command\":\"") + command + '"'))
                return t;
        return QByteArray();
    }

    kit::SettingsScope scope;
    MercuryService service;
    kit::RecordingCheckStore store;
    int m_oldPort = 0;
};

TEST_F(MercuryTest, FramesGoOutByteForByte)
{
    setParams(30000, ctCOM);
    auto fr = make();
    fr->UpdateFRStatus(true);
    EXPECT_EQ(service.commands, (std::vector<std::string>{"OpenSession", "GetStatus", "CloseSession"}));
    const auto frames = service.tcp.frames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[1], QByteArray("\x00\x00\x00\x29", 4) + R"({"command":"GetStatus","sessionKey":"K1"})");
    const json open = json::parse(frames[0].mid(4).toStdString());
    EXPECT_EQ(open["portName"], "\\\\.\\COM3");
    EXPECT_EQ(open["baudRate"], 128000);
    EXPECT_EQ(open["model"], "185F");
    EXPECT_TRUE(open["sessionKey"].is_null());
    EXPECT_EQ(fr->Status.SessionNumber, 3);
    EXPECT_EQ(fr->Status.CheckNumber, 10);
    EXPECT_EQ(fr->Status.OFDNonSendedDocs, 2);
    EXPECT_FALSE(fr->Status.OutOfPaper);

    EXPECT_EQ(TMercuryAutonomeFR::EscapedJSON(json{{"command", "GetStatus"}, {"sessionKey", nullptr}}),
              QByteArray(R"({"command":"GetStatus","sessionKey":null})"));
}

TEST_F(MercuryTest, ASaleEscapesItsTextAndSendsKopecks)
{
    auto fr = make();
    TCheck c;
    fill(c);
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(service.commands, (std::vector<std::string>{"OpenSession", "GetStatus", "OpenCheck", "AddGoods",
                                                          "CloseCheck", "CloseSession"}));
    const QByteArray goods = textOf("AddGoods");
    EXPECT_TRUE(goods.startsWith(R"({"command":"AddGoods","productName":"\u0415\u043b\u043a\u0430 \u0437\u0435\u043b\u0435\u043d\u0430\u044f","section":1,"qty":15000,"price":9999,"sum":14999,"taxCode":4,)"))
        << goods.toStdString();
    for (const QByteArray &f : service.tcp.frames()) {
        const qint64 n = (uchar(f[0]) << 24) | (uchar(f[1]) << 16) | (uchar(f[2]) << 8) | uchar(f[3]);
        EXPECT_EQ(n, f.size() - 4);
        for (char ch : f.mid(4))
            EXPECT_GE(uchar(ch), 32);
    }
    const json close = json::parse(textOf("CloseCheck").toStdString());
    EXPECT_EQ(close["payment"].dump(), R"({"cash":10000,"credit":4999})");
    const json open = json::parse(textOf("OpenCheck").toStdString());
    EXPECT_EQ(open["taxSystem"], 1);
    EXPECT_EQ(open["cashierInfo"]["cashierName"], "Пётр");
    EXPECT_TRUE(c.FRPrinted);
    EXPECT_EQ(c.DocNumber, 11);
    EXPECT_EQ(c.Smena, 3);
    EXPECT_EQ(c.FDNumber, QStringLiteral("123"));
}

TEST_F(MercuryTest, AnUnmappedPaymentIsRefusedBeforeAnythingIsSent)
{
    auto fr = make();
    TCheck c;
    fill(c);
    c.PayList.AddPay(3, money("1.00"), -1);
    c.PayList[2]->Name = QStringLiteral("Бонусы");
    EXPECT_EQ(raised([&] { fr->PrintCheck(c); }), QStringLiteral("Способ оплаты не поддерживается ФР: Бонусы"));
    EXPECT_EQ(service.tcp.connections(), 0);
}

TEST_F(MercuryTest, ALostReplyToClosingIsNotPrintedTwice)
{
    auto fr = make();
    TCheck c;
    fill(c);
    service.dropClose = true;
    EXPECT_NE(raised([&] { fr->PrintCheck(c); }), QStringLiteral("<no exception>"));
    EXPECT_EQ(service.receipts, 1);
    EXPECT_FALSE(c.FRPrinted);
    EXPECT_EQ(c.ID, QStringLiteral("10"));
    ASSERT_FALSE(store.saved.empty());

    service.commands.clear();
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(service.receipts, 1);
    EXPECT_TRUE(c.FRPrinted);
    EXPECT_EQ(service.commands, (std::vector<std::string>{"OpenSession", "GetStatus", "CloseSession"}));

    // A receipt left open on the device was not printed: reset, then sent.
    TCheck next;
    fill(next);
    next.ID = QStringLiteral("11");
    service.open = true;
    ASSERT_TRUE(fr->PrintCheck(next));
    EXPECT_EQ(service.receipts, 2);
    EXPECT_NE(std::find(service.commands.begin(), service.commands.end(), "ResetCheck"), service.commands.end());
}

// Registered, then the answer to closing is empty or garbled: the receipt is
// unknown with its counter, and the retry asks the counter, registering nothing.
TEST_F(MercuryTest, AGarbledAnswerToClosingIsNotARefusal)
{
    setParams(400, ctEthernet);   // the cut frame waits no longer
    const kit::FrameReply answers[] = {
        kit::FrameReply::raw(QByteArray("\0\0\0\0", 4)),
        kit::FrameReply::json("not json"),
        kit::FrameReply::json(R"({"shiftNum":3})"),
        kit::FrameReply::raw(QByteArray("\0\0\0\x40{\"result\":\"0\"", 17)),
    };
    for (const kit::FrameReply &answer : answers) {
        SCOPED_TRACE(answer.bytes.toStdString());
        service.receipts = 0;
        auto fr = make();
        TCheck c;
        fill(c);
        service.closeAnswer = answer;
        EXPECT_NE(raised([&] { fr->PrintCheck(c); }), QStringLiteral("<no exception>"));
        EXPECT_FALSE(c.FRPrinted);
        EXPECT_FALSE(c.ID.isEmpty());
        ASSERT_TRUE(fr->PrintCheck(c));
        EXPECT_TRUE(c.FRPrinted);
        EXPECT_EQ(service.receipts, 1);
    }
}

TEST_F(MercuryTest, ARefusedReceiptKeepsNoCounter)
{
    service.override_ = [](const std::string &name) -> std::optional<kit::FrameReply> {
        if (name == "AddGoods")
            return kit::FrameReply::json(R"({"result":"5","description":"Нет бумаги"})");
        return std::nullopt;
    };
    auto fr = make();
    TCheck c;
    fill(c);
    EXPECT_EQ(raised([&] { fr->PrintCheck(c); }), QStringLiteral("Ошибка 5: Нет бумаги"));
    EXPECT_TRUE(c.ID.isEmpty());
    EXPECT_TRUE(service.open);   // left open on the device

    service.override_ = nullptr;
    service.commands.clear();
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_EQ(service.receipts, 1);
    EXPECT_EQ(service.commands[2], "ResetCheck");
}

TEST_F(MercuryTest, SessionLostIsRenewedOnce)
{
    int lost = 1;
    service.override_ = [&](const std::string &name) -> std::optional<kit::FrameReply> {
        if (name == "GetStatus" && lost-- > 0)
            return kit::FrameReply::json(R"({"result":"618","description":"Сессия не найдена"})");
        return std::nullopt;
    };
    auto fr = make();
    fr->UpdateFRStatus(true);
    EXPECT_EQ(service.commands, (std::vector<std::string>{"OpenSession", "GetStatus", "CloseSession", "OpenSession",
                                                          "GetStatus", "CloseSession"}));
    lost = 2;
    EXPECT_EQ(raised([&] { fr->UpdateFRStatus(true); }), QStringLiteral("Ошибка 618: Сессия не найдена"));
}

TEST_F(MercuryTest, AReceiptOpenOnTheDeviceIsResetByStatus)
{
    service.open = true;
    auto fr = make();
    fr->UpdateFRStatus(true);
    EXPECT_EQ(service.commands, (std::vector<std::string>{"OpenSession", "GetStatus", "ResetCheck", "CloseSession"}));
}

TEST_F(MercuryTest, BrokenRepliesFailTheOperation)
{
    setParams(400, ctEthernet);
    struct Case {
        kit::FrameReply reply;
        QString text;
    };
    const Case cases[] = {
        {kit::FrameReply::silence(),
         QStringLiteral("Превышено время ожидания ответа. Попробуйте увеличить таймаут ожидания: ")},
        {kit::FrameReply::close(), QStringLiteral("Соединение с драйвером прервано до ответа: ")},
        {kit::FrameReply::raw(QByteArray("\0\0\0\0", 4)), QStringLiteral("Драйвер вернул пустой ответ")},
        {kit::FrameReply::raw(QByteArray("\xff\xff\xff\xfb", 4)),
         QStringLiteral("Драйвер вернул неверный ответ: длина ответа -5")},
        {kit::FrameReply::raw(QByteArray("\x00\x20\x00\x01", 4)),
         QStringLiteral("Драйвер вернул неверный ответ: длина ответа 2097153")},
        {kit::FrameReply::raw(QByteArray("\0\0\0\x64{\"result\"", 13)),
         QStringLiteral("Соединение с драйвером прервано до ответа: ")},
        {kit::FrameReply::json("not json"), QStringLiteral("Драйвер вернул пустой ответ")},
        {kit::FrameReply::json(R"(["result","0"])"), QStringLiteral("Драйвер вернул пустой ответ")},
        {kit::FrameReply::json(R"({"description":"0"})"), QStringLiteral("Драйвер вернул пустой ответ")},
        {kit::FrameReply::json(R"({"result":"12"})"), QStringLiteral("Ошибка 12: ")},
    };
    for (const Case &k : cases) {
        service.override_ = [&](const std::string &name) -> std::optional<kit::FrameReply> {
            if (name == "GetStatus")
                return k.reply;
            return std::nullopt;
        };
        auto fr = make();
        EXPECT_EQ(raised([&] { fr->UpdateFRStatus(true); }), k.text) << k.text.toStdString();
    }
    // The register is usable again afterwards.
    service.override_ = nullptr;
    auto fr = make();
    fr->UpdateFRStatus(true);
    EXPECT_EQ(fr->Status.CheckNumber, 10);
}

TEST_F(MercuryTest, TextIsCutToTheRibbon)
{
    EXPECT_EQ(TMercuryAutonomeFR::SplitText(QStringLiteral("abcdef\n\nxy"), 4), QStringLiteral("abcd\nef\n\nxy\n"));
    EXPECT_EQ(TMercuryAutonomeFR::ReplaceYo(QStringLiteral("Ёж ёлка")), QStringLiteral("Еж елка"));
}

} // namespace
