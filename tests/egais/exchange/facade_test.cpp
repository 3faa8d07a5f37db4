#include "core/net/neterror.h"
#include "core/xml/xmlerror.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "exchangetestkit.h"
#include "kit/freeport.h"

#include <functional>
#include <iostream>

using kit::UTMStandIn;
using namespace egaisdbtest;

namespace {

class FacadeTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        facade.UTM().host = stand.host();
        facade.UTM().port = stand.port();
        // The same id is later looked for in the sent XML and serves as the Options section for
        // the request times.
        facade.UTM().fFSRARID = "030000123456";
    }
    int docs() { return count("select count(*) from Docs"); }
    QByteArray ticket(const QString &regId) { return ticketXML(regId, "WAYBILL", true).toUtf8(); }

    // Declared before the facade and so destroyed after it: the UTM's end stays up for as long as
    // the facade exists.
    UTMStandIn stand;
    TEGAIS facade;
    exchangetest::ScriptedFeedback feedback;
};

// SendXMLData's result follows the HTTP status, not the UTM's verdict: a refusal answered 200
// returns true and shows only in LastErrorMessage. That field holds the error text if the reply
// has one and otherwise the whole reply, even after a success, so a non-empty value does not by
// itself mean failure.
TEST_P(FacadeTest, SendShowsTheOverlayAndKeepsTheReplysError)
{
    struct Case {
        UTMStandIn::Fault fault;
        bool ok;
        const char *error;   // nullptr: the whole reply
    } cases[] = {
        {UTMStandIn::Fault::None, true, nullptr},
        {UTMStandIn::Fault::Refuse200, true, "Документ отклонён УТМ"},
        {UTMStandIn::Fault::Refuse500, false, "Документ отклонён УТМ"},
        {UTMStandIn::Fault::Http500, false, nullptr},
    };
    for (const Case &c : cases) {
        feedback.events.clear();
        stand.failNext("POST", c.fault);
        QString reply;
        EXPECT_EQ(facade.SendXMLData("/opt/in/QueryRests_v2", "<a/>", reply, &feedback), c.ok);
        EXPECT_EQ(facade.LastErrorMessage, c.error ? QString::fromUtf8(c.error) : reply);
        EXPECT_EQ(feedback.events, QStringList({"show:Отправка данных в ЕГАИС", "close"}));
    }
    feedback.events.clear();
    // A cut connection raises instead of returning false, and the overlay must still be closed on
    // the way out.
    stand.failNext("POST", UTMStandIn::Fault::CutOff);
    QString reply;
    EXPECT_THROW(facade.SendXMLData("/opt/in/QueryRests_v2", "<a/>", reply, &feedback), TNetError);
    EXPECT_EQ(feedback.events, QStringList({"show:Отправка данных в ЕГАИС", "close"}));
    // No owner, no overlay; a 2xx reply that is no XML raises.
    stand.failNext("POST", UTMStandIn::Fault::Malformed);
    EXPECT_THROW(facade.SendXMLData("/opt/in/QueryRests_v2", "<a/>", reply), EXMLParseError);
}

