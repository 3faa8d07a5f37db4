/*
 * Exercises the exchange documents without any XML reader: how an address decides type, format
 * version and file name, how XML is saved and loaded, and how a TEGAISDOCList relates its
 * documents to each other. The list tests build waybills and notices by hand through two helpers,
 * then let the list match them, merge them or move them to another owner. Tests that touch the
 * disk hold a SettingsScope, whose WorkPath contains the XML folder that GetXMLFileName and
 * SaveXML work in. The last tests cover what Assign carries over and what Parse does when nothing
 * can read the XML.
 */
#include "core/settings/options.h"
#include "egais/egaisdocs.h"

#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(GetEGAISDocType, OrderedSubstringTests)
{
    // The order of the tests matters because shorter names are contained in longer ones:
    // WayBillAct also contains WayBill, and ReplyRestsShop starts with ReplyRests, so the longer
    // name has to win. Direction counts too: WayBillAct is 1 under opt/in and 15 under opt/out.
    // Queries and an empty address end up as 10.
    const struct {
        const char *adres;
        int type;
    } cases[] = {
        {"/opt/in/WayBillAct_v4", 1},         {"opt/out/WayBillAct_v4/77", 15},  {"opt/out/WayBill_v4/77", 0},
        {"/opt/in/WayBill_v4", 14},           {"/opt/in/WayBillTicket", 2},      {"opt/out/Ticket/12", 6},
        {"opt/out/ReplyRestsShop_Mini/5", 38}, {"opt/out/ReplyRests_v2/5", 5},   {"/opt/in/QueryRests_v2", 10},
        {"/opt/in/QueryForm2History", 10},    {"opt/out/FORM2REGINFO/3", 8},     {"opt/out/ReplyClient_v2/1", 3},
        {"opt/out/ActWriteOffShop_v2/1", 19}, {"opt/out/ActWriteOff_v3/1", 11},  {"", 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetEGAISDocType(c.adres), c.type) << c.adres;
}

TEST(TEGAISDOC, NameReadsTheTable)
{
    TEGAISDOC doc;
    EXPECT_EQ(doc.DocType, 10);
    EXPECT_EQ(doc.Name(), "Не определен тип");
    doc.DocType = 41;
    EXPECT_EQ(doc.Name(), "Ответ запроса проверки марок на остатках");
    // Types 7 and 36 share one name, so a name cannot be turned back into a type.
    doc.DocType = 7;
    const QString seven = doc.Name();
    doc.DocType = 36;
    EXPECT_EQ(doc.Name(), seven);
    EXPECT_EQ(TEGAISInvent().DocType, 30);
}

TEST(TEGAISDOC, FormatVersion)
{
    // For a waybill the address outranks the XML: WayBill_v3 with a TTNSingle_v4 body is version
    // 3. The XML is consulted when the address says nothing, and 3 is the fallback when neither
    // helps. Type 8 is version 2 with FORM2REGINFO in its address and 1 otherwise.
    const struct {
        int type;
        const char *adres;
        const char *xml;
        int version;
    } cases[] = {
        {0, "", "<ns:TTNSingle_v4/>", 4},        {0, "opt/out/WayBill_v3/1", "<ns:TTNSingle_v4/>", 3},
        {0, "", "<x/>", 3},                      {5, "", "", 2},
        {8, "opt/out/FORMBREGINFO/1", "", 1},    {8, "opt/out/FORM2REGINFO/1", "", 2},
        {8, "", "", 1},                          {6, "opt/out/Ticket/1", "", 1},
    };
    for (const auto &c : cases) {
        TEGAISDOC doc;
        doc.DocType = c.type;
        doc.Adres = c.adres;
        doc.XML = c.xml;
        EXPECT_EQ(doc.FormatVersion(), c.version) << c.type << " " << c.adres;
    }
}

TEST(TEGAISDOC, DocTypeName)
{
    // An incoming address ends with a number after the type name and an outgoing one does not, yet
    // both must yield the bare name.
    const struct {
        const char *adres;
        const char *name;
    } cases[] = {{"/opt/in/WayBillAct_v4", "WayBillAct_v4"}, {"opt/out/Ticket/55", "Ticket"}, {"", ""}};
    for (const auto &c : cases) {
        TEGAISDOC doc;
        doc.Adres = c.adres;
        EXPECT_EQ(doc.GetDocTypeName(), c.name);
    }
}

TEST(TEGAISDOC, XMLFileNameStaysInsideTheFolder)
{
    kit::SettingsScope settings;
    const QString folder = QDir(settings.options().WorkPath()).filePath("XML");
    TEGAISDOC doc;
    doc.DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The address becomes part of a file name, so it must not introduce path steps. Slashes turn
    // into dashes and each double dot shrinks to one, which makes "../../etc/passwd" into
    // ".-.-etc-passwd". Backslashes, line breaks and angle brackets are dropped.
    const struct {
        const char *adres;
        const char *name;
    } cases[] = {
        {"opt/out/WayBill_v4/77", "2024-03-05_14-07-09 WayBill_v4-77.xml"},
        {"opt/out/../../etc/passwd", "2024-03-05_14-07-09 .-.-etc-passwd.xml"},
        {"opt/out/a\\b\n<c>", "2024-03-05_14-07-09 abc.xml"},
    };
    for (const auto &c : cases) {
        doc.Adres = c.adres;
        const QString file = doc.GetXMLFileName();
        EXPECT_EQ(file, QDir(folder).filePath(c.name));
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
    // Nothing in the test creates this folder, so asking for the file name has already done it.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A very long address is cut, since common file systems refuse names above 255 bytes.
    doc.Adres = QString(1000, 'a');
    EXPECT_LT(QFileInfo(doc.GetXMLFileName()).fileName().size(), 200);

    doc.Adres = "opt/out/WayBill_v4/77";
    doc.XML = "<a>ё</a>";
    doc.SaveXML();
    EXPECT_EQ(kit::readFile(doc.GetXMLFileName()), QByteArray("<a>ё</a>"));
    TEGAISDOC loaded;
    loaded.LoadXML(doc.GetXMLFileName());
    // The line break comes from LoadXML: the file was just shown to hold none. XML that has been
    // through the disk therefore differs from the original by one trailing newline.
    EXPECT_EQ(loaded.XML, "<a>ё</a>\n");
}

TEST(TEGAISDOCList, SaveXMLTakesTheStoredFileAndNamesWhatItCouldNotWrite)
{
    kit::SettingsScope settings;
    const auto doc = [](const char *adres, const QString &xml) {
        auto d = std::make_unique<TEGAISDOC>();
        d->Adres = adres;
        d->DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        d->XML = xml;
        return d;
    };
    TEGAISDOCList list;
    list.push_back(doc("opt/out/Ticket/1", "<ticket/>"));
    // Large documents keep their XML in the data folder only.
    auto rests = doc("opt/out/ReplyRests_v2/2", "<rests/>");
    // Saving first and clearing afterwards leaves the file in the data folder as the sole copy,
    // which list.SaveXML has to find by the document's own file name.
    rests->SaveXML();
    rests->XML.clear();
    list.push_back(std::move(rests));
    list.push_back(doc("opt/out/ReplyRests_v2/3", QString()));
    // This document has neither XML nor a stored file. The path is kept because the failure text
    // must name the place that was searched.
    const QString missing = list.back()->GetXMLFileName();

    const QString out = QDir(settings.options().WorkPath()).filePath("out");
    QDir().mkpath(out);
    TEGAISDOCSaveResult saved = list.SaveXML(out);
    EXPECT_EQ(saved.Written, 2);
    EXPECT_EQ(kit::readFile(out + "/2024-03-05_14-07-09 Ticket-1.xml"), QByteArray("<ticket/>"));
    EXPECT_EQ(kit::readFile(out + "/2024-03-05_14-07-09 ReplyRests_v2-2.xml"), QByteArray("<rests/>\n"));
    EXPECT_EQ(saved.Failed, QStringList({"2024-03-05_14-07-09 ReplyRests_v2-3.xml: нет XML ни в базе, ни в файле " + missing}));

    // A folder that cannot be written: each document says so, none is lost.
    const QString notAFolder = QDir(settings.options().WorkPath()).filePath("file");
    // A plain file occupying the folder's path makes every write fail, even for a user whom
    // directory permissions would not stop.
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    saved = list.SaveXML(notAFolder);
    EXPECT_EQ(saved.Written, 0);
    ASSERT_EQ(saved.Failed.size(), 3);
    EXPECT_TRUE(saved.Failed[0].startsWith("2024-03-05_14-07-09 Ticket-1.xml: ")) << saved.Failed[0].toStdString();
    // The reason's wording is left open; the test requires just that some text follows the file
    // name.
    EXPECT_GT(saved.Failed[0].size(), QString("2024-03-05_14-07-09 Ticket-1.xml: ").size());
}

std::unique_ptr<TEGAISTTN> waybill(const QString &num, const QDateTime &date, int rows)
{
    auto ttn = std::make_unique<TEGAISTTN>();
    ttn->DocType = 0;
    ttn->DocNum = num;
    ttn->DocDate = date;
    ttn->Shipper.ClientRegId = "010000000001";
    for (int i = 0; i < rows; ++i) {
        ttn->Rows.push_back(std::make_unique<TEGAISRow>());
        ttn->Rows.back()->Identity = QString::number(i + 1);
    }
    return ttn;
}

// Rows are added in descending order, so a waybill row at index 0 meets its partner at the last
// index. Matching by position instead of Identity would give wrong ids. The row number also serves
// as a day in January, which limits rows to 31.
std::unique_ptr<TEGAISInformB> notice(const QString &num, const QDateTime &date, int rows, const QString &regId)
{
    auto n = std::make_unique<TEGAISInformB>();
    n->DocType = 8;
    n->DocNum = num;
    n->DocDate = date;
    n->RegID = regId;
    n->Shipper.ClientRegId = "010000000001";
    for (int i = rows; i > 0; --i) {
        n->Rows.push_back(std::make_unique<TEGAISRow>());
        n->Rows.back()->Identity = QString::number(i);
        n->Rows.back()->BRegID = "FB-" + regId + "-" + QString::number(i);
        n->Rows.back()->BottlingDate = QDateTime(QDate(2023, 1, i), QTime());
    }
    return n;
}

TEST(TEGAISDOCList, FillTTNRegIDTakesTheFirstFreeMatchingNotice)
{
    // The first notice is an hour late and is passed over despite its place in the list. TTN-1 and
    // TTN-2 both fit, so the earlier one wins and is marked through TTNCod, while the other two
    // stay at 0 and remain free. Waybill row 1 then receives FB-TTN-1-1.
    const QDateTime date(QDate(2024, 3, 5), QTime(10, 0));
    TEGAISDOCList list;
    list.push_back(waybill("N1", date, 2));
    list.push_back(notice("N1", date.addSecs(3600), 2, "TTN-LATER"));
    list.push_back(notice("N1", date, 2, "TTN-1"));
    list.push_back(notice("N1", date, 2, "TTN-2"));
    list.FillTTNRegID();
    auto &ttn = dynamic_cast<TEGAISTTN &>(*list[0]);
    EXPECT_EQ(ttn.RegID, "TTN-1");
    EXPECT_EQ(ttn.Rows[0]->BRegID, "FB-TTN-1-1");
    EXPECT_EQ(ttn.Rows[1]->BottlingDate, QDateTime(QDate(2023, 1, 2), QTime()));
    EXPECT_EQ(list[1]->TTNCod, 0);
    EXPECT_EQ(list[2]->TTNCod, 1);
    EXPECT_EQ(list[3]->TTNCod, 0);

    TEGAISDOCList other;
    other.push_back(waybill("N1", date, 2));
    // One second of difference is enough to prevent a match: dates are compared exactly, not by
    // day.
    other.push_back(notice("N1", date.addSecs(1), 2, "TTN-X"));
    other.FillTTNRegID();
    EXPECT_TRUE(other[0]->RegID.isEmpty());
    EXPECT_EQ(other[1]->TTNCod, 0);
}

TEST(TEGAISDOCList, CombineWithItselfAddsNothing)
{
    TEGAISDOCList list;
    list.push_back(waybill("N1", QDateTime(QDate(2024, 1, 1), QTime()), 3));
    list.back()->Adres = "opt/out/WayBill_v4/1";
    auto ticket = std::make_unique<TEGAISTicket>();
    ticket->DocType = 6;
    ticket->Adres = "opt/out/Ticket/2";
    list.push_back(std::move(ticket));
    // Source and target are the same object here, so Combine must cope with a source that would
    // grow if it appended anything.
    list.Combine(list);
    EXPECT_EQ(list.size(), 2u);

    TEGAISDOCList fresh;
    fresh.Combine(list);
    ASSERT_EQ(fresh.size(), 2u);
    // Copies keep their concrete class, since these casts would fail on a plain TEGAISDOC. The
    // rows come along although the source was filled by hand and never parsed.
    auto &copy = dynamic_cast<TEGAISTTN &>(*fresh[0]);
    EXPECT_EQ(copy.Rows.size(), 3u);
    EXPECT_FALSE(copy.Parsed());
    EXPECT_NE(dynamic_cast<TEGAISTicket *>(fresh[1].get()), nullptr);
}

TEST(TEGAISDOCList, CheckAndRepairFSRARIDMovesToTheConsignee)
{
    TEGAISDOCList list;
    list.push_back(waybill("N1", QDateTime(QDate(2024, 1, 1), QTime()), 1));
    auto &ttn = dynamic_cast<TEGAISTTN &>(*list[0]);
    ttn.RegID = "TTN-1";
    ttn.FSRARID = "OWN";
    list.push_back(std::make_unique<TEGAISDOC>());
    list[1]->RegID = "TTN-1";
    list.push_back(std::make_unique<TEGAISDOC>());
    list[2]->RegID = "TTN-2";
    // A consignee that is the own organisation, or is empty, gives no reason to move the waybill,
    // so its FSRARID stays.
    for (const char *own : {"OWN", ""}) {
        ttn.Consignee.ClientRegId = own;
        list.CheckAndRepairFSRARID("OWN");
        EXPECT_EQ(ttn.FSRARID, "OWN");
    }
    ttn.Consignee.ClientRegId = "OTHER";
    list.CheckAndRepairFSRARID("OWN");
    EXPECT_EQ(ttn.FSRARID, "OTHER");
    // Documents with the waybill's RegID follow it to the new owner; the one registered as TTN-2
    // is left alone.
    EXPECT_EQ(list[1]->FSRARID, "OTHER");
    EXPECT_TRUE(list[2]->FSRARID.isEmpty());
}

TEST(TEGAISTicket, AssignCopiesTheParsedResults)
{
    TEGAISTicket src;
    src.fParsed = true;
    src.OperationName = "Confirm";
    src.TicketResultType = "OperationResult";
    src.TicketResultText = "Accepted";
    src.TicketResult = true;
    src.RegID = "R";
    TEGAISTicket copy;
    copy.Assign(src);
    EXPECT_TRUE(copy.fParsed);
    EXPECT_EQ(copy.OperationName, "Confirm");
    EXPECT_EQ(copy.TicketResultType, "OperationResult");
    EXPECT_EQ(copy.TicketResultText, "Accepted");
    EXPECT_TRUE(copy.TicketResult);
    EXPECT_EQ(copy.RegID, "R");
}

TEST(TEGAISTTN, AssignCopiesRowsWithoutMarks)
{
    auto src = waybill("N1", QDateTime(QDate(2024, 1, 1), QTime()), 3);
    for (auto &row : src->Rows) {
        row->Quantity = 2;
        row->RealQuantity = 1;
        row->Price = Currency::fromUnits(5);
        row->ARegID = "A";
        row->BRegID = "B";
        // Two marks per row make sure that there is something to leave behind: the copied rows
        // carry quantities, prices and form ids but no marks.
        row->AddMark("M" + row->Identity, true, QDateTime(), "");
        row->AddMark("N" + row->Identity, true, QDateTime(), "");
    }
    src->Notes = "своя";
    TEGAISTTN copy;
    copy.Assign(*src);
    ASSERT_EQ(copy.Rows.size(), 3u);
    for (const auto &row : copy.Rows) {
        EXPECT_EQ(row->Quantity, 2);
        EXPECT_EQ(row->RealQuantity, 1);
        EXPECT_EQ(row->Price, Currency::fromUnits(5));
        EXPECT_EQ(row->BRegID, "B");
        EXPECT_TRUE(row->fChecked);
        EXPECT_TRUE(row->Marks().empty());
    }
    EXPECT_EQ(copy.Notes, "своя");
    // The document number is not taken over, so a copy starts without one even though its notes
    // and rows are filled.
    EXPECT_TRUE(copy.DocNum.isEmpty());
}

TEST(TEGAISDocs, ParseWithoutAReaderFailsLoudly)
{
    TEGAISTTN ttn;
    EXPECT_TRUE(ttn.Parse());   // no XML: nothing to read
    // Empty XML counts as success, but XML that nothing can read must throw and leave Parsed()
    // false, otherwise an empty waybill could pass for one that was read.
    ttn.XML = "<x/>";
    EXPECT_THROW(ttn.Parse(), std::runtime_error);
    EXPECT_FALSE(ttn.Parsed());
}

} // namespace
