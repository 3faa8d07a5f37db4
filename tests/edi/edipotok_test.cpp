/*
 * Drives the TEDIPotok client over HTTPS against a scripted operator running in the test process.
 * PotokOperator answers with default handlers that check the signed login challenge and the
 * document signatures, and it records the requests, so a test reads both what the client returned
 * and what it sent. A test replaces single routes when it needs a refusal, a fault or a particular
 * list. One SigningShop supplies the certificate and checks the signatures, so it has to exist
 * before the operator and outlive it. The first fixture needs no database; the second takes a
 * document from the list through storage and parsing to acceptance.
 */
#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/xml/cp1251codec.h"
#include "edi/edidbdatamodule.h"
#include "edi/edipotok.h"
#include "edi/ediupdatethread.h"
#include "edi/edioperatorfixture.h"
#include "edioperatorshop.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using editest::BodyOf;
using editest::Fault;
using editest::JsonReply;
using json = nlohmann::ordered_json;

namespace {

// Both numbers also stand inside the XML of servedUPD(), as buyer and seller, and select the
// replies of the clients route. Changing one here means changing the XML too.
const QString OwnINN = QStringLiteral("7701234567");
const QString PartnerINN = QStringLiteral("5000000002");
const std::string Challenge = "Подпишите: 7f3a";

// A UPD as the operator serves it: windows-1251 bytes.
QByteArray servedUPD()
{
    // The text is the same at each call, which lets the signature checks call this again instead
    // of keeping the bytes that were sent. The single row is 3 at 400, the 1200 expected after
    // parsing.
    return TCp1251Codec::Encode(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"x\" ВерсФорм=\"5.01\">"
        "<СвУчДокОбор ИдОтпр=\"S-ID\" ИдПол=\"R-ID\"/><Документ КНД=\"1115131\"><СвСчФакт НомерСчФ=\"77\" "
        "ДатаСчФ=\"01.02.2024\"><СвПрод><ИдСв><СвЮЛУч НаимОрг=\"ООО Поставщик\" ИННЮЛ=\"5000000002\" КПП=\"1\"/>"
        "</ИдСв></СвПрод><СвПокуп><ИдСв><СвЮЛУч НаимОрг=\"ООО Мы\" ИННЮЛ=\"7701234567\"/></ИдСв></СвПокуп>"
        "</СвСчФакт><ТаблСчФакт><СведТов НаимТов=\"Сыр «Д»\" КолТов=\"3\" ЦенаТов=\"400\"/></ТаблСчФакт>"
        "</Документ></Файл>"));
}

// A null result leaves the "result" key out altogether, so ok() is a bare success status, while
// ok(Challenge) carries the string as its result.
json ok(json result = nullptr)
{
    json answer{{"status", {{"code", "0"}, {"message", ""}}}};
    if (!result.is_null())
        answer["result"] = std::move(result);
    return answer;
}

// A refusal in the operator's own words: code "1" with a message, which the client is expected to
// return as false plus LastErrorMessage rather than as a network error.
json stated(const std::string &message) { return {{"status", {{"code", "1"}, {"message", message}}}}; }

// kpp and houseless office hold the text "null", not a JSON null, so that CodesAndClients can
// check which of the two ReadClient cleans.
json client(const std::string &id, const std::string &inn, const std::string &name)
{
    return {{"clientId", id},   {"inn", inn},       {"ogrn", "1027700000000"}, {"kpp", "null"},
            {"fullName", name}, {"ifns", "7701"},
            {"legalAddress", {{"postalCode", "101000"}, {"settlement", "Москва"}, {"street", "Тверская"},
                              {"houseNumber", "1"}, {"office", "null"}}}};
}

