/*
 * Checks the shared organisation, product and mark blocks apart from any reply, each bound
 * directly to a holder element in the TTNSingle_v2 namespace. Tables of setters and getters fix
 * the name and namespace of each written value, and received texts with varied prefixes fix what
 * is found on reading. Related classes are run on the same XML, because they differ mainly in
 * whether a kind such as UL, and the values in it, go by namespace or by plain name. Brace names
 * in the fixtures become real namespaces through Expand, which has to happen before a text is
 * loaded.
 */
#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/productref_v2.h"
#include "v2_fixture.h"

#include <QStringList>

using namespace v2test;

namespace {

// A waybill's holder elements as the version-2 templates declare them: oref
// and pref on the root; "c" is ClientRef_v2 too, for kinds that a partner
// wrote under another prefix.
const char *const holderDecls = "xmlns:wb=\"{TTNSingle_v2}\" xmlns:oref=\"{ClientRef_v2}\" "
                                "xmlns:pref=\"{ProductRef_v2}\" xmlns:c=\"{ClientRef_v2}\"";

// The content is placed as it is and may use wb:, oref:, pref: and c: freely, since the holder
// declares them. The result still has its brace names, so a test that loads it directly passes it
// through Expand first.
QString holder(const char *tag, const QString &content = QString())
{
    return QStringLiteral("<wb:%1 %2>%3</wb:%1>").arg(QLatin1String(tag), QLatin1String(holderDecls), content);
}

// A template because the UL types differ between the holder classes while their getters have the
// same names. An absent UL gives eight empty values and so seven bars.
template <class Kind> QString readUL(Kind *ul)
{
    return QStringList{ul->Get_ClientRegId(), ul->Get_FullName(), ul->Get_ShortName(), ul->Get_INN(), ul->Get_KPP(),
                       ul->Get_address()->Get_Country(), ul->Get_address()->Get_RegionCode(),
                       ul->Get_address()->Get_description()}
        .join(QLatin1Char('|'));
}

// Serves the plain product and its reply variant. The producer's id comes last here although
// Producer precedes ProductVCode in the fixtures; nine empty values give eight bars.
template <class Product> QString readProduct(Product *p)
{
    return QStringList{p->Get_UnitType(), p->Get_Type(), p->Get_FullName(), p->Get_ShortName(), p->Get_AlcCode(),
                       p->Get_Capacity(), p->Get_AlcVolume(), p->Get_ProductVCode(),
                       p->Get_Producer()->Get_UL()->Get_ClientRegId()}
        .join(QLatin1Char('|'));
}

// Some callers pass text that is already expanded, so Expand must leave a text without brace names
// as it is. Tests call this twice with one document to bind the same XML as two classes; each call
// loads the text again, and the first reading is finished before the second load.
template <class Root> Root *bindReceived(TXMLDocument &doc, const QString &text, const char *tag)
{
    doc.LoadFromXML(Expand(text), TXMLDocKind::Received);
    return doc.GetDocBinding<Root>(tag, Egais("TTNSingle_v2"));
}

}

