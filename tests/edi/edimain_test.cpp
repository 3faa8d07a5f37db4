#include "backoffice/restdoc.h"
#include "core/log.h"
#include "core/net/curlhandle.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edimain.h"
#include "kit/httpstandinedi.h"
#include "kit/httpstandinraw.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QBuffer>
#include <QFile>
#include <QMutex>
#include <gtest/gtest.h>
#include <cstdio>
#include <random>

namespace {

// An operator whose renewal the test scripts.
class ScriptedOperator : public TEDIMain {
public:
    explicit ScriptedOperator(const QString &address) { EDI_SERVER_ADRES = address; rest->SetBaseURL(address); }
    bool UpdateUserToken() override
    {
        ++renewals;
        if (!renewWith.isEmpty())
            token = renewWith;
        return !renewWith.isEmpty();
    }
    bool SignEvent(TEDIPacket &, const QString &aID) override
    {
        signedIds << aID;
        return aID != refuse;
    }
    QString renewWith;
    int renewals = 0;
    QStringList signedIds;
    QString refuse;
};

const QByteArray Json = "application/json";

// The selected certificate of an organisation.
class OrgCertificate : public TCertService {
public:
    explicit OrgCertificate(const QString &inn)
    {
        TCertInfo info;
        info.INN = inn;
        SetCertInfo(info);
    }
};

} // namespace

class EDIMainTest : public testing::Test {
protected:
    void SetUp() override
    {
        TCurlHandle::SetTestTrustedCertificate(api.certificatePem());
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            QMutexLocker lock(&logMutex);
            log << tag + u'|' + message;
        });
        client = std::make_unique<ScriptedOperator>(api.apiUrl());
        client->token = "old";
    }
    void TearDown() override
    {
        SetLogObserver(nullptr);
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
    }
    QString logText()
    {
        QMutexLocker lock(&logMutex);
        return log.join(u'\n');
    }

    kit::SettingsScope settings;
    kit::EdiOperatorStandIn api;
    std::unique_ptr<ScriptedOperator> client;
    QMutex logMutex;
    QStringList log;
};

TEST_F(EDIMainTest, A401RenewsTheTokenOnceAndAsksAgainWithTheNewOne)
{
    api.onSequence("POST", "v1/docs", {kit::HttpReply(401, "{}", Json), kit::HttpReply(200, "{\"n\":1}", Json)});
    client->renewWith = "new";
    nlohmann::ordered_json body{{"login", "x"}}, answer;
    EXPECT_TRUE(client->SendRequest("v1/docs", "", TRESTRequestMethod::rmPOST, &body, answer));
    EXPECT_EQ(answer["n"], 1);
    const auto requests = api.requestsTo("POST", "v1/docs");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer old");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer new");
    EXPECT_EQ(requests[1].body, "{\"login\":\"x\"}");
    EXPECT_FALSE(logText().contains("Bearer"));
    EXPECT_FALSE(logText().contains("new"));
}

// Read off the wire: the HTTPS stand-in reads no body of a GET.
TEST_F(EDIMainTest, AJsonRequestCarriesItsContentTypeWithOrWithoutABody)
{
    kit::RawHttpStandIn wire(kit::HttpReply(200, "{}", Json));
    ScriptedOperator plain(wire.baseUrl());
    plain.token = "old";
    const nlohmann::ordered_json filter{{"status", "ACTIVE,EXPIRED"}};
    struct Case {
        const char *method, *resource;
        QString contentType;
        const nlohmann::ordered_json *body;
        QByteArray sentType, sentBody;
    } const cases[] = {
        {"GET", "v1/list", "", nullptr, "*", ""},
        {"GET", "v1/list", "text/plain", nullptr, "text/plain", ""},
        {"POST", "v1/go", "", nullptr, "*", ""},
        {"GET", "v1/list", "", &filter, "application/json;charset=UTF-8", R"({"status":"ACTIVE,EXPIRED"})"},
        {"POST", "v1/go", "", &filter, "application/json;charset=UTF-8", R"({"status":"ACTIVE,EXPIRED"})"},
        {"GET", "v1/list", "", nullptr, "*", ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(++n);
        const TRESTRequestMethod method = QByteArray(c.method) == "GET" ? TRESTRequestMethod::rmGET : TRESTRequestMethod::rmPOST;
        nlohmann::ordered_json answer;
        EXPECT_TRUE(plain.SendRequest(c.resource, c.contentType, method, c.body, answer));
        const QList<kit::HttpRecord> sent = wire.requests();
        ASSERT_EQ(sent.size(), n);
        const kit::HttpRecord &r = sent.last();
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.path, QByteArray("/") + c.resource);
        EXPECT_EQ(r.headerCount("Content-Type"), 1);
        EXPECT_EQ(r.header("Content-Type"), c.sentType);
        EXPECT_EQ(r.body, c.sentBody);
        EXPECT_EQ(r.header("Authorization"), "Bearer old");
    }
}