// ЭДО.Поток as a scripted operator: it checks the fingerprint and the
// signed challenge, serves documents as windows-1251 Base64, and verifies
// every signature over the bytes it served or received.
class PotokOperator {
public:
    // Installs the default routes. The handlers capture this, so the object must stay where it was
    // built. There is no default for the documents list or documents/for-signing; a test that asks
    // for those sets them itself.
    explicit PotokOperator(const editest::SigningShop &shop) : m_shop(shop)
    {
        on("GET", "clients/auth-with-ds", [this](const kit::HttpRecord &r) {
            // The comparison is with the lower-case fingerprint, so a client sending it in upper
            // case is refused here.
            if (r.queryValue("fingerprint") != m_shop.certs->CertInfo().FingerPrint.toLower().toLatin1())
                return JsonReply(stated("сертификат не найден"));
            return JsonReply(ok(Challenge));
        });
        on("POST", "clients/auth-with-ds", [this](const kit::HttpRecord &r) {
            const json body = BodyOf(r);
            // enclosed() yields the content carried within the signature, so the login needs a
            // signature that contains the challenge, whatever the field name suggests. The type
            // check comes first because value() throws on JSON that is not an object.
            if (!body.is_object() || body.value("content", "") != Challenge ||
                m_shop.enclosed(QByteArray::fromStdString(body.value("cmsDetached", ""))) != QByteArray::fromStdString(Challenge))
                return JsonReply(stated("подпись не принята"));
            // The counter makes each login distinguishable: the first gives sess-1, the next
            // sess-2, which is how a test tells a renewed session from a reused one.
            return JsonReply(ok({{"sessionId", "sess-" + std::to_string(++sessions)}, {"edoOrgId", "org-1"}}));
        });
        // Echoes whatever docId was asked for and serves the same UPD under it, so tests may pick
        // any id. Type 8 reads as UPD_500 and state 22 as edsDelivered_need_Sign.
        on("GET", "documents/document", [](const kit::HttpRecord &r) {
            return JsonReply(ok({{"docId", r.queryValue("docId").toStdString()},
                                 {"docTypeId", 8},
                                 {"docStateId", 22},
                                 {"docNumber", "77"},
                                 {"edoIdFrom", "cl-2"},
                                 {"content", servedUPD().toBase64().toStdString()}}));
        });
        on("GET", "clients", [](const kit::HttpRecord &r) {
            if (r.queryValue("inn") == OwnINN.toLatin1())
                return JsonReply(ok(client("cl-1", OwnINN.toStdString(), "ООО Мы")));
            // The partner is found by INN, as sending does, or by clientId, as a listed document's
            // edoIdFrom requires. Other queries fall through to the stated refusal that the
            // 9999999999 cases rely on.
            if (r.queryValue("inn") == PartnerINN.toLatin1() || r.queryValue("clientId") == "cl-2")
                return JsonReply(ok(client("cl-2", PartnerINN.toStdString(), "ООО Поставщик")));
            return JsonReply(stated("клиент не найден"));
        });
        on("POST", "documents/add-signature", [this](const kit::HttpRecord &r) {
            const json body = BodyOf(r);
            QString why;
            // The signature must be detached and must cover the windows-1251 bytes, not the
            // decoded text. The reason goes back as the status message, so a failing acceptance
            // prints it through LastErrorMessage.
            if (!m_shop.signsDetached(QByteArray::fromStdString(body.value("signature", "")), servedUPD(), &why))
                return JsonReply(stated(why.toStdString()));
            return JsonReply(ok());
        });
        on("POST", "documents/send", [this](const kit::HttpRecord &r) {
            const json body = BodyOf(r);
            const QByteArray content = QByteArray::fromBase64(QByteArray::fromStdString(body.value("content", "")));
            // Here the signature encloses the document, unlike add-signature. The emptiness check
            // stops a request with no content from passing because the enclosed content came out
            // empty as well.
            if (m_shop.enclosed(QByteArray::fromStdString(body.value("signature", ""))) != content || content.isEmpty())
                return JsonReply(stated("подпись не совпадает с документом"));
            return JsonReply(ok({{"docId", "out-1"}}));
        });
        on("POST", "documents/request-clarification", JsonReply(ok()));
    }

    QString apiUrl() const { return server.baseUrl() + QStringLiteral("/api/edo/v1"); }
    // Both overloads prepend the base path, so routes are named relative to it. Calls made
    // straight on server, such as onSequence, have to spell out the full path.
    void on(const QByteArray &method, const QByteArray &resource, const kit::HttpReply &reply)
    {
        server.on(method, "/api/edo/v1/" + resource, reply);
    }
    void on(const QByteArray &method, const QByteArray &resource, kit::HttpStandIn::Handler handler)
    {
        server.on(method, "/api/edo/v1/" + resource, std::move(handler));
    }
    // Matches the whole path, so "documents" does not count "documents/document". The result
    // covers the server's entire record in its order, including requests made before a route was
    // replaced, and the tests index into it on that basis.
    QList<kit::HttpRecord> requestsTo(const QByteArray &method, const QByteArray &resource) const
    {
        QList<kit::HttpRecord> out;
        for (const kit::HttpRecord &r : server.requests())
            if (r.method == method && r.path == "/api/edo/v1/" + resource)
                out << r;
        return out;
    }
    // Counts the signatures posted, whether or not the operator accepted them.
    int signatures() const { return requestsTo("POST", "documents/add-signature").size(); }

    // The certificate is self-signed, so a fixture must hand certificatePem() to TCurlHandle
    // before the first request.
    kit::HttpStandIn server{kit::HttpStandIn::Tls::SelfSigned};
    int sessions = 0;

private:
    const editest::SigningShop &m_shop;
};

// The default type 9 reads as ediUnknown, whose content is not fetched, so a list of these costs
// no extra document requests. State 5 reads as edsDraf.
json listItem(int n, int type = 9)
{
    return {{"docId", "doc-" + std::to_string(n)}, {"docTypeId", type}, {"docStateId", 5},
            {"docStateName", "Черновик"},          {"updated", "10.05.2024 12:30:00"}};
}

