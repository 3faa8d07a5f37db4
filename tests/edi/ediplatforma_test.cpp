/*
 * Drives the Platforma client over HTTP and judges it by the requests that arrived, the packets it
 * built and the signatures that verified. A typical test scripts routes with api->on(), may put a
 * failure in front of them through api->fault, calls one client method, then reads requestsTo(),
 * trail() or verifiedSignatures(). For calls that change something at the operator, three endings
 * are kept apart: true, false with LastErrorMessage after a stated refusal, and TNetError when the
 * operator may or may not have acted.
 */
#include "backoffice/restdoc.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "edi/edioperatorfixture.h"
#include "edi/ediplatforma.h"
#include "edi/edivirtual.h"
#include "edi/updmapping.h"
#include "kit/httpstandinraw.h"
#include "kit/printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrlQuery>

#include <random>

namespace {

using json = nlohmann::ordered_json;
// These are relative to "/api/", the form that api->on(), requestsTo() and trail() use. A route
// set directly on api->http needs the full path with that prefix, and gets neither the token check
// nor the fault hook.
const QByteArray Docs = "document/public/api/v3/documents";
const QByteArray Flows = "document/public/api/v3/document-flows";
const QByteArray Subscribers = "subscriber/public/api/v3/subscribers";

kit::HttpReply jsonReply(const json &j, int status = 200)
{
    return kit::HttpReply(status, QByteArray::fromStdString(j.dump()), "application/json");
}

// The least a listed flow carries; tests add an invoice or slaves where they need them. The sender
// id supplier-gid is the one the client looks up among the subscribers.
json flow(const std::string &id, const std::string &status = "DELIVERED", const std::string &type = "ON_NSCHFDOPPR")
{
    return {{"id", id},
            {"created", "2024-03-05T09:15:00.000Z"},
            {"modified", "2024-03-06T10:00:00Z"},
            {"status", status},
            {"type", type},
            {"sender", {{"id", "supplier-gid"}}}};
}

QString queryOf(const kit::HttpRecord &r, const char *name) { return QString::fromUtf8(r.queryValue(name)); }

} // namespace

// The client starts without a usable token, so the first request that needs one brings about a
// login. A test that wants to skip or provoke a login writes client->token itself.
class PlatformaTest : public testing::Test, protected EdiOperatorTestBase {
protected:
    void SetUp() override
    {
        setUpOperator(Docs, EdiOperatorStandIn::Login::SignedStamp);
        // A fatal failure in setUpOperator() does not leave this function, so without the check a
        // client would be built on a half-made set-up.
        if (HasFatalFailure())
            return;
        client = std::make_unique<TEDIPlatforma>();
        fillUser(client->UserInfo);
        client->rest->SetTimeout(5000);
    }
    void TearDown() override
    {
        // The client goes first, while the certificate service and the settings it worked with are
        // still in place.
        client.reset();
        tearDownOperator();
    }
    // Flows served page by page from one list per window start.
    void serveFlows(std::function<json(const kit::HttpRecord &)> page)
    {
        // The lambda keeps its own copy of page, because it is called long after this function has
        // returned.
        api->on("GET", Flows, [page](const kit::HttpRecord &r) { return jsonReply(page(r)); });
    }
    // Calling this again within a test puts the new list in place of the old one, which is how a
    // partner is made to disappear.
    void serveSubscribers(const json &list) { api->on("GET", Subscribers, jsonReply(list)); }

    std::unique_ptr<TEDIPlatforma> client;
};

// ---- login

TEST_F(PlatformaTest, TheLoginPostsASignedStampAndLaterRequestsCarryTheBearerToken)
{
    // An empty list is enough here. Asking by DocumentID makes a single list request instead of
    // one for each month window, so the counts below can be exact.
    serveFlows([](const kit::HttpRecord &) { return json::array(); });
    TEDIRequestDocsFilter one;
    one.DocumentID = "f-1";
    TEDIPacketList list;
    ASSERT_TRUE(client->GetIncomingDocs(one, list));

    const auto logins = api->requestsTo("POST", "security/public/api/v3/oauth/token");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].header("Content-Type"), "application/x-www-form-urlencoded");
    ASSERT_EQ(api->stamps().size(), 1) << "the assertion did not verify";
    const QByteArray stamp = api->stamps()[0];
    const json j = json::parse(stamp.toStdString());
    ASSERT_TRUE(j.is_object());
    // ordered_json keeps the order of the text it parsed, so begin() is the key that was sent
    // first.
    EXPECT_EQ(j.begin().key(), "ts");
    // The clock is set, so the stamp can be compared without a tolerance.
    EXPECT_EQ(j["ts"].get<qint64>(), DateTimeUtils::Now().toSecsSinceEpoch());
    const QString nonce = QString::fromStdString(j["nonce"].get<std::string>());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(nonce).hasMatch()) << nonce.toStdString();
    // Percent-encoded: no raw '+', '/' or '=' of Base64 in the form.
    const QByteArray form = logins[0].body.mid(QByteArray("grant_type=signature&signature=").size());
    EXPECT_FALSE(form.contains('+') || form.contains('/') || form.contains('='));

    const auto lists = api->requestsTo("GET", Flows);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].header("Authorization"), "Bearer " + api->lastToken());
    // A replayable credential never reaches the log, nor the token.
    EXPECT_FALSE(logText().contains(nonce));
    // Only the first 40 characters are looked for, so a log line that holds a shortened signature
    // is caught as well.
    EXPECT_FALSE(logText().contains(QString::fromLatin1(form.left(40))));
    EXPECT_FALSE(logText().contains(QString::fromLatin1(api->lastToken())));
}

TEST_F(PlatformaTest, NoTokenToBeHadRaisesTheAuthorisationError)
{
    api->fault = [](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        if (r.path.endsWith("oauth/token"))
            return kit::HttpReply(403, "{\"error\":\"certificate unknown\"}", "application/json");
        return std::nullopt;
    };
    TEDIPacketList list;
    try {
        client->GetIncomingDocs({}, list);
        // FAIL() returns from the test and throws nothing, so the handler below does not swallow
        // it.
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ошибка авторизации: ")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("certificate unknown")) << e.what();
    }
    // Without a token the list must not even be asked for.
    EXPECT_TRUE(api->requestsTo("GET", Flows).isEmpty());
}

