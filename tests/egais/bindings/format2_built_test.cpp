/*
 * Builds format-2 documents through the typed bindings and checks the text that comes out. A
 * document starts as an envelope loaded as Built with the owner's FSRAR_ID set. The body then
 * hands out a typed root, and the Get_, Set_ and Add calls fill it. The bindings are plain
 * pointers obtained from the TXMLDocument, which is declared first in its scope and outlives them.
 * Filling has to be complete before doc.XML() is passed to ExpectBuilt, which compares it with a
 * golden file and looks up the schema of chosen elements. Several setters are called twice on
 * purpose, to show that a repeat finds the existing element instead of adding one.
 */
#include "format23_test_headers.h"
#include "format23_testkit.h"

#include <QList>
#include <gtest/gtest.h>

using namespace f23test;
using f1test::childNames;

namespace {

// Fills one organisation with fixed details; only the id differs between callers. It serves the
// shipper and consignee directly and the producer through fillProduct. A template used with it has
// to declare oref at the root, because ExpectBuilt rejects namespace declarations further down.
void fillUL(TXMLULType_oref2 *ul, const char *id)
{
    ul->Set_ClientRegId(QString::fromLatin1(id));
    ul->Set_FullName(QStringLiteral("ООО «Ромашка»"));
    ul->Set_INN(QStringLiteral("7700000000"));
    ul->Set_KPP(QStringLiteral("770001001"));
    ul->Get_address()->Set_Country(QStringLiteral("643"));
    ul->Get_address()->Set_description(QStringLiteral("Москва"));
}

// Writes the same product on every call, so two positions filled here differ only in what the test
// sets beside it. The producer goes through fillUL, so the template needs oref as well as pref. A
// changed value here alters the waybill, charge-on, shop charge-on and shop write-off golden files
// together.
void fillProduct(TXMLProductInfo_v2_pref2 *p)
{
    p->Set_Type(QStringLiteral("АП"));
    p->Set_FullName(QStringLiteral("Водка «Тест»"));
    p->Set_AlcCode(QStringLiteral("0150320000003"));
    p->Set_Capacity(QStringLiteral("0.5000"));
    p->Set_UnitType(QStringLiteral("Packed"));
    p->Set_AlcVolume(QStringLiteral("40.000"));
    p->Set_ProductVCode(QStringLiteral("200"));
    fillUL(p->Get_Producer()->Get_UL(), "010000000002");
}

// The two marks differ in the last character only (L and M), so a comparison that gets the order
// or the index wrong still fails.
const QString mark1 = QStringLiteral("22N00001XOPB7XRZ6M2480A70208004004045X0BUQGKHBRPYOKNWBGAPIJ2RU0TLL");
const QString mark2 = QStringLiteral("22N00001XOPB7XRZ6M2480A70208004004045X0BUQGKHBRPYOKNWBGAPIJ2RU0TLM");

}