// The price comes as text and goes through Currency::fromString, so 99.9 is not first rounded to a
// binary double.
void addRow(TRestDoc &doc, const QString &name, double quantity, const char *price)
{
    auto row = std::make_unique<TRestDocRow>();
    row->Product.ShortName = name;
    row->Quantity = quantity;
    row->PriceZak = Currency::fromString(price);
    doc.Rows.push_back(std::move(row));
}

} // namespace

// Member order matters: api keeps a reference to shop, so shop is declared first, built first and
// destroyed after it.
class EDIPotokTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The certificate is set through a static call, not on one client, which is why TearDown
        // clears it. The address is also in place before the client is built, so it does not
        // matter when the client reads it.
        TCurlHandle::SetTestTrustedCertificate(api.server.certificatePem());
        settings.options().SetEDIPotokApiURL(api.apiUrl());
        edi = std::make_unique<TEDIPotok>();
        edi->rest->SetTimeouts(5000, 5000);
        edi->UserInfo.inn = OwnINN;
    }
    void TearDown() override { TCurlHandle::SetTestTrustedCertificate(QByteArray()); }

    kit::SettingsScope settings;
    editest::SigningShop shop{OwnINN};
    PotokOperator api{shop};
    editest::LogCapture log;
    std::unique_ptr<TEDIPotok> edi;
};

TEST_F(EDIPotokTest, TheSessionSignsTheChallengeAndItsCredentialsNeverReachTheLog)
{
    ASSERT_TRUE(edi->UpdateUserToken()) << edi->LastErrorMessage.toStdString();
    EXPECT_EQ(edi->token, "sess-1");
    EXPECT_EQ(edi->UserInfo.EDIID, "org-1");
    const auto posts = api.requestsTo("POST", "clients/auth-with-ds");
    ASSERT_EQ(posts.size(), 1);
    const json body = BodyOf(posts[0]);
    // The json alias is the ordered type, so begin() is the first key as sent, and the check fixes
    // the order of the body as well as its content.
    EXPECT_EQ(body.begin().key(), "cmsDetached");
    const QString cms = QString::fromStdString(body["cmsDetached"].get<std::string>());
    // The first 40 characters are enough to find the signature in the log even if the log cuts
    // long bodies.
    EXPECT_FALSE(log.text().contains(cms.left(40)));
    EXPECT_FALSE(log.text().contains("sess-1"));

    api.on("GET", "documents", JsonReply(ok({{"data", json::array()}})));
    TEDIPacketList list;
    EXPECT_TRUE(edi->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    EXPECT_EQ(api.requestsTo("GET", "documents")[0].header("Authorization"), "Token sess-1");

    // An expired session is renewed once and the list asked again.
    api.server.onSequence("GET", "/api/edo/v1/documents",
                          {kit::HttpReply(401, "{}", "application/json"), JsonReply(ok({{"data", json::array()}}))});
    // GetIncomingDocs appends to the list it is given, so the list is emptied by hand between
    // calls.
    list.clear();
    EXPECT_TRUE(edi->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    const auto asked = api.requestsTo("GET", "documents");
    // One request from the first call, then the 401 and its repeat make three. The last carries
    // sess-2, so the repeat used the new token.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2].header("Authorization"), "Token sess-2");
    // Index 1 is the second login: renewal goes through the whole challenge again, fingerprint
    // included.
    EXPECT_EQ(api.requestsTo("GET", "clients/auth-with-ds")[1].queryValue("fingerprint"),
              shop.certs->CertInfo().FingerPrint.toLower().toLatin1());
}

TEST_F(EDIPotokTest, AStatedLoginErrorCarriesItsMessage)
{
    api.on("GET", "clients/auth-with-ds", JsonReply(stated("сертификат отозван")));
    EXPECT_FALSE(edi->UpdateUserToken());
    EXPECT_EQ(edi->LastErrorMessage, "сертификат отозван");
    TEDIPacketList list;
    // With no token yet, the list call logs in first. A failed login is thrown from here with a
    // prefix, while UpdateUserToken itself returns false.
    try {
        edi->GetIncomingDocs(TEDIRequestDocsFilter(), list);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Ошибка авторизации: сертификат отозван");
    }
    // An HTTP error whose body still states a reason must yield that reason, not just the status
    // code.
    api.on("GET", "clients/auth-with-ds", JsonReply(stated("сервис недоступен"), 503));
    EXPECT_FALSE(edi->UpdateUserToken());
    EXPECT_EQ(edi->LastErrorMessage, "сервис недоступен");
}

TEST_F(EDIPotokTest, ListsGoPageByPageAndReadEveryField)
{
    api.on("GET", "documents", [](const kit::HttpRecord &r) {
        json data = json::array();
        // Page 1 is full at 100 records, so the client must ask for another. Page 2 holds one
        // record, fewer than pageRecords, and ends the walk: two requests, 101 packets.
        if (r.queryValue("pageIndex") == "1")
            for (int i = 0; i < 100; ++i)
                data.push_back(listItem(i));
        else {
            json item = listItem(100, 8);
            item["docStateId"] = 22;
            item["edoIdFrom"] = "cl-2";
            item["docNumber"] = "77";
            item["sumAll"] = "1200.50";
            item["docDate"] = "01.02.2024";
            data.push_back(item);
        }
        return JsonReply(ok({{"data", data}}));
    });
    // A preset token takes the place of a login. The default handlers do not look at the
    // Authorization header, so its value is free.
    edi->token = "t";
    TEDIRequestDocsFilter filter;
    // The 15:00 is there to show that only the date reaches the query, as 01.03.2024.
    filter.DateFrom = QDateTime(QDate(2024, 3, 1), QTime(15, 0));
    TEDIPacketList list;
    ASSERT_TRUE(edi->GetIncomingDocs(filter, list));
    const auto pages = api.requestsTo("GET", "documents");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].queryValue("from"), "01.03.2024");
    EXPECT_EQ(pages[0].queryValue("to"), "");
    EXPECT_EQ(pages[0].queryValue("direction"), "in");
    EXPECT_EQ(pages[0].queryValue("pageRecords"), "100");
    EXPECT_EQ(pages[1].queryValue("pageIndex"), "2");
    ASSERT_EQ(list.size(), 101u);
    EXPECT_EQ(list[0]->DocType, ediUnknown);
    EXPECT_EQ(list[0]->DocStatus, edsDraf);
    EXPECT_EQ(list[0]->DocStatusName, "Черновик");
    EXPECT_EQ(list[0]->modified_at, QDateTime(QDate(2024, 5, 10), QTime(12, 30)));
    EXPECT_TRUE(list[0]->Content.isEmpty());   // an unknown kind is not fetched
    const TEDIPacket &upd = *list[100];
    EXPECT_EQ(upd.EDIOperator, opPotok);
    EXPECT_EQ(upd.DocType, UPD_500);
    EXPECT_EQ(upd.DocStatus, edsDelivered_need_Sign);
    EXPECT_EQ(upd.total_price, Currency::fromString("1200.5"));
    // The list item gives only edoIdFrom; the name and INN checked next come from a clients lookup
    // by that id.
    EXPECT_EQ(upd.Contragent.EDI_ID, "cl-2");
    EXPECT_EQ(upd.Contragent.ShortName, "ООО Поставщик");
    EXPECT_EQ(upd.Contragent.INN, PartnerINN);
    EXPECT_TRUE(upd.Content.contains("Сыр «Д»"));   // decoded from windows-1251
    // Of 101 listed documents only the UPD has a known kind, hence a single content request.
    EXPECT_EQ(api.requestsTo("GET", "documents/document").size(), 1);
}