TEST_F(PlatformaTest, AnExpiredTokenIsRenewedOnceAndTheRequestKeepsItsQuery)
{
    client->token = "stale";
    serveFlows([](const kit::HttpRecord &) { return json::array(); });
    TEDIRequestDocsFilter one;
    one.DocumentID = "f-1";
    TEDIPacketList list;
    ASSERT_TRUE(client->GetIncomingDocs(one, list));
    const auto lists = api->requestsTo("GET", Flows);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].header("Authorization"), "Bearer stale");
    EXPECT_EQ(lists[1].header("Authorization"), "Bearer tok-1");
    // The repeat asks for the same thing, not for everything.
    EXPECT_EQ(lists[1].query, lists[0].query);
    EXPECT_EQ(queryOf(lists[1], "id"), "f-1");
    // A request for one document carries no date range, in the repeat as in the first attempt.
    EXPECT_FALSE(lists[1].queryValue("created_after").size() || lists[1].queryValue("created_before").size());
    EXPECT_EQ(queryOf(lists[1], "recipient_id"), "our-gid");
}

// ---- lists

TEST_F(PlatformaTest, ListsGoMonthWindowByMonthWindowAndPageByPage)
{
    // 2024-04-01 starts the second window: its first page is full.
    serveFlows([](const kit::HttpRecord &r) {
        // Fifty flows fill a page of page_size 50, so the client has to ask for page 1 as well;
        // that page is empty and ends the window. The other windows end after an empty page 0.
        json page = json::array();
        if (r.queryValue("created_after").startsWith("2024-04-01") && r.queryValue("page") == "0")
            for (int i = 0; i < 50; ++i)
                page.push_back(flow("f-" + std::to_string(i), "DELIVERED", "UNFORMALIZED"));
        return page;
    });
    TEDIRequestDocsFilter filter;
    filter.DateFrom = QDateTime(QDate(2024, 3, 1), QTime(15, 0));
    TEDIPacketList list;
    ASSERT_TRUE(client->GetIncomingDocs(filter, list));
    EXPECT_EQ(list.size(), 50u);

    struct Want {
        const char *after, *before, *page;
    };
    // The start of 1 March 15:00 is moved back to midnight. Each window ends with the last
    // millisecond of the day the next one starts on, so 1 April is covered twice, and the last
    // window stops at today, 10 May. Three windows and one extra page make four requests.
    const Want want[] = {{"2024-03-01T00:00:00.000Z", "2024-04-01T23:59:59.999Z", "0"},
                         {"2024-04-01T00:00:00.000Z", "2024-05-01T23:59:59.999Z", "0"},
                         {"2024-04-01T00:00:00.000Z", "2024-05-01T23:59:59.999Z", "1"},
                         {"2024-05-01T00:00:00.000Z", "2024-05-10T23:59:59.999Z", "0"}};
    const auto lists = api->requestsTo("GET", Flows);
    ASSERT_EQ(lists.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(queryOf(lists[i], "created_after"), want[i].after);
        EXPECT_EQ(queryOf(lists[i], "created_before"), want[i].before);
        EXPECT_EQ(queryOf(lists[i], "recipient_id"), "our-gid");
        EXPECT_EQ(queryOf(lists[i], "page"), want[i].page);
        EXPECT_EQ(queryOf(lists[i], "page_size"), "50");
        EXPECT_FALSE(lists[i].queryValue("id").size());
    }
    // The dates go unencoded.
    EXPECT_TRUE(logText().contains("created_after=2024-03-01T00:00:00.000Z&created_before=2024-04-01T23:59:59.999Z"));
    // An unformalised document is not downloaded.
    EXPECT_TRUE(api->requestsTo("GET", Docs + "/f-1/content").isEmpty());

    // Without a start: 24 months back; outgoing asks as the sender.
    api->http.clearRequests();
    // The client is handed an empty list again, so nothing from the first request mixes with the
    // second.
    list.clear();
    ASSERT_TRUE(client->GetOutgoingDocs({}, list));
    const auto out = api->requestsTo("GET", Flows);
    // Counting back 24 months from 10 May 2024 gives windows starting on the 10th, from May 2022
    // to April 2024. None starts on 2024-04-01, so the handler returns only empty pages and each
    // window takes one request.
    ASSERT_EQ(out.size(), 24);
    EXPECT_EQ(queryOf(out[0], "created_after"), "2022-05-10T00:00:00.000Z");
    EXPECT_EQ(queryOf(out[0], "sender_id"), "our-gid");
    EXPECT_EQ(queryOf(out[23], "created_after"), "2024-04-10T00:00:00.000Z");
    EXPECT_EQ(queryOf(out[23], "created_before"), "2024-05-10T23:59:59.999Z");
}

