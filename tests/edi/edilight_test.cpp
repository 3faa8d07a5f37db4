/*
 * Drives the TEDILight client against a scripted HTTPS operator that verifies the signatures it is
 * sent. Login signs a challenge and yields a token; a decision posts a title as an event, fetches
 * the title the operator made of it and posts a detached signature over those bytes. The tests
 * hold the client to one distinction: a stated refusal returns false, while an unclear outcome
 * raises TNetError. Many tests set the token by hand to leave out the login. The last fixture
 * takes one packet from the list through the database and the parser to its acceptance.
 */
#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "edi/edidbdatamodule.h"
#include "edi/edilight.h"
#include "edioperatorshop.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using editest::BodyOf;
using editest::Fault;
using editest::JsonReply;
using json = nlohmann::ordered_json;

namespace {

const QString OwnINN = QStringLiteral("7701234567");
const QByteArray Challenge = "Проверка подписи 0123";
// The bytes a signature has to cover. They differ from the JSON the client posts, so signing its
// own title instead of the served one is caught.
const QByteArray ServedTitle = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"ON_NSCHFDOPPOK\"/>";

// ЭДО Лайт as a scripted operator: it checks the signed challenge and each
// event signature as the service would, and records every request.
class LiteOperator {
public:
    explicit LiteOperator(const editest::SigningShop &shop) : m_shop(shop)
    {
        server.on("GET", "/api/v1/session", [](const kit::HttpRecord &) {
            return JsonReply({{"uuid", "u-1"}, {"data", Challenge.toStdString()}});
        });
        // The login passes only if the uuid is the one handed out and the signature encloses the
        // exact challenge. Tokens are numbered, so a test can tell a renewed session (tok-2) from
        // the first (tok-1).
        server.on("POST", "/api/v1/session", [this](const kit::HttpRecord &r) {
            const json body = BodyOf(r);
            // The object test has to come first, because value() throws on JSON that isn't an
            // object.
            if (!body.is_object() || body.value("uuid", "") != "u-1" ||
                m_shop.enclosed(QByteArray::fromStdString(body.value("data", ""))) != Challenge)
                return JsonReply({{"error", "подпись не принята"}}, 403);
            return JsonReply({{"token", "tok-" + std::to_string(++tokens)}});
        });
        // Any document's content; events hand out their title's bytes.
        server.onPrefix("GET", "/api/v1/incoming-documents/", [](const kit::HttpRecord &r) {
            // Content paths get the title. Other paths echo their last segment as the number, so a
            // request for p0-d answers "p0-d" and shows which document was asked for.
            if (r.path.endsWith("/content"))
                return kit::HttpReply(200, ServedTitle, "application/xml");
            return JsonReply({{"content", {{"number", r.path.mid(r.path.lastIndexOf('/') + 1).toStdString()}}}});
        });
        server.onPrefix("POST", "/api/v1/incoming-documents/", [this](const kit::HttpRecord &r) {
            if (r.path.endsWith("/events"))
                return JsonReply({{"id", "ev-" + std::to_string(++events)}});
            if (r.path.endsWith("/signature")) {
                QString why;
                // The client posts the signature as raw bytes while the check takes base64, hence
                // the conversion.
                if (!m_shop.signsDetached(r.body.toBase64(), ServedTitle, &why))
                    return kit::HttpReply(400, why.toUtf8(), "text/plain");
                return kit::HttpReply(200, "", "text/plain");
            }
            return kit::HttpReply(404);
        });
    }

    QString apiUrl() const { return server.baseUrl() + QStringLiteral("/api/v1"); }
    // Sets the answer for one exact resource. The tests count on it winning over the prefix
    // handlers of the constructor and replacing an earlier answer for the same resource.
    void on(const QByteArray &method, const QByteArray &resource, const kit::HttpReply &reply)
    {
        server.on(method, "/api/v1/" + resource, reply);
    }
    void on(const QByteArray &method, const QByteArray &resource, kit::HttpStandIn::Handler handler)
    {
        server.on(method, "/api/v1/" + resource, std::move(handler));
    }
    // Compares the whole decoded path without the query, so the pages of one list are found
    // together, in the order the server recorded them.
    QList<kit::HttpRecord> requestsTo(const QByteArray &method, const QByteArray &resource) const
    {
        QList<kit::HttpRecord> out;
        for (const kit::HttpRecord &r : server.requests())
            if (r.method == method && r.path == "/api/v1/" + resource)
                out << r;
        return out;
    }
    // Counts the posts to signature paths whatever they were answered, so a rejected or lost
    // signature counts as well.
    int signaturesTaken() const
    {
        int n = 0;
        for (const kit::HttpRecord &r : server.requests())
            n += r.method == "POST" && r.path.endsWith("/signature");
        return n;
    }

