/*
 * Checks the typed classes that register as document roots, from production reports and return
 * waybills to routes, online order acts and requests. Apart from the registry check, the tests
 * build in an envelope, take a root from its body, fill it and compare child names, namespaces or
 * saved text. In a built document a getter adds the element it misses, so the order of calls
 * decides the order of elements, and a bare getter call may be there to fix a position. In a
 * received document the same getters must leave the text as it was, which several tests confirm
 * after reading.
 */
#include "egais/bindings/actcancelonlineorder.h"
#include "egais/bindings/actconfirmonlineorder.h"
#include "egais/bindings/actreceiptonlineorder.h"
#include "egais/bindings/chequev3.h"
#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/debtabsence.h"
#include "egais/bindings/manufacturingnoticefsm.h"
#include "egais/bindings/referenceofdeficiencies.h"
#include "egais/bindings/reportdestructionamfsm.h"
#include "egais/bindings/repimportedproduct_v4.h"
#include "egais/bindings/repproducedproduct_v4.h"
#include "egais/bindings/requestadjustmentdata.h"
#include "egais/bindings/requestbalancetransfer.h"
#include "egais/bindings/requestmanufacturerfsmforcheck.h"
#include "egais/bindings/requestrepealeam.h"
#include "egais/bindings/requestrepealiam.h"
#include "egais/bindings/requestrepealipi.h"
#include "egais/bindings/route.h"
#include "egais/bindings/ticketrmcheck.h"
#include "egais/bindings/ttnissuereturnfsm.h"
#include "egais/bindings/ttnshipmentreturnfsm.h"
#include "egais/bindings/ttnsingle_v4.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"
#include "plainxml.h"
#include "v2_fixture.h"

#include <QList>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace f1test;

// A stand-in under the name of a linked root class.
namespace f4test {
// A different C++ type from the global TXMLChequeV3Type_chqv3, since the namespace is part of the
// type, though the unqualified name is the same. The registry test uses it to show that an equal
// class name is not enough to register again or to be accepted in a cast.
class TXMLChequeV3Type_chqv3 : public TXMLNode {
    MV_XML_CLASS(TXMLChequeV3Type_chqv3, XMLRulesEgais)
    MV_XML_TEXT(Identity)
};
}

namespace {

// A built document from an envelope declaring ns, oref, pref and ce.
struct Built {
    // The ns declaration is added whatever the argument is, so an empty list gives an envelope
    // that declares ns alone. The default brings the oref, pref and ce prefixes that the expected
    // names rely on. An element whose schema has no declared prefix gets a generated one, as the
    // balance transfer test shows.
    explicit Built(const QStringList &prefixes = {"oref=ClientRef_v2", "pref=ProductRef_v2", "ce=CommonV3"})
    {
        doc.LoadFromXML(envelope(QStringList{"ns=WB_DOC_SINGLE_01"} + prefixes), TXMLDocKind::Built);
        // The pointer leads into doc and is taken after loading, when the tree it belongs to is in
        // place. It and the nodes reached through it last no longer than this Built.
        body = GetDocuments(&doc)->Get_Document();
    }
    QByteArray bytes() const { return doc.SaveToBytes(); }
    TXMLDocument doc;
    TXMLDocBody *body;
};

// The call is tested inside a requires expression on a dependent type, so a class without Get_KPP
// makes this false instead of failing to compile. Nothing is called and no object is needed.
template <class T> constexpr bool hasKPP = requires(T *t) { t->Get_KPP(); };

// Child() gives a plain TXMLNode pointer; the cast tells which class the node was really made as.
// A null node gives false, and a class derived from C gives true as well.
template <class C> bool isA(TXMLNode *node)
{
    return dynamic_cast<C *>(node) != nullptr;
}

}

TEST(Format4Roots, RootsAreLinkedByTheirUnits)
{
    TXMLDocument doc;
    // This document is not loaded from an envelope, so no ns prefix is in play and the roots below
    // come out under their bare names.
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    for (const char *root : {"ChequeV3", "RepProducedProduct_v4", "RepImportedProduct_v4", "ReportDestructionAMFSM",
                             "RequestRepealIPI", "RequestRepealEAM", "RequestRepealIAM", "TTNShipmentReturnFSM",
                             "TTNIssueReturnFSM", "ReferenceOfDeficiencies", "ManufacturingNoticeFSM", "WayBill_v4", "Route",
                             "CancelRoute", "DebtAbsence", "RequestAdjustmentData", "ActReceiptOnlineOrder",
                             "ActConfirmOnlineOrder", "ActCancelOnlineOrder", "RequestBalanceTransfer",
                             "RequestManufacturerFSMforCheck", "TicketRMCheck"}) {
        SCOPED_TRACE(root);
        // Nothing in this test registers the names before this point, so finding one means that
        // the root's own unit did. The assert ends the test on a miss, before a root is asked for
        // by a name the registry lacks.
        ASSERT_NE(TEgaisRootRegistry::Find(root), nullptr);
        TXMLNode *node = body->Root(QString::fromLatin1(root));
        EXPECT_STREQ(node->ClassInfo().className, TEgaisRootRegistry::ClassNameOf(root));
        // No namespace of its own: the root takes Document's.
        EXPECT_EQ(node->NodeName(), QString::fromLatin1(root));
        EXPECT_EQ(node->NamespaceURI(), ns("WB_DOC_SINGLE_01"));
    }

    // Linked once: a class of the same name is refused, the linked one stays.
    EXPECT_THROW(TEgaisRootRegistry::Register<f4test::TXMLChequeV3Type_chqv3>("ChequeV3"), std::logic_error);
    // The loop above already asked this body for ChequeV3, so a node of the linked class is there.
    // Asking for it as another type must throw and not return a pointer of the wrong class.
    EXPECT_THROW(body->Get_ChequeV3<f4test::TXMLChequeV3Type_chqv3>(), EXMLInterfaceCastError);
    // Registering the very class that is linked already must pass without an exception; one
    // escaping here would fail the test.
    TEgaisRootRegistry::Register<TXMLChequeV3Type_chqv3>("ChequeV3");
    // A fresh document has no ChequeV3 node yet, so the node has to be made anew, which shows that
    // the refused class did not displace the linked one.
    TXMLDocument later;
    EXPECT_NE(GetDocuments(&later)->Get_Document()->Get_ChequeV3(), nullptr);
}