// Both oref and c lead to ClientRef_v2, so the namespace alone would not show which rule a setter
// follows. The kinds that already stand under c: make it visible: a value written by plain name
// takes c: from its parent, one written by qualified name comes out as oref:.
TEST(V2OrgRef, SetThenGetAnyOrganisation)
{
    using R = TXMLOrgInfo_v2_oref2;
    // FO and TS already stand under "c"; UL and FL are new, under oref.
    ExpectSetGet<R>(holder("Consignee", QStringLiteral("<c:FO/><c:TS/>")), "Consignee", "TTNSingle_v2", {
        {"UL.ClientRegId", [](R *r, const QString &v) { r->Get_UL()->Set_ClientRegId(v); },
         [](R *r) { return r->Get_UL()->Get_ClientRegId(); }, "oref:ClientRegId", "ClientRef_v2"},
        {"UL.INN", [](R *r, const QString &v) { r->Get_UL()->Set_INN(v); }, [](R *r) { return r->Get_UL()->Get_INN(); },
         "oref:INN", "ClientRef_v2"},
        {"UL.KPP", [](R *r, const QString &v) { r->Get_UL()->Set_KPP(v); }, [](R *r) { return r->Get_UL()->Get_KPP(); },
         "oref:KPP", "ClientRef_v2"},
        {"UL.address.RegionCode", [](R *r, const QString &v) { r->Get_UL()->Get_address()->Set_RegionCode(v); },
         [](R *r) { return r->Get_UL()->Get_address()->Get_RegionCode(); }, "oref:RegionCode", "ClientRef_v2"},
        {"FL.ShortName", [](R *r, const QString &v) { r->Get_FL()->Set_ShortName(v); },
         [](R *r) { return r->Get_FL()->Get_ShortName(); }, "oref:ShortName", "ClientRef_v2"},
        {"FL.address.description", [](R *r, const QString &v) { r->Get_FL()->Get_address()->Set_description(v); },
         [](R *r) { return r->Get_FL()->Get_address()->Get_description(); }, "oref:description", "ClientRef_v2"},
        // FO by plain name: under the FO element's own prefix.
        {"FO.ClientRegId", [](R *r, const QString &v) { r->Get_FO()->Set_ClientRegId(v); },
         [](R *r) { return r->Get_FO()->Get_ClientRegId(); }, "c:ClientRegId", "ClientRef_v2"},
        {"FO.address.Country", [](R *r, const QString &v) { r->Get_FO()->Get_address()->Set_Country(v); },
         [](R *r) { return r->Get_FO()->Get_address()->Get_Country(); }, "c:Country", "ClientRef_v2"},
        // TS values always as oref:, its address by plain name.
        {"TS.ClientRegId", [](R *r, const QString &v) { r->Get_TS()->Set_ClientRegId(v); },
         [](R *r) { return r->Get_TS()->Get_ClientRegId(); }, "oref:ClientRegId", "ClientRef_v2"},
        {"TS.TSNUM", [](R *r, const QString &v) { r->Get_TS()->Set_TSNUM(v); }, [](R *r) { return r->Get_TS()->Get_TSNUM(); },
         "oref:TSNUM", "ClientRef_v2"},
        {"TS.address.description", [](R *r, const QString &v) { r->Get_TS()->Get_address()->Set_description(v); },
         [](R *r) { return r->Get_TS()->Get_address()->Get_description(); }, "c:description", "ClientRef_v2"},
    });
}

TEST(V2OrgRef, SetThenGetRussianAndForeignOrganisations)
{
    using Rus = TXMLOrgInfoRus_v2_oref2;
    // The holder is empty, so UL, FL and TR are created along with the values. In this class even
    // the address inside TR is written as oref:.
    ExpectSetGet<Rus>(holder("Shipper"), "Shipper", "TTNSingle_v2", {
        {"UL.FullName", [](Rus *r, const QString &v) { r->Get_UL()->Set_FullName(v); },
         [](Rus *r) { return r->Get_UL()->Get_FullName(); }, "oref:FullName", "ClientRef_v2"},
        {"FL.INN", [](Rus *r, const QString &v) { r->Get_FL()->Set_INN(v); }, [](Rus *r) { return r->Get_FL()->Get_INN(); },
         "oref:INN", "ClientRef_v2"},
        {"TR.ClientRegId", [](Rus *r, const QString &v) { r->Get_TR()->Set_ClientRegId(v); },
         [](Rus *r) { return r->Get_TR()->Get_ClientRegId(); }, "oref:ClientRegId", "ClientRef_v2"},
        {"TR.address.description", [](Rus *r, const QString &v) { r->Get_TR()->Get_address()->Set_description(v); },
         [](Rus *r) { return r->Get_TR()->Get_address()->Get_description(); }, "oref:description", "ClientRef_v2"},
    });

    // The foreign block goes by plain name, so FO and TS stand in the
    // holder's namespace; their address is reachable there too.
    using F = TXMLOrgInfoForeign_v2_oref2;
    // FO is created as wb:FO, and its values and address take wb: from it. TS mixes the two rules:
    // ShortName is written as oref: inside a wb: element, while the address beside it stays in
    // wb:.
    ExpectSetGet<F>(holder("Supplier"), "Supplier", "TTNSingle_v2", {
        {"FO.FullName", [](F *r, const QString &v) { r->Get_FO()->Set_FullName(v); },
         [](F *r) { return r->Get_FO()->Get_FullName(); }, "wb:FullName", "TTNSingle_v2"},
        {"FO.address.Country", [](F *r, const QString &v) { r->Get_FO()->Get_address()->Set_Country(v); },
         [](F *r) { return r->Get_FO()->Get_address()->Get_Country(); }, "wb:Country", "TTNSingle_v2"},
        {"TS.ShortName", [](F *r, const QString &v) { r->Get_TS()->Set_ShortName(v); },
         [](F *r) { return r->Get_TS()->Get_ShortName(); }, "oref:ShortName", "ClientRef_v2"},
        {"TS.address.description", [](F *r, const QString &v) { r->Get_TS()->Get_address()->Set_description(v); },
         [](F *r) { return r->Get_TS()->Get_address()->Get_description(); }, "wb:description", "TTNSingle_v2"},
    });
}