TEST_F(EDIMainTest, A401AfterTheRenewalFailsAndAFailedRenewalRaises)
{
    api.on("GET", "v1/me", kit::HttpReply(401, "нет", "text/plain"));
    client->renewWith = "new";
    nlohmann::ordered_json answer;
    EXPECT_FALSE(client->SendRequest("v1/me", "", TRESTRequestMethod::rmGET, nullptr, answer));
    EXPECT_TRUE(client->LastErrorMessage.startsWith("401: Ошибка авторизации. Токен устарел")) << client->LastErrorMessage.toStdString();
    EXPECT_EQ(client->renewals, 1);
    EXPECT_EQ(api.requestsTo("GET", "v1/me").size(), 2);

    client->renewWith.clear();
    try {
        client->SendRequest("v1/me", "", TRESTRequestMethod::rmGET, nullptr, answer);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Ошибка получения токена авторизации");
    }
}

TEST_F(EDIMainTest, JsonSucceedsOn2xxButTextAndStreamOnlyOn200)
{
    struct Case {
        int status;
        bool json, text;
    };
    for (const Case c : {Case{200, true, true}, Case{201, true, false}, Case{204, true, false}, Case{202, true, false}}) {
        api.on("POST", "v1/x", kit::HttpReply(c.status, c.status == 204 ? "" : "{}", Json));
        nlohmann::ordered_json answer;
        EXPECT_EQ(client->SendRequest("v1/x", "", TRESTRequestMethod::rmPOST, nullptr, answer), c.json) << c.status;
        QString text;
        EXPECT_EQ(client->SendRequest("v1/x", "text/plain", TRESTRequestMethod::rmPOST, QString("тело"), text), c.text);
        QBuffer stream;
        stream.setData("поток");
        stream.open(QIODevice::ReadOnly);
        EXPECT_EQ(client->SendRequest("v1/x", "", TRESTRequestMethod::rmPOST, stream, text), c.text);
    }
    EXPECT_EQ(api.requestsTo("POST", "v1/x").last().body, QByteArray("поток"));
}

TEST_F(EDIMainTest, A500HandsItsJsonToTheCallerAndLogsTheReason)
{
    api.on("PUT", "v1/doc", kit::HttpReply(500, "{\"error\":\"B\"}", Json));
    nlohmann::ordered_json answer;
    EXPECT_FALSE(client->SendRequest("v1/doc", "", TRESTRequestMethod::rmPUT, nullptr, answer));
    EXPECT_EQ(client->LastErrorMessage, "500:  Internal Server Error {\"error\":\"B\"}");
    EXPECT_EQ(answer["error"], "B");
    EXPECT_TRUE(logText().contains("SendRequest|500:  Internal Server Error"));
    // A body that is not JSON leaves the caller's value alone.
    api.on("GET", "v1/plain", kit::HttpReply(200, "<html/>", "text/html"));
    nlohmann::ordered_json untouched{{"keep", 1}};
    EXPECT_TRUE(client->SendRequest("v1/plain", "", TRESTRequestMethod::rmGET, nullptr, untouched));
    EXPECT_EQ(untouched["keep"], 1);
}