TEST(Format4Roots, ProductionReportV4InFirstTouchOrder)
{
    Built b;
    TXMLRepProducedType_v4_rpp4 *report = b.body->Get_RepProducedProduct_v4();
    // Each entry couples an accessor with the element name expected for it. The helper leaves
    // values numbered by place in its list, as the destroyed marks test shows: v1+ for the first
    // entry and v2+ for the second.
    ExpectSetThenGet(report, {F1_TEXT(report, Identity, "ns:Identity")});
    TXMLHeader_rpp4 *h = report->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, Type, "ns:Type"), F1_TEXT(h, NUMBER, "ns:NUMBER"), F1_TEXT(h, Date, "ns:Date"),
                         F1_TEXT(h, ProducedDate, "ns:ProducedDate")});
    // Touching the producer between the two lists places ns:Producer after ns:ProducedDate and
    // before ns:Note. Moving this line would change the order checked below.
    h->Get_Producer()->Get_UL()->Set_INN(QStringLiteral("2200000001"));
    ExpectSetThenGet(h, {F1_TEXT(h, Note, "ns:Note")});
    TXMLPositionType_rpp4 *p = report->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, ProductCode, "ns:ProductCode"), F1_TEXT(p, Quantity, "ns:Quantity"),
                         F1_TEXT(p, alcPercent, "ns:alcPercent"), F1_TEXT(p, alcPercentMin, "ns:alcPercentMin"),
                         F1_TEXT(p, alcPercentMax, "ns:alcPercentMax"), F1_TEXT(p, Party, "ns:Party"),
                         F1_TEXT(p, Identity, "ns:Identity"), F1_TEXT(p, Comment1, "ns:Comment1"),
                         F1_TEXT(p, Comment2, "ns:Comment2"), F1_TEXT(p, Comment3, "ns:Comment3")});
    p->Get_MarkInfo()->Add(QStringLiteral("m1"));
    report->Get_Content()->Add()->Set_Identity(QStringLiteral("2"));
    EXPECT_EQ(childNames(report), QStringList({"ns:Identity", "ns:Header", "ns:Content"}));   // no ContentResource
    EXPECT_EQ(childNames(report->Get_Content()), QStringList({"ns:Position", "ns:Position"}));
    EXPECT_EQ(childNames(h), QStringList({"ns:Type", "ns:NUMBER", "ns:Date", "ns:ProducedDate", "ns:Producer", "ns:Note"}));
    // The organisation block takes its fields from ClientRef_v2 here, so UL carries oref although
    // its parent carries ns. The special mark documents further down use another block class,
    // whose UL carries ns.
    EXPECT_EQ(h->Get_Producer()->Child(0)->NodeName(), QStringLiteral("oref:UL"));

    // First request for the resource list, which adds ns:ContentResource now. It has to come after
    // the check above that the report has three children.
    TXMLUsedResourceType_rpp4 *r = report->Get_ContentResource()->Add();
    ExpectSetThenGet(r, {F1_TEXT(r, IdentityRes, "ns:IdentityRes")});
    r->Get_Product()->Set_AlcCode(QStringLiteral("0300000000000000001"));
    ExpectSetThenGet(r, {F1_TEXT(r, RegForm2, "ns:RegForm2"), F1_TEXT(r, Quantity, "ns:Quantity")});
    r->Get_MarkInfo()->Add(QStringLiteral("m2"));
    EXPECT_EQ(childNames(r), QStringList({"ns:IdentityRes", "ns:Product", "ns:RegForm2", "ns:Quantity", "ns:MarkInfo"}));
    EXPECT_EQ(report->Get_ContentResource()->Get_Resource(0), r);
    const QByteArray text = b.bytes();
    EXPECT_EQ(plainxml::NamespacesOf(text, "ce:amc"), QStringList({ns("CommonV3"), ns("CommonV3")}));
    EXPECT_EQ(plainxml::NamespacesOf(text, "ns:Position").size(), 2);
    EXPECT_EQ(kit::XmllintErrors(text), QString());
}

TEST(Format4Roots, ImportReportV4InFirstTouchOrder)
{
    Built b;
    TXMLRepImportedType_v4_rpi4 *report = b.body->Get_RepImportedProduct_v4();
    ExpectSetThenGet(report, {F1_TEXT(report, Identity, "ns:Identity")});
    TXMLHeader_rpi4 *h = report->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, NUMBER, "ns:NUMBER"), F1_TEXT(h, Date, "ns:Date"), F1_TEXT(h, ImportedDate, "ns:ImportedDate")});
    h->Get_Importer()->Get_UL()->Set_INN(QStringLiteral("7700000001"));
    h->Get_Supplier()->Get_FO()->Set_FullName(QStringLiteral("Foreign Wines Ltd"));
    ExpectSetThenGet(h, {F1_TEXT(h, GTDNUMBER, "ns:GTDNUMBER"), F1_TEXT(h, GTDDate, "ns:GTDDate"),
                         F1_TEXT(h, ContractNUMBER, "ns:ContractNUMBER"), F1_TEXT(h, ContractDate, "ns:ContractDate"),
                         F1_TEXT(h, Country, "ns:Country"), F1_TEXT(h, Note, "ns:Note"),
                         F1_TEXT(h, IDInvoicePlannedImport, "ns:IDInvoicePlannedImport")});
    // The first three children are NUMBER, Date and ImportedDate, so the two taken from index 3
    // are the organisations, which were touched between the two lists of fields.
    EXPECT_EQ(childNames(h).mid(3, 2), QStringList({"ns:Importer", "ns:Supplier"}));
    EXPECT_EQ(f1test::childNames(h->Get_Supplier()), QStringList({"ns:FO"}));   // foreign blocks by plain name
    TXMLPositionType_rpi4 *p = report->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, ProductCode, "ns:ProductCode"), F1_TEXT(p, Quantity, "ns:Quantity"),
                         F1_TEXT(p, alcPercent, "ns:alcPercent"), F1_TEXT(p, alcPercentMin, "ns:alcPercentMin"),
                         F1_TEXT(p, alcPercentMax, "ns:alcPercentMax"), F1_TEXT(p, Party, "ns:Party"),
                         F1_TEXT(p, PlannedImport, "ns:PlannedImport"), F1_TEXT(p, Identity, "ns:Identity"),
                         F1_TEXT(p, Comment1, "ns:Comment1"), F1_TEXT(p, Comment2, "ns:Comment2"),
                         F1_TEXT(p, Comment3, "ns:Comment3")});
    p->Get_MarkInfo()->Add(QStringLiteral("m1"));
    // A position that is added and never filled still counts as an item, so Count gives 2 while
    // the single ce:amc comes from the first one.
    report->Get_Content()->Add();
    EXPECT_EQ(report->Get_Content()->Count(), 2);
    EXPECT_EQ(plainxml::NamespacesOf(b.bytes(), "ce:amc"), QStringList({ns("CommonV3")}));
    EXPECT_EQ(kit::XmllintErrors(b.bytes()), QString());
}

