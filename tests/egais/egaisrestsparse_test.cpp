/*
 * Checks how stock replies and a form B history reply turn into document rows, dates and numbers.
 * Replies are built in memory by replyRests or written out in the test, or loaded from fixtures
 * whose schema placeholders are filled in first. Most go through the document's Parse, with
 * DocType and XML set beforehand; the empty-XML and history tests call the data module's readers
 * directly. Several tests compare XML afterwards, because reading must leave the stored text as it
 * came.
 */
#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include "kit/files.h"
#include "kit/printers.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A full warehouse reply under the given prefix of its own schema.
QString replyRests(const QString &prefix, const QStringList &quantities, const QString &date = "2024-03-05T10:11:12")
{
    // The position index goes into the ids, so two quantities give FA-0, FB-0, AC0 and FA-1, FB-1,
    // AC1. The first arg call fills %1 and %2 together; the second then fills %3, the lowest
    // marker left.
    QString positions;
    for (int i = 0; i < quantities.size(); ++i)
        positions += QStringLiteral("<%1:StockPosition><%1:Quantity>%2</%1:Quantity><%1:InformF1RegId>FA-%3</%1:InformF1RegId>"
                                    "<%1:InformF2RegId>FB-%3</%1:InformF2RegId><%1:Product><p:FullName>Вино</p:FullName>"
                                    "<p:AlcCode>AC%3</p:AlcCode><p:Producer><o:UL><o:ClientRegId>PR</o:ClientRegId></o:UL></p:Producer>"
                                    "</%1:Product></%1:StockPosition>")
                         .arg(prefix, quantities[i])
                         .arg(i);
    // One arg call with all seven values replaces the markers in a single pass, so text inside
    // positions is not searched for markers again.
    return QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:%2=\"%3\" xmlns:p=\"%4\" xmlns:o=\"%5\"><ns:Document><ns:ReplyRests_v2>"
                          "<%2:RestsDate>%6</%2:RestsDate><%2:Products>%7</%2:Products></ns:ReplyRests_v2></ns:Document></ns:Documents>")
        .arg(EgaisNamespace("WB_DOC_SINGLE_01"), prefix, EgaisNamespace("ReplyRests_v2"), EgaisNamespace("ProductRef_v2"),
             EgaisNamespace("ClientRef_v2"), date, positions);
}

TEST(ParseRests, ReadsUnderAnyPrefixAndKeepsTheText)
{
    // Two prefixes bound to the same namespace must give equal results, which fails if the reader
    // compares prefixed names as text.
    for (const char *prefix : {"rst", "r"}) {
        TEGAISRests doc;
        doc.DocType = 5;
        doc.XML = replyRests(prefix, {"12.5", "3"});
        const QString stored = doc.XML;
        doc.Parse();
        EXPECT_EQ(doc.XML, stored);
        EXPECT_EQ(doc.Registr, 1);
        EXPECT_EQ(doc.DocDate, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
        // An assertion, because the lines below index the rows and a shorter list would be read
        // out of bounds.
        ASSERT_EQ(doc.Rows.size(), 2u);
        EXPECT_EQ(doc.Rows[0]->Quantity, 12.5);
        EXPECT_EQ(doc.Rows[1]->ARegID, "FA-1");
        EXPECT_EQ(doc.Rows[1]->BRegID, "FB-1");
        EXPECT_EQ(doc.Rows[1]->Product.AlcCod, "AC1");
        EXPECT_EQ(doc.Rows[1]->Product.Producer.ClientRegId, "PR");
    }
}

TEST(ParseRests, DatesAndPositionsOfOtherNamespacesAreNotRead)
{
    TEGAISRests doc;
    doc.DocType = 5;
    const QDateTime before(QDate(2020, 1, 1), QTime(0, 0));
    doc.DocDate = before;
    // The dotted date is not ISO, so DocDate keeps its earlier value, yet the position is still
    // read: a bad date does not stop the document.
    doc.XML = replyRests("rst", {"1"}, "30.02.2024");
    doc.Parse();
    EXPECT_EQ(doc.DocDate, before);
    EXPECT_EQ(doc.Rows.size(), 1u);
    // RestsDate and Products lie in the reply's own namespace only.
    TEGAISRests foreign;
    foreign.DocType = 5;
    // This changes the namespace that rst is bound to. The ReplyRests_v2 element itself carries
    // the ns prefix and stays in place, so the reply is there but its date and products are
    // foreign.
    foreign.XML = replyRests("rst", {"1"}).replace(EgaisNamespace("ReplyRests_v2"), "urn:other");
    foreign.DocDate = before;
    foreign.Parse();
    EXPECT_EQ(foreign.DocDate, before);
    EXPECT_TRUE(foreign.Rows.empty());
}

TEST(ParseRests, AQuantityThatIsNoNumberRaises)
{
    // The bad text sits between two good ones: 2 becomes a row, the bad one raises and 3 is not
    // reached, hence one row. An empty quantity counts as bad too, and a comma is no decimal
    // point.
    for (const char *bad : {"", "abc", "1,5"}) {
        TEGAISRests doc;
        doc.DocType = 5;
        doc.XML = replyRests("rst", {"2", bad, "3"});
        EXPECT_THROW(doc.Parse(), std::runtime_error) << bad;
        EXPECT_FALSE(doc.fParsed);
        EXPECT_EQ(doc.Rows.size(), 1u);   // the rows before it stay
    }
}

TEST(ParseRests, EmptyXMLChangesNothing)
{
    TEGAISRests doc;
    // A row put in beforehand shows that neither reader clears the list when there is no XML, and
    // Registr keeps its starting 0.
    doc.Rows.push_back(std::make_unique<TEGAISRow>());
    TEGAISXMLDataModule module;
    module.ParseRests(doc);
    module.ParseRestsShopMini(doc);
    EXPECT_EQ(doc.Rows.size(), 1u);
    EXPECT_EQ(doc.Registr, 0);
}

TEST(ParseRests, MiniSpellings)
{
    const struct {
        const char *fixture;
        int type;
        int registr;
    } cases[] = {{"replyrests_mini.xml", 37, 1}, {"replyrestsshop_mini.xml", 38, 2}, {"replyrestsshop_v2.xml", 17, 2}};
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/") + c.fixture));
        // The braces belong to the searched text, so one schema name cannot match inside a longer
        // one.
        for (const char *schema : {"WB_DOC_SINGLE_01", "ReplyRests_Mini", "ReplyRestsShop_Mini", "ReplyRestsShop_v2", "ProductRef_v2",
                                   "ClientRef_v2"})
            text.replace(QStringLiteral("{%1}").arg(schema), EgaisNamespace(schema));
        TEGAISRests doc;
        doc.DocType = c.type;
        doc.XML = text;
        doc.Parse();
        EXPECT_EQ(doc.Registr, c.registr) << c.fixture;
        ASSERT_FALSE(doc.Rows.empty()) << c.fixture;
        EXPECT_FALSE(doc.Rows[0]->Product.AlcCod.isEmpty()) << c.fixture;
        // Type 37 brings both registration ids but no product name; the two shop replies, 38 and
        // 17, bring no ARegID.
        if (c.type == 37) {
            EXPECT_EQ(doc.Rows[0]->ARegID, "FA-1");
            EXPECT_EQ(doc.Rows[0]->BRegID, "FB-1");
            EXPECT_EQ(doc.Rows[0]->Quantity, 5);
            EXPECT_TRUE(doc.Rows[0]->Product.FullName.isEmpty());
        } else {
            EXPECT_TRUE(doc.Rows[0]->ARegID.isEmpty()) << c.fixture;
        }
        EXPECT_EQ(doc.XML, text);
    }
}

} // namespace

