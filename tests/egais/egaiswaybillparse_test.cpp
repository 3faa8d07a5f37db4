/*
 * Reads format-4 waybills and the notice that follows them, and checks what reaches the document,
 * its rows and their marks. The waybill4 helper turns a few Pos values into a full received text,
 * so a test can break one price or quantity or repeat an identity. Identity is what ties a
 * position to an existing row, so reading again updates rows instead of rebuilding them. Two tests
 * read stored fixtures, and XML must come out of Parse unchanged.
 */
#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include "kit/files.h"
#include "kit/printers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Numbers are kept as text so that a position can hold something unreadable, such as bad or x.
struct Pos {
    QString identity, price, quantity;
    QStringList boxes;   // "box:mark,mark"
};

// A received format-4 waybill under the sender's own prefixes.
QString waybill4(const std::vector<Pos> &positions)
{
    QString content;
    for (const Pos &p : positions) {
        QString marks;
        for (const QString &box : p.boxes) {
            // The box text must hold a colon, since parts[1] is taken without a check. B1:M1,M2,M3
            // gives one box B1 with three amc elements.
            const QStringList parts = box.split(':');
            QString amcs;
            for (const QString &m : parts[1].split(','))
                amcs += "<z:amc>" + m + "</z:amc>";
            marks += "<z:boxpos><z:boxnumber>" + parts[0] + "</z:boxnumber><z:amclist>" + amcs + "</z:amclist></z:boxpos>";
        }
        // The identity also forms the name, AlcCode and both registration ids, so position 1
        // carries AC1, FA-1 and FB-1 and a test can tell which position a row was read from.
        content += "<w:Position><w:Product><p:UnitType>Packed</p:UnitType><p:FullName>Вино " + p.identity +
                   "</p:FullName><p:AlcCode>AC" + p.identity + "</p:AlcCode><p:Capacity>0.75</p:Capacity>"
                   "<p:Producer><o:UL><o:ClientRegId>PR1</o:ClientRegId><o:INN>1</o:INN></o:UL></p:Producer></w:Product>"
                   "<w:Identity>" + p.identity + "</w:Identity><w:Price>" + p.price + "</w:Price><w:Quantity>" + p.quantity +
                   "</w:Quantity><w:FARegId>FA-" + p.identity + "</w:FARegId><w:InformF2><z:F2RegId>FB-" + p.identity +
                   "</z:F2RegId><z:MarkInfo>" + marks + "</z:MarkInfo></w:InformF2></w:Position>";
    }
    // The shipper is written as UL and the consignee as FL, so that both kinds of client are read
    // by one document. The prefixes w, z, o and p are declared here and have to match those used
    // in the positions above.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Documents xmlns:e=\"%1\" xmlns:w=\"%2\" xmlns:z=\"%3\" "
                          "xmlns:o=\"%4\" xmlns:p=\"%5\" Version=\"1.0\"><e:Owner><e:FSRAR_ID>030000000002</e:FSRAR_ID></e:Owner>"
                          "<e:Document><e:WayBill_v4><w:Header><w:NUMBER>N-1</w:NUMBER><w:Date>2024-03-05T10:00:00</w:Date>"
                          "<w:Transport><w:TRANSPORT_REGNUMBER>A1</w:TRANSPORT_REGNUMBER><w:TRAN_LOADPOINT>L</w:TRAN_LOADPOINT>"
                          "</w:Transport><w:Shipper><o:UL><o:ClientRegId>010000000001</o:ClientRegId><o:KPP>K</o:KPP></o:UL></w:Shipper>"
                          "<w:Consignee><o:FL><o:ClientRegId>030000000002</o:ClientRegId></o:FL></w:Consignee><w:Base>B7</w:Base>"
                          "</w:Header><w:Content>%6</w:Content></e:WayBill_v4></e:Document></e:Documents>\n")
        .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("TTNSingle_v4"), EgaisNamespace("CommonV3"),
             EgaisNamespace("ClientRef_v2"), EgaisNamespace("ProductRef_v2"), content);
}