TEST(Format4Roots, DestroyedMarksReport)
{
    Built b;
    TXMLReportDestructionAMFSMType_rdm *report = b.body->Get_ReportDestructionAMFSM();
    ExpectSetThenGet(report, {F1_TEXT(report, Identity, "ns:Identity")});
    TXMLHeader_rdm *h = report->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, NUMBER, "ns:NUMBER"), F1_TEXT(h, Date, "ns:Date")});
    h->Get_Client()->Get_UL()->Set_ClientRegId(QStringLiteral("010000000001"));
    // A whole number goes through an int setter and so is kept out of the text helper. The minus
    // sign must reach the text, which is compared below as -3.
    h->Set_TotalQuantity(-3);
    EXPECT_EQ(childNames(h), QStringList({"ns:NUMBER", "ns:Date", "ns:Client", "ns:TotalQuantity"}));
    TXMLPositionAMFSMType_rdm *p = report->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "ns:Identity"), F1_TEXT(p, CauseOfDestruction, "ns:CauseOfDestruction"),
                         F1_TEXT(p, SampleFSM, "ns:SampleFSM"), F1_TEXT(p, MarkType, "ns:MarkType")});
    // These numbers are set between two helper lists because elements follow the order of first
    // touch: roll and range land after MarkType and before Rank.
    p->Set_RollNumber(12);
    p->Set_RangeNumberInRoll(1);
    ExpectSetThenGet(p, {F1_TEXT(p, Rank, "ns:Rank"), F1_TEXT(p, Start, "ns:Start"), F1_TEXT(p, Last, "ns:Last")});
    p->Set_QuantityRange(250);
    const QString text = b.doc.XML();
    // Compares the layout as well as the values, with two more spaces for each level. The helper
    // starts counting again for every list: Identity and NUMBER are both first in theirs and hold
    // v1+, Date is second and holds v2+. A change of indentation, call order or helper values
    // breaks this check.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "    <ns:ReportDestructionAMFSM>\n      <ns:Identity>v1+</ns:Identity>\n      <ns:Header>\n        <ns:NUMBER>v1+</ns:NUMBER>\n"
        "        <ns:Date>v2+</ns:Date>\n        <ns:Client>\n          <ns:UL>\n            <ns:ClientRegId>010000000001</ns:ClientRegId>\n"
        "          </ns:UL>\n        </ns:Client>\n        <ns:TotalQuantity>-3</ns:TotalQuantity>\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<ns:RollNumber>12</ns:RollNumber>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns:QuantityRange>250</ns:QuantityRange>")));
    // Index 2 is Client, after NUMBER and Date. Its class is the ClaimIssue one, whose UL is
    // written as ns:UL and not oref:UL.
    EXPECT_TRUE(isA<TXMLOrgInfoRus_ClaimIssue_oref2>(h->Child(2)));
    EXPECT_TRUE(isA<TXMLULType_ClaimIssue_oref2>(h->Get_Client()->Child(0)));
}

TEST(Format4Roots, RepealRequestsInTheirOrder)
{
    Built b;
    // The three requests share one body, and each getter adds a root of its own. Their fields
    // differ in the last one alone: IPIRegId, EAMRegId or IAMRegId.
    TXMLRequestRepealIPI_rripi *ipi = b.body->Get_RequestRepealIPI();
    ExpectSetThenGet(ipi, {F1_TEXT(ipi, ClientId, "ns:ClientId"), F1_TEXT(ipi, RequestNumber, "ns:RequestNumber"),
                           F1_TEXT(ipi, RequestDate, "ns:RequestDate"), F1_TEXT(ipi, IPIRegId, "ns:IPIRegId")});
    TXMLRequestRepealEAM_rream *eam = b.body->Get_RequestRepealEAM();
    ExpectSetThenGet(eam, {F1_TEXT(eam, ClientId, "ns:ClientId"), F1_TEXT(eam, RequestNumber, "ns:RequestNumber"),
                           F1_TEXT(eam, RequestDate, "ns:RequestDate"), F1_TEXT(eam, EAMRegId, "ns:EAMRegId")});
    TXMLRequestRepealIAM_rriam *iam = b.body->Get_RequestRepealIAM();
    iam->Set_ClientId(QStringLiteral("030000000001"));
    iam->Set_IAMRegId(QStringLiteral("IAM-1"));
    EXPECT_EQ(childNames(iam), QStringList({"ns:ClientId", "ns:IAMRegId"}));   // never set: absent
}

namespace {

// The two return waybills have one structure, class for class.
template <class Root> void expectReturnWaybill(Root *root)
{
    // Used with two separate root classes, so the header, content and position are taken as auto.
    // Each accessor named here must exist in both families, or the template does not compile for
    // one of them.
    ExpectSetThenGet(root, {F1_TEXT(root, Identity, "ns:Identity")});
    auto *h = root->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, NUMBER, "ns:NUMBER"), F1_TEXT(h, Date, "ns:Date")});
    h->Get_Sender()->Get_UL()->Set_INN(QStringLiteral("2200000001"));
    h->Get_Consignee()->Get_FL()->Set_INN(QStringLiteral("220000000002"));
    ExpectSetThenGet(h, {F1_TEXT(h, RequestFSM, "ns:RequestFSM"), F1_TEXT(h, ManufacturerShortName, "ns:ManufacturerShortName"),
                         F1_TEXT(h, ActualShipmentDate, "ns:ActualShipmentDate")});
    // Zero is a value like others: the element must be written with the text 0 and not be left
    // out.
    h->Set_TotalQuantity(0);
    EXPECT_EQ(h->Get_TotalQuantity(), 0);
    // Index 7 follows NUMBER, Date, Sender, Consignee, RequestFSM, ManufacturerShortName and
    // ActualShipmentDate. Joining name and text checks both at once: ns:TotalQuantity and 0 give
    // ns:TotalQuantity0.
    EXPECT_EQ(h->Child(7)->NodeName() + h->Child(7)->Text(), QStringLiteral("ns:TotalQuantity0"));
    EXPECT_TRUE(isA<TXMLOrgInfoRus_ClaimIssue_oref2>(h->Child(2)));
    EXPECT_TRUE(isA<TXMLFLType_ClaimIssue_oref2>(h->Get_Consignee()->Child(0)));
    auto *content = root->Get_Content();
    auto *p = content->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "ns:Identity"), F1_TEXT(p, SampleFSM, "ns:SampleFSM"),
                         F1_TEXT(p, MarkType, "ns:MarkType")});
    p->Set_RollNumber(1);
    p->Set_RangeNumberInRoll(2);
    ExpectSetThenGet(p, {F1_TEXT(p, Rank, "ns:Rank")});
    p->Set_Start(QStringLiteral("000000001"));
    p->Set_Last(QStringLiteral("000000250"));
    p->Set_QuantityRange(250);
    EXPECT_EQ(p->Get_Start(), QStringLiteral("000000001"));   // text: leading zeros stay
    // Inserts in front of the position already filled. The pointer p stays valid and must now be
    // found at index 1, with its children unchanged.
    content->Insert(0)->Set_Identity(QStringLiteral("0"));
    ASSERT_EQ(content->Count(), 2);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("0"));
    EXPECT_EQ(content->Get_Position(1), p);
    EXPECT_EQ(childNames(p), QStringList({"ns:Identity", "ns:SampleFSM", "ns:MarkType", "ns:RollNumber", "ns:RangeNumberInRoll",
                                          "ns:Rank", "ns:Start", "ns:Last", "ns:QuantityRange"}));
}

}

TEST(Format4Roots, SpecialMarkReturnWaybills)
{
    {
        // The trace names the root, because a failure in the shared template would otherwise show
        // the same place for both. Each root also gets a document of its own, so the elements of
        // one run cannot mix with the next.
        SCOPED_TRACE("TTNShipmentReturnFSM");
        Built b;
        expectReturnWaybill(b.body->Get_TTNShipmentReturnFSM());
    }
    {
        SCOPED_TRACE("TTNIssueReturnFSM");
        Built b;
        expectReturnWaybill(b.body->Get_TTNIssueReturnFSM());
        EXPECT_EQ(kit::XmllintErrors(b.bytes()), QString());
    }
}

