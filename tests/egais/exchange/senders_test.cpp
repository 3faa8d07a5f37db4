#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"
#include "egais/utm.h"
#include "exchangetestkit.h"

#include <functional>

using kit::UTMStandIn;
using namespace egaisdbtest;

namespace {

// Serves as the facade's own id, as the owner of queued documents and as the Options section of
// some send times, so these have to stay equal.
const QString Id = QStringLiteral("030000123456");

// The id goes into the name and the address, so two parties differ in the XML although their tax
// codes and region are the same.
TEGAISContragent org(const QString &id)
{
    TEGAISContragent c;
    c.ClientRegId = id;
    c.FullName = "ООО «Участник " + id + "»";
    c.INN = "2200000001";
    c.KPP = "220001001";
    c.AdresCountry = "643";
    c.AdresRegionCode = "22";
    c.AdresDescription = "Адрес " + id;
    return c;
}

// An outgoing waybill of one unmarked row (always moved whole from the shop).
std::unique_ptr<TEGAISTTN> outgoing(const QDateTime &date)
{
    // The registration id is empty and the inner braces stand for one row, which the Rows[0]
    // access below relies on.
    auto ttn = makeTTN("", "OUT-1", date, {{}});
    ttn->DocType = 14;
    ttn->Type_ = "WBReturnFromMe";
    ttn->Shipper = org(Id);
    ttn->Consignee = org("010000000001");
    ttn->TRANSPORT_TYPE = "car";
    TEGAISRow &row = *ttn->Rows[0];
    row.Product.ProductVCode = "500";
    row.Product.Producer = org("PR1");
    row.Quantity = 4;
    return ttn;
}

class SendersTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        facade.UTM().host = stand.host();
        facade.UTM().port = stand.port();
        facade.UTM().fFSRARID = Id;
        facade.SetClock([this] { return now; });
    }
    // The condition is pasted into the SQL as it is, so the caller quotes text values; the default
    // counts the whole table.
    int docs(const QString &where = "1 = 1") { return count("select count(*) from Docs where " + where); }
    int queued(const QString &where = "1 = 1") { return count("select count(*) from DocsQueue where " + where); }
    QList<QByteArray> paths()
    {
        QList<QByteArray> out;
        for (const auto &i : stand.issued())
            out << i.path;
        return out;
    }
    // The save reports true even when it adds no row, as for a duplicate or a task already done,
    // so tests must count the rows to learn what happened.
    void queue(int type, const QString &regId, const QString &xml, const QString &taskId = QString())
    {
        TEGAISDOC doc;
        doc.FSRARID = Id;
        doc.DocType = type;
        doc.RegID = regId;
        doc.TaskID = taskId;
        doc.XML = xml;
        EXPECT_TRUE(facade.SaveDocToSendQueue(doc));
    }
    // Builds a document with a single row whose BRegID follows from the code: "FB-" plus alc. The
    // caller owns it and may move rows out of it into another document.
    std::unique_ptr<TEGAISRests> rests(const QString &alc, double quantity, const QString &vcode = "500")
    {
        auto doc = std::make_unique<TEGAISRests>();
        auto row = std::make_unique<TEGAISRow>();
        row->Product.AlcCod = alc;
        row->Product.FullName = "Пиво";
        row->Product.ProductVCode = vcode;
        row->Quantity = quantity;
        row->BRegID = "FB-" + alc;
        row->Registr = 2;
        doc->Rows.push_back(std::move(row));
        doc->DocNum = "7";
        doc->DocDate = now;
        return doc;
    }

    QDateTime now{QDate(2026, 12, 20), QTime(10, 0)};
    UTMStandIn stand;
    TEGAIS facade;
};

