#include "services/syncdatamodule.h"

#include "core/net/neterror.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"
#include "services/parsestandin.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <ctime>

using servicestest::ParseStandIn;
using json = nlohmann::ordered_json;

namespace {

class SyncDataModuleTest : public testing::Test {
protected:
    kit::SettingsScope settings;
    ParseStandIn cloud;
    TSyncDataModule client;

    void login() { client.LoginUser("Cashier", "secret"); }
};

} // namespace

TEST(CloudFilters, UserAndPartnerCodesAreJSONStrings)
{
    // User filters begin with ALL, so records meant for everybody come along with the user's own;
    // the semicolon separates the codes.
    EXPECT_EQ(TSyncDataModule::CreateUserCodFilter("12;34"), R"("userCod":{"$in":["ALL","12","34"]})");
    // An empty code still gives one empty string in the list, not a list of ALL alone.
    EXPECT_EQ(TSyncDataModule::CreateUserCodFilter(""), R"("userCod":{"$in":["ALL",""]})");
    // Partner filters get no ALL. The quote inside the code has to be escaped, or it would end the
    // JSON string early and spoil the whole filter.
    EXPECT_EQ(TSyncDataModule::CreatePartnerFilter("Вескадо;a\"b"), R"("partnerCod":{"$in":["Вескадо","a\"b"]})");
}

TEST_F(SyncDataModuleTest, LoginSendsKeysAndBodyAndGrantsOnlyExactTrue)
{
    login();
    const kit::HttpRecord r = cloud.requests("POST").first();
    EXPECT_EQ(r.path, "/parse/login");
    EXPECT_TRUE(r.query.isEmpty());   // no password in the address
    // The name is typed as Cashier but travels in lower case, while the password goes unchanged.
    // UserInfo.UserName still reads Cashier further down.
    EXPECT_EQ(ParseStandIn::reply(r.body), json({{"username", "cashier"}, {"password", "secret"}}));
    EXPECT_EQ(r.header("X-Parse-Application-Id"), "mirvalt-test");
    EXPECT_EQ(r.header("X-Parse-REST-API-Key"), "rest-key-0123456789012345678901234567890");
    // No token exists before the login, so the header must be absent and not merely empty.
    EXPECT_EQ(r.headerCount("X-Parse-Session-Token"), 0);
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_EQ(client.UserInfo.UserName, "Cashier");
    EXPECT_EQ(client.UserInfo.PartnerCod, "12");
    // A right is granted only by the exact text true. Another spelling or a missing field counts
    // as no right, so an odd record never gives a user more.
    EXPECT_TRUE(client.UserInfo.CanEdit);     // "true"
    EXPECT_FALSE(client.UserInfo.CanCreate);  // "True"
    EXPECT_FALSE(client.UserInfo.Admin);      // absent

    std::unique_ptr<TProductInfo> info;
    // Called mainly for its headers: the first request after the login must carry the token the
    // login returned. An unknown id gives false, not an exception.
    EXPECT_FALSE(client.GetProductInfo("none", info));
    EXPECT_EQ(cloud.server.lastRequest().header("X-Parse-Session-Token"), "token-u1");
    EXPECT_EQ(cloud.server.lastRequest().header("X-Parse-Application-Id"), "mirvalt-test");

    client.Logout();
    EXPECT_FALSE(client.isLoggedIn());
    cloud.password = "other";
    try {
        login();
        ADD_FAILURE() << "a refused login passed";
    } catch (const TCloudError &e) {
        EXPECT_STREQ(e.what(), "Invalid username/password.");
    }
}