TEST_F(EDIPotokTest, CodesAndClients)
{
    struct S {
        qint64 code;
        TEDIDocStatus status;
    };
    // Code -1 covers the fallback: a state outside the table reads as edsDraf, not as one that
    // waits for a signature.
    for (const S s : {S{22, edsDelivered_need_Sign}, S{0, edsSeen_need_Sign}, S{5, edsDraf}, S{-1, edsDraf}})
        EXPECT_EQ(TEDIPotok::StatusOf(s.code), s.status) << s.code;
    struct T {
        qint64 code;
        TEDIDocType type;
    };
    for (const T t : {T{14, ediDeal}, T{3, DP_IZVPOL}, T{0, DP_PRANNUL}, T{8, UPD_500}, T{12, UKD_204}, T{9, ediUnknown}})
        EXPECT_EQ(TEDIPotok::TypeOf(t.code), t.type) << t.code;

    // A twelve-digit INN marks a sole trader, whose full name is split into parts. "Петров Иван"
    // has only two, so the middle name already there must survive. The INN begins with 50, so the
    // state 77 cannot have been taken from it.
    TEDIUserInfo sole;
    sole.MiddleName = "прежнее";
    TEDIPotok::ReadClient(client("c", "500100732259", "Петров Иван"), sole);
    EXPECT_EQ(sole.LastName, "Петров");
    EXPECT_EQ(sole.FirstName, "Иван");
    EXPECT_EQ(sole.MiddleName, "прежнее");
    EXPECT_EQ(sole.state, "77");
    EXPECT_EQ(sole.city, "Москва");
    EXPECT_EQ(sole.apartment, "");   // "null" is no office
    EXPECT_EQ(sole.kpp, "null");     // only the address parts are cleaned
    EXPECT_EQ(sole.OrgType, 0);
    TEDIUserInfo bare;
    bare.city = "своё";
    // Fields missing from the answer leave the earlier values alone, but a field of the wrong JSON
    // type throws.
    TEDIPotok::ReadClient({{"clientId", "x"}, {"inn", "7701234567"}}, bare);
    EXPECT_EQ(bare.city, "своё");
    EXPECT_THROW(TEDIPotok::ReadClient({{"inn", json::array()}}, bare), TNetError);
}

