#include "services/syncthread.h"

#include "catalog/catalogtestsupport.h"
#include "catalog/product.h"
#include "core/critical.h"
#include "core/db/transaction.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "services/parsestandin.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using servicestest::ParseStandIn;
using json = nlohmann::ordered_json;

namespace {

// An upper limit, reached only when a run hangs; a normal run ends the wait as soon as its closing
// message arrives.
constexpr int WaitMs = 60000;

// All times lie in March 2024, so a test needs to name only day, hour and minute, and which side
// is newer shows at a glance.
QDateTime at(int day, int h, int m = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(h, m));
}

class SyncThreadTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cloud = std::make_unique<ParseStandIn>();
        Options->SetSyncUser("Cashier");
        Options->SetSyncPass("secret");
    }
    void TearDown() override
    {
        cloud.reset();
        // Takes back the test time some tests set, so it does not reach the tests that follow.
        DateTimeUtils::SetTestNow(QDateTime());
        catalogtest::KassaDBTest::TearDown();
    }

    // One run to its end; the closing message.
    QString run(bool deleteOperation = false, int waitMs = WaitMs)
    {
        QString message;
        bool ended = false;
        auto *thread = new TSyncThread(true, deleteOperation);
        // The text is stored before ended turns true, so the wait cannot finish with an empty
        // message. Both variables are captured by reference and live only as long as this call.
        thread->onLoadEnd = [&](const QString &text) { message = text, ended = true; };
        thread->Start();
        // qWaitFor keeps handling events while it waits, which a plain sleep would not do; a
        // callback passed to this thread through the event loop can therefore arrive.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, waitMs));
        return message;
    }
    // Makes a local card with a chosen edit time, which the synchronisation compares with the
    // record's updateDate. An empty objectId means the card is not yet linked to a cloud record.
    // Returns the card's code.
    int card(const QString &name, const QDateTime &edited, const QString &objectId = QString(),
             const QStringList &barcodes = {})
    {
        TProduct p;
        p.ShortName = p.FullName = name;
        p.LastEditDate = edited;
        p.ObjectId = objectId;
        for (const QString &b : barcodes)
            p.AddBarcode(b);
        return kassa->SaveProduct(p, false);
    }
    // A missing card fails the test but still returns an empty product, so the checks after it go
    // on.
    TProduct load(int cod)
    {
        TProduct p;
        EXPECT_TRUE(kassa->LoadProduct(cod, p));
        return p;
    }
    // The extra members are laid over the basic ones at the end, so a test can add a field or
    // replace a standard one such as fullName.
    static json record(const char *id, const char *name, const QDateTime &updated, json more = json::object())
    {
        json o = {{"objectId", id}, {"shortName", name}, {"fullName", name}, {"updateDate", ParseStandIn::date(updated)}};
        for (auto it = more.begin(); it != more.end(); ++it)
            o[it.key()] = it.value();
        return o;
    }

    std::unique_ptr<ParseStandIn> cloud;
};

} // namespace

TEST_P(SyncThreadTest, WithoutLoginOrWhileAnotherRunsNothingHappens)
{
    Options->SetSyncPass("");
    EXPECT_EQ(run(), "Ошибка синхронизации: Не заданы логин или пароль");
    EXPECT_EQ(cloud->server.requestCount(), 0);

    Options->SetSyncPass("secret");
    // The test holds the lock that marks a running exchange. The thread has to give up at once
    // with a message; if it waited for the lock instead, the run would never end, as the unlock
    // comes only afterwards.
    Critical->ExchangeCriticalSection.lock();
    EXPECT_EQ(run(), "Ошибка синхронизации: Синхронизация уже выполняется");
    Critical->ExchangeCriticalSection.unlock();
    EXPECT_EQ(cloud->server.requestCount(), 0);
    EXPECT_TRUE(DateTimeUtils::isZero(Options->LastSyncToCloudDate()));
}