TEST_F(SyncDataModuleTest, ServiceReadsAskForThePartnerAndTheUserOrAll)
{
    cloud.server.on("GET", "/parse/classes/Messages", [](const kit::HttpRecord &r) {
        const json where = ParseStandIn::reply(r.queryValue("where"));
        // The type is ordered_json, which compares members in their order, so the partner has to
        // stand before the user in the filter as well.
        EXPECT_EQ(where, json::parse(R"({"partnerCod":"Вескадо","userCod":{"$in":["ALL","7"]}})"));
        EXPECT_EQ(r.queryValue("limit"), "1000");
        return ParseStandIn::answer(
            200, {{"results",
                   {{{"objectId", "m1"}, {"partnerCod", "Вескадо"}, {"userCod", "7"}, {"Message", "Привет"},
                     {"messageDate", {{"__type", "Date"}, {"iso", "2024-12-25T11:05:00.000Z"}}}, {"extra", 1}},
                    {{"objectId", "m2"}, {"partnerCod", "Вескадо"}, {"userCod", "ALL"}, {"message", "Всем"}}}}});
    });
    // Starts with one element on purpose. The call without a partner code must send nothing and
    // leave the list alone; the later good call must replace the element, giving 2 messages and
    // not 3.
    std::vector<TCloudMessage> list(1);
    EXPECT_FALSE(client.GetNewCloudMessages("", "7", list));
    EXPECT_EQ(cloud.server.requestCount(), 0);
    EXPECT_EQ(list.size(), 1u);

    // The C library takes a changed TZ into account only after tzset. With Moscow at UTC+3, the
    // planted 11:05 UTC has to come back as 14:05 local time.
    kit::EnvGuard tz("TZ", "Europe/Moscow");
    tzset();
    ASSERT_TRUE(client.GetNewCloudMessages("Вескадо", "7", list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fmessage, "Привет");   // the member's case does not matter
    EXPECT_EQ(list[0].fmessageDate, QDateTime(QDate(2024, 12, 25), QTime(14, 5)));
    EXPECT_EQ(list[1].fuserCod, "ALL");
}

TEST_F(SyncDataModuleTest, OneMinimumPriceStandsForEveryListedKind)
{
    cloud.server.on("GET", "/parse/classes/AlcoMRC",
                    ParseStandIn::answer(200, {{"results",
                                                {{{"objectId", "X"}, {"productVCode", "100"},
                                                  {"extProductVCode", "200,212"}, {"price", 349.5}},
                                                 {{"objectId", "Y"}, {"productVCode", "300"}}}}}));
    std::vector<TAlcoMRCInfo> list;
    ASSERT_TRUE(client.GetAlcoMRCInfoList(list));
    // The first record stands for three kinds: its own 100 plus 200 and 212 from the
    // comma-separated field. With the plain second record that makes four entries.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].objectId, "X");
    EXPECT_EQ(list[0].ProductVCode, "100");
    // The added entries get the record's id with the kind appended, X_200 and X_212, so ids in the
    // list stay distinct; each is to carry the price of the record it came from.
    EXPECT_EQ(list[1].objectId, "X_200");
    EXPECT_EQ(list[1].ProductVCode, "200");
    EXPECT_EQ(list[1].Price, Currency::fromString("349.5"));
    EXPECT_EQ(list[2].objectId, "X_212");
    EXPECT_EQ(list[3].objectId, "Y");
    EXPECT_EQ(cloud.server.lastRequest().queryValue("limit"), "1000");
}

TEST_F(SyncDataModuleTest, PartnerRecordFallsBackToTheEmptyCodeAndKeepsTheMasterPassword)
{
    bool defaultRecord = true;
    cloud.server.on("GET", "/parse/classes/Partners", [&](const kit::HttpRecord &r) {
        const json where = ParseStandIn::reply(r.queryValue("where"));
        json results = json::array();
        // Answers only the query for the empty code, so the record can be found only by a second
        // request after the one for the real code.
        if (where["PartnerCod"] == "" && defaultRecord)
            results.push_back({{"PartnerCod", ""}, {"PartnerName", "По умолчанию"}, {"SuperPass", "cloud-pass"}});
        return ParseStandIn::answer(200, {{"results", results}});
    });
    TPartnerInfo info;
    // Set beforehand to show that the cloud's cloud-pass does not overwrite a password already
    // present, although the partner's name is taken from the same record.
    info.fSuperPass = "deployment-pass";
    ASSERT_TRUE(client.GetPartnerInfo("55", info));
    EXPECT_EQ(info.fPartnerName, "По умолчанию");
    EXPECT_EQ(info.fSuperPass, "deployment-pass");
    // One request for 55, which finds nothing, and one for the empty code.
    EXPECT_EQ(cloud.server.requestCount(), 2);

    // With no default record either, both the real and the empty code have to end in false.
    defaultRecord = false;
    TPartnerInfo none;
    EXPECT_FALSE(client.GetPartnerInfo("55", none));
    EXPECT_FALSE(client.GetPartnerInfo("", none));
}

TEST_F(SyncDataModuleTest, StatusReportIsCreatedOnceThenUpdated)
{
    cloud.server.on("POST", "/parse/classes/Monitor", ParseStandIn::answer(201, {{"objectId", "mon1"}}));
    cloud.server.on("PUT", "/parse/classes/Monitor/mon1", ParseStandIn::answer(200, {{"updatedAt", "x"}}));
    TMonitorInfo info;
    info.fuserCod = "7";
    // An empty fobjectId means create. The id from the answer is stored in info, and that alone
    // turns the next call into a PUT to Monitor/mon1, so the caller must keep the same object
    // between reports.
    ASSERT_TRUE(client.SendMonitoring(info));
    EXPECT_EQ(info.fobjectId, "mon1");
    const json first = ParseStandIn::reply(cloud.server.lastRequest().body);
    EXPECT_FALSE(first.contains("objectId"));
    EXPECT_EQ(first["userCod"], "7");
    EXPECT_FALSE(first.contains("fn1WalidUntil"));   // never set: not sent
    EXPECT_FALSE(first.contains("frSerialNumber2"));  // no second register
    // The first register's number is sent even when empty; only the second register's field is
    // left out.
    EXPECT_EQ(first["frSerialNumber"], "");
    info.ffrSerialNumber2 = "0002";
    ASSERT_TRUE(client.SendMonitoring(info));
    EXPECT_EQ(cloud.server.lastRequest().method, "PUT");
    EXPECT_EQ(ParseStandIn::reply(cloud.server.lastRequest().body)["frSerialNumber2"], "0002");
    EXPECT_EQ(cloud.requests("POST").size(), 1);
    // Clearing the number drops the field from the request again, so a removed second register is
    // not reported as an empty one.
    info.ffrSerialNumber2.clear();
    ASSERT_TRUE(client.SendMonitoring(info));
    EXPECT_FALSE(ParseStandIn::reply(cloud.server.lastRequest().body).contains("frSerialNumber2"));
}

TEST_F(SyncDataModuleTest, CreatedProductIsOnlyTheUsersAndDatesTravelInUtc)
{
    // Creating needs a login first: the userID and the access list in the request are both built
    // from the logged-in user's id, u1.
    login();
    kit::EnvGuard tz("TZ", "Europe/Berlin");   // summer time
    tzset();
    TProductInfo info;
    info.fShortName = "Хлеб";
    info.fBarcodes = {"4600000000011"};
    ASSERT_TRUE(client.CreateProductInfo(info));
    const json sent = ParseStandIn::reply(cloud.requests("POST").last().body);
    EXPECT_EQ(sent["ACL"], json::parse(R"({"u1":{"read":true,"write":true}})"));
    EXPECT_EQ(sent["userID"], "u1");
    EXPECT_EQ(sent["barcodes"], json::parse(R"(["4600000000011"])"));
    EXPECT_EQ(sent["updateDate"]["__type"], "Date");

    // The offset belongs to the date converted, not to today: Berlin is at UTC+2 in July, so 12:00
    // becomes 10:00, and at UTC+1 in January, so 12:00 becomes 11:00.
    const json summer = TSyncDataModule::DateToParseDate(QDateTime(QDate(2024, 7, 1), QTime(12, 0)));
    const json winter = TSyncDataModule::DateToParseDate(QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
    EXPECT_EQ(summer["iso"], "2024-07-01T10:00:00.000Z");
    EXPECT_EQ(winter["iso"], "2024-01-15T11:00:00.000Z");

    // Another cloud user sees nothing of it.
    cloud.user = "u2";
    TSyncDataModule other;
    other.LoginUser("Cashier", "secret");
    EXPECT_TRUE(other.QueryUserProducts(QString(), 0).empty());
    std::unique_ptr<TProductInfo> read;
    // A record the user may not see looks just like one that does not exist: false and no
    // exception.
    EXPECT_FALSE(other.GetProductInfo(info.fObjectId, read));
    cloud.user = "u1";
    ASSERT_TRUE(client.GetProductInfo(info.fObjectId, read));
    EXPECT_EQ(read->fShortName, "Хлеб");
}

// A lost, cut or garbled answer after the request went out is unknown,
// never a refusal; the caller's time-out holds.
TEST_F(SyncDataModuleTest, SeededFaultTrialLostOrGarbledAnswersAreUnknown)
{
    struct Case {
        const char *name;
        kit::HttpReply reply;
    };
    kit::HttpReply dropped(200, R"({"objectId":"a"})", "application/json");
    dropped.dropConnection = true;
    kit::HttpReply cut(201, R"({"objectId":"abcdefgh"})", "application/json");
    // The connection ends in the middle of the answer, so the id never arrives whole.
    cut.cutAfterBytes = 5;
    kit::HttpReply slow(201, R"({"objectId":"a"})", "application/json");
    // Longer than the 6000 ms limit checked below, so the case can pass only through the client's
    // own time-out of 1500 ms and not by waiting for the answer.
    slow.delayMs = 8000;
    const Case cases[] = {
        {"dropped", dropped},
        {"cut", cut},
        {"not JSON", kit::HttpReply(201, "<html>ok</html>", "text/html")},
        {"server error page", kit::HttpReply(502, "Bad Gateway", "text/html")},
        {"no id", kit::HttpReply(201, R"({"createdAt":"x"})", "application/json")},
        {"slow", slow},
    };
    // Long enough for the connection under a loaded sanitizer run: a time-out
    // before the request went out is rightly a plain failure.
    client.SetTimeout(1500);
    for (const Case &c : cases) {
        cloud.server.on("POST", "/parse/classes/Messages", c.reply);
        TCloudMessage m;
        QElapsedTimer timer;
        timer.start();
        // Handlers are tried from the top, so the expected type comes first, and its empty body is
        // the way to pass. Success, a plain network failure and a refusal each report under a
        // message of their own.
        try {
            client.CreateCloudMessage(m);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const TCloudUnknownError &) {
        } catch (const TNetError &e) {
            // Only a request that never reached the server may fail plainly.
            ADD_FAILURE() << c.name << ": " << e.what();
        } catch (const std::exception &e) {
            ADD_FAILURE() << c.name << ": taken as a refusal: " << e.what();
        }
        EXPECT_LT(timer.elapsed(), 6000) << c.name;
        // With the outcome unknown no id may be kept, or the caller would take the message for one
        // that is stored.
        EXPECT_TRUE(m.fobjectId.isEmpty()) << c.name;
    }
    // A stated refusal stays one.
    cloud.server.on("POST", "/parse/classes/Messages",
                    ParseStandIn::answer(400, {{"code", 111}, {"error", "schema mismatch"}}));
    TCloudMessage m;
    EXPECT_THROW(client.CreateCloudMessage(m), TCloudError);
}