TEST_F(EDIPotokTest, OneDocumentByIdAndOnlyIncomingWaitsForSignatures)
{
    edi->token = "t";
    TEDIRequestDocsFilter filter;
    // A DocumentID sends the call to documents/document instead of the paged list, as the zero
    // count of list requests confirms.
    filter.DocumentID = "doc-7";
    TEDIPacketList list;
    ASSERT_TRUE(edi->GetIncomingDocs(filter, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->id, "doc-7");
    EXPECT_TRUE(list[0]->DocStatusName.isEmpty());
    EXPECT_EQ(api.requestsTo("GET", "documents").size(), 0);
    // A success without a result adds nothing and is not an error; the packet from the first call
    // is still in the list.
    api.on("GET", "documents/document", JsonReply(ok()));
    EXPECT_TRUE(edi->GetIncomingDocs(filter, list));
    EXPECT_EQ(list.size(), 1u);

    // For outgoing documents the call succeeds without contacting the operator, so the total
    // request count must not move.
    const int before = api.server.requestCount();
    EXPECT_TRUE(edi->GetUnsignedEvents(edtOutgoing, list));
    EXPECT_EQ(api.server.requestCount(), before);
}

TEST_F(EDIPotokTest, ContentThatIsNotTheDocumentIsAnErrorOfThatRequest)
{
    edi->token = "t";
    const QByteArray upd = servedUPD();
    struct Case {
        const char *name;
        QByteArray served;
        bool kept;
    };
    // All three bodies arrive as valid Base64 in a successful answer, so only a check of the
    // decoded content can tell them apart. A rejected body still yields a packet, with Content
    // left empty.
    const Case cases[] = {{"maintenance page", "<!DOCTYPE html><html><body>Технические работы</body></html>", false},
                          {"cut file", upd.left(upd.size() / 2), false},
                          {"the UPD", upd, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler holds c by reference and is good only for this pass; the next pass replaces
        // it before sending a request.
        api.on("GET", "documents/document", [&c](const kit::HttpRecord &r) {
            return JsonReply(ok({{"docId", r.queryValue("docId").toStdString()},
                                 {"docTypeId", 8},
                                 {"docStateId", 22},
                                 {"content", c.served.toBase64().toStdString()}}));
        });
        TEDIRequestDocsFilter filter;
        filter.DocumentID = "doc-7";
        TEDIPacketList list;
        ASSERT_TRUE(edi->GetIncomingDocs(filter, list));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->Content.isEmpty(), !c.kept);
        if (c.kept)
            EXPECT_TRUE(list[0]->Content.contains("Сыр «Д»"));
    }
}

TEST_F(EDIPotokTest, AcceptanceSignsTheServedBytesAndARefusalSignsNothing)
{
    edi->token = "t";
    TEDIRequestDocsFilter filter;
    filter.DocumentID = "doc-7";
    TEDIPacketList list;
    ASSERT_TRUE(edi->GetIncomingDocs(filter, list));
    TEDIPacket &packet = *list[0];
    // The packet holds decoded text, while the signature has to match the windows-1251 bytes the
    // operator served.
    ASSERT_TRUE(edi->AcceptDoc(true, packet)) << edi->LastErrorMessage.toStdString();
    auto posts = api.requestsTo("POST", "documents/add-signature");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(BodyOf(posts[0])["docId"], "doc-7");
    EXPECT_TRUE(shop.signsDetached(QByteArray::fromStdString(BodyOf(posts[0])["signature"]), servedUPD()));

    // What the user saw is not what the operator now holds: nothing is signed.
    packet.Content += "<!-- изменено -->";
    EXPECT_FALSE(edi->AcceptDoc(true, packet));
    EXPECT_TRUE(edi->LastErrorMessage.startsWith("Документ на сервере оператора отличается"));
    // A packet whose content was never loaded must not be signed either: empty text differs from
    // what the operator holds.
    TEDIPacket unseen;
    unseen.id = "doc-7";
    EXPECT_FALSE(edi->AcceptDoc(true, unseen));
    EXPECT_EQ(api.signatures(), 1);

    // The packet still carries the altered text, yet a refusal goes through: it signs nothing, so
    // the comparison with the operator's copy does not hold it back.
    ASSERT_TRUE(edi->AcceptDoc(false, packet));
    const auto asks = api.requestsTo("POST", "documents/request-clarification");
    ASSERT_EQ(asks.size(), 1);
    EXPECT_EQ(BodyOf(asks[0]), (json{{"docId", "doc-7"}, {"comment", "Отказ от получения документа"}}));
    EXPECT_EQ(api.signatures(), 1);
    // A clarification the operator refuses is no clarification sent.
    api.on("POST", "documents/request-clarification", JsonReply(stated("запрещено")));
    EXPECT_FALSE(edi->SendRequestCorrectionDoc(packet, "Пересорт"));
    EXPECT_EQ(edi->LastErrorMessage, "запрещено");
}

TEST_F(EDIPotokTest, ThePassOfWaitingDocumentsSignsReceiptsOnly)
{
    const QByteArray served = servedUPD().toBase64();
    // Here the result is the array itself, with no "data" object around it as in the documents
    // list.
    api.on("GET", "documents/for-signing",
           JsonReply(ok(json::array({{{"docId", "upd-1"}, {"docTypeId", 8}, {"content", served.toStdString()}},
                                     {{"docId", "rc-1"}, {"docTypeId", 3}, {"content", served.toStdString()}}}))));
    edi->token = "t";
    TEDIPacketList list;
    ASSERT_TRUE(edi->GetUnsignedEvents(edtIncomming, list));
    ASSERT_EQ(list.size(), 2u);
    // Content from this route stays in Base64, unlike GetIncomingDocs, which decodes it to text.
    EXPECT_EQ(list[0]->Content, QString::fromLatin1(served));
    EXPECT_EQ(list[0]->Documents.front()->DocType, UPD_500);
    EXPECT_EQ(api.requestsTo("GET", "documents/for-signing")[0].queryValue("req-duplex-sign"), "true");
    // Type 3 reads as DP_IZVPOL and is signed; the UPD beside it is passed over and the call still
    // succeeds. Acceptance of a UPD stays with AcceptDoc.
    EXPECT_TRUE(edi->SendAcceptUnsignedEvents(list));
    const auto posts = api.requestsTo("POST", "documents/add-signature");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(BodyOf(posts[0])["docId"], "rc-1");
    EXPECT_TRUE(shop.signsDetached(QByteArray::fromStdString(BodyOf(posts[0])["signature"]), servedUPD()));
}

TEST_F(EDIPotokTest, SendTTNSignsTheWindows1251BytesItSends)
{
    edi->token = "t";
    TRestDoc doc;
    doc.TTNNumber = "Т-15";
    doc.TTNDate = QDateTime(QDate(2024, 3, 4), QTime(0, 0));
    doc.DocDate = doc.TTNDate;
    doc.supplier.INN = PartnerINN;
    // 2.5 at 99.9 makes the 249.75 expected as sumAll below.
    addRow(doc, "Молоко «Ёж»", 2.5, "99.9");
    ASSERT_TRUE(edi->SendTTN(doc)) << edi->LastErrorMessage.toStdString();
    const auto sent = api.requestsTo("POST", "documents/send");
    ASSERT_EQ(sent.size(), 1);
    const json body = BodyOf(sent[0]);
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    // The order is compared, not just the set of keys; this works because the ordered json type
    // keeps them as received.
    EXPECT_EQ(keys, (std::vector<std::string>{"to", "docType", "content", "signature", "fileName", "docAttrs"}));
    // The document names the supplier only by INN; cl-2 is the id returned by the clients lookup.
    EXPECT_EQ(body["to"], "cl-2");
    EXPECT_EQ(body["docType"], 1);
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(body["content"]));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    EXPECT_TRUE(TCp1251Codec::Decode(bytes).contains("Молоко «Ёж»"));
    EXPECT_EQ(shop.enclosed(QByteArray::fromStdString(body["signature"])), bytes);
    EXPECT_TRUE(QString::fromStdString(body["fileName"]).startsWith("ON_NSCHFDOPPRMARK_"));
    EXPECT_TRUE(QString::fromStdString(body["fileName"]).endsWith(".xml"));
    EXPECT_EQ(body["docAttrs"], (json{{"docName", "УПД"}, {"docNumber", "Т-15"}, {"docDate", "04.03.2024"},
                                      {"sumAll", "249.75"}, {"sumNds", "0"}, {"isNds", false},
                                      {"isSignRequested", true}}));

    // An unknown partner is thrown as an exception, not returned as false, because no document was
    // sent that the operator could refuse.
    doc.supplier.INN = "9999999999";
    try {
        edi->SendTTN(doc);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Не найден партнер в справочнике оператора: 9999999999");
    }
    TEDIUserInfo stranger;
    stranger.inn = "9999999999";
    try {
        edi->RegisterNewUser(stranger);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Ваша организация не зарегистрирована в ЭДО.Поток. Пройдите регисрацию в личном "
                               "кабинете оператора");
    }
    // Registration amounts to finding the INN among the operator's clients: the own one is there,
    // the stranger's above was not.
    TEDIUserInfo mine;
    mine.inn = OwnINN;
    EXPECT_TRUE(edi->RegisterNewUser(mine));
}

