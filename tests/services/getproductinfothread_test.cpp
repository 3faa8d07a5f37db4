#include "services/getproductinfothread.h"

#include "core/datetimeutils.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "services/parsestandin.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using servicestest::ParseStandIn;
using json = nlohmann::ordered_json;

namespace {

// One call of the callback. The product is held by value because the callback only receives a
// reference.
struct Answer {
    bool found;
    TCloudProductInfo info;
};

class GetProductInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options->SetRealPath(settings.folder());
        TGetProductInfoThread::SetCloudLookup(nullptr);
        cloud.server.on("GET", "/parse/classes/Products", [](const kit::HttpRecord &r) {
            const json where = ParseStandIn::reply(r.queryValue("where"));
            // Any barcode but 4600000000035 leaves this array empty. Status 200 with no results is
            // a miss, which differs from a failed request: only the miss leads on to the
            // directory.
            json results = json::array();
            if (where["barcode"] == "4600000000035")
                results.push_back({{"objectId", "p1"}, {"barcode", "4600000000035"}, {"name", "Пиво облачное"},
                                   {"productType", 2}, {"alcCodes", {"0123"}}});
            return ParseStandIn::answer(200, {{"results", results}});
        });
    }
    // The faked time is global, so it is put back to a null value here and does not reach the next
    // test.
    void TearDown() override { DateTimeUtils::SetTestNow(QDateTime()); }

    // Every answer of one look-up, in order; the thread gone at the end.
    QList<Answer> lookUp(const QString &barcode)
    {
        QList<Answer> answers;
        QObject receiver;
        // The callback writes to locals of this method by reference, so the wait below has to
        // outlast the thread. qWaitFor also runs the event loop, which queued answers and a
        // deferred delete need. QPointer turns null once the thread object is destroyed.
        QPointer<QThread> thread = TGetProductInfoThread::Start(
            barcode, &receiver, [&](bool found, const TCloudProductInfo &info) { answers << Answer{found, info}; });
        // The thread frees itself after its last answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, 10000));
        return answers;
    }
    void sealGoods()
    {
        const QString plain = settings.filePath("plain.db");
        {
            db::Connection c(db::ConnectionDef::sqlite(plain));
            c.execScript("create table Goods (Cod integer primary key, Name text);"
                         "create table Barcodes (Barcode text, ProductCod integer);"
                         "insert into Goods values (1, 'Молоко Луговое 1 л');"
                         "insert into Barcodes values ('4600000000011', 1);"
                         "PRAGMA journal_mode=DELETE;");
        }
        EncryptedFile::write(settings.filePath("Goods.db"), EncryptedFile::keyFromText(kit::testKeyHex()),
                             kit::readFile(plain));
    }

    kit::SettingsScope settings;
    ParseStandIn cloud;
};

} // namespace

TEST_F(GetProductInfoTest, GoodsDbAnswersOnceWithoutAnyRequest)
{
    // Must be set before lookUp, with the same key text that sealGoods encrypts with; otherwise
    // the sealed database could not be opened.
    kit::EnvGuard key("MIRVALT_GOODS_KEY", kit::testKeyHex());
    sealGoods();
    const QList<Answer> answers = lookUp("4600000000011");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].found);
    EXPECT_EQ(answers[0].info.name, "Молоко Луговое 1 л");
    EXPECT_EQ(cloud.server.requestCount(), 0);
    // A local hit leaves the time of the last cloud request unset, as no request was made.
    EXPECT_TRUE(DateTimeUtils::isZero(Options->LastCloudProductRequest()));
}

