/*
 * Runs a table of received documents through their typed bindings and compares the values read
 * with expected strings. Every row pairs a fixture file with a lambda that walks from the document
 * body to chosen fields, and with the list those fields should give. The test loads a fixture
 * twice, first as written and then with its prefixes renamed, so a binding that found elements by
 * prefix instead of by namespace would fail the second pass. After the read the document must
 * serialize to exactly the text that was loaded, which shows that the getters added no elements.
 */
#include "format23_test_headers.h"
#include "kit/files.h"
#include "v2_fixture.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The path is joined from string literals at compile time, so MIRVALT_SOURCE_DIR has to expand to
// a literal and not to an expression.
QString fixture(const char *name)
{
    const QByteArray bytes =
        kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/%1").arg(QLatin1String(name)));
    // An empty result is reported with the fixture's name, but the check does not stop the
    // function: the expanded text still goes back to the caller.
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return v2test::Expand(QString::fromUtf8(bytes));
}

// The same text with every prefix the sender used replaced by another one.
QString otherPrefixes(const QString &text)
{
    // Matches a prefix right after < or </, so element names change while text such as
    // 2024-03-05T10:00:00 keeps its colons. With the x added, <wb:Header> becomes <xwb:Header> and
    // xmlns:wb= becomes xmlns:xwb=. Both replacements are needed: a tag renamed without its
    // declaration would have an unbound prefix.
    static const QRegularExpression tag(QStringLiteral("(</?)(\\w+):"));
    static const QRegularExpression decl(QStringLiteral("xmlns:(\\w+)="));
    QString out = text;
    out.replace(tag, QStringLiteral("\\1x\\2:"));
    out.replace(decl, QStringLiteral("xmlns:x\\1="));
    return out;
}

// Flattens an amc list into one string, such as M1,M2, so that a whole list takes a single place
// in the expected values. An empty list gives an empty string.
QString marks(TXMLAMCforDocType_cev *list)
{
    QStringList out;
    for (int i = 0; i < list->Count(); ++i)
        out << list->Get_amc(i);
    return out.join(QLatin1Char(','));
}

// Does the same for the list type that holds MarkCode items. The item getters of the two list
// types have different names, so one helper cannot serve both.
QString markCodes(TXMLMarkCodeInfoType_ce *list)
{
    QStringList out;
    for (int i = 0; i < list->Count(); ++i)
        out << list->Get_MarkCode(i);
    return out.join(QLatin1Char(','));
}

using Read = std::function<QStringList(TXMLDocBody *)>;

// The entries of expected must stand in the order in which read returns its values, because both
// lists are joined and compared as one string. Counts are listed as decimal text beside the field
// values.
struct ReadCase {
    const char *fixture;
    Read read;
    QStringList expected;
};

