// The seeded fault trials, one per peer: a stand-in of the peer on 127.0.0.1
// takes a request and then, by a seeded script, answers, refuses, drops the
// connection, cuts the answer, answers past the time-out, answers garbage or
// answers 5xx. The sale screen's real closing and retry run against the real
// driver. Each sale is registered exactly once and nothing registered is left
// recorded as unprinted; the EGAIS cheques posted twice are counted.
// MIRVALT_FAULT_SEED repeats a run.
#include "closetestkit.h"

#include "core/net/internetdatamodule.h"
#include "egais/utm.h"
#include "fiscal/createfr.h"
#include "fiscal/drivers/libfptr10.h"
#include "fiscal/drivers/mercuryautonomefr.h"
#include "kit/atolstub.h"
#include "kit/httpstandin.h"
#include "kit/httpstandinutm.h"
#include "kit/tcpframestandin.h"

#include <QDateTime>
#include <QMap>
#include <nlohmann/json.hpp>

#include <atomic>
#include <iostream>
#include <mutex>
#include <random>

using json = nlohmann::ordered_json;
using namespace saletest;

namespace {

constexpr int TimeOutMs = 400;
constexpr int Sales = 12;

enum class Fault { Answer, Refuse, Drop, Cut, Late, Garbage, ServerError };

// What the peer does with the next request it takes, from the seed: half
// the requests are answered well, the rest spread over the faults.
class FaultScript {
public:
    explicit FaultScript(unsigned seed) : m_random(seed) {}
    // The register starts on a peer that answers; the faults come with the sales.
    void arm() { m_armed = true; }
    Fault next()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_armed || std::uniform_int_distribution<int>(0, 1)(m_random) == 0)
            return Fault::Answer;
        return Fault(std::uniform_int_distribution<int>(1, 6)(m_random));
    }

private:
    std::mutex m_mutex;
    std::mt19937 m_random;
    std::atomic<bool> m_armed{false};
};

kit::HttpReply jsonReply(int status, const json &body)
{
    return kit::HttpReply(status, QByteArray::fromStdString(body.dump()), "application/json");
}

// A taken request's answer as the fault makes it (Refuse is the peer's own).
kit::HttpReply faulty(Fault f, kit::HttpReply good)
{
    switch (f) {
    case Fault::Drop: good.dropConnection = true; return good;
    case Fault::Cut: good.cutAfterBytes = int(good.body.size() / 2); return good;
    case Fault::Late: good.delayMs = TimeOutMs + 300; return good;
    case Fault::Garbage: return kit::HttpReply(200, "<html><body>oops", "text/html");
    case Fault::ServerError: return kit::HttpReply(502, "Bad Gateway", "text/plain");
    default: return good;
    }
}

unsigned trialSeed()
{
    const QByteArray fixed = qgetenv("MIRVALT_FAULT_SEED");
    const unsigned seed = fixed.isEmpty() ? unsigned(QDateTime::currentMSecsSinceEpoch()) : fixed.toUInt();
    std::cout << "fault seed: " << seed << std::endl;
    return seed;
}

class FaultTrial : public CloseTest {
protected:
    void SetUp() override
    {
        CloseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seed = trialSeed();
        RecordProperty("seed", std::to_string(seed));
        goods("Хлеб", EanA, "10.00");
    }
    void useRegister(TFRTypes type, const QString &adres, int sno = -1)
    {
        TFRParams p;
        Options->LoadFrParams(1, p);
        p.FRType = type;
        if (sno >= 0)
            p.SNO = sno;
        p.ServerAdres = adres;
        p.TimeOut = TimeOutMs;
        p.FRConnectType = ctEthernet;
        p.FRDriverDeviceNumber = 1;
        Options->SaveFrParams(1, p);
        Options->SetUseFR(true);
        sale->FRFactory = [](int n) { return CreateFR(n); };
    }
    // Sales through the screen's closing, every failure retried; after each
    // one the peer holds exactly one more receipt.
    void sell(FaultScript &faults, const std::function<int()> &registered)
    {
        start();
        faults.arm();
        for (int i = 0; i < Sales; ++i) {
            // Every question is a retry the cashier takes, the status reads of a new receipt's too.
            ui.answers = QList<bool>(60, true);
            scan(EanA);
            ASSERT_EQ(check().RowsCount(), 1) << ui.dialogs.join("|").toStdString();
            pay(PayMethodCash, "10.00");
            const bool closed = sale->CloseCheck(false);
            ui.answers.clear();
            ASSERT_TRUE(closed) << "sale " << i << ": " << ui.dialogs.join("|").toStdString();
            ASSERT_EQ(registered(), i + 1) << "sale " << i << ": " << ui.questions.join("|").toStdString();
        }
        int printed = 0;
        for (int cod : stored(csDone)) {
            const auto c = load(cod);
            if (c->CheckType != ctSale)
                continue;
            EXPECT_TRUE(c->FRPrinted) << cod;
            EXPECT_FALSE(c->PrintIntent) << cod;
            ++printed;
        }
        EXPECT_EQ(printed, Sales);
    }

