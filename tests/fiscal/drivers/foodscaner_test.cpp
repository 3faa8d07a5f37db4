#include "catalog/catalogtestsupport.h"
#include "fiscal/foodscaner.h"
#include "kit/httpstandin.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Picture("\xff\xd8\xff\xe0picture\x00\x01", 13);

class FoodScanerTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetFoodScanerAdres(http.baseUrl() + QStringLiteral("/cam"));
        http.on("GET", "/cam/get_image", kit::HttpReply(200, Picture, "image/jpeg"));
    }
    void predicts(int status, const QByteArray &body)
    {
        http.on("POST", "/cam/predict", kit::HttpReply(status, body, "application/json"));
    }
    kit::HttpStandIn http;
};

TEST_P(FoodScanerTest, RecognisedGoodsBestFirstInReplyOrder)
{
    TProduct a;
    a.ShortName = a.FullName = QStringLiteral("Яблоки");
    a.ExtCod = QStringLiteral("A1");
    a.Price = catalogtest::money("55.50");
    const int codA = kassa->SaveProduct(a, false);
    TProduct b;
    b.ShortName = b.FullName = QStringLiteral("Груши");
    b.ExchangeCod = QStringLiteral("B2");
    const int codB = kassa->SaveProduct(b, false);
    predicts(200, R"({"items":[{"code":"A1","score":0.2},{"code":"B2","score":"0.9"},{"code":777,"score":0.9}]})");

    TFoodScaner fs;
    TProductList list;
    ASSERT_TRUE(fs.Scan(list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Cod, codB);
    EXPECT_EQ(list[0]->Name(), QStringLiteral("Груши"));
    EXPECT_DOUBLE_EQ(list[0]->Score, 0.9);
    EXPECT_EQ(list[1]->ExchangeCod, QStringLiteral("777"));
    EXPECT_TRUE(list[1]->Name().isEmpty());
    EXPECT_EQ(list[2]->Cod, codA);
    EXPECT_EQ(list[2]->Price, catalogtest::money("55.50"));

    const auto reqs = http.requests();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].method, "GET");
    const kit::HttpRecord &post = reqs[1];
    EXPECT_EQ(post.path, "/cam/predict");
    EXPECT_EQ(post.header("User-Agent"), "Mirvalt URI Client");
    EXPECT_EQ(post.headerCount("User-Agent"), 1);
    ASSERT_EQ(post.parts.size(), 1);
    EXPECT_EQ(post.parts[0].name, "image");
    EXPECT_EQ(post.parts[0].filename, "image.jpg");
    EXPECT_EQ(post.parts[0].content, Picture);
}

TEST_P(FoodScanerTest, FailuresGiveNoGoods)
{
    struct Case {
        int status;
        QByteArray body;
    };
    for (const Case &k : {Case{500, "down"}, Case{200, "not json"}, Case{200, R"([1])"}, Case{200, R"({"items":{}})"},
                          Case{200, R"({"items":[]})"}, Case{200, ""}}) {
        predicts(k.status, k.body);
        TFoodScaner fs;
        TProductList list;
        EXPECT_TRUE(fs.Scan(list)) << k.body.toStdString();
        EXPECT_TRUE(list.empty()) << k.body.toStdString();
    }
    http.on("GET", "/cam/get_image", kit::HttpReply(404));
    http.clearRequests();
    TFoodScaner fs;
    TProductList list;
    EXPECT_FALSE(fs.Scan(list));
    EXPECT_FALSE(fs.LastError().isEmpty());
    EXPECT_EQ(http.requestCount(), 1);   // nothing posted without a picture
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, FoodScanerTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
