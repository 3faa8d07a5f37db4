#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/log.h"
#include "core/net/curlhandle.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "crpt/certstoreservice.h"
#include "crpt/crptdoc.h"
#include "crpt/crptmark.h"
#include "crpt/crptupdatethread.h"
#include "crpt/markservice.h"
#include "kit/httpstandincerts.h"
#include "kit/httpstandincrpt.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>

namespace {

using json = nlohmann::ordered_json;

// The signing certificate is issued for this INN, so it is what the service must report as its own
// in lists and documents.
const QString OwnINN = QStringLiteral("7701234567");

// The start number lets pages overlap: marksPage(678) ends with cis-677 and marksPage(5, 677)
// begins with it. The marks share one date, so just the code tells them apart.
QByteArray marksPage(int count, int from = 0)
{
    json results = json::array();
    for (int i = from; i < from + count; ++i)
        results.push_back({{"cis", "cis-" + std::to_string(i)},
                           {"emissionDate", "2024-03-05T14:30:00.000Z"},
                           {"status", "INTRODUCED"}});
    return QByteArray::fromStdString(json{{"results", results}}.dump());
}

kit::HttpReply jsonReply(const QByteArray &body, int status = 200)
{
    return kit::HttpReply(status, body, "application/json");
}

class MarkServiceTest : public testing::Test {
protected:
    // The order matters: the connection definition has to exist before the module connects, and
    // the certificate is selected before CertService is published. A failed assertion here makes
    // GoogleTest skip the test body but still run TearDown.
    void SetUp() override
    {
        TCurlHandle::SetTestTrustedCertificate(api.certificatePem());
        db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-CRPT"),
                                           db::ConnectionDef::sqlite(home.filePath(QStringLiteral("MarkDB.db"))));
        Options->itsPGSQL = false;
        // A temporary module creates the tables and is gone at the end of the statement; the
        // tables stay in the file for the service's own module.
        TCRPTDBDataModule().ConnnectDB(true);
        Options->SetCRPTApiURL(api.apiUrl());
        Options->SetCRPTTimeout(5000);
        kit::CertificateSubject subject;
        subject.innLE = OwnINN;
        cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), subject);
        certs = std::make_unique<TCertStoreService>(store.path());
        ASSERT_TRUE(certs->SelectSertificate(cert.serialHex));
        CertService = certs.get();
        service = std::make_unique<TMarkService>();
        service->Group = QStringLiteral("milk");
        MarkService = service.get();
        // The observer captures the fixture and may be called from the download thread, hence the
        // mutex around the list.
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            QMutexLocker lock(&logMutex);
            logged << tag + u' ' + message;
        });
    }
    // The observer goes first, so that no message reaches a fixture being taken down. The globals
    // are cleared before the objects behind them are destroyed, and the connection definitions go
    // after the service that uses them.
    void TearDown() override
    {
        SetLogObserver(nullptr);
        MarkService = nullptr;
        CertService = nullptr;
        service.reset();
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        db::ConnectionDefs::instance().clear();
    }
    // Hands out a copy taken under the lock, so the caller can walk through it while further
    // messages arrive.
    QStringList logLines()
    {
        QMutexLocker lock(&logMutex);
        return logged;
    }
    // The document date has 5 milliseconds and the primary document's date has none, so .005Z and
    // .000Z in the expected texts show which date went where. The INN is left for the test to set
    // where a type needs it.
    std::unique_ptr<TCRPTDoc> docWith(TCRPTDocType type, QStringList codes)
    {
        auto d = std::make_unique<TCRPTDoc>();
        d->DocType = type;
        d->DocNumber = QStringLiteral("42");
        d->DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0, 5));
        d->PrimaryDocumentDate = QDateTime(QDate(2024, 3, 4), QTime(10, 0));
        d->PrimaryDocumentNumber = QStringLiteral("ПД-1");
        for (const QString &c : codes) {
            auto m = std::make_unique<TCRPTMark>();
            m->fcis = c;
            d->Marks.Add(std::move(m));
        }
        return d;
    }

    kit::SettingsScope settings;
    kit::TempDir home;
    kit::TempDir store;
    kit::CrptStandIn api;
    kit::SigningCertificate cert;
    std::unique_ptr<TCertStoreService> certs;
    std::unique_ptr<TMarkService> service;
    QMutex logMutex;
    QStringList logged;
};

} // namespace