TEST(V2OrgRef, NewBlockElementsAndDeclarations)
{
    TXMLDocument doc;
    doc.LoadFromXML(Expand(holder("Consignee")), TXMLDocKind::Built);
    auto *org = doc.GetDocBinding<TXMLOrgInfo_v2_oref2>("Consignee", Egais("TTNSingle_v2"));
    TXMLULType_oref2 *ul = org->Get_UL();
    ul->Set_ClientRegId(QStringLiteral("010000000001"));
    ul->Set_INN(QStringLiteral("7700000001"));
    ul->Get_address()->Set_Country(QStringLiteral("643"));
    // Asking again must give the same object, so that a pointer kept by a caller and one fetched
    // later act on one element.
    EXPECT_EQ(org->Get_UL(), ul);
    ul->Set_INN(QStringLiteral("7700000002"));   // the same element again
    // The match covers the whole UL up to the end of the document. A second INN, or one still
    // holding 7700000001, would break it, which shows that setting a value again replaces its text
    // in place.
    EXPECT_TRUE(doc.XML().endsWith(QStringLiteral(
        "<oref:UL>\n    <oref:ClientRegId>010000000001</oref:ClientRegId>\n    <oref:INN>7700000002</oref:INN>\n"
        "    <oref:address>\n      <oref:Country>643</oref:Country>\n    </oref:address>\n  </oref:UL>\n</wb:Consignee>\n")))
        << doc.XML().toStdString();

    // Without oref in scope the qualified write declares it on the element,
    // so the value still lands in ClientRef_v2.
    TXMLDocument bare;
    // Just wb is declared here, so there is no prefix for ClientRef_v2 that the new elements could
    // use.
    bare.LoadFromXML(Expand(QStringLiteral("<wb:Consignee xmlns:wb=\"{TTNSingle_v2}\"/>")), TXMLDocKind::Built);
    auto *org2 = bare.GetDocBinding<TXMLOrgInfo_v2_oref2>("Consignee", Egais("TTNSingle_v2"));
    org2->Get_TS()->Set_TSNUM(QStringLiteral("А123"));
    // The two levels get their prefix in different ways: TS receives a generated one, NS1, while
    // TSNUM is written with the fixed name oref: and declares it for itself. Both resolve to
    // ClientRef_v2.
    EXPECT_EQ(bare.XML(), Expand(QStringLiteral("<wb:Consignee xmlns:wb=\"{TTNSingle_v2}\">\n"
                                                "  <NS1:TS xmlns:NS1=\"{ClientRef_v2}\">\n"
                                                "    <oref:TSNUM xmlns:oref=\"{ClientRef_v2}\">А123</oref:TSNUM>\n"
                                                "  </NS1:TS>\n</wb:Consignee>\n")));
    // Reading back works in spite of the two prefixes, because the lookup compares namespaces.
    EXPECT_EQ(org2->Get_TS()->Get_TSNUM(), QStringLiteral("А123"));
}

