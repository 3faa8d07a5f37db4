/*
 * Checks the product lists of the AP, SSP and spirit replies and the stock positions of the rests
 * reply, where the container, its items and the items' fields may each follow a different
 * namespace rule. Fixtures are put together from small string builders, bound as received
 * documents and flattened to text or string lists, so that a skipped or wrongly counted item shows
 * up as a plain difference. Further tests start from an empty envelope loaded as Built and look at
 * the names the bindings write. In both directions the prefix is free where lookup goes by
 * namespace, and the namespace is what decides.
 */
#include "egais/bindings/replyap_v2.h"
#include "egais/bindings/replyap_v3.h"
#include "egais/bindings/replyrests_v2.h"
#include "egais/bindings/replyspirit_v2.h"
#include "egais/bindings/replyssp_v2.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "v2_fixture.h"

#include <QStringList>

using namespace v2test;

namespace {

const char *const refDecls = "xmlns:pref=\"{ProductRef_v2}\" xmlns:oref=\"{ClientRef_v2}\"";

// A version-2 product under pref, its producer under oref; %1 is its tag.
QString product(const char *tag, const char *name)
{
    // The tag may carry a declaration, as in "x:Product xmlns:x=...". The opening tag takes it
    // whole, while the closing tag takes just the part before the first space, here x:Product;
    // with the declaration repeated there the XML would not parse. The name goes through fromUtf8
    // because the callers pass Cyrillic literals as plain char strings.
    return QStringLiteral("<%1><pref:FullName>%2</pref:FullName><pref:AlcCode>0100000000000000001</pref:AlcCode>"
                          "<pref:Producer><oref:UL><oref:ClientRegId>010000000001</oref:ClientRegId></oref:UL>"
                          "</pref:Producer></%3>")
        .arg(QLatin1String(tag), QString::fromUtf8(name), QString::fromLatin1(tag).section(QLatin1Char(' '), 0, 0));
}

// Works for list classes that offer Count and Get_Product, whatever their item type, as long as
// the item has a full name and a producer with a UL. An item becomes, for example, "Водка
// А/010000000001", so the check reaches through the nested pref: and oref: levels as well as the
// list itself.
template <class List> QStringList names(List *products)
{
    QStringList out;
    for (int i = 0; i < products->Count(); ++i)
        out << products->Get_Product(i)->Get_FullName() + QLatin1Char('/')
                   + products->Get_Product(i)->Get_Producer()->Get_UL()->Get_ClientRegId();
    return out;
}

TXMLDocBody *bindBody(TXMLDocument &doc, const QString &text)
{
    // Loaded as Received, so the tests can compare doc.XML() with the input after reading and
    // notice any element that a getter added.
    doc.LoadFromXML(text, TXMLDocKind::Received);
    return GetDocuments(&doc)->Get_Document();
}

}