    unsigned seed = 0;
};

// ---- the JSON-RPC fiscal module

TEST_P(FaultTrial, TheFiscalModuleRegistersEachSaleOnce)
{
    FaultScript faults(seed);
    kit::HttpStandIn http;
    std::mutex m;
    int seq = 41, receipts = 0;
    http.on("POST", "/rpc/api", [&](const kit::HttpRecord &r) {
        const json req = json::parse(r.body.toStdString(), nullptr, false);
        const std::string method = req.is_object() ? req.value("method", "") : "";
        auto result = [](const json &v) { return jsonReply(200, {{"jsonrpc", "2.0"}, {"id", 1}, {"result", v}}); };
        std::lock_guard<std::mutex> lock(m);
        if (method == "Api.GetInfo")
            return result({{"ZReportCount", 7}, {"CurrentReceiptSeq", seq}, {"TerminalID", "UZ1"}});
        if (method != "Api.SendSaleReceipt")
            return result(json::object());
        const Fault f = faults.next();
        if (f == Fault::Refuse)
            return jsonReply(200, {{"jsonrpc", "2.0"}, {"id", 1}, {"error", {{"code", 36865}, {"message", "нет"}}}});
        ++seq;
        ++receipts;
        return faulty(f, result({{"FiscalSign", "FS1"}, {"QRCodeURL", "https://q/1"}}));
    });
    useRegister(frUZ, http.baseUrl() + QStringLiteral("/rpc/api"));
    sell(faults, [&] {
        std::lock_guard<std::mutex> lock(m);
        return receipts;
    });
}

// ---- the web register: a task is taken by its post and registered then

TEST_P(FaultTrial, TheWebRegisterRegistersEachSaleOnce)
{
    FaultScript faults(seed);
    kit::HttpStandIn http;
    std::mutex m;
    QMap<QByteArray, bool> tasks;   // id -> registered (false: refused)
    int receipts = 0;
    http.on("GET", "/api/v2/devices", kit::HttpReply(200, R"([{"id":"dev1"}])", "application/json"));
    http.on("POST", "/api/v2/activateDevice", kit::HttpReply(200));
    const std::pair<const char *, json> operations[] = {
        {"queryDeviceStatus",
         {{"deviceStatus", {{"coverOpened", false}, {"fiscal", true}, {"paperPresent", true}, {"fnPresent", true}}}}},
        {"queryShiftStatus", {{"shiftStatus", {{"number", 3}, {"state", "opened"}}}}},
        {"queryDeviceInfo", {{"deviceInfo", {{"serial", "00106700000001"}}}}},
        {"queryFnInfo", {{"fnInfo", {{"serial", "9960440300000001"}}}}},
    };
    for (const auto &op : operations)
        http.on("POST", QByteArray("/api/v2/operations/") + op.first, jsonReply(200, op.second));
    http.on("POST", "/api/v2/operations/queryFnStatus", [&](const kit::HttpRecord &) {
        std::lock_guard<std::mutex> lock(m);
        return jsonReply(200, {{"fnStatus", {{"fiscalReceiptNumber", receipts}}}});
    });
    http.on("POST", "/api/v2/requests", [&](const kit::HttpRecord &r) {
        const json body = json::parse(r.body.toStdString(), nullptr, false);
        std::lock_guard<std::mutex> lock(m);
        const QByteArray id = QByteArray::fromStdString(body.value("uuid", ""));
        if (tasks.contains(id))
            return jsonReply(409, {{"error", {{"code", 409}, {"description", "дубль"}}}});
        const bool receipt = body["request"][0].value("type", "") == "sell";
        const Fault f = receipt ? faults.next() : Fault::Answer;
        const bool refused = f == Fault::Refuse;
        tasks[id] = !refused;
        if (receipt && !refused)
            ++receipts;
        return faulty(f, kit::HttpReply(201));
    });
    http.onPrefix("GET", "/api/v2/requests/", [&](const kit::HttpRecord &r) {
        std::lock_guard<std::mutex> lock(m);
        const QByteArray id = r.path.mid(int(strlen("/api/v2/requests/")));
        if (!tasks.contains(id))
            return jsonReply(404, {{"error", {{"code", 404}, {"description", "нет"}}}});
        json entry = tasks[id] ? json{{"status", "ready"}, {"result", {{"fiscalParams", {{"fiscalDocumentNumber", 7}}}}}}
                               : json{{"status", "error"}, {"error", {{"code", 44}, {"description", "Нет бумаги"}}}};
        const Fault f = faults.next();
        if (f == Fault::Refuse && tasks[id])
            entry = {{"status", "ready"}, {"result", nullptr}};   // finished, without saying how
        return faulty(f == Fault::Refuse ? Fault::Answer : f,
                      jsonReply(200, {{"results", json::array({entry})}}));
    });
    useRegister(frAtolWeb, http.baseUrl());
    sell(faults, [&] {
        std::lock_guard<std::mutex> lock(m);
        return receipts;
    });
}