// The widest format-2 document here: one header with two organisations and transport, then two
// positions, spread over the wb, oref and pref schemas.
TEST(Format2Built, WayBill)
{
    TXMLDocument doc;
    TXMLDocBody *body = Body(doc, Template({"oref=ClientRef_v2", "pref=ProductRef_v2", "wb=TTNSingle_v2"}));
    TXMLWayBillType_v2_wb2 *wb = body->Get_WayBill_v2();
    // The two Identity values differ in their last digit, so the golden text also shows which of
    // the writes stands.
    wb->Set_Identity(QStringLiteral("{0D2C6A0E-4F3B-4C55-9A57-3B9D3E0D1A01}"));
    wb->Set_Identity(QStringLiteral("{0D2C6A0E-4F3B-4C55-9A57-3B9D3E0D1A02}"));   // found again: one element
    TXMLHeader_wb2 *h = wb->Get_Header();
    h->Set_NUMBER(QStringLiteral("17"));
    h->Set_Date(QStringLiteral("2024-03-05"));
    // Takes the value back through the getter, so Set_Date has to run first; the shipping date
    // becomes 2024-03-05 too, and a getter that fails to find the element would show in the golden
    // text.
    h->Set_ShippingDate(h->Get_Date());
    h->Set_Type(QStringLiteral("WBInvoiceFromMe"));
    h->Set_Note(QStringLiteral("Накладная"));
    fillUL(h->Get_Shipper()->Get_UL(), "030000000001");
    fillUL(h->Get_Consignee()->Get_UL(), "030000000003");
    h->Get_Transport()->Set_TRAN_LOADPOINT(QStringLiteral("Склад"));
    h->Get_Transport()->Set_TRAN_UNLOADPOINT(QStringLiteral("Магазин"));
    // Counts from 1 because i goes into the document: the first position gets Identity 1 and
    // registration ids ending in 1, the second gets 2. The ids append i to a fixed run of zeros,
    // so a two-digit i would make them longer.
    for (int i = 1; i <= 2; ++i) {
        TXMLPositionType_wb2 *p = wb->Get_Content()->Add();
        fillProduct(p->Get_Product());
        p->Set_Identity(QString::number(i));
        p->Set_Price(QStringLiteral("350.5"));
        p->Set_Quantity(QStringLiteral("12"));
        // The first form's id is set directly on InformF1, while the second form's sits one level
        // deeper, in an InformF2Item.
        p->Get_InformF1()->Set_RegId(QStringLiteral("FA-00000000000%1").arg(i));
        p->Get_InformF2()->Get_InformF2Item()->Set_F2RegId(QStringLiteral("FB-00000000000%1").arg(i));
    }
    const QString text = doc.XML();
    // Lists direct children only, so a second wb:Identity from the repeated setter, or parts out
    // of order, would fail here before the golden file is consulted.
    EXPECT_EQ(childNames(wb), QStringList({"wb:Identity", "wb:Header", "wb:Content"}));
    // A wrapper and its contents can lie in different schemas: wb:Product belongs to the
    // waybill's, but the AlcCode inside it to ProductRef_v2.
    ExpectBuilt(text, "format2_waybill.xml",
                {{"wb:Identity", "TTNSingle_v2"}, {"wb:Header", "TTNSingle_v2"}, {"wb:NUMBER", "TTNSingle_v2"},
                 {"oref:UL", "ClientRef_v2"}, {"wb:Product", "TTNSingle_v2"}, {"pref:AlcCode", "ProductRef_v2"},
                 {"pref:RegId", "ProductRef_v2"}, {"pref:InformF2Item", "ProductRef_v2"}, {"pref:F2RegId", "ProductRef_v2"}});
}

// An act is built twice, without and with positions. The nullptr asks for an envelope with no
// Version, and oref and pref are bound to the schemas without the _v2 suffix.
TEST(Format2Built, WayBillAct)
{
    struct Case {
        const char *accept;
        bool content;
    };
    for (const Case c : {Case{"Accepted", false}, Case{"Differences", true}}) {
        SCOPED_TRACE(c.accept);
        TXMLDocument doc;
        TXMLDocBody *body = Body(doc, Template({"oref=ClientRef", "pref=ProductRef", "wa=ActTTNSingle_v2", "xs"}, nullptr));
        TXMLWayBillActType_v2_wa2 *act = body->Get_WayBillAct_v2();
        TXMLHeader_wa2 *h = act->Get_Header();
        h->Set_ACTNUMBER(QStringLiteral("18"));
        h->Set_ActDate(QStringLiteral("2024-03-06"));
        h->Set_WBRegId(QStringLiteral("TEST-TTN-0000000001"));
        h->Set_Note(QStringLiteral("Акт"));
        h->Set_IsAccept(QString::fromLatin1(c.accept));
        // Get_Content is reached only in the Differences case, so the Accepted act is expected to
        // have no wa:Content at all, not an empty one.
        if (c.content) {
            for (int i = 1; i <= 2; ++i) {
                TXMLPositionType_wa2 *p = act->Get_Content()->Add();
                p->Set_Identity(QString::number(i));
                p->Set_InformF2RegId(QStringLiteral("FB-00000000000%1").arg(i));
                // Position 1 gets 11 and position 2 gets 0, so the golden file also covers a zero
                // quantity, which must be written like any other value.
                p->Set_RealQuantity(i == 1 ? QStringLiteral("11") : QStringLiteral("0"));
            }
        }
        EXPECT_EQ(childNames(act), c.content ? QStringList({"wa:Header", "wa:Content"}) : QStringList({"wa:Header"}));
        // One golden file serves this test, for the act with positions; the Accepted act is
        // checked by its child names alone.
        if (c.content)
            ExpectBuilt(doc.XML(), "format2_waybillact.xml",
                        {{"wa:Header", "ActTTNSingle_v2"}, {"wa:IsAccept", "ActTTNSingle_v2"}, {"wa:Position", "ActTTNSingle_v2"}});
    }
}