TEST_P(SyncThreadTest, AThousandRecordsTakeTwoPagesAndLaterRunsAskOnlyForNewer)
{
    Options->SetSaveProductToCloud(false);
    // Ids are padded to four digits, r0000 to r0999. The minutes repeat from 0 to 59, so the
    // newest record is dated 10:59, and this is the mark expected after the run.
    for (int i = 0; i < 1000; ++i)
        cloud->add(record(QString("r%1").arg(i, 4, 10, QChar('0')).toLatin1().constData(),
                          QString("Товар %1").arg(i).toUtf8().constData(), at(5, 10, i % 60)));
    EXPECT_EQ(run(), TSyncThread::DoneText());
    QList<kit::HttpRecord> gets = cloud->requests("GET");
    // The first page brings exactly 1000 records, the limit, so it cannot be known to be the last;
    // the second page starts at skip 1000 and comes back empty.
    ASSERT_EQ(gets.size(), 3);   // groups, then two pages of goods
    EXPECT_EQ(ParseStandIn::reply(gets[0].queryValue("where")), json::parse(R"({"itsGroup":true})"));
    EXPECT_TRUE(gets[1].queryValue("where").isEmpty());
    EXPECT_EQ(gets[1].queryValue("limit"), "1000");
    EXPECT_TRUE(gets[1].queryValue("skip").isEmpty());
    EXPECT_EQ(gets[2].queryValue("skip"), "1000");
    EXPECT_EQ(count("select count(*) from Products"), 1000);
    EXPECT_EQ(Options->LastSyncFromCloudDate(), at(5, 10, 59));

    // Nothing new: the mark stays (0 would read everything again).
    cloud->server.clearRequests();
    kit::EnvGuard tz("TZ", "Europe/Moscow");
    tzset();
    // 23:00 in Moscow is 20:00 UTC, the value expected in the filter. It lies after all the
    // planted records, so the page comes back empty.
    Options->SetLastSyncFromCloudDate(at(5, 23));
    EXPECT_EQ(run(), TSyncThread::DoneText());
    gets = cloud->requests("GET");
    ASSERT_EQ(gets.size(), 2);
    EXPECT_EQ(ParseStandIn::reply(gets[1].queryValue("where")),
              json::parse(R"({"updateDate":{"$gte":{"__type":"Date","iso":"2024-03-05T20:00:00.000Z"}}})"));
    EXPECT_EQ(Options->LastSyncFromCloudDate(), at(5, 23));
    tzset();
}