TEST_P(FacadeTest, FetchKeepsWhatCameWholeAndStoresAndDeletesIt)
{
    // The stray character in front and the line break at the end are there to be cleaned off: the
    // checks on list[0] want the XML to start at a declaration and to end with the closing tag.
    const QString good = stand.addDocument("Ticket", "?<?xml version = '1.0' encoding = 'UTF-8'?>" + ticket("R1") + "\r\n", "rep-1");
    const QString missing = stand.addDocument("Ticket", ticket("R2"));
    const QString broken = stand.addDocument("Ticket", "<ns:Documents xmlns:ns=\"x\"><ns:Owner>");
    const QString cut = stand.addDocument("Ticket", ticket("R4"));
    const QString other = stand.addDocument("ReplyNoAnswerTTN", "<A/>");
    stand.listTwice(good);
    stand.relistAfterDelete(other);
    // Each GET takes one entry, and None only lets a request pass, so these lines must keep the
    // listing order: good twice, missing, broken, cut. The sixth GET, for other, finds no entry
    // left and is served normally.
    stand.failNext("GET", UTMStandIn::Fault::None);        // first listed: good
    stand.failNext("GET", UTMStandIn::Fault::None);        // listed again
    stand.failNext("GET", UTMStandIn::Fault::Http500);     // missing
    stand.failNext("GET", UTMStandIn::Fault::None);        // broken
    stand.failNext("GET", UTMStandIn::Fault::CutOff);      // cut

    TEGAISDOCList list;
    EXPECT_TRUE(facade.RequestDocs(list));
    // Six entries were listed and three are kept: good twice, then other. A document that did not
    // arrive or did not parse is skipped and logged, and the call still returns true.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Adres, "opt/out/Ticket/" + good);
    EXPECT_EQ(list[0]->replyId, QString("rep-1"));
    EXPECT_TRUE(list[0]->XML.startsWith("<?xml version=\"1.0\""));
    EXPECT_TRUE(list[0]->XML.endsWith("</ns:Documents>"));
    // The cast to a reference throws if the entry is no TEGAISTicket, so this checks the created
    // type as well as the result.
    EXPECT_EQ(dynamic_cast<TEGAISTicket &>(*list[0]).TicketResult, true);
    EXPECT_EQ(list[2]->Adres, "opt/out/ReplyNoAnswerTTN/" + other);
    EXPECT_TRUE(logged("RequestDocs", "Не получен XML документа ЕГАИС:opt/out/Ticket/" + missing));
    EXPECT_TRUE(logged("RequestDocs", "Ошибка разбора XML:"));
    // DocListXML still names a document whose fetch failed, and with its full URL, while Adres
    // keeps only the part from opt/out on.
    EXPECT_TRUE(facade.DocListXML().contains("http://localhost:8080/opt/out/Ticket/" + cut));

    facade.SaveDocs(list, false);
    // Both entries of the doubled document stay in the list although they share one row: being
    // stored already counts as stored.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(docs(), 2);   // the entry listed twice is one row
    facade.DeleteDocsFromUTM(list);
    EXPECT_TRUE(stand.deleted(good));
    EXPECT_FALSE(stand.deleted(other));   // the UTM lists it once more
    EXPECT_FALSE(stand.deleted(missing));
    EXPECT_FALSE(stand.deleted(cut));

    // Fetched again: the stored ones are gone from the UTM but one it lists
    // again after its DELETE, the two that did not come whole come now, the
    // broken one is left out again.
    EXPECT_TRUE(facade.RequestDocs(list));
    // The list was passed in still holding three entries and holds three again, so RequestDocs
    // starts it afresh rather than appending.
    EXPECT_EQ(list.size(), 3u);
    facade.SaveDocs(list, false);
    // good, other, missing and cut: saving other a second time added no row.
    EXPECT_EQ(docs(), 4);
    facade.DeleteDocsFromUTM(list);
    // Only the broken document is left. It never enters a list, so it is never deleted.
    EXPECT_EQ(stand.outboxCount(), 1);
}