// ---- our own fiscal driver service: the same road over "request"

TEST_P(FaultTrial, TheDriverServiceRegistersEachSaleOnce)
{
    FaultScript faults(seed);
    kit::HttpStandIn http;
    std::mutex m;
    std::map<std::string, std::pair<int, bool>> requests;   // id -> type, registered
    int receipts = 0;
    http.on("POST", "/svc/request", [&](const kit::HttpRecord &r) {
        const json body = json::parse(r.body.toStdString(), nullptr, false);
        std::lock_guard<std::mutex> lock(m);
        const std::string id = body.value("uuid", "");
        const int type = body.value("request_type", 0);
        const Fault f = type == 1 ? faults.next() : Fault::Answer;
        if (!requests.count(id)) {
            requests[id] = {type, f != Fault::Refuse};
            if (type == 1 && f != Fault::Refuse)
                ++receipts;
        }
        return faulty(f == Fault::Refuse ? Fault::Answer : f, kit::HttpReply(200, "{}", "application/json"));
    });
    http.on("GET", "/svc/request", [&](const kit::HttpRecord &r) {
        std::lock_guard<std::mutex> lock(m);
        auto it = requests.find(r.queryValue("uuid").toStdString());
        if (it == requests.end())
            return jsonReply(404, {{"resultCode", 404}, {"resultDescription", "нет"}});
        const json status = {{"shift_open", "true"},
                             {"shift_number", 3},
                             {"kkm", {{"serial_number", "K1"}, {"fns_kkm_id", "F1"}}}};
        const json end = !it->second.second ? json{{"status", "error"}, {"resultCode", 5}, {"resultDescription", "Нет бумаги"}}
                         : it->second.first == 1 ? json{{"status", "ready"}, {"resultContent", {{"ticket_number", "7"}}}}
                                                 : json{{"status", "ready"}, {"resultContent", status}};
        const Fault f = faults.next();
        return faulty(f == Fault::Refuse ? Fault::Answer : f, jsonReply(200, end));
    });
    useRegister(frMirvalt, http.baseUrl() + QStringLiteral("/svc/"));
    sell(faults, [&] {
        std::lock_guard<std::mutex> lock(m);
        return receipts;
    });
}

// ---- the Merkury driver service over its framed TCP