TEST(ParseTTN4, HeaderRowsSumAndMarks)
{
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.Adres = "opt/out/WayBill_v4/7";
    // Position 1 has six marks in two boxes, position 2 has none, which gives both values of
    // WithMarks.
    ttn.XML = waybill4({{"1", "10.10", "2", {"B1:M1,M2,M3", "B2:M4,M5,M6"}}, {"2", "0.333", "3", {}}});
    const QString stored = ttn.XML;
    ttn.Parse();
    EXPECT_TRUE(ttn.Parsed());
    EXPECT_EQ(ttn.XML, stored);
    EXPECT_EQ(ttn.DocNum, "N-1");
    EXPECT_EQ(ttn.BASE, "B7");
    EXPECT_EQ(ttn.DocDate, QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_EQ(ttn.TRANSPORT_REGNUMBER, "A1");
    EXPECT_EQ(ttn.LoadPoint, "L");
    EXPECT_EQ(ttn.Shipper.ClientRegId, "010000000001");
    EXPECT_EQ(ttn.Shipper.KPP, "K");
    EXPECT_EQ(ttn.Consignee.ContragentType, TContragentType::FL);
    // 10.10 times 2 is 20.20 and 0.333 times 3 is 0.999, together 21.199; the sum is not rounded
    // to two decimals.
    EXPECT_EQ(ttn.DocSumma, Currency::fromString("21.199"));
    ASSERT_EQ(ttn.Rows.size(), 2u);
    const TEGAISRow &first = *ttn.Rows[0];
    EXPECT_EQ(first.Product.AlcCod, "AC1");
    EXPECT_EQ(first.Product.Producer.ClientRegId, "PR1");
    EXPECT_EQ(first.Product.PriceZak, Currency::fromString("10.10"));
    EXPECT_EQ(first.ARegID, "FA-1");
    EXPECT_TRUE(first.BRegID.isEmpty());   // incoming: the notice brings it
    ASSERT_EQ(first.Marks().size(), 6u);
    // Marks of all boxes form one list in the order of the text, so index 3 is the first mark of
    // the second box and must carry that box's number.
    EXPECT_EQ(first.Marks()[3]->Mark, "M4");
    EXPECT_EQ(first.Marks()[3]->BoxId, "B2");
    EXPECT_EQ(first.CheckedMarks(), 0);
    EXPECT_TRUE(first.WithMarks);
    EXPECT_FALSE(ttn.Rows[1]->WithMarks);
    // Order counts from 0, so the second position has 1.
    EXPECT_EQ(ttn.Rows[1]->Order, 1);

    TEGAISTTN outgoing;
    outgoing.DocType = 14;
    // The same text as an outgoing document: the B registration id that the incoming one left
    // empty is now taken from the position.
    outgoing.XML = stored;
    outgoing.Adres = "/opt/in/WayBill_v4";
    outgoing.Parse();
    EXPECT_EQ(outgoing.Rows[0]->BRegID, "FB-1");
}

TEST(ParseTTN4, ReParseKeepsWhatTheUserEntered)
{
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.XML = waybill4({{"1", "5", "2", {"B1:M1,M2"}}, {"2", "7", "1", {}}});
    ttn.Parse();
    // The plain pointer is kept to show that ReParse reuses the row object and does not replace it
    // with an equal one. It stays usable just because of that.
    TEGAISRow *row = ttn.Rows[0].get();
    row->RealQuantity = 1;
    row->MarkAt(1)->Checked = true;
    // The new text changes one thing, the price from 5 to 6. What the user entered, a real
    // quantity of 1 and the tick on M2, must survive, and the two marks must not double to four.
    ttn.XML = waybill4({{"1", "6", "2", {"B1:M1,M2"}}, {"2", "7", "1", {}}});
    ttn.ReParse();
    ASSERT_EQ(ttn.Rows.size(), 2u);
    EXPECT_EQ(ttn.Rows[0].get(), row);
    EXPECT_EQ(row->RealQuantity, 1);
    EXPECT_EQ(row->Price, Currency::fromUnits(6));
    EXPECT_TRUE(row->isMarkChecked("M2"));
    EXPECT_EQ(row->Marks().size(), 2u);
}

TEST(ParseTTN4, RowsNoPositionNamesAreDropped)
{
    TEGAISTTN ttn;
    ttn.DocType = 0;
    for (const char *id : {"A", "B"}) {
        ttn.Rows.push_back(std::make_unique<TEGAISRow>());
        ttn.Rows.back()->Identity = id;
    }
    // Row A is matched, row B is named by no position and goes, and C is new and takes the second
    // place.
    ttn.XML = waybill4({{"A", "1", "1", {}}, {"C", "bad", "4", {}}});
    ttn.Parse();
    ASSERT_EQ(ttn.Rows.size(), 2u);
    EXPECT_EQ(ttn.Rows[0]->Identity, "A");
    EXPECT_EQ(ttn.Rows[1]->Identity, "C");
    EXPECT_EQ(ttn.Rows[1]->Order, 1);
    // A bad price leaves price and quantity of the new row at their start.
    EXPECT_TRUE(ttn.Rows[1]->Price.isZero());
    // The quantity text was a good 4, but it is not taken once the price has failed.
    EXPECT_EQ(ttn.Rows[1]->Quantity, 0);

    TEGAISTTN same;
    same.DocType = 0;
    for (const char *id : {"A", "B"}) {
        same.Rows.push_back(std::make_unique<TEGAISRow>());
        same.Rows.back()->Identity = id;
    }
    // Two positions share identity A. Both go into the first row: the second overwrites order 0
    // with 1 and price 1 with 2, while its unreadable quantity leaves the 1 from the first.
    same.XML = waybill4({{"A", "1", "1", {}}, {"A", "2", "x", {}}});
    same.Parse();
    ASSERT_EQ(same.Rows.size(), 2u);
    EXPECT_EQ(same.Rows[0]->Order, 1);
    EXPECT_EQ(same.Rows[0]->Price, Currency::fromUnits(2));
    EXPECT_EQ(same.Rows[0]->Quantity, 1);   // the bad quantity keeps the first
}

TEST(ParseTTN4, StoredFixtureReadsUnchanged)
{
    const QString text = QString::fromUtf8(kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/waybill_v4_received.xml")));
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.XML = text;
    ttn.Parse();
    EXPECT_EQ(ttn.XML, text);
    EXPECT_EQ(ttn.DocNum, "ТН-0042");
    EXPECT_EQ(ttn.TRANSPORT_REGNUMBER, "А123ВС22");
    ASSERT_FALSE(ttn.Rows.empty());
    EXPECT_EQ(ttn.Rows[0]->Marks().size(), 3u);
}

TEST(ParseTTN4, MalformedRaisesAndStaysUnparsed)
{
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.Adres = "opt/out/WayBill_v4/1";
    // The elements are left open, so the text is not well-formed and Parse has to raise, with the
    // document still counted as unparsed.
    ttn.XML = "<e:Documents xmlns:e=\"x\"><e:Document>";
    EXPECT_ANY_THROW(ttn.Parse());
    EXPECT_FALSE(ttn.Parsed());
}

TEST(ParseInformB2, RowsAndTheDateOnlyRule)
{
    QString text = QString::fromUtf8(kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/ttninformf2reg.xml")));
    // The fixture names schemas in braces; they must become real namespaces before parsing, as
    // elements are recognised by namespace.
    for (const char *schema : {"WB_DOC_SINGLE_01", "TTNInformF2Reg", "ClientRef_v2"})
        text.replace(QStringLiteral("{%1}").arg(schema), EgaisNamespace(schema));
    TEGAISInformB notice;
    notice.DocType = 8;
    notice.Adres = "opt/out/FORM2REGINFO/3";
    notice.XML = text;
    notice.Parse();
    EXPECT_EQ(notice.XML, text);
    EXPECT_EQ(notice.RegID, "TTN-1");
    EXPECT_EQ(notice.DocNum, "17");
    EXPECT_EQ(notice.DocDate, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(notice.Shipper.ClientRegId, "030000000001");
    ASSERT_EQ(notice.Rows.size(), 2u);
    EXPECT_EQ(notice.Rows[0]->BRegID, "FB-1");
    EXPECT_EQ(notice.Rows[0]->BottlingDate, QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    // The second row's date is not taken, so it equals that of a newly made row.
    EXPECT_EQ(notice.Rows[1]->BottlingDate, TEGAISRow().BottlingDate);
    // A second read gives the same rows.
    TEGAISXMLDataModule module;
    // The notice already has its two rows; this reader does not append to them as ParseActWriteOff
    // does, so two remain.
    module.ParseInformB2(notice);
    EXPECT_EQ(notice.Rows.size(), 2u);
}

} // namespace