namespace {

TEST(ParseReplyFormBHistory, ISODatesWithOrWithoutTime)
{
    // Three operations: a complete one, one with a quantity that is no number and a date without
    // time, and one with no quantity and a dotted date. None of these faults raises, unlike a bad
    // quantity in ParseRests.
    const QString ops = "<h:OperationB><h:DocType>WayBill</h:DocType><h:DocId>D1</h:DocId><h:Operation>Shipped</h:Operation>"
                        "<h:Quantity>2.5</h:Quantity><h:OperDate>2024-03-05T10:11:12</h:OperDate></h:OperationB>"
                        "<h:OperationB><h:DocId>D2</h:DocId><h:Quantity>x</h:Quantity><h:OperDate>2024-03-06</h:OperDate></h:OperationB>"
                        "<h:OperationB><h:DocId>D3</h:DocId><h:OperDate>06.03.2024</h:OperDate></h:OperationB>";
    TEGAISRests doc;
    doc.DocType = 32;
    doc.XML = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:h=\"%2\"><ns:Document><ns:ReplyHistForm2><h:HistoryF2>%3</h:HistoryF2>"
                             "</ns:ReplyHistForm2></ns:Document></ns:Documents>")
                  .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("ReplyHistForm2"), ops);
    const QString stored = doc.XML;
    TEGAISXMLDataModule module;
    EXPECT_TRUE(module.ParseReplyFormBHistory(doc));
    EXPECT_EQ(doc.XML, stored);
    ASSERT_EQ(doc.Rows.size(), 3u);
    // Rows holds base-class pointers, so the cast gives null for a row of another type; the first
    // is checked before use.
    auto row = [&doc](int i) { return dynamic_cast<TEGAISFormBHistoryRow *>(doc.Rows[size_t(i)].get()); };
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->DocType, "WayBill");
    EXPECT_EQ(row(0)->Operation, "Shipped");
    EXPECT_EQ(row(0)->Quantity, 2.5);
    EXPECT_EQ(row(0)->OperDate, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
    EXPECT_EQ(row(1)->Quantity, 0);
    EXPECT_EQ(row(1)->OperDate, QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    // Compared with a newly made row, so the test holds whatever the default date is.
    EXPECT_EQ(row(2)->OperDate, TEGAISFormBHistoryRow().OperDate);
}

} // namespace