// The waybill's date picks the version, not the clock, which stands in 2026 for both cases. The
// border is midnight of 1 June 2021: 00:00:00 still gives v3, one second later gives v4. Both
// waybills carry a v3 address, so that does not decide either.
TEST_P(SendersTest, WaybillActPicksItsVersionByDateAndTakesTheNextActNumber)
{
    // With 41 as the last number the two acts take 42 and 43, and 43 must still stand after the
    // refusal further down.
    Options->WriteInteger("TTN", "LastActNumber", 41);
    struct Case {
        QDateTime date;
        const char *path;
    } cases[] = {
        {QDateTime(QDate(2021, 6, 1), QTime(0, 0)), "/opt/in/WayBillAct_v3"},
        {QDateTime(QDate(2021, 6, 1), QTime(0, 0, 1)), "/opt/in/WayBillAct_v4"},
    };
    int number = 42;
    for (const Case &c : cases) {
        auto ttn = makeTTN("TTN-" + QString::number(number), "N5", c.date);
        ttn->Adres = "opt/out/WayBill_v3/x";
        EXPECT_TRUE(facade.SendTTNAct(true, *ttn, "Принято"));
        ASSERT_FALSE(stand.issued().isEmpty());
        EXPECT_EQ(stand.issued().last().path, QByteArray(c.path));
        EXPECT_EQ(docs(QString("DocType = 1 and DocNumber = '%1' and RegID = '%2' and Adres = '%3' and replyId = '%4' and "
                               "Comment = 'Принято Накладная №N5 от 01.06.2021'")
                           .arg(number)
                           .arg(ttn->RegID, c.path, stand.issued().last().url)),
                  1)
            << c.path;
        EXPECT_EQ(Options->LastActNumber(), number);
        ++number;
    }
    // A refusal answered 200 is no act: nothing stored, no number taken.
    stand.failNext("POST", UTMStandIn::Fault::Refuse200);
    // This overload gets a registration id instead of a waybill, so there is no waybill date to go
    // by; the demo call below shows it using v4.
    EXPECT_FALSE(facade.SendTTNAct(false, "TTN-9", ""));
    EXPECT_EQ(Options->LastActNumber(), 43);
    EXPECT_EQ(docs(), 2);

    // Demo: stored with the demo reply's id, nothing asked.
    const int requests = stand.http().requestCount();
    facade.UTM().Demo = true;
    EXPECT_TRUE(facade.SendTTNAct(true, "TTN-D", ""));
    EXPECT_EQ(stand.http().requestCount(), requests);
    EXPECT_EQ(docs("RegID = 'TTN-D' and Adres = '/opt/in/WayBillAct_v4' and replyId <> ''"), 1);
}

// The limit is kept as a send time in Options under the document type, here 12. A call that comes
// too early returns false but leaves the request in the queue.
TEST_P(SendersTest, WaybillReRequestWaitsTenMinutesInTheQueue)
{
    const QDateTime last = now;
    Options->WriteDateTime("DocTypeSendDate", "12", last);
    // 599 seconds, one short of the ten minutes.
    now = last.addSecs(9 * 60 + 59);
    EXPECT_FALSE(facade.ResendTTN("TTN-1"));
    EXPECT_TRUE(facade.LastErrorMessage.endsWith("Ограничение 1 раз в 10 мин. Документ поставлен в очередь на отправку и "
                                                 "будет отправлен позже автоматически"));
    // A repeated early call must not add a second row, and waiting does not count as a try, so
    // TryCount stays 0.
    EXPECT_FALSE(facade.ResendTTN("TTN-1"));
    EXPECT_EQ(queued("DocType = 12 and RegID = 'TTN-1' and TryCount = 0 and FSRARID = '030000123456'"), 1);
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(stand.http().requestCount(), 0);

    // A direct send that succeeds writes to Docs and moves the send time to now, which starts the
    // next wait.
    now = last.addSecs(11 * 60);
    EXPECT_TRUE(facade.ResendTTN("TTN-1"));
    EXPECT_EQ(paths(), QList<QByteArray>({"/opt/in/QueryResendDoc"}));
    EXPECT_EQ(docs("DocType = 12 and RegID = 'TTN-1'"), 1);
    EXPECT_EQ(Options->ReadDateTime("DocTypeSendDate", "12", QDateTime()), now);
}

