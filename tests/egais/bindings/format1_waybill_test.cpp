/*
 * Writes a two-row waybill through the typed setters, reads it back under its own and under
 * renamed prefixes, and checks the element name each setter gives. The data sits in file-level
 * constants; writeOrg and buildWaybill put it into a Built document, and the reading test compares
 * many getters against the same constants. Further tests cover a waybill with same-named elements
 * of other namespaces, and the prefixes and orders that arise while a tree is built. Since getters
 * add missing elements in Built mode, the sequence of calls decides the layout of the text.
 */
#include "egais/bindings/ttnsingle.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"

#include <QList>
#include <gtest/gtest.h>

using namespace f1test;

namespace {

// Six declarations, all counted by the tests that expect xmlns six times. c is declared though
// these tests put nothing under it; removing it changes the count.
QString waybillTemplate()
{
    return envelope({"xsi", "ns=WB_DOC_SINGLE_01", "c=Common", "oref=ClientRef", "pref=ProductRef", "wb=TTNSingle"});
}

// The initialisers below are positional, so a member moved or added in the middle shifts the data
// without a compile error, all of them being QString. An empty string means the value is absent,
// for the members writeOrg tests.
struct Org {
    QString regId, fullName, shortName, inn, kpp, country, region, description;
};

// Also filled by position. An importer given as empty braces has an empty regId, which
// buildWaybill takes as no importer.
struct Row {
    QString fullName, alcCode, capacity, volume, vcode;
    Org producer, importer;
    QString identity, price, quantity, formA, formB;
};

// The four parties differ in what they leave out: the consignee has no short name and no region,
// the importer no short name and no kpp, so both sides of those conditions in writeOrg run. Two of
// them are copied into rows, which is initialised at run time, and so must stand above it.
const Org shipper{"030000000001", "ООО \"Поставщик\"", "Поставщик", "7700000001", "770001001", "643", "77", "Москва, ул. Первая, 1"};
const Org consignee{"030000000002", "ООО \"Магазин\"", "", "7700000002", "770001002", "643", "", "Москва, ул. Вторая, 2"};
const Org producer{"010000000003", "АО \"Завод\"", "Завод", "5000000003", "500001003", "643", "50", "Подольск"};
const Org importer{"050000000004", "ООО \"Ввоз\"", "", "7700000004", "", "643", "77", "Москва"};

// What the format-1 waybill builder writes, in its order.
void writeOrg(TXMLOrgInfo_oref *o, const Org &c)
{
    o->Set_ClientRegId(c.regId);
    o->Set_FullName(c.fullName);
    // An optional value that is empty gets no element. The consignee, for example, goes straight
    // from FullName to INN.
    if (!c.shortName.isEmpty())
        o->Set_ShortName(c.shortName);
    if (!c.inn.isEmpty())
        o->Set_INN(c.inn);
    if (!c.kpp.isEmpty())
        o->Set_KPP(c.kpp);
    // Asked for up to three times; each call has to return the same address element, or the
    // country and the description would end up in different ones.
    o->Get_address()->Set_Country(c.country);
    if (!c.region.isEmpty())
        o->Get_address()->Set_RegionCode(c.region);
    o->Get_address()->Set_description(c.description);
}

QString buildWaybill(const QList<Row> &rows)
{
    TXMLDocument doc;
    doc.LoadFromXML(waybillTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(shipper.regId);
    TXMLWayBillType_wb *waybill = docs->Get_Document()->Get_WayBill();
    waybill->Set_Identity(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    TXMLHeader_wb *header = waybill->Get_Header();
    header->Set_NUMBER(QStringLiteral("ТН-17"));
    header->Set_Date(QStringLiteral("2024-03-05"));
    // Reads back the date just set, so it must follow Set_Date; both then hold 2024-03-05.
    header->Set_ShippingDate(header->Get_Date());
    header->Set_Type(QStringLiteral("WBInvoiceFromMe"));
    header->Set_UnitType(QStringLiteral("Packed"));
    header->Set_Note(QStringLiteral("Поставка"));
    writeOrg(header->Get_Shipper(), shipper);
    writeOrg(header->Get_Consignee(), consignee);
    header->Get_Transport()->Set_TRAN_LOADPOINT(shipper.description);
    header->Get_Transport()->Set_TRAN_UNLOADPOINT(consignee.description);
    for (const Row &r : rows) {
        TXMLPositionType_wb *position = waybill->Get_Content()->Add();
        // Product is requested before the position's own fields are set and so stands ahead of
        // them in the text.
        TXMLProductInfo_pref *product = position->Get_Product();
        product->Set_Type(QStringLiteral("АП"));
        product->Set_FullName(r.fullName);
        product->Set_AlcCode(r.alcCode);
        product->Set_Capacity(r.capacity);
        product->Set_AlcVolume(r.volume);
        product->Set_ProductVCode(r.vcode);
        // The test has to come before the getter, because in a Built document Get_Importer alone
        // already adds an empty element. The first row has no importer and must come out without
        // one.
        if (!r.producer.regId.isEmpty())
            writeOrg(product->Get_Producer(), r.producer);
        if (!r.importer.regId.isEmpty())
            writeOrg(product->Get_Importer(), r.importer);
        position->Set_Identity(r.identity);
        position->Set_Price(r.price);
        position->Set_Quantity(r.quantity);
        position->Get_InformA()->Set_RegId(r.formA);
        position->Get_InformB()->Get_InformBItem()->Set_BRegId(r.formB);
    }
    return doc.XML();
}

// The second row adds what the first lacks: an importer, and a quantity of 0 that must be kept as
// a value and not dropped as empty.
const QList<Row> rows = {
    {"Водка \"Тест\" 0,5 л", "0150320000003", "0.5000", "40.000", "200", producer, {}, "1", "350.5", "12", "FA-000000000000001",
     "FB-000000000000001"},
    {"Вино \"Тест\" 0,75 л", "0350320000004", "0.7500", "12.000", "400", producer, importer, "2", "99.9", "0",
     "FA-000000000000002", "FB-000000000000002"},
};

// The built text under other prefixes of the same namespaces.
QString withForeignPrefixes(QString text)
{
    // Each pair takes three replacements: declaration, opening tag, closing tag. The pattern
    // includes the characters around the prefix, so wb:Header becomes t:Header while the same
    // letters elsewhere in the text are left alone. The text parameter is a copy, and the caller's
    // string stays as built.
    for (const auto &[from, to] : {std::pair{"wb", "t"}, std::pair{"oref", "o"}, std::pair{"pref", "p"}})
        text.replace(QStringLiteral("xmlns:%1=").arg(QLatin1String(from)), QStringLiteral("xmlns:%1=").arg(QLatin1String(to)))
            .replace(QStringLiteral("<%1:").arg(QLatin1String(from)), QStringLiteral("<%1:").arg(QLatin1String(to)))
            .replace(QStringLiteral("</%1:").arg(QLatin1String(from)), QStringLiteral("</%1:").arg(QLatin1String(to)));
    return text;
}

}

TEST(Format1WayBill, BuiltFromItsTemplate)
{
    const QString text = buildWaybill(rows);
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_waybill.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    // Only the template's six declarations.
    EXPECT_EQ(text.count(QStringLiteral("xmlns")), 6) << text.toStdString();
    // The fragments contain line breaks and indentation, so they fix nesting as well as names.
    // They also show the prefix change with depth: the shipper is wb, its fields oref; the product
    // is wb, its fields pref.
    for (const char *part : {"<ns:WayBill>\n      <wb:Identity>{6F9619FF-8B86-D011-B42D-00C04FC964FF}</wb:Identity>\n"
                             "      <wb:Header>\n        <wb:NUMBER>ТН-17</wb:NUMBER>\n",
                             "<wb:Shipper>\n          <oref:ClientRegId>030000000001</oref:ClientRegId>",
                             "<oref:INN>7700000001</oref:INN>", "<oref:address>\n            <oref:Country>643</oref:Country>",
                             "<wb:Content>\n        <wb:Position>\n          <wb:Product>\n            <pref:Type>АП</pref:Type>",
                             "<pref:AlcCode>0150320000003</pref:AlcCode>", "<pref:Importer>\n              <oref:ClientRegId>",
                             "<wb:InformA>\n            <pref:RegId>FA-000000000000001</pref:RegId>",
                             "<wb:InformB>\n            <pref:InformBItem>\n              <pref:BRegId>FB-000000000000001"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

TEST(Format1WayBill, ReadBackUnderAnyPrefixChangesNothing)
{
    const QString built = buildWaybill(rows);
    for (const QString &text : {built, withForeignPrefixes(built)}) {
        ASSERT_NE(text.contains(QStringLiteral("<t:Header>")), text == built);
        TXMLDocument doc;
        doc.LoadFromXML(text, TXMLDocKind::Received);
        TXMLWayBillType_wb *waybill = GetDocuments(&doc)->Get_Document()->Get_WayBill();
        TXMLHeader_wb *header = waybill->Get_Header();
        TXMLPositionType_wb *second = waybill->Get_Content()->Get_Position(1);
        // The reads run while this list is filled, including those of absent fields, so the text
        // comparison after the loop covers the effect of them all.
        const QList<std::pair<QString, QString>> values = {
            {waybill->Get_Identity(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"},
            {header->Get_NUMBER(), "ТН-17"},
            {header->Get_Date(), "2024-03-05"},
            {header->Get_ShippingDate(), "2024-03-05"},
            {header->Get_Type(), "WBInvoiceFromMe"},
            {header->Get_UnitType(), "Packed"},
            {header->Get_Note(), "Поставка"},
            {header->Get_Shipper()->Get_INN(), shipper.inn},
            {header->Get_Shipper()->Get_address()->Get_RegionCode(), shipper.region},
            {header->Get_Consignee()->Get_ClientRegId(), consignee.regId},
            {header->Get_Consignee()->Get_address()->Get_description(), consignee.description},
            {header->Get_Transport()->Get_TRAN_UNLOADPOINT(), consignee.description},
            {QString::number(waybill->Get_Content()->Count()), "2"},
            {second->Get_Identity(), "2"},
            {second->Get_Quantity(), "0"},
            {second->Get_Product()->Get_Type(), "АП"},
            {second->Get_Product()->Get_AlcCode(), "0350320000004"},
            {second->Get_Product()->Get_Capacity(), "0.7500"},
            {second->Get_Product()->Get_Importer()->Get_FullName(), importer.fullName},
            {second->Get_Product()->Get_Producer()->Get_KPP(), producer.kpp},
            {second->Get_InformA()->Get_RegId(), "FA-000000000000002"},
            {second->Get_InformB()->Get_InformBItem()->Get_BRegId(), "FB-000000000000002"},
            // Absent: empty, and nothing is added.
            {header->Get_Base(), ""},
            {header->Get_Supplier()->Get_INN(), ""},
            {second->Get_Product()->Get_ShortName(), ""},
            {second->Get_Product()->Get_Importer()->Get_Identity(), ""},
        };
        for (int i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i].first.toStdString(), values[i].second.toStdString()) << "value " << i;
        EXPECT_EQ(doc.XML(), text);
    }
}

TEST(Format1WayBill, SetThenGetGivesTheElementNames)
{
    TXMLDocument doc;
    doc.LoadFromXML(waybillTemplate(), TXMLDocKind::Built);
    TXMLWayBillType_wb *waybill = GetDocuments(&doc)->Get_Document()->Get_WayBill();
    // The helper expects each setter to append a new element at the end, so the fields of an
    // element are checked right after it is made, before other code fills them.
    ExpectSetThenGet(waybill, {F1_TEXT(waybill, Identity, "wb:Identity")});
    TXMLHeader_wb *h = waybill->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, Type, "wb:Type"), F1_TEXT(h, UnitType, "wb:UnitType"), F1_TEXT(h, NUMBER, "wb:NUMBER"),
                         F1_TEXT(h, Date, "wb:Date"), F1_TEXT(h, ShippingDate, "wb:ShippingDate"), F1_TEXT(h, Base, "wb:Base"),
                         F1_TEXT(h, Note, "wb:Note")});
    TXMLTransportType_wb *t = h->Get_Transport();
    ExpectSetThenGet(t, {F1_TEXT(t, TRAN_TYPE, "wb:TRAN_TYPE"), F1_TEXT(t, TRAN_COMPANY, "wb:TRAN_COMPANY"),
                         F1_TEXT(t, TRAN_CAR, "wb:TRAN_CAR"), F1_TEXT(t, TRAN_TRAILER, "wb:TRAN_TRAILER"),
                         F1_TEXT(t, TRAN_CUSTOMER, "wb:TRAN_CUSTOMER"), F1_TEXT(t, TRAN_DRIVER, "wb:TRAN_DRIVER"),
                         F1_TEXT(t, TRAN_LOADPOINT, "wb:TRAN_LOADPOINT"), F1_TEXT(t, TRAN_UNLOADPOINT, "wb:TRAN_UNLOADPOINT"),
                         F1_TEXT(t, TRAN_REDIRECT, "wb:TRAN_REDIRECT"), F1_TEXT(t, TRAN_FORWARDER, "wb:TRAN_FORWARDER")});
    // A braced list evaluates its elements from left to right, so all three parties exist, in this
    // order, before the first pass of the loop starts. They share one class and differ in the
    // element name.
    for (TXMLOrgInfo_oref *o : {h->Get_Shipper(), h->Get_Consignee(), h->Get_Supplier()}) {
        ExpectSetThenGet(o, {F1_TEXT(o, Identity, "oref:Identity"), F1_TEXT(o, ClientRegId, "oref:ClientRegId"),
                             F1_TEXT(o, FullName, "oref:FullName"), F1_TEXT(o, ShortName, "oref:ShortName"),
                             F1_TEXT(o, INN, "oref:INN"), F1_TEXT(o, KPP, "oref:KPP"), F1_TEXT(o, UNP, "oref:UNP"),
                             F1_TEXT(o, RNN, "oref:RNN")});
        TXMLOrgAddressType_oref *a = o->Get_address();
        EXPECT_EQ(a->NodeName(), QStringLiteral("oref:address"));
        ExpectSetThenGet(a, {F1_TEXT(a, Country, "oref:Country"), F1_TEXT(a, Index, "oref:Index"),
                             F1_TEXT(a, RegionCode, "oref:RegionCode"), F1_TEXT(a, area, "oref:area"),
                             F1_TEXT(a, city, "oref:city"), F1_TEXT(a, place, "oref:place"), F1_TEXT(a, street, "oref:street"),
                             F1_TEXT(a, house, "oref:house"), F1_TEXT(a, building, "oref:building"),
                             F1_TEXT(a, liter, "oref:liter"), F1_TEXT(a, description, "oref:description")});
    }
    // Seven text fields, then Transport, then the parties: the order of first use above, with no
    // sorting by schema.
    EXPECT_EQ(childNames(h), QStringList({"wb:Type", "wb:UnitType", "wb:NUMBER", "wb:Date", "wb:ShippingDate", "wb:Base",
                                          "wb:Note", "wb:Transport", "wb:Shipper", "wb:Consignee", "wb:Supplier"}));

    TXMLPositionType_wb *p = waybill->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Pack_ID, "wb:Pack_ID"), F1_TEXT(p, Quantity, "wb:Quantity"), F1_TEXT(p, Price, "wb:Price"),
                         F1_TEXT(p, Party, "wb:Party"), F1_TEXT(p, Identity, "wb:Identity")});
    TXMLProductInfo_pref *pr = p->Get_Product();
    ExpectSetThenGet(pr, {F1_TEXT(pr, Identity, "pref:Identity"), F1_TEXT(pr, Type, "pref:Type"),
                          F1_TEXT(pr, FullName, "pref:FullName"), F1_TEXT(pr, ShortName, "pref:ShortName"),
                          F1_TEXT(pr, AlcCode, "pref:AlcCode"), F1_TEXT(pr, Capacity, "pref:Capacity"),
                          F1_TEXT(pr, AlcVolume, "pref:AlcVolume"), F1_TEXT(pr, ProductVCode, "pref:ProductVCode")});
    TXMLInformAType_pref *fa = p->Get_InformA();
    ExpectSetThenGet(fa, {F1_TEXT(fa, RegId, "pref:RegId")});
    // Each getter on the way down adds its element, so the walk from InformB to Ranges builds the
    // whole chain without an Add. Range is a repeated item and does need one, hence the count of 0
    // first.
    TXMLInformBTypeItem_pref *fb = p->Get_InformB()->Get_InformBItem();
    ExpectSetThenGet(fb, {F1_TEXT(fb, BRegId, "pref:BRegId")});
    TXMLMarkInfoType_pref *marks = fb->Get_MarkInfo();
    ExpectSetThenGet(marks, {F1_TEXT(marks, Type, "pref:Type")});
    TXMLRanges_pref *ranges = marks->Get_Ranges();
    EXPECT_EQ(ranges->Count(), 0);
    TXMLRange_pref *r = ranges->Add();
    EXPECT_EQ(ranges->Count(), 1);
    EXPECT_EQ(ranges->Get_Range(0), r);
    EXPECT_EQ(r->NodeName(), QStringLiteral("pref:Range"));
    ExpectSetThenGet(r, {F1_TEXT(r, Identity, "pref:Identity"), F1_TEXT(r, Rank, "pref:Rank"), F1_TEXT(r, Start, "pref:Start"),
                         F1_TEXT(r, Last, "pref:Last")});
    // The getter makes the element itself but none of its fields. Its name is in pref, although
    // the fields writeOrg puts inside are in oref.
    EXPECT_EQ(childNames(pr->Get_Importer()), QStringList());
    EXPECT_EQ(pr->Get_Importer()->NodeName(), QStringLiteral("pref:Importer"));
    EXPECT_EQ(doc.XML().count(QStringLiteral("xmlns")), 6);
    EXPECT_EQ(kit::XmllintErrors(doc.XML().toUtf8()), QString());
}