TEST_F(MarkServiceTest, TokenFromASignedChallengeAndNeverInTheLog)
{
    // The test does not ask for a token itself: the first list request has to fetch one on the
    // way.
    api.on("GET", "v3/facade/doc/listV2", jsonReply(R"({"results":[]})"));
    TCRPTDocList list;
    ASSERT_TRUE(service->GetDocList(TCRPTRequestDocsFilter(), list));
    const auto posts = api.requestsTo("POST", "v3/auth/cert/");
    ASSERT_EQ(posts.size(), 1);
    const QByteArray body = posts[0].body;
    // The raw text is compared because the parsed object would not show that uuid comes before
    // data. The uuid must be the one handed out with the challenge.
    EXPECT_TRUE(body.startsWith("{\"uuid\":\"" + api.challengeUuid + "\",\"data\":\"")) << body.toStdString();
    const json j = json::parse(body.toStdString());
    QByteArray enclosed;
    QString why;
    // No content is passed to the verifier, so the signature must carry it; what comes out has to
    // be the challenge data byte for byte.
    ASSERT_TRUE(kit::VerifyCmsSignature(QByteArray::fromStdString(j["data"].get<std::string>()), cert.certPem, nullptr,
                                        &enclosed, &why))
        << why.toStdString();
    EXPECT_EQ(enclosed, api.challengeData);
    const auto lists = api.requestsTo("GET", "v3/facade/doc/listV2");
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].header("Authorization"), "Bearer token-1");
    const QString signature = QString::fromStdString(j["data"].get<std::string>());
    // The beginning of the signature is searched for, not the whole, so a line holding it in
    // shortened form is noticed too.
    for (const QString &line : logLines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("token-1"))) << line.toStdString();
        EXPECT_FALSE(line.contains(signature.left(60))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Bearer"))) << line.toStdString();
    }
}

TEST_F(MarkServiceTest, ATokenFailureSaysSo)
{
    // The failure lies in the step before the list request and is raised as an exception, with the
    // reply's text put directly after the colon. An HTTP error on the list itself makes GetDocList
    // return false instead.
    api.on("GET", "v3/auth/cert/key", kit::HttpReply(403, "нет доступа"));
    TCRPTDocList list;
    try {
        service->GetDocList(TCRPTRequestDocsFilter(), list);
        FAIL() << "no error";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Ошибка получения токена авторизации:нет доступа"));
    }
}

TEST_F(MarkServiceTest, A401RenewsTheTokenOnceAndRepeatsTheSameRequest)
{
    // The first list request is made with token-1 and gets 401. The service must then fetch
    // token-2 and send the same query again, so the caller sees just the success.
    api.onSequence("GET", "v3/facade/doc/listV2",
                   {kit::HttpReply(401, "expired"), jsonReply(R"({"results":[]})")});
    TCRPTRequestDocsFilter filter;
    filter.number = QStringLiteral("abc");
    TCRPTDocList list;
    ASSERT_TRUE(service->GetDocList(filter, list));
    EXPECT_EQ(api.tokensIssued(), 2);
    const auto lists = api.requestsTo("GET", "v3/facade/doc/listV2");
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].query, lists[1].query);
    EXPECT_EQ(lists[1].header("Authorization"), "Bearer token-2");

}

TEST_F(MarkServiceTest, ASecond401IsAFailureNotALoop)
{
    // This reply stays in force for every list request. The service tries with two tokens and then
    // gives up, which makes two requests, and the body of the refusal becomes LastErrorMessage.
    api.on("GET", "v3/facade/doc/listV2", kit::HttpReply(401, "still expired"));
    TCRPTDocList list;
    EXPECT_FALSE(service->GetDocList(TCRPTRequestDocsFilter(), list));
    EXPECT_EQ(service->LastErrorMessage, QStringLiteral("still expired"));
    EXPECT_EQ(api.tokensIssued(), 2);
    EXPECT_EQ(api.requestsTo("GET", "v3/facade/doc/listV2").size(), 2);
}

