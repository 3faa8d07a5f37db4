#include "veskadofixture.h"

#include "kit/freeport.h"

#include <QElapsedTimer>
#include <QRegularExpression>

using namespace veskadotest;

namespace {

class VeskadoTransportTest : public VeskadoTest {};

struct StatusCase {
    int status;
    bool delivered;
};

TEST_P(VeskadoTransportTest, APostIsDeliveredBelow300AndOn400Or500Only)
{
    const StatusCase cases[] = {{200, true}, {201, true}, {400, true}, {500, true},
                                {401, false}, {403, false}, {404, false}, {503, false}};
    for (const StatusCase &c : cases) {
        chain.server(Base::Kkm).on("POST", "/api/onLine", kit::HttpReply(c.status, "ответ " + QByteArray::number(c.status)));
        EXPECT_EQ(veskado().SendMonitor(), c.delivered) << c.status;
    }
    const kit::HttpRecord r = chain.server(Base::Kkm).lastRequest();
    EXPECT_EQ(r.queryValue("code"), chain.onlineKey);
    EXPECT_EQ(r.header("User-Agent"), "Mirvalt URI Client/1.0");
    EXPECT_EQ(r.headerCount("Content-Type"), 0);   // no content type of its own
    // A refusal taken as delivered is still visible.
    EXPECT_TRUE(logged(TLogType::Error).contains("Veskado|Сервер отклонил запрос " + chain.url(Base::Kkm)
                                                 + "/api/onLine?code=****: 400: ответ 400"));
    EXPECT_TRUE(logged(TLogType::Info).contains("|404: ответ 404"));
    const QString all = allLogText();
    EXPECT_FALSE(all.contains(QString::fromLatin1(chain.onlineKey)));
    EXPECT_FALSE(all.contains(QString::fromLatin1(chain.onlineKey.left(20))));
}

TEST_P(VeskadoTransportTest, APutIsDeliveredOn404AndCarriesThePlainReplyId)
{
    chain.server(Base::Tasks).onSequence("PUT", "/api/RetDocumentApi/T-7",
                                         {kit::HttpReply(404, "нет"), kit::HttpReply(500, "сбой"), kit::HttpReply(200)});
    EXPECT_TRUE(veskado().SendTaskResult("T-7", "ae3f-77"));
    EXPECT_FALSE(veskado().SendTaskResult("T-7", "ae3f-77"));
    EXPECT_TRUE(veskado().SendTaskResult("T-7", "ae3f-77"));
    const kit::HttpRecord r = chain.server(Base::Tasks).lastRequest();
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.body, "ae3f-77");
    EXPECT_TRUE(logged(TLogType::Info).contains("|Отправляем: " + chain.url(Base::Tasks) + "/api/RetDocumentApi/T-7: ae3f-77"));
}

TEST_P(VeskadoTransportTest, ARefusedConnectionIsFalseWithTheErrorLoggedUnderPost)
{
    settings->options().SetVeskadoKkmUrl("https://127.0.0.1:" + QString::number(kit::freePort()));
    EXPECT_FALSE(veskado().SendMonitor());
    EXPECT_FALSE(veskado().lastAnswerUnknown);   // nothing reached the peer
    const QStringList errors = logged(TLogType::Error);
    ASSERT_FALSE(errors.filter(QRegularExpression("^Post\\|Не удалось подключиться к серверу")).isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(logged(TLogType::Info).filter(QRegularExpression("^Veskado\\|Ответ сервера: Не удалось подключиться")).size() == 1);
}

TEST_P(VeskadoTransportTest, AnUnsetAddressSendsNothing)
{
    settings->options().SetVeskadoKkmUrl(QString());
    EXPECT_FALSE(veskado().SendMonitor());
    EXPECT_EQ(chain.server(Base::Kkm).requestCount(), 0);
}

// A lost answer after the request went out is unknown, never a refusal; a
// late one is cut at the caller's time-out.
TEST_P(VeskadoTransportTest, ALostOrLateAnswerIsUnknownAndTheCallersTimeOutHolds)
{
    kit::HttpReply dropped(200, "{}");
    dropped.dropConnection = true;
    kit::HttpReply cut(200, "{\"status\":\"accepted\"}");
    cut.cutAfterBytes = 4;
    for (const kit::HttpReply &reply : {dropped, cut}) {
        chain.server(Base::Kkm).on("POST", "/api/onLine", reply);
        EXPECT_FALSE(veskado().SendMonitor());
        EXPECT_TRUE(veskado().lastAnswerUnknown);
    }
    kit::HttpReply late(200, "{}");
    late.delayMs = 8000;
    chain.server(Base::Kkm).on("POST", "/api/onLine", late);
    // Long enough for the connection under a loaded sanitizer run: a time-out
    // before the request went out is rightly not unknown.
    veskado().SetTimeout(1500);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(veskado().SendMonitor());
    EXPECT_LT(timer.elapsed(), 6000);
    EXPECT_TRUE(veskado().lastAnswerUnknown);
}

MIRVALT_DB_TEST_SUITE(VeskadoTransportTest);

} // namespace
