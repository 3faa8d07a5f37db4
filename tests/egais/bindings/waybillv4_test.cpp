/*
 * Checks the TTNSingle_v4 waybill bindings in both directions: building a document from a template
 * through setters, and reading a received one through getters. The two load kinds behave
 * differently: under TXMLDocKind::Built, touching an absent element such as the header adds it, so
 * call order becomes element order, while under TXMLDocKind::Received reading has to leave the
 * text as it was. GetDocuments gives the root, from which the tests descend through the waybill,
 * header and content to positions, marks and box trees. The helpers turn rows or text into
 * comparable strings, which are held against golden files, the stored fixture or literal values.
 */
#include "egais/bindings/ttnsingle_v4.h"
#include "format1_testkit.h"
#include "kit/files.h"
#include "kit/xmlgolden.h"
#include "plainxml.h"
#include "v2_fixture.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

using f1test::childNames;
using f1test::ns;

namespace {

// The outgoing waybill's template.
QString waybillTemplate()
{
    // Six prefixes are bound here, and the tests that count "xmlns" in built text rely on that
    // number. Adding or dropping an entry changes both those counts and the golden file.
    return f1test::envelope({"ns=WB_DOC_SINGLE_01", "xsi", "oref=ClientRef_v2", "pref=ProductRef_v2", "wb=TTNSingle_v4",
                             "ce=CommonV3"});
}

// One position's input. Numbers stay strings because they are written as given, so "350.5" is not
// reformatted on the way. An empty marks list means the position gets no MarkInfo element at all.
struct Row {
    QString identity, alcCode, price, quantity, formA, formB;
    QStringList marks;
};

// Fills one party of the waybill. The order of the setters is the order in which the children
// appear, and the first Get_address() call places the address after KPP. The id also becomes part
// of the full name, while KPP, country and region are the same for both parties.
void fillOrganisation(TXMLULType_oref2 *ul, const QString &id, const QString &inn, const QString &address)
{
    ul->Set_ClientRegId(id);
    ul->Set_FullName(QStringLiteral("ООО «Участник ") + id + QStringLiteral("»"));
    ul->Set_INN(inn);
    ul->Set_KPP(QStringLiteral("220001001"));
    ul->Get_address()->Set_Country(QStringLiteral("643"));
    ul->Get_address()->Set_RegionCode(QStringLiteral("22"));
    ul->Get_address()->Set_description(address);
}

// What the outgoing waybill's builder does, in its order.
QString buildWaybill(const QList<Row> &rows)
{
    // The objects reached through the getters are never deleted here, and none of them leaves the
    // function: the caller gets just the serialised text.
    TXMLDocument doc;
    doc.LoadFromXML(waybillTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLWayBillType_v4_wb4 *waybill = docs->Get_Document()->Get_WayBill_v4();
    waybill->Set_Identity(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    TXMLHeader_wb4 *header = waybill->Get_Header();
    header->Set_NUMBER(QStringLiteral("ТН-0042"));
    header->Set_Date(QStringLiteral("2024-02-29"));
    // Reads back the date set just before, so Set_Date has to come first. Both elements end up as
    // 2024-02-29.
    header->Set_ShippingDate(header->Get_Date());
    header->Set_Type(QStringLiteral("WBReturnFromMe"));
    header->Set_Note(QStringLiteral("Возврат поставщику"));
    const QString loadPoint = QStringLiteral("г. Бийск, ул. Ленина, 5");
    const QString unloadPoint = QStringLiteral("г. Барнаул, ул. Промышленная, 1");
    // Shipper, Consignee and Transport are first touched in this order, after the plain header
    // fields, and the order test expects the header's children in the same sequence.
    fillOrganisation(header->Get_Shipper()->Get_UL(), QStringLiteral("030000000001"), QStringLiteral("2200000002"), loadPoint);
    fillOrganisation(header->Get_Consignee()->Get_UL(), QStringLiteral("010000000001"), QStringLiteral("2200000001"), unloadPoint);
    TXMLTransportType_wb4 *transport = header->Get_Transport();
    transport->Set_ChangeOwnership(QStringLiteral("IsChange"));
    transport->Set_TRAN_TYPE(QStringLiteral("413"));
    transport->Set_TRANSPORT_TYPE(QStringLiteral("car"));
    transport->Set_TRANSPORT_REGNUMBER(QStringLiteral("А123ВС22"));
    transport->Set_TRAN_LOADPOINT(loadPoint);
    transport->Set_TRAN_UNLOADPOINT(unloadPoint);
    for (const Row &row : rows) {
        // Get_Product() is called before any setter of the position, which is why wb:Product
        // precedes wb:Identity in the result. InformF2 is first touched after FARegId and so comes
        // last.
        TXMLPositionType_wb4 *position = waybill->Get_Content()->Add();
        TXMLProductInfo_v2_pref2 *product = position->Get_Product();
        product->Set_FullName(QStringLiteral("Водка «Пшеничная»"));
        product->Set_AlcCode(row.alcCode);
        product->Set_Capacity(QStringLiteral("0.5000"));
        product->Set_UnitType(QStringLiteral("Packed"));
        position->Set_Identity(row.identity);
        position->Set_Price(row.price);
        position->Set_Quantity(row.quantity);
        position->Set_FARegId(row.formA);
        position->Get_InformF2()->Set_F2RegId(row.formB);
        // Without this guard, Get_MarkInfo() would be touched for a position without marks and
        // leave an element behind. With it, such a position's InformF2 holds F2RegId alone.
        if (!row.marks.isEmpty()) {
            // All marks of a row go into a single box entry. Its box number is never set, and the
            // test expects no ce:boxnumber element in the output.
            TXMLAMCforDocType_cev *amc = position->Get_InformF2()->Get_MarkInfo()->Add()->Get_amclist();
            for (const QString &mark : row.marks)
                amc->Add(mark);
        }
    }
    return doc.XML();
}

// Shared by the building and the receiving tests. The received fixture spreads them over two
// boxes, the first two in one and the third in the other, so changing a string here means changing
// the fixture and the golden files too.
const QStringList threeMarks = {QStringLiteral("236303393456791018001T8ZIAKN6KGQFJQXBKMHBVGPAVHI"),
                                QStringLiteral("236303393456791018001QWERTYUIOPASDFGHJKLZXCVBNMQA"),
                                QStringLiteral("236303393456791018001ZXCVBNMASDFGHJKLQWERTYUIOPZA")};

QString receivedFixture()
{
    // The macro has to expand to a string literal, since the path is formed by joining adjacent
    // literals at compile time.
    return QString::fromUtf8(kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/waybill_v4_received.xml")));
}

// Every value the exchange reads of a received waybill, marks and boxes too.
QStringList readAll(const QString &text)
{
    // Flattens the waybill into one list in a fixed order: 11 owner, waybill and header values,
    // then for each position six values, its mark boxes and its box trees. Two texts that differ
    // just in prefixes must give equal lists.
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&doc);
    TXMLWayBillType_v4_wb4 *w = docs->Get_Document()->Get_WayBill_v4();
    TXMLHeader_wb4 *h = w->Get_Header();
    TXMLTransportType_wb4 *t = h->Get_Transport();
    QStringList out = {docs->Get_Owner()->Get_FSRAR_ID(), w->Get_Identity(), h->Get_NUMBER(), h->Get_Base(), h->Get_Date(),
                       h->Get_ShippingDate(), t->Get_TRAN_LOADPOINT(), t->Get_TRAN_UNLOADPOINT(), t->Get_TRANSPORT_REGNUMBER(),
                       h->Get_Shipper()->Get_UL()->Get_INN(), h->Get_Consignee()->Get_UL()->Get_ClientRegId()};
    for (int i = 0; i < w->Get_Content()->Count(); ++i) {
        TXMLPositionType_wb4 *p = w->Get_Content()->Get_Position(i);
        out << p->Get_Product()->Get_AlcCode() << p->Get_Identity() << p->Get_Price() << p->Get_Quantity() << p->Get_FARegId()
            << p->Get_InformF2()->Get_F2RegId();
        TXMLMarkInfoTypeBC_cev *boxes = p->Get_InformF2()->Get_MarkInfo();
        for (int b = 0; b < boxes->Count(); ++b) {
            // The labels "box ", "tree " and "bl " keep the kinds of number apart, so a box number
            // read from the wrong branch cannot compare equal to the right one.
            out << QStringLiteral("box ") + boxes->Get_boxpos(b)->Get_boxnumber();
            for (int m = 0; m < boxes->Get_boxpos(b)->Get_amclist()->Count(); ++m)
                out << boxes->Get_boxpos(b)->Get_amclist()->Get_amc(m);
        }
        for (int b = 0; b < p->Get_boxInfo()->Count(); ++b) {
            TXMLBoxtype_cev *tree = p->Get_boxInfo()->Get_boxtree(b);
            out << QStringLiteral("tree ") + tree->Get_boxnum();
            // Walks two levels below the tree's root, which matches the depth of the fixture.
            // Boxes nested deeper would not enter the list.
            for (int l = 0; l < tree->Get_bl()->Count(); ++l) {
                out << QStringLiteral("bl ") + tree->Get_bl()->Get_Item(l)->Get_boxnum();
                for (int k = 0; k < tree->Get_bl()->Get_Item(l)->Get_bl()->Count(); ++k)
                    out << QStringLiteral("bl ") + tree->Get_bl()->Get_Item(l)->Get_bl()->Get_Item(k)->Get_boxnum();
            }
        }
    }
    // All the reads above, including those of absent marks and boxes, must not have added or
    // altered a node.
    EXPECT_EQ(doc.XML(), text);
    return out;
}

// The fixture with each prefix p renamed (to nothing: the default namespace).
QString renamed(QString text, const QList<std::pair<QString, QString>> &prefixes)
{
    // Plain text replacement of opening tags, closing tags and the declaration, applied pair by
    // pair. With {"a", "wb"}, "<a:Date>" becomes "<wb:Date>" and "xmlns:a=" becomes "xmlns:wb=";
    // with {"a", ""} they become "<Date>" and "xmlns=". As the pairs run in sequence on the same
    // text, a new name must not equal the old name of a later pair, or it would be renamed twice.
    // Prefixes on attributes are left alone.
    for (const auto &[from, to] : prefixes) {
        text.replace(QStringLiteral("<%1:").arg(from), to.isEmpty() ? QStringLiteral("<") : QStringLiteral("<%1:").arg(to));
        text.replace(QStringLiteral("</%1:").arg(from), to.isEmpty() ? QStringLiteral("</") : QStringLiteral("</%1:").arg(to));
        text.replace(QStringLiteral("xmlns:%1=").arg(from), to.isEmpty() ? QStringLiteral("xmlns=") : QStringLiteral("xmlns:%1=").arg(to));
    }
    return text;
}

}

// Builds two positions, one with three marks and one with none, then checks the text as a whole,
// the namespace of its elements and finally the order of its children.
TEST(WayBillV4, BuiltInTheBuildersOrder)
{
    const QString text = buildWaybill({{QStringLiteral("1"), QStringLiteral("0300000000000000001"), QStringLiteral("350.5"),
                                        QStringLiteral("3"), QStringLiteral("FA-000000000000001"), QStringLiteral("FB-000000000000001"),
                                        threeMarks},
                                       {QStringLiteral("3"), QStringLiteral("0300000000000000002"), QStringLiteral("99.9"),
                                        QStringLiteral("1.5"), QStringLiteral("FA-000000000000002"), QStringLiteral("FB-000000000000002"),
                                        {}}});
    const QByteArray bytes = text.toUtf8();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/waybill_v4.xml"), bytes);
    EXPECT_EQ(kit::XmllintErrors(bytes), QString());

    const QString common = ns("CommonV3"), ttn = ns("TTNSingle_v4");
    // The list has one entry per element found, so these comparisons check the number of elements
    // as well as their namespace. wb:Identity occurs three times: once for the waybill and once
    // for each of the two positions.
    EXPECT_EQ(plainxml::NamespacesOf(bytes, "ce:amc"), QStringList({common, common, common}));
    EXPECT_EQ(plainxml::NamespacesOf(bytes, "ce:F2RegId"), QStringList({common, common}));
    EXPECT_EQ(plainxml::NamespacesOf(bytes, "wb:Position"), QStringList({ttn, ttn}));
    EXPECT_EQ(plainxml::NamespacesOf(bytes, "wb:Identity"), QStringList({ttn, ttn, ttn}));
    EXPECT_EQ(plainxml::NamespacesOf(bytes, "ns:WayBill_v4"), QStringList({ns("WB_DOC_SINGLE_01")}));
    EXPECT_EQ(plainxml::NamespacesOf(bytes, "ce:boxnumber"), QStringList());
    EXPECT_EQ(text.count(QStringLiteral("xmlns:ce=")), 1 + 3);   // the template's, and each mark's own
    EXPECT_EQ(text.count(QStringLiteral("xmlns")), 6 + 3);

    // The order of first touch.
    TXMLDocument doc;
    // Reloaded as received, so that the getters used for the checks cannot add elements and
    // disturb the order being checked. The last comparison of the test confirms it.
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLWayBillType_v4_wb4 *w = GetDocuments(&doc)->Get_Document()->Get_WayBill_v4();
    EXPECT_EQ(childNames(w), QStringList({"wb:Identity", "wb:Header", "wb:Content"}));
    EXPECT_EQ(childNames(w->Get_Header()), QStringList({"wb:NUMBER", "wb:Date", "wb:ShippingDate", "wb:Type", "wb:Note",
                                                         "wb:Shipper", "wb:Consignee", "wb:Transport"}));
    EXPECT_EQ(childNames(w->Get_Header()->Get_Transport()),
              QStringList({"wb:ChangeOwnership", "wb:TRAN_TYPE", "wb:TRANSPORT_TYPE", "wb:TRANSPORT_REGNUMBER", "wb:TRAN_LOADPOINT",
                           "wb:TRAN_UNLOADPOINT"}));
    TXMLPositionType_wb4 *first = w->Get_Content()->Get_Position(0);
    EXPECT_EQ(childNames(first), QStringList({"wb:Product", "wb:Identity", "wb:Price", "wb:Quantity", "wb:FARegId", "wb:InformF2"}));
    // InformF2 itself is a wb element, but its children belong to CommonV3 and carry the ce
    // prefix.
    EXPECT_EQ(childNames(first->Get_InformF2()), QStringList({"ce:F2RegId", "ce:MarkInfo"}));
    EXPECT_EQ(childNames(w->Get_Content()->Get_Position(1)->Get_InformF2()), QStringList({"ce:F2RegId"}));
    EXPECT_EQ(first->Get_InformF2()->Get_MarkInfo()->Get_boxpos(0)->Get_amclist()->Get_amc(2), threeMarks[2]);
    EXPECT_EQ(doc.XML(), text);
}

// Reads a stored waybill whose prefixes differ from the template's, the waybill's own elements
// using "a" instead of "wb". The getters have to find elements by namespace and not by the prefix
// they would write.
TEST(WayBillV4, ReceivedUnderTheSendersPrefixes)
{
    const QString text = receivedFixture();
    ASSERT_FALSE(text.isEmpty());
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&doc);
    EXPECT_EQ(docs->Get_Owner()->Get_FSRAR_ID(), QStringLiteral("030000000002"));
    TXMLWayBillType_v4_wb4 *w = docs->Get_Document()->Get_WayBill_v4();
    EXPECT_EQ(w->Get_Identity(), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    TXMLHeader_wb4 *h = w->Get_Header();
    // VarField1 and TRAN_COMPANY are expected as empty strings: reading a property without a value
    // is not an error.
    EXPECT_EQ(QStringList({h->Get_NUMBER(), h->Get_Base(), h->Get_Date(), h->Get_Type(), h->Get_Note(), h->Get_VarField1(),
                           h->Get_Transport()->Get_TRAN_LOADPOINT(), h->Get_Transport()->Get_TRAN_UNLOADPOINT(),
                           h->Get_Transport()->Get_TRANSPORT_REGNUMBER(), h->Get_Transport()->Get_TRAN_COMPANY()}),
              QStringList({"ТН-0042", "Договор 7", "2024-02-29", "WBInvoiceFromMe", "Возврат поставщику", "",
                           "г. Барнаул, ул. Промышленная, 1", "г. Бийск, ул. Ленина, 5", "А123ВС22", ""}));
    EXPECT_EQ(h->Get_Shipper()->Get_UL()->Get_address()->Get_RegionCode(), QStringLiteral("22"));
    EXPECT_EQ(h->Get_Consignee()->Get_UL()->Get_ClientRegId(), QStringLiteral("030000000002"));
    // Get_FO() gives a usable object even when the consignee has no such element; Exists() tells
    // the two cases apart.
    EXPECT_FALSE(h->Get_Consignee()->Get_FO()->Exists());

    // An assertion and not an expectation, because the indexed reads that follow throw when the
    // position is not there.
    ASSERT_EQ(w->Get_Content()->Count(), 2);
    TXMLPositionType_wb4 *p = w->Get_Content()->Get_Position(0);
    EXPECT_EQ(QStringList({p->Get_Product()->Get_AlcCode(), p->Get_Identity(), p->Get_Price(), p->Get_Quantity(), p->Get_FARegId(),
                           p->Get_InformF2()->Get_F2RegId(), p->Get_Pack_ID()}),
              QStringList({"0300000000000000001", "1", "350.5", "3", "FA-000000000000001", "FB-000000000000001", ""}));
    // The marks box by box.
    TXMLMarkInfoTypeBC_cev *boxes = p->Get_InformF2()->Get_MarkInfo();
    ASSERT_EQ(boxes->Count(), 2);
    EXPECT_EQ(boxes->Get_boxpos(0)->Get_boxnumber(), QStringLiteral("0000000101"));
    ASSERT_EQ(boxes->Get_boxpos(0)->Get_amclist()->Count(), 2);
    EXPECT_EQ(boxes->Get_boxpos(0)->Get_amclist()->Get_amc(1), threeMarks[1]);
    EXPECT_EQ(boxes->Get_boxpos(1)->Get_boxnumber(), QStringLiteral("0000000102"));
    EXPECT_EQ(boxes->Get_boxpos(1)->Get_amclist()->Get_amc(0), threeMarks[2]);
    // The box tree, three levels deep.
    ASSERT_EQ(p->Get_boxInfo()->Count(), 1);
    TXMLBoxtype_cev *pallet = p->Get_boxInfo()->Get_boxtree(0);
    EXPECT_EQ(pallet->Get_boxnum(), QStringLiteral("P-1"));
    ASSERT_EQ(pallet->Get_bl()->Count(), 2);
    EXPECT_EQ(pallet->Get_bl()->Get_Item(0)->Get_bl()->Get_Item(0)->Get_boxnum(), QStringLiteral("0000000101-1"));
    EXPECT_EQ(pallet->Get_bl()->Get_Item(1)->Get_boxnum(), QStringLiteral("0000000102"));
    // A box without nested boxes reports a count of zero, so a walk down the tree ends without a
    // special check.
    EXPECT_EQ(pallet->Get_bl()->Get_Item(1)->Get_bl()->Count(), 0);

    TXMLPositionType_wb4 *second = w->Get_Content()->Get_Position(1);
    EXPECT_EQ(second->Get_Identity(), QStringLiteral("3"));
    EXPECT_EQ(second->Get_InformF2()->Get_F2RegId(), QStringLiteral("FB-000000000000002"));
    EXPECT_EQ(second->Get_InformF2()->Get_MarkInfo()->Count(), 0);
    EXPECT_EQ(second->Get_boxInfo()->Count(), 0);
    // With two positions the valid indexes are 0 and 1; the first one past the end throws instead
    // of returning null.
    EXPECT_THROW(w->Get_Content()->Get_Position(2), EXMLListIndexError);
    EXPECT_EQ(doc.XML(), text);

    // Taken as a builder's text, the stored identity is found, not appended.
    TXMLDocument built;
    // Loading as built would let a failed lookup append a second element under the template's
    // prefix. The three children still carrying "a" show that Set_Identity changed the existing
    // element in place.
    built.LoadFromXML(text, TXMLDocKind::Built);
    TXMLWayBillType_v4_wb4 *b = GetDocuments(&built)->Get_Document()->Get_WayBill_v4();
    EXPECT_EQ(b->Get_Identity(), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    b->Set_Identity(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    EXPECT_EQ(childNames(b), QStringList({"a:Identity", "a:Header", "a:Content"}));
}

// Whatever prefixes the sender bound to the four schemas, the same values.
TEST(WayBillV4, ReadsTheSameUnderAnyPrefixes)
{
    const QString text = receivedFixture();
    const QStringList values = readAll(text);
    // The terms follow readAll: 11 leading values, 6 for the first position, 5 for its two boxes
    // with three marks, 4 for its box tree, and 6 for the second position, which has neither marks
    // nor boxes. That is also why the last value is the second position's F2RegId.
    ASSERT_EQ(values.size(), 11 + 6 + 5 + 4 + 6);
    EXPECT_EQ(values.last(), QStringLiteral("FB-000000000000002"));
    for (const auto &prefixes : {QList<std::pair<QString, QString>>{{"e", "ns"}, {"a", "wb"}, {"c3", "ce"}, {"o", "oref"}, {"p", "pref"}},
                                 QList<std::pair<QString, QString>>{{"a", ""}},
                                 QList<std::pair<QString, QString>>{{"c3", ""}},
                                 QList<std::pair<QString, QString>>{{"e", ""}, {"p", "x"}, {"o", "y"}}}) {
        const QString other = renamed(text, prefixes);
        // Guards against a renaming that matched nothing, in which case the comparison below would
        // pass without testing anything.
        ASSERT_NE(other, text);
        EXPECT_EQ(readAll(other), values) << other.left(400).toStdString();
    }
}

// The header under each way a sender may name TTNSingle_v4: found only in it.
TEST(WayBillV4, HeaderOnlyInTTNSingleV4)
{
    // Each way supplies a declaration and the prefix text put before the tag names. The prefix has
    // to bring its own colon, as the pattern has none, so an empty one yields plain "<Header>".
    const auto ways = v2test::SchemaPrefixes("TTNSingle_v4", "wb", "a", "TTNSingle_v3", "ns");
    v2test::ExpectReadsUnderPrefixes(
        ways,
        [](const v2test::SchemaPrefix &way) {
            return v2test::Envelope(way.decl.trimmed(), QStringLiteral("<ns:WayBill_v4><%1Header><%1NUMBER>42</%1NUMBER></%1Header>"
                                                                       "<%1Content><%1Position><%1Identity>1</%1Identity>"
                                                                       "</%1Position></%1Content></ns:WayBill_v4>")
                                                            .arg(way.prefix));
        },
        [](TXMLDocument &doc, const QString &text) {
            doc.LoadFromXML(text, TXMLDocKind::Received);
            TXMLWayBillType_v4_wb4 *w = GetDocuments(&doc)->Get_Document()->Get_WayBill_v4();
            // Joins the number and the position count so that one string covers both header and
            // content. When they are found the result is "42/1"; when they lie in another
            // namespace the number is empty and the count zero, giving "/0".
            return w->Get_Header()->Get_NUMBER() + QLatin1Char('/') + QString::number(w->Get_Content()->Count());
        },
        QStringLiteral("42/1"), QStringLiteral("/0"));

    // Items only in their list element's namespace.
    TXMLDocument items;
    items.LoadFromXML(v2test::Envelope(QStringLiteral("xmlns:wb=\"{TTNSingle_v4}\" xmlns:x=\"{TTNSingle_v3}\""),
                                       QStringLiteral("<ns:WayBill_v4><wb:Content><x:Position/><wb:Position><wb:Identity>2</wb:Identity>"
                                                      "</wb:Position></wb:Content></ns:WayBill_v4>")),
                      TXMLDocKind::Received);
    TXMLContent_wb4 *content = GetDocuments(&items)->Get_Document()->Get_WayBill_v4()->Get_Content();
    // The x:Position is skipped and does not take up an index, so index 0 is the wb:Position whose
    // identity is 2.
    ASSERT_EQ(content->Count(), 1);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("2"));

    // A builder reading such a text gets a new, empty header in TTNSingle_v4.
    TXMLDocument doc;
    doc.LoadFromXML(v2test::Envelope(QStringLiteral("xmlns:wb=\"{TTNSingle_v4}\" xmlns:x=\"{TTNSingle_v3}\""),
                                     QStringLiteral("<ns:WayBill_v4><x:Header><x:NUMBER>42</x:NUMBER></x:Header></ns:WayBill_v4>")),
                    TXMLDocKind::Built);
    TXMLWayBillType_v4_wb4 *w = GetDocuments(&doc)->Get_Document()->Get_WayBill_v4();
    // The 42 under x:Header must not leak through. Asking for the header appends a wb:Header after
    // the foreign one, which stays where it was.
    EXPECT_EQ(w->Get_Header()->Get_NUMBER(), QString());
    EXPECT_EQ(childNames(w), QStringList({"x:Header", "wb:Header"}));
}

// Re-dating a stored waybill: the two dates change, nothing else.
TEST(WayBillV4, RedatingChangesTheTwoDatesOnly)
{
    const QString text = receivedFixture();
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLHeader_wb4 *header = GetDocuments(&doc)->Get_Document()->Get_WayBill_v4()->Get_Header();
    // Both elements already exist in the fixture, so the setters replace their text in place and
    // the sender's "a" prefix is kept.
    header->Set_Date(QStringLiteral("2024-03-05"));
    header->Set_ShippingDate(QStringLiteral("2024-03-05"));
    const QString redated = doc.XML();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/waybill_v4_redated.xml"), redated.toUtf8());
    QString expected = text;
    // The expected text is made from the fixture independently of the bindings. Matching on whole
    // tags keeps the two replacements apart, and any other change made by loading or saving would
    // show up in the comparison.
    expected.replace(QStringLiteral("<a:Date>2024-02-29</a:Date>"), QStringLiteral("<a:Date>2024-03-05</a:Date>"));
    expected.replace(QStringLiteral("<a:ShippingDate>2024-02-29</a:ShippingDate>"),
                     QStringLiteral("<a:ShippingDate>2024-03-05</a:ShippingDate>"));
    EXPECT_EQ(redated.toStdString(), expected.toStdString());
}

// Covers accessors that buildWaybill does not use, such as VarField1 or TRAN_DRIVER, along with
// object identity, nested boxes and insertion before an existing position.
TEST(WayBillV4, BuiltTreeDetails)
{
    TXMLDocument doc;
    doc.LoadFromXML(waybillTemplate(), TXMLDocKind::Built);
    TXMLWayBillType_v4_wb4 *w = GetDocuments(&doc)->Get_Document()->Get_WayBill_v4();
    TXMLHeader_wb4 *h = w->Get_Header();
    // Repeated calls must return the same object, since callers keep such pointers while going on
    // to use the getters.
    EXPECT_EQ(w->Get_Header(), h);
    f1test::ExpectSetThenGet(h, {F1_TEXT(h, Type, "wb:Type"), F1_TEXT(h, NUMBER, "wb:NUMBER"), F1_TEXT(h, Date, "wb:Date"),
                                 F1_TEXT(h, ShippingDate, "wb:ShippingDate"), F1_TEXT(h, Base, "wb:Base"), F1_TEXT(h, Note, "wb:Note"),
                                 F1_TEXT(h, VarField1, "wb:VarField1"), F1_TEXT(h, VarField2, "wb:VarField2"),
                                 F1_TEXT(h, VarField3, "wb:VarField3")});
    TXMLTransportType_wb4 *t = h->Get_Transport();
    f1test::ExpectSetThenGet(
        t, {F1_TEXT(t, ChangeOwnership, "wb:ChangeOwnership"), F1_TEXT(t, TRAN_TYPE, "wb:TRAN_TYPE"),
            F1_TEXT(t, TRAN_COMPANY, "wb:TRAN_COMPANY"), F1_TEXT(t, TRANSPORT_TYPE, "wb:TRANSPORT_TYPE"),
            F1_TEXT(t, TRANSPORT_REGNUMBER, "wb:TRANSPORT_REGNUMBER"), F1_TEXT(t, TRAN_TRAILER, "wb:TRAN_TRAILER"),
            F1_TEXT(t, TRAN_CUSTOMER, "wb:TRAN_CUSTOMER"), F1_TEXT(t, TRAN_DRIVER, "wb:TRAN_DRIVER"),
            F1_TEXT(t, TRAN_LOADPOINT, "wb:TRAN_LOADPOINT"), F1_TEXT(t, TRAN_UNLOADPOINT, "wb:TRAN_UNLOADPOINT"),
            F1_TEXT(t, TRAN_REDIRECT, "wb:TRAN_REDIRECT"), F1_TEXT(t, TRAN_FORWARDER, "wb:TRAN_FORWARDER")});
    TXMLContent_wb4 *content = w->Get_Content();
    TXMLPositionType_wb4 *p = content->Add();
    f1test::ExpectSetThenGet(
        p, {F1_TEXT(p, Pack_ID, "wb:Pack_ID"), F1_TEXT(p, Quantity, "wb:Quantity"), F1_TEXT(p, alcPercent, "wb:alcPercent"),
            F1_TEXT(p, alcPercentMin, "wb:alcPercentMin"), F1_TEXT(p, alcPercentMax, "wb:alcPercentMax"), F1_TEXT(p, Price, "wb:Price"),
            F1_TEXT(p, Party, "wb:Party"), F1_TEXT(p, Identity, "wb:Identity"), F1_TEXT(p, EXCISE_NUMBER, "wb:EXCISE_NUMBER"),
            F1_TEXT(p, EXCISE_DATE, "wb:EXCISE_DATE"), F1_TEXT(p, EXCISE_SUM, "wb:EXCISE_SUM"), F1_TEXT(p, EXCISE_BS, "wb:EXCISE_BS"),
            F1_TEXT(p, EAN13, "wb:EAN13"), F1_TEXT(p, FARegId, "wb:FARegId")});
    // Box trees take boxInfo's namespace, three levels deep.
    TXMLBoxtype_cev *pallet = p->Get_boxInfo()->Add();
    pallet->Set_boxnum(QStringLiteral("P-1"));
    // Creates a box inside the pallet and another inside that one, giving the number to the
    // innermost alone. The two nested Get_bl() calls account for the two wb:bl elements counted
    // below.
    pallet->Get_bl()->Add()->Get_bl()->Add()->Set_boxnum(QStringLiteral("1.1"));
    EXPECT_EQ(p->Get_boxInfo()->NodeName(), QStringLiteral("wb:boxInfo"));
    EXPECT_EQ(pallet->NodeName(), QStringLiteral("wb:boxtree"));
    EXPECT_EQ(pallet->Get_bl()->Get_Item(0)->Get_bl()->Get_Item(0)->Child(0)->NodeName(), QStringLiteral("wb:boxnum"));
    // Inserting at index 0 moves the earlier position to index 1. Its object has to stay the same
    // one, so the pointer p held from before the insertion remains usable.
    content->Insert(0)->Set_Identity(QStringLiteral("0"));
    ASSERT_EQ(content->Count(), 2);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("0"));
    EXPECT_EQ(content->Get_Position(1), p);
    const QByteArray bytes = doc.SaveToBytes();
    EXPECT_EQ(plainxml::NamespacesOf(bytes, "wb:bl"), QStringList({ns("TTNSingle_v4"), ns("TTNSingle_v4")}));
    // Just the template's six declarations: box trees add none of their own, unlike the marks in
    // the builder test, where each one carries an extra declaration.
    EXPECT_EQ(bytes.count("xmlns"), 6);
    EXPECT_EQ(kit::XmllintErrors(bytes), QString());
}