// One table drives eight kinds of act: the path to post to, the facade call and the DocType to be
// stored.
TEST_P(SendersTest, StockActsStoreTheGivenDocumentOnlyWhenTheUTMTookIt)
{
    using Send = std::function<bool(TEGAISRests &)>;
    struct Case {
        const char *path;
        Send send;
        int type;
    } cases[] = {
        {"/opt/in/ActWriteOff_v3", [&](TEGAISRests &d) { return facade.SendActWriteOff(d); }, 11},
        {"/opt/in/ActWriteOffShop_v2", [&](TEGAISRests &d) { return facade.SendActWriteOffShop(d); }, 19},
        {"/opt/in/ActChargeOn_v2", [&](TEGAISRests &d) { return facade.SendActChargeOn(d); }, 13},
        {"/opt/in/ActChargeOnShop_v2", [&](TEGAISRests &d) { return facade.SendActChargeOnShop(d); }, 18},
        {"/opt/in/TransferToShop", [&](TEGAISRests &d) { return facade.SendTransferToShop(d); }, 20},
        {"/opt/in/TransferFromShop", [&](TEGAISRests &d) { return facade.SendTransferFromShop(d); }, 21},
        {"/opt/in/ActFixBarCode", [&](TEGAISRests &d) { return facade.SendActFixBarCode(d); }, 33},
        {"/opt/in/ActUnFixBarCode", [&](TEGAISRests &d) { return facade.SendActUnFixBarCode(d); }, 34},
    };
    for (const Case &c : cases) {
        auto doc = rests("0000000000000000001", 2);
        doc->FSRARID = Id;
        // The same document object is refused first and then sent again, so a failed send must
        // leave it fit for a retry and store nothing.
        stand.failNext("POST", UTMStandIn::Fault::Refuse500);
        EXPECT_FALSE(c.send(*doc)) << c.path;
        EXPECT_EQ(facade.LastErrorMessage, QString("Документ отклонён УТМ"));
        EXPECT_EQ(docs(), 0);
        EXPECT_TRUE(c.send(*doc)) << c.path;
        EXPECT_EQ(stand.issued().last().path, QByteArray(c.path));
        EXPECT_EQ(docs(QString("DocType = %1 and Adres = '%2' and replyId = '%3'")
                           .arg(c.type)
                           .arg(c.path, stand.issued().last().url)),
                  1)
            << c.path;
        // Emptied so that the next case can again expect zero rows after its refusal.
        edb().exec("delete from Docs");
    }
    // The default is an invalid date, so a missing entry fails the comparison instead of passing
    // unnoticed.
    EXPECT_EQ(Options->ReadDateTime(Id, "LastTransferToShop", QDateTime()), now);
}

TEST_P(SendersTest, AFixationActWithNoRowAboveZeroIsNotSent)
{
    const std::function<bool(TEGAISRests &)> sends[] = {
        [&](TEGAISRests &d) { return facade.SendActFixBarCode(d); },
        [&](TEGAISRests &d) { return facade.SendActUnFixBarCode(d); },
    };
    for (const auto &send : sends) {
        auto doc = rests("0000000000000000001", 0);
        // The second row is moved out of a temporary document, giving quantities 0 and -1: neither
        // is above zero, and the act is turned down before a request is made.
        doc->Rows.push_back(std::move(rests("0000000000000000002", -1)->Rows.front()));
        EXPECT_FALSE(send(*doc));
        EXPECT_EQ(facade.LastErrorMessage, QString("В акте нет позиций с количеством больше нуля. Акт не отправлен"));
    }
    EXPECT_EQ(stand.http().requestCount(), 0);
    EXPECT_EQ(docs(), 0);
}

// The refusals here arrive with HTTP 200, so the status alone must not count as success: the
// number and Docs stay as they were until a send is accepted.
TEST_P(SendersTest, NumberedRequestsAndQueriesMoveTheActNumberOnlyWhenSent)
{
    using Send = std::function<bool()>;
    struct Case {
        const char *path;
        Send send;
        int type;       // -1: nothing stored
        int numbers;    // LastActNumber steps of a good send
    } cases[] = {
        {"/opt/in/RequestRepealAWO", [&] { return facade.SendRequestRepealAWO("AWO-1"); }, 26, 1},
        {"/opt/in/QueryBarcode", [&] { return facade.queryBarcode("1", "100", "000123"); }, 23, 1},
        {"/opt/in/InfoVersionTTN", [&] { return facade.SendInfoVersionTTN(); }, -1, 0},
        {"/opt/in/QueryFormF1", [&] { return facade.QueryFormF1F2("FA-1"); }, -1, 0},
        {"/opt/in/WayBill_v4", [&] {
             // Built inside the lambda because the case calls it twice; the good send starts from
             // a fresh waybill, not from the one that was refused.
             auto ttn = outgoing(now);
             return facade.SendTTN(*ttn);
         }, 14, 0},
    };
    for (const Case &c : cases) {
        const int before = Options->LastActNumber();
        stand.failNext("POST", UTMStandIn::Fault::Refuse200);
        EXPECT_FALSE(c.send()) << c.path;
        EXPECT_EQ(Options->LastActNumber(), before) << c.path;
        EXPECT_EQ(docs(), 0);
        EXPECT_TRUE(c.send()) << c.path;
        EXPECT_EQ(stand.issued().last().path, QByteArray(c.path));
        EXPECT_EQ(Options->LastActNumber(), before + c.numbers) << c.path;
        EXPECT_EQ(docs(), c.type < 0 ? 0 : 1) << c.path;
        if (c.type >= 0)
            EXPECT_EQ(docs(QString("DocType = %1 and replyId = '%2'").arg(c.type).arg(stand.issued().last().url)), 1);
        edb().exec("delete from Docs");
    }
    // The query ran twice, once refused and once accepted, and must leave one row.
    EXPECT_EQ(count("select count(*) from QueryBarcodes where MarkType = '1' and Rank = '100' and Number = '000123'"), 1);
    // The balance transfer's number went out with the request: it moves on any HTTP success.
    const int before = Options->LastActNumber();
    // In contrast to the table above, the refused call returns false and still uses up a number.
    // It stores nothing, so a single row of type 39 remains after the second call.
    stand.failNext("POST", UTMStandIn::Fault::Refuse200);
    EXPECT_FALSE(facade.RequestBalanceTransfer("030000000002"));
    EXPECT_EQ(Options->LastActNumber(), before + 1);
    EXPECT_TRUE(facade.RequestBalanceTransfer("030000000002"));
    EXPECT_EQ(docs("DocType = 39"), 1);
}