// Unlike a single document that fails, a failed listing raises: an empty list would look just like
// an empty outbox.
TEST_P(FacadeTest, AListTheUTMWouldNotGiveIsAnError)
{
    TEGAISDOCList list;
    stand.failNext("LIST", UTMStandIn::Fault::Http500);
    EXPECT_THROW(facade.RequestDocs(list), TNetError);
    stand.failNext("LIST", UTMStandIn::Fault::Malformed);
    EXPECT_THROW(facade.RequestDocs(list), EXMLParseError);
    stand.failNext("LIST", UTMStandIn::Fault::CutOff);
    EXPECT_THROW(facade.RequestDocs(list), TNetError);
    // Demo: no request at all.
    const int before = stand.http().requestCount();
    facade.UTM().Demo = true;
    EXPECT_TRUE(facade.RequestDocs(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(stand.http().requestCount(), before);
}

TEST_P(FacadeTest, ADocumentThatFailsToStoreStaysOnTheUTMAndBlocksNoOther)
{
    // The database itself refuses the row with reply id 'bad', so one insert fails inside SaveDocs
    // while the next goes through.
    edb().execScript("create trigger refuse_doc before insert on Docs when new.replyId = 'bad' "
                     "begin select raise(abort, 'Документ отклонён'); end;");
    const QString first = stand.addDocument("Ticket", ticket("R1"), "bad");
    const QString second = stand.addDocument("Ticket", ticket("R2"), "good");
    TEGAISDOCList list;
    facade.RequestDocs(list);
    ASSERT_EQ(list.size(), 2u);
    facade.SaveDocs(list, false);
    // SaveDocs drops from the list what it could not store. DeleteDocsFromUTM works from the same
    // list, so this is what keeps the unstored document on the UTM.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->replyId, QString("good"));
    EXPECT_TRUE(logged("SaveDocs", "opt/out/Ticket/" + first));
    facade.DeleteDocsFromUTM(list);
    EXPECT_FALSE(stand.deleted(first));
    EXPECT_TRUE(stand.deleted(second));
    EXPECT_EQ(docs(), 1);
}

// A DELETE answered 500 is no delete: the document stays on the UTM, the
// next cycle tries again, and the log says so once.
TEST_P(FacadeTest, AFailedDeleteIsTriedAgainAndLoggedOnce)
{
    const QString id = stand.addDocument("Ticket", ticket("R1"));
    // Two faults for three passes: the DELETEs of cycles 0 and 1 fail, and that of cycle 2
    // succeeds.
    stand.failNext("DELETE", UTMStandIn::Fault::Http500, 2);
    auto failures = [this, &id] {
        QMutexLocker lock(&logMutex);
        int n = 0;
        for (const auto &l : log)
            n += l.tag == QStringLiteral("DeleteDocsFromUTM") && l.message.contains("opt/out/Ticket/" + id) ? 1 : 0;
        return n;
    };
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A new facade for each pass: the failure is logged once across all three, so what
        // remembers it cannot be a member of one facade.
        TEGAIS each;
        each.UTM().host = stand.host();
        each.UTM().port = stand.port();
        TEGAISDOCList list;
        ASSERT_TRUE(each.RequestDocs(list));
        ASSERT_EQ(list.size(), 1u) << cycle;
        // Nothing was saved here and the third pass still deletes, so DeleteDocsFromUTM does not
        // check for a stored row. Callers must run SaveDocs first.
        each.DeleteDocsFromUTM(list);
        EXPECT_EQ(stand.deleted(id), cycle == 2) << cycle;
    }
    EXPECT_EQ(failures(), 1);
}

TEST_P(FacadeTest, DeleteDocGoesFromTheStoreThenTheUTMWhoseErrorsItSwallows)
{
    const QString id = stand.addDocument("Ticket", ticket("R1"));
    TEGAISDOCList list;
    facade.RequestDocs(list);
    facade.SaveDocs(list, false);
    ASSERT_EQ(docs(), 1);
    facade.DeleteDoc(*list[0]);
    EXPECT_EQ(docs(), 0);
    EXPECT_TRUE(stand.deleted(id));

    // DeleteDoc leaves the object itself usable, so it can be stored again for the second half.
    facade.SaveDoc(*list[0], false);
    // Nothing should be listening on a free port, so the request to the UTM fails at the
    // connection. DeleteDoc still removes the row and returns normally, while DeleteDocsFromUTM
    // lets the same failure out as TNetError.
    facade.UTM().port = kit::freePort();
    facade.DeleteDoc(*list[0]);
    EXPECT_EQ(docs(), 0);
    EXPECT_THROW(facade.DeleteDocsFromUTM(list), TNetError);
}



} // namespace

