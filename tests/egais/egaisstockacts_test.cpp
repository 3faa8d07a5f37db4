// Stock acts built and read back.
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include "../egais/bindings/plainxml.h"
#include "egaisfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/xmlgolden.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

const QString Owner = QStringLiteral("030000000001");

// Rows of quantity 2, 0 and 1.23456 (prices 50, 3, 10), two marks on the first.
void fill(TEGAISRests &doc, const QString &type)
{
    // The time of day and the third quantity are there to be lost: acts read back give midnight of
    // 1 May, and 1.23456 comes back as 1.2346. The middle row shows which acts leave out a
    // quantity of 0.
    doc.DocNum = "77";
    doc.DocDate = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 10));
    doc.OperationType = type;
    doc.Notes = "Бой";
    doc.ActWiteOffNumber = "AWO-1";
    const double quantities[] = {2, 0, 1.23456};
    const int prices[] = {50, 3, 10};
    for (int i = 0; i < 3; ++i) {
        doc.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *doc.Rows.back();
        row.Quantity = quantities[i];
        row.Price = Currency::fromUnits(prices[i]);
        row.Product.FullName = "Пиво " + QString::number(i);
        row.Product.AlcCod = "AC" + QString::number(i);
        row.Product.Producer.ClientRegId = "PR";
        row.Product.Producer.AdresRegionCode = "22";
        row.BRegID = "FB-" + QString::number(i);
        row.TTNNumber = "T" + QString::number(i);
        row.TTNDate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
        // This date is written out by charge-ons as 1899-12-30, which NumberFormsSumsNotesAndTypes
        // checks.
        row.EGAISFixDate = DateTimeUtils::zeroDateTime();
    }
    doc.Rows[0]->AddMark("M1", false, QDateTime(), "");
    doc.Rows[0]->AddMark("M2", true, QDateTime(), "");
}

// One kind of act for the table below. The name picks the golden file and labels failures, docType
// is given to the document that reads the text back, and type becomes the OperationType of the
// document built from.
struct Act {
    const char *name;
    int docType;
    const char *type;
    // The document is taken as const, so one filled document can be built twice and the two texts
    // compared.
    std::function<QString(TEGAISXMLDataModule &, const TEGAISRests &)> build;
};

// A new kind of act needs a line here and a golden file named create plus its name. It also has to
// be fitted into the docType conditions of the round-trip test, which otherwise apply their
// default expectations to it.
const Act Acts[] = {
    {"actwriteoff", 11, "Реализация", [](auto &m, const auto &d) { return m.CreateActWriteOff(Owner, d); }},
    {"actwriteoffshop", 19, "Реализация", [](auto &m, const auto &d) { return m.CreateActWriteOffShop(Owner, d); }},
    {"actchargeon", 13, "Пересортица", [](auto &m, const auto &d) { return m.CreateActChargeOn(Owner, d); }},
    {"actchargeonshop", 18, "Излишки", [](auto &m, const auto &d) { return m.CreateActChargeOnShop(Owner, d); }},
    {"transfertoshop", 20, "", [](auto &m, const auto &d) { return m.CreateTransferToShop(Owner, d); }},
    {"transferfromshop", 21, "", [](auto &m, const auto &d) { return m.CreateTransferFromShop(Owner, d); }},
    {"actfixbarcode", 33, "", [](auto &m, const auto &d) { return m.CreateActFixBarCode(Owner, d); }},
    {"actunfixbarcode", 34, "", [](auto &m, const auto &d) { return m.CreateActUnFixBarCode(Owner, d); }},
};