TEST_F(MarkServiceTest, AChangeOfCertificateAsksForANewToken)
{
    api.on("GET", "v3/facade/doc/listV2", jsonReply(R"({"results":[]})"));
    TCRPTDocList list;
    service->GetDocList(TCRPTRequestDocsFilter(), list);
    service->GetDocList(TCRPTRequestDocsFilter(), list);
    // Two calls in a row share one token.
    EXPECT_EQ(api.tokensIssued(), 1);
    // Selecting a certificate drops the token even when it is the same certificate, since a token
    // belongs to the signature it was issued for. A new one is not fetched here but by the next
    // request.
    EXPECT_TRUE(service->SelectSertificate(cert.serialHex));
    EXPECT_FALSE(service->HasToken());
    service->GetDocList(TCRPTRequestDocsFilter(), list);
    EXPECT_EQ(api.tokensIssued(), 2);
}

TEST_F(MarkServiceTest, MarkListFirstPage)
{
    // The reply holds more marks than the limit of 50 asks for; they are all taken and no second
    // request follows.
    api.on("GET", "v3/facade/identifytools/listV2", jsonReply(marksPage(677)));
    TRequestMarkFilter filter;
    filter.pg = QStringLiteral("milk");
    TCRPTMarkList list;
    ASSERT_TRUE(service->GetMarkList(filter, list));
    EXPECT_EQ(list.Count(), 677);
    EXPECT_EQ(list[0]->Status, msINTRODUCED);
    const auto pages = api.requestsTo("GET", "v3/facade/identifytools/listV2");
    ASSERT_EQ(pages.size(), 1);
    const auto &r = pages[0];
    EXPECT_EQ(r.queryValue("order"), "ASC");
    EXPECT_EQ(r.queryValue("orderColumn"), "emd");
    EXPECT_EQ(r.queryValue("limit"), "50");
    EXPECT_EQ(r.queryValue("cache"), "false");
    EXPECT_EQ(r.queryValue("pg"), "milk");
    // Without a stored position the first page must not carry a direction.
    EXPECT_TRUE(r.queryValue("pageDir").isEmpty());
}

TEST_F(MarkServiceTest, MarkListGoesOnAfterAFullPage)
{
    // 678 marks arrive against a limit of 2000, so the second request asks for the remaining 2000
    // - 678 = 1322 and names the last mark, cis-677, with its date as the place to go on from. The
    // second page starts with that mark again and the list refuses the duplicate: 678 + 5 - 1 =
    // 682.
    api.onSequence("GET", "v3/facade/identifytools/listV2",
                   {jsonReply(marksPage(678)), jsonReply(marksPage(5, 677))});
    TRequestMarkFilter filter;
    filter.limit = 2000;
    TCRPTMarkList list;
    ASSERT_TRUE(service->GetMarkList(filter, list));
    const auto pages = api.requestsTo("GET", "v3/facade/identifytools/listV2");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].queryValue("limit"), "2000");
    EXPECT_EQ(pages[1].queryValue("limit"), "1322");
    EXPECT_EQ(pages[1].queryValue("pageDir"), "NEXT");
    EXPECT_EQ(pages[1].queryValue("orderedColumnValue"), "2024-03-05T14:30:00.000Z");
    EXPECT_EQ(pages[1].queryValue("uit"), "cis-677");
    EXPECT_EQ(list.Count(), 682);   // cis-677 came twice
}

TEST_F(MarkServiceTest, MarkListFromAStoredPosition)
{
    api.on("GET", "v3/facade/identifytools/listV2", jsonReply(marksPage(3)));
    TRequestMarkFilter filter;
    // A position given by the caller puts the same three parameters into the very first request
    // that paging puts into later ones.
    filter.uit = QStringLiteral("cis-last");
    filter.orderedColumnValue = QDateTime(QDate(2024, 3, 5), QTime(14, 30), QTimeZone::utc());
    TCRPTMarkList list;
    service->GetMarkList(filter, list);
    // value(0) gives an empty request when none was recorded, so the comparisons fail instead of
    // reading past the end.
    const auto r = api.requestsTo("GET", "v3/facade/identifytools/listV2").value(0);
    EXPECT_EQ(r.queryValue("uit"), "cis-last");
    EXPECT_EQ(r.queryValue("pageDir"), "NEXT");
    EXPECT_EQ(r.queryValue("orderedColumnValue"), "2024-03-05T14:30:00.000Z");
}