// Covers a structure whose containers lie in the act's own schema while the fields inside them lie
// in ActInventoryF1F2Info.
TEST(Format2Built, ChargeOnAct)
{
    TXMLDocument doc;
    TXMLDocBody *body = Body(doc, Template({"oref=ClientRef_v2", "pref=ProductRef_v2", "iab=ActInventoryF1F2Info",
                                            "ainp=ActChargeOn_v2", "ce=CommonEnum"}));
    TXMLActChargeOnType_v2_ainp2 *act = body->Get_ActChargeOn_v2();
    TXMLHeader_ainp2 *h = act->Get_Header();
    h->Set_Number(QStringLiteral("19"));
    h->Set_ActDate(QStringLiteral("2024-03-07"));
    h->Set_TypeChargeOn(QStringLiteral("Пересортица"));
    h->Set_ActWriteOff(QStringLiteral("TEST-WOF-0000000001"));
    h->Set_Note(QStringLiteral("Необходимо поставить товарные позиции на баланс"));
    TXMLActChargeOnPositionType_ainp2 *p = act->Get_Content()->Add();
    p->Set_Identity(QStringLiteral("1"));
    p->Set_Quantity(QStringLiteral("2.0000"));
    fillProduct(p->Get_Product());
    // The InformF1 element is in ainp but its fields are in iab. A setter that searched in the
    // parent's namespace would miss the Quantity already there and add another, which is why it is
    // set twice below.
    TXMLInformF1RegType_ *f1 = p->Get_InformF1F2()->Get_InformF1F2Reg()->Get_InformF1();
    f1->Set_Quantity(QStringLiteral("2.0000"));
    f1->Set_Quantity(QStringLiteral("2.0000"));   // found again in ActInventoryF1F2Info
    f1->Set_BottlingDate(QStringLiteral("2024-01-10"));
    f1->Set_TTNNumber(QStringLiteral("5"));
    f1->Set_TTNDate(QStringLiteral("2024-01-11"));
    f1->Set_EGAISFixNumber(QStringLiteral("FIX-1"));
    f1->Set_EGAISFixDate(QStringLiteral("2024-01-12"));
    p->Get_MarkCodeInfo()->Add(mark1);
    p->Get_MarkCodeInfo()->Add(mark2);
    EXPECT_EQ(f1->Get_Quantity(), QStringLiteral("2.0000"));
    ExpectBuilt(doc.XML(), "format2_chargeon.xml",
                {{"ainp:Header", "ActChargeOn_v2"}, {"ainp:InformF1", "ActChargeOn_v2"}, {"iab:Quantity", "ActInventoryF1F2Info"},
                 {"iab:EGAISFixDate", "ActInventoryF1F2Info"}, {"ainp:MarkCodeInfo", "ActChargeOn_v2"}});
    // The position has a Quantity of its own, set earlier; it must not appear under iab, or this
    // count would be 2.
    EXPECT_EQ(doc.XML().count(QStringLiteral("<iab:Quantity>")), 1);
    // The pattern has neither prefix nor attributes, so a mark written as ainp:MarkCode or with
    // its own xmlns would not be counted.
    EXPECT_EQ(doc.XML().count(QStringLiteral("<MarkCode>")), 2);
}

