// Reference and mark queries and their replies.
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

namespace {

using egaistest::envelope;
using egaistest::fixture;

const QString Owner = QStringLiteral("030000000001");

// Fixes the stored act number at 41 and the clock at 14:07:09, so that texts built from them can
// be compared with golden files.
class Queries : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.options().SetLastActNumber(41);
        module.SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    kit::SettingsScope settings;
    TEGAISXMLDataModule module;
};

TEST_F(Queries, GoldenFiles)
{
    TEGAISQueryBarcode query;
    query.DocNum = "23";
    query.DocDate = QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7));
    query.MarkType = "131";
    query.Rank = "100";
    query.Number = "123456789";
    // The checks after the loop address these entries by index, so a new case belongs at the end;
    // inserting one earlier would shift them onto the wrong text.
    const struct {
        const char *golden;
        QString text;
    } cases[] = {{"createquerybarcode.xml", module.CreateQueryBarcode(Owner, query)},
                 {"createinfoversionttn.xml", module.CreateInfoVersionTTN(Owner)},
                 {"createqueryformf1.xml", module.CreateQueryFormF1(Owner, "FA-<1>&")},
                 {"createrequestbalancetransfer.xml", module.CreateRequestBalanceTransfer(Owner, "030000000009")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        kit::ExpectGolden(QStringLiteral("tests/egais/golden/") + c.golden, c.text.toUtf8());
        EXPECT_EQ(kit::XmllintErrors(c.text.toUtf8()), QString());
    }
    EXPECT_EQ(plainxml::NamespacesOf(cases[0].text.toUtf8(), "bk:Number"), QStringList(EgaisNamespace("QueryBarcode")));
    // The time is the query's own DocDate, 09:08:07, not the module's clock, which stands at
    // 14:07:09.
    EXPECT_TRUE(cases[0].text.contains("<bk:Date>2024-03-05T09:08:07</bk:Date>"));
    EXPECT_TRUE(cases[0].text.contains("<bk:Identity>1</bk:Identity>"));
    EXPECT_EQ(plainxml::NamespacesOf(cases[1].text.toUtf8(), "qp:WBTypeUsed"), QStringList(EgaisNamespace("InfoVersionTTN")));
    // The identifier contains markup characters, which must be escaped for the document to stay
    // well formed.
    EXPECT_TRUE(cases[2].text.contains("<qf:FormRegId>FA-&lt;1&gt;&amp;</qf:FormRegId>"));
    EXPECT_EQ(plainxml::NamespacesOf(cases[3].text.toUtf8(), "rpp:RequestNumber"), QStringList(EgaisNamespace("RequestBalanceTransfer")));
    // The number is derived from the stored one, 41 + 1 = 42.
    EXPECT_TRUE(cases[3].text.contains("<rpp:RequestNumber>42</rpp:RequestNumber>"));
    EXPECT_EQ(settings.options().LastActNumber(), 41);   // the request takes no number
}

