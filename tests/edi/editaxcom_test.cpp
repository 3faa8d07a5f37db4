/*
 * Drives a TEDITaxcom client against a scripted HTTP operator and checks both what the client
 * returns and what went over the wire. The shared fixture brings the operator up before the client
 * exists and drops the client first. A test usually stores a document or installs a handler or
 * fault, makes one client call, then reads back the recorded requests, signatures and log. Because
 * requests accumulate, a test that runs a second series clears them first. The last tests need no
 * operator: they cover the parsing of login answers and the choice of client class.
 */
#include "backoffice/restdoc.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "edi/edimain.h"
#include "edi/edioperatorfixture.h"
#include "edi/editaxcom.h"
#include "kit/printers.h"

#include <random>

namespace {

using json = nlohmann::ordered_json;
const QByteArray Docs = "v2/documents";
const QByteArray Flows = "v2/document-flows";

kit::HttpReply jsonReply(const json &j, int status = 200)
{
    return kit::HttpReply(status, QByteArray::fromStdString(j.dump()), "application/json");
}

json flow(const std::string &id, const std::string &status, const std::string &type = "ON_NSCHFDOPPR")
{
    // Each inner pair starts with a string, so nlohmann::json builds an object from this list, not
    // an array of arrays.
    return {{"id", id}, {"created", "2024-03-05T09:15:00.000Z"}, {"status", status}, {"type", type}};
}

} // namespace

class TaxcomTest : public testing::Test, protected EdiOperatorTestBase {
protected:
    void SetUp() override
    {
        setUpOperator(Docs, EdiOperatorStandIn::Login::Certificate);
        // A fatal assertion inside setUpOperator only leaves that helper, so without this check
        // the client would be built on a half-made operator.
        if (HasFatalFailure())
            return;
        client = std::make_unique<TEDITaxcom>();
        fillUser(client->UserInfo);
        client->rest->SetTimeout(5000);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the pointer is still null; reset() accepts
        // that.
        client.reset();
        tearDownOperator();
    }
    std::unique_ptr<TEDITaxcom> client;
};

TEST_F(TaxcomTest, TheCertificateLoginKeepsItsTokenAndTheHeadersCarryItWithoutAScheme)
{
    // Listing a flow of this type also fetches its content, so the document has to exist on the
    // operator.
    api->put("f-1", "<?xml version=\"1.0\"?><Файл/>");
    api->on("GET", Flows, [](const kit::HttpRecord &r) {
        // Page 0 holds one flow and page 1 is empty, which gives the two list requests counted
        // below.
        return jsonReply(r.queryValue("page") == "0" ? json::array({flow("f-1", "DELIVERED")}) : json::array());
    });
    TEDIPacketList list;
    ASSERT_TRUE(client->GetIncomingDocs({}, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->EDIOperator, opTaxcom);

    // One login for the whole series: the token is kept.
    const auto logins = api->requestsTo("POST", "CertificateLogin");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].header("Content-Type"), "application/pkcs7-mime");
    EXPECT_EQ(logins[0].body, api->certificate);
    EXPECT_EQ(logins[0].header("Integrator-Id"), api->integratorId);
    for (const kit::HttpRecord &r : api->requests()) {
        if (r.path.endsWith("CertificateLogin"))
            continue;
        // The header must equal the bare token, so a prefix such as "Bearer " would fail here.
        EXPECT_EQ(r.header("Authorization"), api->lastToken()) << r.path.constData();
    }
    // The integrator rides on the text, stream and file requests.
    EXPECT_EQ(api->requestsTo("GET", Docs + "/f-1/content").value(0).header("Integrator-Id"), api->integratorId);
    EXPECT_FALSE(logText().contains(QString::fromLatin1(api->lastToken())));

    const auto lists = api->requestsTo("GET", Flows);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].queryValue("status"), "SIGNED,AWAIT_PAYMENT,SENDING,DELIVERED,ACCEPTED,SENT,REJECTED");
    EXPECT_EQ(lists[0].queryValue("recipient_id"), "our-gid");
    // The filter is empty, so no lower date bound may reach the operator.
    EXPECT_EQ(lists[0].queryValue("created_after"), "");
    EXPECT_TRUE(logText().contains("status=SIGNED,AWAIT_PAYMENT,SENDING"));
}