TEST(V2ProductLists, ProductsOfEachReplyAsItsTableSays)
{
    using Read = std::function<QStringList(TXMLDocBody *)>;
    // The three replies return unrelated list classes. Wrapping each getter chain in the same
    // function type lets their cases share one table and one loop.
    const Read ap2 = [](TXMLDocBody *b) { return names(b->Get_ReplyAP_v2()->Get_Products()); };
    const Read ssp2 = [](TXMLDocBody *b) { return names(b->Get_ReplySSP_v2()->Get_Products()); };
    const Read spirit2 = [](TXMLDocBody *b) { return names(b->Get_ReplySpirit_v2()->Get_Products()); };
    // Shared by the cases that hold two matching products. A foreign product in the fixture would
    // appear here as a third entry, or push out Водка Б if it were counted without being matched.
    const QStringList two = {QStringLiteral("Водка А/010000000001"), QStringLiteral("Водка Б/010000000001")};
    // decls is added to the envelope's own declarations and may be empty; what names the case in a
    // failure message.
    struct Case {
        const char *what;
        const char *decls;
        QString root;
        Read read;
        QStringList expected;
    };
    // The expected lists follow from two lookups in a row, first the container and then its items.
    // In the SSP case with rssp:Products the item itself would match, yet the result is empty
    // because its container is never found. In the case with another prefix, one item has the
    // prefix r: and the other a default namespace, and both count since they resolve to
    // ReplyAP_v2.
    const std::vector<Case> cases = {
        // ReplyAP_v2: Products by namespace, under any prefix; items in its namespace.
        {"AP_v2 template prefix", "xmlns:rap=\"{ReplyAP_v2}\"",
         "<ns:ReplyAP_v2><rap:Products>" + product("rap:Product", "Водка А") + product("rap:Product", "Водка Б")
             + product("x:Product xmlns:x=\"urn:other\"", "чужой") + "</rap:Products></ns:ReplyAP_v2>",
         ap2, two},
        {"AP_v2 another prefix", "xmlns:r=\"{ReplyAP_v2}\"",
         "<ns:ReplyAP_v2><r:Products>" + product("r:Product", "Водка А") + product("Product xmlns=\"{ReplyAP_v2}\"", "Водка Б")
             + "</r:Products></ns:ReplyAP_v2>",
         ap2, two},
        {"AP_v2 format-1 namespace", "xmlns:rap=\"{ReplyAP}\"",
         "<ns:ReplyAP_v2><rap:Products>" + product("rap:Product", "Водка А") + "</rap:Products></ns:ReplyAP_v2>", ap2, {}},
        {"AP_v2 empty Products", "xmlns:rap=\"{ReplyAP_v2}\"", "<ns:ReplyAP_v2><rap:Products/></ns:ReplyAP_v2>", ap2, {}},
        // ReplySSP_v2: Products by plain name; only ProductRef_v2 items count.
        {"SSP_v2", "",
         "<ns:ReplySSP_v2><ns:Products>" + product("pref:Product", "Водка А") + product("ns:Product", "чужой")
             + product("q:Product xmlns:q=\"{ProductRef_v2}\"", "Водка Б") + "</ns:Products></ns:ReplySSP_v2>",
         ssp2, two},
        {"SSP_v2 Products in its schema's namespace", "xmlns:rssp=\"{ReplySSP_v2}\"",
         "<ns:ReplySSP_v2><rssp:Products>" + product("pref:Product", "Водка А") + "</rssp:Products></ns:ReplySSP_v2>",
         ssp2, {}},
        // ReplySpirit_v2: Products by plain name; items in their namespace.
        {"Spirit_v2", "",
         "<ns:ReplySpirit_v2><ns:Products>" + product("ns:Product", "Водка А") + product("pref:Product", "чужой")
             + product("ns:Product", "Водка Б") + "</ns:Products></ns:ReplySpirit_v2>",
         spirit2, two},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The space keeps refDecls and the case's declaration apart as attributes; with an empty
        // decls it is merely extra white space.
        const QString text = Envelope(QLatin1String(refDecls) + QLatin1Char(' ') + QLatin1String(c.decls), c.root);
        TXMLDocument doc;
        EXPECT_EQ(c.read(bindBody(doc, text)), c.expected);
        // Also holds for the cases with no match, so looking for a missing container leaves no
        // empty Products behind.
        EXPECT_EQ(doc.XML(), text);
    }
}

