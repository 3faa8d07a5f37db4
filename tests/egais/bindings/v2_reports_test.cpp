/*
 * Builds a production report and an import report through the setters, compares the XML with
 * golden files and xmllint, then loads the same text as Received and reads it back. The builders
 * fill a Built document, where an element is appended the first time it is touched, so the order
 * of calls is the order of elements in the golden files. fillUL() and fillMarks() are shared by
 * both reports, so a change there alters both files. Further tests cover repeated access to a
 * root, inserting into collections and the registration of the reply and report roots.
 */
#include "egais/bindings/repimportedproduct.h"
#include "egais/bindings/replyap_v2.h"
#include "egais/bindings/replyap_v3.h"
#include "egais/bindings/replyclient_v2.h"
#include "egais/bindings/replyform1.h"
#include "egais/bindings/replyform2.h"
#include "egais/bindings/replyhistform2.h"
#include "egais/bindings/replyrests_v2.h"
#include "egais/bindings/replyspirit_v2.h"
#include "egais/bindings/replyssp_v2.h"
#include "egais/bindings/repproducedproduct.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "v2_fixture.h"

using namespace v2test;

namespace {

// The version-2 envelope text: oref and pref declared on the root.
QString reportTemplate()
{
    // The reports' own schemas get no prefix here, which is why their elements come out under ns.
    // With oref and pref already on the root, organisation and product values can use those
    // prefixes without declaring them again.
    return Expand(QStringLiteral("<ns:Documents Version=\"1.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xmlns:ns=\"{WB_DOC_SINGLE_01}\" xmlns:oref=\"{ClientRef_v2}\" "
                                 "xmlns:pref=\"{ProductRef_v2}\"></ns:Documents>"));
}

// Serves the producer, the importer and the producer of a used resource. Apart from the golden
// files, the read-back checks depend on INN 2200000000, KPP 220001001 and region 22.
void fillUL(TXMLULType_oref2 *ul)
{
    ul->Set_ClientRegId(QStringLiteral("010000000001"));
    ul->Set_FullName(QStringLiteral("ООО «Ликёро-водочный завод»"));
    ul->Set_INN(QStringLiteral("2200000000"));
    ul->Set_KPP(QStringLiteral("220001001"));
    ul->Get_address()->Set_Country(QStringLiteral("643"));
    ul->Get_address()->Set_RegionCode(QStringLiteral("22"));
    ul->Get_address()->Set_description(QStringLiteral("Барнаул"));
}

// Numbers go in as strings, so leading zeros survive: Last is read back as "000000500", not as
// 500.
void fillMarks(TXMLMarkInfoType_pref2 *marks)
{
    marks->Set_Type(QStringLiteral("131"));
    TXMLRange_pref2 *range = marks->Get_Ranges()->Add();
    range->Set_Identity(QStringLiteral("1"));
    range->Set_Rank(QStringLiteral("100"));
    range->Set_Start(QStringLiteral("000000001"));
    range->Set_Last(QStringLiteral("000000500"));
}

// A production report as a builder would fill it, header values out of
// their accessor order.
QString buildProduced()
{
    TXMLDocument doc;
    // Built has to be chosen before the first getter runs. It is what lets the chains below create
    // the elements they pass through, starting from a root with no children.
    doc.LoadFromXML(reportTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    // Owner is touched before Document and therefore precedes it in the output.
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLRepProducedType_rpp *report = docs->Get_Document()->Get_RepProducedProduct();
    report->Set_Identity(QStringLiteral("R-1"));
    TXMLHeader_rpp *header = report->Get_Header();
    // NUMBER goes first and Type second, and the test looks for exactly this sequence in the text.
    // Reordering these setters would break that check as well as the golden file.
    header->Set_NUMBER(QStringLiteral("17"));
    header->Set_Type(QStringLiteral("OperProduction"));
    header->Set_Date(QStringLiteral("2024-03-05"));
    header->Set_ProducedDate(QStringLiteral("2024-03-04"));
    fillUL(header->Get_Producer()->Get_UL());
    header->Set_Note(QStringLiteral("Отчёт"));
    TXMLPositionType_rpp *position = report->Get_Content()->Add();
    position->Set_ProductCode(QStringLiteral("0100000000000000001"));
    position->Set_Quantity(QStringLiteral("500.000"));
    position->Set_alcPercent(QStringLiteral("40.000"));
    position->Set_Party(QStringLiteral("П-1"));
    // Set after the product values, so Identity follows Party inside the position and MarkInfo
    // comes after both.
    position->Set_Identity(QStringLiteral("1"));
    fillMarks(position->Get_MarkInfo());
    TXMLUsedResourceType_rpp *resource = report->Get_ContentResource()->Add();
    resource->Set_IdentityRes(QStringLiteral("1"));
    // Product is touched after IdentityRes and before RegForm2, which fixes its place between
    // them. Its producer can be filled later without moving it, since the element already stands
    // there.
    TXMLProductInfo_v2_pref2 *product = resource->Get_Product();
    product->Set_FullName(QStringLiteral("Спирт этиловый"));
    product->Set_AlcCode(QStringLiteral("0200000000000000002"));
    product->Set_UnitType(QStringLiteral("Unpacked"));
    fillUL(product->Get_Producer()->Get_UL());
    resource->Set_RegForm2(QStringLiteral("FB-000000000000001"));
    resource->Set_Quantity(QStringLiteral("210.0000"));
    return doc.XML();
}

// Pairs a domestic importer with a foreign supplier, so that both ways of naming an organisation's
// elements appear in one document. ContractNUMBER is left unset for the read-back to find absent.
QString buildImported()
{
    TXMLDocument doc;
    doc.LoadFromXML(reportTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLRepImportedType_rpi *report = docs->Get_Document()->Get_RepImportedProduct();
    TXMLHeader_rpi *header = report->Get_Header();
    header->Set_NUMBER(QStringLiteral("3"));
    header->Set_Date(QStringLiteral("2024-03-05"));
    header->Set_ImportedDate(QStringLiteral("2024-03-01"));
    fillUL(header->Get_Importer()->Get_UL());
    // Same family of types as the importer's UL, yet under Supplier the elements are written with
    // ns and not oref, down to the address.
    TXMLFOType_oref2 *supplier = header->Get_Supplier()->Get_FO();
    supplier->Set_ClientRegId(QStringLiteral("050000000005"));
    supplier->Set_FullName(QStringLiteral("Weinkellerei GmbH"));
    supplier->Get_address()->Set_Country(QStringLiteral("276"));
    supplier->Get_address()->Set_description(QStringLiteral("Mainz"));
    header->Set_GTDNUMBER(QStringLiteral("10000000/010324/0000001"));
    header->Set_GTDDate(QStringLiteral("2024-03-01"));
    header->Set_Country(QStringLiteral("276"));
    TXMLPositionType_rpi *position = report->Get_Content()->Add();
    position->Set_ProductCode(QStringLiteral("0300000000000000003"));
    position->Set_Quantity(QStringLiteral("60"));
    fillMarks(position->Get_MarkInfo());
    return doc.XML();
}

// Stops at the document body and not at a report, so a caller can also ask for a root that the
// text does not hold. The caller's doc has to outlive the returned pointer.
TXMLDocBody *bindBody(TXMLDocument &doc, const QString &text)
{
    doc.LoadFromXML(text, TXMLDocKind::Received);
    return GetDocuments(&doc)->Get_Document();
}

}

TEST(V2Reports, ProducedProductBuiltUnderTheEnvelopesPrefix)
{
    const QString text = buildProduced();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/repproducedproduct.xml"), text.toUtf8());
    // An empty result means that xmllint had nothing to report. This stands apart from the golden
    // comparison, which would accept malformed text if the golden file held the same.
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    // First-touch order, and the report's own elements under ns.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<ns:RepProducedProduct>\n      <ns:Identity>R-1</ns:Identity>\n      <ns:Header>\n"
        "        <ns:NUMBER>17</ns:NUMBER>\n        <ns:Type>OperProduction</ns:Type>\n")))
        << text.toStdString();

    TXMLDocument doc;
    TXMLDocBody *body = bindBody(doc, text);
    TXMLRepProducedType_rpp *report = body->Get_RepProducedProduct();
    EXPECT_EQ(report->Get_Header()->Get_Producer()->Get_UL()->Get_INN(), QStringLiteral("2200000000"));
    // TR was not written by the builder. The getter still returns an object, and the id read
    // through it is empty.
    EXPECT_EQ(report->Get_Header()->Get_Producer()->Get_TR()->Get_ClientRegId(), QString());
    ASSERT_EQ(report->Get_Content()->Count(), 1);
    TXMLPositionType_rpp *position = report->Get_Content()->Get_Position(0);
    EXPECT_EQ(position->Get_Quantity(), QStringLiteral("500.000"));
    EXPECT_EQ(position->Get_MarkInfo()->Get_Ranges()->Get_Range(0)->Get_Last(), QStringLiteral("000000500"));
    ASSERT_EQ(report->Get_ContentResource()->Count(), 1);
    TXMLUsedResourceType_rpp *resource = report->Get_ContentResource()->Get_Resource(0);
    EXPECT_EQ(resource->Get_Product()->Get_AlcCode(), QStringLiteral("0200000000000000002"));
    EXPECT_EQ(resource->Get_Product()->Get_Producer()->Get_UL()->Get_address()->Get_RegionCode(), QStringLiteral("22"));
    EXPECT_EQ(resource->Get_Quantity(), QStringLiteral("210.0000"));
    // A getter's result says nothing about presence, as it can be used even for a missing root;
    // Exists() is the way to ask.
    EXPECT_FALSE(body->Get_RepImportedProduct()->Exists());
    // Asking for TR and for the import report, both absent, must not have added them to the
    // received text.
    EXPECT_EQ(doc.XML(), text);
}