TEST_F(MarkServiceTest, ListAnswersThatAreNoLists)
{
    // The raises flag separates two kinds of failure: an HTTP error status gives false with the
    // body as the message, while a success status with an unusable body, or a broken connection,
    // throws.
    struct Case {
        const char *name;
        kit::HttpReply reply;
        bool raises;
    };
    // The body would be a valid empty list, so the failure in this case can come just from the
    // dropped connection.
    kit::HttpReply dropped(200, R"({"results":[]})", "application/json");
    dropped.dropConnection = true;
    const Case cases[] = {
        {"500 with a body", kit::HttpReply(500, "внутренняя ошибка"), false},
        {"not JSON", jsonReply("<html>oops</html>"), true},
        {"results not an array", jsonReply(R"({"results":{"a":1}})"), true},
        {"results missing", jsonReply(R"({"total":0})"), true},
        {"dropped connection", dropped, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        api.on("GET", "v3/facade/doc/listV2", c.reply);
        TCRPTDocList list;
        if (c.raises) {
            EXPECT_ANY_THROW(service->GetDocList(TCRPTRequestDocsFilter(), list));
        } else {
            EXPECT_FALSE(service->GetDocList(TCRPTRequestDocsFilter(), list));
            EXPECT_EQ(service->LastErrorMessage, QStringLiteral("внутренняя ошибка"));
        }
        // Whichever way the call fails, nothing may have been added to the caller's list.
        EXPECT_TRUE(list.isEmpty());
    }
}

TEST_F(MarkServiceTest, DocListFillsTheOwnersINN)
{
    // The reply names no INN, so the one in the list must come from the selected certificate. The
    // second entry has a type and a status unknown to the tables and must still be listed.
    api.on("GET", "v3/facade/doc/listV2",
           jsonReply(R"({"results":[{"number":"d1","type":"LP_INTRODUCE_OST","status":"CHECKED_OK"},
                                    {"number":"d2","type":"NEW_KIND","status":"NEW_STATUS"}]})"));
    TCRPTRequestDocsFilter filter;
    filter.pg = QStringLiteral("milk");
    filter.documentType = LP_RETURN;
    TCRPTDocList list;
    ASSERT_TRUE(service->GetDocList(filter, list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->INN, OwnINN);
    EXPECT_EQ(list[0]->DocStatus, dsCHECKED_OK);
    EXPECT_EQ(list[1]->DocType, cdtAll);
    const auto r = api.requestsTo("GET", "v3/facade/doc/listV2").value(0);
    EXPECT_EQ(r.queryValue("order"), "DESC");
    EXPECT_EQ(r.queryValue("orderColumn"), "docDate");
    EXPECT_EQ(r.queryValue("documentType"), "LP_RETURN");
    EXPECT_EQ(r.queryValue("limit"), "50");
    // A filter field left at its default is not sent at all, rather than sent with an empty or
    // catch-all value.
    EXPECT_TRUE(r.queryValue("documentStatus").isEmpty());
}

TEST_F(MarkServiceTest, APeerOfAnotherAuthorityIsRefused)
{
    kit::CrptStandIn stranger;
    TCurlHandle::SetTestTrustedCertificate(stranger.certificatePem());
    TCRPTDocList list;
    EXPECT_THROW(service->GetDocList(TCRPTRequestDocsFilter(), list), TNetError);
    EXPECT_EQ(api.server().requestCount(), 0);
}

TEST_F(MarkServiceTest, MarkInfoAndDocumentBody)
{
    // The date comes as Unix seconds here, unlike the ISO text in the mark lists, so this call has
    // to read it in the other mode.
    api.on("POST", "v4/facade/cis/cis_list",
           jsonReply(R"({"cis":"0104","emissionDate":1709649000,"status":"APPLIED"})"));
    std::unique_ptr<TCRPTMark> mark;
    ASSERT_TRUE(service->GetMarkInfo(QStringLiteral("0104"), mark));
    EXPECT_EQ(mark->Status, msAPPLIED);
    EXPECT_EQ(CRPTDateText(mark->femissionDate), QStringLiteral("2024-03-05T14:30:00.000Z"));
    EXPECT_EQ(api.requestsTo("POST", "v4/facade/cis/cis_list").value(0).body, R"({"cises":["0104"]})");
    api.on("GET", "v3/facade/doc/d1/body", jsonReply(R"({ "a" : 1 })"));
    // The preset text shows what GetDoc does to its argument: on success it is replaced by the
    // JSON without its spaces, and on 404 it stays as it was.
    QString text = QStringLiteral("как было");
    ASSERT_TRUE(service->GetDoc(QStringLiteral("d1"), text));
    EXPECT_EQ(text, QStringLiteral(R"({"a":1})"));
    api.on("GET", "v3/facade/doc/d2/body", kit::HttpReply(404, "нет"));
    text = QStringLiteral("как было");
    EXPECT_FALSE(service->GetDoc(QStringLiteral("d2"), text));
    EXPECT_EQ(text, QStringLiteral("как было"));
}

// ---- documents

TEST_F(MarkServiceTest, BuildersWriteTheDocumentsOfTheirTypes)
{
    // The fill function adjusts the document for its type and may be null, in which case the
    // document goes out as docWith made it. The expected text is compared exactly, so the order of
    // keys counts as well.
    struct Case {
        TCRPTDocType type;
        std::function<void(TCRPTDoc &)> fill;
        const char *expected;
    };
    const char *D = "2024-03-05T14:30:00.005Z";
    const char *P = "2024-03-04T10:00:00.000Z";
    (void)D;
    (void)P;
    const Case cases[] = {
        {LP_INTRODUCE_OST, nullptr,
         R"({"trade_participant_inn":"7701234567","products_list":[{"ki":"a\"1"},{"ki":"b2"}]})"},
        {LK_KM_CANCELLATION, [](TCRPTDoc &d) { d.cancellation_reason = KM_LOST; },
         R"({"trade_participant_inn":"7701234567","cancellation_doc_date":"2024-03-05T14:30:00.005Z","cancellation_doc_number":"42","cancellation_reason":"KM_LOST","km_list":[{"uit":"a\"1","cancellation_reason":"KM_LOST"},{"uit":"b2","cancellation_reason":"KM_LOST"}]})"},
        {LK_APPLIED_KM_CANCELLATION, nullptr,
         R"({"trade_participant_inn":"7701234567","cancellation_doc_date":"2024-03-05T14:30:00.005Z","cancellation_doc_number":"42","cancellation_reason":"KM_SPOILED","km_list":[{"uit":"a\"1","cancellation_reason":"KM_SPOILED"},{"uit":"b2","cancellation_reason":"KM_SPOILED"}]})"},
        {OST_DESCRIPTION,
         [](TCRPTDoc &d) {
             // Just the first mark is filled, so the second product shows the defaults: empty
             // strings, PRODUCED_IN_RF and MALE.
             d.Marks[0]->brand = QStringLiteral("Ромашка");
             d.Marks[0]->tnved_code = QStringLiteral("6403");
             d.Marks[0]->ReleaseMethod = rmIMPORTED_INTO_RF;
             d.Marks[0]->product_gender = pgUNISEX;
         },
         R"({"trade_participant_inn":"7701234567","products_list":[{"brand":"Ромашка","tnved_code_2":"6403","release_method":"IMPORTED_INTO_RF","product_gender":"UNISEX"},{"brand":"","tnved_code_2":"","release_method":"PRODUCED_IN_RF","product_gender":"MALE"}]})"},
        {LK_RECEIPT, [](TCRPTDoc &d) { d.WithdrawalType = DAMAGE_LOSS; d.PrimaryDocumentType = pdtOTHER; },
         R"({"inn":"7701234567","action":"DAMAGE_LOSS","action_date":"2024-03-05T14:30:00.005Z","document_number":"ПД-1","document_date":"2024-03-04T10:00:00.000Z","document_type":"OTHER","order_number":"42","orderDate":"2024-03-05T14:30:00.005Z","products":[{"cis":"a\"1"},{"cis":"b2"}]})"},
        {LP_SHIP_GOODS, [](TCRPTDoc &d) { d.INN = QStringLiteral("7800000002"); },
         R"({"owner_inn":"7701234567","sender_inn":"7701234567","receiver_inn":"7800000002","to_not_participant":false,"withdrawal_from_turnover":false,"document_num":"ПД-1","document_date":"2024-03-04T10:00:00.000Z","document_type":"RECEIPT","order_number":"42","orderDate":"2024-03-05T14:30:00.005Z","turnover_type":"SELLING","transfer_date":"2024-03-05T14:30:00.005Z","products":[{"uit_code":"a\"1"},{"uit_code":"b2"}]})"},
        {LP_SHIP_RECEIPT,
         [](TCRPTDoc &d) {
             d.INN = QStringLiteral("7800000002");
             // This flag adds withdrawal_type and withdrawal_date to the text; the LP_SHIP_GOODS
             // case leaves it false and has neither. The document's INN is the receiver here,
             // while owner and sender are the service's own INN.
             d.withdrawal_from_turnover = true;
             d.WithdrawalType = EEC_EXPORT;
         },
         R"({"owner_inn":"7701234567","sender_inn":"7701234567","receiver_inn":"7800000002","to_not_participant":false,"withdrawal_from_turnover":true,"document_num":"ПД-1","document_date":"2024-03-04T10:00:00.000Z","document_type":"RECEIPT","order_number":"42","orderDate":"2024-03-05T14:30:00.005Z","turnover_type":"SELLING","transfer_date":"2024-03-05T14:30:00.005Z","withdrawal_type":"EEC_EXPORT","withdrawal_date":"2024-03-05T14:30:00.005Z","products":[{"uit_code":"a\"1"},{"uit_code":"b2"}]})"},
        {LP_RETURN, [](TCRPTDoc &d) { d.ReturnType = rtREMOTE_SALE_RETURN; },
         R"({"trade_participant_inn":"7701234567","primary_document_number":"ПД-1","primary_document_date":"2024-03-04T10:00:00.000Z","primary_document_type":"RECEIPT","paid":true,"return_type":"REMOTE_SALE_RETURN","products_list":[{"ki":"a\"1","paid":true},{"ki":"b2","paid":true}]})"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(TCRPTDocTypeID[c.type]);
        // The first code contains a quote, which has to appear escaped in the JSON.
        auto d = docWith(c.type, {QStringLiteral("a\"1"), QStringLiteral("b2")});
        if (c.fill)
            c.fill(*d);
        // The text is first checked on its own, without a request; the same document is then sent
        // and the request must carry that text.
        EXPECT_EQ(TMarkService::DocumentText(*d, c.type, OwnINN), QString::fromUtf8(c.expected));

        // The number is raised before use, so the first case gets doc-1. A different id per case
        // proves that d->ID comes from this reply and not from an earlier one.
        const QByteArray id = "doc-" + QByteArray::number(++n);
        api.on("POST", "v3/lk/documents/create", kit::HttpReply(200, id));
        ASSERT_TRUE(service->SendCRPTDoc(*d)) << service->LastErrorMessage.toStdString();
        EXPECT_EQ(d->ID, QString::fromLatin1(id));
        const auto r = api.requestsTo("POST", "v3/lk/documents/create").last();
        EXPECT_EQ(r.queryValue("pg"), "milk");
        const json body = json::parse(r.body.toStdString());
        // ordered_json keeps the keys in the order they were received, so comparing the vectors
        // checks their sequence and not just their presence.
        std::vector<std::string> keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"pg", "product_document", "document_format", "type", "signature"}));
        EXPECT_EQ(body["pg"], "milk");
        EXPECT_EQ(body["document_format"], "MANUAL");
        EXPECT_EQ(body["type"], TCRPTDocTypeID[c.type]);
        const QString document = QString::fromStdString(body["product_document"].get<std::string>());
        // The document travels as Base64 broken into lines by CRLF. fromBase64 skips characters
        // outside the alphabet by default, so the line breaks do not disturb the decoding below.
        EXPECT_EQ(document, Base64OfText(QString::fromUtf8(c.expected), false));
        EXPECT_TRUE(document.contains(QStringLiteral("\r\n")));
        const QByteArray text = QByteArray::fromBase64(document.toLatin1());
        EXPECT_EQ(text, QByteArray(c.expected));
        QString why;
        // The signature is detached and covers the decoded JSON bytes, not the Base64 text that
        // stands beside it in the body.
        EXPECT_TRUE(kit::VerifyCmsSignature(QByteArray::fromStdString(body["signature"].get<std::string>()),
                                            cert.certPem, &text, nullptr, &why))
            << why.toStdString();
    }
}

