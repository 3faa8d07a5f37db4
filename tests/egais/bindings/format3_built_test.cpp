/*
 * Builds waybills, waybill acts, write-off acts and mark fixing acts through typed XML nodes and
 * checks the text they produce. Each test gets a body from a prefix template, fills it through
 * setters and getters, then hands the text to ExpectBuilt with a golden file name and pairs of
 * element and schema. Elements come out in the order the code first touches them, so the order of
 * calls is part of what is tested. The waybill and the write-off act are also loaded back as
 * received documents and read through the same classes.
 */
#include "format23_test_headers.h"
#include "format23_testkit.h"

#include <QList>
#include <gtest/gtest.h>

using namespace f23test;
using f1test::childNames;

namespace {

// The two marks share their first 21 characters and differ after that, so a swapped order or a cut
// to the common part shows up when they are compared.
const QString mark1 = QStringLiteral("236303393456791018001T8ZIAKN6KGQFJQXBKMHBVGPAVHI");
const QString mark2 = QStringLiteral("236303393456791018001QWERTYUIOPASDFGHJKLZXCVBNMQA");

// Callers choose the id alone; name, INN, KPP and address come out the same for all of them. The
// id goes through fromLatin1, so it must not hold characters beyond Latin-1.
void fillUL(TXMLULType_oref2 *ul, const char *id)
{
    ul->Set_ClientRegId(QString::fromLatin1(id));
    ul->Set_FullName(QStringLiteral("ООО «Ромашка»"));
    ul->Set_INN(QStringLiteral("7700000000"));
    ul->Set_KPP(QStringLiteral("770001001"));
    ul->Get_address()->Set_Country(QStringLiteral("643"));
    ul->Get_address()->Set_description(QStringLiteral("Москва"));
}

}

TEST(Format3Built, WayBill)
{
    TXMLDocument doc;
    TXMLDocBody *body = Body(doc, Template({"oref=ClientRef_v2", "pref=ProductRef_v2", "wb=TTNSingle_v3", "ce=CommonV3"}));
    TXMLWayBillType_v3_wb3 *wb = body->Get_WayBill_v3();
    wb->Set_Identity(QStringLiteral("{5B0F2C1D-0000-4000-8000-000000000001}"));
    // Setting the same value again must find the first element and not append a second one. If it
    // did append, the childNames check further down would list wb:Identity twice.
    wb->Set_Identity(QStringLiteral("{5B0F2C1D-0000-4000-8000-000000000001}"));
    TXMLHeader_wb3 *h = wb->Get_Header();
    h->Set_NUMBER(QStringLiteral("31"));
    h->Set_Date(QStringLiteral("2024-04-01"));
    h->Set_ShippingDate(h->Get_Date());
    h->Set_Type(QStringLiteral("WBInvoiceFromMe"));
    h->Set_Note(QStringLiteral("Накладная"));
    fillUL(h->Get_Shipper()->Get_UL(), "030000000001");
    fillUL(h->Get_Consignee()->Get_UL(), "030000000003");
    h->Get_Transport()->Set_TRAN_LOADPOINT(QStringLiteral("Склад"));
    h->Get_Transport()->Set_TRAN_UNLOADPOINT(QStringLiteral("Магазин"));
    // One inner list per position. The first has two marks and the second none, which gives
    // quantities 2 + 1 = 3 and 0 + 1 = 1 and the ids FB-000000000001 and FB-000000000002.
    const QList<QStringList> rows = {{mark1, mark2}, {}};
    for (int i = 0; i < rows.size(); ++i) {
        TXMLPositionType_wb3 *p = wb->Get_Content()->Add();
        TXMLProductInfo_v2_pref2 *product = p->Get_Product();
        product->Set_FullName(QStringLiteral("Вино «Тест»"));
        product->Set_AlcCode(QStringLiteral("0300000000000000001"));
        fillUL(product->Get_Producer()->Get_UL(), "010000000002");
        p->Set_Identity(QString::number(i + 1));
        p->Set_Price(QStringLiteral("600"));
        p->Set_Quantity(QString::number(rows[i].size() + 1));
        p->Set_FARegId(QStringLiteral("FA-00000000000%1").arg(i + 1));
        p->Get_InformF2()->Set_F2RegId(QStringLiteral("FB-00000000000%1").arg(i + 1));
        // In a built document a getter adds the element it does not find, so calling Get_MarkInfo
        // for a position without marks would leave an empty ce:MarkInfo in the text.
        if (!rows[i].isEmpty()) {
            // Add on the mark info makes one box, and the box's amclist takes the marks. Both
            // marks of the row therefore share box 0.
            TXMLAMCforDocType_cev *amc = p->Get_InformF2()->Get_MarkInfo()->Add()->Get_amclist();
            for (const QString &m : rows[i])
                amc->Add(m);
        }
    }
    const QString text = doc.XML();
    EXPECT_EQ(childNames(wb), QStringList({"wb:Identity", "wb:Header", "wb:Content"}));
    ExpectBuilt(text, "format3_waybill.xml",
                {{"wb:Identity", "TTNSingle_v3"}, {"wb:Header", "TTNSingle_v3"}, {"wb:InformF2", "TTNSingle_v3"},
                 {"wb:FARegId", "TTNSingle_v3"}, {"ce:F2RegId", "CommonV3"}, {"ce:MarkInfo", "CommonV3"},
                 {"ce:boxpos", "CommonV3"}, {"ce:amclist", "CommonV3"}, {"ce:amc", "CommonV3"}, {"pref:AlcCode", "ProductRef_v2"}});

    // Read back as received: a position's marks box by box.
    TXMLDocument received;
    received.LoadFromXML(text, TXMLDocKind::Received);
    TXMLContent_wb3 *content = GetDocuments(&received)->Get_Document()->Get_WayBill_v3()->Get_Content();
    ASSERT_EQ(content->Count(), 2);
    TXMLMarkInfoTypeBC_cev *boxes = content->Get_Position(0)->Get_InformF2()->Get_MarkInfo();
    ASSERT_EQ(boxes->Count(), 1);
    // Indexes start at zero, so mark 1 of box 0 is the second one added, which shows that the
    // order survived the round trip.
    EXPECT_EQ(boxes->Get_boxpos(0)->Get_amclist()->Get_amc(1), mark2);
    // This position has no mark info in the text, yet the getter still returns an object, and it
    // counts zero boxes.
    EXPECT_EQ(content->Get_Position(1)->Get_InformF2()->Get_MarkInfo()->Count(), 0);
    EXPECT_EQ(content->Get_Position(1)->Get_InformF2()->Get_F2RegId(), QStringLiteral("FB-000000000002"));
    // Must stay after the reads above: it shows that asking a received document for an absent
    // element did not add one.
    EXPECT_EQ(received.XML(), text);
}