// The table is built on the first call and handed out by reference afterwards. Its lambdas capture
// nothing, so a row depends on the body pointer it is given and can be moved or removed without
// touching the others.
const std::vector<ReadCase> &cases()
{
    static const std::vector<ReadCase> table = {
        {"waybill_v2.xml",
         [](TXMLDocBody *b) {
             // The getter chains have no null checks and position 0 is taken without looking at
             // the count, so the fixture needs at least one position. Price and quantity are
             // compared as text: 350.5 must not come back as 350.50.
             TXMLWayBillType_v2_wb2 *wb = b->Get_WayBill_v2();
             TXMLHeader_wb2 *h = wb->Get_Header();
             TXMLPositionType_wb2 *p = wb->Get_Content()->Get_Position(0);
             return QStringList{h->Get_NUMBER(), h->Get_Date(), h->Get_Shipper()->Get_UL()->Get_ClientRegId(),
                                h->Get_Consignee()->Get_UL()->Get_ClientRegId(), h->Get_Transport()->Get_TRAN_LOADPOINT(),
                                h->Get_Transport()->Get_TRAN_UNLOADPOINT(), QString::number(wb->Get_Content()->Count()),
                                p->Get_Product()->Get_AlcCode(), p->Get_Identity(), p->Get_Price(), p->Get_Quantity(),
                                p->Get_InformF1()->Get_RegId(), p->Get_InformF2()->Get_InformF2Item()->Get_F2RegId()};
         },
         {"17", "2024-03-05", "030000000001", "030000000003", "Склад", "Магазин", "1", "0150320000003", "1", "350.5", "12",
          "FA-1", "FB-1"}},
        {"waybillact_v2.xml",
         [](TXMLDocBody *b) {
             TXMLWayBillActType_v2_wa2 *a = b->Get_WayBillAct_v2();
             TXMLHeader_wa2 *h = a->Get_Header();
             return QStringList{h->Get_IsAccept(), h->Get_ACTNUMBER(), h->Get_ActDate(), h->Get_WBRegId(), h->Get_Note(),
                                QString::number(a->Get_Content()->Count()), a->Get_Content()->Get_Position(0)->Get_RealQuantity()};
         },
         {"Differences", "18", "2024-03-06", "TTN-1", "Акт", "1", "11"}},
        {"ttninformf2reg.xml",
         [](TXMLDocBody *b) {
             TXMLWayBillInformF2RegType_wbr2 *r = b->Get_TTNInformF2Reg();
             TXMLHeader_wbr2 *h = r->Get_Header();
             TXMLContent_wbr2 *c = r->Get_Content();
             // Reads the Form 2 id of both positions to show that the index selects the element:
             // position 0 gives FB-1 and position 1 gives FB-2. A getter that ignored its index
             // would give FB-1 twice.
             return QStringList{h->Get_WBRegId(), h->Get_WBDate(), h->Get_WBNUMBER(), h->Get_Shipper()->Get_UL()->Get_ClientRegId(),
                                QString::number(c->Count()), c->Get_Position(0)->Get_Identity(),
                                c->Get_Position(0)->Get_InformF2RegId(), c->Get_Position(0)->Get_BottlingDate(),
                                c->Get_Position(1)->Get_InformF2RegId()};
         },
         {"TTN-1", "2024-03-05", "17", "030000000001", "2", "1", "FB-1", "2024-01-10", "FB-2"}},
        {"replynoanswerttn.xml",
         [](TXMLDocBody *b) {
             TXMLNoAnswerTTN_nattn *r = b->Get_ReplyNoAnswerTTN();
             // The length of the output follows the document: three leading values, then one entry
             // per list item, so the three items of the fixture make six entries. An entry packs
             // id, number and date, as in TTN-2/2/2024-03-02, which checks the order of the items
             // too.
             QStringList out{r->Get_Consignee(), r->Get_ReplyDate(), QString::number(r->Get_ttnlist()->Count())};
             for (int i = 0; i < r->Get_ttnlist()->Count(); ++i) {
                 TXMLNoAnswerType_nattn *n = r->Get_ttnlist()->Get_NoAnswer(i);
                 out << n->Get_WbRegID() + QLatin1Char('/') + n->Get_ttnNumber() + QLatin1Char('/') + n->Get_ttnDate();
             }
             return out;
         },
         {"030000000003", "2024-03-05T10:00:00", "3", "TTN-1/1/2024-03-01", "TTN-2/2/2024-03-02", "TTN-3/3/2024-03-03"}},
        {"replybarcode.xml",
         [](TXMLDocBody *b) {
             TXMLReplyBarcode_rbc *r = b->Get_ReplyBarcode();
             TXMLBarcodeType_rbc *m = r->Get_Marks()->Get_Mark(0);
             return QStringList{r->Get_QueryNumber(), QString::number(r->Get_Marks()->Count()), m->Get_Type(), m->Get_Rank(),
                                m->Get_Number(), m->Get_Barcode()};
         },
         {"23", "1", "131", "100", "123456789", "22N000"}},
        {"replyrestsshop_v2.xml",
         [](TXMLDocBody *b) {
             TXMLReplyRestsShop_v2_rsts2 *r = b->Get_ReplyRestsShop_v2();
             // Code and quantity of a position are joined, giving 0150320000003=5 and
             // 0150320000004=7, so a quantity taken from the neighbouring position shows up. The
             // codes start with 0 and have to stay text, since a conversion to a number would drop
             // that digit.
             QStringList out{r->Get_RestsDate(), QString::number(r->Get_Products()->Count())};
             for (int i = 0; i < r->Get_Products()->Count(); ++i)
                 out << r->Get_Products()->Get_ShopPosition(i)->Get_Product()->Get_AlcCode() + QLatin1Char('=')
                            + r->Get_Products()->Get_ShopPosition(i)->Get_Quantity();
             return out;
         },
         {"2024-03-05T10:00:00", "2", "0150320000003=5", "0150320000004=7"}},
        {"replyrests_mini.xml",
         [](TXMLDocBody *b) {
             TXMLReplyRests_Mini_rstm *r = b->Get_ReplyRests_Mini();
             TXMLStockPositionType_rstm *s = r->Get_Products()->Get_StockPosition(0);
             return QStringList{r->Get_RestsDate(), QString::number(r->Get_Products()->Count()), s->Get_Inform1RegId(),
                                s->Get_Inform2RegId(), s->Get_AlcCode(), s->Get_Quantity()};
         },
         {"2024-03-05T10:00:00", "1", "FA-1", "FB-1", "0150320000003", "5"}},
        {"replyrestsshop_mini.xml",
         [](TXMLDocBody *b) {
             TXMLReplyRestsShop_Mini_rstsm *r = b->Get_ReplyRestsShop_Mini();
             TXMLShopPositionType_rstsm *s = r->Get_Products()->Get_ShopPosition(0);
             return QStringList{r->Get_RestsDate(), QString::number(r->Get_Products()->Count()), s->Get_AlcCode(), s->Get_Quantity()};
         },
         {"2024-03-05T10:00:00", "1", "0150320000003", "5"}},
        {"actwriteoffshop_v2.xml",
         [](TXMLDocBody *b) {
             TXMLActWriteOffShopType_v2_awrs2 *a = b->Get_ActWriteOffShop_v2();
             TXMLHeader_awrs2 *h = a->Get_Header();
             TXMLActWriteOffShopPositionType_awrs2 *p = a->Get_Content()->Get_Position(0);
             return QStringList{a->Get_Identity(), h->Get_ActNumber(), h->Get_ActDate(), h->Get_TypeWriteOff(), h->Get_Note(),
                                QString::number(a->Get_Content()->Count()), p->Get_Quantity(), p->Get_Product()->Get_AlcCode(),
                                p->Get_SumSale(), markCodes(p->Get_MarkCodeInfo())};
         },
         {"21", "21", "2024-03-09", "Реализация", "Продажа", "1", "2", "0150320000003", "999.8", "M1,M2"}},
        {"actchargeon_v2.xml",
         [](TXMLDocBody *b) {
             TXMLActChargeOnType_v2_ainp2 *a = b->Get_ActChargeOn_v2();
             TXMLHeader_ainp2 *h = a->Get_Header();
             TXMLActChargeOnPositionType_ainp2 *p = a->Get_Content()->Get_Position(0);
             // The Form 1 block lies three levels below the position and has a Quantity of its own
             // beside the position's. Both are expected as 2.0000 with the trailing zeros, so the
             // getters have to return the source text and not a reformatted number.
             TXMLInformF1RegType_ *f1 = p->Get_InformF1F2()->Get_InformF1F2Reg()->Get_InformF1();
             return QStringList{h->Get_Number(), h->Get_ActDate(), h->Get_TypeChargeOn(), p->Get_Identity(), p->Get_Quantity(),
                                p->Get_Product()->Get_AlcCode(), f1->Get_Quantity(), f1->Get_BottlingDate(),
                                f1->Get_EGAISFixNumber(), markCodes(p->Get_MarkCodeInfo())};
         },
         {"19", "2024-03-07", "Пересортица", "1", "2.0000", "0150320000003", "2.0000", "2024-01-10", "FIX-1", "M1"}},
        {"actchargeonshop_v2.xml",
         [](TXMLDocBody *b) {
             TXMLActChargeOnShopType_v2_ains2 *a = b->Get_ActChargeOnShop_v2();
             TXMLHeader_ains2 *h = a->Get_Header();
             TXMLActChargeOnShopPositionType_ains2 *p = a->Get_Content()->Get_Position(0);
             return QStringList{a->Get_Identity(), h->Get_Number(), h->Get_TypeChargeOn(), h->Get_ActDate(), p->Get_Quantity(),
                                p->Get_Product()->Get_AlcCode()};
         },
         {"20", "20", "Пересортица", "2024-03-08", "3.0000", "0150320000003"}},
        {"transfertoshop.xml",
         [](TXMLDocBody *b) {
             TXMLTransferToShopType_tts *t = b->Get_TransferToShop();
             TXMLTransferToShopPositionType_tts *p = t->Get_Content()->Get_Position(0);
             return QStringList{t->Get_Identity(), t->Get_Header()->Get_TransferNumber(), t->Get_Header()->Get_TransferDate(),
                                t->Get_Header()->Get_Note(), p->Get_Quantity(), p->Get_ProductCode(), p->Get_InformF2()->Get_F2RegId()};
         },
         {"22", "22", "2024-03-10", "Перемещение", "4", "0150320000003", "FB-1"}},
        {"transferfromshop.xml",
         [](TXMLDocBody *b) {
             // Mirrors the row above field for field, with the same expected values, but goes
             // through another root getter and other classes. A change to one of the two bindings
             // is therefore not covered by the other's row.
             TXMLTransferFromShopType_tfs *t = b->Get_TransferFromShop();
             TXMLTransferFromShopPositionType_tfs *p = t->Get_Content()->Get_Position(0);
             return QStringList{t->Get_Identity(), t->Get_Header()->Get_TransferNumber(), t->Get_Header()->Get_TransferDate(),
                                t->Get_Header()->Get_Note(), p->Get_Quantity(), p->Get_ProductCode(), p->Get_InformF2()->Get_F2RegId()};
         },
         {"22", "22", "2024-03-10", "Перемещение", "4", "0150320000003", "FB-1"}},
        {"waybill_v3.xml",
         [](TXMLDocBody *b) {
             TXMLWayBillType_v3_wb3 *wb = b->Get_WayBill_v3();
             TXMLHeader_wb3 *h = wb->Get_Header();
             TXMLPositionType_wb3 *p = wb->Get_Content()->Get_Position(0);
             QStringList out{wb->Get_Identity(), h->Get_NUMBER(), h->Get_Date(), h->Get_Shipper()->Get_UL()->Get_ClientRegId(),
                             h->Get_Consignee()->Get_UL()->Get_ClientRegId(), h->Get_Transport()->Get_TRAN_LOADPOINT(),
                             h->Get_Transport()->Get_TRAN_UNLOADPOINT(), p->Get_Product()->Get_AlcCode(), p->Get_Identity(),
                             p->Get_Price(), p->Get_Quantity(), p->Get_FARegId(), p->Get_InformF2()->Get_F2RegId()};
             // Adds one entry per box, made of its number and its marks: the two boxes become
             // B1:M1,M2 and B2:M3. They follow the thirteen fixed values and stand before the tree
             // entries, so another box in the fixture would shift the end of the expected list.
             TXMLMarkInfoTypeBC_cev *boxes = p->Get_InformF2()->Get_MarkInfo();
             for (int i = 0; i < boxes->Count(); ++i)
                 out << boxes->Get_boxpos(i)->Get_boxnumber() + QLatin1Char(':') + marks(boxes->Get_boxpos(i)->Get_amclist());
             // The tree of boxes is read from the position itself, while the boxes above come from
             // its Form 2 block. Its one tree gives P1>B1,B2, the outer number and then its first
             // two items. Items 0 and 1 are taken without a count check, so the fixture has to
             // hold both.
             TXMLBoxInfo_wb3 *info = p->Get_boxInfo();
             out << QString::number(info->Count());
             TXMLBoxtreeType_wb3 *tree = info->Get_boxtree(0);
             out << tree->Get_boxnum() + QLatin1Char('>') + tree->Get_bl()->Get_Item(0)->Get_boxnum() + QLatin1Char(',')
                        + tree->Get_bl()->Get_Item(1)->Get_boxnum();
             return out;
         },
         {"WB-3", "31", "2024-04-01", "030000000001", "030000000003", "Склад", "Магазин", "0300000000000000001", "1", "600",
          "2", "FA-1", "FB-1", "B1:M1,M2", "B2:M3", "1", "P1>B1,B2"}},
        {"waybillact_v3.xml",
         [](TXMLDocBody *b) {
             TXMLWayBillActType_v3_wa3 *a = b->Get_WayBillAct_v3();
             TXMLHeader_wa3 *h = a->Get_Header();
             // The order differs from the waybillact_v2 row: here WBRegId comes first and IsAccept
             // second. Keep the expected list in step when copying lines between the two.
             return QStringList{h->Get_WBRegId(), h->Get_IsAccept(), h->Get_ACTNUMBER(), h->Get_ActDate(), h->Get_Note(),
                                marks(a->Get_Content()->Get_Position(0)->Get_MarkInfo())};
         },
         {"TTN-2", "Differences", "32", "2024-04-02", "Акт расхождений", "M1"}},
        {"ttnhistoryf2reg.xml", [](TXMLDocBody *b) { return QStringList{b->Get_TTNHistoryF2Reg()->Get_Header()->Get_WBRegId()}; },
         {"TTN-3"}},
        {"replyrestbcode.xml",
         [](TXMLDocBody *b) {
             TXMLReplyRestBCode_rsbc *r = b->Get_ReplyRestBCode();
             return QStringList{r->Get_RestsDate(), r->Get_Inform2RegId(), marks(r->Get_MarkInfo())};
         },
         {"2024-04-05T10:00:00", "FB-5", "M1,M2"}},
        {"actwriteoff_v3.xml",
         [](TXMLDocBody *b) {
             TXMLActWriteOffType_v3_awr3 *a = b->Get_ActWriteOff_v3();
             TXMLHeader_awr3 *h = a->Get_Header();
             TXMLActWriteOffPositionType_awr3 *p = a->Get_Content()->Get_Position(0);
             // Get_MarkCodeInfo returns an amc list in this class, so marks is the helper that
             // fits. The getter of the same name in the actwriteoffshop_v2 row returns the other
             // list type and goes through markCodes.
             return QStringList{a->Get_Identity(), h->Get_ActNumber(), h->Get_TypeWriteOff(), h->Get_Note(), h->Get_ActDate(),
                                QString::number(a->Get_Content()->Count()), p->Get_InformF1F2()->Get_InformF2()->Get_F2RegId(),
                                p->Get_Quantity(), p->Get_SumSale(), marks(p->Get_MarkCodeInfo())};
         },
         {"33", "33", "Реализация", "Продажа", "2024-04-03", "1", "FB-1", "2", "1200", "M1,M2"}},
        {"actfixbarcode.xml",
         [](TXMLDocBody *b) {
             TXMLActFixBarCode_afbc *a = b->Get_ActFixBarCode();
             TXMLHeader_afbc *h = a->Get_Header();
             TXMLActFixBarCodePositionType_afbc *p = a->Get_Content()->Get_Position(0);
             return QStringList{a->Get_Identity(), h->Get_Number(), h->Get_Note(), h->Get_ActDate(),
                                QString::number(a->Get_Content()->Count()), p->Get_Inform2RegId(), marks(p->Get_MarkInfo())};
         },
         {"34", "34", "Фиксация", "2024-04-04", "1", "FB-1", "M1,M2"}},
    };
    return table;
}

}