TEST(ReferenceReplies, OrganisationsAndProductsReplaceTheLists)
{
    TEGAISReplyClient clients;
    // One reply mixes both kinds of organisation, FL and UL. The second client has no State or
    // VersionWB, and its State must come out empty instead of repeating the first client's
    // "Active".
    clients.XML = envelope("xmlns:r=\"{ReplyClient_v2}\" xmlns:o=\"{ClientRef_v2}\"",
                           "<e:ReplyClient_v2><r:Clients><r:Client><o:OrgInfoV2><o:FL><o:ClientRegId>FL1</o:ClientRegId><o:INN>7"
                           "</o:INN></o:FL></o:OrgInfoV2><o:State>Active</o:State><o:VersionWB>WayBill_v4</o:VersionWB></r:Client>"
                           "<r:Client><o:OrgInfoV2><o:UL><o:ClientRegId>UL2</o:ClientRegId><o:KPP>K</o:KPP></o:UL></o:OrgInfoV2>"
                           "</r:Client></r:Clients></e:ReplyClient_v2>");
    const QString stored = clients.XML;
    // Parsing twice shows that the list is rebuilt: appending would leave four entries instead of
    // two. The stored XML must also come through unchanged.
    for (int pass = 0; pass < 2; ++pass)
        clients.Parse();
    EXPECT_EQ(clients.XML, stored);
    ASSERT_EQ(clients.ContragentList.size(), 2u);
    EXPECT_EQ(clients.ContragentList[0]->ContragentType, TContragentType::FL);
    EXPECT_EQ(clients.ContragentList[0]->INN, "7");
    EXPECT_EQ(clients.ContragentList[0]->State, "Active");
    EXPECT_EQ(clients.ContragentList[0]->VersionWB, "WayBill_v4");
    EXPECT_EQ(clients.ContragentList[1]->KPP, "K");
    EXPECT_TRUE(clients.ContragentList[1]->State.isEmpty());

    TEGAISReplyAP products;
    products.XML = envelope("xmlns:r=\"{ReplyAP_v2}\" xmlns:p=\"{ProductRef_v2}\" xmlns:o=\"{ClientRef_v2}\"",
                            "<e:ReplyAP_v2><r:Products><r:Product><p:FullName>Водка</p:FullName><p:AlcCode>AC1</p:AlcCode>"
                            "<p:Capacity>0.5</p:Capacity><p:Producer><o:UL><o:ClientRegId>PR</o:ClientRegId></o:UL></p:Producer>"
                            "</r:Product></r:Products></e:ReplyAP_v2>");
    // This blank product is there before parsing and must be gone afterwards, leaving just the one
    // from the reply.
    products.ProductList.push_back(std::make_unique<TEGAISProduct>());
    products.Parse();
    ASSERT_EQ(products.ProductList.size(), 1u);
    EXPECT_EQ(products.ProductList[0]->AlcCod, "AC1");
    EXPECT_EQ(products.ProductList[0]->Capacity, "0.5");
    EXPECT_EQ(products.ProductList[0]->Producer.ClientRegId, "PR");
    // A reply without products is still an answer: it empties the list rather than keeping the
    // previous one.
    products.XML = envelope("", "<e:ReplyAP_v2/>");
    products.Parse();
    EXPECT_TRUE(products.ProductList.empty());
}

