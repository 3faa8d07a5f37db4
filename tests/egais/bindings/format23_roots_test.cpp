/*
 * Checks the registry that links document root names to binding classes, and the roots a document
 * body makes through it. The first test walks a table of names and classes, asks the registry
 * about each name, then has a fresh envelope produce that root and inspects its class and
 * qualified name. The second test covers different roots served by one class and shows that they
 * stay separate elements with separate values.
 */
#include "format1_testkit.h"
#include "format23_test_headers.h"

#include <gtest/gtest.h>
#include <string>

using namespace f1test;

namespace {

// Both members are plain C strings, so they are compared by content with EXPECT_STREQ and not by
// address.
struct RootCase {
    const char *root;
    const char *className;
};

// The root name is written once and turned into a string, while the class is given as a type. A
// misspelt class fails to compile; a misspelt root is found when the test runs.
#define ROOT(Name, Class) RootCase{#Name, Class::ClassName}

// Class names do not always follow root names: ReplyHistoryShop goes with
// TXMLReplyHistoryTransferShop_rhrs, and AsiiuSign shares the class of Asiiu. A root without a row
// here is not checked by the first test.
const RootCase roots[] = {
    ROOT(WayBill_v2, TXMLWayBillType_v2_wb2),
    ROOT(WayBillAct_v2, TXMLWayBillActType_v2_wa2),
    ROOT(ActChargeOn_v2, TXMLActChargeOnType_v2_ainp2),
    ROOT(ActInventoryInformF2Reg, TXMLActInventoryInformF2Reg_aint2),
    ROOT(TTNInformF2Reg, TXMLWayBillInformF2RegType_wbr2),
    ROOT(QueryFormF1, TXMLQueryFormF1F2_qf2),
    ROOT(QueryFormF2, TXMLQueryFormF1F2_qf2),
    ROOT(ActWriteOff_v2, TXMLActWriteOffType_v2_awr2),
    ROOT(TransferFromShop, TXMLTransferFromShopType_tfs),
    ROOT(TransferToShop, TXMLTransferToShopType_tts),
    ROOT(RepInformF1Reg, TXMLRepPIInformF1RegType_ripf1),
    ROOT(ReplyNoAnswerTTN, TXMLNoAnswerTTN_nattn),
    ROOT(ReplyRestsShop_v2, TXMLReplyRestsShop_v2_rsts2),
    ROOT(Asiiu, TXMLAsiiu_asiu),
    ROOT(AsiiuTime, TXMLAsiiuTime_asiut),
    ROOT(ActChargeOnShop_v2, TXMLActChargeOnShopType_v2_ains2),
    ROOT(ActWriteOffShop_v2, TXMLActWriteOffShopType_v2_awrs2),
    ROOT(InfoVersionTTN, TXMLInfoVersionTTN_wbfu),
    ROOT(QueryBarcode, TXMLQueryBarcode_qbc),
    ROOT(ReplyBarcode, TXMLReplyBarcode_rbc),
    ROOT(RequestRepealWB, TXMLRequestRepealWB_rrwb),
    ROOT(ConfirmRepealWB, TXMLConfirmRepealWB_crwb),
    ROOT(RequestRepealACO, TXMLRequestRepealACO_rraco),
    ROOT(RequestRepealAWO, TXMLRequestRepealAWO_rrawo),
    ROOT(ReplyRests_Mini, TXMLReplyRests_Mini_rstm),
    ROOT(ReplyRestsShop_Mini, TXMLReplyRestsShop_Mini_rstsm),
    ROOT(RequestAddFProducer, TXMLRequestAddFProducer_raddf),
    ROOT(RequestAddProducts, TXMLRequestAddProducts_raddp),
    ROOT(ReplyHistoryShop, TXMLReplyHistoryTransferShop_rhrs),
    ROOT(ReplyWriteOffCheque, TXMLReplyWOCheque_rwoc),
    ROOT(AscpNav, TXMLAscpNav_ascp),
    ROOT(AsiiuSign, TXMLAsiiu_asiu),
    ROOT(AsiiuTimeSign, TXMLAsiiuTime_asiut),
    ROOT(WayBill_v3, TXMLWayBillType_v3_wb3),
    ROOT(ActWriteOff_v3, TXMLActWriteOffType_v3_awr3),
    ROOT(WayBillAct_v3, TXMLWayBillActType_v3_wa3),
    ROOT(RepProducedProduct_v3, TXMLRepProducedType_v3_rpp3),
    ROOT(RepImportedProduct_v3, TXMLRepImportedType_v3_rpi3),
    ROOT(ReplyRestBCode, TXMLReplyRestBCode_rsbc),
    ROOT(ActFixBarCode, TXMLActFixBarCode_afbc),
    ROOT(ActUnFixBarCode, TXMLActUnFixBarCode_aufbc),
    ROOT(ReplyParentHistForm2, TXMLReplyParentHistForm2_rrhb2),
    ROOT(TTNHistoryF2Reg, TXMLTTNHistoryF2Reg_wbhr2),
    ROOT(CarrierNotice, TXMLCarrierNotice_wbhcn),
    ROOT(CarrierNotice_v4, TXMLCarrierNotice_v4_wbhcn4),
};

#undef ROOT

}