// Every received document reads the same under the template's prefixes and
// under others bound to the same namespaces, and its text stays as loaded.
TEST(Format23Received, SameValuesUnderAnyPrefixes)
{
    for (const ReadCase &c : cases()) {
        const QString original = fixture(c.fixture);
        for (const QString &text : {original, otherPrefixes(original)}) {
            SCOPED_TRACE(std::string(c.fixture) + (text == original ? " (template prefixes)" : " (other prefixes)"));
            // Keeps the second pass from being a copy of the first, since text without prefixes
            // would come out of otherPrefixes unchanged. Renaming again adds another x, from xwb
            // to xxwb, so the check holds for the renamed text as well. A failure here ends the
            // whole test and the later rows are not run.
            ASSERT_NE(text, otherPrefixes(text));
            // A new document per pass keeps the two readings independent. The lambda returns
            // strings and not nodes, so nothing it read is needed once doc goes out of scope.
            TXMLDocument doc;
            doc.LoadFromXML(text, TXMLDocKind::Received);
            // Joining puts the whole row into one failure message. An empty value stays visible,
            // as in a||b, and a missing or extra one changes the joined string too.
            EXPECT_EQ(c.read(GetDocuments(&doc)->Get_Document()).join(QLatin1Char('|')).toStdString(),
                      c.expected.join(QLatin1Char('|')).toStdString());
            // Has to come after the read, because that is when a getter could have added an
            // element.
            EXPECT_EQ(doc.XML(), text);
        }
    }
}
