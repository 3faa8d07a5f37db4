#include "core/datetimeutils.h"
#include "core/net/internetdatamodule.h"
#include "core/net/neterror.h"
#include "core/xml/xmlerror.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"
#include "egais/utm.h"
#include "exchangetestkit.h"
#include "kit/freeport.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QElapsedTimer>
#include <QTimeZone>
#include <gtest/gtest.h>

using kit::UTMStandIn;

namespace {

class UTMTest : public testing::Test {
protected:
    void SetUp() override
    {
        utm.host = stand.host();
        utm.port = stand.port();
    }
    // The test clock is global state: left set, the fixed date of the certificate test would leak
    // into whatever runs next in the process.
    void TearDown() override { DateTimeUtils::SetTestNow(QDateTime()); }

    kit::SettingsScope settings;
    exchangetest::LogRecorder log;
    UTMStandIn stand;
    TUTM utm;
};

TEST(UTMAdres, HostPortSchemeAndDemo)
{
    struct Case {
        const char *host;
        int port;
        bool demo;
        const char *adres;
    } cases[] = {
        {"10.0.0.5", 8080, false, "http://10.0.0.5:8080"},
        {"10.0.0.5", 0, false, "http://10.0.0.5"},
        {"http://utm.local", 8080, false, "http://utm.local:8080"},
        {"https://utm.local", 8443, false, "https://utm.local:8443"},
        {"HTTPS://utm.local", 0, false, "HTTPS://utm.local"},
        {"10.0.0.5", 8080, true, TUTM::DemoAdres},
    };
    for (const Case &c : cases) {
        TUTM utm;
        utm.host = c.host;
        utm.port = c.port;
        utm.Demo = c.demo;
        EXPECT_EQ(utm.Adres(), QString::fromLatin1(c.adres)) << c.host;
        EXPECT_EQ(utm.DocListAdres(), QString::fromLatin1(c.adres) + "/opt/out");
    }
}

// The id is twelve digits taken from CN: the thirteen digits 0300001234567 are cut to
// 030000123456, while eight digits or other text are refused.
TEST_F(UTMTest, FSRARIDFromTheDiagnosisPage)
{
    struct Case {
        const char *page;
        bool found;
        const char *id;
    } cases[] = {
        {"<UTM><CN>0300001234567</CN></UTM>", true, "030000123456"},
        {"<UTM><CN>030000654321</CN></UTM>", true, "030000654321"},
        {"<UTM><OWNER>x</OWNER></UTM>", false, "111111111111"},
        // Not an id: never a settings section or an XML value.
        {"<UTM><CN>../KASSA]x</CN></UTM>", false, "111111111111"},
        {"<UTM><CN>03000012</CN></UTM>", false, "111111111111"},
    };
    for (const Case &c : cases) {
        stand.setDiagnosis(c.page);
        // Set anew for each page, so that a refused page visibly keeps the old id and an accepted
        // one visibly replaces it.
        utm.fFSRARID = "111111111111";
        EXPECT_EQ(utm.UpdateFSRARID(), c.found) << c.page;
        EXPECT_EQ(utm.fFSRARID, QString::fromLatin1(c.id)) << c.page;
    }
    EXPECT_EQ(stand.http().lastRequest().path, QByteArray("/diagnosis"));
    EXPECT_EQ(stand.http().lastRequest().header("User-Agent"), QByteArray(TInternetDataModule::UserAgent));

    // A failed request differs from a page without an id: here the stored id is cleared, not kept,
    // and the error is logged.
    utm.port = kit::freePort();
    EXPECT_FALSE(utm.UpdateFSRARID());
    EXPECT_EQ(utm.fFSRARID, QString());
    EXPECT_TRUE(log.has("UpdateFSRARID", "Ошибка получения ФСРАРИД:"));

    // The port is still the dead one, so these demo answers cannot come from the network. Demo
    // counts as productive yet not as connected.
    utm.Demo = true;
    EXPECT_EQ(utm.GetFSRARID(), QString("DEMO"));
    EXPECT_EQ(utm.Version(), QString("DEMO"));
    EXPECT_TRUE(utm.Productive());
    EXPECT_FALSE(utm.isUTMConnected());
}

// UpdateUTMInfo reads the base page first and falls back to "/home" when the base page holds
// nothing usable. Whatever it cannot read, it leaves as it was.
TEST_F(UTMTest, VersionAndCertificatesFromTheHomePage)
{
    utm.UpdateUTMInfo();
    EXPECT_EQ(utm.Version(), QString("4.2.0.2500"));
    EXPECT_TRUE(utm.PKIPeriod.contains("по 2027-01-01 10:00:00"));
    EXPECT_TRUE(utm.Productive());

    // Newer UTMs: nothing on the base page, "/home" with line breaks and 16-blank runs.
    QByteArray home = UTMStandIn::homePage("3.0.8", QString(), "r", "g");
    home.replace("><div class=\"col-md-8", ">\r\n                <div class=\"col-md-8");
    stand.setHomePages("<html><body>старая страница</body></html>", home);
    utm.UpdateUTMInfo();
    EXPECT_EQ(utm.Version(), QString("3.0.8."));
    EXPECT_EQ(utm.GOSTPeriod, QString("g"));

    // Error pages on both addresses are no home page: the version and the
    // periods read before stay, so an expiring certificate still warns.
    const QString expiring = "c 2026-01-01 10:00:00 +0300 по 2026-01-05 10:00:00 +0300";
    utm.PKIPeriod = utm.GOSTPeriod = expiring;
    // Two failures are needed, one for the base page and one for "/home"; with a single one the
    // second request would succeed and overwrite the periods. The last recorded path shows that
    // both addresses were tried.
    stand.failNext("GET", UTMStandIn::Fault::Http500, 2);
    utm.UpdateUTMInfo();
    EXPECT_EQ(stand.http().lastRequest().path, QByteArray("/home"));
    EXPECT_EQ(utm.Version(), QString("3.0.8."));
    EXPECT_EQ(utm.PKIPeriod, expiring);
    EXPECT_EQ(utm.GOSTPeriod, expiring);
    EXPECT_FALSE(utm.isPKIActual());
    EXPECT_FALSE(utm.isGOSTActual());

    // A UTM that does not answer leaves what was read.
    utm.port = kit::freePort();
    utm.UpdateUTMInfo();
    EXPECT_EQ(utm.Version(), QString("3.0.8."));
    // Productive() goes by the stored version, so setting the field is enough; no page is read
    // here.
    utm.fVersion = "1.0.2.1";
    EXPECT_FALSE(utm.Productive());
}

// Only whole days count, and there must be more than ten. From 1 December 12:00 to 12 December
// 12:00 is 11 days and passes; one hour less leaves 10 whole days and fails. A period that is
// empty or holds no date counts as actual, so an unread certificate raises no warning.
TEST_F(UTMTest, CertificateStillUsableForMoreThanTenDays)
{
    DateTimeUtils::SetTestNow(QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
    struct Case {
        const char *period;
        bool actual;
    } cases[] = {
        {"c 2025-12-01 10:00:00 +0300 по 2026-12-12 12:00:00 +0300", true},    // 11 days
        {"c 2025-12-01 10:00:00 +0300 по 2026-12-12 11:00:00 +0300", false},   // 10 days 23 hours
        {"c 2025-12-01 10:00:00 +0300 по 2026-11-30 12:00:00 +0300", false},
        {"", true},
        {"не дата", true},
    };
    for (const Case &c : cases) {
        utm.PKIPeriod = QString::fromUtf8(c.period);
        utm.GOSTPeriod = utm.PKIPeriod;
        EXPECT_EQ(utm.isPKIActual(), c.actual) << c.period;
        EXPECT_EQ(utm.isGOSTActual(), c.actual) << c.period;
    }
}

// Zero, a missing timestamp and an unreachable UTM all give the zero date, so a caller cannot tell
// "nothing waits" from "could not ask" by this value.
TEST_F(UTMTest, OldestUnsentCheque)
{
    // "<timestamp>0</timestamp>": nothing waits, no cheque of 1970.
    EXPECT_TRUE(DateTimeUtils::isZero(utm.LastUnsendedCheckDate()));
    TEGAISXMLDataModule xml;
    EXPECT_TRUE(DateTimeUtils::isZero(xml.ParseLastUnsendedChechDate("<A><timestamp>0</timestamp></A>")));
    stand.setUnsentTimestamp("<A><ver>2</ver></A>");
    EXPECT_TRUE(DateTimeUtils::isZero(utm.LastUnsendedCheckDate()));
    const QDateTime utc(QDate(2026, 12, 20), QTime(9, 30, 15), Qt::UTC);
    // The extra 999 ms must be dropped, not rounded: the expected time stays at 15 seconds and
    // does not become 16.
    const QByteArray ms = QByteArray::number(utc.toMSecsSinceEpoch() + 999);
    stand.setUnsentTimestamp("<A><timestamp>" + ms + "</timestamp></A>");
    const QDateTime local = utc.toLocalTime();
    // The UTM counts milliseconds in UTC, while the result is local time; the expected value is
    // rebuilt from local date and time to hold in whatever zone the test runs.
    EXPECT_EQ(utm.LastUnsendedCheckDate(), QDateTime(local.date(), local.time()));
    EXPECT_EQ(xml.ParseLastUnsendedChechDate("<A><timestamp>" + ms + "</timestamp></A>"), QDateTime(local.date(), local.time()));
    EXPECT_TRUE(DateTimeUtils::isZero(xml.ParseLastUnsendedChechDate("<A/>")));
    utm.port = kit::freePort();
    EXPECT_TRUE(DateTimeUtils::isZero(utm.LastUnsendedCheckDate()));
}

// SendData has three outcomes: true with the reply, false with the refusal's body in the reply,
// and TNetError when no complete answer came. After an exception LastPostAnswerLost tells whether
// the document may have reached the UTM anyway.
TEST_F(UTMTest, PostsOneFilePartAndReadsStatusRefusalsAndTransportFailures)
{
    QString reply;
    EXPECT_TRUE(utm.SendData("/opt/in/WayBillAct_v3", "<a>акт</a>", reply));
    const kit::HttpRecord r = stand.http().lastRequest();
    ASSERT_EQ(r.parts.size(), 1);
    EXPECT_EQ(r.parts[0].name, QByteArray("xml_file"));
    EXPECT_EQ(r.parts[0].filename, QByteArray("TTNAct1.xml"));
    EXPECT_EQ(r.parts[0].content, QString("<a>акт</a>").toUtf8());
    TEGAISXMLDataModule xml;
    EXPECT_EQ(xml.GetResultUrl(reply), stand.issued().last().url);
    EXPECT_EQ(stand.issued().last().sign.size(), 128);

    stand.failNext("POST", UTMStandIn::Fault::Refuse500);
    EXPECT_FALSE(utm.SendData("/opt/in/WayBillAct_v3", "<a/>", reply));
    QString error;
    // True means the reply held an error text. Otherwise the whole reply is handed back as the
    // text, so the caller still has something to show; broken XML throws.
    EXPECT_TRUE(xml.ParseResporseError(reply, error));
    EXPECT_EQ(error, QString("Документ отклонён УТМ"));
    EXPECT_FALSE(xml.ParseResporseError("<A><url>x</url></A>", error));
    EXPECT_EQ(error, QString("<A><url>x</url></A>"));
    EXPECT_THROW(xml.ParseResporseError("<A><url>", error), EXMLParseError);

    // A reply cut off mid-body and one past the bound are transport failures.
    stand.failNext("POST", UTMStandIn::Fault::CutOff);
    // The request was already delivered when the answer broke off, so the UTM may hold the
    // document and a blind repeat could post it twice.
    EXPECT_THROW(utm.SendData("/opt/in/WayBillAct_v3", "<a/>", reply), TNetError);
    EXPECT_TRUE(utm.LastPostAnswerLost());
    // A post has its own bound, longer than a status read's: an answer late
    // past the read's bound but inside the post's is a good answer.
    utm.SetRequestTimeoutMs(300);
    utm.SetPostTimeoutMs(3000);
    // 600 ms lies between the read's 300 and the post's 3000, so the post succeeds only if it uses
    // its own bound.
    stand.setLateMs(600);
    stand.failNext("POST", UTMStandIn::Fault::Late);
    EXPECT_TRUE(utm.SendData("/opt/in/WayBillAct_v3", "<a/>", reply));
    EXPECT_FALSE(utm.LastPostAnswerLost());
    utm.SetPostTimeoutMs(300);
    stand.setLateMs(1500);
    stand.failNext("POST", UTMStandIn::Fault::Late);
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(utm.SendData("/opt/in/WayBillAct_v3", "<a/>", reply), TNetError);
    // The answer would come after 1500 ms; ending before 1400 proves that the client gave up by
    // itself.
    EXPECT_LT(t.elapsed(), 1400);
    EXPECT_TRUE(utm.LastPostAnswerLost());
    // No connection at all: nothing reached the UTM.
    utm.port = kit::freePort();
    EXPECT_THROW(utm.SendData("/opt/in/WayBillAct_v3", "<a/>", reply), TNetError);
    EXPECT_FALSE(utm.LastPostAnswerLost());
}

// ParseDocList makes an object of the class that fits the kind named in each URL and keeps the
// order of the list. The address is stored without host and leading slash, and an entry without a
// reply id gets an empty one.
TEST_F(UTMTest, ReadsTheOutboxAsRealUTMsListIt)
{
    stand.addDocument("ReplyRests_v2", "<a/>", "a1b2");
    stand.addDocument("WayBill_v4", "<a/>");
    stand.addDocument("FORM2REGINFO", "<a/>");
    stand.addDocument("Ticket", "<a/>", "r-9");
    TInternetDataModule http;
    const QString list = http.Get(utm.DocListAdres());
    TEGAISXMLDataModule xml;
    TEGAISDOCList docs;
    xml.ParseDocList(list, docs);
    ASSERT_EQ(docs.size(), 4u);
    EXPECT_EQ(docs[0]->DocType, 5);
    EXPECT_NE(dynamic_cast<TEGAISRests *>(docs[0].get()), nullptr);
    EXPECT_EQ(docs[0]->Adres, QString("opt/out/ReplyRests_v2/1"));
    EXPECT_EQ(docs[0]->replyId, QString("a1b2"));
    EXPECT_NE(dynamic_cast<TEGAISTTN *>(docs[1].get()), nullptr);
    EXPECT_EQ(docs[1]->replyId, QString());
    EXPECT_NE(dynamic_cast<TEGAISInformB *>(docs[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<TEGAISTicket *>(docs[3].get()), nullptr);

    TEGAISDOCList none;
    xml.ParseDocList("<A><ver>2</ver></A>", none);
    EXPECT_TRUE(none.empty());
    // A list cut off in the middle throws instead of passing for a shorter or empty outbox.
    EXPECT_THROW(xml.ParseDocList("<A><url>http://localhost:8080/opt/out/Ticket/1</url", none), EXMLParseError);
    EXPECT_EQ(xml.ParseFSRARID("<UTM><CN>030000123456</CN></UTM>"), QString("030000123456"));
    EXPECT_EQ(xml.ParseFSRARID("<UTM/>"), QString());
}

TEST_F(UTMTest, ReachableOnlyWhenListeningAndNotMarkedOffline)
{
    EXPECT_TRUE(utm.isUTMConnected());
    utm.Ofline = true;
    EXPECT_FALSE(utm.isUTMConnected());
    utm.Ofline = false;
    utm.port = kit::freePort();
    EXPECT_FALSE(utm.isUTMConnected());
}

TEST(UTMListTest, DeleteFreesInRangeOnly)
{
    TUTMList list;
    list.push_back(std::make_unique<TUTM>());
    list.push_back(std::make_unique<TUTM>());
    // Index 2 is one past the end of two entries and must be ignored.
    list.Delete(2);
    EXPECT_EQ(list.size(), 2u);
    list.Delete(0);
    EXPECT_EQ(list.size(), 1u);
}

} // namespace