TEST(V2Reports, ImportedProductBuiltUnderTheEnvelopesPrefix)
{
    const QString text = buildImported();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/repimportedproduct.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    // The supplier by plain name, its address included; the importer in ClientRef_v2.
    EXPECT_TRUE(text.contains(QStringLiteral("<ns:Supplier>\n          <ns:FO>\n            <ns:ClientRegId>050000000005"
                                             "</ns:ClientRegId>")))
        << text.toStdString();
    // The importer side of the contrast: its UL carries the prefix of ClientRef_v2 taken from the
    // envelope.
    EXPECT_TRUE(text.contains(QStringLiteral("<ns:Importer>\n          <oref:UL>\n")));

    TXMLDocument doc;
    TXMLRepImportedType_rpi *report = bindBody(doc, text)->Get_RepImportedProduct();
    TXMLHeader_rpi *header = report->Get_Header();
    EXPECT_EQ(header->Get_Supplier()->Get_FO()->Get_address()->Get_description(), QStringLiteral("Mainz"));
    // Two absent levels in a row, TS and then its address, still end in an empty string and not in
    // a null pointer.
    EXPECT_EQ(header->Get_Supplier()->Get_TS()->Get_address()->Get_Country(), QString());
    EXPECT_EQ(header->Get_Importer()->Get_UL()->Get_KPP(), QStringLiteral("220001001"));
    EXPECT_EQ(header->Get_ContractNUMBER(), QString());
    ASSERT_EQ(report->Get_Content()->Count(), 1);
    EXPECT_EQ(report->Get_Content()->Get_Position(0)->Get_MarkInfo()->Get_Type(), QStringLiteral("131"));
    EXPECT_EQ(doc.XML(), text);
}