// No rests are stored in this test, so the queries that walk over the warehouse rests have nothing
// to ask for and queue nothing.
TEST_P(SendersTest, MarkQueriesOnEmptyWarehouseRestsAreCancelled)
{
    EXPECT_FALSE(facade.QueryMarksOnRests());
    EXPECT_EQ(facade.LastErrorMessage, QString("Нет товаров на остатках склада. Запрос марок отменен"));
    EXPECT_FALSE(facade.QueryTTNOnRests());
    EXPECT_EQ(facade.LastErrorMessage, QString("Нет товаров на остатках склада. Запрос ТТН отменен"));
    EXPECT_FALSE(facade.SendAllMarksQueryFilter());
    // A cancelled run must not record its time as if the queries had gone out.
    EXPECT_FALSE(Options->ReadDateTime(Id, "QueryFilter", QDateTime()).isValid());
    EXPECT_EQ(queued(), 0);
    // Here true means queued, not sent: the row is there while the request count stays at zero.
    EXPECT_TRUE(facade.SendRestBCodeQuery("FB-9"));
    EXPECT_EQ(queued("DocType = 28 and RegID = 'FB-9'"), 1);
    EXPECT_EQ(stand.http().requestCount(), 0);
}

TEST_P(SendersTest, QueueKeepsOneRowPerDocumentAndNoneForADoneTask)
{
    // Type and registration id match, so the differing XML does not make a second row.
    queue(12, "TTN-1", "<a/>");
    queue(12, "TTN-1", "<b/>");
    EXPECT_EQ(queued(), 1);
    // Shift acts carry no ids: the next shift's act is another document.
    queue(11, "", "<act shift=\"1\"/>");
    // Without ids the content tells documents apart: the repeated shift 1 is dropped and shift 2
    // is added, which makes two rows.
    queue(11, "", "<act shift=\"1\"/>");
    queue(11, "", "<act shift=\"2\"/>");
    EXPECT_EQ(queued("DocType = 11"), 2);
    // A document with task T-1 already in Docs marks the task as done, so queueing that task again
    // adds nothing.
    TEGAISDOC done;
    done.FSRARID = Id;
    done.DocType = 14;
    done.TaskID = "T-1";
    done.replyId = "R-1";
    done.Adres = "/opt/in/WayBill_v4";
    done.XML = "<w/>";
    egais->SaveDoc(Id, done, false);
    queue(14, "", "<w/>", "T-1");
    EXPECT_EQ(queued("DocType = 14"), 0);
    // One row of type 12 and two of type 11.
    EXPECT_EQ(egais->GetQueueCount(Id), 3);
    egais->ClearQueueDocs(Id);
    EXPECT_EQ(queued(), 0);
}

// One pass sends one write-off even though two are waiting, and the send time of type 11 holds
// back the second.
TEST_P(SendersTest, QueuedWriteOffsGoOneIn11MinutesAndStayWhenRefused)
{
    queue(11, "", "<act n=\"1\"/>");
    queue(11, "", "<act n=\"2\"/>");
    const QDateTime start = now;
    facade.SendDocsFromQueue();
    EXPECT_EQ(stand.issued().size(), 1);
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(docs("DocType = 11 and Adres = '/opt/in/ActWriteOff_v3' and Comment = 'Отправлен из очереди обработки'"), 1);
    EXPECT_EQ(Options->ReadDateTime("DocTypeSendDate", "11", QDateTime()), start);

    // 659 seconds, one short of eleven minutes: the pass makes no request at all.
    now = start.addSecs(10 * 60 + 59);
    facade.SendDocsFromQueue();
    EXPECT_EQ(stand.http().requestCount(), 1);
    // Refused over HTTP or without reply id: the row stays as it was.
    now = start.addSecs(11 * 60);
    // Both refusals and the good send happen at the same now, so a refusal must not move the send
    // time; otherwise the next pass would wait again. TryCount stays 0 as well, so write-offs are
    // not dropped after failures.
    for (auto fault : {UTMStandIn::Fault::Http500, UTMStandIn::Fault::Refuse200}) {
        stand.failNext("POST", fault);
        facade.SendDocsFromQueue();
        EXPECT_EQ(queued("TryCount = 0"), 1);
    }
    facade.SendDocsFromQueue();
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(docs("DocType = 11"), 2);
}