TEST_F(PlatformaTest, AFailedOrGarbledListSaysSo)
{
    struct Case {
        kit::HttpReply reply;
        const char *raised;   // null: false without a raise
    };
    kit::HttpReply dropped(200, "[]", "application/json");
    dropped.dropConnection = true;
    // Three endings are expected: a 500 raises an error with the status in its text, a 200 that is
    // no JSON array returns false with a message, and a dropped connection raises TNetError. The
    // object with items is valid JSON, yet not a list.
    const Case cases[] = {{kit::HttpReply(500, "сбой", "text/plain"), "Ошибка получения списка документов: 500: "},
                          {kit::HttpReply(200, "<html>", "text/html"), nullptr},
                          {jsonReply({{"items", json::array()}}), nullptr},
                          {dropped, "TNetError"}};
    for (const Case &c : cases) {
        // Dropping the token makes each case log in anew. The failing reply is set behind the
        // token check, so the login succeeds and only the list request fails.
        client->token = "";
        api->on("GET", Flows, c.reply);
        TEDIRequestDocsFilter one;
        one.DocumentID = "x";
        TEDIPacketList list;
        try {
            EXPECT_FALSE(client->GetIncomingDocs(one, list));
            EXPECT_EQ(c.raised, nullptr);
            EXPECT_FALSE(client->LastErrorMessage.isEmpty());
        } catch (const TNetError &) {
            EXPECT_STREQ(c.raised, "TNetError");
        } catch (const std::exception &e) {
            ASSERT_NE(c.raised, nullptr) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.raised))) << e.what();
        }
        // Whichever way the call ended, no packet may be left in the list.
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(PlatformaTest, AFlowBecomesAPacketWithItsContentPartnerAndFlattenedDocuments)
{
    const QByteArray upd = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл/>";
    // The bytes are converted to the code page their XML declaration names; the literal in this
    // source is UTF-8.
    api->put("f-1", UPDTextToBytes(QString::fromUtf8(upd)));
    json f = flow("f-1");
    // The invoice mixes forms on purpose of the check: a day-first date, vat as a JSON number and
    // sum as a string. All three must be read.
    f["invoice"] = {{"date", "05.03.2024"},
                    {"num", "УПД-77"},
                    {"vat", 20.5},
                    {"sum", "123.45"},
                    {"seller", {{"type", "SP"}, {"inn", "500100732259"}, {"name", {{"last", "Петров"}, {"first", "Иван"}}}}}};
    // s-1 has a child of its own. Flattening puts a parent before its children and finishes them
    // before the next sibling, which gives s-1, s-1-1, s-2.
    f["slaves"] = json::array({{{"id", "s-1"}, {"status", "SIGNED"}, {"type", "DP_IZVPOL"}, {"created", "2024-03-05T09:16:00.000Z"},
                                {"slaves", json::array({{{"id", "s-1-1"}, {"status", "REJECTED"}, {"type", "DP_UVUTOCH"}}})}},
                               {{"id", "s-2"}, {"status", "SENDING_FAILED"}, {"type", "UKD"}}});
    serveFlows([f](const kit::HttpRecord &) { return json::array({f}); });
    // The look-up gives one name and INN and the invoice's seller gives another, so the assertions
    // can tell which of them ends up in the packet.
    serveSubscribers(json::array({{{"id", "7"}, {"gid", "supplier-gid"}, {"type", "LE"},
                                   {"details", {{"inn", "7700000001"}, {"name", "ООО Поставщик"}}}}}));
    TEDIRequestDocsFilter one;
    one.DocumentID = "f-1";
    TEDIPacketList list;
    ASSERT_TRUE(client->GetIncomingDocs(one, list));
    ASSERT_EQ(list.size(), 1u);
    const TEDIPacket &p = *list[0];
    EXPECT_EQ(p.id, "f-1");
    EXPECT_EQ(p.EDIOperator, opPlatforma);
    EXPECT_EQ(p.INN, OwnINN);
    EXPECT_EQ(p.DocStatus, edsDelivered_need_Sign);
    EXPECT_EQ(p.DocType, UPD_500);
    EXPECT_EQ(p.created_at, QDateTime(QDate(2024, 3, 5), QTime(9, 15), Qt::UTC));
    EXPECT_EQ(p.DocDate.date(), QDate(2024, 3, 5));
    EXPECT_EQ(p.DocNumber, "УПД-77");
    EXPECT_EQ(p.total_vat_amount, Currency::fromString("20.5"));
    EXPECT_EQ(p.total_price, Currency::fromString("123.45"));
    // The windows-1251 content reads as text.
    EXPECT_EQ(p.Content, QString::fromUtf8(upd));
    EXPECT_EQ(p.Contragent.EDI_ID, "supplier-gid");
    // The seller overwrites the look-up; a sole trader without a middle name.
    EXPECT_EQ(p.Contragent.ShortName, "Петров Иван");
    EXPECT_EQ(p.Contragent.INN, "500100732259");
    EXPECT_EQ(queryOf(api->requestsTo("GET", Subscribers).value(0), "gid"), "supplier-gid");
    ASSERT_EQ(p.Documents.size(), 3u);
    EXPECT_EQ(p.Documents[0]->id, "s-1");
    EXPECT_EQ(p.Documents[1]->id, "s-1-1");
    EXPECT_EQ(p.Documents[2]->id, "s-2");
    EXPECT_EQ(p.Documents[1]->DocStatus, edsRejected);
    EXPECT_EQ(p.Documents[2]->DocStatus, edsSignError);
    // The type code UKD is not one the client knows, so the type falls back to ediUnknown; the
    // document itself is still kept.
    EXPECT_EQ(p.Documents[2]->DocType, ediUnknown);
    EXPECT_EQ(p.Documents[0]->INN, OwnINN);
}