TEST(V2OrgRef, ReceivedBlocksReadByNamespace)
{
    // %1 is the prefix with its colon and %2 the declaration, put straight after the element name,
    // so it has to begin with a space when it is not empty. Declaring it on UL rather than on the
    // holder checks that a prefix is resolved where it is used.
    const QString ul = QStringLiteral(
        "<%1UL%2><%1ClientRegId>010000000001</%1ClientRegId><%1FullName>ООО «Альфа»</%1FullName>"
        "<%1ShortName>Альфа</%1ShortName><%1INN>7700000001</%1INN><%1KPP>770001001</%1KPP>"
        "<%1address><%1Country>643</%1Country><%1RegionCode>77</%1RegionCode><%1description>Москва</%1description>"
        "</%1address></%1UL>");
    const QString full = QStringLiteral("010000000001|ООО «Альфа»|Альфа|7700000001|770001001|643|77|Москва");
    // The kind declares its own prefix; both holder classes read it alike.
    ExpectReadsUnderPrefixes(
        SchemaPrefixes("ClientRef_v2", "oref", "k", "ClientRef", "wb"),
        [&](const SchemaPrefix &p) { return Expand(holder("Consignee", ul.arg(p.prefix, p.decl))); },
        [](TXMLDocument &doc, const QString &text) {
            // Reading as the first class ends in a string before the same document is loaded again
            // for the second, so nothing from the first binding is used afterwards.
            const QString any = readUL(bindReceived<TXMLOrgInfo_v2_oref2>(doc, text, "Consignee")->Get_UL());
            return any + QLatin1Char('#') + readUL(bindReceived<TXMLOrgInfoRus_v2_oref2>(doc, text, "Consignee")->Get_UL());
        },
        full + QLatin1Char('#') + full, QStringLiteral("|||||||#|||||||"));
}

TEST(V2OrgRef, AbsentKindReadsEmpty)
{
    const QString text = Expand(holder("Consignee", QStringLiteral(
        "<oref:FL><oref:ClientRegId>020000000002</oref:ClientRegId><oref:INN>770000000002</oref:INN></oref:FL>")));
    TXMLDocument doc;
    auto *org = bindReceived<TXMLOrgInfo_v2_oref2>(doc, text, "Consignee");
    // An absent kind is an object whose Exists is false, not a null pointer, which is what lets
    // callers chain getters without testing each step.
    EXPECT_FALSE(org->Get_UL()->Exists());
    EXPECT_EQ(readUL(org->Get_UL()), QStringLiteral("|||||||"));
    // Two absent levels in a row, TS and its address, still end in an empty string.
    EXPECT_EQ(org->Get_TS()->Get_address()->Get_Country(), QString());
    EXPECT_EQ(org->Get_FL()->Get_INN(), QStringLiteral("770000000002"));
    // None of the lookups above, found or not, may leave a trace in a received document.
    EXPECT_EQ(doc.XML(), text);

    // A builder reading UL gets an empty UL after the FL.
    TXMLDocument built;
    // The same text loaded as Built, so the differences that follow come from the kind of document
    // alone.
    built.LoadFromXML(text, TXMLDocKind::Built);
    auto *b = built.GetDocBinding<TXMLOrgInfo_v2_oref2>("Consignee", Egais("TTNSingle_v2"));
    EXPECT_EQ(b->Get_UL()->Get_ClientRegId(), QString());
    // The value reads as empty just as before, but this time the read has side effects: UL is
    // appended behind the existing FL, under the declared oref prefix. Code that builds a document
    // should therefore not read a kind that must stay out of it.
    EXPECT_EQ(b->ChildCount(), 2);
    EXPECT_EQ(b->Child(0)->NodeName(), QStringLiteral("oref:FL"));
    EXPECT_EQ(b->Child(1)->NodeName(), QStringLiteral("oref:UL"));
}