TEST_P(SyncThreadTest, TheNewerSideWinsCardByCard)
{
    // Each record stands for one case. A is older than its card, B newer, and D equally old; C has
    // no card and names an unknown group, E is deleted and has no card, and G is the group that B
    // belongs to.
    cloud->add(record("G", "Молочное", at(1, 9), {{"itsGroup", true}}));
    cloud->add(record("A", "Облако A", at(2, 10)));
    cloud->add(record("B", "Облако B", at(4, 10), {{"groupObjectID", "G"}, {"price", 55.5}}));
    cloud->add(record("C", "Облако C", at(4, 10), {{"groupObjectID", "nobody"}}));
    cloud->add(record("D", "Облако D", at(3, 10)));
    cloud->add(record("E", "Удалённый", at(3, 10), {{"deleted", true}}));
    const int a = card("Касса A", at(3, 10), "A");
    const int b = card("Касса B", at(3, 10), "B");
    const int d = card("Касса D", at(3, 10), "D");
    // Fixes the time of the run so that the mark for sent changes can be compared exactly; it must
    // become March 6, 12:00.
    DateTimeUtils::SetTestNow(at(6, 12));

    EXPECT_EQ(run(), TSyncThread::DoneText());
    // A: edited here after the cloud: sent, not saved again.
    EXPECT_EQ(cloud->object("A")["shortName"], "Касса A");
    EXPECT_EQ(cloud->object("A")["updateDate"], ParseStandIn::date(at(3, 10)));
    EXPECT_EQ(load(a).ShortName, "Касса A");
    EXPECT_EQ(load(a).LastEditDate, at(3, 10));
    // B: the cloud's is newer: the card takes it, with its group.
    const int group = kassa->GetProductCodByObjectID("G");
    ASSERT_GT(group, 0);
    EXPECT_TRUE(load(group).itsGroup);
    EXPECT_EQ(load(b).ShortName, "Облако B");
    EXPECT_EQ(load(b).GroupCod, group);
    EXPECT_EQ(load(b).Price, catalogtest::money("55.5"));
    EXPECT_EQ(load(b).LastEditDate, at(4, 10));
    // C: new here, its group unknown.
    const int c = kassa->GetProductCodByObjectID("C");
    ASSERT_GT(c, 0);
    EXPECT_EQ(load(c).GroupCod, 0);
    // D: same time on both sides: neither touched.
    EXPECT_EQ(load(d).ShortName, "Касса D");
    EXPECT_EQ(cloud->object("D")["shortName"], "Облако D");
    // The name alone would not show an update that sent other fields, so the recorded requests are
    // searched as well.
    for (const kit::HttpRecord &r : cloud->requests("PUT"))
        EXPECT_NE(r.path, "/parse/classes/UserProducts/D");
    // E: deleted in the cloud, no card here: nothing made.
    EXPECT_EQ(kassa->GetProductCodByObjectID("E"), 0);
    EXPECT_EQ(cloud->requests("POST").size(), 2);   // login, logout: no new record
    EXPECT_EQ(Options->LastSyncToCloudDate(), at(6, 12));
    // This mark is the date of the newest record received, B and C at March 4, 10:00, and not the
    // time of the run. The other mark is the run's own time.
    EXPECT_EQ(Options->LastSyncFromCloudDate(), at(4, 10));
}

TEST_P(SyncThreadTest, AMatchedCardTakesTheRecordsIdSoNoSecondRecordIsMade)
{
    cloud->add(record("M", "Кефир", at(2, 10), {{"barcodes", {"4600000000028"}}}));
    // Not linked yet, but it shares its barcode with record M, and that is what joins them. The
    // card was edited a day later than the record, so its name has to win.
    const int local = card("Кефир местный", at(3, 10), QString(), {"4600000000028"});
    const int fresh = card("Новый", at(3, 11));
    EXPECT_EQ(run(), TSyncThread::DoneText());
    EXPECT_EQ(load(local).ObjectId, "M");
    EXPECT_EQ(load(local).ShortName, "Кефир местный");
    EXPECT_EQ(cloud->object("M")["shortName"], "Кефир местный");
    EXPECT_EQ(cloud->size(), 2u);   // M and the new card only
    // The id the cloud gave to the new record must be written back to the card, since it links the
    // two in later runs.
    const QString made = load(fresh).ObjectId;
    ASSERT_FALSE(made.isEmpty());
    const json up = cloud->object(made.toStdString());
    EXPECT_EQ(up["shortName"], "Новый");
    EXPECT_EQ(up["userID"], "u1");
    EXPECT_EQ(up["ACL"], json::parse(R"({"u1":{"read":true,"write":true}})"));
    EXPECT_EQ(up["updateDate"], ParseStandIn::date(at(3, 11)));

    // The next run finds both sides equal: nothing sent.
    cloud->server.clearRequests();
    EXPECT_EQ(run(), TSyncThread::DoneText());
    EXPECT_EQ(cloud->requests("PUT").size(), 0);
    EXPECT_EQ(cloud->requests("POST").size(), 2);
}