TEST(Format4Roots, HeaderOnlySpecialMarkDocuments)
{
    Built b;
    TXMLReferenceOfDeficiencies_rodfsm *ref = b.body->Get_ReferenceOfDeficiencies();
    TXMLHeader_rodfsm *h = ref->Get_Header();
    EXPECT_EQ(h->Get_Comments(), QString());   // an empty header gains the element read
    EXPECT_EQ(childNames(h), QStringList({"ns:Comments"}));
    // Comments exists already from the read above, so it stays the first child and these fields
    // line up behind it.
    ExpectSetThenGet(h, {F1_TEXT(h, ReferenceDate, "ns:ReferenceDate"), F1_TEXT(h, RequestFSM, "ns:RequestFSM"),
                         F1_TEXT(h, NUMBERIssueFSM, "ns:NUMBERIssueFSM"), F1_TEXT(h, DateIssueFSM, "ns:DateIssueFSM")});
    h->Get_TerrOrganRAR()->Get_UL()->Set_FullName(QStringLiteral("МРУ Росалкогольтабакконтроля"));
    h->Get_Declarer()->Get_UL()->Set_INN(QStringLiteral("2200000001"));
    // Leading and trailing spaces and a line break in the middle make trimming or folding of
    // whitespace visible.
    const QString signature = QStringLiteral("  MIIB+w==\n 0a0b  ");
    h->Set_SignReference(signature);
    ExpectSetThenGet(h, {F1_TEXT(h, SignCertificate, "ns:SignCertificate")});
    EXPECT_EQ(h->Get_SignReference(), signature);   // kept as given
    EXPECT_EQ(childNames(ref), QStringList({"ns:Header"}));

    TXMLHeader_mnfsm *n = b.body->Get_ManufacturingNoticeFSM()->Get_Header();
    ExpectSetThenGet(n, {F1_TEXT(n, NoticeNumber, "ns:NoticeNumber"), F1_TEXT(n, NoticeDate, "ns:NoticeDate"),
                         F1_TEXT(n, DecisionNumber, "ns:DecisionNumber"), F1_TEXT(n, DecisionDate, "ns:DecisionDate"),
                         F1_TEXT(n, RequestFSM, "ns:RequestFSM"), F1_TEXT(n, NUMBERIssueFSM, "ns:NUMBERIssueFSM"),
                         F1_TEXT(n, DateIssueFSM, "ns:DateIssueFSM")});
    n->Get_Declarer()->Get_FL()->Set_FullName(QStringLiteral("Иванов И. И."));
    // The getter alone is enough: it adds an empty ns:TerrOrganRAR behind the declarer, at index
    // 8, which the class check below relies on.
    n->Get_TerrOrganRAR();
    EXPECT_EQ(childNames(n).mid(7), QStringList({"ns:Declarer", "ns:TerrOrganRAR"}));
    EXPECT_TRUE(isA<TXMLOrgInfoRus_ClaimIssue_oref2>(n->Child(8)));
    EXPECT_EQ(kit::XmllintErrors(b.bytes()), QString());
}