TEST(MarkReplies, BarcodeForm1AndRestBCode)
{
    TEGAISXMLDataModule module;
    TEGAISDOC barcodes;
    barcodes.XML = fixture("replybarcode.xml");
    TEGAISDOCList list;
    // The list starts with an unrelated waybill, which the parsed answer must replace; otherwise
    // the size would be 2.
    list.push_back(std::make_unique<TEGAISTTN>());
    EXPECT_TRUE(module.ParseReplyBarcode(barcodes, list));
    ASSERT_EQ(list.size(), 1u);
    // The cast is to a reference, so an entry of another type throws std::bad_cast and fails the
    // test instead of yielding a null pointer.
    const auto &answer = dynamic_cast<const TEGAISQueryBarcode &>(*list[0]);
    EXPECT_EQ(answer.MarkType, "131");
    EXPECT_EQ(answer.Rank, "100");
    EXPECT_EQ(answer.Number, "123456789");
    EXPECT_EQ(answer.Barcode, "22N000");

    TEGAISRests form1;
    // TEGAISRests holds three kinds of reply in these tests, with DocType set to 36, 29 or 41
    // before Parse() is called.
    form1.DocType = 36;
    form1.XML = envelope("xmlns:f=\"{ReplyForm1}\"", "<e:ReplyForm1><f:InformF1RegId>FA-1</f:InformF1RegId><f:OriginalDocNumber>7"
                                                      "</f:OriginalDocNumber><f:OriginalDocDate>2024-01-02</f:OriginalDocDate>"
                                                      "<f:BottlingDate>2023-12-30T00:00:00</f:BottlingDate><f:EGAISNumber>E-9"
                                                      "</f:EGAISNumber><f:EGAISDate>2024-02-31</f:EGAISDate></e:ReplyForm1>");
    form1.Parse();
    ASSERT_EQ(form1.Rows.size(), 1u);
    const TEGAISRow &row = *form1.Rows[0];
    EXPECT_EQ(row.ARegID, "FA-1");
    EXPECT_EQ(row.OriginalTTNNumber, "7");
    // A date without a time is read as midnight, so it compares equal to one written with
    // T00:00:00.
    EXPECT_EQ(row.OriginalTTNDate, QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    EXPECT_EQ(row.BottlingDate, QDateTime(QDate(2023, 12, 30), QTime(0, 0)));
    EXPECT_EQ(row.EGAISFixNumber, "E-9");
    // The comparison is with a freshly made row, so it holds whatever default the field has.
    EXPECT_EQ(row.EGAISFixDate, TEGAISRow().EGAISFixDate);   // 31 February leaves it

    const struct {
        const char *marks;
        double quantity;
    } cases[] = {{"<ce:amc>M1</ce:amc><ce:amc>M2</ce:amc>", 2}, {"<ce:amc>M1</ce:amc><ce:amc>M1</ce:amc>", 1}, {"", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.marks);
        TEGAISRests rests;
        rests.DocType = 29;
        // The marks are swapped by exact text, so the fixture must keep these two elements
        // together in this form. If they were reformatted, nothing would be replaced and the
        // second and third cases would fail.
        rests.XML = fixture("replyrestbcode.xml").replace("<ce:amc>M1</ce:amc><ce:amc>M2</ce:amc>", c.marks);
        rests.Parse();
        EXPECT_EQ(rests.DocDate, QDateTime(QDate(2024, 4, 5), QTime(10, 0)));
        ASSERT_EQ(rests.Rows.size(), 1u);
        EXPECT_EQ(rests.Rows[0]->BRegID, "FB-5");
        EXPECT_EQ(rests.Rows[0]->Quantity, c.quantity);
        EXPECT_EQ(rests.Rows[0]->WithMarks, c.quantity > 0);
    }
}

TEST(ReplyFilter, LocalNamesResultAndMarks)
{
    TEGAISRests rests;
    rests.DocType = 41;
    // Results and marks are interleaved with an element that is ignored. The last result wins as
    // the comment, while the marks gather in a single row in order of first appearance, so the
    // repeated M1 adds nothing and M2 stays at index 1.
    rests.XML = envelope("xmlns:q=\"{ReplyFilter}\"", "<e:ReplyFilter><q:result>первый</q:result><q:bc>M1</q:bc><q:other>x</q:other>"
                                                      "<q:bc>M2</q:bc><q:bc>M1</q:bc><q:result>второй</q:result></e:ReplyFilter>");
    const QString stored = rests.XML;
    rests.Parse();
    EXPECT_EQ(rests.XML, stored);
    EXPECT_EQ(rests.Comment, "второй");
    ASSERT_EQ(rests.Rows.size(), 1u);
    ASSERT_EQ(rests.Rows[0]->Marks().size(), 2u);
    EXPECT_EQ(rests.Rows[0]->Marks()[1]->Mark, "M2");

    // No Document: nothing changes.
    TEGAISRests none;
    none.Comment = "было";
    none.XML = "<Documents><Owner/></Documents>";
    TEGAISXMLDataModule().ParseReplyFilter(none);
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_EQ(none.Comment, "было");

    TEGAISRests bad;
    bad.DocType = 41;
    // Both elements are left unclosed, so Parse() must throw, and fParsed must remain false so
    // that the document does not pass for one already read.
    bad.XML = "<Documents><Document>";
    EXPECT_ANY_THROW(bad.Parse());
    EXPECT_FALSE(bad.fParsed);
}

} // namespace
