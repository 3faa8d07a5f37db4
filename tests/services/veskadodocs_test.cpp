/*
 * Tests the exchange of alcohol accounting documents between a shop database and scripted HTTP
 * servers. Tasks come in from one server and enter the send queue, stored documents go out to
 * another, and mark requests are answered from a third or from local data. Each test seeds the
 * database, registers the replies, runs one client operation and then compares the recorded
 * requests, the log and the sent flags. Those flags decide what a later run picks up again, so
 * many checks are about when they must stay unset.
 */
#include "veskadofixture.h"

#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"

#include <QFile>
#include <QRegularExpression>

using namespace veskadotest;

namespace {

// Reads the sample waybill. The open is checked with EXPECT because the fatal ASSERT form can't be
// used in a function that returns a value; on failure the text is empty.
QString waybillXML()
{
    QFile f(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/golden/createttn3.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

class VeskadoDocsTest : public VeskadoTest {
protected:
    void SetUp() override
    {
        VeskadoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The shop id must match the one inside the sample, or the waybill would count as another
        // shop's.
        settings->options().SetFSRARID("030000000001");   // the shipper of the sample waybill
        egais.ConnectDB(false);
    }
    void TearDown() override
    {
        // Closed before the base teardown, while the environment it was opened in still exists.
        egais.Database.close();
        VeskadoTest::TearDown();
    }
    // Counts queue rows. The condition is pasted into the SQL as it is, so callers quote their own
    // strings and pass "1 = 1" to count everything.
    int queued(const QString &where)
    {
        return db::Query(egais.Database, "select count(*) from DocsQueue where " + where).scalar().toInt();
    }
    // Stores a document as if it had been received and returns the Cod found in it after saving,
    // which exported() uses to find the row. Type, date, registration id and comment steer how the
    // sending run treats it.
    int storeDoc(int type, const QDateTime &date, const QString &xml, const QString &regId = {}, const QString &replyId = {},
                 const QString &taskId = {}, const QString &comment = {})
    {
        TEGAISDOC d;
        d.Comment = comment;
        d.DocType = type;
        d.DocDate = date;
        d.XML = xml;
        d.RegID = regId;
        d.replyId = replyId;
        d.TaskID = taskId;
        // The counter gives each document of a test its own address, so two with the same content
        // still differ.
        d.Adres = QString("ReplyRestsShop_v2-%1").arg(++m_docs);
        egais.SaveDoc("030000000001", d, true);
        return d.Cod;
    }
    // True when exactly one row has this Cod and is flagged as sent to the office. A flag doesn't
    // prove an upload, since some documents are flagged without one.
    bool exported(int cod)
    {
        return db::Query(egais.Database, "select count(*) from Docs where SendedOffice = cast(1 as BOOL) and Cod = "
                                             + QString::number(cod))
                   .scalar()
                   .toInt()
               == 1;
    }
    TDBEGAISDataModule egais;
    int m_docs = 0;
};

TEST_P(VeskadoDocsTest, ATaskIsQueuedOnlyAsAWaybillOfThisShopAndAnAnsweredOneIsConfirmed)
{
    const QString xml = waybillXML();
    // Makes T-2 an answered task: a document with its task id and a reply id is already stored, so
    // it is confirmed instead of queued.
    storeDoc(14, now.addDays(-1), xml, "", "reply-2", "T-2");
    QString foreign = xml;
    // The same waybill with another client id, so that nothing but the shop differs from the
    // accepted one.
    foreign.replace("<oref:ClientRegId>030000000001</oref:ClientRegId>", "<oref:ClientRegId>099999999999</oref:ClientRegId>");
    // One task for each outcome: T-1 is queued, T-2 confirmed, T-3 belongs to another shop, T-4
    // carries a document type declaration with an entity, and T-5 isn't XML.
    const json tasks = json::array({{{"ID", "T-1"}, {"XMLDATA", xml.toStdString()}},
                                    {{"ID", "T-2"}, {"XMLDATA", xml.toStdString()}},
                                    {{"ID", "T-3"}, {"XMLDATA", foreign.toStdString()}},
                                    {{"ID", "T-4"}, {"XMLDATA", "<!DOCTYPE x [<!ENTITY e \"e\">]>" + xml.toStdString()}},
                                    {{"ID", "T-5"}, {"XMLDATA", "не XML"}}});
    chain.server(Base::Tasks).on("GET", "/api/RetDocumentApi/030000000001", jsonReply(200, tasks));
    chain.server(Base::Tasks).on("PUT", "/api/RetDocumentApi/T-2", kit::HttpReply(200, "ok"));
    veskado().GetTasks();
    veskado().GetTasks();   // listed again: not queued twice
    EXPECT_EQ(queued("DocType = 14"), 1);
    EXPECT_EQ(queued("DocType = 14 and TaskID = 'T-1'"), 1);
    const QList<kit::HttpRecord> puts = chain.server(Base::Tasks).requests();
    int confirmations = 0;
    // The record also holds the two list requests, so the method is checked before counting.
    for (const kit::HttpRecord &r : puts)
        if (r.method == "PUT") {
            ++confirmations;
            EXPECT_EQ(r.path, "/api/RetDocumentApi/T-2");
            EXPECT_EQ(r.body, "reply-2");
        }
    // The list was fetched twice and T-2 was in it both times, so its confirmation is repeated,
    // once per call.
    EXPECT_EQ(confirmations, 2);
    const QStringList errors = logged(TLogType::Error);
    for (const char *id : {"T-3", "T-4", "T-5"})
        EXPECT_EQ(errors.filter(QString("GetTasks|Задание ") + id + " не принято").size(), 2) << id;
}

TEST_P(VeskadoDocsTest, AFailedOrGarbledTaskListChangesNothing)
{
    // Three ways to fail: an HTTP error, JSON cut short, and valid JSON that is an object where a
    // list is expected. The last two still leave 200 as the response code, so the code alone
    // doesn't show success.
    const struct {
        kit::HttpReply reply;
        int lastGet;
    } cases[] = {{kit::HttpReply(404, "нет"), 404}, {kit::HttpReply(200, "{обрыв"), 200},
                 {jsonReply(200, json::object({{"ID", "T-1"}})), 200}};
    for (const auto &c : cases) {
        chain.server(Base::Tasks).on("GET", "/api/RetDocumentApi/030000000001", c.reply);
        veskado().GetTasks();
        EXPECT_EQ(veskado().lastGetResponse, c.lastGet);
    }
    EXPECT_EQ(queued("1 = 1"), 0);
    EXPECT_TRUE(logged(TLogType::Error).contains(chain.url(Base::Tasks) + "/api/RetDocumentApi/030000000001|404: нет"));
    // Two, not three: the 404 is logged under its address, and just the two unusable bodies are
    // logged under GetTasks.
    EXPECT_EQ(logged(TLogType::Error).filter(QRegularExpression("^GetTasks\\|")).size(), 2);
}

TEST_P(VeskadoDocsTest, DocumentsGoWithTheirKeysAndAWaybillWithoutRegIdWaitsSevenDays)
{
    // The time stamps sent depend on the local zone, so it is fixed here; the body must then carry
    // +03:00 and a time zone of 3.
    Zone zone("Europe/Moscow");
    const int rests = storeDoc(38, now.addDays(-1), "<a>остатки</a>", "", "reply-38");
    const int empty = storeDoc(38, now.addDays(-1).addSecs(60), "");
    const int young = storeDoc(38, now.addSecs(-60), "<a/>");
    // Both waybills lack a registration id and differ by one day around the limit: at exactly
    // seven days the document still waits, at eight it is dropped from waiting.
    const int seven = storeDoc(0, now.addDays(-7), waybillXML());
    const int eight = storeDoc(0, now.addDays(-8), waybillXML());
    chain.server(Base::Docs).on("POST", "/api/inDocs", kit::HttpReply(200, "ok"));
    veskado().SendEGAISDocs();
    EXPECT_TRUE(exported(rests));
    EXPECT_TRUE(exported(empty));    // nothing to upload
    EXPECT_FALSE(exported(young));   // younger than 30 minutes
    EXPECT_FALSE(exported(seven));   // waits for its id
    EXPECT_TRUE(exported(eight));    // given up
    const QList<kit::HttpRecord> sent = chain.server(Base::Docs).requests();
    // Two other documents were flagged as well, so a single request shows that the empty one and
    // the expired waybill were flagged without an upload.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].queryValue("code"), chain.docsKey);
    const json o = parsed(sent[0].body);
    // Comparing lists checks the order of the keys as well as their presence.
    EXPECT_EQ(keys(o), QStringList({"ver", "transportId", "utmDate", "crDate", "timeZone", "fsrarId", "inn", "kpp",
                                    "typeDoc", "typeTicket", "taskId", "xmlDoc"}));
    EXPECT_EQ(o["transportId"], "reply-38");
    // Values that don't apply are sent as null and the keys stay in the body.
    EXPECT_EQ(o["typeTicket"], nullptr);
    EXPECT_EQ(o["taskId"], nullptr);
    EXPECT_EQ(o["timeZone"].dump(), "3");
    EXPECT_EQ(o["utmDate"], "2024-03-04T17:30:00.000+03:00");
    // The key travels in the query string, so logging a full request address would expose it.
    EXPECT_FALSE(allLogText().contains(QString::fromLatin1(chain.docsKey)));
}

TEST_P(VeskadoDocsTest, AWaybillWhoseTaskIsNotConfirmedIsTriedOncePerRun)
{
    // The task id makes this waybill need a confirmation to the task server before it may be
    // uploaded.
    const int waybill = storeDoc(14, now.addDays(-1), waybillXML(), "", "reply-9", "T-9");
    chain.server(Base::Tasks).on("PUT", "/api/RetDocumentApi/T-9", kit::HttpReply(500, "сбой"));
    chain.server(Base::Docs).on("POST", "/api/inDocs", kit::HttpReply(200, "ok"));
    auto confirmations = [&] {
        int n = 0;
        for (const kit::HttpRecord &r : chain.server(Base::Tasks).requests())
            n += r.method == "PUT" && r.path == "/api/RetDocumentApi/T-9";
        return n;
    };
    EXPECT_FALSE(veskado().SendEGAISDocs());
    EXPECT_EQ(confirmations(), 1);
    EXPECT_FALSE(exported(waybill));
    // The failed confirmation stopped the upload although the document server would have accepted
    // it.
    EXPECT_TRUE(chain.server(Base::Docs).requests().isEmpty());
    // The next run tries it again.
    EXPECT_FALSE(veskado().SendEGAISDocs());
    // The count covers both runs: one attempt in each, with no retry inside a run.
    EXPECT_EQ(confirmations(), 2);
}

TEST_P(VeskadoDocsTest, FormBQueriesAreAnsweredFromTheStorageOr404AndWaitOn500OrEmptyMarks)
{
    // Replaces the id set in SetUp; the queued requests below carry the same one.
    settings->options().SetFSRARID("030000123456");
    auto queue = [&](const QString &formB) {
        TEGAISDOC d;
        d.DocType = 28;
        d.FSRARID = "030000123456";
        d.RegID = formB;
        d.DocDate = now;
        d.XML = "<q>" + formB + "</q>";
        egais.SaveDocToSendQueue(d);
    };
    // One request per outcome, named after the reply it will get. All go through in a single run,
    // so a failed one must not hold up the others.
    for (const char *b : {"FB-stored", "FB-ok", "FB-404", "FB-500", "FB-null", "FB-empty", "FB-text"})
        queue(b);
    TEGAISRow stored;
    stored.BRegID = "FB-stored";
    // Gives FB-stored a local mark, so it can be answered without asking the storage server.
    stored.AddMark("MARK-OLD", false, DateTimeUtils::zeroDateTime(), {});
    egais.SaveMarks(stored, false, false);
    auto &s = chain.server(Base::Storage);
    // Four entries but two usable marks: the blank one is dropped and the repeated M1 counts once,
    // which gives the 2 expected at the end.
    s.on("GET", "/7701234567/informB/FB-ok", jsonReply(200, {{"AlcoCode", "AC1"}, {"Marks", {"M1", "", "M2", "M1"}}}));
    s.on("GET", "/7701234567/informB/FB-404", kit::HttpReply(404, "нет"));
    s.on("GET", "/7701234567/informB/FB-500", kit::HttpReply(500, "сбой"));
    // A null list counts as a final answer with no marks, while the empty list in the next reply
    // leaves the request waiting.
    s.on("GET", "/7701234567/informB/FB-null", jsonReply(200, {{"AlcoCode", "AC1"}, {"Marks", nullptr}}));
    s.on("GET", "/7701234567/informB/FB-empty", jsonReply(200, {{"AlcoCode", "AC1"}, {"Marks", json::array()}}));
    s.on("GET", "/7701234567/informB/FB-text", kit::HttpReply(200, "[\"M9\"]"));
    veskado().GetMarksFromQueue();
    // True when the request's queue row carries the sent flag; an unset flag means a later run may
    // ask again.
    auto answered = [&](const char *b) {
        return queued(QString("RegID = '%1' and TransferFromShopSended = cast(1 as BOOL)").arg(b)) == 1;
    };
    EXPECT_TRUE(answered("FB-stored"));
    EXPECT_TRUE(answered("FB-ok"));
    EXPECT_TRUE(answered("FB-404"));
    EXPECT_TRUE(answered("FB-null"));
    EXPECT_FALSE(answered("FB-500"));
    EXPECT_FALSE(answered("FB-empty"));
    EXPECT_FALSE(answered("FB-text"));   // the wrong JSON kind
    // The locally known form must not cause a request at all, even one whose reply would be
    // ignored.
    for (const kit::HttpRecord &r : s.requests())
        EXPECT_NE(r.path, "/7701234567/informB/FB-stored");
    EXPECT_EQ(egais.GetMarksCount("FB-ok", true), 2);
    EXPECT_EQ(egais.GetMarksCount("FB-null", true), 0);
}

TEST_P(VeskadoDocsTest, ARunMakesAtMostAThousandFormBFetches)
{
    settings->options().SetFSRARID("030000123456");
    // One transaction around all 1005 inserts spares a separate commit for each row.
    egais.StartTransaction();
    for (int i = 0; i < 1005; ++i) {
        TEGAISDOC d;
        d.DocType = 28;
        d.FSRARID = "030000123456";
        d.RegID = QString("FB-%1").arg(i, 4, 10, QLatin1Char('0'));
        d.DocDate = now;
        d.XML = "<q>" + d.RegID + "</q>";
        egais.SaveDocToSendQueue(d);
    }
    egais.Commit();
    // Every fetch fails, so each request costs exactly one call and none leaves the queue. The
    // request count then shows the cap itself.
    chain.server(Base::Storage).onPrefix("GET", "/7701234567/informB/", [](const kit::HttpRecord &) {
        return kit::HttpReply(500, "сбой");
    });
    veskado().GetMarksFromQueue();
    // Of 1005 queued requests, 1000 are tried and 5 aren't touched in this run.
    EXPECT_EQ(chain.server(Base::Storage).requestCount(), 1000);
    EXPECT_EQ(queued("TransferFromShopSended = cast(1 as BOOL)"), 0);
}

TEST_P(VeskadoDocsTest, ATicketNamesItsDocumentTypeAndResult)
{
    const QString ticket = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:tc=\"%2\" "
                                          "Version=\"1.0\"><ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID></ns:Owner><ns:Document>"
                                          "<ns:Ticket><tc:TicketDate>2024-03-05T10:11:12</tc:TicketDate><tc:DocId>D1</tc:DocId>"
                                          "<tc:RegID>TTN-9</tc:RegID><tc:DocType>WayBillAct_v3</tc:DocType><tc:OperationResult>"
                                          "<tc:OperationName>Confirm</tc:OperationName><tc:OperationResult>Accepted</tc:OperationResult>"
                                          "</tc:OperationResult></ns:Ticket></ns:Document></ns:Documents>\n")
                               .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("Ticket"));
    // Stored as type 6, but the type sent comes from the DocType inside the ticket. The
    // registration id given here matches the one in the XML and is sent as ttnId.
    storeDoc(6, now.addDays(-1), ticket, "TTN-9");
    chain.server(Base::Docs).on("POST", "/api/inDocs", kit::HttpReply(200, "ok"));
    EXPECT_TRUE(veskado().SendEGAISDocs());
    const json o = parsed(chain.server(Base::Docs).lastRequest().body);
    EXPECT_EQ(o["typeDoc"], "WayBillAct_v3");
    EXPECT_EQ(o["typeTicket"], "OperationResult");
    EXPECT_EQ(o["ttnId"], "TTN-9");
    EXPECT_FALSE(o.contains("fromInvent"));
}

TEST_P(VeskadoDocsTest, OnlyAWriteOffActOfAnInventoryIsMarkedFromInventory)
{
    QFile f(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/golden/createactwriteoffshop.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString act = QString::fromUtf8(f.readAll());
    const QString inventory = QStringLiteral("Списание по инвентаризации");
    // The dates rise from three days ago to one, so the three uploads have a known order and can
    // be checked by index.
    storeDoc(19, now.addDays(-3), act, "R-19", "", "", inventory);
    storeDoc(19, now.addDays(-2), act, "R-19b", "", "", "Бой");
    // The inventory comment on another document type: the comment alone must not set the mark.
    storeDoc(38, now.addDays(-1), "<a/>", "R-38", "", "", inventory);
    chain.server(Base::Docs).on("POST", "/api/inDocs", kit::HttpReply(200, "ok"));
    veskado().SendEGAISDocs();
    const QList<kit::HttpRecord> sent = chain.server(Base::Docs).requests();
    ASSERT_EQ(sent.size(), 3);
    // A missing key yields a null value here, which isn't equal to true, so the check fails
    // cleanly instead of throwing.
    EXPECT_EQ(parsed(sent[0].body).value("fromInvent", json()), true);
    EXPECT_FALSE(parsed(sent[1].body).contains("fromInvent"));
    EXPECT_FALSE(parsed(sent[2].body).contains("fromInvent"));
    // The position matters too: the mark has to come directly after typeTicket.
    EXPECT_EQ(keys(parsed(sent[0].body)).indexOf("fromInvent"), keys(parsed(sent[0].body)).indexOf("typeTicket") + 1);
}

MIRVALT_DB_TEST_SUITE(VeskadoDocsTest);

} // namespace