TEST_F(EDIMainTest, ACredentialBodyIsLoggedMasked)
{
    api.on("POST", "v1/login", kit::HttpReply(200, "{}", Json));
    nlohmann::ordered_json body{{"password", "секрет"}}, answer;
    client->MaskRequestBody = true;
    client->SendRequest("v1/login", "", TRESTRequestMethod::rmPOST, &body, answer);
    EXPECT_FALSE(logText().contains("секрет"));
    EXPECT_TRUE(logText().contains("TEDIMain|Тело запроса: ***"));
    EXPECT_FALSE(client->MaskRequestBody);   // one request only
}

TEST_F(EDIMainTest, DownloadsTakeTheExtensionOfTheirType)
{
    kit::TempDir dir;
    struct Case {
        const char *type, *name;
    };
    for (const Case c : {Case{"image/png", "ediTempFile.png"}, Case{"application/pdf", "ediTempFile.pdf"},
                         Case{"application/msword", "ediTempFile.doc"}, Case{"application/zip", "ediTempFile.pdf"}}) {
        api.on("GET", "v1/print", kit::HttpReply(200, "файл", c.type));
        QString name = dir.path() + "/ediTempFile.pdf";
        ASSERT_TRUE(client->RequestFile("v1/print", TRESTRequestMethod::rmGET, "", "", name)) << c.type;
        EXPECT_EQ(name, dir.path() + "/" + c.name);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("файл"));
    }
    api.on("GET", "v1/gone", kit::HttpReply(404, "нет", "text/plain"));
    QString name = dir.path() + "/x.pdf";
    EXPECT_FALSE(client->RequestFile("v1/gone", TRESTRequestMethod::rmGET, "", "", name));
    EXPECT_TRUE(client->LastErrorMessage.endsWith(": Ошибка запроса файла. нет"));
    EXPECT_FALSE(QFile::exists(name));
}

TEST_F(EDIMainTest, ADroppedAnswerIsUnknownNotARefusal)
{
    kit::HttpReply drop(200, "{\"n\":1}", Json);
    drop.dropConnection = true;
    api.on("POST", "v1/send", drop);
    nlohmann::ordered_json answer;
    EXPECT_THROW(client->SendRequest("v1/send", "", TRESTRequestMethod::rmPOST, nullptr, answer), TNetError);
    QString text;
    EXPECT_THROW(client->SendRequest("v1/send", "", TRESTRequestMethod::rmPOST, QString("x"), text), TNetError);
    // The caller's time-out holds.
    kit::HttpReply slow(200, "{}", Json);
    slow.delayMs = 3000;
    api.on("GET", "v1/slow", slow);
    client->rest->SetTimeouts(1000, 500);
    EXPECT_THROW(client->SendRequest("v1/slow", "", TRESTRequestMethod::rmGET, nullptr, answer), TNetError);
}

TEST_F(EDIMainTest, AStrangerCertificateIsRefused)
{
    kit::EdiOperatorStandIn stranger;   // a certificate nobody trusts
    ScriptedOperator other(stranger.apiUrl());
    stranger.on("GET", "v1/me", kit::HttpReply(200, "{}", Json));
    nlohmann::ordered_json answer;
    EXPECT_THROW(other.SendRequest("v1/me", "", TRESTRequestMethod::rmGET, nullptr, answer), TNetError);
    EXPECT_EQ(stranger.server().requestCount(), 0);
}