TEST(StockActs, GoldenFilesAndRoundTrips)
{
    for (const Act &a : Acts) {
        SCOPED_TRACE(a.name);
        // Module and document are new for each act, so no rows or numbers pass from one kind to
        // the next.
        TEGAISXMLDataModule module;
        TEGAISRests doc;
        fill(doc, QString::fromUtf8(a.type));
        const QString text = a.build(module, doc);
        kit::ExpectGolden(QStringLiteral("tests/egais/golden/create%1.xml").arg(a.name), text.toUtf8());
        EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
        EXPECT_EQ(text, a.build(module, doc));   // a second build is the same, nothing carried over
        if (a.docType == 34)
            continue;   // sent only, never read
        // The reading side starts from an empty document that knows just its type and text, so
        // each value checked below must have come out of the XML.
        TEGAISRests back;
        back.DocType = a.docType;
        back.XML = text;
        back.Parse();
        EXPECT_TRUE(back.fParsed);
        EXPECT_EQ(back.XML, text);
        EXPECT_EQ(back.DocNum, "77");
        // The document was filled with 13:45:10; acts carry the date alone, so midnight comes
        // back.
        EXPECT_EQ(back.DocDate, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        const bool transfer = a.docType == 20 || a.docType == 21;
        const bool chargeOn = a.docType == 13 || a.docType == 18;
        // Write-offs and fixations leave the row of quantity 0 out; transfers and charge-ons keep it or not by their own rule.
        ASSERT_EQ(back.Rows.size(), transfer ? 3u : 2u);
        // The last row is the one filled third in both cases: index 2 when the zero row is kept,
        // index 1 when it is left out. That lets the checks below serve either size.
        const TEGAISRow &first = *back.Rows[0], &last = *back.Rows.back();
        // For the fixation, type 33, the quantities read back are not compared.
        if (a.docType != 33) {
            EXPECT_EQ(first.Quantity, 2);
            EXPECT_EQ(last.Quantity, 1.2346);
        }
        // The B registration id is expected back from the warehouse write-off, both transfers and
        // the barcode fixation, so from types 11, 20, 21 and 33.
        if (!chargeOn && a.docType != 19)
            EXPECT_EQ(first.BRegID, "FB-0");
        if (a.docType != 11 && a.docType != 33)
            EXPECT_EQ(last.Product.AlcCod, "AC2");
        // Write-offs store a sum instead of a price: 50 times 2 is written as 100, and the reader
        // divides it by the quantity to get 50 again.
        if (a.docType == 11 || a.docType == 19) {
            EXPECT_EQ(back.OperationType, "Реализация");
            EXPECT_EQ(first.Price, Currency::fromUnits(50));   // SumSale 100 over 2
        }
        // Both marks of the first row return for types 11, 13, 19 and 33. The shop charge-on and
        // the transfers bring none, although the source row had them.
        const size_t marks = (a.docType == 18 || transfer) ? 0 : 2;
        EXPECT_EQ(first.Marks().size(), marks);
    }
}

TEST(StockActs, AFixationWithNoRowAboveZeroCarriesNoContent)
{
    for (const Act &a : Acts) {
        if (a.docType != 33 && a.docType != 34)
            continue;
        SCOPED_TRACE(a.name);
        TEGAISXMLDataModule module;
        TEGAISRests doc;
        fill(doc, QString::fromUtf8(a.type));
        // The zero row is left out one by one in the test above; here each row is at zero, so the
        // whole content element goes while the header with its number stays.
        for (auto &row : doc.Rows)
            row->Quantity = 0;
        const QString text = a.build(module, doc);
        EXPECT_FALSE(text.contains(QStringLiteral("Content"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("<awr:Number>77</awr:Number>")));
    }
}

TEST(StockActs, NumberFormsSumsNotesAndTypes)
{
    TEGAISXMLDataModule module;
    TEGAISRests doc;
    fill(doc, "Реализация");
    // Three cases for the sum: the first row gives 50 times 2, so 100; the second has a negative
    // quantity and is left out whole; the third has a quantity but no price, so its sum is 0 and
    // the element is omitted though the position stays.
    doc.Rows[1]->Price = Currency();
    doc.Rows[1]->Quantity = -1;
    doc.Rows[2]->Price = Currency();
    const QString sale = module.CreateActWriteOff(Owner, doc);
    EXPECT_EQ(sale.count("<awr:SumSale>"), 1);   // the row of sum 0 has none
    EXPECT_TRUE(sale.contains("<awr:SumSale>100</awr:SumSale>"));
    EXPECT_TRUE(sale.contains("<awr:Quantity>1.2346</awr:Quantity>"));
    EXPECT_FALSE(sale.contains("<awr:Identity>2</awr:Identity>"));   // -1 is left out
    // Identity follows the place of the row in the document, not the count of written positions,
    // so a row left out makes a gap: 1, then 3.
    EXPECT_TRUE(sale.contains("<awr:Identity>3</awr:Identity>"));
    EXPECT_TRUE(sale.contains("<awr:Note>Бой</awr:Note>"));
    // Two entries, one for each mark of the first row, both resolved to the common schema.
    EXPECT_EQ(plainxml::NamespacesOf(sale.toUtf8(), "ce:amc"), QStringList(2, EgaisNamespace("CommonV3")));
    // Under this operation type no sums are written, even though the first row still has its price
    // of 50. Clearing the notes drops the note element.
    doc.OperationType = "Недостача";
    doc.Notes.clear();
    const QString shortage = module.CreateActWriteOff(Owner, doc);
    EXPECT_FALSE(shortage.contains("SumSale"));
    EXPECT_FALSE(shortage.contains("Note"));

    doc.OperationType = "Излишки";
    // A surplus names no write-off act, although ActWiteOffNumber is still AWO-1 at this point.
    const QString surplus = module.CreateActChargeOn(Owner, doc);
    EXPECT_FALSE(surplus.contains("ActWriteOff>"));
    // A charge-on keeps the row of -1 that the write-off dropped, and writes four decimals
    // throughout, where the transfer below writes a plain -1.
    EXPECT_TRUE(surplus.contains("Quantity>-1.0000<"));
    EXPECT_TRUE(surplus.contains("Quantity>2.0000<"));
    EXPECT_TRUE(surplus.contains("<iab:EGAISFixDate>1899-12-30</iab:EGAISFixDate>"));
    // The notes were cleared above, so this is the standing text a charge-on falls back on. A
    // write-off and a transfer have no such text and omit the element.
    EXPECT_TRUE(surplus.contains("Note>Необходимо поставить товарные позиции на баланс<"));
    doc.OperationType = "Пересортица";
    doc.ActWiteOffNumber.clear();
    // For a regrading the write-off element is present even with no number, then as an empty
    // element; compare the surplus above, which has none.
    EXPECT_TRUE(module.CreateActChargeOn(Owner, doc).contains("ActWriteOff/>"));

    const QString transfer = module.CreateTransferToShop(Owner, doc);
    EXPECT_TRUE(transfer.contains("<tts:Quantity>-1</tts:Quantity>"));
    EXPECT_FALSE(transfer.contains("Note"));
}

TEST(StockActs, ParsersAppendPricesAndBadQuantities)
{
    TEGAISXMLDataModule module;
    TEGAISRests doc;
    fill(doc, "Реализация");
    TEGAISRests back;
    // The write-off holds two positions, since the row of quantity 0 is not written. The reader
    // appends without clearing, so two reads give 2 + 2 rows.
    back.XML = module.CreateActWriteOff(Owner, doc);
    module.ParseActWriteOff(back);
    module.ParseActWriteOff(back);
    EXPECT_EQ(back.Rows.size(), 4u);   // parsing twice doubles the rows

    // Price from sum and quantity: 100 over 4 is 25; with quantity 0 there is no division and the
    // sum itself, 100, becomes the price; with an empty sum the price stays zero.
    const struct {
        const char *sum, *quantity;
        Currency price;
    } cases[] = {{"100", "4", Currency::fromUnits(25)}, {"100", "0", Currency::fromUnits(100)}, {"", "4", Currency()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        TEGAISRests act;
        act.XML = egaistest::envelope("xmlns:a=\"{ActWriteOff_v3}\"",
                                      QStringLiteral("<e:ActWriteOff_v3><a:Content><a:Position><a:Quantity>%1</a:Quantity>"
                                                     "<a:SumSale>%2</a:SumSale></a:Position></a:Content></e:ActWriteOff_v3>")
                                          .arg(c.quantity, c.sum));
        // An earlier row shows that the parser appends: the position read lands at index 1.
        act.Rows.push_back(std::make_unique<TEGAISRow>());
        module.ParseActWriteOff(act);
        ASSERT_EQ(act.Rows.size(), 2u);
        EXPECT_EQ(act.Rows[1]->Price, c.price);
    }

    TEGAISRests shop;
    // The type matters for the calls of Parse further down; ParseActWriteOffShop is called
    // directly first.
    shop.DocType = 19;
    shop.XML = egaistest::envelope("xmlns:a=\"{ActWriteOffShop_v2}\"",
                                   "<e:ActWriteOffShop_v2><a:Content><a:Position><a:Quantity>1</a:Quantity><a:MarkCodeInfo><MarkCode>M"
                                   "</MarkCode><MarkCode>M</MarkCode><MarkCode></MarkCode></a:MarkCodeInfo></a:Position><a:Position>"
                                   "<a:Quantity>много</a:Quantity></a:Position></a:Content></e:ActWriteOffShop_v2>");
    EXPECT_ANY_THROW(module.ParseActWriteOffShop(shop));
    ASSERT_EQ(shop.Rows.size(), 2u);   // the reader leaves the rows read, and the failing one
    EXPECT_EQ(shop.Rows[0]->Marks().size(), 3u);   // as listed: equal and empty kept
    // The document's parse takes them back: it stays unparsed and as it was, and a retry adds nothing.
    shop.Rows.resize(1);
    // Both attempts read two positions before the second one raises, so without taking them back
    // the list would grow from 1 to 3 and then to 5.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_ANY_THROW(shop.Parse());
        EXPECT_FALSE(shop.fParsed);
        EXPECT_EQ(shop.Rows.size(), 1u);
    }

    TEGAISRests chargeOn;
    chargeOn.DocType = 13;
    chargeOn.XML = egaistest::envelope("xmlns:a=\"{ActChargeOn_v2}\"", "<e:ActChargeOn_v2><a:Content><a:Position><a:Quantity>x"
                                                                       "</a:Quantity></a:Position></a:Content></e:ActChargeOn_v2>");
    // The same kind of fault is treated differently here: a charge-on does not raise but keeps the
    // position with quantity 0.
    chargeOn.Parse();
    ASSERT_EQ(chargeOn.Rows.size(), 1u);
    EXPECT_EQ(chargeOn.Rows[0]->Quantity, 0);
}

TEST(StockActs, ReceivedFixturesRead)
{
    // One received text for each kind that is read back; type 34 has none because it is not read.
    const struct {
        const char *file;
        int docType;
    } cases[] = {{"actwriteoff_v3.xml", 11}, {"actwriteoffshop_v2.xml", 19}, {"actchargeon_v2.xml", 13}, {"actchargeonshop_v2.xml", 18},
                 {"transfertoshop.xml", 20}, {"transferfromshop.xml", 21},  {"actfixbarcode.xml", 33}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        TEGAISRests doc;
        doc.DocType = c.docType;
        doc.XML = egaistest::fixture(c.file);
        doc.Parse();
        EXPECT_EQ(doc.XML, egaistest::fixture(c.file));
        EXPECT_FALSE(doc.DocNum.isEmpty());
        EXPECT_FALSE(doc.Rows.empty());
    }
}

TEST(RequestRepealAWO, NumberedWithoutTakingTheNumber)
{
    kit::SettingsScope settings;
    // The request must show 10, the number after the stored one, and leave 9 in the settings. A
    // later numbered document can then carry 10 as well.
    settings.options().SetLastActNumber(9);
    TEGAISXMLDataModule module;
    // The clock is fixed because the request date is part of the golden file and would otherwise
    // change with each run.
    module.SetClock([] { return QDateTime(QDate(2024, 5, 1), QTime(13, 45, 10)); });
    // The angle brackets in the id test the escaping: put in raw, they would leave text that is
    // not well-formed XML.
    const QString text = module.CreateRequestRepealAWO(Owner, "AWO-<7>");
    kit::ExpectGolden(QStringLiteral("tests/egais/golden/createrequestrepealawo.xml"), text.toUtf8());
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "qp:AWORegId"), QStringList(EgaisNamespace("RequestRepealAWO")));
    EXPECT_TRUE(text.contains("<qp:RequestDate>2024-05-01T13:45:10</qp:RequestDate>"));
    EXPECT_TRUE(text.contains("<qp:RequestNumber>10</qp:RequestNumber>"));
    EXPECT_EQ(settings.options().LastActNumber(), 9);
}

} // namespace