TEST_F(PlatformaTest, ContentThatIsNotTheDocumentIsAnErrorOfThatRequest)
{
    const QByteArray good = UPDTextToBytes(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"f-1\"/>"));
    const QByteArray page = "<!DOCTYPE html><html><body>Технические работы</body></html>";
    struct Case {
        const char *name;
        kit::HttpReply reply;
        bool kept;
    };
    // The declared content type does not decide: a web page is turned down even when it is typed
    // as XML. Well-formed XML is not enough either, as the error element shows. The cut file lacks
    // its last three bytes, the closing quote, slash and bracket, so its root element never ends.
    const Case cases[] = {{"maintenance page", kit::HttpReply(200, page, "text/html; charset=utf-8"), false},
                          {"page typed as XML", kit::HttpReply(200, page, "application/xml"), false},
                          {"cut file", kit::HttpReply(200, good.left(good.size() - 3), "application/xml"), false},
                          {"another document", kit::HttpReply(200, "<error>занято</error>", "application/xml"), false},
                          {"not XML", kit::HttpReply(200, "OK", "text/plain"), false},
                          {"the UPD", kit::HttpReply(200, good, "application/xml"), true}};
    serveFlows([](const kit::HttpRecord &) { return json::array({flow("f-1")}); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the content download is replaced; the login and the list are answered as usual.
        api->fault = [&c](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
            if (r.path.endsWith("/f-1/content"))
                return c.reply;
            return std::nullopt;
        };
        // The list call itself succeeds in every case, so a message left from the previous case
        // would satisfy the check below if it were not cleared.
        client->LastErrorMessage.clear();
        TEDIRequestDocsFilter one;
        one.DocumentID = "f-1";
        TEDIPacketList list;
        // Bad content does not fail the whole list: the call returns true and the packet is there,
        // only with its Content empty.
        ASSERT_TRUE(client->GetIncomingDocs(one, list));
        ASSERT_EQ(list.size(), 1u);
        if (c.kept) {
            EXPECT_EQ(list[0]->Content, EDIFileText(good));
        } else {
            // Empty: the stored content stays (the database keeps it).
            EXPECT_TRUE(list[0]->Content.isEmpty()) << list[0]->Content.toStdString();
            EXPECT_FALSE(client->LastErrorMessage.isEmpty());
        }
    }
    // A print form answered with a page is not the file asked for.
    api->fault = [page](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        if (r.path.endsWith("/content"))
            return kit::HttpReply(200, page, "text/html");
        return std::nullopt;
    };
    TEDIPacket p;
    p.id = "f-1";
    QString file = QDir(home.path()).filePath("form.pdf");
    EXPECT_FALSE(client->GetDocPrintForm(p, file));
    EXPECT_TRUE(client->LastErrorMessage.contains("веб-страница")) << client->LastErrorMessage.toStdString();
    // A rejected answer must not leave a file at the target path, where it could be taken for the
    // print form.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PlatformaTest, AFailedWindowLeavesTheWindowsReadWholeMarked)
{
    // Each window yields one flow on page 0, named after the day the window starts, so the number
    // of packets equals the number of windows read.
    serveFlows([](const kit::HttpRecord &r) {
        json page = json::array();
        if (r.queryValue("page") == "0")
            page.push_back(flow(r.queryValue("created_after").left(10).toStdString(), "SIGNED", "UNFORMALIZED"));
        return page;
    });
    // The windows start on 1 March, 1 April and 1 May; the third one fails.
    api->fault = [](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        if (r.queryValue("created_after").startsWith("2024-05-01"))
            return kit::HttpReply(500, "сбой", "text/plain");
        return std::nullopt;
    };
    TEDIRequestDocsFilter filter;
    filter.DateFrom = QDateTime(QDate(2024, 3, 1), QTime(15, 0));
    TEDIPacketList list;
    // The call raises, yet the packets of the two windows already read stay in the caller's list.
    EXPECT_THROW(client->GetIncomingDocs(filter, list), std::runtime_error);
    ASSERT_EQ(list.size(), 2u);
    // The mark is the start of the failed window. It keeps the filter's time of day, 15:00,
    // although the requests themselves ask from midnight.
    EXPECT_EQ(client->DocsCompleteUntil, QDateTime(QDate(2024, 5, 1), QTime(15, 0)));
    // Of the packets in the list, this many came from windows that were read to their end.
    EXPECT_EQ(client->DocsCompleteCount, 2u);

    // A whole request marks its end.
    api->fault = nullptr;
    list.clear();
    ASSERT_TRUE(client->GetIncomingDocs(filter, list));
    EXPECT_EQ(client->DocsCompleteUntil, DateTimeUtils::Now());
    // All three windows have now been read, so the mark moves up to the current time and the count
    // takes in every packet.
    EXPECT_EQ(client->DocsCompleteCount, 3u);
}

TEST(PlatformaCodes, FirstMatchWinsAndUnknownCodesFallBack)
{
    struct S {
        const char *code;
        TEDIDocStatus platforma, taxcom;
    };
    // The two operators' tables differ: AWAIT_PAINTMENT is known to Platforma alone and
    // AWAIT_PAYMENT to Taxcom alone, and each falls back to edsDraf in the other table. Matching
    // is case-sensitive, so lower-case signed is unknown, as is an empty code.
    for (const S s : {S{"REJECTED", edsRejected, edsRejected}, S{"SENDING_FAILED", edsSignError, edsDraf},
                      S{"AWAIT_PAINTMENT", edsAwaitPaintment, edsDraf}, S{"AWAIT_PAYMENT", edsDraf, edsAwaitPaintment},
                      S{"SENT", edsSeen_need_Sign, edsSeen_need_Sign}, S{"NEW", edsWaitSend, edsWaitSend},
                      S{"-", edsDraf, edsDraf}, S{"signed", edsDraf, edsDraf}, S{"", edsDraf, edsDraf}}) {
        EXPECT_EQ(EDIStatusOfCode(PlatformaStatusCodes, s.code), s.platforma) << s.code;
        EXPECT_EQ(EDIStatusOfCode(TaxcomStatusCodes, s.code), s.taxcom) << s.code;
    }
    struct T {
        const char *code;
        TEDIDocType type;
    };
    // Some codes are spelled like the enumerator, such as DP_IZVPOL_115, but that is no general
    // rule: UPD_500 is not accepted as a code, since that type arrives as ON_NSCHFDOPPR.
    for (const T t : {T{"ON_NSCHFDOPPR", UPD_500}, T{"ON_KORSCHFDOPPR", UKD_204}, T{"UNFORMALIZED", ediUnknown},
                      T{"UPD_500", ediUnknown}, T{"DP_IZVPOL_115", DP_IZVPOL_115}, T{"UKDi_404", UKDi_404}, T{"x", ediUnknown}})
        EXPECT_EQ(PlatformaDocTypeOf(t.code), t.type) << t.code;
}

// ---- reference data

TEST_F(PlatformaTest, TheSubscriberOfTheCertificatesBranchIsTakenEvenWhenOthersFollow)
{
    // Three subscribers share the INN and only the middle one has this KPP. A search that kept the
    // last entry, or stopped at the first, would return the wrong branch.
    Options->SetLastCertificateKPP("770101001");
    serveSubscribers(json::array(
        {{{"id", "1"}, {"gid", "g-1"}, {"type", "LE"}, {"details", {{"inn", "7701234567"}, {"kpp", "770201001"}, {"name", "Филиал 2"}}}},
         {{"id", "2"}, {"gid", "g-2"}, {"type", "LE"},
          {"details", {{"inn", "7701234567"}, {"kpp", "770101001"}, {"name", "Головной"},
                       {"address", {{"zip", "null"}, {"city", "Москва"}, {"street", "null"}}}}}},
         {{"id", "3"}, {"gid", "g-3"}, {"type", "LE"}, {"details", {{"inn", "7701234567"}, {"kpp", "770301001"}}}}}));
    TEDIUserInfo found;
    // The KPP argument is empty, so the branch has to come from the certificate's KPP stored in
    // Options.
    ASSERT_TRUE(client->FindContragent(OwnINN, QString(), found));
    EXPECT_EQ(found.EDIID, "g-2");
    EXPECT_EQ(found.name, "Головной");
    EXPECT_EQ(found.city, "Москва");
    // The operator sends the word null as a string for a missing address part; it must become
    // empty text, not appear in an address.
    EXPECT_EQ(found.zip, "");
    EXPECT_EQ(found.street, "");
    EXPECT_EQ(queryOf(api->requestsTo("GET", Subscribers).value(0), "inn"), OwnINN);

    serveSubscribers(json::array());
    TEDIUserInfo none;
    // An empty answer means the partner was not found, which is a plain false and not an
    // exception.
    EXPECT_FALSE(client->FindContragent(OwnINN, QString(), none));
}

TEST_F(PlatformaTest, TheTariffIsTheFirstActiveLicence)
{
    // The expired licence comes first and a second active one comes last. The expected values
    // belong to the middle entry, so the search must skip the former and must not let the latter
    // overwrite the result.
    api->on("GET", "billing/public/api/v3/licenses",
            jsonReply(json::array({{{"status", "EXPIRED"}, {"documentBalance", 3}, {"type", {{"name", "Старт"}, {"documentLimit", 10}}}},
                                   {{"status", "ACTIVE"}, {"documentBalance", 97}, {"activationInstant", "2024-01-01T00:00:00Z"},
                                    {"type", {{"name", "Год"}, {"documentLimit", 100}}}},
                                   {{"status", "ACTIVE"}, {"type", {{"name", "Потом"}}}}})));
    TEDIUserInfo info;
    ASSERT_TRUE(client->GetLicenseInfo(info));
    EXPECT_TRUE(info.TarifActive);
    EXPECT_EQ(info.TarifName, "Год");
    EXPECT_EQ(info.DocBalance, 97);
    EXPECT_EQ(info.DocLimit, 100);
    EXPECT_EQ(info.TarifFromDate, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));

    api->on("GET", "billing/public/api/v3/licenses", jsonReply(json::array()));
    TEDIUserInfo empty;
    // Set to true beforehand, so the check below shows that the call clears the flag and does not
    // just leave a default.
    empty.TarifActive = true;
    EXPECT_FALSE(client->GetLicenseInfo(empty));
    EXPECT_FALSE(empty.TarifActive);
}