TEST(Format3Built, WayBillAct)
{
    struct Case {
        const char *accept;
        bool content;
    };
    // The rejected act gets no positions and the act with differences does, so the cases cover a
    // header alone and a header with content. A new document per turn keeps the second case free
    // of the first one's elements.
    for (const Case c : {Case{"Rejected", false}, Case{"Differences", true}}) {
        SCOPED_TRACE(c.accept);
        TXMLDocument doc;
        TXMLWayBillActType_v3_wa3 *act = Body(doc, Template({"wa=ActTTNSingle_v3", "ce=CommonV3"}))->Get_WayBillAct_v3();
        TXMLHeader_wa3 *h = act->Get_Header();
        h->Set_ACTNUMBER(QStringLiteral("32"));
        h->Set_ActDate(QStringLiteral("2024-04-02"));
        h->Set_WBRegId(QStringLiteral("TEST-TTN-0000000002"));
        h->Set_Note(QStringLiteral("Акт"));
        h->Set_Note(h->Get_Note() + QStringLiteral(" расхождений"));
        h->Set_IsAccept(QString::fromLatin1(c.accept));
        if (c.content) {
            TXMLPositionType_wa3 *p = act->Get_Content()->Add();
            p->Set_Identity(QStringLiteral("1"));
            p->Set_InformF2RegId(QStringLiteral("FB-000000000001"));
            p->Set_RealQuantity(QStringLiteral("1"));
            // Marks hang directly under the position's mark info here; there is no box level as in
            // the waybill.
            p->Get_MarkInfo()->Add(mark1);
            TXMLPositionType_wa3 *q = act->Get_Content()->Add();
            q->Set_Identity(QStringLiteral("2"));
            q->Set_InformF2RegId(QStringLiteral("FB-000000000002"));
            // A real quantity of zero is written out as a value. The position has no marks, and
            // its mark info is left untouched so that no empty element appears.
            q->Set_RealQuantity(QStringLiteral("0"));
        }
        EXPECT_EQ(childNames(act), c.content ? QStringList({"wa:Header", "wa:Content"}) : QStringList({"wa:Header"}));
        if (c.content)
            ExpectBuilt(doc.XML(), "format3_waybillact.xml",
                        {{"wa:Header", "ActTTNSingle_v3"}, {"wa:MarkInfo", "ActTTNSingle_v3"}, {"ce:amc", "CommonV3"}});
    }
}