TEST_P(FaultTrial, TheLocalFiscalServiceRegistersEachSaleOnce)
{
    FaultScript faults(seed);
    std::mutex m;
    int num = 10, receipts = 0, sessions = 0;
    bool open = false;
    kit::TcpFrameStandIn tcp([&](const QByteArray &text) {
        const json cmd = json::parse(text.toStdString(), nullptr, false);
        const std::string name = cmd.is_object() ? cmd.value("command", "") : "";
        std::lock_guard<std::mutex> lock(m);
        json reply = {{"result", "0"}};
        if (name == "OpenSession") {
            reply["sessionKey"] = "K" + std::to_string(++sessions);
        } else if (name == "GetCommonInfo") {
            reply["kktNum"] = "0000000001";
            reply["fnNum"] = "9960440300000001";
        } else if (name == "GetRegistrationInfo") {
            reply["isRegistered"] = "true";
            reply["registrationInfo"] = {{"taxSystem", json::array({"0"})}};
        } else if (name == "GetStatus") {
            reply["paperPresence"] = "true";
            reply["shiftInfo"] = {{"isOpen", "true"}, {"is24Expired", "false"}, {"num", 3}};
            reply["checkInfo"] = {{"num", num}, {"isOpen", open ? "true" : "false"}};
            reply["fnInfo"] = {{"status", "1"}, {"unsignedDocs", {{"qty", 0}}}};
        } else if (name == "OpenCheck") {
            open = true;
        } else if (name == "ResetCheck") {
            open = false;
        } else if (name == "CloseCheck") {
            const Fault f = faults.next();
            if (f == Fault::Refuse)
                return kit::FrameReply::json(R"({"result":"5","description":"Нет бумаги"})");
            open = false;
            ++num;
            ++receipts;
            reply["shiftNum"] = 3;
            reply["checkNum"] = num;
            switch (f) {
            case Fault::Drop: return kit::FrameReply::close();
            case Fault::Cut: return kit::FrameReply::raw(QByteArray("\0\0\0\x40{\"result\":\"0\"", 17));
            case Fault::Late: return kit::FrameReply::silence();
            case Fault::Garbage: return kit::FrameReply::json("not json");
            case Fault::ServerError: return kit::FrameReply::raw(QByteArray("\0\0\0\0", 4));
            default: break;
            }
        }
        return kit::FrameReply::json(QByteArray::fromStdString(reply.dump()));
    });
    const int oldPort = TMercuryAutonomeFR::ServicePort;
    TMercuryAutonomeFR::ServicePort = tcp.port();
    useRegister(frMerquryAutonome, QStringLiteral("127.0.0.1"), 1);   // the service asks for its tax system
    sell(faults, [&] {
        std::lock_guard<std::mutex> lock(m);
        return receipts;
    });
    TMercuryAutonomeFR::ServicePort = oldPort;
}

// ---- the driver-library register over the stand-in library

TEST_P(FaultTrial, TheDriverLibraryRegisterRegistersEachSaleOnce)
{
    kit::AtolStub stub;
    stub.answer("*", fptr::DeviceSerial, QStringLiteral("00106700000001"));
    std::mt19937 random(seed);
    useRegister(frATOL, QString());
    sale->FRFactory = [](int n) {
        auto fr = CreateFR(n);
        fr->FRSharedMode = false;
        fr->FRParams.FRParamsFromDriver = true;
        return fr;
    };
    start();
    for (int i = 0; i < Sales; ++i) {
        // The close fails after closing (the link went), or before it, or
        // the question whether it closed goes unanswered, or all is well.
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 1: stub.fail("close_receipt", 2, QStringLiteral("Нет связи"), 1, true); break;
        case 2: stub.fail("close_receipt", 2, QStringLiteral("Нет связи"), 1, false); break;
        case 3:
            stub.fail("close_receipt", 2, QStringLiteral("Нет связи"), 1, true);
            stub.fail("check_document_closed", 2, QStringLiteral("Нет связи"), 1);
            break;
        case 4: stub.fail("registration", 2, QStringLiteral("Нет связи"), 1); break;
        default: break;
        }
        scan(EanA);
        pay(PayMethodCash, "10.00");
        ui.answers = QList<bool>(20, true);
        const bool closed = sale->CloseCheck(false);
        ui.answers.clear();
        ASSERT_TRUE(closed) << "sale " << i << ": " << ui.dialogs.join("|").toStdString();
        ASSERT_EQ(stub.receiptsClosed(), i + 1) << "sale " << i;
        ASSERT_FALSE(stub.receiptOpen()) << "sale " << i;
    }
    for (int cod : stored(csDone)) {
        const auto c = load(cod);
        if (c->CheckType == ctSale)
            EXPECT_TRUE(c->FRPrinted && !c->PrintIntent) << cod;
    }
}