// The stand-in above reads no body of a GET: the filter is read off the wire.
TEST_F(PlatformaTest, TheTariffIsAskedOfActiveAndExpiredLicencesOnly)
{
    kit::RawHttpStandIn wire(jsonReply(json::array({{{"status", "ACTIVE"}, {"type", {{"name", "Год"}}}}})));
    // With a token already present the client sends no login request, so the licence query is the
    // only request on the wire.
    client->token = "tok";
    client->EDI_SERVER_ADRES = wire.baseUrl();
    client->rest->SetBaseURL(wire.baseUrl());
    TEDIUserInfo info;
    ASSERT_TRUE(client->GetLicenseInfo(info));
    EXPECT_EQ(info.TarifName, "Год");
    const auto asked = wire.requests();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].method, "GET");
    EXPECT_EQ(asked[0].path, "/billing/public/api/v3/licenses");
    EXPECT_EQ(asked[0].body, R"({"status":"ACTIVE,EXPIRED"})");
    EXPECT_EQ(asked[0].header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(asked[0].header("Authorization"), "Bearer tok");
}

// ---- acceptance: the titles and their signatures

class PlatformaAcceptTest : public PlatformaTest {
protected:
    std::unique_ptr<TEDIPacket> incoming()
    {
        auto p = std::make_unique<TEDIPacket>();
        p->id = "f-1";
        p->DocType = UPD_500;
        p->DocStatus = edsDelivered_need_Sign;
        auto open = std::make_unique<TEDIDoc>();
        open->id = "d-open";
        open->DocStatus = edsDelivered_need_Sign;
        auto done = std::make_unique<TEDIDoc>();
        done->id = "d-done";
        done->DocStatus = edsSigned;
        p->Documents.push_back(std::move(open));
        p->Documents.push_back(std::move(done));
        api->put("d-open", "<open/>");
        api->put("d-done", "<done/>");
        return p;
    }
};

TEST_F(PlatformaAcceptTest, AcceptanceSignsTheOpenDocumentNotifiesThenSignsItsTitle)
{
    auto p = incoming();
    // Both decisions run on the same packet object, and d-open is expected to be signed in each
    // round.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        api->http.clearRequests();
        ASSERT_TRUE(client->AcceptDoc(accept, *p));
        // The filter leaves out the login, which appears only in the first round, so both rounds
        // can be compared with one expected list.
        const QStringList trail = api->trail().filter(QRegularExpression("^(GET|PUT) document"));
        const QString d = QString::fromLatin1(Docs);
        const int n = accept ? 0 : 2;
        // The order matters: the open document is signed first, and each title is created,
        // downloaded and signed before the next one is created. A signature is made over the bytes
        // the operator serves, so the download has to come before the upload.
        EXPECT_EQ(trail, QStringList({"GET " + d + "/d-open/content", "PUT " + d + "/d-open/signature",
                                      "PUT " + d + "/f-1/notification",
                                      QString("GET %1/notification-%2/content").arg(d).arg(1 + n),
                                      QString("PUT %1/notification-%2/signature").arg(d).arg(1 + n),
                                      "PUT " + d + "/f-1/acceptance",
                                      QString("GET %1/acceptance-%2/content").arg(d).arg(2 + n),
                                      QString("PUT %1/acceptance-%2/signature").arg(d).arg(2 + n)}));
        const auto note = api->requestsTo("PUT", Docs + "/f-1/notification").value(0);
        EXPECT_EQ(note.body, "{\"position\":\"Директор\",\"person\":{\"last\":\"Иванов\",\"first\":\"Пётр\",\"middle\":\"\"}}");
        const auto acc = api->requestsTo("PUT", Docs + "/f-1/acceptance").value(0);
        EXPECT_EQ(acc.header("Content-Type"), "application/json;charset=UTF-8");
        // A refusal goes to the same acceptance resource and differs only in acceptanceType.
        // Unlike the notification body above, the signer's name here has no middle field when
        // there is none.
        EXPECT_EQ(QString::fromUtf8(acc.body),
                  QString("{\"date\":\"2024-05-10\",\"type\":\"UtdAcceptance\",\"signer\":{\"name\":{\"last\":\"Иванов\","
                          "\"first\":\"Пётр\"},\"position\":\"Директор\"},\"details\":{\"acceptanceType\":\"%1\","
                          "\"documentName\":\"-\",\"gapType\":\"DOC_ACCEPTED_DIFF\",\"documentNum\":\"-\","
                          "\"gapDate\":\"2024-05-10\",\"fileName\":\"-\"}}")
                      .arg(accept ? "ACCEPTED" : "NOT_ACCEPTED"));
        const auto sig = api->requestsTo("PUT", QString("%1/acceptance-%2/signature").arg(d).arg(2 + n).toLatin1()).value(0);
        EXPECT_EQ(sig.header("Content-Type"), "application/octet-stream");
    }
    EXPECT_TRUE(api->badSignatures().isEmpty());
    // Three signatures in each of the two rounds: d-open, the notification and the acceptance.
    EXPECT_EQ(api->verifiedSignatures().size(), 6);
    // No temporary file stays behind.
    EXPECT_TRUE(QDir(Options->TEMPPath()).entryList(QDir::Files).isEmpty());
}

TEST_F(PlatformaAcceptTest, AStaleTokenIsRenewedForTheDownloadsAndUploadsOfSigningToo)
{
    auto p = incoming();
    // The first request AcceptDoc() makes is the download of d-open, so that is where the 401
    // arrives.
    client->token = "stale";
    ASSERT_TRUE(client->AcceptDoc(true, *p));
    // The open document was signed, not skipped for a 401.
    EXPECT_TRUE(api->verifiedSignatures().contains("d-open"));
    // One login serves the whole acceptance; the renewed token is kept for the requests that
    // follow.
    EXPECT_EQ(api->requestsTo("POST", "security/public/api/v3/oauth/token").size(), 1);

    // A signature upload answered 401 is sent again with a new token.
    api->fault = [n = std::make_shared<int>(0)](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        // The count sits behind a shared pointer, so it can be changed from a const lambda and is
        // common to all copies of it. Only the first upload is turned away, and that is the one
        // for d-open.
        if (r.path.endsWith("/signature") && (*n)++ == 0)
            return jsonReply({{"error", "expired"}}, 401);
        return std::nullopt;
    };
    p = incoming();
    ASSERT_TRUE(client->AcceptDoc(true, *p));
    EXPECT_EQ(api->requestsTo("POST", "security/public/api/v3/oauth/token").size(), 2);
    // One upload from the first acceptance, then the one answered 401 and its repeat.
    EXPECT_EQ(api->requestsTo("PUT", Docs + "/d-open/signature").size(), 3);
    EXPECT_TRUE(api->badSignatures().isEmpty());
}