TEST_F(EDIPotokTest, ALostOrGarbledAnswerToAWriteIsUnknownAndTheTimeOutHolds)
{
    edi->token = "t";
    TEDIRequestDocsFilter filter;
    filter.DocumentID = "doc-7";
    TEDIPacketList list;
    ASSERT_TRUE(edi->GetIncomingDocs(filter, list));
    // After any of these faults the operator may or may not have recorded the signature, so the
    // client must throw instead of returning false, which would read as a refusal.
    for (const Fault f : {Fault::Dropped, Fault::Cut, Fault::NotJson, Fault::ServerError}) {
        api.on("POST", "documents/add-signature", editest::Faulty(f, JsonReply(ok()), ""));
        EXPECT_THROW(edi->AcceptDoc(true, *list[0]), TNetError) << int(f);
    }
    api.on("POST", "documents/add-signature", JsonReply({{"result", "?"}}));   // no status: not an answer
    EXPECT_THROW(edi->AcceptDoc(true, *list[0]), TNetError);
    api.on("POST", "documents/add-signature", JsonReply(stated("подпись отклонена")));
    EXPECT_FALSE(edi->AcceptDoc(true, *list[0]));
    EXPECT_EQ(edi->LastErrorMessage, "подпись отклонена");

    // The answer is held for 3000 ms and the limit below is 2500 ms, so a client that waits for
    // the reply fails the test even if it throws afterwards.
    kit::HttpReply slow = JsonReply(ok({{"data", json::array()}}));
    slow.delayMs = 3000;
    api.on("GET", "documents", slow);
    edi->rest->SetTimeouts(1000, 500);
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(edi->GetIncomingDocs(TEDIRequestDocsFilter(), list), TNetError);
    EXPECT_LT(timer.elapsed(), 2500);
}

