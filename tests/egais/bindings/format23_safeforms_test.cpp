/*
 * Exercises the bindings where a lookup by name could go wrong: parts in another namespace,
 * prefixes bound to another schema, blocks that mix two namespaces, and list items in no
 * namespace. Received texts are loaded, read and mostly compared with their serialized form, to
 * show that reading leaves them unchanged. Built documents start from a template with chosen
 * prefixes, are filled through setters, Add and Insert, and are then checked by element names, by
 * values read back or by xmllint.
 */
#include "core/xml/xmlerror.h"
#include "format23_test_headers.h"
#include "format23_testkit.h"
#include "kit/files.h"
#include "v2_fixture.h"

#include <QList>
#include <gtest/gtest.h>

using namespace f23test;
using f1test::childNames;
using v2test::Expand;

namespace {

QString fixture(const char *name)
{
    return Expand(QString::fromUtf8(
        kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/%1").arg(QLatin1String(name)))));
}

// The caller supplies the document and has to keep it alive while it uses the returned body and
// the nodes reached from it.
TXMLDocBody *received(TXMLDocument &doc, const QString &text)
{
    doc.LoadFromXML(text, TXMLDocKind::Received);
    return GetDocuments(&doc)->Get_Document();
}

}

// A received document whose parts lie in another namespace than the reader
// expects reads as empty, and its reads add nothing.
TEST(Format23SafeForms, OtherNamespaceReadsEmptyAndAddsNothing)
{
    // The strings schema and other are the marks in braces that stand in the raw fixture before
    // Expand replaces them. The lambda in read has to put a count last, because the checks below
    // treat the last value differently from the rest.
    struct Case {
        const char *fixture;
        const char *schema;
        const char *other;
        std::function<QStringList(TXMLDocBody *)> read;
    };
    const QList<Case> cases = {
        {"waybill_v3.xml", "{TTNSingle_v3}", "{TTNSingle_v4}",
         [](TXMLDocBody *b) {
             TXMLWayBillType_v3_wb3 *wb = b->Get_WayBill_v3();
             // The header is not found here, yet the getters are chained through it. Get_Header
             // therefore has to return an object whose fields read as empty, and it must do so
             // without adding a Header element to the document.
             return QStringList{wb->Get_Identity(), wb->Get_Header()->Get_NUMBER(), wb->Get_Header()->Get_Base(),
                                QString::number(wb->Get_Content()->Count())};
         }},
        {"transferfromshop.xml", "{TransferFromShop}", "{TransferToShop}",
         [](TXMLDocBody *b) {
             TXMLTransferFromShopType_tfs *t = b->Get_TransferFromShop();
             return QStringList{t->Get_Identity(), t->Get_Header()->Get_TransferNumber(), QString::number(t->Get_Content()->Count())};
         }},
        {"replyrests_mini.xml", "{ReplyRests_Mini}", "{ReplyRestsShop_Mini}",
         [](TXMLDocBody *b) {
             TXMLReplyRests_Mini_rstm *r = b->Get_ReplyRests_Mini();
             return QStringList{r->Get_RestsDate(), QString::number(r->Get_Products()->Count())};
         }},
        {"actwriteoff_v3.xml", "{ActWriteOff_v3}", "{ActWriteOff_v2}",
         [](TXMLDocBody *b) {
             TXMLActWriteOffType_v3_awr3 *a = b->Get_ActWriteOff_v3();
             return QStringList{a->Get_Identity(), a->Get_Header()->Get_ActNumber(), QString::number(a->Get_Content()->Count())};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString raw = QString::fromUtf8(
            kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/%1").arg(QLatin1String(c.fixture))));
        // The swap has to happen before Expand, while the schema is still a short mark in the
        // text. It works on a copy because replace changes the string in place and raw is needed
        // again for the comparison below.
        const QString text = Expand(QString(raw).replace(QLatin1String(c.schema), QLatin1String(c.other)));
        // Fails if the mark does not occur in the fixture. Without this the test would read an
        // unchanged document.
        ASSERT_NE(text, Expand(raw));
        TXMLDocument doc;
        const QStringList values = c.read(received(doc, text));
        // Covers the values before the last one. For waybill_v3 that is Identity, NUMBER and Base,
        // which must be empty, while the count in fourth place must be 0. A null QString equals an
        // empty one, so either passes.
        for (int i = 0; i + 1 < values.size(); ++i)
            EXPECT_EQ(values[i], QString()) << i;
        EXPECT_EQ(values.last(), QStringLiteral("0"));
        EXPECT_EQ(doc.XML(), text);
    }
}

// Qualified names whose prefix stands for another schema than their
// parent's are found again: a second write replaces the value.
TEST(Format23SafeForms, SecondWriteFindsTheQualifiedElement)
{
    // The lambda in write sets one field and returns the root node, so the loop can look at the
    // children without knowing the class. The name in element includes the prefix that prefixes
    // binds.
    struct Case {
        const char *what;
        QStringList prefixes;
        std::function<TXMLNode *(TXMLDocBody *, const QString &)> write;
        const char *element;
    };
    const QList<Case> cases = {
        {"RequestRepealWB", {"qp=RequestRepealWB"},
         [](TXMLDocBody *b, const QString &v) {
             b->Get_RequestRepealWB()->Set_ClientId(v);
             return b->Get_RequestRepealWB();
         },
         "qp:ClientId"},
        {"RequestRepealAWO", {"qp=RequestRepealAWO"},
         [](TXMLDocBody *b, const QString &v) {
             b->Get_RequestRepealAWO()->Set_AWORegId(v);
             return b->Get_RequestRepealAWO();
         },
         "qp:AWORegId"},
        {"QueryBarcode", {"bk=QueryBarcode"},
         [](TXMLDocBody *b, const QString &v) {
             b->Get_QueryBarcode()->Set_Date(v);
             return b->Get_QueryBarcode();
         },
         "bk:Date"},
        {"ActFixBarCode", {"awr=ActFixBarCode"},
         [](TXMLDocBody *b, const QString &v) {
             b->Get_ActFixBarCode()->Set_Identity(v);
             return b->Get_ActFixBarCode();
         },
         "awr:Identity"},
        {"ActUnFixBarCode", {"awr=ActUnFixBarCode"},
         [](TXMLDocBody *b, const QString &v) {
             b->Get_ActUnFixBarCode()->Set_Identity(v);
             return b->Get_ActUnFixBarCode();
         },
         "awr:Identity"},
        {"ActWriteOff_v2", {"awr=ActWriteOff_v2"},
         [](TXMLDocBody *b, const QString &v) {
             b->Get_ActWriteOff_v2()->Set_Identity(v);
             return b->Get_ActWriteOff_v2();
         },
         "awr:Identity"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TXMLDocument doc;
        // A fresh template per case is needed because awr is bound to three different schemas in
        // this table.
        TXMLDocBody *body = Body(doc, Template(c.prefixes));
        c.write(body, QStringLiteral("first"));
        TXMLNode *root = c.write(body, QStringLiteral("second"));
        // Exactly one child may remain after two writes. If the setter missed the element from the
        // first write it would append another, and the list would hold qp:ClientId twice.
        EXPECT_EQ(childNames(root), QStringList({QLatin1String(c.element)}));
        EXPECT_EQ(root->Child(0)->Text(), QStringLiteral("second"));
    }
}

// The shop charge-on act is typed by namespace, so a sender's other prefix
// reads (it used to raise the interface-cast error); the Form 1 marks of a
// format-2 write-off act are typed in the block's own namespace.
TEST(Format23SafeForms, TypedByNamespaceNotByPrefix)
{
    TXMLDocument doc;
    // The sender's prefixes are a for the act and p for the product fields. The chain of getters
    // crosses from one namespace to the other at AlcCode, which lies in ProductRef_v2 inside a
    // Product element of the act's own schema.
    TXMLActChargeOnShopType_v2_ains2 *act = received(doc, v2test::Envelope(
        QStringLiteral(" xmlns:a=\"%1\" xmlns:p=\"%2\"").arg(v2test::Ns("ActChargeOnShop_v2"), v2test::Ns("ProductRef_v2")),
        QStringLiteral("<ns:ActChargeOnShop_v2><a:Header><a:Number>7</a:Number></a:Header><a:Content><a:Position>"
                       "<a:Product><p:AlcCode>015</p:AlcCode></a:Product></a:Position></a:Content></ns:ActChargeOnShop_v2>")))
                                                ->Get_ActChargeOnShop_v2();
    EXPECT_EQ(act->Get_Header()->Get_Number(), QStringLiteral("7"));
    EXPECT_EQ(act->Get_Content()->Get_Position(0)->Get_Product()->Get_AlcCode(), QStringLiteral("015"));

    TXMLDocument wo;
    // Within one InformF1 block RegId belongs to ProductRef_v2, while MarkInfo and its Type belong
    // to ActWriteOff_v2. The class has to find both, so a lookup confined to a single namespace
    // would lose either FA-1 or 131.
    const QString text = v2test::Envelope(
        QStringLiteral(" xmlns:awr=\"%1\" xmlns:pref=\"%2\"").arg(v2test::Ns("ActWriteOff_v2"), v2test::Ns("ProductRef_v2")),
        QStringLiteral("<ns:ActWriteOff_v2><awr:Content><awr:Position><awr:InformF1F2><awr:InformF1><pref:RegId>FA-1</pref:RegId>"
                       "<awr:MarkInfo><awr:Type>131</awr:Type></awr:MarkInfo></awr:InformF1></awr:InformF1F2></awr:Position>"
                       "</awr:Content></ns:ActWriteOff_v2>"));
    TXMLInformF1Type_pref2 *f1 =
        received(wo, text)->Get_ActWriteOff_v2()->Get_Content()->Get_Position(0)->Get_InformF1F2()->Get_InformF1();
    EXPECT_EQ(f1->Get_RegId(), QStringLiteral("FA-1"));
    EXPECT_EQ(f1->Get_MarkInfo()->Get_Type(), QStringLiteral("131"));
    EXPECT_EQ(wo.XML(), text);
}

// The box tree is built in CommonV3 and read back from there, as well as
// from TTNSingle_v3 where real waybills put it.
TEST(Format23SafeForms, BoxTreeBuiltInCommonV3)
{
    TXMLDocument doc;
    // Both schemas are declared in the template, so TTNSingle_v3 is available too and the choice
    // of ce for the box tree is made by the binding.
    TXMLPositionType_wb3 *p =
        Body(doc, Template({"wb=TTNSingle_v3", "ce=CommonV3"}))->Get_WayBill_v3()->Get_Content()->Add();
    TXMLBoxtreeType_wb3 *tree = p->Get_boxInfo()->Add();
    tree->Set_boxnum(QStringLiteral("P1"));
    tree->Get_bl()->Add()->Set_boxnum(QStringLiteral("B1"));
    const QString text = doc.XML();
    // The expected text fixes the nesting as well as the prefix. Indentation grows by two spaces a
    // level, from 12 before boxtree to 16 before the inner boxnum, so a change of the serializer's
    // layout or of the template's depth needs a change here.
    EXPECT_TRUE(text.contains(QStringLiteral("<ce:boxInfo>\n            <ce:boxtree>\n              <ce:boxnum>P1</ce:boxnum>\n"
                                             "              <ce:bl>\n                <ce:boxnum>B1</ce:boxnum>")))
        << text.toStdString();
    // The built text is loaded into a second document as a received one, so the values come from
    // parsing and not from nodes left over from building.
    TXMLDocument back;
    TXMLBoxtreeType_wb3 *read =
        received(back, text)->Get_WayBill_v3()->Get_Content()->Get_Position(0)->Get_boxInfo()->Get_boxtree(0);
    EXPECT_EQ(read->Get_boxnum(), QStringLiteral("P1"));
    EXPECT_EQ(read->Get_bl()->Get_Item(0)->Get_boxnum(), QStringLiteral("B1"));
    EXPECT_EQ(back.XML(), text);
}

// A received document with a document type declaration and entities is
// refused before any binding reads it.
TEST(Format23SafeForms, EntitiesAreRefused)
{
    const QString text = fixture("replyrests_mini.xml");
    // The entity reference takes the place of the value FA-1, so the field read below would show
    // whether it was expanded.
    const QString hostile = QStringLiteral("<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n")
                            + QString(text).replace(QStringLiteral("FA-1"), QStringLiteral("&x;"));
    TXMLDocument doc;
    bool refused = false;
    // Load and read share one try block, so an EXMLError from either counts as a refusal. If
    // nothing is thrown, the field has to read as empty; a value with content leaves refused false
    // and the test fails.
    try {
        doc.LoadFromXML(hostile, TXMLDocKind::Received);
        const QString value = GetDocuments(&doc)->Get_Document()->Get_ReplyRests_Mini()->Get_Products()->Get_StockPosition(0)->Get_Inform1RegId();
        EXPECT_FALSE(value.contains(QStringLiteral("root:"))) << value.toStdString();
        refused = value.isEmpty();
    } catch (const EXMLError &) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

// Bound-only roots: each writer appends its element in the root's
// namespace and reads back; integer fields are typed.
TEST(Format23SafeForms, BoundOnlyRoots)
{
    TXMLDocument doc;
    // No extra prefixes are passed, so the elements checked below are expected under ns, the
    // prefix of the envelope.
    TXMLDocBody *body = Body(doc, Template({}));
    TXMLRequestRepealACO_rraco *aco = body->Get_RequestRepealACO();
    f1test::ExpectSetThenGet(aco, {F1_TEXT(aco, ClientId, "ns:ClientId"), F1_TEXT(aco, RequestNumber, "ns:RequestNumber"),
                                   F1_TEXT(aco, RequestDate, "ns:RequestDate"), F1_TEXT(aco, ACORegId, "ns:ACORegId")});
    TXMLStepType_wbhr2 *step = body->Get_TTNHistoryF2Reg()->Get_Content()->Add()->Get_HistF2()->Add();
    step->Set_lev(3);
    EXPECT_EQ(step->Get_lev(), 3);
    f1test::ExpectSetThenGet(step, {F1_TEXT(step, Form2, "ns:Form2"), F1_TEXT(step, parentForm2, "ns:parentForm2"),
                                    F1_TEXT(step, Shipper, "ns:Shipper"), F1_TEXT(step, Consignee, "ns:Consignee"),
                                    F1_TEXT(step, WBRegId, "ns:WBRegId"), F1_TEXT(step, amount, "ns:amount")});
    EXPECT_EQ(step->NodeName(), QStringLiteral("ns:step"));
    TXMLReplyWOCheque_rwoc *cheque = body->Get_ReplyWriteOffCheque();
    // An integer getter differs from a text getter on an absent element: it throws, because there
    // is no number to return, where a text field gives an empty string.
    EXPECT_THROW(cheque->Get_WriteOffCh(), EXMLError);   // empty: not an integer
    cheque->Set_ReturnCh(-2);
    EXPECT_EQ(cheque->Get_ReturnCh(), -2);
    TXMLAscpNav_ascp *nav = body->Get_AscpNav();
    nav->Get_DataLevelGauge()->Add()->Set_Number(1);
    // The gauge numbered 0 is inserted in front of the one numbered 1, so index 0 must give 0. Had
    // Insert appended, it would give 1.
    nav->Get_DataLevelGauge()->Insert(0)->Set_Number(0);
    EXPECT_EQ(nav->Get_DataLevelGauge()->Get_LevelGauge(0)->Get_Number(), 0);
    TXMLClientTransportType_wbhcn4 *transport = body->Get_CarrierNotice_v4()->Get_Header()->Get_ClientTransport();
    // The result is dropped on purpose of the check below: in a built document the getter alone
    // creates the Car element. The child list shows it first, before Railway, although no field of
    // it was written.
    transport->Get_Car();
    transport->Get_Railway()->Set_RailwayNumber(QStringLiteral("R-1"));
    EXPECT_EQ(childNames(transport), QStringList({"ns:Car", "ns:Railway"}));
    TXMLRequestAddSSPPositionType_raddp *product = body->Get_RequestAddProducts()->Get_Content();
    product->Set_Unpacked_Flag(1);
    f1test::ExpectSetThenGet(product, {F1_TEXT(product, PERCENT_ALC, "ns:PERCENT_ALC"), F1_TEXT(product, FRAPID, "ns:FRAPID")});
    // From here to the Asiiu line each statement takes a path through another root. They have no
    // checks of their own beyond the product text and the xmllint run at the end, which must
    // report no errors for the combined document.
    body->Get_RequestAddFProducer()->Get_Content()->Get_TS()->Get_address()->Set_Country(QStringLiteral("276"));
    body->Get_RepProducedProduct_v3()->Get_Content()->Add()->Get_MarkInfo()->Add(QStringLiteral("M"));
    body->Get_RepImportedProduct_v3()->Get_Header()->Get_Supplier()->Get_FO();
    body->Get_ReplyParentHistForm2()->Get_ParentHist()->Add()->Set_lev(1);
    body->Get_ReplyHistoryShop()->Get_History()->Add()->Set_RegForm2(QStringLiteral("FB-1"));
    body->Get_RepInformF1Reg()->Get_Header()->Get_Client();
    body->Get_ActInventoryInformF2Reg()->Get_Content()->Add()->Get_InformF2()->Add()->Get_MarkInfo()->Set_Type(QStringLiteral("131"));
    body->Get_CarrierNotice()->Get_Content()->Add()->Get_Product()->Set_AlcCode(QStringLiteral("015"));
    body->Get_Asiiu()->Get_Data()->Add()->Get_Product()->Set_AlcCode(QStringLiteral("015"));
    // AlcCode has to appear under ns like its parent Product, since no product prefix was passed
    // to the template.
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("<ns:Product>\n            <ns:AlcCode>015</ns:AlcCode>")))
        << doc.XML().toStdString();
    EXPECT_EQ(kit::XmllintErrors(doc.XML().toUtf8()), QString());
}

// The mark-code list: items in no namespace beside the prefixed list, in
// the order appended and inserted; a Form 2 block gains its item where pref
// is declared; Consignee of the unanswered-waybills reply in any namespace.
TEST(Format23SafeForms, ListItemsAndBlocks)
{
    TXMLDocument doc;
    TXMLDocBody *body = Body(doc, Template({"awr=ActWriteOffShop_v2", "pref=ProductRef_v2", "wb=TTNSingle_v2"}));
    TXMLMarkCodeInfoType_ce *codes = body->Get_ActWriteOffShop_v2()->Get_Content()->Add()->Get_MarkCodeInfo();
    for (const char *code : {"A", "B", "C"})
        codes->Add(QString::fromLatin1(code));
    // Insert puts the item before the one now at that index, so A, B, C becomes A, D, B, C.
    codes->Insert(1, QStringLiteral("D"));
    QStringList read;
    for (int i = 0; i < codes->Count(); ++i)
        read << codes->Get_MarkCode(i);
    EXPECT_EQ(read, QStringList({"A", "D", "B", "C"}));
    EXPECT_EQ(codes->NodeName(), QStringLiteral("awr:MarkCodeInfo"));
    for (int i = 0; i < codes->ChildCount(); ++i) {
        // The list itself is awr:MarkCodeInfo, but its items carry neither the prefix nor its
        // namespace. Both are checked, since a bare name alone would not show which namespace the
        // item is in.
        EXPECT_EQ(codes->Child(i)->NodeName(), QStringLiteral("MarkCode"));
        EXPECT_EQ(codes->Child(i)->NamespaceURI(), QString());
    }
    // The getter creates the item in the built document. Its name takes pref, which the template
    // binds to ProductRef_v2, and a field that was not set reads as empty.
    TXMLInformF2TypeItem_pref2 *item = body->Get_WayBill_v2()->Get_Content()->Add()->Get_InformF2()->Get_InformF2Item();
    EXPECT_EQ(item->NodeName(), QStringLiteral("pref:InformF2Item"));
    EXPECT_EQ(item->Get_F2RegId(), QString());
    EXPECT_EQ(kit::XmllintErrors(doc.XML().toUtf8()), QString());

    TXMLDocument reply;
    const QString text = v2test::Envelope(QStringLiteral(" xmlns:o=\"urn:other\""),
                                          QStringLiteral("<ns:ReplyNoAnswerTTN><o:Consignee>030000000003</o:Consignee>"
                                                         "</ns:ReplyNoAnswerTTN>"));
    TXMLNoAnswerTTN_nattn *r = received(reply, text)->Get_ReplyNoAnswerTTN();
    // Consignee is found although it lies in urn:other, unlike the parts in the first test, which
    // read as empty outside their schema. The absent date and list give an empty string and a
    // count of 0, and the text stays as loaded.
    EXPECT_EQ(r->Get_Consignee(), QStringLiteral("030000000003"));
    EXPECT_EQ(r->Get_ReplyDate(), QString());
    EXPECT_EQ(r->Get_ttnlist()->Count(), 0);
    EXPECT_EQ(reply.XML(), text);
}