// For types 12 and 28 a reply without an id does count as a try: the row shows 1, then 2, and is
// removed at the third, without an entry in Docs.
TEST_P(SendersTest, AQueuedRequestWithoutReplyIdIsTriedThreeTimes)
{
    for (int type : {12, 28}) {
        queue(type, "R-1", "<q/>");
        for (int tries : {1, 2, 3}) {
            // Moves past the waiting time, so that each pass makes a request and meets the fault
            // set for it.
            now = now.addSecs(11 * 60);
            stand.failNext("POST", UTMStandIn::Fault::Refuse200);
            facade.SendDocsFromQueue();
            EXPECT_EQ(queued(QString("TryCount = %1").arg(tries)), tries < 3 ? 1 : 0) << type;
        }
        EXPECT_EQ(queued(), 0) << type;
    }
    EXPECT_EQ(docs(), 0);
    // Two types with three tries each; a pass that skipped its request would lower the count.
    EXPECT_EQ(stand.http().requestCount(), 6);
}

// A queued outgoing waybill takes two stages: a transfer from the shop for its goods, then, after
// a wait, the waybill itself. The queue row remembers that the transfer has gone, so later passes
// do not repeat it.
TEST_P(SendersTest, AQueuedWaybillFirstMovesItsGoodsToTheWarehouse)
{
    auto ttn = outgoing(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    // The queue holds finished XML, so the goods to transfer have to be read back from it; the
    // check for ALC1 in the transfer relies on that.
    const QString xml = facade.XMLDataModule().CreateTTN4(Id, *ttn);
    queue(14, "", xml, "T-7");
    Options->WriteInteger("TTN", "LastActNumber", 10);
    const QDateTime start = now;
    facade.SendDocsFromQueue();
    ASSERT_EQ(paths(), QList<QByteArray>({"/opt/in/TransferFromShop"}));
    EXPECT_TRUE(stand.issued()[0].xml.contains("ALC1"));
    EXPECT_EQ(docs("DocType = 21 and DocNumber = '11' and Comment = 'Автоматическое перемещение для отправки накладной'"), 1);
    EXPECT_EQ(Options->LastActNumber(), 11);
    // The send time is set ahead: a start at 10:00 stores 10:10, and two more minutes must pass
    // from there, so the waybill goes at 10:12. The passes at 10:05 and 10:11 send nothing.
    EXPECT_EQ(Options->ReadDateTime("DocTypeSendDate", "14", QDateTime()), start.addSecs(600));
    EXPECT_EQ(queued("TransferFromShopSended = CAST(1 as BOOL)"), 1);

    // Ten minutes to the stamp, then two more.
    for (int minutes : {5, 11}) {
        now = start.addSecs(minutes * 60);
        facade.SendDocsFromQueue();
        EXPECT_EQ(stand.issued().size(), 1) << minutes;
    }
    now = start.addSecs(12 * 60);
    facade.SendDocsFromQueue();
    ASSERT_EQ(paths(), QList<QByteArray>({"/opt/in/TransferFromShop", "/opt/in/WayBill_v4"}));
    // The waybill was written with 1 December and must go out with the day of sending, so the date
    // in the stored XML is replaced and the old one is gone.
    EXPECT_TRUE(stand.issued()[1].xml.contains(now.toString("yyyy-MM-dd").toUtf8()));
    EXPECT_FALSE(stand.issued()[1].xml.contains("2026-12-01"));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(docs(QString("DocType = 14 and TaskID = 'T-7' and replyId = '%1'").arg(stand.issued()[1].url)), 1);
    // The time set ahead gives way to the real time of sending.
    EXPECT_EQ(Options->ReadDateTime("DocTypeSendDate", "14", QDateTime()), now);
}

// TEST_P bodies run only once their suite is instantiated, so a new fixture needs a line like this
// one.
MIRVALT_DB_TEST_SUITE(SendersTest);

} // namespace