// Each root of the table is linked to the class the table names, and the
// envelope makes it of that class, in the envelope's namespace.
TEST(Format23Roots, EachRootIsLinkedToItsClass)
{
    for (const RootCase &c : roots) {
        SCOPED_TRACE(c.root);
        EXPECT_STREQ(TEgaisRootRegistry::ClassNameOf(c.root), c.className);
        EXPECT_NE(TEgaisRootRegistry::Find(c.root), nullptr);
        // A new document for each root, so that one made earlier in the loop cannot affect the
        // next.
        TXMLDocument doc;
        doc.LoadFromXML(envelope({"ns=WB_DOC_SINGLE_01"}), TXMLDocKind::Built);
        TXMLNode *root = GetDocuments(&doc)->Get_Document()->Root(QString::fromLatin1(c.root));
        EXPECT_STREQ(root->ClassInfo().className, c.className);
        // The envelope binds ns, so the row for WayBill_v2 has to give ns:WayBill_v2.
        EXPECT_EQ(root->NodeName().toStdString(), std::string("ns:") + c.root);
    }
}

// Twin roots share one class and each keeps its own values.
TEST(Format23Roots, TwinRootsShareOneClass)
{
    TXMLDocument doc;
    doc.LoadFromXML(envelope({"ns=WB_DOC_SINGLE_01"}), TXMLDocKind::Built);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    // Both twins are written before either is read. If they shared one element, FB-2 would
    // overwrite FA-1 and the first check below would fail.
    body->Get_QueryFormF1()->Set_FormRegId(QStringLiteral("FA-1"));
    body->Get_QueryFormF2()->Set_FormRegId(QStringLiteral("FB-2"));
    EXPECT_EQ(body->Get_QueryFormF1()->Get_FormRegId(), QStringLiteral("FA-1"));
    EXPECT_EQ(body->Get_QueryFormF2()->Get_FormRegId(), QStringLiteral("FB-2"));
    body->Get_Asiiu()->Get_Sensor()->Set_SensorNumber(QStringLiteral("S1"));
    body->Get_AsiiuSign()->Get_Sensor()->Set_SensorNumber(QStringLiteral("S2"));
    EXPECT_EQ(body->Get_AsiiuSign()->Get_Sensor()->Get_SensorNumber(), QStringLiteral("S2"));
    EXPECT_EQ(body->Get_Asiiu()->Get_Sensor()->Get_SensorNumber(), QStringLiteral("S1"));
    // Here the twins are told apart by count: one entry added under AsiiuTimeSign must leave the
    // list of AsiiuTime at 0.
    body->Get_AsiiuTimeSign()->Get_Data()->Add()->Set_ControlDate(QStringLiteral("2024-03-05"));
    EXPECT_EQ(body->Get_AsiiuTimeSign()->Get_Data()->Count(), 1);
    EXPECT_EQ(body->Get_AsiiuTime()->Get_Data()->Count(), 0);
}