// Uses envelope version 2.0 and binds the ainp prefix to ActChargeOnShop_v2, where the previous
// test bound it to ActChargeOn_v2. The prefix alone therefore does not tell the schema, and
// ExpectBuilt compares the namespace URI.
TEST(Format2Built, ShopChargeOnAct)
{
    TXMLDocument doc;
    TXMLDocBody *body = Body(doc, Template({"oref=ClientRef_v2", "pref=ProductRef_v2", "ainp=ActChargeOnShop_v2", "ce=CommonEnum"}, "2.0"));
    TXMLActChargeOnShopType_v2_ains2 *act = body->Get_ActChargeOnShop_v2();
    act->Set_Identity(QStringLiteral("20"));
    TXMLHeader_ains2 *h = act->Get_Header();
    h->Set_Number(QStringLiteral("20"));
    h->Set_ActDate(QStringLiteral("2024-03-08"));
    h->Set_TypeChargeOn(QStringLiteral("Пересортица"));
    h->Set_ActWriteOff(QStringLiteral("TEST-WOF-0000000002"));
    h->Set_Note(QStringLiteral("Необходимо поставить товарные позиции на баланс"));
    TXMLActChargeOnShopPositionType_ains2 *p = act->Get_Content()->Add();
    p->Set_Identity(QStringLiteral("1"));
    p->Set_Quantity(QStringLiteral("3.0000"));
    fillProduct(p->Get_Product());
    ExpectBuilt(doc.XML(), "format2_chargeonshop.xml",
                {{"ainp:Identity", "ActChargeOnShop_v2"}, {"ainp:Header", "ActChargeOnShop_v2"}, {"ainp:Product", "ActChargeOnShop_v2"}});
}

// Covers a shop write-off whose position carries a sale sum and marks, and reads the marks back by
// index.
TEST(Format2Built, ShopWriteOffAct)
{
    TXMLDocument doc;
    TXMLDocBody *body = Body(doc, Template({"pref=ProductRef_v2", "oref=ClientRef_v2", "awr=ActWriteOffShop_v2", "ce=CommonEnum"}));
    TXMLActWriteOffShopType_v2_awrs2 *act = body->Get_ActWriteOffShop_v2();
    act->Set_Identity(QStringLiteral("21"));
    TXMLHeader_awrs2 *h = act->Get_Header();
    h->Set_ActNumber(QStringLiteral("21"));
    h->Set_ActDate(QStringLiteral("2024-03-09"));
    h->Set_TypeWriteOff(QStringLiteral("Реализация"));
    h->Set_Note(QStringLiteral("Продажа"));
    TXMLActWriteOffShopPositionType_awrs2 *p = act->Get_Content()->Add();
    p->Set_Identity(QStringLiteral("1"));
    p->Set_Quantity(QStringLiteral("1"));
    p->Set_SumSale(QStringLiteral("499.9"));
    fillProduct(p->Get_Product());
    p->Get_MarkCodeInfo()->Add(mark1);
    p->Get_MarkCodeInfo()->Add(mark2);
    // Stops the test if a mark is lost, so that the indexed read below never asks for an entry
    // that is not there.
    ASSERT_EQ(p->Get_MarkCodeInfo()->Count(), 2);
    // Indexes start at 0, so 1 is the mark added second.
    EXPECT_EQ(p->Get_MarkCodeInfo()->Get_MarkCode(1), mark2);
    ExpectBuilt(doc.XML(), "format2_writeoffshop.xml",
                {{"awr:Identity", "ActWriteOffShop_v2"}, {"awr:ActNumber", "ActWriteOffShop_v2"},
                 {"awr:MarkCodeInfo", "ActWriteOffShop_v2"}, {"pref:AlcCode", "ProductRef_v2"}});
}