TEST_F(PlatformaAcceptTest, ARefusedTitleSignsNothingAndALostAnswerIsUnknown)
{
    struct Case {
        const char *name;
        kit::HttpReply reply;
        bool unknown;
    };
    kit::HttpReply dropped(200, "{\"id\":\"x\"}", "application/json");
    dropped.dropConnection = true;
    // The padding makes the body far longer than the point where it is cut, so the client cannot
    // take the answer for a complete one.
    kit::HttpReply cut(200, "{\"id\":\"acceptance-99\",\"pad\":\"" + QByteArray(200, 'x') + "\"}", "application/json");
    cut.cutAfterBytes = 12;
    // Only the 409 is a stated refusal and returns false. A 5xx, a broken connection or a 200
    // without a readable id leaves open whether the title now exists, so the client must raise
    // TNetError.
    const Case cases[] = {{"refused", kit::HttpReply(409, "{\"error\":\"already\"}", "application/json"), false},
                          {"server error", kit::HttpReply(502, "bad gateway", "text/plain"), true},
                          {"dropped", dropped, true},
                          {"cut", cut, true},
                          {"no id", jsonReply({{"ok", true}}), true},
                          {"not json", kit::HttpReply(200, "OK", "text/plain"), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = incoming();
        // Without documents, any signature in the trail must belong to a title, which keeps the
        // check at the end simple.
        p->Documents.clear();
        api->fault = [&c](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
            if (r.path.endsWith("/f-1/acceptance"))
                return c.reply;
            return std::nullopt;
        };
        api->http.clearRequests();
        bool unknown = false;
        try {
            EXPECT_FALSE(client->AcceptDoc(true, *p));
            EXPECT_TRUE(client->LastErrorMessage.contains("409")) << client->LastErrorMessage.toStdString();
        } catch (const TNetError &) {
            unknown = true;
        }
        EXPECT_EQ(unknown, c.unknown);
        // Only the notification's title was signed.
        for (const QString &line : api->trail())
            EXPECT_TRUE(!line.endsWith("/signature") || line.contains("/notification-")) << line.toStdString();
    }
}

// After an unknown outcome the flow, read anew, shows the title that attempt
// made as a draft: the retry signs that one, never a second.
TEST_F(PlatformaAcceptTest, ARetryAfterALostTitleAnswerSignsThatTitle)
{
    struct Case {
        const char *name;
        bool loseTitleAnswer;   // else the title's signature fails with 502 before it is taken
    };
    for (const Case c : {Case{"title answer lost", true}, Case{"signature not taken", false}}) {
        SCOPED_TRACE(c.name);
        auto p = incoming();
        p->id = c.loseTitleAnswer ? "f-1" : "f-2";
        const QByteArray flowId = p->id.toLatin1();
        const QByteArray acceptance = Docs + "/" + flowId + "/acceptance";
        // Both hooks share this flag. std::exchange returns the old value and sets true, so the
        // failure strikes the first matching request and lets later ones through.
        auto once = std::make_shared<bool>(false);
        api->loseAnswer = [&, once](const kit::HttpRecord &r) {
            return c.loseTitleAnswer && r.method == "PUT" && r.path.endsWith(acceptance) && !std::exchange(*once, true);
        };
        api->fault = [&, once](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
            if (!c.loseTitleAnswer && r.path.contains("/acceptance-") && r.path.endsWith("/signature")
                && !std::exchange(*once, true))
                return kit::HttpReply(502, "bad gateway", "text/plain");
            return std::nullopt;
        };
        EXPECT_THROW(client->AcceptDoc(true, *p), TNetError);
        ASSERT_EQ(api->titlesOf(flowId).size(), 2);   // the notification, the acceptance

        // The flow as the operator now lists it.
        const auto refreshed = [&] {
            // Builds a new packet and adds the titles made so far as its documents: a verified
            // signature gives edsSigned, a title without one gives edsWaitSend.
            auto q = incoming();
            q->id = p->id;
            for (const auto &t : api->titlesOf(flowId)) {
                auto d = std::make_unique<TEDIDoc>();
                d->id = QString::fromLatin1(t.id);
                d->DocStatus = t.isSigned ? edsSigned : edsWaitSend;
                q->Documents.push_back(std::move(d));
            }
            return q;
        };
        // Another decision cannot use that title, nor make a second.
        auto q = refreshed();
        // The unsigned title states an acceptance. Signing it for a refusal would send the wrong
        // decision, so the call returns false and creates nothing.
        EXPECT_FALSE(client->AcceptDoc(false, *q));
        EXPECT_TRUE(client->LastErrorMessage.contains("прежним решением")) << client->LastErrorMessage.toStdString();
        EXPECT_EQ(api->requestsTo("PUT", acceptance).size(), 1);

        // Read anew, because the refused attempt may have changed which titles are signed.
        q = refreshed();
        ASSERT_TRUE(client->AcceptDoc(true, *q));
        // The count is still one: the retry found the existing title and signed it without asking
        // for another.
        EXPECT_EQ(api->requestsTo("PUT", acceptance).size(), 1);
        int titles = 0;
        for (const auto &t : api->titlesOf(flowId))
            if (t.kind == "acceptance") {
                ++titles;
                EXPECT_TRUE(t.isSigned);
            }
        EXPECT_EQ(titles, 1);
        // Both hooks hold references to variables of this loop pass, so they are removed before
        // the pass ends.
        api->loseAnswer = nullptr;
        api->fault = nullptr;
    }
    EXPECT_TRUE(api->badSignatures().isEmpty());
}

TEST_F(PlatformaAcceptTest, ACorrectionRequestNotifiesThenSignsTheRejection)
{
    auto p = incoming();
    ASSERT_TRUE(client->SendRequestCorrectionDoc(*p, "Цена не та"));
    const auto rejection = api->requestsTo("PUT", Docs + "/f-1/rejection");
    ASSERT_EQ(rejection.size(), 1);
    EXPECT_EQ(QString::fromUtf8(rejection[0].body),
              "{\"reason\":\"Цена не та\",\"signer\":{\"person\":{\"last\":\"Иванов\",\"first\":\"Пётр\","
              "\"middle\":\"\"},\"position\":\"Директор\"}}");
    // The order shows that the notification was signed before the rejection. d-open is absent:
    // asking for a correction must not sign the document it complains about.
    EXPECT_EQ(api->verifiedSignatures(), (QList<QByteArray>{"notification-1", "rejection-2"}));
}

TEST_F(PlatformaTest, ChangedDocumentsAreFetchedFlowByFlow)
{
    // The change list holds only ids, so the client has to ask for each flow separately. Two
    // entries are fewer than a page, so no second page is requested.
    api->on("GET", "document/public/api/v3/document-changes",
            jsonReply(json::array({{{"documentId", "c-1"}}, {{"documentId", "c-2"}}})));
    serveFlows([](const kit::HttpRecord &r) {
        return json::array({flow(r.queryValue("id").toStdString(), "SIGNED", "UNFORMALIZED")});
    });
    TEDIRequestDocsFilter filter;
    filter.DateFrom = QDateTime(QDate(2024, 5, 9), QTime(23, 0));
    TEDIPacketList list;
    ASSERT_TRUE(client->GetChangedDocs(filter, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->id, "c-2");
    const auto changes = api->requestsTo("GET", "document/public/api/v3/document-changes");
    ASSERT_EQ(changes.size(), 1);
    // The filter's 23:00 is moved back to the start of that day, so the request covers the whole
    // day.
    EXPECT_EQ(queryOf(changes[0], "from"), "2024-05-09T00:00:00.000Z");
    EXPECT_EQ(queryOf(changes[0], "page_size"), "50");
    EXPECT_EQ(queryOf(api->requestsTo("GET", Flows).value(1), "id"), "c-2");
}

// ---- sending a waybill

class PlatformaSendTest : public PlatformaTest {
protected:
    void SetUp() override
    {
        PlatformaTest::SetUp();
        if (HasFatalFailure())
            return;
        // SendTTN() looks the partner up by this INN, and it is the number named in the error when
        // the look-up finds nobody.
        ttn.supplier.INN = "7700000001";
        ttn.TTNNumber = "Т-1";
        ttn.DocDate = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
    }
    TRestDoc ttn;
};

TEST_F(PlatformaSendTest, TheUPDGoesAsWindows1251AndIsSignedOnlyAsSent)
{
    serveSubscribers(json::array({{{"id", "5"}, {"gid", "buyer-gid"}, {"type", "LE"},
                                   {"details", {{"inn", "7700000001"}, {"name", "ООО Покупатель"}, {"kpp", "770001001"}}}}}));
    ASSERT_TRUE(client->SendTTN(ttn));
    const auto posts = api->requestsTo("POST", Docs);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].header("Content-Type"), "application/xml");
    EXPECT_TRUE(posts[0].body.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    // Cyrillic in the code page's single bytes, not UTF-8.
    EXPECT_TRUE(posts[0].body.contains(UPDTextToBytes("ООО Покупатель")));
    EXPECT_FALSE(posts[0].body.contains(QByteArray("Покупатель")));
    EXPECT_EQ(api->verifiedSignatures(), QList<QByteArray>{"upd-1"});

    // The operator serves other bytes back: nothing is signed.
    api->alterUploads = true;
    EXPECT_FALSE(client->SendTTN(ttn));
    EXPECT_EQ(client->LastErrorMessage, "Документ на сервере оператора отличается от отправленного");
    EXPECT_TRUE(api->requestsTo("PUT", Docs + "/upd-2/signature").isEmpty());

    // A partner the operator does not know.
    serveSubscribers(json::array());
    // An unknown partner ends in an exception, not in false, and the text names the INN that was
    // looked for.
    try {
        client->SendTTN(ttn);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Не найден партнер в справочнике оператора: 7700000001");
    }
}

TEST_F(PlatformaSendTest, ALostAnswerToTheUploadIsUnknownAndNothingIsSigned)
{
    serveSubscribers(json::array({{{"id", "5"}, {"gid", "buyer-gid"}, {"type", "LE"}, {"details", {{"inn", "7700000001"}}}}}));
    kit::HttpReply dropped(200, "{}", "application/json");
    dropped.dropConnection = true;
    // In all three cases the document may have been stored: the connection broke, the server
    // answered 503, or a 200 came without an id. Returning false would read as not sent and could
    // lead to a duplicate.
    for (const kit::HttpReply &reply : {dropped, kit::HttpReply(503, "busy"), kit::HttpReply(200, "{}", "application/json")}) {
        api->fault = [reply](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
            if (r.method == "POST" && r.path.endsWith(Docs))
                return reply;
            return std::nullopt;
        };
        EXPECT_THROW(client->SendTTN(ttn), TNetError) << reply.status;
    }
    api->fault = [](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        if (r.method == "POST" && r.path.endsWith(Docs))
            return kit::HttpReply(400, "{\"error\":\"схема\"}", "application/json");
        return std::nullopt;
    };
    // A 400 is a clear refusal, so the call returns false and passes on the operator's own text.
    EXPECT_FALSE(client->SendTTN(ttn));
    EXPECT_TRUE(client->LastErrorMessage.contains("схема"));
    // The trail covers the whole test, so this checks the three unknown outcomes and the refusal
    // together.
    for (const QString &line : api->trail())
        EXPECT_FALSE(line.endsWith("/signature")) << line.toStdString();
}

// ---- registration

TEST_F(PlatformaTest, RegistrationGoesPartnerUserSubscriberTokenMember)
{
    client->token = "partner";
    api->http.on("POST", "/api/security/public/api/v3/partner/users", [](const kit::HttpRecord &r) {
        return r.header("Authorization") == "Bearer partner" ? jsonReply({{"id", "user-9"}})
                                                             : jsonReply({{"error", "no"}}, 401);
    });
    const QByteArray offer = "%PDF-оферта";
    api->http.on("GET", "/api/subscriber/public/api/v3/offer", kit::HttpReply(200, offer, "application/pdf"));
    // Already a subscriber: found by INN.
    api->http.on("POST", "/api/" + Subscribers, jsonReply({{"error", "exists"}}, 409));
    serveSubscribers(json::array({{{"id", "5"}, {"gid", "our-new-gid"}, {"type", "LE"}, {"details", {{"inn", OwnINN}}}}}));
    // This route does go through the token check, so it can be reached only after a login with the
    // shop's certificate.
    api->on("PUT", Subscribers + "/our-new-gid/members/user-9", jsonReply(json::object()));
    TEDIUserInfo info;
    fillUser(info);
    info.email = "shop@example.invalid";
    info.name = "ООО Тест";
    info.kpp = "770101001";
    info.city = "Москва";
    ASSERT_TRUE(client->RegisterNewUser(info));
    EXPECT_EQ(info.EDIID, "our-new-gid");

    const auto users = api->requestsTo("POST", "security/public/api/v3/partner/users");
    ASSERT_EQ(users.size(), 1);
    const json user = json::parse(users[0].body.toStdString());
    EXPECT_EQ(user["certificate"], certs->CertInfo().CertContainer.toStdString());
    // dump() keeps the order of the keys as sent, so the comparison covers order and content. The
    // position is sent as CEO and not as the text held in the user's info.
    EXPECT_EQ(user["edmUser"].dump(), R"({"email":"shop@example.invalid","phone":"","position":"CEO","fullName":{"first":"Пётр","last":"Иванов","middle":""}})");
    const auto subs = api->requestsTo("POST", Subscribers);
    ASSERT_EQ(subs.size(), 1);
    const json body = json::parse(subs[0].body.toStdString());
    EXPECT_EQ(body["type"], "LE");
    // Empty fields such as ogrn stay in the body as empty strings, while the address carries only
    // the part that was filled in.
    EXPECT_EQ(body["details"].dump(), R"({"inn":"7701234567","name":"ООО Тест","kpp":"770101001","ogrn":"","taxBranch":"","address":{"city":"Москва"}})");
    // The offer bytes are passed in as content, so the signature must be a detached one over
    // exactly the file that was served.
    EXPECT_TRUE(kit::VerifyCmsSignature(QByteArray::fromStdString(body["offerAcceptance"]["signature"].get<std::string>()),
                                        cert.certPem, &offer, nullptr));
    // After the partner user the requests go without the partner token.
    EXPECT_EQ(subs[0].header("Authorization"), "");
    EXPECT_EQ(api->trail().last(), "PUT " + QString::fromLatin1(Subscribers) + "/our-new-gid/members/user-9");
    EXPECT_EQ(api->requestsTo("PUT", Subscribers + "/our-new-gid/members/user-9")[0].header("Authorization"),
              "Bearer " + api->lastToken());
}

TEST_F(PlatformaTest, RegistrationFailuresSayWhichStep)
{
    TEDIUserInfo info;
    fillUser(info);
    // No partner token is set for this attempt, so registration fails at its first step. The start
    // of the exception's text is what tells the user which step failed.
    try {
        client->RegisterNewUser(info);
        FAIL();
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("ошибка получения токена партнера: ")) << e.what();
    }
    client->token = "partner";
    api->fault = [](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        if (r.path.contains("subscriber"))
            return jsonReply({{"error", "нет"}}, 400);
        return std::nullopt;
    };
    try {
        client->RegisterNewUser(info);
        FAIL();
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("ошибка создания пользователя: ")) << e.what();
    }
    // No subscriber has been created so far, so the info must not carry an id.
    EXPECT_TRUE(info.EDIID.isEmpty());

    // Created, but the shop's own login fails.
    client->token = "partner";
    api->fault = [](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        if (r.path.endsWith("oauth/token"))
            return jsonReply({{"error", "нет входа"}}, 403);
        return std::nullopt;
    };
    // Set directly on api->http, so the subscriber can be created without a token and the failure
    // comes at the login that follows.
    api->http.on("POST", "/api/" + Subscribers, jsonReply({{"id", "new-sub"}}));
    try {
        client->RegisterNewUser(info);
        FAIL();
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("ошибка получения токена клиента: ")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("нет входа")) << e.what();
    }
    // The id stays in info although the call raised: the subscriber exists at the operator, and
    // the caller needs to know it.
    EXPECT_EQ(info.EDIID, "new-sub");
}