TEST(Format3Built, WriteOffAct)
{
    TXMLDocument doc;
    TXMLActWriteOffType_v3_awr3 *act =
        Body(doc, Template({"pref=ProductRef_v2", "awr=ActWriteOff_v3", "ce=CommonV3"}))->Get_ActWriteOff_v3();
    act->Set_Identity(QStringLiteral("33"));
    act->Set_Identity(QStringLiteral("33"));   // found again in ActWriteOff_v3
    EXPECT_EQ(act->Get_Identity(), QStringLiteral("33"));
    TXMLHeader_awr3 *h = act->Get_Header();
    h->Set_ActNumber(QStringLiteral("33"));
    h->Set_ActDate(QStringLiteral("2024-04-03"));
    h->Set_TypeWriteOff(QStringLiteral("Реализация"));
    TXMLActWriteOffPositionType_awr3 *p = act->Get_Content()->Add();
    p->Set_Identity(QStringLiteral("1"));
    p->Set_Quantity(QStringLiteral("2"));
    p->Set_SumSale(QStringLiteral("1200"));
    // The F2 id belongs to ProductRef_v2 here and is written under pref, while the waybill's F2 id
    // belongs to CommonV3 and is written under ce.
    p->Get_InformF1F2()->Get_InformF2()->Set_F2RegId(QStringLiteral("FB-000000000001"));
    p->Get_MarkCodeInfo()->Add(mark1);
    p->Get_MarkCodeInfo()->Add(mark2);
    TXMLActWriteOffPositionType_awr3 *q = act->Get_Content()->Add();
    q->Set_Identity(QStringLiteral("2"));
    q->Set_Quantity(QStringLiteral("1"));
    q->Get_InformF1F2()->Get_InformF2()->Set_F2RegId(QStringLiteral("FB-000000000002"));
    EXPECT_EQ(childNames(h), QStringList({"awr:ActNumber", "awr:ActDate", "awr:TypeWriteOff"}));
    EXPECT_EQ(childNames(act), QStringList({"awr:Identity", "awr:Header", "awr:Content"}));
    ExpectBuilt(doc.XML(), "format3_writeoff.xml",
                {{"awr:Identity", "ActWriteOff_v3"}, {"awr:InformF1F2", "ActWriteOff_v3"}, {"pref:F2RegId", "ProductRef_v2"},
                 {"awr:MarkCodeInfo", "ActWriteOff_v3"}, {"ce:amc", "CommonV3"}});

    TXMLDocument received;
    received.LoadFromXML(doc.XML(), TXMLDocKind::Received);
    TXMLActWriteOffType_v3_awr3 *r = GetDocuments(&received)->Get_Document()->Get_ActWriteOff_v3();
    EXPECT_EQ(r->Get_Identity(), QStringLiteral("33"));
    TXMLAMCforDocType_cev *marks = r->Get_Content()->Get_Position(0)->Get_MarkCodeInfo();
    ASSERT_EQ(marks->Count(), 2);
    EXPECT_EQ(marks->Get_amc(0), mark1);
    EXPECT_EQ(r->Get_Content()->Get_Position(1)->Get_InformF1F2()->Get_InformF2()->Get_F2RegId(), QStringLiteral("FB-000000000002"));
}

TEST(Format3Built, MarkFixingActs)
{
    struct Case {
        const char *schema;
        const char *golden;
    };
    for (const Case c : {Case{"ActFixBarCode", "format3_actfixbarcode.xml"}, Case{"ActUnFixBarCode", "format3_actunfixbarcode.xml"}}) {
        SCOPED_TRACE(c.schema);
        TXMLDocument doc;
        // The awr prefix is bound to the schema of the current case, so both acts use the same
        // element names in different namespaces.
        TXMLDocBody *body = Body(doc, Template({"pref=ProductRef_v2", QStringLiteral("awr=%1").arg(QLatin1String(c.schema)), "ce=CommonV3"}));
        // A generic lambda because the two acts are different classes with the same accessors; it
        // is compiled once for each.
        const auto fill = [](auto *act) {
            act->Set_Identity(QStringLiteral("34"));
            act->Set_Identity(QStringLiteral("34"));
            EXPECT_EQ(act->Get_Identity(), QStringLiteral("34"));
            act->Get_Header()->Set_Number(QStringLiteral("34"));
            act->Get_Header()->Set_ActDate(QStringLiteral("2024-04-04"));
            // Rows 1 and 3 go, row 2 (no quantity) is skipped.
            for (int row : {1, 3}) {
                auto *p = act->Get_Content()->Add();
                p->Set_Identity(QString::number(row));
                p->Set_Inform2RegId(QStringLiteral("FB-00000000000%1").arg(row));
                if (row == 1) {
                    p->Get_MarkInfo()->Add(mark1);
                    p->Get_MarkInfo()->Add(mark2);
                }
            }
            return f1test::childNames(act);
        };
        // The conditional evaluates just the chosen side, so the getter of the other act is not
        // called and adds no root to the document.
        const QStringList names = QLatin1String(c.schema) == QLatin1String("ActFixBarCode") ? fill(body->Get_ActFixBarCode())
                                                                                            : fill(body->Get_ActUnFixBarCode());
        EXPECT_EQ(names, QStringList({"awr:Identity", "awr:Header", "awr:Content"}));
        ExpectBuilt(doc.XML(), c.golden,
                    {{"awr:Identity", c.schema}, {"awr:Number", c.schema}, {"awr:Inform2RegId", c.schema},
                     {"awr:MarkInfo", c.schema}, {"ce:amc", "CommonV3"}});
    }
}