// Both transfer directions have the same shape under different prefixes and schemas, so one filler
// serves both and each has its own golden file.
TEST(Format2Built, Transfers)
{
    struct Case {
        const char *prefix;
        const char *schema;
        const char *golden;
    };
    for (const Case c : {Case{"tts", "TransferToShop", "format2_transfertoshop.xml"},
                         Case{"tfs", "TransferFromShop", "format2_transferfromshop.xml"}}) {
        SCOPED_TRACE(c.schema);
        TXMLDocument doc;
        // Calls envelope directly because Template would put xsi first, which this list does not
        // have. The owner's id then has to be set by hand, as Body does.
        doc.LoadFromXML(f1test::envelope({"ns=WB_DOC_SINGLE_01", "xs", "c=Common", "pref=ProductRef_v2",
                                          QStringLiteral("%1=%2").arg(QLatin1String(c.prefix), QLatin1String(c.schema))}),
                        TXMLDocKind::Built);
        TXMLDocuments *docs = GetDocuments(&doc);
        docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
        // Generic because the two root types are only required to share method names; the compiler
        // checks each one separately.
        const auto fill = [](auto *root, bool withNote) {
            root->Set_Identity(QStringLiteral("22"));
            root->Set_Identity(QStringLiteral("22"));
            auto *h = root->Get_Header();
            h->Set_TransferNumber(QStringLiteral("22"));
            h->Set_TransferDate(QStringLiteral("2024-03-10"));
            if (withNote)
                h->Set_Note(QStringLiteral("Перемещение"));
            for (int i = 1; i <= 2; ++i) {
                auto *p = root->Get_Content()->Add();
                p->Set_Identity(QString::number(i));
                p->Set_Quantity(QStringLiteral("4"));
                p->Set_ProductCode(QStringLiteral("0150320000003"));
                // F2RegId is set directly on InformF2 here, without the InformF2Item level that
                // the waybill has.
                p->Get_InformF2()->Set_F2RegId(QStringLiteral("FB-00000000000%1").arg(i));
            }
        };
        const QString p = QLatin1String(c.prefix);
        if (p == QLatin1String("tts"))
            fill(docs->Get_Document()->Get_TransferToShop(), true);
        else
            fill(docs->Get_Document()->Get_TransferFromShop(), true);
        const QString text = doc.XML();
        // Matching the value along with the tag keeps the positions out of the count: their
        // identities are 1 and 2, so only the root's 22 matches, once despite two writes.
        EXPECT_EQ(text.count(QStringLiteral("<%1:Identity>22").arg(p)), 1);
        // InSchema keeps bare pointers, so the composed names, such as tts:Identity, need owners
        // that live until ExpectBuilt returns.
        const QByteArray id = (p + QLatin1String(":Identity")).toLatin1(), header = (p + QLatin1String(":Header")).toLatin1(),
                         number = (p + QLatin1String(":TransferNumber")).toLatin1(),
                         position = (p + QLatin1String(":Position")).toLatin1();
        ExpectBuilt(text, c.golden,
                    {{id.constData(), c.schema}, {header.constData(), c.schema}, {number.constData(), c.schema},
                     {position.constData(), c.schema}, {"pref:F2RegId", "ProductRef_v2"}});
    }
}