TEST(V2ProductLists, VersionThreeProductsByPlainName)
{
    // The first product has its fields under ns:, the second has its name under pref:, as a
    // version-2 product would. Both are ns:Product and so both are counted, but the second yields
    // no values.
    const QString text = Envelope(
        QLatin1String(refDecls),
        QStringLiteral("<ns:ReplyAP_v3><ns:Products><ns:Product><ns:FullName>Вино</ns:FullName>"
                       "<ns:Package_Type_Code>1</ns:Package_Type_Code><ns:Producer><oref:UL><oref:ClientRegId>7"
                       "</oref:ClientRegId></oref:UL></ns:Producer></ns:Product>"
                       "<ns:Product><pref:FullName>Коньяк</pref:FullName></ns:Product></ns:Products></ns:ReplyAP_v3>"));
    TXMLDocument doc;
    TXMLProducts_rap3 *products = bindBody(doc, text)->Get_ReplyAP_v3()->Get_Products();
    // A fatal check, so the indexed reads below do not run on a list that is too short.
    ASSERT_EQ(products->Count(), 2);
    EXPECT_EQ(products->Get_Product(0)->Get_FullName(), QStringLiteral("Вино"));
    EXPECT_EQ(products->Get_Product(0)->Get_Package_Type_Code(), QStringLiteral("1"));
    // The rule changes along this chain: Producer is found under ns:, while the UL within it is
    // under oref:.
    EXPECT_EQ(products->Get_Product(0)->Get_Producer()->Get_UL()->Get_ClientRegId(), QStringLiteral("7"));
    EXPECT_EQ(products->Get_Product(1)->Get_FullName(), QString());   // pref: is not by plain name
    EXPECT_EQ(products->Get_Product(1)->Get_Package_Type_Code(), QString());
    EXPECT_EQ(doc.XML(), text);

    // Products under the reply's own schema are not found by plain name.
    const QString own = Envelope(QStringLiteral("xmlns:rap3=\"{ReplyAP_v3}\""),
                                 QStringLiteral("<ns:ReplyAP_v3><rap3:Products><rap3:Product/></rap3:Products></ns:ReplyAP_v3>"));
    // Here Products exists but in the schema's own namespace, so the count is 0 even though the
    // item inside is in the same namespace as its container.
    TXMLDocument other;
    EXPECT_EQ(bindBody(other, own)->Get_ReplyAP_v3()->Get_Products()->Count(), 0);
}

TEST(V2ProductLists, BuiltListAddsItemsOfItsRegistration)
{
    TXMLDocument doc;
    doc.LoadFromXML(Envelope(QLatin1String(refDecls) + QStringLiteral(" xmlns:rap=\"{ReplyAP_v2}\""), QString()),
                    TXMLDocKind::Built);
    // Starting from an empty envelope, the chain creates the reply and its Products on the way, so
    // Add has a container to append to.
    TXMLProducts_rap2 *ap = GetDocuments(&doc)->Get_Document()->Get_ReplyAP_v2()->Get_Products();
    ap->Add()->Set_AlcCode(QStringLiteral("1"));
    EXPECT_EQ(ap->Count(), 1);
    // The path to the document is walked a second time. A getter that created a fresh reply
    // instead of finding the first would leave two roots here.
    EXPECT_EQ(GetDocuments(&doc)->Get_Document()->ChildCount(), 1);   // one root, no other
    // One new item spans three namespaces: the reply in ns:, the container and product in rap:,
    // and the product's field in pref:.
    EXPECT_TRUE(doc.XML().contains(QStringLiteral(
        "<ns:ReplyAP_v2>\n      <rap:Products>\n        <rap:Product>\n          <pref:AlcCode>1</pref:AlcCode>")))
        << doc.XML().toStdString();

    // ReplySSP_v2's items are ProductRef_v2 products.
    TXMLDocument ssp;
    // No prefix is declared for ReplySSP_v2 itself, because neither the container, which goes
    // under ns:, nor the items, which go under pref:, need it.
    ssp.LoadFromXML(Envelope(QLatin1String(refDecls), QString()), TXMLDocKind::Built);
    TXMLProducts_rssp2 *list = GetDocuments(&ssp)->Get_Document()->Get_ReplySSP_v2()->Get_Products();
    list->Add()->Set_FullName(QStringLiteral("Пиво"));
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Get_Product(0)->Get_FullName(), QStringLiteral("Пиво"));
    EXPECT_TRUE(ssp.XML().contains(QStringLiteral("<ns:Products>\n        <pref:Product>\n"))) << ssp.XML().toStdString();
}