TEST_P(SyncThreadTest, AFailedRunSaysSoAndKeepsBothMarks)
{
    const QDateTime from = at(1, 8), to = at(1, 9);
    Options->SetLastSyncFromCloudDate(from);
    Options->SetLastSyncToCloudDate(to);
    cloud->password = "changed";
    EXPECT_EQ(run(), "Ошибка синхронизации: Invalid username/password.");
    cloud->password = "secret";
    // Status 200 with JSON that stops in the middle: a good status alone must not let the run pass
    // for a complete download.
    kit::HttpReply lost(200, R"({"results":[)", "application/json");
    cloud->server.on("GET", "/parse/classes/UserProducts", lost);
    EXPECT_TRUE(run().startsWith("Ошибка синхронизации: Ответ облачного сервера не получен"));
    EXPECT_EQ(Options->LastSyncFromCloudDate(), from);
    EXPECT_EQ(Options->LastSyncToCloudDate(), to);
    // A failed run has to release the lock too, or each later run would report that one is already
    // going on. The lock taken by this check is given back at once.
    EXPECT_TRUE(Critical->ExchangeCriticalSection.tryLock());
    Critical->ExchangeCriticalSection.unlock();
}

TEST_P(SyncThreadTest, DeleteModeEmptiesTheCloudAndTouchesNothingHere)
{
    cloud->add(record("A", "A", at(2, 10)));
    cloud->add(record("B", "B", at(2, 10)));
    // The second argument makes another user the owner, so the record is out of reach for the user
    // who logs in here.
    cloud->add(record("X", "чужой", at(2, 10)), "u2");
    const int a = card("Касса A", at(3, 10), "A");
    Options->SetLastSyncFromCloudDate(at(1, 8));
    Options->SetLastSyncToCloudDate(at(1, 9));
    EXPECT_EQ(run(true), TSyncThread::DoneText());
    EXPECT_EQ(cloud->size(), 1u);   // another user's record stays
    EXPECT_FALSE(cloud->object("X").is_null());
    // The card keeps its link although record A is gone from the cloud.
    EXPECT_EQ(load(a).ObjectId, "A");
    EXPECT_EQ(load(a).ShortName, "Касса A");
    EXPECT_EQ(Options->LastSyncFromCloudDate(), at(1, 8));
    EXPECT_EQ(Options->LastSyncToCloudDate(), at(1, 9));
}

TEST_P(SyncThreadTest, ACreateWhoseAnswerWasLostIsFoundByTheCardNotCreatedAgain)
{
    const int lost = card("Сыр", at(3, 10));
    // With two cards of one name, a search by name alone could link the wrong one; the card's code
    // has to decide.
    const int other = card("Сыр", at(3, 11));   // same name, another card
    const int later = card("Масло", at(3, 12));
    DateTimeUtils::SetTestNow(at(6, 12));
    // Downloads ask only for records newer than this: the orphan, dated by
    // its card, never comes down.
    Options->SetLastSyncFromCloudDate(at(5, 0));
    cloud->loseCreateAnswer = [lost](const json &o) { return o.value("cod", 0) == lost; };
    EXPECT_TRUE(run().startsWith("Ошибка синхронизации: Ответ облачного сервера не получен"));
    // The code of the card with the unknown outcome is kept in the options, so it is still there
    // when the next run starts.
    EXPECT_EQ(Options->UnknownCloudCreates(), QString::number(lost));
    const size_t afterFirst = cloud->size();
    // Only a lower limit: the orphan is stored for certain, while how many of the other cards went
    // up before the failure depends on their order.
    ASSERT_GE(afterFirst, 1u);

    // The next run links the record the lost answer named; the other cards
    // are created as usual.
    cloud->loseCreateAnswer = nullptr;
    cloud->server.clearRequests();
    EXPECT_EQ(run(), TSyncThread::DoneText());
    EXPECT_EQ(cloud->size(), 3u);
    // Counts the cloud records by card code. Exactly one for each of the three cards means that
    // the orphan was linked and not made a second time.
    std::map<int, int> perCard;
    for (const auto &[id, o] : cloud->objects)
        ++perCard[o.value("cod", 0)];
    EXPECT_EQ(perCard, (std::map<int, int>{{lost, 1}, {other, 1}, {later, 1}}));
    EXPECT_EQ(cloud->object(load(lost).ObjectId.toStdString()).value("cod", 0), lost);
    EXPECT_TRUE(Options->UnknownCloudCreates().isEmpty());
    // One look-up, for that card alone: by its code and name.
    int lookUps = 0;
    // The quotes are part of the search text, so only a filter on the field cod itself counts, not
    // one on a longer name such as barcodes.
    for (const kit::HttpRecord &r : cloud->requests("GET"))
        if (r.queryValue("where").contains("\"cod\"")) {
            ++lookUps;
            EXPECT_EQ(ParseStandIn::reply(r.queryValue("where")),
                      json::parse(QString(R"({"cod":%1,"shortName":"Сыр"})").arg(lost).toStdString()));
        }
    EXPECT_EQ(lookUps, 1);

    // Later runs ask nothing more for it.
    cloud->server.clearRequests();
    EXPECT_EQ(run(), TSyncThread::DoneText());
    EXPECT_EQ(cloud->size(), 3u);
    for (const kit::HttpRecord &r : cloud->requests("GET"))
        EXPECT_FALSE(r.queryValue("where").contains("\"cod\""));
}