TEST_F(TaxcomTest, AFailedLoginKeepsTheAnswersBodyAndTheListRaises)
{
    // Changed on the operator's side only, after the client was set up, so the login no longer
    // matches and is refused.
    api->integratorId = "someone else";
    TEDIPacketList list;
    try {
        client->GetIncomingDocs({}, list);
        // FAIL() records the failure and returns from the test, so the catch below doesn't swallow
        // it.
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        // A fixed prefix followed by the operator's own text from the refused login.
        EXPECT_STREQ(e.what(), "Ошибка авторизации: Сертификат не принят");
    }
    EXPECT_TRUE(client->token.isEmpty());
}

TEST_F(TaxcomTest, PagesGoOnUntilAnEmptyOneAndAFarStartAsksForTheLastMonth)
{
    api->on("GET", Flows, [](const kit::HttpRecord &r) {
        const int page = r.queryValue("page").toInt();
        json out = json::array();
        // Pages 0 and 1 carry one flow each and page 2 is empty: two packets from three requests.
        if (page < 2)
            out.push_back(flow("p" + std::to_string(page), page == 0 ? "AWAIT_PAYMENT" : "SENDING_FAILED", "UNFORMALIZED"));
        return jsonReply(out);
    });
    TEDIRequestDocsFilter filter;
    filter.DateFrom = QDateTime(QDate(2024, 2, 10), QTime(8, 0));
    filter.DateTo = QDateTime(QDate(2024, 5, 9), QTime(8, 0));
    TEDIPacketList list;
    ASSERT_TRUE(client->GetOutgoingDocs(filter, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->DocStatus, edsAwaitPaintment);
    EXPECT_EQ(list[1]->DocStatus, edsDraf);
    const auto lists = api->requestsTo("GET", Flows);
    ASSERT_EQ(lists.size(), 3);
    // 10 February lies more than a month before the test's current time in May, so the start is
    // moved up to one month back, time of day included. The end date is widened to the last
    // millisecond of its day.
    EXPECT_EQ(lists[0].queryValue("created_after"), "2024-04-10T12:30:00.000Z");
    EXPECT_EQ(lists[0].queryValue("created_before"), "2024-05-09T23:59:59.999Z");
    EXPECT_EQ(lists[0].queryValue("sender_id"), "our-gid");

    // A near start is its own day; a failed page ends the series quietly.
    api->http.clearRequests();
    api->on("GET", Flows, [](const kit::HttpRecord &r) {
        if (r.queryValue("page") == "1")
            return kit::HttpReply(500, "сбой", "text/plain");
        return jsonReply(json::array({flow("q", "SIGNED", "UNFORMALIZED")}));
    });
    filter.DateFrom = QDateTime(QDate(2024, 4, 20), QTime(8, 0));
    list.clear();
    // Page 0 gave one packet before page 1 failed with 500; the call still succeeds and keeps that
    // packet.
    EXPECT_TRUE(client->GetIncomingDocs(filter, list));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(api->requestsTo("GET", Flows).value(0).queryValue("created_after"), "2024-04-20T00:00:00.000Z");
}

class TaxcomAcceptTest : public TaxcomTest {
protected:
    // Stores the document under the packet's own id, so the client can fetch what it is about to
    // accept or refuse. The caller must hold the result for as long as the client uses it.
    std::unique_ptr<TEDIPacket> packet(TEDIDocType type)
    {
        auto p = std::make_unique<TEDIPacket>();
        p->id = "f-1";
        p->DocType = type;
        p->EDIOperator = opTaxcom;
        api->put("f-1", "<document/>");
        return p;
    }
};

TEST_F(TaxcomAcceptTest, AcceptanceIsTheCustomerTitleSigned)
{
    auto p = packet(UPD_500);
    ASSERT_TRUE(client->AcceptDoc(true, *p));
    const auto title = api->requestsTo("PUT", Docs + "/f-1/customer-title");
    ASSERT_EQ(title.size(), 1);
    EXPECT_EQ(title[0].header("Content-Type"), "application/json;charset=UTF-8");
    // Compared as text, so key order counts. The title leaves out the missing middle name, while a
    // rejection sends it as an empty string.
    EXPECT_EQ(QString::fromUtf8(title[0].body),
              "{\"acceptanceDate\":\"2024-05-10\",\"signerDetails\":{\"name\":{\"last\":\"Иванов\",\"first\":\"Пётр\"},"
              "\"position\":\"Директор\"}}");
    // Order matters: the receipt notification is signed first, then the generated title. The
    // document f-1 itself is not signed.
    EXPECT_EQ(api->verifiedSignatures(), (QList<QByteArray>{"notification-1", "customer-title-2"}));
    // Taxcom logs no signatures.
    EXPECT_FALSE(logText().contains("Signed:"));
}

TEST_F(TaxcomAcceptTest, RefusingAnyDocumentSendsARejectionAndNeverSignsTheDocument)
{
    // One type accepted by signing the document and one accepted by a customer title; refusal must
    // take the same route for both.
    for (const TEDIDocType type : {ediUnknown, UPD_500}) {
        SCOPED_TRACE(int(type));
        api->http.clearRequests();
        auto p = packet(type);
        ASSERT_TRUE(client->AcceptDoc(false, *p));
        const auto rejection = api->requestsTo("PUT", Docs + "/f-1/rejection");
        ASSERT_EQ(rejection.size(), 1);
        EXPECT_EQ(QString::fromUtf8(rejection[0].body),
                  "{\"reason\":\"Отказ от получения документа\",\"signer\":{\"signer\":{\"last\":\"Иванов\","
                  "\"first\":\"Пётр\",\"middle\":\"\"},\"position\":\"Директор\"}}");
        EXPECT_TRUE(api->requestsTo("PUT", Docs + "/f-1/signature").isEmpty());
        EXPECT_TRUE(api->requestsTo("PUT", Docs + "/f-1/customer-title").isEmpty());
    }
    EXPECT_FALSE(api->verifiedSignatures().contains("f-1"));

    // Accepting an unformalised document signs the document itself.
    auto p = packet(ediUnknown);
    ASSERT_TRUE(client->AcceptDoc(true, *p));
    EXPECT_TRUE(api->verifiedSignatures().contains("f-1"));
}

TEST_F(TaxcomAcceptTest, ThereIsNoLookUpSoSendingAWaybillStopsAtItsFirstStep)
{
    TRestDoc ttn;
    // The error expected below names a different INN, so the look-up that stops the sending is not
    // the supplier's.
    ttn.supplier.INN = "7700000001";
    try {
        client->SendTTN(ttn);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Не найден партнер в справочнике оператора: 7701234567");
    }
    TEDIUserInfo info;
    EXPECT_FALSE(client->FindContragent(OwnINN, QString(), info));
    EXPECT_TRUE(client->RegisterNewUser(info));
    // Covers all three calls: none of them contacts the operator, not even to log in.
    EXPECT_TRUE(api->requests().isEmpty());
}

TEST_F(TaxcomAcceptTest, ThePrintFormIsAskedForAsPdf)
{
    auto p = packet(UPD_500);
    // A reply returned here replaces the operator's normal answer; nullopt lets the request
    // through.
    api->fault = [](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        if (r.method == "GET" && r.path.endsWith("/f-1/content"))
            return kit::HttpReply(200, "%PDF-1.4", "application/pdf");
        return std::nullopt;
    };
    // Passed in without an extension and changed by the call, which appends ".pdf".
    QString file = home.filePath("print");
    ASSERT_TRUE(client->GetDocPrintForm(*p, file));
    EXPECT_EQ(file, home.filePath("print.pdf"));
    EXPECT_EQ(api->requestsTo("GET", Docs + "/f-1/content").value(0).header("Accept"), "application/pdf");
}

// Ten random rounds of accepting a document, each with at most one kind of failure at one of two
// steps. A stated refusal must come back as false, while a lost or broken answer may also surface
// as TNetError.
TEST_F(TaxcomAcceptTest, FaultTrialOfTheCustomerTitle)
{
    // To replay a failing run, set the variable to the printed seed. std::mt19937 yields the same
    // sequence everywhere, provided the two draws per round keep their number and order.
    const unsigned seed = qEnvironmentVariableIsSet("MIRVALT_FAULT_SEED")
                              ? qEnvironmentVariableIntValue("MIRVALT_FAULT_SEED")
                              : std::random_device()();
    std::mt19937 rng(seed);
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    int done = 0, refused = 0, unknown = 0;
    for (int i = 0; i < 10; ++i) {
        const int fault = int(rng() % 5);
        const bool onSignature = rng() % 2;
        api->fault = [fault, onSignature](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
            // Either the signature of the generated title, such as customer-title-2, or the
            // earlier request that creates the title from f-1.
            const bool hit = onSignature ? r.path.contains("/customer-title-") && r.path.endsWith("/signature")
                                         : r.path.endsWith("/f-1/customer-title");
            if (!hit)
                return std::nullopt;
            // Longer than the 7-byte cut, so case 3 always breaks off inside the reply.
            kit::HttpReply reply(200, "{\"id\":\"zz\",\"pad\":\"" + QByteArray(100, 'p') + "\"}", "application/json");
            switch (fault) {
            case 1: return kit::HttpReply(422, "{\"error\":\"отказ\"}", "application/json");
            case 2: reply.dropConnection = true; return reply;
            case 3: reply.cutAfterBytes = 7; return reply;
            case 4: return kit::HttpReply(503, "занят", "text/plain");
            // Fault 0 lands here: the step is answered normally and the round must succeed.
            default: return std::nullopt;
            }
        };
        api->http.clearRequests();
        auto p = packet(UPD_500);
        try {
            const bool ok = client->AcceptDoc(true, *p);
            EXPECT_EQ(ok, fault == 0) << i;
            // Only a refusal of the title itself is checked; when the signature is the faulty
            // step, the title already exists and requests to it are expected.
            if (fault == 1 && !onSignature) {
                for (const kit::HttpRecord &r : api->requests())
                    EXPECT_FALSE(r.path.contains("/customer-title-")) << "signed after a refusal";
            }
            ok ? ++done : ++refused;
        } catch (const TNetError &e) {
            EXPECT_GE(fault, 2) << "step " << i << ": a stated answer read as unknown: " << e.what();
            ++unknown;
        }
        // Holds for every outcome: an interrupted round must not leave a wrong signature behind.
        EXPECT_TRUE(api->badSignatures().isEmpty());
    }
    std::printf("Taxcom fault trial (seed %u): %d done, %d refused, %d unknown\n", seed, done, refused, unknown);
}

TEST(TaxcomToken, TheLoginAnswersTokenInAnyOfItsForms)
{
    struct C {
        const char *body, *token;
    };
    // Accepts an object with either key, a JSON string or one bare word, trimmed: " t2 " gives
    // "t2" and "t4\r\n" gives "t4". Markup, inner spaces, other JSON and an empty body give an
    // empty token.
    for (const C c : {C{"{\"token\":\"t1\"}", "t1"}, C{"{\"access_token\":\" t2 \"}", "t2"}, C{"\"t3\"", "t3"},
                      C{"t4\r\n", "t4"}, C{"<html>ошибка</html>", ""}, C{"two words", ""}, C{"{\"x\":1}", ""},
                      C{"[1]", ""}, C{"", ""}})
        EXPECT_EQ(EDITokenOfAnswer(c.body), QString::fromUtf8(c.token)) << c.body;
}

TEST(EDIOperatorFactory, PlatformaAndTaxcomGetTheirOwnClients)
{
    // Declared first, so it is destroyed after both clients.
    kit::SettingsScope settings;
    Options->SetEDIToken("partner-token");
    auto platforma = CreateEDIOperator(opPlatforma);
    ASSERT_NE(dynamic_cast<TEDIPlatforma *>(platforma.get()), nullptr);
    EXPECT_EQ(platforma->token, "partner-token");
    EXPECT_EQ(platforma->EDI_TOKEN_NAME, "Bearer ");
    auto taxcom = CreateEDIOperator(opTaxcom);
    ASSERT_NE(dynamic_cast<TEDITaxcom *>(taxcom.get()), nullptr);
    // The token from the settings goes to the other operator only; this client starts empty and
    // gets its own by logging in.
    EXPECT_TRUE(taxcom->token.isEmpty());
    EXPECT_TRUE(taxcom->EDI_TOKEN_NAME.isEmpty());
    // A deployment without the operator's address says so.
    TEDIPacketList list;
    try {
        // Creating the client without an address succeeds; the error appears at the first call,
        // when it tries to log in.
        taxcom->GetIncomingDocs({}, list);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Ошибка авторизации: Не задан адрес оператора ЭДО (deployment.ini, [EDI] TaxcomURL)");
    }
}