TEST_F(MarkServiceTest, NoCodesNothingSent)
{
    // A document without marks is turned down before anything is sent; the count of zero covers
    // the token requests as well.
    auto d = docWith(LP_INTRODUCE_OST, {});
    EXPECT_FALSE(service->LP_INTRODUCE_OST(*d));
    EXPECT_EQ(service->LastErrorMessage,
              QStringLiteral("В документе не заполнены строки. Перейдите к строками и считайте марки"));
    EXPECT_EQ(api.server().requestCount(), 0);
}

TEST_F(MarkServiceTest, ARefusalIsARefusalAndALostAnswerIsUnknown)
{
    // The unknown flag marks replies that leave open whether the document was accepted. A caller
    // needs the difference: sending again after a stated refusal is harmless, but after a lost
    // answer it could create the document twice.
    struct Case {
        const char *name;
        kit::HttpReply reply;
        bool unknown;
    };
    kit::HttpReply dropped(200, "doc-1");
    dropped.dropConnection = true;
    kit::HttpReply cut(200, "doc-123456789");
    // Three bytes, "doc", arrive of a longer id. Such a fragment must not be stored as the
    // document's ID.
    cut.cutAfterBytes = 3;
    const Case cases[] = {
        {"refused", kit::HttpReply(400, "Неверный ИНН"), false},
        {"server error", kit::HttpReply(502, "Bad Gateway"), true},
        {"dropped", dropped, true},
        {"cut", cut, true},
        {"empty", kit::HttpReply(200, ""), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        api.on("POST", "v3/lk/documents/create", c.reply);
        auto d = docWith(LP_INTRODUCE_OST, {QStringLiteral("a")});
        EXPECT_FALSE(service->LP_INTRODUCE_OST(*d));
        EXPECT_EQ(service->LastSendUnknown, c.unknown);
        EXPECT_TRUE(d->ID.isEmpty());
    }
    // The message is that of the last case, the empty body, so this check depends on the order of
    // the table.
    EXPECT_EQ(service->LastErrorMessage, QStringLiteral("ЦРПТ не вернул идентификатор документа"));
}

// ---- the download thread

TEST_F(MarkServiceTest, UpdateThreadStoresTheDocuments)
{
    api.on("GET", "v3/facade/doc/listV2",
           jsonReply(R"({"results":[{"number":"d1","type":"LP_INTRODUCE_OST","status":"CHECKED_OK"},
                                    {"number":"d2","type":"LP_RETURN","status":"IN_PROGRESS"}]})"));
    QStringList progress;
    // The starting text differs from what success reports, so the comparison below shows that the
    // callback really replaced it.
    QString end = QStringLiteral("none");
    bool ended = false;
    auto *thread = new TCRPTUpdateThread;
    // The callbacks are set before start, as the worker may report at once. They have to run on
    // the application's thread, since they touch locals of this test without a lock.
    thread->onWorkProgress = [&](const QString &t) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        progress << t;
    };
    thread->onWorkEnd = [&](const QString &t) {
        end = t;
        ended = true;
    };
    thread->start();
    QElapsedTimer timer;
    timer.start();
    // Callbacks for this thread are delivered by its event loop, so events are processed while the
    // worker runs; merely waiting would leave them undelivered.
    while (!thread->isFinished() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread->wait();
    delete thread;
    ASSERT_TRUE(ended);
    EXPECT_EQ(end, QString());
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Запускаем обмен с ЦРПТ"), QStringLiteral("Запись документов ЦРПТ")}));
    // Both rows are found by the certificate's INN, which the reply did not contain, so it was
    // filled in before the documents were stored.
    db::Query q(service->CRPTDBDataModule.Database, QStringLiteral("select count(*) from CRPTDocs where INN = :INN"));
    q.bind("INN", OwnINN);
    EXPECT_EQ(q.scalar().toInt(), 2);
}