    // The certificate is self-signed: a fixture has to register it with TCurlHandle before the
    // client can connect.
    kit::HttpStandIn server{kit::HttpStandIn::Tls::SelfSigned};
    int tokens = 0;
    int events = 0;

private:
    // Only a reference is kept, so the shop must outlive the operator.
    const editest::SigningShop &m_shop;
};

// One list entry in the operator's form: amounts are whole hundredths and times are seconds since
// 1970. The null price and the presence of both sender and recipient are there on purpose, as the
// field checks rely on them.
json listItem(const std::string &id)
{
    return {{"id", id},
            {"created_at", 1714000000},
            {"number", "УПД-" + id},
            {"date", 1713916800},
            {"group_id", "g1"},
            {"total_price", 12345},
            {"total_vat_amount", 2057},
            {"export_time_stamp", 1714003600},
            {"product_group", 3},
            {"status", 9999},
            {"type", -9999},
            {"sender", {{"name", "ООО Отправитель"}, {"inn", "5000000001"}, {"id", "s-1"}, {"extra_id", "x-1"}}},
            {"recipient", {{"name", "ООО Получатель"}, {"inn", "5000000002"}, {"id", "r-1"}, {"extra_id", "x-2"}}},
            {"documents",
             json::array({{{"id", id + "-d"},
                           {"number", "1"},
                           {"total_price", nullptr},
                           {"processed_at", 1714000100},
                           {"status", 3},
                           {"type", 500}}})}};
}

// The least that AcceptDoc needs. The request paths are built from the document's id, not from the
// packet id "p1".
std::unique_ptr<TEDIPacket> incomingPacket(const QString &docId)
{
    auto p = std::make_unique<TEDIPacket>();
    p->id = QStringLiteral("p1");
    p->PacketType = edtIncomming;
    p->Documents.push_back(std::make_unique<TEDIDoc>());
    p->Documents.back()->id = docId;
    return p;
}

} // namespace

class EDILightTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Certificate and address are set before the client is created, so it can't start out with
        // other settings.
        TCurlHandle::SetTestTrustedCertificate(api.server.certificatePem());
        settings.options().SetEDILiteApiURL(api.apiUrl());
        client = std::make_unique<TEDILight>();
        client->rest->SetTimeouts(5000, 5000);
    }
    // The trusted certificate is static state of TCurlHandle and would otherwise carry over into
    // the next test.
    void TearDown() override { TCurlHandle::SetTestTrustedCertificate(QByteArray()); }

    kit::SettingsScope settings;
    // Declaration order matters: api is built from shop, and members are destroyed in reverse, so
    // the client goes first and the shop outlives the operator that refers to it.
    editest::SigningShop shop{OwnINN};
    LiteOperator api{shop};
    editest::LogCapture log;
    std::unique_ptr<TEDILight> client;
};