TEST_P(SyncThreadTest, ALostCreateWithNothingStoredIsCreatedOnceNextTime)
{
    const int cod = card("Творог", at(3, 10));
    // Dropped before the cloud stored anything: the look-up finds nothing.
    kit::HttpReply dropped(201, "{}", "application/json");
    dropped.dropConnection = true;
    cloud->server.onPrefix("POST", "/parse/classes/UserProducts", [dropped](const kit::HttpRecord &) { return dropped; });
    EXPECT_TRUE(run().startsWith("Ошибка синхронизации: "));
    EXPECT_EQ(cloud->size(), 0u);
    // The second run gets a create that works: it stores the record under a fixed id and returns
    // that id, so both the cloud's size and the card's link can be checked.
    cloud->server.onPrefix("POST", "/parse/classes/UserProducts", [this](const kit::HttpRecord &r) {
        json o = ParseStandIn::reply(r.body);
        o["objectId"] = "made";
        cloud->add(o);
        return ParseStandIn::answer(201, {{"objectId", "made"}});
    });
    EXPECT_EQ(run(), TSyncThread::DoneText());
    EXPECT_EQ(cloud->size(), 1u);
    EXPECT_EQ(load(cod).ObjectId, "made");
    // The remembered code is cleared once the card has its id, which ends the look-ups for it.
    EXPECT_TRUE(Options->UnknownCloudCreates().isEmpty());
}

// The look-up runs only after an unknown outcome: a clean first sync of
// 1,000 cards is one create per card and nothing else per card.
TEST_P(SyncThreadTest, ACleanSyncOfAThousandCardsAsksNothingMorePerCard)
{
    {
        // One transaction for all the cards avoids a separate commit for each save. The block
        // closes before the run, so the thread finds the cards committed.
        db::Transaction tx(kassa->KassaDatabase);
        for (int i = 0; i < 1000; ++i)
            card(QString("Товар %1").arg(i), at(3, 10, i % 60));
        tx.commit();
    }
    QElapsedTimer clock;
    clock.start();
    // A few seconds in a plain build; twenty times that under the sanitizers
    // on a loaded machine.
    EXPECT_EQ(run(false, 5 * WaitMs), TSyncThread::DoneText());
    std::printf("Clean sync of 1000 cards: %lld ms\n", qint64(clock.elapsed()));
    EXPECT_EQ(cloud->size(), 1000u);
    EXPECT_EQ(cloud->requests("POST").size(), 1000 + 2);   // the creates, login, logout
    // The cloud is empty at the start, so the first page of goods comes back short and no second
    // one is asked for.
    EXPECT_EQ(cloud->requests("GET").size(), 2);           // groups, goods
    EXPECT_EQ(cloud->requests("PUT").size(), 0);
}

MIRVALT_DB_TEST_SUITE(SyncThreadTest);