// Groups the small documents, each in its own scope with a fresh TXMLDocument, so nothing built in
// one can reach the next.
TEST(Format2Built, VersionNoticeBarcodeQueryAndRepeals)
{
    {
        TXMLDocument doc;
        TXMLInfoVersionTTN_wbfu *info = Body(doc, Template({"qp=InfoVersionTTN"}))->Get_InfoVersionTTN();
        info->Set_ClientId(QStringLiteral("030000000001"));
        info->Set_WBTypeUsed(QStringLiteral("WayBill_v4"));
        info->Set_WBTypeUsed(QStringLiteral("WayBill_v4"));
        EXPECT_EQ(info->Get_WBTypeUsed(), QStringLiteral("WayBill_v4"));
        ExpectBuilt(doc.XML(), "format2_infoversionttn.xml", {{"qp:ClientId", "InfoVersionTTN"}, {"qp:WBTypeUsed", "InfoVersionTTN"}});
    }
    {
        TXMLDocument doc;
        TXMLQueryBarcode_qbc *q = Body(doc, Template({"bk=QueryBarcode", "ce=CommonEnum"}))->Get_QueryBarcode();
        q->Set_QueryNumber(QStringLiteral("23"));
        q->Set_QueryNumber(QStringLiteral("23"));
        q->Set_Date(QStringLiteral("2024-03-11T10:11:12"));
        TXMLMarkType_qbc *m = q->Get_Marks()->Add();
        m->Set_Identity(QStringLiteral("1"));
        m->Set_Type(QStringLiteral("131"));
        m->Set_Rank(QStringLiteral("100"));
        m->Set_Number(QStringLiteral("123456789"));
        EXPECT_EQ(q->Get_QueryNumber(), QStringLiteral("23"));
        ExpectBuilt(doc.XML(), "format2_querybarcode.xml",
                    {{"bk:QueryNumber", "QueryBarcode"}, {"bk:Date", "QueryBarcode"}, {"bk:Marks", "QueryBarcode"},
                     {"bk:Mark", "QueryBarcode"}, {"bk:Number", "QueryBarcode"}});
        // Includes the opening bracket and full name, so neither the closing tag nor the mark's
        // bk:Number is counted.
        EXPECT_EQ(doc.XML().count(QStringLiteral("<bk:QueryNumber>")), 1);
    }
    struct Repeal {
        const char *schema;
        const char *golden;
    };
    // Both requests use the qp prefix and share their first fields; the schema and the last field
    // tell them apart.
    for (const Repeal r : {Repeal{"RequestRepealWB", "format2_requestrepealwb.xml"}, Repeal{"RequestRepealAWO", "format2_requestrepealawo.xml"}}) {
        SCOPED_TRACE(r.schema);
        TXMLDocument doc;
        TXMLDocBody *body = Body(doc, Template({QStringLiteral("qp=%1").arg(QLatin1String(r.schema))}));
        const auto fill = [](auto *q) {
            q->Set_ClientId(QStringLiteral("030000000001"));
            q->Set_ClientId(QStringLiteral("030000000001"));
            q->Set_RequestNumber(QStringLiteral("24"));
            q->Set_RequestDate(QStringLiteral("2024-03-12T09:00:00"));
            EXPECT_EQ(q->Get_ClientId(), QStringLiteral("030000000001"));
        };
        // Holds either request type through TXMLNode, so the child check after the branches is
        // written once.
        TXMLNode *root;
        if (QLatin1String(r.schema) == QLatin1String("RequestRepealWB")) {
            TXMLRequestRepealWB_rrwb *q = body->Get_RequestRepealWB();
            fill(q);
            // Set after fill, so the registration id is written after the shared fields.
            q->Set_WBRegId(QStringLiteral("TEST-TTN-0000000001"));
            root = q;
        } else {
            TXMLRequestRepealAWO_rrawo *q = body->Get_RequestRepealAWO();
            fill(q);
            q->Set_AWORegId(QStringLiteral("TEST-WOF-0000000001"));
            root = q;
        }
        // ClientId, RequestNumber, RequestDate and the registration id make 4; a duplicate from
        // the repeated ClientId would make 5.
        EXPECT_EQ(f1test::childNames(root).size(), 4);
        const char *last = QLatin1String(r.schema) == QLatin1String("RequestRepealWB") ? "qp:WBRegId" : "qp:AWORegId";
        ExpectBuilt(doc.XML(), r.golden, {{"qp:ClientId", r.schema}, {"qp:RequestDate", r.schema}, {last, r.schema}});
    }
    {
        TXMLDocument doc;
        TXMLConfirmRepealWB_crwb *c = Body(doc, Template({"wt=ConfirmRepealWB"}))->Get_ConfirmRepealWB();
        TXMLHeader_crwb *h = c->Get_Header();
        // A second Get_Header must return the same object, not a new header, so that h stays the
        // one in use.
        EXPECT_EQ(c->Get_Header(), h);
        h->Set_IsConfirm(QStringLiteral("Accepted"));
        h->Set_ConfirmDate(QStringLiteral("2024-03-13"));
        h->Set_ConfirmNumber(QStringLiteral("25"));
        h->Set_WBRegId(QStringLiteral("TEST-TTN-0000000001"));
        h->Set_WBRegId(QStringLiteral("TEST-TTN-0000000001"));
        // Sees only the header itself. A duplicate WBRegId inside it would be caught by the golden
        // file instead.
        EXPECT_EQ(childNames(c), QStringList({"wt:Header"}));
        ExpectBuilt(doc.XML(), "format2_confirmrepealwb.xml", {{"wt:Header", "ConfirmRepealWB"}, {"wt:IsConfirm", "ConfirmRepealWB"}});
    }
}