// A partner's waybill: every value where the schemas put it, under other
// prefixes, beside same-named elements of other namespaces.
TEST(Format1WayBill, ReceivedLookupsByNamespace)
{
    // Elements in x repeat real names, and two of them, NUMBER and INN, stand ahead of the real
    // one, so a lookup by local name would stop at the wrong element. The real NUMBER, Consignee
    // and INN declare their namespace as the default instead of using a prefix. Repeated markers
    // such as %2 are filled at each place by the one arg call.
    const QString text = QStringLiteral(
        "<e:Documents xmlns:e=\"%1\" xmlns:t=\"%2\" xmlns:o=\"%3\" xmlns:p=\"%4\" xmlns:x=\"urn:other\">"
        "<e:Document><e:WayBill><t:Identity>W-1</t:Identity>"
        "<t:Header><x:NUMBER>no</x:NUMBER><NUMBER xmlns=\"%2\">17</NUMBER><x:Note>no</x:Note><t:Base>B</t:Base>"
        "<x:Shipper><o:INN>no</o:INN></x:Shipper>"
        "<Consignee xmlns=\"%2\"><o:Identity>C-ID</o:Identity><x:INN>no</x:INN><INN xmlns=\"%3\">7700000002</INN>"
        "<o:UNP>U</o:UNP><o:RNN>R</o:RNN><o:address><o:Country>643</o:Country></o:address></Consignee>"
        "</t:Header>"
        "<t:Content><t:Position><t:Identity>1</t:Identity>"
        "<t:Product><p:Identity>P-ID</p:Identity><p:Type>АП</p:Type><x:FullName>no</x:FullName>"
        "<x:AlcCode>0150320000003</x:AlcCode><p:Capacity>0.5</p:Capacity></t:Product>"
        "<t:InformA><RegId>FA-1</RegId></t:InformA></t:Position></t:Content>"
        "</e:WayBill></e:Document></e:Documents>")
                             .arg(ns("WB_DOC_SINGLE_01"), ns("TTNSingle"), ns("ClientRef"), ns("ProductRef"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLWayBillType_wb *waybill = GetDocuments(&doc)->Get_Document()->Get_WayBill();
    TXMLHeader_wb *header = waybill->Get_Header();
    EXPECT_EQ(waybill->Get_Identity(), QStringLiteral("W-1"));
    EXPECT_EQ(header->Get_NUMBER(), QStringLiteral("17"));
    EXPECT_EQ(header->Get_Note(), QString());
    EXPECT_EQ(header->Get_Base(), QStringLiteral("B"));
    // The one Shipper here is in x. Its INN is in the right namespace, but it hangs under a
    // foreign parent and must not be reached.
    EXPECT_FALSE(header->Get_Shipper()->Exists());
    EXPECT_EQ(header->Get_Shipper()->Get_INN(), QString());
    TXMLOrgInfo_oref *consignee = header->Get_Consignee();
    EXPECT_EQ(consignee->Get_Identity(), QStringLiteral("C-ID"));
    EXPECT_EQ(consignee->Get_INN(), QStringLiteral("7700000002"));
    EXPECT_EQ(consignee->Get_UNP(), QStringLiteral("U"));
    EXPECT_EQ(consignee->Get_RNN(), QStringLiteral("R"));
    EXPECT_EQ(consignee->Get_address()->Get_Country(), QStringLiteral("643"));
    ASSERT_EQ(waybill->Get_Content()->Count(), 1);
    TXMLPositionType_wb *position = waybill->Get_Content()->Get_Position(0);
    EXPECT_EQ(position->Get_Identity(), QStringLiteral("1"));
    TXMLProductInfo_pref *product = position->Get_Product();
    EXPECT_EQ(product->Get_Identity(), QStringLiteral("P-ID"));
    EXPECT_EQ(product->Get_Type(), QStringLiteral("АП"));
    // FullName and AlcCode are both given in x, yet the first reads as empty and the second is
    // found: AlcCode is looked up by name alone.
    EXPECT_EQ(product->Get_FullName(), QString());
    EXPECT_EQ(product->Get_AlcCode(), QStringLiteral("0150320000003"));   // any namespace
    EXPECT_EQ(product->Get_Capacity(), QStringLiteral("0.5"));
    // RegId has no prefix and no default namespace reaches it, since those set in the header ended
    // there. It is in no namespace at all and is still expected to be found.
    EXPECT_EQ(position->Get_InformA()->Get_RegId(), QStringLiteral("FA-1"));
    EXPECT_EQ(doc.XML(), text);
}

TEST(Format1WayBill, BuiltTreeDetails)
{
    // Without wb in scope, header and content get generated prefixes of their own.
    TXMLDocument bare;
    bare.LoadFromXML(envelope({"ns=WB_DOC_SINGLE_01"}), TXMLDocKind::Built);
    TXMLWayBillType_wb *w = GetDocuments(&bare)->Get_Document()->Get_WayBill();
    w->Get_Header()->Set_NUMBER(QStringLiteral("1"));
    w->Get_Content();
    const QString bareText = bare.XML();
    EXPECT_TRUE(bareText.contains(QStringLiteral("<NS1:Header xmlns:NS1=\"%1\">\n        <NS1:NUMBER>1</NS1:NUMBER>").arg(ns("TTNSingle"))))
        << bareText.toStdString();
    // NS1 is declared on the header and is out of scope here, so the sibling gets the next number
    // for the same namespace.
    EXPECT_TRUE(bareText.contains(QStringLiteral("<NS2:Content xmlns:NS2=\"%1\"/>").arg(ns("TTNSingle"))));
    EXPECT_EQ(w->Get_Header()->Get_NUMBER(), QStringLiteral("1"));

    TXMLDocument doc;
    doc.LoadFromXML(waybillTemplate(), TXMLDocKind::Built);
    TXMLWayBillType_wb *waybill = GetDocuments(&doc)->Get_Document()->Get_WayBill();
    TXMLContent_wb *content = waybill->Get_Content();
    EXPECT_EQ(content->Count(), 0);
    content->Add()->Set_Identity(QStringLiteral("1"));
    // Added second but placed first, so the identities read 0, 1.
    content->Insert(0)->Set_Identity(QStringLiteral("0"));
    ASSERT_EQ(content->Count(), 2);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("0"));
    EXPECT_EQ(content->Get_Position(1)->Get_Identity(), QStringLiteral("1"));
    // The waybill's identity and a position's are different elements.
    EXPECT_EQ(waybill->Get_Identity(), QString());
    waybill->Set_Identity(QStringLiteral("W"));
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("0"));
    // AlcCode read while absent: appended without a namespace.
    TXMLProductInfo_pref *product = content->Get_Position(0)->Get_Product();
    // On a Built document this read changes the tree, and the checks of Child(0) depend on it
    // having run. The new element has neither prefix nor namespace, unlike one made by
    // Set_AlcCode, which the setter test expects as pref:AlcCode.
    EXPECT_EQ(product->Get_AlcCode(), QString());
    EXPECT_EQ(product->Child(0)->NodeName(), QStringLiteral("AlcCode"));
    EXPECT_EQ(product->Child(0)->NamespaceURI(), QString());
    const QString text = doc.XML();
    EXPECT_TRUE(text.contains(QStringLiteral("<wb:Product>\n            <AlcCode/>\n          </wb:Product>"))) << text.toStdString();
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
}