// Every whole-number element: decimal text with a leading minus; empty,
// absent or not a whole number fails with the conversion error.
TEST(Format4Roots, IntegersAreDecimalText)
{
    // One row of the table. The functions take plain TXMLNode pointers so that header and position
    // classes of different documents fit one loop; the lambdas cast back to the class they belong
    // to.
    struct IntCase {
        const char *what;
        // Walks from the body to the node that owns the number. For positions the walk ends in
        // Add, so each call makes another position; the loop therefore calls it once and keeps the
        // pointer.
        std::function<TXMLNode *(TXMLDocBody *)> holder;
        const char *element;
        std::function<void(TXMLNode *, int)> set;
        std::function<int(TXMLNode *)> get;
    };
// reach is pasted after b-> as a chain of calls, and Name gives the element text as well as the
// accessor names: Shift becomes the string Shift, Set_Shift and Get_Shift. Holder must be the
// class that reach ends in, because static_cast does not check it at run time.
#define INT_CASE(what, Holder, reach, Name)                                                         \
    IntCase { what, [](TXMLDocBody *b) -> TXMLNode * { return b->reach; }, #Name,                  \
              [](TXMLNode *n, int v) { static_cast<Holder *>(n)->Set_##Name(v); },                  \
              [](TXMLNode *n) { return static_cast<Holder *>(n)->Get_##Name(); } }
    // The holder of a row must be empty when it is reached, since the loop expects the number to
    // be its sole child.
    const QList<IntCase> cases = {
        INT_CASE("cheque shift", TXMLHeader_chqv3, Get_ChequeV3()->Get_Header(), Shift),
        INT_CASE("cheque number", TXMLHeader_chqv3, Get_ChequeV3()->Get_Header(), Number),
        INT_CASE("destroyed total", TXMLHeader_rdm, Get_ReportDestructionAMFSM()->Get_Header(), TotalQuantity),
        INT_CASE("destroyed roll", TXMLPositionAMFSMType_rdm, Get_ReportDestructionAMFSM()->Get_Content()->Add(), RollNumber),
        INT_CASE("destroyed range in roll", TXMLPositionAMFSMType_rdm, Get_ReportDestructionAMFSM()->Get_Content()->Add(),
                 RangeNumberInRoll),
        INT_CASE("destroyed range quantity", TXMLPositionAMFSMType_rdm, Get_ReportDestructionAMFSM()->Get_Content()->Add(),
                 QuantityRange),
        INT_CASE("shipment return total", TXMLHeader_ttnrfsm, Get_TTNShipmentReturnFSM()->Get_Header(), TotalQuantity),
        INT_CASE("shipment return roll", TXMLPositionTTNFSMType_ttnrfsm, Get_TTNShipmentReturnFSM()->Get_Content()->Add(),
                 RollNumber),
        INT_CASE("issue return range in roll", TXMLPositionTTNIssueReturnFSMType_issuerfsm,
                 Get_TTNIssueReturnFSM()->Get_Content()->Add(), RangeNumberInRoll),
        INT_CASE("issue return range quantity", TXMLPositionTTNIssueReturnFSMType_issuerfsm,
                 Get_TTNIssueReturnFSM()->Get_Content()->Add(), QuantityRange),
        INT_CASE("check request quantity", TXMLPositionReportType_rmfsmc,
                 Get_RequestManufacturerFSMforCheck()->Get_Content()->Add(), Quantity),
    };
#undef INT_CASE
    for (const IntCase &c : cases) {
        SCOPED_TRACE(c.what);
        Built b;
        TXMLNode *holder = c.holder(b.body);
        // This read has to come first: the element it leaves behind is the one fetched as child 0
        // below.
        EXPECT_THROW(c.get(holder), EXMLConversionError);   // absent: added empty, then refused
        ASSERT_EQ(holder->ChildCount(), 1);
        TXMLNode *element = holder->Child(0);
        EXPECT_EQ(element->LocalName().toStdString(), c.element);
        // 2147483647 is the largest 32-bit signed value and must pass, while 2147483648 in the
        // list of bad texts is one too many and must be refused rather than wrap to a negative
        // number.
        for (const int value : {12, 0, -5, 2147483647}) {
            c.set(holder, value);
            EXPECT_EQ(element->Text(), QString::number(value));
            EXPECT_EQ(c.get(holder), value);
        }
        for (const char *bad : {"", "12a", "1.5", " ", "2147483648"}) {
            element->SetText(QString::fromLatin1(bad));
            EXPECT_THROW(c.get(holder), EXMLConversionError) << bad;
        }
        // After four writes and the refused reads there is still one element: the setter reuses it
        // and a failed read adds no other.
        EXPECT_EQ(holder->ChildCount(), 1);
    }
}

TEST(Format4Roots, OrganisationBlockOfSpecialMarkDocuments)
{
    Built b;
    TXMLOrgInfoRus_ClaimIssue_oref2 *client = b.body->Get_DebtAbsence()->Get_Header()->Get_Client();
    TXMLULType_ClaimIssue_oref2 *ul = client->Get_UL();
    ExpectSetThenGet(ul, {F1_TEXT(ul, ClientRegId, "ns:ClientRegId"), F1_TEXT(ul, FullName, "ns:FullName"),
                          F1_TEXT(ul, INN, "ns:INN"), F1_TEXT(ul, KPP, "ns:KPP")});
    TXMLOrgUrAddressTypeULFL_oref2 *legal = ul->Get_address_ur();
    ExpectSetThenGet(legal, {F1_TEXT(legal, Country, "ns:Country"), F1_TEXT(legal, RegionCode, "ns:RegionCode"),
                             F1_TEXT(legal, description, "ns:description")});
    // Two address classes with the same field names: address_ur keeps its fields in ns, while
    // address is itself in ns but holds its fields in ClientRef_v2, hence the oref names.
    TXMLOrgAddressTypeULFL_oref2 *address = ul->Get_address();
    ExpectSetThenGet(address, {F1_TEXT(address, Country, "oref:Country"), F1_TEXT(address, RegionCode, "oref:RegionCode"),
                               F1_TEXT(address, description, "oref:description")});
    EXPECT_EQ(address->NodeName(), QStringLiteral("ns:address"));
    EXPECT_EQ(childNames(ul), QStringList({"ns:ClientRegId", "ns:FullName", "ns:INN", "ns:KPP", "ns:address_ur", "ns:address"}));
    // The other form is added beside the first when asked for.
    TXMLFLType_ClaimIssue_oref2 *fl = client->Get_FL();
    EXPECT_EQ(childNames(client), QStringList({"ns:UL", "ns:FL"}));
    ExpectSetThenGet(fl, {F1_TEXT(fl, ClientRegId, "ns:ClientRegId"), F1_TEXT(fl, FullName, "ns:FullName"),
                          F1_TEXT(fl, INN, "ns:INN")});
    // Checked while compiling, so adding Get_KPP to the FL class or dropping it from the UL class
    // stops the build.
    static_assert(hasKPP<TXMLULType_ClaimIssue_oref2> && !hasKPP<TXMLFLType_ClaimIssue_oref2>, "KPP only for a legal entity");
    fl->Get_address_ur()->Set_Country(QStringLiteral("643"));
    fl->Get_address()->Set_Country(QStringLiteral("643"));
    // The two entries come from address under UL and address under FL. The countries under
    // address_ur are ns:Country and are not counted under this name.
    EXPECT_EQ(plainxml::NamespacesOf(b.bytes(), "oref:Country"), QStringList({ns("ClientRef_v2"), ns("ClientRef_v2")}));

    // Received: a Country under address_ur is read by plain name; under
    // address only in ClientRef_v2.
    const QString text = v2test::Envelope(
        QStringLiteral("xmlns:o=\"{ClientRef_v2}\""),
        QStringLiteral("<ns:DebtAbsence><ns:Header><ns:Client><ns:UL><ns:KPP>220001001</ns:KPP>"
                       "<ns:address_ur><ns:Country>643</ns:Country><o:RegionCode>no</o:RegionCode></ns:address_ur>"
                       "<ns:address><ns:Country>no</ns:Country><o:RegionCode>22</o:RegionCode></ns:address>"
                       "</ns:UL></ns:Client></ns:Header></ns:DebtAbsence>"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLULType_ClaimIssue_oref2 *r = GetDocuments(&doc)->Get_Document()->Get_DebtAbsence()->Get_Header()->Get_Client()->Get_UL();
    // Both elements holding the word no sit in the wrong namespace for their parent: RegionCode
    // from ClientRef_v2 under address_ur, and Country from ns under address. They must read as
    // empty, so the five values are 220001001, 643, empty, empty and 22.
    EXPECT_EQ(QStringList({r->Get_KPP(), r->Get_address_ur()->Get_Country(), r->Get_address_ur()->Get_RegionCode(),
                           r->Get_address()->Get_Country(), r->Get_address()->Get_RegionCode()}),
              QStringList({"220001001", "643", "", "", "22"}));
    // For an absent element of a received document the getter returns a node object that can be
    // asked whether it exists. The text comparison comes after it and so proves that nothing was
    // added.
    EXPECT_FALSE(GetDocuments(&doc)->Get_Document()->Get_DebtAbsence()->Get_Header()->Get_Client()->Get_FL()->Exists());
    EXPECT_EQ(doc.XML(), text);
}

namespace {

QString balanceTransferTemplate()
{
    // The rpp declaration decides the prefix of the request's header; the test below also tries
    // the request without it and gets a generated prefix.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
           + envelope({"ns=WB_DOC_SINGLE_01", "oref=ClientRef_v2", "rpp=RequestBalanceTransfer", "xsi", "ce=CommonV3"});
}

}

TEST(Format4Roots, BalanceTransferRequestFromItsTemplate)
{
    TXMLDocument doc;
    doc.LoadFromXML(balanceTransferTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLHeader_rbt *header = docs->Get_Document()->Get_RequestBalanceTransfer()->Get_Header();
    header->Set_Sender(QStringLiteral("030000000001"));
    header->Set_RequestNumber(QStringLiteral("18"));
    header->Set_RequestDate(QStringLiteral("2024-03-05"));
    header->Set_Recipient(QStringLiteral("030000000099"));
    const QByteArray text = doc.SaveToBytes();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/requestbalancetransfer.xml"), text);
    EXPECT_EQ(kit::XmllintErrors(text), QString());
    EXPECT_EQ(plainxml::NamespacesOf(text, "rpp:Recipient"), QStringList({ns("RequestBalanceTransfer")}));
    EXPECT_EQ(plainxml::NamespacesOf(text, "rpp:Header"), QStringList({ns("RequestBalanceTransfer")}));
    EXPECT_EQ(childNames(header), QStringList({"rpp:Sender", "rpp:RequestNumber", "rpp:RequestDate", "rpp:Recipient"}));
    // The template declares ns, oref, rpp, xsi and ce, which makes five. A sixth would mean that
    // filling the request added a declaration of its own.
    EXPECT_EQ(text.count("xmlns"), 5);
    EXPECT_FALSE(text.contains("Identity"));

    // Without the template's declaration the header declares a prefix of its own.
    Built bare{QStringList()};
    TXMLHeader_rbt *h = bare.body->Get_RequestBalanceTransfer()->Get_Header();
    h->Set_Recipient(QStringLiteral("030000000099"));
    // The prefix is generated because no declared one stands for the request's schema. The child
    // reuses it instead of declaring another, so it is NS1:Recipient.
    EXPECT_EQ(h->NodeName(), QStringLiteral("NS1:Header"));
    EXPECT_EQ(h->NamespaceURI(), ns("RequestBalanceTransfer"));
    EXPECT_EQ(h->Child(0)->NodeName(), QStringLiteral("NS1:Recipient"));

    // Received under another prefix: read by local name; a header of another
    // namespace is not the request's.
    for (const auto &[decl, found] : {std::pair{QStringLiteral("xmlns:r=\"{RequestBalanceTransfer}\""), true},
                                      std::pair{QStringLiteral("xmlns:r=\"{RequestBalanceTransfer}/v2\""), false}}) {
        // Sender has no prefix while Recipient has r; both are read by local name once their
        // header is matched.
        const QString received = v2test::Envelope(decl, QStringLiteral("<ns:RequestBalanceTransfer><r:Header><Sender>030000000001</Sender>"
                                                                       "<r:Recipient>030000000099</r:Recipient></r:Header>"
                                                                       "</ns:RequestBalanceTransfer>"));
        TXMLDocument r;
        r.LoadFromXML(received, TXMLDocKind::Received);
        TXMLHeader_rbt *rh = GetDocuments(&r)->Get_Document()->Get_RequestBalanceTransfer()->Get_Header();
        // When the header matches, the two ids are joined into one string of 24 digits. With the
        // /v2 suffix the namespace is another one, so the header is not found and both reads give
        // empty strings.
        EXPECT_EQ(rh->Get_Sender() + rh->Get_Recipient(), found ? QStringLiteral("030000000001030000000099") : QString());
        EXPECT_EQ(r.XML(), received);
    }
}

TEST(Format4Roots, RoutesAndTheirIds)
{
    Built b;
    TXMLRoute_mskr *route = b.body->Get_Route();
    ExpectSetThenGet(route, {F1_TEXT(route, NUMBER, "ns:NUMBER"), F1_TEXT(route, Date, "ns:Date"),
                             F1_TEXT(route, Ownership, "ns:Ownership"), F1_TEXT(route, WBRegId, "ns:WBRegId")});
    TXMLParentRoutes_mskr *parents = route->Get_ParentRoutes();
    parents->Add(QStringLiteral("R-2"));
    // Inserting at 0 puts R-1 before the R-2 added first, so the ids must read R-1, R-2 and not
    // follow the order of the calls.
    parents->Insert(0, QStringLiteral("R-1"));
    ExpectSetThenGet(route, {F1_TEXT(route, TRAN_TYPE, "ns:TRAN_TYPE"), F1_TEXT(route, TRAN_COMPANY, "ns:TRAN_COMPANY"),
                             F1_TEXT(route, TRAN_CAR, "ns:TRAN_CAR"), F1_TEXT(route, TRAN_TRAILER, "ns:TRAN_TRAILER"),
                             F1_TEXT(route, TRAN_CUSTOMER, "ns:TRAN_CUSTOMER"), F1_TEXT(route, TRAN_DRIVER, "ns:TRAN_DRIVER"),
                             F1_TEXT(route, TRAN_LOADPOINT, "ns:TRAN_LOADPOINT"), F1_TEXT(route, TRAN_UNLOADPOINT, "ns:TRAN_UNLOADPOINT"),
                             F1_TEXT(route, TRAN_REDIRECT, "ns:TRAN_REDIRECT"), F1_TEXT(route, TRAN_FORWARDER, "ns:TRAN_FORWARDER"),
                             F1_TEXT(route, Quantity, "ns:Quantity")});
    ASSERT_EQ(parents->Count(), 2);
    EXPECT_EQ(parents->Get_RouteId(0), QStringLiteral("R-1"));
    EXPECT_EQ(childNames(parents), QStringList({"RouteId", "RouteId"}));   // unprefixed, in no namespace
    EXPECT_EQ(parents->Child(0)->NamespaceURI(), QString());
    // Index 4 follows NUMBER, Date, Ownership and WBRegId. The list was first touched between the
    // two groups of fields and stays there.
    EXPECT_EQ(childNames(route).at(4), QStringLiteral("ns:ParentRoutes"));
    TXMLCancelRoute_mskcr *cancel = b.body->Get_CancelRoute();
    ExpectSetThenGet(cancel, {F1_TEXT(cancel, Date, "ns:Date"), F1_TEXT(cancel, RouteId, "ns:RouteId")});
    EXPECT_EQ(kit::XmllintErrors(b.bytes()), QString());

    // Received: route ids in document order, under any prefix or none.
    const QString text = v2test::Envelope(QStringLiteral("xmlns:x=\"urn:other\""),
                                          QStringLiteral("<ns:Route><x:ParentRoutes><RouteId>A</RouteId><x:RouteId>B</x:RouteId>"
                                                         "</x:ParentRoutes></ns:Route>"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLParentRoutes_mskr *ids = GetDocuments(&doc)->Get_Document()->Get_Route()->Get_ParentRoutes();
    // Both ids count although one has the prefix x and the other has none, and the parent itself
    // is in urn:other.
    ASSERT_EQ(ids->Count(), 2);
    EXPECT_EQ(ids->Get_RouteId(0) + ids->Get_RouteId(1), QStringLiteral("AB"));
    EXPECT_EQ(doc.XML(), text);
}

TEST(Format4Roots, DebtAbsenceAndAdjustmentRequest)
{
    Built b;
    TXMLDebtAbsenceType_ish *debt = b.body->Get_DebtAbsence();
    ExpectSetThenGet(debt, {F1_TEXT(debt, Identity, "ns:Identity")});
    TXMLHeader_ish *h = debt->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, NUMBER, "ns:NUMBER"), F1_TEXT(h, Date, "ns:Date")});
    // Called for its effect: it adds ns:Client as child 2, between Date and Issuer, which the
    // class check below depends on.
    h->Get_Client();
    ExpectSetThenGet(h, {F1_TEXT(h, Issuer, "ns:Issuer"), F1_TEXT(h, DateDebtAbsence, "ns:DateDebtAbsence"),
                         F1_TEXT(h, ClaimIssueFSMNumber, "ns:ClaimIssueFSMNumber"),
                         F1_TEXT(h, ClaimIssueFSMDate, "ns:ClaimIssueFSMDate")});
    EXPECT_TRUE(isA<TXMLOrgInfoRus_ClaimIssue_oref2>(h->Child(2)));

    TXMLRequestAdjustmentData_rad *request = b.body->Get_RequestAdjustmentData();
    ExpectSetThenGet(request, {F1_TEXT(request, ClientId, "ns:ClientId"), F1_TEXT(request, RequestNumber, "ns:RequestNumber"),
                               F1_TEXT(request, RequestDate, "ns:RequestDate")});
    TXMLRequestAdjustmentPositionType_rad *content = request->Get_Content();
    EXPECT_EQ(request->Get_Content(), content);   // one element, no items
    EXPECT_EQ(childNames(request).count(QStringLiteral("ns:Content")), 1);
    TXMLTTNType_rad *ttn = content->Get_TTN();
    ExpectSetThenGet(ttn, {F1_TEXT(ttn, WBRegId, "ns:WBRegId"), F1_TEXT(ttn, NUMBER, "ns:NUMBER"), F1_TEXT(ttn, Date, "ns:Date"),
                           F1_TEXT(ttn, ShippingDate, "ns:ShippingDate"), F1_TEXT(ttn, Type, "ns:Type")});
    ttn->Get_Transport()->Set_TRAN_CUSTOMER(QStringLiteral("ООО «Перевозчик»"));
    // Child 5 follows the five text fields. The class carries the wb4 suffix and not rad: the
    // request reuses a block from another document.
    EXPECT_TRUE(isA<TXMLTransportType_wb4>(ttn->Child(5)));
    TXMLTTNPosType_rad *pos = content->Get_TTNPos();
    ExpectSetThenGet(pos, {F1_TEXT(pos, WBRegId, "ns:WBRegId"), F1_TEXT(pos, Identity, "ns:Identity"), F1_TEXT(pos, Price, "ns:Price"),
                           F1_TEXT(pos, EXCISE_NUMBER, "ns:EXCISE_NUMBER"), F1_TEXT(pos, EXCISE_DATE, "ns:EXCISE_DATE"),
                           F1_TEXT(pos, EXCISE_SUM, "ns:EXCISE_SUM"), F1_TEXT(pos, EXCISE_BS, "ns:EXCISE_BS")});
    TXMLReportProducedType_rad *produced = content->Get_ReportProduced();
    ExpectSetThenGet(produced, {F1_TEXT(produced, RegId, "ns:RegId"), F1_TEXT(produced, NUMBER, "ns:NUMBER"),
                                F1_TEXT(produced, Date, "ns:Date"), F1_TEXT(produced, ProducedDate, "ns:ProducedDate")});
    TXMLReportImportedType_rad *imported = content->Get_ReportImported();
    ExpectSetThenGet(imported, {F1_TEXT(imported, RegId, "ns:RegId"), F1_TEXT(imported, NUMBER, "ns:NUMBER"),
                                F1_TEXT(imported, Date, "ns:Date"), F1_TEXT(imported, ImportedDate, "ns:ImportedDate"),
                                F1_TEXT(imported, GTDNUMBER, "ns:GTDNUMBER"), F1_TEXT(imported, GTDDate, "ns:GTDDate"),
                                F1_TEXT(imported, Country, "ns:Country"), F1_TEXT(imported, supplierOwnerid, "ns:supplierOwnerid")});
    TXMLActWOType_rad *wo = content->Get_ActWO();
    ExpectSetThenGet(wo, {F1_TEXT(wo, AWORegId, "ns:AWORegId"), F1_TEXT(wo, ActNumber, "ns:ActNumber"),
                          F1_TEXT(wo, ActDate, "ns:ActDate"), F1_TEXT(wo, TypeWriteOff, "ns:TypeWriteOff")});
    TXMLActWOPosType_rad *woPos = content->Get_ActWOPos();
    ExpectSetThenGet(woPos, {F1_TEXT(woPos, AWORegId, "ns:AWORegId"), F1_TEXT(woPos, Identity, "ns:Identity"),
                             F1_TEXT(woPos, SumSale, "ns:SumSale")});
    // This block and the next repeat the fields of ActWO and ActWOPos, but the id is AWOSRegId in
    // place of AWORegId; the names are one letter apart and easy to mix up.
    TXMLActWOSType_rad *wos = content->Get_ActWOS();
    ExpectSetThenGet(wos, {F1_TEXT(wos, AWOSRegId, "ns:AWOSRegId"), F1_TEXT(wos, ActNumber, "ns:ActNumber"),
                           F1_TEXT(wos, ActDate, "ns:ActDate"), F1_TEXT(wos, TypeWriteOff, "ns:TypeWriteOff")});
    TXMLActWOSPosType_rad *wosPos = content->Get_ActWOSPos();
    ExpectSetThenGet(wosPos, {F1_TEXT(wosPos, AWOSRegId, "ns:AWOSRegId"), F1_TEXT(wosPos, Identity, "ns:Identity"),
                              F1_TEXT(wosPos, SumSale, "ns:SumSale")});
    TXMLActCOType_rad *co = content->Get_ActCO();
    ExpectSetThenGet(co, {F1_TEXT(co, ACORegId, "ns:ACORegId"), F1_TEXT(co, Number, "ns:Number"), F1_TEXT(co, ActDate, "ns:ActDate")});
    TXMLActTTNType_rad *act = content->Get_ActTTN();
    // The act number is spelled differently from block to block: ActNumber in ActWO and ActWOS,
    // Number in ActCO and ACTNUMBER here. XML names are case-sensitive, so the spelling matters.
    ExpectSetThenGet(act, {F1_TEXT(act, WBRegId, "ns:WBRegId"), F1_TEXT(act, ACTNUMBER, "ns:ACTNUMBER"),
                           F1_TEXT(act, ActDate, "ns:ActDate")});
    TXMLRouteType_rad *route = content->Get_Route();
    ExpectSetThenGet(route, {F1_TEXT(route, RegId, "ns:RegId"), F1_TEXT(route, Date, "ns:Date"), F1_TEXT(route, TRAN_TYPE, "ns:TRAN_TYPE"),
                             F1_TEXT(route, TRAN_COMPANY, "ns:TRAN_COMPANY"), F1_TEXT(route, TRAN_CAR, "ns:TRAN_CAR"),
                             F1_TEXT(route, TRAN_TRAILER, "ns:TRAN_TRAILER"), F1_TEXT(route, TRAN_CUSTOMER, "ns:TRAN_CUSTOMER"),
                             F1_TEXT(route, TRAN_DRIVER, "ns:TRAN_DRIVER"), F1_TEXT(route, TRAN_LOADPOINT, "ns:TRAN_LOADPOINT"),
                             F1_TEXT(route, TRAN_UNLOADPOINT, "ns:TRAN_UNLOADPOINT"), F1_TEXT(route, TRAN_REDIRECT, "ns:TRAN_REDIRECT"),
                             F1_TEXT(route, TRAN_FORWARDER, "ns:TRAN_FORWARDER")});
    EXPECT_EQ(childNames(content), QStringList({"ns:TTN", "ns:TTNPos", "ns:ReportProduced", "ns:ReportImported", "ns:ActWO",
                                                "ns:ActWOPos", "ns:ActWOS", "ns:ActWOSPos", "ns:ActCO", "ns:ActTTN", "ns:Route"}));
    EXPECT_EQ(kit::XmllintErrors(b.bytes()), QString());
}

TEST(Format4Roots, OnlineOrderActs)
{
    Built b;
    TXMLActReceiptOnlineOrderType_aroo *receipt = b.body->Get_ActReceiptOnlineOrder();
    ExpectSetThenGet(receipt, {F1_TEXT(receipt, Identity, "ns:Identity")});
    TXMLHeader_aroo *rh = receipt->Get_Header();
    rh->Get_Applicant()->Get_UL()->Set_INN(QStringLiteral("2200000001"));
    ExpectSetThenGet(rh, {F1_TEXT(rh, OnlineStoreId, "ns:OnlineStoreId"), F1_TEXT(rh, OrderNumber, "ns:OrderNumber"),
                          F1_TEXT(rh, OrderDateTime, "ns:OrderDateTime"), F1_TEXT(rh, Note, "ns:Note")});
    TXMLActReceiptOnlineOrderPositionType_aroo *rp = receipt->Get_Content()->Add();
    EXPECT_EQ(rp->NodeName(), QStringLiteral("Position"));   // unprefixed, in no namespace
    EXPECT_EQ(rp->NamespaceURI(), QString());
    // Position stands in no namespace and its own fields follow it, so the expected names have no
    // ns prefix, unlike those of the header.
    ExpectSetThenGet(rp, {F1_TEXT(rp, Identity, "Identity")});
    rp->Get_Product()->Set_AlcCode(QStringLiteral("0300000000000000001"));
    ExpectSetThenGet(rp, {F1_TEXT(rp, Quantity, "Quantity"), F1_TEXT(rp, SumSale, "SumSale")});
    EXPECT_EQ(rp->Get_Product()->Child(0)->NodeName(), QStringLiteral("pref:AlcCode"));

    TXMLActConfirmOnlineOrderType_acoo *confirm = b.body->Get_ActConfirmOnlineOrder();
    TXMLHeader_acoo *ch = confirm->Get_Header();
    ch->Get_Applicant();
    ExpectSetThenGet(ch, {F1_TEXT(ch, OnlineStoreId, "ns:OnlineStoreId"), F1_TEXT(ch, DocID, "ns:DocID"),
                          F1_TEXT(ch, ConfirmNumber, "ns:ConfirmNumber"), F1_TEXT(ch, ConfirmDateTime, "ns:ConfirmDateTime"),
                          F1_TEXT(ch, Note, "ns:Note")});
    TXMLActConfirmOnlineOrderPositionType_acoo *cp = confirm->Get_Content()->Add();
    ExpectSetThenGet(cp, {F1_TEXT(cp, Identity, "Identity")});
    cp->Get_Product();
    ExpectSetThenGet(cp, {F1_TEXT(cp, Quantity, "Quantity"), F1_TEXT(cp, SumSale, "SumSale")});
    // Add on F2Detail creates an element named Form2, so the list and its items have different
    // names. InformF2 inside it is unprefixed too, while the F2RegId it holds goes to CommonV3 as
    // ce:F2RegId.
    TXMLF2DetailType_acoo *form2 = cp->Get_F2Detail()->Add();
    EXPECT_EQ(form2->NodeName(), QStringLiteral("Form2"));
    form2->Get_InformF2()->Set_F2RegId(QStringLiteral("FB-1"));
    ExpectSetThenGet(form2, {F1_TEXT(form2, QuantityF2, "QuantityF2"), F1_TEXT(form2, Price, "Price")});
    EXPECT_EQ(childNames(form2), QStringList({"InformF2", "QuantityF2", "Price"}));
    EXPECT_EQ(plainxml::NamespacesOf(b.bytes(), "ce:F2RegId"), QStringList({ns("CommonV3")}));
    // The empty position goes in front and moves cp to index 1; the node object must stay the same
    // one.
    confirm->Get_Content()->Insert(0);
    EXPECT_EQ(confirm->Get_Content()->Get_Position(1), cp);

    TXMLActCancelOnlineOrderType_acnoo *cancel = b.body->Get_ActCancelOnlineOrder();
    ExpectSetThenGet(cancel, {F1_TEXT(cancel, Identity, "ns:Identity")});
    TXMLHeader_acnoo *xh = cancel->Get_Header();
    xh->Get_Applicant();
    ExpectSetThenGet(xh, {F1_TEXT(xh, OnlineStoreId, "ns:OnlineStoreId"), F1_TEXT(xh, DocID, "ns:DocID"),
                          F1_TEXT(xh, CancelNumber, "ns:CancelNumber"), F1_TEXT(xh, CancelDateTime, "ns:CancelDateTime"),
                          F1_TEXT(xh, CauseCancel, "ns:CauseCancel")});
    // The applicant is the v2 organisation class here, not the ClaimIssue one found in the return
    // waybills and the debt absence document.
    EXPECT_TRUE(isA<TXMLOrgInfoRus_v2_oref2>(xh->Child(0)));
    EXPECT_EQ(kit::XmllintErrors(b.bytes()), QString());
}

TEST(Format4Roots, SpecialMarkCheckRequestAndTicket)
{
    Built b;
    TXMLRequestManufacturerFSMforCheckType_rmfsmc *request = b.body->Get_RequestManufacturerFSMforCheck();
    ExpectSetThenGet(request, {F1_TEXT(request, Identity, "ns:Identity")});
    TXMLHeader_rmfsmc *h = request->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, NUMBER, "ns:NUMBER"), F1_TEXT(h, Date, "ns:Date"), F1_TEXT(h, RequestFSM, "ns:RequestFSM")});
    h->Get_Client();
    h->Get_TerrOrganRAR()->Get_UL();
    // Index 4 comes after NUMBER, Date, RequestFSM and Client; the bare Get_Client call above is
    // what gives Client its place at index 3.
    EXPECT_TRUE(isA<TXMLOrgInfoRus_ClaimIssue_oref2>(h->Child(4)));
    TXMLPositionReportType_rmfsmc *p = request->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "Identity"), F1_TEXT(p, VidAP171fz, "VidAP171fz"), F1_TEXT(p, MarkType, "MarkType")});
    p->Set_Quantity(12);
    // Quantity is child 3, after Identity, VidAP171fz and MarkType. The written text is checked
    // apart from the int getter, since matching mistakes in setter and getter would cancel out.
    EXPECT_EQ(p->Child(3)->Text(), QStringLiteral("12"));
    EXPECT_EQ(p->Get_Quantity(), 12);

    TXMLTicketRMCheckType_tcrmc *ticket = b.body->Get_TicketRMCheck();
    ExpectSetThenGet(ticket, {F1_TEXT(ticket, Identity, "ns:Identity")});
    TXMLHeader_tcrmc *th = ticket->Get_Header();
    ExpectSetThenGet(th, {F1_TEXT(th, TicketDate, "ns:TicketDate"), F1_TEXT(th, RequestFSM, "ns:RequestFSM"),
                          F1_TEXT(th, CheckResult, "ns:CheckResult"), F1_TEXT(th, Comments, "ns:Comments")});

    // Received: header values by local name whatever their prefix.
    const QString text = v2test::Envelope(QStringLiteral("xmlns:t=\"urn:ticket\""),
                                          QStringLiteral("<ns:TicketRMCheck><t:Header><t:CheckResult>Accepted</t:CheckResult>"
                                                         "<Comments>ok</Comments></t:Header></ns:TicketRMCheck>"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    // The header is found although it stands in urn:ticket. The balance transfer request behaves
    // otherwise and matches its header by namespace.
    TXMLHeader_tcrmc *r = GetDocuments(&doc)->Get_Document()->Get_TicketRMCheck()->Get_Header();
    // The slashes keep the three values apart. TicketDate is not in the text and reads as empty,
    // which gives Accepted/ok/ with nothing after the last slash.
    EXPECT_EQ(r->Get_CheckResult() + QLatin1Char('/') + r->Get_Comments() + QLatin1Char('/') + r->Get_TicketDate(),
              QStringLiteral("Accepted/ok/"));
    EXPECT_EQ(doc.XML(), text);
}
