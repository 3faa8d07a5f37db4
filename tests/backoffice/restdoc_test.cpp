/*
 * Checks stock documents without a database: how a row stores and finds marking codes, how a
 * document is summed, how an inventory is copied, and how a document is written as JSON. The
 * marking tests use one code in its printed and its stored form. The JSON tests share sampleDoc()
 * and set the time zone themselves, because the dates in the output carry its offset.
 */
#include "backoffice/invent.h"
#include "backoffice/restdoc.h"
#include "backoffice/restdocjson.h"
#include "backofficetestkit.h"
#include "kit/xmlgolden.h"

#include <gtest/gtest.h>

using namespace backofficetest;

namespace {

// One code in two forms: the printed one has brackets round the identifiers 01 and 21, the stored
// one drops the brackets and keeps the digits.
const QString Printed = "(01)04601234567890(21)ABC123";
const QString Stored = "010460123456789021ABC123";

TEST(RestDocRow, AddMarkStoresThePrintedCodeWithoutBracketsOnceAndMatchesLongerScans)
{
    catalogtest::OptionsScope settings;
    TRestDocRow row;
    row.AddMark(Printed, true);
    ASSERT_EQ(row.Marks.size(), 1u);
    EXPECT_EQ(row.Marks[0].Mark, Stored);
    EXPECT_TRUE(row.Marks[0].Checked);
    row.AddMark(Printed, false);   // found: nothing added, never unchecked
    ASSERT_EQ(row.Marks.size(), 1u);
    EXPECT_TRUE(row.Marks[0].Checked);
    // A scan with more data after the stored code still matches, since it begins with that code.
    // The literal is split after \x1d because a hex escape takes every hex digit that follows:
    // "\x1d91EE10" would be read as one number.
    EXPECT_TRUE(row.isMarkPresent(Stored + "\x1d" "91EE10\x1d" "92crypto"));
    // Stricter than isMarkPresent: the longer scan is not accepted here, the exact stored code is.
    EXPECT_FALSE(row.isMarkChecked(Stored + "92crypto"));
    EXPECT_TRUE(row.isMarkChecked(Stored));
    EXPECT_EQ(row.CheckedMarks(), 1);
}

TEST(RestDocRow, AStoredEmptyMarkMatchesNothing)
{
    catalogtest::OptionsScope settings;
    TRestDocRow row;
    // An empty string is the beginning of any other, so a plain prefix test would find this mark
    // in every scan. The new code must be added as a second mark and leave the first as it was.
    row.Marks.push_back({QString(), QString(), true});
    EXPECT_FALSE(row.isMarkPresent("0104601234567890"));
    EXPECT_FALSE(row.isMarkChecked(""));
    row.AddMark("0104601234567890", false);
    ASSERT_EQ(row.Marks.size(), 2u);
    EXPECT_TRUE(row.Marks[0].Checked);
    EXPECT_FALSE(row.Marks[1].Checked);

    TRestDoc doc;
    doc.Rows.push_back(std::make_unique<TRestDocRow>());
    doc.Rows[0]->Marks.push_back({QString(), QString(), false});
    const ITTN &ttn = doc;
    EXPECT_FALSE(ttn.isMarkPresent("any scan"));
    // The empty mark matches no scan but is still counted.
    EXPECT_EQ(ttn.MarksCount(), 1);
}

TEST(RestDoc, EachRowIsRoundedToKopecksBeforeTheSum)
{
    catalogtest::OptionsScope settings;
    TRestDoc doc;
    // One row is 0.7 x 0.01 = 0.007, rounded to 0.01, and two of them give 0.02. Rounding after
    // the sum would turn 0.014 into 0.01.
    for (int i = 0; i < 2; ++i) {
        auto row = std::make_unique<TRestDocRow>();
        row->Quantity = 0.7;
        row->PriceZak = Currency::fromString("0.01");
        doc.Rows.push_back(std::move(row));
    }
    EXPECT_EQ(doc.Summa(), Currency::fromString("0.02"));
    EXPECT_DOUBLE_EQ(doc.Quantity(), 1.4);
}

TEST(Invent, AssignFromAnAcceptedInventoryGivesANewUnfixedCopy)
{
    catalogtest::OptionsScope settings;
    TInvent src;
    src.Cod = 5;
    src.Accepted = true;
    src.Notes = "Склад";
    src.DocDate = at(10, 0);
    auto row = std::make_unique<TInventRow>();
    row->Cod = 7;
    row->Product.Cod = 42;
    row->Product.ShortName = "Чай";
    row->RealQuantity = 3;
    src.Rows.push_back(std::move(row));
    TInvent copy;
    copy.Assign(src);
    // The keys of the document and its row go back to 0, so the copy does not point at the stored
    // records of the source. The product key 42 stays, because it names the goods and not the row.
    EXPECT_EQ(copy.Cod, 0);
    EXPECT_FALSE(copy.Accepted);
    EXPECT_EQ(copy.Notes, "Склад");
    ASSERT_EQ(copy.Rows.size(), 1u);
    EXPECT_EQ(copy.Rows[0]->Cod, 0);
    EXPECT_EQ(copy.Rows[0]->Product.Cod, 42);
    EXPECT_EQ(copy.Rows[0]->Product.ShortName, "Чай");
    EXPECT_DOUBLE_EQ(copy.Rows[0]->RealQuantity, 3);
}

// A filled document with one row; just the type varies. Quotes, a slash, a backslash and a line
// break in its texts exercise the escaping.
std::unique_ptr<TRestDoc> sampleDoc(TRestsDocType type)
{
    auto doc = std::make_unique<TRestDoc>();
    doc->Cod = 15;
    doc->DocType = type;
    doc->DocDate = at(14, 7, 9, 123);
    doc->TTNNumber = "ТН-1/2";
    doc->TTNDate = at(9, 0);
    doc->AcceptDate = at(14, 30);
    doc->supplier.FullName = "ООО \"Ромашка\"";
    doc->supplier.INN = "7701234567";
    doc->supplier.KPP = "770101001";
    doc->Notes = "строка 1\nстрока 2";
    auto row = std::make_unique<TRestDocRow>();
    row->Product.Cod = 3;
    row->Product.ShortName = "Вино A\\B";
    row->Product.FullName = "Вино \"Сад\" 0,75/12%";
    row->Product.ExchangeCod = "00042";
    row->Product.Price = Currency::fromString("120");
    row->Product.LastEditDate = at(14, 7, 9, 123);
    row->Product.AddBarcode("4601234567890");
    row->Product.AddAlcCode("0000000000000000035");
    row->Product.SetProductType(ptAlcohol);
    row->Quantity = 2.5;
    row->PriceZak = Currency::fromString("45.5");
    row->PriceRoz = Currency::fromString("120");
    doc->Rows.push_back(std::move(row));
    return doc;
}

TEST(RestDocToJSON, MembersInOrderAsOneAsciiLine)
{
    catalogtest::OptionsScope settings;
    // Fixes the offset in the expected dates at +03:00, whatever zone the machine is in.
    ZoneScope zone("Europe/Moscow");
    const QString text = RestDocToJSON(*sampleDoc(rdtTTNPlus));
    const QByteArray bytes = text.toLatin1();
    // The range 32 to 126 also excludes control characters, so the line break in the notes has to
    // be written as an escape.
    for (const char c : bytes)
        ASSERT_TRUE(c >= 32 && c < 127) << int(c);
    kit::ExpectGolden("tests/backoffice/golden/restdoc.json", bytes + '\n');
    EXPECT_TRUE(text.startsWith(R"({"Cod":"15","DocDate":"2024-03-05T14:07:09.123+03:00","DocType":0,"DocTypeName":"IncommingTTN",)"));
}

TEST(RestDocToJSON, TypeNamesAndTheUtcMarker)
{
    catalogtest::OptionsScope settings;
    ZoneScope zone("UTC");
    // A null name means that the DocTypeName member is left out altogether; the numeric DocType is
    // still written.
    const struct {
        TRestsDocType type;
        const char *name;
    } cases[] = {{rdtTTNPlus, "IncommingTTN"}, {rdtSkladPlus, "IncommingOrder"}, {rdtSkladMinus, "OutcommingOrder"},
                 {rdtCheck, nullptr}, {rdtTTNMinus, "OutcommingTTN"}};
    for (const auto &c : cases) {
        const QString text = RestDocToJSON(*sampleDoc(c.type));
        SCOPED_TRACE(text.left(120).toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral("\"DocType\":%1,").arg(int(c.type))));
        EXPECT_EQ(text.contains("DocTypeName"), c.name != nullptr);
        if (c.name)
            EXPECT_TRUE(text.contains(QStringLiteral("\"DocTypeName\":\"%1\"").arg(c.name)));
        // In UTC the date ends in Z, not in +00:00.
        EXPECT_TRUE(text.contains("\"DocDate\":\"2024-03-05T14:07:09.123Z\""));
    }
}

} // namespace