TEST(V2Reports, OneRootOnlyAndEmptyCollections)
{
    TXMLDocument doc;
    doc.LoadFromXML(reportTemplate(), TXMLDocKind::Built);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    TXMLRepProducedType_rpp *report = body->Get_RepProducedProduct();
    // Counting an untouched collection gives zero, also in a Built document where the reads may
    // create what they pass through.
    EXPECT_EQ(report->Get_Content()->Count(), 0);
    EXPECT_EQ(report->Get_ContentResource()->Count(), 0);
    EXPECT_EQ(body->ChildCount(), 1);
    EXPECT_EQ(report->NodeName(), QStringLiteral("ns:RepProducedProduct"));
    // A repeated getter returns the same object, so code may hold the pointer or ask again and
    // still work on one report.
    EXPECT_EQ(body->Get_RepProducedProduct(), report);

    // Positions insert at an index; marks append after the existing ones.
    TXMLContent_rpp *content = report->Get_Content();
    content->Add()->Set_Identity(QStringLiteral("2"));
    // Insert(0) goes in front of what Add() appended, so identities added as 2 then 1 end up as 1,
    // 2. Index 1 used for the marks below is therefore the position that was added first.
    content->Insert(0)->Set_Identity(QStringLiteral("1"));
    ASSERT_EQ(content->Count(), 2);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("1"));
    TXMLRanges_pref2 *ranges = content->Get_Position(1)->Get_MarkInfo()->Get_Ranges();
    ranges->Add()->Set_Identity(QStringLiteral("a"));
    ranges->Add()->Set_Identity(QStringLiteral("b"));
    EXPECT_EQ(ranges->Get_Range(1)->Get_Identity(), QStringLiteral("b"));
    EXPECT_EQ(kit::XmllintErrors(doc.XML().toUtf8()), QString());
}

// A root whose binding is not registered comes back from Find() as nullptr. The trace names the
// root, and EXPECT lets the loop go on, so one run lists the missing ones together.
TEST(V2Reports, RootsRegisterWithTheEnvelope)
{
    for (const char *root : {"RepProducedProduct", "RepImportedProduct", "ReplyClient_v2", "ReplyAP_v2", "ReplyAP_v3",
                             "ReplySSP_v2", "ReplySpirit_v2", "ReplyRests_v2", "ReplyForm1", "ReplyForm2",
                             "ReplyHistForm2"}) {
        SCOPED_TRACE(root);
        EXPECT_NE(TEgaisRootRegistry::Find(root), nullptr);
    }
}