TEST_F(EDILightTest, TheSessionSignsTheChallengeAndItsCredentialsNeverReachTheLog)
{
    // One call covers the whole login: fetch the challenge, sign it, post it with its uuid and
    // keep the token from the answer.
    ASSERT_TRUE(client->UpdateUserToken()) << client->LastErrorMessage.toStdString();
    EXPECT_EQ(client->token, "tok-1");
    const auto posts = api.requestsTo("POST", "session");
    ASSERT_EQ(posts.size(), 1);
    const json body = BodyOf(posts[0]);
    // The JSON type keeps keys in the order received, so this checks that uuid is sent first.
    EXPECT_EQ(body.begin().key(), "uuid");
    const QByteArray signature = QByteArray::fromStdString(body["data"].get<std::string>());
    EXPECT_EQ(shop.enclosed(signature), Challenge);
    EXPECT_EQ(api.requestsTo("GET", "session")[0].header("Accept"), "application/json, text/plain, */*");
    // The first 40 characters are enough, and so a signature that was logged in shortened form is
    // found too.
    EXPECT_FALSE(log.text().contains(QString::fromLatin1(signature.left(40))));
    EXPECT_FALSE(log.text().contains("tok-1"));

    // A list carries the session.
    api.on("GET", "incoming-documents", JsonReply({{"items", json::array()}}));
    TEDIPacketList list;
    EXPECT_TRUE(client->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    EXPECT_EQ(api.requestsTo("GET", "incoming-documents")[0].header("Authorization"), "Bearer tok-1");

    // An expired session is renewed once and the list asked again.
    api.server.onSequence("GET", "/api/v1/incoming-documents",
                          {kit::HttpReply(401, "{}", "application/json"), JsonReply({{"items", json::array()}})});
    list.clear();
    EXPECT_TRUE(client->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    const auto asked = api.requestsTo("GET", "incoming-documents");
    // One request from the first list, the one answered 401 and its repetition. The repetition
    // must carry the new token, otherwise it would be refused again.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2].header("Authorization"), "Bearer tok-2");
}

TEST_F(EDILightTest, AFailedChallengeRaisesAndASessionAnswered401IsNoLoop)
{
    // The login can fail at either step. A failed challenge raises with the HTTP code in the text;
    // a rejected signature, further below, raises with the operator's answer.
    api.on("GET", "session", kit::HttpReply(503, "нет связи", "text/plain"));
    try {
        client->UpdateUserToken();
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ошибка получения токена авторизации:503")) << e.what();
    }
    api.on("GET", "session", kit::HttpReply(401, "{}", "application/json"));
    EXPECT_ANY_THROW(client->UpdateUserToken());
    EXPECT_EQ(api.requestsTo("GET", "session").size(), 2);   // no renewal inside the renewal
    // A list without a session raises the login's reason.
    api.on("GET", "session", JsonReply({{"uuid", "u-1"}, {"data", Challenge.toStdString()}}));
    // The client has no token here, so the list call has to log in first, and the caller gets the
    // reason of that login, not a failure of the list.
    api.on("POST", "session", JsonReply({{"error", "нет"}}, 403));
    TEDIPacketList list;
    try {
        client->GetIncomingDocs(TEDIRequestDocsFilter(), list);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Ошибка авторизации: {\"error\":\"нет\"}");
    }
}

TEST_F(EDILightTest, ListsGoPageByPageAndReadEveryField)
{
    api.on("GET", "incoming-documents", [](const kit::HttpRecord &r) {
        const QByteArray offset = r.queryValue("offset");
        json items = json::array();
        // Each of the offsets 0, 50 and 100 gets a single item and offset 150 none, which makes
        // four requests. A page shorter than the limit doesn't end the reading, only an empty one
        // does, and the offset grows by the limit and not by the items received.
        if (offset.isEmpty() || offset == "50" || offset == "100")
            items.push_back(listItem(offset.isEmpty() ? "p0" : "p" + offset.toStdString()));
        return JsonReply({{"items", items}});
    });
    client->token = "t";
    TEDIRequestDocsFilter filter;
    // The times of day are chosen to be dropped: the period is widened to whole days. The expected
    // values are 2024-03-01 00:00:00 and 2024-03-02 23:59:59 in UTC, not 15:30 and 01:00.
    filter.DateFrom = QDateTime(QDate(2024, 3, 1), QTime(15, 30));
    filter.DateTo = QDateTime(QDate(2024, 3, 2), QTime(1, 0));
    TEDIPacketList list;
    ASSERT_TRUE(client->GetIncomingDocs(filter, list));
    const auto pages = api.requestsTo("GET", "incoming-documents");
    ASSERT_EQ(pages.size(), 4);
    using Q = QList<QPair<QByteArray, QByteArray>>;
    // The stand-in keeps the query sorted by name.
    EXPECT_EQ(pages[0].query, (Q{{"asc", "true"}, {"created_from", "1709251200"}, {"created_to", "1709423999"},
                                 {"folder", "0"}, {"limit", "50"}, {"sortBy", "created_at"}}));
    EXPECT_EQ(pages[2].queryValue("offset"), "100");
    ASSERT_EQ(list.size(), 3u);
    const TEDIPacket &p = *list[0];
    EXPECT_EQ(p.id, "p0");
    EXPECT_EQ(p.EDIOperator, opLite);
    // Hundredths become a currency amount: 12345 reads as 123.45.
    EXPECT_EQ(p.total_price, Currency::fromString("123.45"));
    EXPECT_EQ(p.total_vat_amount, Currency::fromString("20.57"));
    EXPECT_EQ(p.DocStatus, edsAwaitPaintment);
    EXPECT_EQ(p.DocType, DP_TOVTORGPR);
    // 1714000000 is 83200 seconds after the midnight that starts 24 April 2024 in UTC, which gives
    // 23:06:40.
    EXPECT_EQ(p.created_at, QDateTime(QDate(2024, 4, 24), QTime(23, 6, 40), Qt::UTC));
    EXPECT_EQ(p.Contragent.INN, "5000000002");   // the recipient overwrites the sender
    EXPECT_EQ(p.Contragent.EDI_ExtraId, "x-2");
    // This is the shop's own number; neither party in the list entry has it.
    EXPECT_EQ(p.INN, OwnINN);
    EXPECT_EQ(p.product_group, 3);
    // The list entry holds no content. The client fetches it separately for the packet (p0) and
    // for its document (p0-d), and the echoed number shows that the two weren't mixed up.
    EXPECT_EQ(json::parse(p.Content.toStdString())["content"]["number"], "p0");
    ASSERT_EQ(p.Documents.size(), 1u);
    EXPECT_EQ(p.Documents[0]->DocType, UPD_500);
    EXPECT_EQ(p.Documents[0]->DocStatus, edsDelivered_need_Sign);
    // A null amount reads as zero and doesn't fail the page.
    EXPECT_EQ(p.Documents[0]->total_price, Currency());
    EXPECT_EQ(json::parse(p.Documents[0]->Content.toStdString())["content"]["number"], "p0-d");
}

TEST_F(EDILightTest, ContentThatIsNotTheDocumentIsAnErrorOfThatRequest)
{
    client->token = "t";
    // Valid JSON without a content field gives an empty result and a message, whereas an answer
    // that can't be parsed, as below, raises. Both come with status 200, so the HTTP code alone
    // proves nothing.
    api.server.on("GET", "/api/v1/incoming-documents/busy", JsonReply({{"error", "технические работы"}}));
    EXPECT_TRUE(client->GetDocContent(edtIncomming, "busy").isEmpty());
    EXPECT_TRUE(client->LastErrorMessage.contains("не принято")) << client->LastErrorMessage.toStdString();
    // A page is not JSON: the request fails, nothing is taken as content.
    api.server.on("GET", "/api/v1/incoming-documents/page",
                  kit::HttpReply(200, "<!DOCTYPE html><html></html>", "text/html"));
    EXPECT_THROW(client->GetDocContent(edtIncomming, "page"), std::exception);
    // After the two failures the same client reads the next document normally.
    EXPECT_EQ(json::parse(client->GetDocContent(edtIncomming, "p1").toStdString())["content"]["number"], "p1");
}

TEST_F(EDILightTest, StatusAndTypeCodes)
{
    struct S {
        qint64 code;
        TEDIDocStatus status;
    };
    // Codes without a status of their own, here 6 and -1, become edsDraf, the same value that code
    // 0 gives.
    for (const S s : {S{0, edsDraf}, S{11, edsWaitSend}, S{3, edsDelivered_need_Sign}, S{15, edsRejected_Seen},
                      S{9999, edsAwaitPaintment}, S{6, edsDraf}, S{-1, edsDraf}})
        EXPECT_EQ(TEDILight::StatusOf(s.code), s.status) << s.code;
    struct T {
        qint64 code;
        TEDIDocType type;
    };
    // Here the fallback is ediUnknown: 503 isn't taken for its neighbour 505, although both lie in
    // the same range.
    for (const T t : {T{-4, ediDeal}, T{115, DP_IZVPOL_115}, T{505, UPD_505}, T{800, UPDi_800}, T{404, UKDi_404},
                      T{-9999, DP_TOVTORGPR}, T{503, ediUnknown}, T{0, ediUnknown}})
        EXPECT_EQ(TEDILight::TypeOf(t.code), t.type) << t.code;
}

TEST_F(EDILightTest, AFailedLaterPageFailsTheListAndAGarbledPageIsUnknown)
{
    api.server.onSequence("GET", "/api/v1/incoming-documents",
                          {JsonReply({{"items", json::array({listItem("a")})}}), kit::HttpReply(500, "сбой")});
    client->token = "t";
    TEDIPacketList list;
    // The first page is kept, but the period is not read through.
    EXPECT_FALSE(client->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    // The list holds an item in spite of the failure, so a caller must go by the return value, not
    // by the size, before treating the period as read.
    EXPECT_EQ(list.size(), 1u);
    // Four answers with status 200 and the wrong shape: items as an object, a status as an object,
    // no JSON, and a number in place of an entry. Each has to raise, because an empty list would
    // look like a period without documents.
    for (const QByteArray &body : {QByteArray("{\"items\":{}}"), QByteArray("{\"items\":[{\"status\":{}}]}"),
                                  QByteArray("<html/>"), QByteArray("{\"items\":[7]}")}) {
        api.on("GET", "incoming-documents", kit::HttpReply(200, body, "application/json"));
        list.clear();
        EXPECT_THROW(client->GetIncomingDocs(TEDIRequestDocsFilter(), list), TNetError) << body.constData();
    }
}

TEST_F(EDILightTest, ParseTTNReadsDocumentsAndCorrections)
{
    // The quantity comes as a string and the price as a number, since both forms must be read. The
    // seller is a person with three name parts, the buyer an organisation with a single name.
    const json doc = {{"content",
                       {{"number", "42"},
                        {"date", 1714000000},
                        {"seller", {{"id", "s"}, {"inn", "500100732259"}, {"surname", "Петров"}, {"name", "Иван"},
                                    {"patronymic", "Ильич"}}},
                        {"buyer", {{"inn", "7701234567"}, {"name", "ООО Магазин"}}},
                        {"products",
                         json::array({{{"name", "Молоко"},
                                       {"quantity", "2.5"},
                                       {"price_per_unit", 89.9},
                                       {"good_identification_numbers",
                                        json::array({{{"cis", {"0104600000000012215abc"}}, {"pack_num", {"box-1"}}}})}}})}}}};
    TEDIPacket packet;
    packet.DocType = UPD_500;
    // This packet has no documents, so its own content is parsed.
    packet.Content = QString::fromStdString(doc.dump());
    TRestDoc waybill;
    ASSERT_TRUE(client->ParseTTN(packet, waybill));
    EXPECT_EQ(waybill.TTNNumber, "42");
    // Surname, name and patronymic are joined by single blanks, and both name fields get the same
    // text.
    EXPECT_EQ(waybill.supplier.ShortName, "Петров Иван Ильич");
    EXPECT_EQ(waybill.supplier.FullName, "Петров Иван Ильич");
    EXPECT_EQ(waybill.recipient.ShortName, "ООО Магазин");   // no blank before a sole name
    ASSERT_EQ(waybill.Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(waybill.Rows[0]->Quantity, 2.5);
    EXPECT_EQ(waybill.Rows[0]->PriceZak, Currency::fromString("89.9"));
    // Item codes and pack numbers end up in one list, the codes first: one cis and one pack_num
    // make two marks.
    ASSERT_EQ(waybill.Rows[0]->Marks.size(), 2u);
    EXPECT_EQ(waybill.Rows[0]->Marks[1].Mark, "box-1");

    // A correction: the current quantity when given, the last document's content.
    const json ukd = {{"content",
                       {{"products", json::array({{{"name", "a"}, {"quantity", {{"current", 3}}},
                                                   {"price_per_unit", {{"current", "10.5"}}},
                                                   {"good_identification_numbers", {{"current", {{"cis", {"c1"}}}}}}},
                                                  {{"name", "b"}, {"quantity", 4}}})}}}};
    TEDIPacket correction;
    // In a correction the price and the marks are wrapped in "current" like the quantity. The
    // second row gives a plain quantity and must be read as well.
    correction.DocType = UKDi_404;
    correction.Documents.push_back(std::make_unique<TEDIDoc>());
    correction.Documents.back()->Content = QString::fromStdString(ukd.dump());
    TRestDoc corrected;
    ASSERT_TRUE(client->ParseTTN(correction, corrected));
    ASSERT_EQ(corrected.Rows.size(), 2u);
    EXPECT_DOUBLE_EQ(corrected.Rows[0]->Quantity, 3);
    EXPECT_EQ(corrected.Rows[0]->PriceZak, Currency::fromString("10.5"));
    EXPECT_EQ(corrected.Rows[0]->Marks.size(), 1u);
    EXPECT_DOUBLE_EQ(corrected.Rows[1]->Quantity, 4);

    TEDIPacket bad;
    // A quantity that isn't a number stops the parse; read as zero, it would put a wrong row into
    // the waybill. Empty content raises too and doesn't give an empty waybill.
    bad.Content = R"({"content":{"products":[{"quantity":"два"}]}})";
    TRestDoc none;
    EXPECT_THROW(client->ParseTTN(bad, none), std::runtime_error);
    TEDIPacket empty;
    EXPECT_THROW(client->ParseTTN(empty, none), std::runtime_error);
}

TEST_F(EDILightTest, AcceptanceAndRefusalSignTheServedTitleDetached)
{
    client->token = "t";
    // Acceptance and refusal take the same road with the same status 4; only the content code
    // differs, 1 against 3. A refusal is therefore signed just like an acceptance.
    for (const bool accept : {true, false}) {
        // Without this the second round would find the posts of the first and the counts of one
        // would fail.
        api.server.clearRequests();
        auto packet = incomingPacket("d1");
        ASSERT_TRUE(client->AcceptDoc(accept, *packet)) << client->LastErrorMessage.toStdString();
        const auto posts = api.requestsTo("POST", "incoming-documents/d1/events");
        ASSERT_EQ(posts.size(), 1);
        const json title = BodyOf(posts[0]);
        EXPECT_EQ(title["status"], 4);
        EXPECT_EQ(title["content"]["acceptance"]["content_code"]["code"], accept ? 1 : 3);
        EXPECT_EQ(title["content"]["signer"]["inn"], OwnINN.toStdString());
        EXPECT_EQ(title["content"]["signer"]["surname"], "Иванов");
        EXPECT_EQ(title["content"]["signer"]["grounds"], "Должностные обязанности");
        // The order of the sections is checked as well as their presence, which works only because
        // the parsed JSON keeps the order in which they were sent.
        std::vector<std::string> keys;
        for (auto it = title["content"].begin(); it != title["content"].end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"signer", "author", "acceptance"}));
        // The event counter runs on between the rounds: ev-1 for the acceptance, ev-2 for the
        // refusal.
        const std::string event = "ev-" + std::to_string(api.events);
        const auto signature =
            api.requestsTo("POST", QByteArray::fromStdString("incoming-documents/d1/events/" + event + "/signature"));
        ASSERT_EQ(signature.size(), 1);
        EXPECT_EQ(signature[0].header("Content-Type"), "application/octet-stream");
        // Checked against the served title, so a signature over the posted JSON would fail here.
        EXPECT_TRUE(shop.signsDetached(signature[0].body.toBase64(), ServedTitle));
        EXPECT_EQ(signature[0].header("Authorization"), "Bearer t");
    }
}

TEST_F(EDILightTest, ARefusedTitleSignsNothingAndALostAnswerIsUnknown)
{
    client->token = "t";
    // A 409 with a reason is a stated refusal: the client returns false, passes the reason on and
    // must not go on to sign.
    api.on("POST", "incoming-documents/d1/events", JsonReply({{"error", "документ закрыт"}}, 409));
    auto packet = incomingPacket("d1");
    EXPECT_FALSE(client->AcceptDoc(true, *packet));
    EXPECT_TRUE(client->LastErrorMessage.contains("документ закрыт"));
    EXPECT_EQ(api.signaturesTaken(), 0);

    // With these four faults the title may or may not exist at the operator. False would read as a
    // refusal, so the client has to raise, and without an event id it has nothing to sign.
    for (const Fault f : {Fault::Dropped, Fault::Cut, Fault::NotJson, Fault::ServerError}) {
        api.on("POST", "incoming-documents/d1/events", editest::Faulty(f, JsonReply({{"id", "ev-9"}}), ""));
        EXPECT_THROW(client->AcceptDoc(true, *packet), TNetError) << int(f);
    }
    EXPECT_EQ(api.signaturesTaken(), 0);
    // Well-formed JSON, but without the id the event can't be signed, and the title may already
    // have been made. That counts as unknown, not as refused.
    api.on("POST", "incoming-documents/d1/events", JsonReply({{"note", "без номера"}}));
    EXPECT_THROW(client->AcceptDoc(true, *packet), TNetError);

    // The signature itself lost on the way back.
    api.on("POST", "incoming-documents/d1/events", JsonReply({{"id", "ev-9"}}));
    kit::HttpReply lost(200, "", "text/plain");
    // The connection drops instead of an answer, so the signature may already have been taken; the
    // outcome is unknown again.
    lost.dropConnection = true;
    api.on("POST", "incoming-documents/d1/events/ev-9/signature", lost);
    EXPECT_THROW(client->AcceptDoc(true, *packet), TNetError);
    // A served title refused: nothing is signed.
    api.on("GET", "incoming-documents/d1/events/ev-9/content", kit::HttpReply(404, "нет", "text/plain"));
    // The step before has already posted a signature, so the count is compared with its present
    // value and not with zero.
    const int before = api.signaturesTaken();
    EXPECT_FALSE(client->AcceptDoc(true, *packet));
    EXPECT_EQ(api.signaturesTaken(), before);
}

TEST_F(EDILightTest, TheCallersTimeOutHolds)
{
    kit::HttpReply slow = JsonReply({{"items", json::array()}});
    // The three numbers belong together: the answer would take 3000 ms, the client is given at
    // most 1000, and the limit of 2500 below proves that it gave up by itself while leaving room
    // for a slow machine.
    slow.delayMs = 3000;
    api.on("GET", "incoming-documents", slow);
    client->token = "t";
    client->rest->SetTimeouts(1000, 500);
    TEDIPacketList list;
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(client->GetIncomingDocs(TEDIRequestDocsFilter(), list), TNetError);
    EXPECT_LT(timer.elapsed(), 2500);
}

TEST_F(EDILightTest, WaitingEventsAreListedAndSignedUntilTheFirstFailure)
{
    // Each entry names an event and the document it belongs to. In the packet the places are
    // turned round: the document's id becomes the packet id, and the event becomes its only
    // document.
    api.on("GET", "incoming-documents/unsigned-events",
           JsonReply({{"items", json::array({{{"id", "ev-1"}, {"type", 113}, {"document", {{"id", "d1"}}}},
                                             {{"id", "ev-2"}, {"type", 113}, {"document", {{"id", "d2"}}}}})}}));
    client->token = "t";
    TEDIPacketList list;
    ASSERT_TRUE(client->GetUnsignedEvents(edtIncomming, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, "d1");
    EXPECT_EQ(list[0]->Documents[0]->id, "ev-1");
    EXPECT_EQ(list[0]->Documents[0]->DocType, DP_IZVPOL);
    // The event is its packet's only document: its path names it twice.
    api.on("GET", "incoming-documents/ev-2/events/ev-2/content", kit::HttpReply(410, "нет", "text/plain"));
    try {
        // The first event is signed by way of the default handlers. The second fails when its
        // title is fetched, and the exception ends the run.
        client->SendAcceptUnsignedEvents(list);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Ошибка запроса файла")) << e.what();
    }
    // The signature for ev-1 was sent before the failure and stays sent; the exception undoes
    // nothing.
    EXPECT_EQ(api.signaturesTaken(), 1);
}

TEST_F(EDILightTest, AnIdFromTheOperatorNeverLeavesItsPath)
{
    client->token = "t";
    // Sent as it stands, incoming-documents/d/1/events/../../x/content would be folded to
    // incoming-documents/d/x/content, which is another resource. The document id holds a slash for
    // the same reason.
    api.server.onPrefix("POST", "/api/v1/", [](const kit::HttpRecord &) { return JsonReply({{"id", "../../x"}}); });
    api.server.onPrefix("GET", "/api/v1/", [](const kit::HttpRecord &) { return kit::HttpReply(404); });
    auto packet = incomingPacket("d/1");
    EXPECT_FALSE(client->AcceptDoc(true, *packet));
    const auto all = api.server.requests();
    ASSERT_FALSE(all.isEmpty());
    // Sent encoded, so the dots were not folded into another resource; the
    // stand-in records the path decoded.
    EXPECT_EQ(all.last().path, "/api/v1/incoming-documents/d/1/events/../../x/content");
}

// ---- seeded fault trial: only a stated refusal is a refusal

TEST_F(EDILightTest, FaultTrialOfAcceptance)
{
    const unsigned seed = editest::FaultSeed();
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    client->token = "t";
    int accepted = 0, refused = 0, unknown = 0;
    for (int i = 0; i < 24; ++i) {
        // The draw includes Fault::None, so steps without a fault are mixed in and must succeed.
        const Fault f = Fault(rng() % int(Fault::Count));
        // Decides which of the two posts the fault hits, the title or its signature; the other one
        // is answered normally.
        const bool onSignature = rng() % 2;
        api.server.clearRequests();
        // Set anew in each step, because the handler refers to f and onSignature, which live only
        // as long as one turn of the loop.
        api.server.onPrefix("POST", "/api/v1/incoming-documents/", [&](const kit::HttpRecord &r) {
            if (r.path.endsWith("/events"))
                return onSignature ? JsonReply({{"id", "ev"}})
                                   : editest::Faulty(f, JsonReply({{"id", "ev"}}), "{\"error\":\"нет\"}");
            QString why;
            // The signature is verified before a fault is applied, so a wrong one is answered 400
            // and can't hide behind the fault.
            if (!shop.signsDetached(r.body.toBase64(), ServedTitle, &why))
                return kit::HttpReply(400, why.toUtf8());
            const kit::HttpReply taken(200, "{\"result\":\"принято\"}");
            return onSignature ? editest::Faulty(f, taken, "{\"error\":\"нет\"}") : taken;
        });
        auto packet = incomingPacket("d1");
        try {
            const bool ok = client->AcceptDoc(true, *packet);
            // A text answer to the signature post is no JSON and still taken.
            const bool stated = f == Fault::None || (onSignature && f == Fault::NotJson);
            EXPECT_EQ(ok, stated) << "step " << i;
            EXPECT_TRUE(stated || f == Fault::Refused) << "step " << i << ": a lost answer read as an answer";
            // After a refused title no signature may go out. With the fault on the signature one
            // was posted by design, so that case is left out.
            if (!onSignature && !ok) {
                EXPECT_EQ(api.signaturesTaken(), 0) << "step " << i << ": a refusal signed";
            }
            ok ? ++accepted : ++refused;
        } catch (const TNetError &) {
            // The other half of the rule: a clear answer, good or bad, must not end up as unknown.
            EXPECT_NE(f, Fault::None);
            EXPECT_NE(f, Fault::Refused) << "step " << i << ": a stated refusal read as unknown";
            ++unknown;
        }
    }
    std::printf("Lite fault trial (seed %u): %d accepted, %d refused, %d unknown\n", seed, accepted, refused, unknown);
}

// ---- one whole road: list, store, parse, accept

class EDILightRoadTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        // The settings scope is opened before the database fixture and closed after it, so the
        // settings changed in between are covered from start to end.
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        // A skipped or failed database set-up leaves shop and api null.
        if (IsSkipped() || HasFatalFailure())
            return;
        shop = std::make_unique<editest::SigningShop>(OwnINN);
        api = std::make_unique<LiteOperator>(*shop);
        TCurlHandle::SetTestTrustedCertificate(api->server.certificatePem());
        Options->SetEDILiteApiURL(api->apiUrl());
        Options->SetEDIOperator(opLite);
    }
    // Runs after a skipped set-up too, where resetting null pointers does nothing. The order is
    // the reverse of the set-up: api goes before shop, to which it holds a reference.
    void TearDown() override
    {
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        api.reset();
        shop.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }
    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<editest::SigningShop> shop;
    std::unique_ptr<LiteOperator> api;
};

TEST_P(EDILightRoadTest, ListStoreParseAccept)
{
    json item = listItem("p1");
    // The codes of the sample entry are replaced: 3 is a status that waits for a signature and 500
    // a waybill type, which parsing and acceptance need.
    item["status"] = 3;
    item["type"] = 500;
    // The handler keeps its own copy of the entry. It serves the entry on the first page only,
    // since an empty page is what ends the reading.
    api->on("GET", "incoming-documents", [item](const kit::HttpRecord &r) {
        return JsonReply({{"items", r.queryValue("offset").isEmpty() ? json::array({item}) : json::array()}});
    });
    // Only the document p1-d gets products; the packet p1 is answered by the default handler.
    // Number 77 in the waybill thus proves that the document's content was parsed.
    api->on("GET", "incoming-documents/p1-d",
            JsonReply({{"content", {{"number", "77"}, {"products", json::array({{{"name", "Кефир"}, {"quantity", 2},
                                                                                    {"price_per_unit", "55.5"}}})}}}}));
    // The client comes from the factory by the configured operator and is used through the common
    // interface; the cast checks only which class was chosen.
    auto edi = CreateEDIOperator(Options->EDIOperator());
    ASSERT_NE(dynamic_cast<TEDILight *>(edi.get()), nullptr);
    TEDIPacketList list;
    ASSERT_TRUE(edi->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    ASSERT_EQ(list.size(), 1u);
    TDBKassaDataModule kassa;   // the partners' table
    kassa.ConnectDB(true);
    TEDIDBDataModule db;
    db.ConnnectDB(true);
    ASSERT_TRUE(db.SavePacketList(list));
    TEDIPacket stored;
    // The key was filled in by saving the list. Everything after this works on the loaded packet,
    // so a field lost in the database would show in parsing or acceptance.
    ASSERT_TRUE(db.LoadPacket(list[0]->Cod, stored));
    stored.PacketType = edtIncomming;
    TRestDoc waybill;
    ASSERT_TRUE(edi->ParseTTN(stored, waybill));
    EXPECT_EQ(waybill.TTNNumber, "77");
    ASSERT_EQ(waybill.Rows.size(), 1u);
    // Two pieces at 55.5 make 111.
    EXPECT_EQ(waybill.Summa(), Currency::fromString("111"));
    ASSERT_TRUE(edi->AcceptDoc(true, stored)) << edi->LastErrorMessage.toStdString();
    // The path holds p1-d, so the document id came back from the database unchanged; ev-1 is the
    // first event of this fresh operator.
    const auto signatures = api->requestsTo("POST", "incoming-documents/p1-d/events/ev-1/signature");
    ASSERT_EQ(signatures.size(), 1);
    EXPECT_TRUE(shop->signsDetached(signatures[0].body.toBase64(), ServedTitle));
}

// Instantiates the suite; without it the TEST_P above wouldn't run.
MIRVALT_DB_TEST_SUITE(EDILightRoadTest);