// ---- the UTM: the cheques of the sale screen with one answer in five lost
// or late. A late answer inside the post time-out is a good one; a lost one
// is re-posted byte for byte and marked for the shop to reconcile.

class EgaisFaultTrial : public CloseTest {
protected:
    void SetUp() override
    {
        CloseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sellThroughEGAIS(utm.host(), utm.port());
        egais.UTM().SetRequestTimeoutMs(150);
        egais.UTM().SetPostTimeoutMs(2000);
    }
    void TearDown() override
    {
        egais.UTM().InternetDataModule = std::make_unique<TInternetDataModule>();
        CloseTest::TearDown();
    }
    kit::UTMStandIn utm;
};

QString am150(int n)
{
    return "101101" "10000001" "01" "25" "101" + QString("%1").arg(n, 129, 10, QChar('0'));
}

TEST_P(EgaisFaultTrial, ALostAnswerIsRepostedAsTheSameDocumentAndCounted)
{
    const unsigned seed = trialSeed();
    RecordProperty("seed", std::to_string(seed));
    // MIRVALT_EGAIS_CHEQUES=500 for the long trial; the suite runs a short one.
    const QByteArray count = qgetenv("MIRVALT_EGAIS_CHEQUES");
    const int Cheques = count.isEmpty() ? 40 : count.toInt();
    const QString alc = egais.GetAPCodFromAM(am68(1));
    goods("Коньяк", EanA, "900.00", [&](TProduct &p) {
        p.SetProductType(ptAlcohol);
        p.AddAlcCode(alc);
    });
    utm.setLateMs(300);   // past the status time-out, well inside the post's
    utm.setRandomFaults(0.2, seed);
    start();
    for (int i = 0; i < Cheques; ++i) {
        scan(EanA);
        scan(am68(1));
        ASSERT_EQ(check().RowsCount(), 1) << ui.dialogs.join("|").toStdString();
        check().GetRow(0)->AM = am150(i + 1);
        pay(PayMethodCash, "900.00");
        ui.answers = QList<bool>(30, true);
        const bool closed = sale->CloseCheck(false);
        ui.answers.clear();
        ASSERT_TRUE(closed) << "cheque " << i << ": " << ui.dialogs.join("|").toStdString();
    }
    // Each cheque is one document; a lost answer's re-post is that same document.
    QMap<QByteArray, int> posts;
    for (const auto &issued : utm.issued())
        if (issued.path == "/xml")
            ++posts[issued.xml];
    int twice = 0;
    for (int n : posts)
        twice += n > 1 ? 1 : 0;
    int marked = 0, smena = 0;
    for (int cod : stored(csDone)) {
        const auto c = load(cod);
        if (c->CheckType != ctSale)
            continue;
        smena = c->Smena;
        EXPECT_TRUE(c->SendedEGAIS) << cod;
        EXPECT_TRUE(c->FRPrinted) << cod;
        marked += c->EGAISAnswerLost() ? 1 : 0;
        if (c->EGAISAnswerLost())
            EXPECT_EQ(c->EGAISState, int(TCheck::egaisAcceptedAfterLoss)) << cod;
        // Posted twice only after a lost answer, never after a late one.
        if (posts.value(c->XML.toUtf8()) > 1)
            EXPECT_TRUE(c->EGAISAnswerLost()) << cod;
    }
    EXPECT_EQ(posts.size(), Cheques);   // never a document built anew
    std::cout << "EGAIS cheques posted twice: " << twice << " of " << Cheques << ", marked "
              << TCheck::EGAISAnswerLostText().toStdString() << ": " << marked << std::endl;
    RecordProperty("posted_twice", twice);
    // Every cheque posted twice is one whose answer was lost, and marked so;
    // a late answer inside the post time-out was taken, never re-posted.
    EXPECT_LE(twice, marked);
    EXPECT_EQ(kassa->CountEGAISAnswerLost(TFRSerial(), smena), marked);
}

MIRVALT_SALE_TEST_SUITE(FaultTrial);
MIRVALT_SALE_TEST_SUITE(EgaisFaultTrial);

} // namespace