namespace {

// 2 + 21 + 4 + 10 + 31 = 68 characters. The test below builds a second mark that differs only in
// its last 31.
const QString Mark68 = "12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'B');

// The comment is inserted without escaping, so it must hold no XML markup characters. The
// three-argument arg() fills all places in one pass, so a percent sign in the comment is not taken
// for a placeholder.
QString refusedTicket(const QString &comment)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:tc=\"%2\" Version=\"1.0\">"
                          "<ns:Owner><ns:FSRAR_ID>030000123456</ns:FSRAR_ID></ns:Owner><ns:Document><ns:Ticket>"
                          "<tc:TicketDate>2026-03-05T10:11:12</tc:TicketDate><tc:DocId>D1</tc:DocId>"
                          "<tc:DocType>ActWriteOff_v3</tc:DocType><tc:OperationResult><tc:OperationName>Confirm</tc:OperationName>"
                          "<tc:OperationResult>Rejected</tc:OperationResult><tc:OperationComment>%3</tc:OperationComment>"
                          "</tc:OperationResult></ns:Ticket></ns:Document></ns:Documents>\n")
        .arg(ns("WB_DOC_SINGLE_01"), ns("Ticket"), comment);
}

} // namespace

TEST_P(FacadeTest, ARefusedWriteOffLosesTheFormBAndTheMarkItsTicketsName)
{
    int n = 0;
    // One refusal names a form B id and the other a mark, each inside free text, so the repair has
    // to pick them out of the comment.
    for (const QString &comment : {QString("Не найдена продукция на складе по форме 2 FB-000123 у организации"),
                                   QString("Найден повтор марки: ") + Mark68 + " в документе"}) {
        TEGAISTicket t;
        t.DocType = 6;
        t.Adres = "opt/out/Ticket/" + QString::number(++n);
        t.replyId = "rep-7";
        t.XML = refusedTicket(comment);
        ASSERT_TRUE(facade.SaveDoc(t, false));
    }
    TEGAISRests doc;
    doc.Cod = 999;
    // The reply id is what ties this document to the two stored tickets; the document itself is
    // never saved here.
    doc.replyId = "rep-7";
    for (const char *formB : {"FB-000123", "FB-000200", "FB-000300"}) {
        auto row = std::make_unique<TEGAISRow>();
        row->BRegID = formB;
        doc.Rows.push_back(std::move(row));
    }
    doc.Rows[1]->AddMark(Mark68, false, QDateTime(), QString());
    doc.Rows[1]->AddMark("12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'C'), false, QDateTime(), QString());
    doc.Rows[1]->Quantity = 2;
    doc.Rows[2]->Quantity = 5;
    // Row FB-000123 is named by the first ticket and goes entirely, which moves the others up by
    // one. FB-000200 loses the one named mark, and its quantity falls with it from 2 to 1.
    // FB-000300 is named nowhere and keeps its 5.
    facade.CheckAndRepairDoc(doc);
    ASSERT_EQ(doc.Rows.size(), 2u);
    EXPECT_EQ(doc.Rows[0]->BRegID, QString("FB-000200"));
    EXPECT_EQ(doc.Rows[0]->Marks().size(), 1u);
    EXPECT_EQ(doc.Rows[0]->Quantity, 1);
    EXPECT_EQ(doc.Rows[1]->Quantity, 5);
}

TEST_P(FacadeTest, AProductQueryCountsOnlyWithAReplyIdAndNoError)
{
    TEGAISRests rests;
    // Two of the three rows have an empty ProductVCode, and two queries go out. The row that has a
    // code is skipped, and the AlcCod shared by the rows does not merge their queries.
    for (const char *vcode : {"", "200", ""}) {
        auto row = std::make_unique<TEGAISRow>();
        row->Product.AlcCod = "0000000000000012345";
        row->Product.ProductVCode = vcode;
        rests.Rows.push_back(std::move(row));
    }
    facade.CheckAndRequestProductsInDoc(rests);
    ASSERT_EQ(stand.issued().size(), 2);
    EXPECT_EQ(stand.issued()[0].path, QByteArray("/opt/in/QueryAP_v2"));
    EXPECT_TRUE(stand.issued()[0].xml.contains("0000000000000012345"));

    EXPECT_TRUE(facade.queryProduct(true, "7700000001"));
    stand.failNext("POST", UTMStandIn::Fault::Refuse200);
    EXPECT_FALSE(facade.queryProduct(true, "7700000001"));
    EXPECT_EQ(facade.LastErrorMessage, QString("Документ отклонён УТМ"));
    // A well-formed 200 reply with neither an error nor a document id is still a failure: without
    // the id, no later answer could be matched to the query.
    stand.http().on("POST", "/opt/in/QueryAP_v2", kit::HttpReply(200, "<A><ver>2</ver></A>"));
    EXPECT_FALSE(facade.queryProduct(true, "7700000001"));
    EXPECT_TRUE(facade.LastErrorMessage.startsWith("УТМ не вернул идентификатор документа: "));
}

// Fetch, store and delete against a UTM that fails at random: nothing is
// deleted before it is stored, nothing is stored twice, and a last clean run
// takes everything. MIRVALT_UTM_SEED repeats a run.
TEST_P(FacadeTest, TheFetchRoadHoldsAgainstAFaultyUTM)
{
    const QByteArray fixed = qgetenv("MIRVALT_UTM_SEED");
    // A value that is not a number becomes seed 0, since toUInt returns 0 on failure.
    const unsigned seed = fixed.isEmpty() ? unsigned(QDateTime::currentMSecsSinceEpoch()) : fixed.toUInt();
    std::cout << "UTM fault seed: " << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    stand.setRandomFaults(0.3, seed);
    // The late answer must take longer than the timeout set below, 400 ms against 200, so that the
    // facade gives up on a request the UTM may already have carried out.
    stand.setLateMs(400);
    facade.UTM().SetRequestTimeoutMs(200);

    int added = 0;
    QStringList ids;
    auto check = [&] {
        // The check runs one way only: a deleted document must have exactly one row, while a
        // stored one may still be on the UTM, because its DELETE can fail after the save.
        for (const QString &id : ids) {
            if (stand.deleted(id)) {
                ASSERT_EQ(count("select count(*) from Docs where Adres = 'opt/out/Ticket/" + id + "'"), 1) << id.toStdString();
            }
        }
        ASSERT_EQ(count("select count(*) from (select Adres from Docs group by Adres having count(*) > 1) d"), 0);
    };
    for (int run = 0; run < 40; ++run) {
        for (int i = 0; i < 2; ++i) {
            ids << stand.addDocument("Ticket", ticket(QString("R%1").arg(++added)));
            // Runs 0, 7, 14, 21, 28 and 35 list both of their documents twice, which tests that a
            // repeat adds no row even while faults occur.
            if (run % 7 == 0)
                stand.listTwice(ids.last());
        }
        try {
            TEGAISDOCList list;
            facade.RequestDocs(list);
            facade.SaveDocs(list, false);
            facade.DeleteDocsFromUTM(list);
        } catch (const std::exception &) {
            // the cycle ends; what was stored stays, what was not is fetched next time
        }
        check();
        // A failed ASSERT inside the lambda returns only from the lambda, so the test has to stop
        // itself here.
        if (HasFatalFailure())
            return;
    }
    stand.setRandomFaults(0, seed);
    for (int clean = 0; clean < 2; ++clean) {
        TEGAISDOCList list;
        facade.RequestDocs(list);
        facade.SaveDocs(list, false);
        facade.DeleteDocsFromUTM(list);
    }
    check();
    EXPECT_EQ(stand.outboxCount(), 0);
    // 40 runs of two documents make 80, so Docs must hold 80 rows: none lost and none doubled.
    EXPECT_EQ(docs(), added);
}

TEST_P(FacadeTest, SendersPostTheirDocumentAndStoreOnlyWhatTheUTMTook)
{
    using Send = std::function<bool()>;
    // Each send runs twice, first refused and then accepted, so the lambdas must be repeatable.
    // They capture by reference and are called only within this test body.
    struct Case {
        const char *path;
        Send send;
        int storedType;   // -1: nothing stored
        const char *regId;
    } cases[] = {
        {"/opt/in/QueryClients_v2", [&] { return facade.queryContragent(true, "7700000001"); }, -1, ""},
        {"/opt/in/QueryNATTN", [&] { return facade.QueryNATTN(); }, -1, ""},
        {"/opt/in/QueryForm2History", [&] { return facade.SendFormBHistoryQuery("FB-1"); }, 31, "FB-1"},
        {"/opt/in/WayBillTicket", [&] { return facade.SendTTNConfirmTicket(true, "TTN-1"); }, 22, "TTN-1"},
        {"/opt/in/RequestRepealWB", [&] { return facade.SendTTNActRepealRequest("TTN-2"); }, 22, "TTN-2"},
        {"/opt/in/ConfirmRepealWB", [&] { return facade.SendTTNConfirmRepealWB(false, "TTN-3"); }, 27, "TTN-3"},
    };
    const QDateTime now(QDate(2026, 12, 20), QTime(10, 0));
    // A fixed clock lets the stored request time be compared exactly at the end.
    facade.SetClock([now] { return now; });
    for (const Case &c : cases) {
        // A refusal answered 200 is no send.
        stand.failNext("POST", UTMStandIn::Fault::Refuse200);
        EXPECT_FALSE(c.send()) << c.path;
        EXPECT_EQ(facade.LastErrorMessage, QString("Документ отклонён УТМ"));
        EXPECT_EQ(docs(), 0);
        // Counted after the refused attempt, so the check below sees only what the accepted one
        // added.
        const int before = stand.issued().size();
        EXPECT_TRUE(c.send()) << c.path;
        ASSERT_EQ(stand.issued().size(), before + 1);
        const auto issued = stand.issued().last();
        EXPECT_EQ(issued.path, QByteArray(c.path));
        EXPECT_TRUE(issued.xml.contains("030000123456"));
        if (c.storedType < 0) {
            EXPECT_EQ(docs(), 0) << c.path;
            continue;
        }
        // A sent document is stored with the posting path as Adres, leading slash included, and
        // with the URL from the UTM's reply as replyId. Fetched documents have addresses beginning
        // opt/out instead.
        EXPECT_EQ(count(QString("select count(*) from Docs where DocType = %1 and RegID = '%2' and replyId = '%3' "
                                "and Adres = '%4'")
                            .arg(c.storedType)
                            .arg(c.regId, issued.url, c.path)),
                  1)
            << c.path;
        // Each case expects an empty table after its refused attempt, so the row must go before
        // the next one.
        edb().exec("delete from Docs");
    }
    EXPECT_EQ(Options->ReadDateTime("030000123456", "LastNATTNRequest", QDateTime()), now);
}

TEST_P(FacadeTest, RestsQueriesAskTheShopOnlyAfterTheWarehouseAndStampBoth)
{
    const QDateTime now(QDate(2026, 12, 20), QTime(11, 0));
    facade.SetClock([now] { return now; });
    stand.failNext("POST", UTMStandIn::Fault::Refuse500);
    EXPECT_FALSE(facade.QueryRests());
    // A single request: once the warehouse query is refused, the shop query is not sent and no
    // request time is written.
    EXPECT_EQ(stand.http().requestCount(), 1);
    EXPECT_FALSE(Options->ReadDateTime("030000123456", "LastRestRequest", QDateTime()).isValid());

    EXPECT_TRUE(facade.QueryRests());
    ASSERT_EQ(stand.issued().size(), 2);
    EXPECT_EQ(stand.issued()[0].path, QByteArray("/opt/in/QueryRests_v2"));
    EXPECT_EQ(stand.issued()[1].path, QByteArray("/opt/in/QueryRestsShop_v2"));
    EXPECT_EQ(Options->ReadDateTime("030000123456", "LastRestRequest", QDateTime()), now);

    // None lets the first query of QueryRestsMini through, so the refusal meets its second. A
    // failure of the second query alone is enough to make the call return false.
    stand.failNext("POST", UTMStandIn::Fault::None);
    stand.failNext("POST", UTMStandIn::Fault::Refuse200);
    EXPECT_FALSE(facade.QueryRestsMini());
    EXPECT_TRUE(facade.QueryRestsMini());
    EXPECT_EQ(stand.issued().last().path, QByteArray("/opt/in/QueryRestsShop_Mini"));
}

// Marks the decoding cannot read go to the facade's own EGAIS database when no
// caller gave it another look-up: a stocked party's mark, a waybill's mark,
// a mark stored with its code; an unknown mark has none.
TEST_P(FacadeTest, LongMarksFindTheirAlcoholCodeInTheFacadesOwnDatabase)
{
    // 7 + 143 = 150 characters; the letter passed in keeps the marks apart.
    const auto mark150 = [](char c) { return QStringLiteral("22N0000") + QString(143, QLatin1Char(c)); };
    TEGAISProduct stocked;
    stocked.AlcCod = "0300000000000000711";
    stocked.FullName = "Коньяк";
    egais->SaveProduct(stocked, false);
    // SaveProduct has to run first, because the Party row needs the Cod that stocked has after it.
    // The look-up then goes from the mark to FB-STOCK, from there to the party, and on to the
    // product's AlcCod.
    edb().exec("insert into Party(ProductCod, FormBRegID) values(:P, 'FB-STOCK')", {{"P", stocked.Cod}});
    edb().exec("insert into Marks(Mark, FormBRegID, Status) values(:M, 'FB-STOCK', 1)", {{"M", mark150('S')}});
    auto waybill = makeTTN("REG-150", "Т-150", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), {{mark150('W')}});
    egais->SaveTTN("030000123456", 0, *waybill, false);
    edb().exec("insert into Marks(Mark, AlcCod) values(:M, '0300000000000000999')", {{"M", mark150('C')}});

    // The second mark is wrapped in a tab and a line break and must still be found, so surrounding
    // whitespace is dropped before the look-up. The last mark is stored nowhere and gives an empty
    // string, not an error.
    const struct {
        QString mark, alcCode;
    } cases[] = {
        {mark150('S'), "0300000000000000711"},
        {"\t" + mark150('W') + "\r\n", "ALC1"},
        {mark150('C'), "0300000000000000999"},
        {mark150('U'), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(facade.GetAPCodFromAM(c.mark), c.alcCode) << c.mark.left(10).toStdString();

    // A caller's own look-up is asked instead of the database.
    struct Fixed : IAlcCodeByMark {
        QString GetAlcCodeByMark(const QString &) override { return "0300000000000000123"; }
    } fixed;
    // The facade gets a pointer to a local object, so it must not be asked for a code after this
    // test body ends.
    facade.SetAlcCodeLookup(&fixed);
    // The database gave 0300000000000000711 for this very mark above, so the new answer shows that
    // the caller's look-up replaces it.
    EXPECT_EQ(facade.GetAPCodFromAM(mark150('S')), "0300000000000000123");
}

// Only SQLite is run; the trigger with raise(abort, ...) in the storing test is written in its
// syntax.
INSTANTIATE_TEST_SUITE_P(SQLite, FacadeTest, testing::Values(db::Dialect::SQLite), kit::dialectName);