TEST_F(EDIPotokTest, AGarbledListIsUnknownAndAFailedPageFailsTheList)
{
    edi->token = "t";
    TEDIPacketList list;
    // Three ways to be unreadable under HTTP 200: not JSON, data that is an object instead of an
    // array, and a record whose docTypeId is an array.
    for (const QByteArray &body : {QByteArray("<html/>"), QByteArray("{\"result\":{\"data\":{}}}"),
                                  QByteArray("{\"result\":{\"data\":[{\"docTypeId\":[1]}]}}")}) {
        api.on("GET", "documents", kit::HttpReply(200, body, "application/json"));
        EXPECT_THROW(edi->GetIncomingDocs(TEDIRequestDocsFilter(), list), TNetError) << body.constData();
    }
    json full = json::array();
    for (int i = 0; i < 100; ++i)
        full.push_back(listItem(i));
    // The full first page forces a second request, which is refused. The call returns false but
    // the 100 packets already read stay in the list, so a caller must go by the result and not by
    // the list's size.
    api.server.onSequence("GET", "/api/edo/v1/documents", {JsonReply(ok({{"data", full}})), JsonReply(stated("сбой"))});
    list.clear();
    EXPECT_FALSE(edi->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    EXPECT_EQ(list.size(), 100u);
    EXPECT_EQ(edi->LastErrorMessage, "сбой");
}

// ---- seeded fault trial: only a stated refusal is a refusal

TEST_F(EDIPotokTest, FaultTrialOfSending)
{
    const unsigned seed = editest::FaultSeed();
    // Puts the seed into each failure message, so a failing run can be repeated with the same
    // faults.
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    edi->token = "t";
    int accepted = 0, refused = 0, unknown = 0;
    for (int i = 0; i < 20; ++i) {
        // The remainder runs from 0 to Count - 1, so Count itself is not drawn. This needs the
        // enumerators to stay contiguous from zero.
        const Fault f = Fault(rng() % int(Fault::Count));
        api.on("POST", "documents/send", editest::Faulty(f, JsonReply(ok({{"docId", "out-" + std::to_string(i)}})),
                                                         QByteArray::fromStdString(stated("отказ").dump())));
        TRestDoc doc;
        doc.TTNNumber = QString::number(i);
        doc.TTNDate = QDateTime(QDate(2024, 3, 4), QTime(0, 0));
        doc.supplier.INN = PartnerINN;
        addRow(doc, "Т", 1, "1");
        try {
            const bool sent = edi->SendTTN(doc);
            // Returning at all is allowed for two outcomes only: None must give true and Refused
            // false. Any other fault has to end in the catch below.
            EXPECT_EQ(sent, f == Fault::None) << "step " << i;
            EXPECT_TRUE(f == Fault::None || f == Fault::Refused) << "step " << i << ": a lost answer read as an answer";
            if (f == Fault::Refused) {
                EXPECT_EQ(edi->LastErrorMessage, "отказ");
            }
            sent ? ++accepted : ++refused;
        } catch (const TNetError &) {
            EXPECT_TRUE(f != Fault::None && f != Fault::Refused) << "step " << i << ": a stated answer read as unknown";
            ++unknown;
        }
    }
    // The totals are printed and not asserted, because the mix of faults depends on the seed.
    std::printf("Potok fault trial (seed %u): %d accepted, %d refused, %d unknown\n", seed, accepted, refused, unknown);
}

// ---- one whole road: list, store, parse, accept

class EDIPotokRoadTest : public kit::DBFixture {
protected:
    // Settings are saved before the base fixture starts and restored after it has shut down. When
    // the base skips or fails, shop and api stay null; TearDown still runs, and resetting null
    // pointers does nothing.
    void SetUp() override
    {
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        shop = std::make_unique<editest::SigningShop>(OwnINN);
        api = std::make_unique<PotokOperator>(*shop);
        TCurlHandle::SetTestTrustedCertificate(api->server.certificatePem());
        Options->SetEDIPotokApiURL(api->apiUrl());
        Options->SetEDIOperator(opPotok);
    }
    void TearDown() override
    {
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        // api goes before shop because its handlers use the shop by reference.
        api.reset();
        shop.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }
    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<editest::SigningShop> shop;
    std::unique_ptr<PotokOperator> api;
};

TEST_P(EDIPotokRoadTest, ListStoreParseAccept)
{
    json item = listItem(1, 8);
    item["docStateId"] = 22;
    item["edoIdFrom"] = "cl-2";
    api->on("GET", "documents", JsonReply(ok({{"data", json::array({item})}})));
    // The client comes from the factory, by the operator chosen in the options. No token is
    // preset, so this road includes the real login.
    auto edi = CreateEDIOperator(Options->EDIOperator());
    ASSERT_NE(dynamic_cast<TEDIPotok *>(edi.get()), nullptr);
    TEDIPacketList list;
    ASSERT_TRUE(edi->GetIncomingDocs(TEDIRequestDocsFilter(), list));
    ASSERT_EQ(list.size(), 1u);
    TDBKassaDataModule kassa;   // the partners' table
    kassa.ConnectDB(true);
    TEDIDBDataModule db;
    db.ConnnectDB(true);
    ASSERT_TRUE(db.SavePacketList(list));
    TEDIPacket stored;
    // Works from the stored copy from here on, not from the packet in memory, so a field lost in
    // the database would show up below.
    ASSERT_TRUE(db.LoadPacket(list[0]->Cod, stored));
    ASSERT_TRUE(stored.CanAccept());
    TRestDoc waybill;
    ASSERT_TRUE(edi->ParseTTN(stored, waybill));
    EXPECT_EQ(waybill.TTNNumber, "77");
    EXPECT_EQ(waybill.supplier.INN, PartnerINN);
    ASSERT_EQ(waybill.Rows.size(), 1u);
    // 3 at 400, computed from the parsed row; the list item carried no sum that could have
    // supplied it.
    EXPECT_EQ(waybill.Summa(), Currency::fromString("1200"));
    // AcceptDoc compares the packet's text with the operator's copy, so success also shows that
    // the content came through the database unchanged.
    ASSERT_TRUE(edi->AcceptDoc(true, stored)) << edi->LastErrorMessage.toStdString();
    const auto posts = api->requestsTo("POST", "documents/add-signature");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(shop->signsDetached(QByteArray::fromStdString(BodyOf(posts[0])["signature"]), servedUPD()));
}

TEST_P(EDIPotokRoadTest, ThePassSignsWaitingReceiptsButNeverAWholeDocument)
{
    const std::string served = servedUPD().toBase64().toStdString();
    // The listed document is of unknown kind and brings no content; it provides the one row
    // counted in EDIPackets below.
    api->on("GET", "documents", JsonReply(ok({{"data", json::array({listItem(1)})}})));
    api->on("GET", "documents/for-signing",
            JsonReply(ok(json::array({{{"docId", "upd-1"}, {"docTypeId", 8}, {"content", served}},
                                      {{"docId", "rc-1"}, {"docTypeId", 3}, {"content", served}}}))));
    TDBKassaDataModule kassa;
    kassa.ConnectDB(true);
    TEDIDBDataModule db;
    db.ConnnectDB(true);
    Options->SetAutoSignReceipts(true);
    // The pass builds its own client from Options, which is why there is no edi object here. An
    // empty string means it finished without an error.
    EXPECT_EQ(RunEDIPass(20000), QString());
    // Only the listed document is stored; the two from for-signing are not saved as packets.
    EXPECT_EQ(db.EDIDatabase.query("select count(*) from EDIPackets").scalar().toInt(), 1);
    const auto posts = api->requestsTo("POST", "documents/add-signature");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(BodyOf(posts[0])["docId"], "rc-1");
    EXPECT_TRUE(shop->signsDetached(QByteArray::fromStdString(BodyOf(posts[0])["signature"]), servedUPD()));
}

MIRVALT_DB_TEST_SUITE(EDIPotokRoadTest);