namespace {

// %1 the ReplyRests_v2 prefix.
QString rests()
{
    // The first position has every field but alcPercentMax. The second has its Quantity under
    // pref:, which must not be taken for the position's own, and no Product at all.
    return QStringLiteral(
        "<ns:ReplyRests_v2><%1RestsDate>2024-03-05T10:11:12</%1RestsDate><%1Products>"
        "<%1StockPosition><%1Quantity>12.0000</%1Quantity><%1InformF1RegId>FA-000000000000001</%1InformF1RegId>"
        "<%1InformF2RegId>FB-000000000000001</%1InformF2RegId><%1Product><pref:AlcCode>0100000000000000001</pref:AlcCode>"
        "<pref:Capacity>0.5000</pref:Capacity><pref:Producer><oref:FL><oref:ClientRegId>020000000002</oref:ClientRegId>"
        "</oref:FL></pref:Producer></%1Product><%1alcPercent>40.000</%1alcPercent></%1StockPosition>"
        "<%1StockPosition><pref:Quantity>3</pref:Quantity><%1InformF2RegId>FB-000000000000002</%1InformF2RegId>"
        "</%1StockPosition></%1Products></ns:ReplyRests_v2>");
}

QString readRests(TXMLReplyRests_v2_rst2 *r)
{
    QStringList out{r->Get_RestsDate()};
    TXMLProducts_rst2 *products = r->Get_Products();
    for (int i = 0; i < products->Count(); ++i) {
        TXMLStockPositionType_rst2 *p = products->Get_StockPosition(i);
        TXMLProductInfoReply_v2_pref2 *product = p->Get_Product();
        // Eight values make seven commas. For the second position the product getters run on an
        // absent element and give empty strings, so the record reads ",,FB-000000000000002,,,,,".
        out << QStringList{p->Get_Quantity(), p->Get_InformF1RegId(), p->Get_InformF2RegId(), product->Get_AlcCode(),
                           product->Get_Capacity(), product->Get_Producer()->Get_FL()->Get_ClientRegId(),
                           p->Get_alcPercent(), p->Get_alcPercentMax()}
                   .join(QLatin1Char(','));
    }
    return out.join(QLatin1Char('|'));
}

}

TEST(V2ReplyRests, RestsUnderAnyPrefix)
{
    const QString full = QStringLiteral("2024-03-05T10:11:12|12.0000,FA-000000000000001,FB-000000000000001,"
                                        "0100000000000000001,0.5000,020000000002,40.000,|,,FB-000000000000002,,,,,");
    // Unlike the history reply, this one has its date under the varied prefix too. With no match
    // the list holds one empty string and no positions, which joins to an empty string, hence the
    // bare QString().
    ExpectReadsUnderPrefixes(
        SchemaPrefixes("ReplyRests_v2", "rst", "r", "ReplyRests", "ns"),
        [](const SchemaPrefix &p) { return Envelope(QLatin1String(refDecls) + p.decl, rests().arg(p.prefix)); },
        [](TXMLDocument &doc, const QString &text) { return readRests(bindBody(doc, text)->Get_ReplyRests_v2()); },
        full, QString());
}

TEST(V2ReplyRests, BuiltRests)
{
    TXMLDocument doc;
    doc.LoadFromXML(Envelope(QLatin1String(refDecls) + QStringLiteral(" xmlns:rst=\"{ReplyRests_v2}\""), QString()),
                    TXMLDocKind::Built);
    TXMLReplyRests_v2_rst2 *r = GetDocuments(&doc)->Get_Document()->Get_ReplyRests_v2();
    // Written by plain name: in the root's own namespace.
    r->Set_RestsDate(QStringLiteral("2024-03-05"));
    // Add returns the new position, so its fields are set through the pointer rather than by
    // looking it up again by index.
    TXMLStockPositionType_rst2 *position = r->Get_Products()->Add();
    position->Set_Quantity(QStringLiteral("1.5000"));
    position->Get_Product()->Set_AlcCode(QStringLiteral("0100000000000000001"));
    EXPECT_EQ(r->Get_Products()->Count(), 1);
    // RestsDate lands under ns: while Products, StockPosition and Quantity land under rst:. The
    // fragment is matched with its line breaks and indentation, so a change in how a built
    // document is laid out fails here as well.
    EXPECT_TRUE(doc.XML().contains(QStringLiteral(
        "<ns:ReplyRests_v2>\n      <ns:RestsDate>2024-03-05</ns:RestsDate>\n      <rst:Products>\n"
        "        <rst:StockPosition>\n          <rst:Quantity>1.5000</rst:Quantity>\n          <rst:Product>\n"
        "            <pref:AlcCode>0100000000000000001</pref:AlcCode>\n")))
        << doc.XML().toStdString();
}