// ---- the caller's time-out

TEST_F(PlatformaTest, TheCallersTimeOutHolds)
{
    // The fault hook answers before tokens are compared, so this made-up token passes and the
    // request under test is the first one sent.
    client->token = "tok";
    serveFlows([](const kit::HttpRecord &) { return json::array(); });
    kit::HttpReply slow(200, "[]", "application/json");
    slow.delayMs = 3000;
    api->fault = [slow](const kit::HttpRecord &) -> std::optional<kit::HttpReply> { return slow; };
    // Replaces the 5000 ms from SetUp(); this smaller value is the one that has to take effect.
    client->rest->SetTimeout(400);
    TEDIRequestDocsFilter one;
    one.DocumentID = "x";
    TEDIPacketList list;
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(client->GetIncomingDocs(one, list), TNetError);
    // The bound is well above 400 ms to allow for a slow machine, but below the 3000 ms delay, so
    // the test cannot pass by waiting for the answer.
    EXPECT_LT(clock.elapsed(), 2500);
}

// ---- seeded fault trial: only a stated refusal is a refusal, and no title is
// signed after one

TEST_F(PlatformaAcceptTest, FaultTrialOfAcceptance)
{
    const unsigned seed = qEnvironmentVariableIsSet("MIRVALT_FAULT_SEED")
                              ? qEnvironmentVariableIntValue("MIRVALT_FAULT_SEED")
                              : std::random_device()();
    std::mt19937 rng(seed);
    // The seed appears with any failure; setting it in the environment variable repeats the same
    // sequence of faults.
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    int done = 0, refused = 0, unknown = 0;
    for (int i = 0; i < 12; ++i) {
        // One fault on one of the steps: notification, acceptance, a download
        // or a signature upload.
        const int fault = int(rng() % 5);
        const int step = int(rng() % 4);
        const char *const targets[] = {"/f-1/notification", "/f-1/acceptance", "/content", "/signature"};
        // The last two targets match by suffix, so they strike the notification's download or
        // upload first and the acceptance's too if the client gets that far.
        const QByteArray target = targets[step];
        api->fault = [fault, target](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
            if (!r.path.endsWith(target) || r.path.contains("/d-"))
                return std::nullopt;
            kit::HttpReply reply(200, "{\"id\":\"zzz\",\"pad\":\"" + QByteArray(100, 'p') + "\"}", "application/json");
            switch (fault) {
            case 1: return kit::HttpReply(400, "{\"error\":\"отказ\"}", "application/json");
            case 2: reply.dropConnection = true; return reply;
            case 3: reply.cutAfterBytes = 9; return reply;
            case 4: return kit::HttpReply(500, "сбой", "text/plain");
            default: return std::nullopt;
            }
        };
        auto p = incoming();
        p->Documents.clear();
        api->http.clearRequests();
        const int before = api->verifiedSignatures().size();
        try {
            const bool ok = client->AcceptDoc(true, *p);
            const bool titleRefused = fault == 1 && step != 0;
            // A refused notification does not stop the acceptance, so fault 1 on step 0 still ends
            // in true. Fault 1 on another step must give false. Faults 2 to 4 must not give true,
            // whichever way they end.
            EXPECT_EQ(ok, fault == 0 || (fault == 1 && step == 0)) << i;
            ok ? ++done : ++refused;
            // After a refused acceptance there is no title to sign, so no upload for one may
            // appear in the trail.
            if (titleRefused && step == 1) {
                for (const QString &line : api->trail())
                    EXPECT_FALSE(line.contains("/acceptance-") && line.endsWith("/signature")) << line.toStdString();
            }
        } catch (const TNetError &e) {
            // TNetError is reserved for unknown outcomes, so it may not appear with fault 0 or
            // with a refusal the operator clearly stated.
            EXPECT_GE(fault, 2) << "step " << i << ": a stated answer read as unknown: " << e.what();
            ++unknown;
        }
        EXPECT_TRUE(api->badSignatures().isEmpty());
        EXPECT_GE(api->verifiedSignatures().size(), before);
    }
    std::printf("Platforma fault trial (seed %u): %d done, %d refused, %d unknown\n", seed, done, refused, unknown);
}