TEST_F(MarkServiceTest, UpdateThreadReportsAFailureAndStoresNothing)
{
    api.on("GET", "v3/facade/doc/listV2", kit::HttpReply(500, "сервис недоступен"));
    QStringList progress;
    QString end;
    // The thread object is on the stack and Qt aborts when a running QThread is destroyed, so the
    // test has to see it finished before leaving the scope.
    TCRPTUpdateThread thread;
    thread.onWorkProgress = [&](const QString &t) { progress << t; };
    thread.onWorkEnd = [&](const QString &t) { end = t; };
    thread.start();
    while (!thread.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread.wait();
    EXPECT_EQ(end, QStringLiteral("сервис недоступен"));
    // Just the first message appears: the failed download ends the work before the step that
    // writes documents. The reply's text goes both to onWorkEnd and to the log under the thread's
    // name.
    EXPECT_EQ(progress, QStringList{QStringLiteral("Запускаем обмен с ЦРПТ")});
    EXPECT_TRUE(logLines().contains(QStringLiteral("TCRPTUpdateThread сервис недоступен")));
    db::Query q(service->CRPTDBDataModule.Database, QStringLiteral("select count(*) from CRPTDocs"));
    EXPECT_EQ(q.scalar().toInt(), 0);
}

// ---- seeded fault trial: only a stated refusal reads as one

TEST_F(MarkServiceTest, FaultTrialOfDocumentSending)
{
    // The seed is random unless the environment variable sets it. It is put into the trace and the
    // printed summary, so a failing sequence can be run again.
    const unsigned seed = qEnvironmentVariableIsSet("MIRVALT_FAULT_SEED")
                              ? qEnvironmentVariableIntValue("MIRVALT_FAULT_SEED")
                              : std::random_device()();
    std::mt19937 rng(seed);
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    int accepted = 0, refused = 0, unknown = 0;
    for (int i = 0; i < 24; ++i) {
        const int fault = int(rng() % 5);
        kit::HttpReply reply(200, "doc-" + QByteArray::number(i));
        // Both flags false stand for a plain refusal, which is why the 400 and 401 cases below set
        // neither. A step is thus expected to be accepted, unknown or refused, but not two of
        // them.
        bool expectUnknown = false, expectAccepted = false;
        switch (fault) {
        case 0: expectAccepted = true; break;
        case 1: reply = kit::HttpReply(400, "отказ"); break;
        case 2: reply.dropConnection = true; expectUnknown = true; break;
        case 3: reply = kit::HttpReply(503, "занят"); expectUnknown = true; break;
        case 4: reply = kit::HttpReply(401, "expired"); break;   // twice: a refusal of the login
        }
        // The reply is replaced on every step, while the service object stays the same, so a step
        // also shows that LastSendUnknown does not linger from the one before.
        api.on("POST", "v3/lk/documents/create", reply);
        auto d = docWith(LP_INTRODUCE_OST, {QStringLiteral("c") + QString::number(i)});
        const bool ok = service->LP_INTRODUCE_OST(*d);
        EXPECT_EQ(ok, expectAccepted) << "step " << i << " fault " << fault;
        EXPECT_EQ(service->LastSendUnknown, expectUnknown) << "step " << i << " fault " << fault;
        if (ok)
            ++accepted;
        else if (service->LastSendUnknown)
            ++unknown;
        else
            ++refused;
    }
    // The split depends on the seed, so it is printed and not checked; the three counts add up to
    // the 24 steps.
    std::printf("CRPT fault trial (seed %u): %d accepted, %d refused, %d unknown\n", seed, accepted, refused, unknown);
}