TEST_F(GetProductInfoTest, TheCloudThenTheDirectory)
{
    // A fixed clock lets the stamp of the cloud request be compared exactly further down.
    DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    QList<Answer> answers = lookUp("4600000000035");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].found);
    EXPECT_EQ(answers[0].info.name, "Пиво облачное");
    EXPECT_EQ(answers[0].info.productType, 2);
    EXPECT_EQ(answers[0].info.AlcCodes, QStringList{"0123"});
    EXPECT_EQ(Options->LastCloudProductRequest(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));

    struct Case {
        const char *name;
        kit::HttpReply reply;
        // Expected in the second answer, the directory's. The first is a miss in every case.
        bool found;
        int answers;
    };
    kit::HttpReply noLength(200, R"({"success":true,"data":{"description":"Сок"}})", "application/json");
    noLength.headers << qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked"));
    // Success counts as the text "true" but not as "True", and the description is trimmed: " Сок
    // яблочный " becomes "Сок яблочный". The two refused cases with a description show that its
    // presence alone is not enough.
    const Case cases[] = {
        {"hit", kit::HttpReply(200, R"({"success":"true","data":{"description":" Сок яблочный "}})", "application/json"), true, 2},
        {"success false", kit::HttpReply(200, R"({"success":false,"data":{"description":"нет"}})", "application/json"), false, 2},
        {"success True", kit::HttpReply(200, R"({"success":"True","data":{"description":"нет"}})", "application/json"), false, 2},
        {"not JSON", kit::HttpReply(200, "<html/>", "text/html"), false, 2},
        {"an array", kit::HttpReply(200, R"([{"success":true}])", "application/json"), false, 2},
        {"404", kit::HttpReply(404, "{}", "application/json"), false, 2},
    };
    for (const Case &c : cases) {
        // Clears the log so that lastRequest below can only come from this case's look-up.
        cloud.server.clearRequests();
        cloud.server.on("GET", "/gs1-api/product/by-gtin", c.reply);
        answers = lookUp("4600000000042");
        // Has to stop the test on a wrong count, as the next lines index answers[0] and
        // answers[1].
        ASSERT_EQ(answers.size(), c.answers) << c.name;
        EXPECT_FALSE(answers[0].found) << c.name;   // the cloud's miss
        EXPECT_EQ(answers[1].found, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(answers[1].info.name, "Сок яблочный");
        }
        // The cloud is asked first, so the last request is the one to the directory.
        const kit::HttpRecord web = cloud.server.lastRequest();
        EXPECT_EQ(web.path, "/gs1-api/product/by-gtin") << c.name;
        EXPECT_EQ(web.queryValue("gtin"), "4600000000042") << c.name;
        EXPECT_EQ(web.header("Accept"), "application/json, text/plain, */*") << c.name;
    }
}

TEST_F(GetProductInfoTest, AFailedRequestEndsWithOneMiss)
{
    // Takes the place of the handler from SetUp for the same method and path.
    cloud.server.on("GET", "/parse/classes/Products", kit::HttpReply(500, "down", "text/plain"));
    const QList<Answer> answers = lookUp("4600000000042");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].found);
    EXPECT_EQ(cloud.server.requestCount(), 1);   // the directory is not asked
    EXPECT_TRUE(DateTimeUtils::isZero(Options->LastCloudProductRequest()));
}

TEST_F(GetProductInfoTest, AReceiverClosedMeanwhileGetsNothingAndNothingHangs)
{
    kit::HttpReply slow(200, R"({"results":[]})", "application/json");
    // The delay keeps the first request open while the receiver is deleted, so the answer comes
    // when nobody is left to take it.
    slow.delayMs = 300;
    cloud.server.on("GET", "/parse/classes/Products", slow);
    int calls = 0;
    auto *receiver = new QObject;
    QPointer<QThread> thread = TGetProductInfoThread::Start("4600000000042", receiver,
                                                            [&](bool, const TCloudProductInfo &) { ++calls; });
    delete receiver;
    // Both sources are asked and the thread ends on its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, 10000));
    // The empty result is a miss, so the directory is asked too: one request each, even without a
    // receiver.
    EXPECT_EQ(cloud.server.requestCount(), 2);
    EXPECT_EQ(calls, 0);
}