TEST_F(EDIMainTest, TheBaseParsesByKindAndSignsUntilTheFirstRefusal)
{
    TEDIPacket empty;
    TRestDoc doc;
    try {
        client->ParseTTN(empty, doc);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Ошибка получения содержимого документа. Обновите данные");
    }
    TEDIPacket torg;
    torg.DocType = DP_TOVTORGPR;
    torg.Content = "<Файл><Документ><СвДокПТПрКроме><СвДокПТПр><ИдентДок НомДокПТ=\"T\"/></СвДокПТПр></СвДокПТПрКроме></Документ></Файл>";
    EXPECT_TRUE(client->ParseTTN(torg, doc));
    EXPECT_EQ(doc.TTNNumber, "T");
    torg.DocType = UPD_500;   // read as a UPD: no seller
    EXPECT_ANY_THROW(client->ParseTTN(torg, doc));

    TEDIPacketList list;
    for (const char *id : {"a", "b", "c"}) {
        list.push_back(std::make_unique<TEDIPacket>());
        list.back()->Documents.push_back(std::make_unique<TEDIDoc>());
        list.back()->Documents.back()->id = id;
    }
    list.insert(list.begin(), std::make_unique<TEDIPacket>());   // no documents: skipped
    client->refuse = "b";
    EXPECT_FALSE(client->SendAcceptUnsignedEvents(list));
    EXPECT_EQ(client->signedIds, QStringList({"a", "b"}));

    TEDIMain base;
    TEDIPacketList none;
    EXPECT_FALSE(base.GetIncomingDocs(TEDIRequestDocsFilter(), none));
    EXPECT_TRUE(base.LastErrorMessage.isEmpty());
}

TEST_F(EDIMainTest, OnlyPlatformaStartsWithTheStoredToken)
{
    settings.options().SetEDIToken("stored");
    TEDIUserInfo mine;
    mine.ID = "7700000001";
    mine.inn = "7700000001";
    mine.name = "ООО Наша";
    settings.options().SaveEDIUserInfo(mine);
    OrgCertificate certificate("7700000001");
    CertService = &certificate;
    EXPECT_EQ(CreateEDIOperator(opTaxcom)->UserInfo.name, "ООО Наша");
    CertService = nullptr;
    EXPECT_EQ(CreateEDIOperator(opPlatforma)->token, "stored");
    EXPECT_EQ(CreateEDIOperator(opPotok)->token, "");
    EXPECT_NE(dynamic_cast<TEDIMain *>(CreateEDIOperator(opXML).get()), nullptr);
    SetEDIOperatorMaker([](TEDIOperator) { return std::make_unique<ScriptedOperator>("https://127.0.0.1:1"); });
    EXPECT_NE(dynamic_cast<ScriptedOperator *>(CreateEDIOperator(opLite).get()), nullptr);
    SetEDIOperatorMaker(nullptr);
}

// ---- seeded fault trial: a lost or cut answer is unknown, only a stated
// refusal is a refusal

TEST_F(EDIMainTest, FaultTrialOfJsonRequests)
{
    const unsigned seed = qEnvironmentVariableIsSet("MIRVALT_FAULT_SEED")
                              ? qEnvironmentVariableIntValue("MIRVALT_FAULT_SEED")
                              : std::random_device()();
    std::mt19937 rng(seed);
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    int accepted = 0, refused = 0, unknown = 0;
    for (int i = 0; i < 20; ++i) {
        const int fault = int(rng() % 4);
        kit::HttpReply reply(200, "{\"id\":\"doc-" + QByteArray::number(i) + "\",\"pad\":\"" + QByteArray(64, 'x') + "\"}", Json);
        switch (fault) {
        case 1: reply = kit::HttpReply(400, "{\"error\":\"отказ\"}", Json); break;
        case 2: reply.dropConnection = true; break;
        case 3: reply.cutAfterBytes = 10; break;
        default: break;
        }
        api.on("POST", "v1/send", reply);
        nlohmann::ordered_json answer;
        try {
            const bool ok = client->SendRequest("v1/send", "", TRESTRequestMethod::rmPOST, nullptr, answer);
            EXPECT_EQ(ok, fault == 0) << "step " << i << " fault " << fault;
            EXPECT_LE(fault, 1) << "step " << i << ": a lost answer read as an answer";
            ok ? ++accepted : ++refused;
        } catch (const TNetError &) {
            EXPECT_GE(fault, 2) << "step " << i << ": a stated answer read as unknown";
            ++unknown;
        }
    }
    std::printf("EDI fault trial (seed %u): %d accepted, %d refused, %d unknown\n", seed, accepted, refused, unknown);
}