TEST(V2ProductRef, SetThenGetProductAndMarks)
{
    using P = TXMLProductInfo_v2_pref2;
    // The producer row is written by hand because its value lies two levels down and in another
    // namespace; the product's own eight fields are added by the macro.
    std::vector<SetGet<P>> product = {
        {"Producer.UL.INN", [](P *p, const QString &v) { p->Get_Producer()->Get_UL()->Set_INN(v); },
         [](P *p) { return p->Get_Producer()->Get_UL()->Get_INN(); }, "oref:INN", "ClientRef_v2"},
    };
// The argument serves both as text and as part of the method names. TEXT_CASE(Type) adds a row
// labelled "Type" that calls Set_Type and Get_Type and expects "pref:Type", so an element name
// must match its accessors letter for letter.
#define TEXT_CASE(Name)                                                                                     \
    product.push_back({#Name, [](P *p, const QString &v) { p->Set_##Name(v); }, [](P *p) { return p->Get_##Name(); }, \
                       "pref:" #Name, "ProductRef_v2"});
    TEXT_CASE(UnitType) TEXT_CASE(Type) TEXT_CASE(FullName) TEXT_CASE(ShortName) TEXT_CASE(AlcCode)
    TEXT_CASE(Capacity) TEXT_CASE(AlcVolume) TEXT_CASE(ProductVCode)
#undef TEXT_CASE
    ExpectSetGet<P>(holder("Product"), "Product", "TTNSingle_v2", product);

    using M = TXMLMarkInfoType_pref2;
    // Unlike the product, marks go by plain name, so everything below MarkInfo takes wb: from the
    // holder. Each range row calls Add and then reads range 0, which fits only a list that was
    // empty when the row began.
    ExpectSetGet<M>(holder("MarkInfo"), "MarkInfo", "TTNSingle_v2", {
        {"Type", [](M *m, const QString &v) { m->Set_Type(v); }, [](M *m) { return m->Get_Type(); }, "wb:Type",
         "TTNSingle_v2"},
        {"Range.Start", [](M *m, const QString &v) { m->Get_Ranges()->Add()->Set_Start(v); },
         [](M *m) { return m->Get_Ranges()->Get_Range(0)->Get_Start(); }, "wb:Start", "TTNSingle_v2"},
        {"Range.Rank", [](M *m, const QString &v) { m->Get_Ranges()->Add()->Set_Rank(v); },
         [](M *m) { return m->Get_Ranges()->Get_Range(0)->Get_Rank(); }, "wb:Rank", "TTNSingle_v2"},
    });
}

TEST(V2ProductRef, ReceivedProductUnderAnyPrefix)
{
    // Just the product's own elements vary. The producer's UL is fixed under c:, so in the ways
    // that match it must be found by its namespace although the usual prefix is oref.
    const QString product = QStringLiteral(
        "<%1UnitType>Packed</%1UnitType><%1Type>АП</%1Type><%1FullName>Водка «Тест»</%1FullName>"
        "<%1ShortName>Водка</%1ShortName><%1AlcCode>0000000000000000001</%1AlcCode><%1Capacity>0.5000</%1Capacity>"
        "<%1AlcVolume>40.000</%1AlcVolume><%1Producer><c:UL><c:ClientRegId>010000000001</c:ClientRegId></c:UL>"
        "</%1Producer><%1ProductVCode>200</%1ProductVCode>");
    const QString full = QStringLiteral("Packed|АП|Водка «Тест»|Водка|0000000000000000001|0.5000|40.000|200|010000000001");
    // The holder declares the producer's prefix; the product's comes with the way.
    ExpectReadsUnderPrefixes(
        SchemaPrefixes("ProductRef_v2", "pref", "q", "ProductRef", "wb"),
        [&](const SchemaPrefix &p) {
            // p.decl follows the last attribute without a space, so it has to start with one
            // itself.
            return Expand(QStringLiteral("<wb:Product xmlns:wb=\"{TTNSingle_v2}\" xmlns:c=\"{ClientRef_v2}\"%1>%2</wb:Product>")
                              .arg(p.decl, product.arg(p.prefix)));
        },
        [](TXMLDocument &doc, const QString &text) {
            // The reply variant is read from the same text and must agree with the plain product.
            // Where the namespace does not match, Producer is missed too, so the producer's id is
            // empty even though c:UL is in the document.
            const QString block = readProduct(bindReceived<TXMLProductInfo_v2_pref2>(doc, text, "Product"));
            return block + QLatin1Char('#')
                   + readProduct(bindReceived<TXMLProductInfoReply_v2_pref2>(doc, text, "Product"));
        },
        full + QLatin1Char('#') + full, QStringLiteral("||||||||#||||||||"));
}

TEST(V2ProductRef, BuiltProductDetails)
{
    TXMLDocument doc;
    // q: is bound to ProductRef, the format-1 namespace, so the holder begins with an element of
    // the right local name in the wrong namespace.
    doc.LoadFromXML(Expand(holder("Product", QStringLiteral("<q:AlcCode xmlns:q=\"{ProductRef}\">1</q:AlcCode>"))),
                    TXMLDocKind::Built);
    auto *p = doc.GetDocBinding<TXMLProductInfo_v2_pref2>("Product", Egais("TTNSingle_v2"));
    // The format-1 AlcCode is not this one: reading adds an empty one in ProductRef_v2.
    EXPECT_EQ(p->Get_AlcCode(), QString());
    // The result is ignored on purpose: fetching the block is enough to create an empty Producer
    // in a built document.
    p->Get_Producer();
    // The old q:AlcCode is kept, and the new elements follow it in the order in which they were
    // asked for.
    EXPECT_TRUE(doc.XML().endsWith(QStringLiteral("</q:AlcCode>\n  <pref:AlcCode/>\n  <pref:Producer/>\n</wb:Product>\n")))
        << doc.XML().toStdString();

    // Ranges: none yet counts 0; Add appends after the existing ones; the
    // values are text, leading zeros kept.
    TXMLDocument marks;
    marks.LoadFromXML(Expand(holder("MarkInfo", QStringLiteral("<wb:Type>131</wb:Type><wb:Ranges><wb:Range>"
                                                                "<wb:Identity>1</wb:Identity></wb:Range></wb:Ranges>"))),
                      TXMLDocKind::Built);
    auto *m = marks.GetDocBinding<TXMLMarkInfoType_pref2>("MarkInfo", Egais("TTNSingle_v2"));
    TXMLRanges_pref2 *ranges = m->Get_Ranges();
    // The count must be right before Add, as the new range is then expected at index 1.
    ASSERT_EQ(ranges->Count(), 1);
    TXMLRange_pref2 *added = ranges->Add();
    added->Set_Start(QStringLiteral("000000001"));
    added->Set_Last(QStringLiteral("000000100"));
    ASSERT_EQ(ranges->Count(), 2);
    // The first range still has its own Identity, so Add made a new element and did not reuse the
    // existing one.
    EXPECT_EQ(ranges->Get_Range(0)->Get_Identity(), QStringLiteral("1"));
    EXPECT_EQ(ranges->Get_Range(1)->Get_Start(), QStringLiteral("000000001"));
    EXPECT_TRUE(marks.XML().contains(QStringLiteral("</wb:Range>\n    <wb:Range>\n      <wb:Start>000000001</wb:Start>")))
        << marks.XML().toStdString();

    TXMLDocument empty;
    // This MarkInfo has no Ranges element at all, in contrast to the one above.
    empty.LoadFromXML(Expand(holder("MarkInfo")), TXMLDocKind::Built);
    auto *none = empty.GetDocBinding<TXMLMarkInfoType_pref2>("MarkInfo", Egais("TTNSingle_v2"));
    EXPECT_EQ(none->Get_Ranges()->Count(), 0);
    // Ranges is fetched afresh for each call. The final count of 1 shows that the range went into
    // a container which the next call finds again.
    none->Get_Ranges()->Add();
    EXPECT_EQ(none->Get_Ranges()->Count(), 1);
}

// The reply variants read and write their kinds by plain name, where their
// twins go by namespace and write oref: names.
TEST(V2ReplyRef, SetThenGetReplyVariants)
{
    // UL, FL and TS stand ready under c:, so a value that takes its parent's prefix can be told
    // from one written as oref:. Had the kinds been created by the test, both rules could have
    // given the same name.
    const QString producer = holder("Product", QStringLiteral("<pref:Producer><c:UL/><c:FL/><c:TS/></pref:Producer>"));
    using P = TXMLProductInfoReply_v2_pref2;
    ExpectSetGet<P>(producer, "Product", "TTNSingle_v2", {
        {"AlcCode", [](P *p, const QString &v) { p->Set_AlcCode(v); }, [](P *p) { return p->Get_AlcCode(); },
         "pref:AlcCode", "ProductRef_v2"},
        {"UL.INN", [](P *p, const QString &v) { p->Get_Producer()->Get_UL()->Set_INN(v); },
         [](P *p) { return p->Get_Producer()->Get_UL()->Get_INN(); }, "c:INN", "ClientRef_v2"},
        {"UL.address.Country", [](P *p, const QString &v) { p->Get_Producer()->Get_UL()->Get_address()->Set_Country(v); },
         [](P *p) { return p->Get_Producer()->Get_UL()->Get_address()->Get_Country(); }, "c:Country", "ClientRef_v2"},
        {"FL.ClientRegId", [](P *p, const QString &v) { p->Get_Producer()->Get_FL()->Set_ClientRegId(v); },
         [](P *p) { return p->Get_Producer()->Get_FL()->Get_ClientRegId(); }, "c:ClientRegId", "ClientRef_v2"},
        {"TS.TSNUM", [](P *p, const QString &v) { p->Get_Producer()->Get_TS()->Set_TSNUM(v); },
         [](P *p) { return p->Get_Producer()->Get_TS()->Get_TSNUM(); }, "c:TSNUM", "ClientRef_v2"},
        {"TS.address.description",
         [](P *p, const QString &v) { p->Get_Producer()->Get_TS()->Get_address()->Set_description(v); },
         [](P *p) { return p->Get_Producer()->Get_TS()->Get_address()->Get_description(); }, "c:description",
         "ClientRef_v2"},
    });
    using T = TXMLProductInfo_v2_pref2;
    // The same starting XML as for the reply variant, with the opposite outcome: UL.INN was
    // expected as c:INN there and is oref:INN here.
    ExpectSetGet<T>(producer, "Product", "TTNSingle_v2", {
        {"UL.INN", [](T *p, const QString &v) { p->Get_Producer()->Get_UL()->Set_INN(v); },
         [](T *p) { return p->Get_Producer()->Get_UL()->Get_INN(); }, "oref:INN", "ClientRef_v2"},
        {"TS.TSNUM", [](T *p, const QString &v) { p->Get_Producer()->Get_TS()->Set_TSNUM(v); },
         [](T *p) { return p->Get_Producer()->Get_TS()->Get_TSNUM(); }, "oref:TSNUM", "ClientRef_v2"},
    });

    using V3 = TXMLProductInfoReply_v3_pref2;
    // The version-3 product keeps its own fields in the holder's namespace, but its producer's UL
    // is still written under oref:, so the namespace changes below Producer.
    ExpectSetGet<V3>(holder("Product"), "Product", "TTNSingle_v2", {
        {"AlcCode", [](V3 *p, const QString &v) { p->Set_AlcCode(v); }, [](V3 *p) { return p->Get_AlcCode(); },
         "wb:AlcCode", "TTNSingle_v2"},
        {"Package_Type_Code", [](V3 *p, const QString &v) { p->Set_Package_Type_Code(v); },
         [](V3 *p) { return p->Get_Package_Type_Code(); }, "wb:Package_Type_Code", "TTNSingle_v2"},
        {"Producer.UL.INN", [](V3 *p, const QString &v) { p->Get_Producer()->Get_UL()->Set_INN(v); },
         [](V3 *p) { return p->Get_Producer()->Get_UL()->Get_INN(); }, "oref:INN", "ClientRef_v2"},
    });

    using Rus = TXMLOrgInfoRusReply_v2_oref2;
    // UL and FL are not in the holder, so they are created by plain name under wb:, and their
    // values and the address follow them into TTNSingle_v2.
    ExpectSetGet<Rus>(holder("Shipper"), "Shipper", "TTNSingle_v2", {
        {"UL.KPP", [](Rus *r, const QString &v) { r->Get_UL()->Set_KPP(v); }, [](Rus *r) { return r->Get_UL()->Get_KPP(); },
         "wb:KPP", "TTNSingle_v2"},
        {"FL.address.RegionCode", [](Rus *r, const QString &v) { r->Get_FL()->Get_address()->Set_RegionCode(v); },
         [](Rus *r) { return r->Get_FL()->Get_address()->Get_RegionCode(); }, "wb:RegionCode", "TTNSingle_v2"},
    });
}

TEST(V2ReplyRef, ReplyKindsFindTheirValuesOnlyInTheKindsNamespace)
{
    // The kind itself by namespace; its values by plain name.
    const QString text = Expand(holder("Producer", QStringLiteral(
        "<k:UL xmlns:k=\"{ClientRef_v2}\"><k:ClientRegId>1</k:ClientRegId><oref:INN>2</oref:INN><wb:KPP>3</wb:KPP>"
        "<k:address><k:Country>643</k:Country></k:address></k:UL>"
        "<oref:TS><oref:ClientRegId>4</oref:ClientRegId><oref:address><oref:Country>276</oref:Country></oref:address>"
        "</oref:TS>")));
    TXMLDocument doc;
    // Three prefixes occur inside one UL. k: and oref: are bound to the same namespace, so
    // ClientRegId and INN are both found, while KPP under wb: is not, although its local name is
    // right.
    auto *org = bindReceived<TXMLOrgInfoReply_v2_oref2>(doc, text, "Producer");
    EXPECT_EQ(org->Get_UL()->Get_ClientRegId(), QStringLiteral("1"));
    EXPECT_EQ(org->Get_UL()->Get_INN(), QStringLiteral("2"));
    EXPECT_EQ(org->Get_UL()->Get_KPP(), QString());   // in TTNSingle_v2
    EXPECT_EQ(org->Get_UL()->Get_address()->Get_Country(), QStringLiteral("643"));
    EXPECT_EQ(org->Get_TS()->Get_ClientRegId(), QStringLiteral("4"));
    // TS and its address are checked besides UL because they stand under oref: directly, without a
    // declaration of their own.
    EXPECT_EQ(org->Get_TS()->Get_address()->Get_Country(), QStringLiteral("276"));
    // FL and FO are not in the text; their getters return empty values and, as the comparison
    // below shows, add nothing.
    EXPECT_EQ(org->Get_FL()->Get_ClientRegId(), QString());
    EXPECT_EQ(org->Get_FO()->Get_ClientRegId(), QString());
    EXPECT_EQ(doc.XML(), text);

    // Its Russian variant finds the kinds only in the holder's namespace.
    auto *rus = bindReceived<TXMLOrgInfoRusReply_v2_oref2>(doc, text, "Producer");
    // In this XML UL belongs to ClientRef_v2 and the holder to TTNSingle_v2, so the class that
    // looks by plain name misses the kind itself and its id reads as empty, where the class above
    // read 1.
    EXPECT_EQ(rus->Get_UL()->Get_ClientRegId(), QString());
    // The text was loaded again for this class, so the check covers its failed lookup on its own.
    EXPECT_EQ(doc.XML(), text);
}
