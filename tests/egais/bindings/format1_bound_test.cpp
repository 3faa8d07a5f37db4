/*
 * Exercises the wrappers of the act and reply roots in both directions. Built makes a template
 * document whose elements appear as getters and setters touch them, and received wraps a given
 * root in an envelope for reading. Most tests set fields and compare child names, which fixes both
 * the order of creation and the prefix chosen. Reading tests take the document text first and
 * compare it after the reads, since looking up missing parts must not change a received document.
 * Lookup by namespace is probed with other prefixes for the same namespace and with the same local
 * names in a foreign one.
 */
#include "egais/bindings/actchargeon.h"
#include "egais/bindings/actinventory.h"
#include "egais/bindings/actinventoryinformbreg.h"
#include "egais/bindings/actwriteoff.h"
#include "egais/bindings/replyap.h"
#include "egais/bindings/replyclient.h"
#include "egais/bindings/replyclientversion.h"
#include "egais/bindings/replyforma.h"
#include "egais/bindings/replyformb.h"
#include "egais/bindings/replyhistformb.h"
#include "egais/bindings/replyrests.h"
#include "egais/bindings/replyspirit.h"
#include "egais/bindings/replyssp.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

using namespace f1test;

namespace {

// A built document from a template declaring ns and the given prefixes.
struct Built {
    // With no arguments the template declares just ns and has no Document element, so the
    // constructor's Get_Document call makes it.
    explicit Built(const QStringList &prefixes = {}, const QString &body = QString())
    {
        doc.LoadFromXML(envelope(QStringList{"ns=WB_DOC_SINGLE_01"} + prefixes, "1.0", body), TXMLDocKind::Built);
        body_ = GetDocuments(&doc)->Get_Document();
    }
    TXMLDocBody *body() { return body_; }
    TXMLDocument doc;
    // Points into doc, so it is usable only as long as this object lives.
    TXMLDocBody *body_;
};

// A received envelope whose Document holds the given root text.
std::unique_ptr<TXMLDocument> received(const QString &declarations, const QString &root)
{
    // Returned by owning pointer because the wrappers the tests take from it are plain pointers;
    // the caller has to keep the result alive while using them.
    auto doc = std::make_unique<TXMLDocument>();
    // The declarations go straight after the quote that closes the ns value, so a non-empty
    // argument must begin with a space. All three markers are replaced in one pass, so a percent
    // sign inside root is not taken for a marker.
    doc->LoadFromXML(QStringLiteral("<ns:Documents xmlns:ns=\"%1\"%2><ns:Document>%3</ns:Document></ns:Documents>")
                         .arg(ns("WB_DOC_SINGLE_01"), declarations, root),
                     TXMLDocKind::Received);
    return doc;
}

}

TEST(Format1Bound, RootsAreLinkedByTheirUnits)
{
    // Find looks a root up by its element name, and a null means that no unit registered it. The
    // name is streamed so that a failure tells which root is missing.
    for (const char *root : {"WayBill", "Ticket", "WayBillAct", "ConfirmTicket", "TTNInformBReg", "ActInventory",
                             "ActChargeOn", "ActInventoryInformBReg", "QueryFormA", "QueryFormB", "ActWriteOff", "ReplySSP",
                             "ReplySpirit", "ReplyClient", "ReplyAP", "ReplyRests", "ReplyFormA", "ReplyFormB",
                             "ReplyHistFormB", "ReplyClientVersion", "QueryRejectRepProduced", "QueryRejectRepImported"})
        EXPECT_NE(TEgaisRootRegistry::Find(root), nullptr) << root;
}

TEST(Format1Bound, InventoryActInFirstTouchOrder)
{
    Built b;
    // Touching a root getter on a built body makes the root element, and its children then line up
    // in the order they are first touched.
    TXMLActInventoryType_ain *act = b.body()->Get_ActInventory();
    ExpectSetThenGet(act, {F1_TEXT(act, Identity, "ns:Identity")});
    TXMLHeader_ain *h = act->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, Number, "ns:Number"), F1_TEXT(h, DivisionName, "ns:DivisionName"),
                         F1_TEXT(h, InventoryBasis, "ns:InventoryBasis"), F1_TEXT(h, InventoryBasisNumber, "ns:InventoryBasisNumber"),
                         F1_TEXT(h, InventoryBasisDate, "ns:InventoryBasisDate"), F1_TEXT(h, InventoryDateBegin, "ns:InventoryDateBegin"),
                         F1_TEXT(h, InventoryDateEnd, "ns:InventoryDateEnd"), F1_TEXT(h, Note, "ns:Note")});
    TXMLActInventoryPositionType_ain *p = act->Get_Content()->Add();
    EXPECT_EQ(p->NodeName(), QStringLiteral("ns:Position"));
    // A missing InformB comes as an empty list.
    TXMLInformB_ain *formB = p->Get_InformB();
    // Reading the list has already added the InformB element to the position, although it holds no
    // items. That is why InformB comes before Identity in the child order checked below.
    EXPECT_EQ(formB->Count(), 0);
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "ns:Identity"), F1_TEXT(p, Quantity, "ns:Quantity")});
    TXMLInformBTypeRegItem_ *item = formB->Add();
    EXPECT_EQ(item->NodeName(), QStringLiteral("ns:InformBItem"));
    // The item has its own Identity and Quantity. They are set on a nested element, so they do not
    // mix with the position's fields of the same names.
    ExpectSetThenGet(item, {F1_TEXT(item, Identity, "ns:Identity"), F1_TEXT(item, TTNNumber, "ns:TTNNumber"),
                            F1_TEXT(item, TTNDate, "ns:TTNDate"), F1_TEXT(item, Quantity, "ns:Quantity")});
    p->Get_Product()->Set_AlcCode(QStringLiteral("0150320000003"));
    // Unlike the fields around it, this block's fields are written with the prefix iab, although
    // the template above does not declare it.
    TXMLInformARegType_ *a = p->Get_InformA();
    ExpectSetThenGet(a, {F1_TEXT(a, Quantity, "iab:Quantity"), F1_TEXT(a, BottlingDate, "iab:BottlingDate"),
                         F1_TEXT(a, TTNNumber, "iab:TTNNumber"), F1_TEXT(a, TTNDate, "iab:TTNDate"),
                         F1_TEXT(a, EGAISFixNumber, "iab:EGAISFixNumber"), F1_TEXT(a, EGAISFixDate, "iab:EGAISFixDate")});
    // The order follows the calls: Identity was set first, then Get_Header and Get_Content were
    // called. Moving one of those calls changes this list.
    EXPECT_EQ(childNames(act), QStringList({"ns:Identity", "ns:Header", "ns:Content"}));
    EXPECT_EQ(childNames(p), QStringList({"ns:InformB", "ns:Identity", "ns:Quantity", "ns:Product", "ns:InformA"}));
    EXPECT_EQ(a->Child(0)->NamespaceURI(), a->NamespaceURI());   // iab undeclared: in the block's namespace
    EXPECT_EQ(kit::XmllintErrors(b.doc.XML().toUtf8()), QString());

    // The form A fields under another prefix are not found.
    const QString iab = ns("ActInventoryF1F2Info");
    // Both iab and x are bound to the same namespace here, so the two fields differ in prefix
    // only.
    auto doc = received(QStringLiteral(" xmlns:iab=\"%1\" xmlns:x=\"%1\"").arg(iab),
                        QStringLiteral("<ns:ActInventory><ns:Content><ns:Position><ns:InformA><iab:Quantity>5</iab:Quantity>"
                                       "<x:TTNNumber>T</x:TTNNumber></ns:InformA></ns:Position></ns:Content></ns:ActInventory>"));
    const QString text = doc->XML();
    TXMLInformARegType_ *formA = GetDocuments(doc.get())->Get_Document()->Get_ActInventory()->Get_Content()->Get_Position(0)->Get_InformA();
    EXPECT_EQ(formA->Get_Quantity(), QStringLiteral("5"));
    EXPECT_EQ(formA->Get_TTNNumber(), QStringLiteral("T"));   // same namespace as iab
    // TTNDate is absent from the text. On a received document that gives an empty string, and the
    // comparison that follows shows that no element was added for it.
    EXPECT_EQ(formA->Get_TTNDate(), QString());
    EXPECT_EQ(doc->XML(), text);
}

TEST(Format1Bound, ChargeOnActTypedOnlyWhereAinIsActChargeOn)
{
    // The ain prefix has to be declared with exactly this schema, because the typed header and
    // content are available only then, as the loop further down shows.
    Built b({"ain=ActChargeOn"});
    TXMLActChargeOnType_ainp *act = b.body()->Get_ActChargeOn();
    // Identity is in the envelope namespace, while the header, the content and what lies in them
    // use ain.
    ExpectSetThenGet(act, {F1_TEXT(act, Identity, "ns:Identity")});
    TXMLHeader_ainp *h = act->Get_Header();
    EXPECT_EQ(act->Get_Header(), h);
    EXPECT_EQ(h->NodeName(), QStringLiteral("ain:Header"));
    ExpectSetThenGet(h, {F1_TEXT(h, Number, "ain:Number"), F1_TEXT(h, ActDate, "ain:ActDate"), F1_TEXT(h, Note, "ain:Note")});
    TXMLContent_ainp *content = act->Get_Content();
    EXPECT_EQ(content->NodeName(), QStringLiteral("ain:Content"));
    TXMLActChargeOnPositionType_ainp *p = content->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "ain:Identity"), F1_TEXT(p, Quantity, "ain:Quantity")});
    // Both alternatives may be written; nothing checks.
    TXMLInformAB_ainp *ab = p->Get_InformAB();
    TXMLInformABKeyType_ainp *key = ab->Get_InformABKey();
    ExpectSetThenGet(key, {F1_TEXT(key, FormA, "ain:FormA"), F1_TEXT(key, LastFormB, "ain:LastFormB")});
    // This single field brings in the iab declaration that the namespace count below includes.
    // Setting more fields of this block would have to be checked against that count.
    ab->Get_InformABReg()->Get_InformA()->Set_TTNNumber(QStringLiteral("T"));
    EXPECT_EQ(childNames(ab), QStringList({"ain:InformABKey", "ain:InformABReg"}));
    TXMLMarkCodeInfoType_ainp *marks = p->Get_MarkCodeInfo();
    // Marks are plain text items, so Add and Insert take the value itself and give no wrapper to
    // fill. After m1 and m2, inserting at 0 gives m0, m1, m2, so index 2 reads m2.
    marks->Add(QStringLiteral("m1"));
    marks->Add(QStringLiteral("m2"));
    marks->Insert(0, QStringLiteral("m0"));
    ASSERT_EQ(marks->Count(), 3);
    EXPECT_EQ(marks->Get_MarkCode(0), QStringLiteral("m0"));
    EXPECT_EQ(marks->Get_MarkCode(2), QStringLiteral("m2"));
    EXPECT_EQ(b.doc.XML().count(QStringLiteral("xmlns")), 3);   // the template's two, and iab's on its field
    EXPECT_EQ(kit::XmllintErrors(b.doc.XML().toUtf8()), QString());

    // ain undeclared or bound elsewhere: the interface-cast error; the made element stays.
    for (const QStringList &prefixes : {QStringList(), QStringList{"ain=ActChargeOn_v2"}}) {
        Built other(prefixes);
        TXMLActChargeOnType_ainp *a = other.body()->Get_ActChargeOn();
        // The element is added before the cast fails, so the exception does not roll the tree
        // back. Code that catches it finds an empty ain:Header left in the act.
        EXPECT_THROW(a->Get_Header(), EXMLInterfaceCastError);
        EXPECT_THROW(a->Get_Content(), EXMLInterfaceCastError);
        // One Header and one Content remain, in the order of the two failed calls.
        EXPECT_EQ(childNames(a), QStringList({"ain:Header", "ain:Content"}));
    }

    // Received under another prefix of ActChargeOn; marks appended after the existing ones.
    const QString root = QStringLiteral("<ns:ActChargeOn><x:Header><x:Number>7</x:Number></x:Header><x:Content><x:Position>"
                                        "<x:MarkInfo/><x:MarkCodeInfo><x:MarkCode>a</x:MarkCode><x:MarkCode>b</x:MarkCode>"
                                        "</x:MarkCodeInfo></x:Position></x:Content></ns:ActChargeOn>");
    auto doc = received(QStringLiteral(" xmlns:x=\"%1\"").arg(ns("ActChargeOn")), root);
    // Taken before the reads and compared before the Add below, because that Add is meant to
    // change the document.
    const QString text = doc->XML();
    TXMLActChargeOnType_ainp *r = GetDocuments(doc.get())->Get_Document()->Get_ActChargeOn();
    EXPECT_EQ(r->Get_Header()->Get_Number(), QStringLiteral("7"));
    ASSERT_EQ(r->Get_Content()->Count(), 1);
    // MarkInfo stands before MarkCodeInfo in the position, so the lookup must match the whole tag
    // and not just take the first child.
    TXMLMarkCodeInfoType_ainp *codes = r->Get_Content()->Get_Position(0)->Get_MarkCodeInfo();
    ASSERT_EQ(codes->Count(), 2);
    EXPECT_EQ(codes->Get_MarkCode(1), QStringLiteral("b"));
    EXPECT_EQ(doc->XML(), text);
    // Writing works on a received document too. The new mark takes over the prefix x used there,
    // not the ain of a built act, and goes after b.
    codes->Add(QStringLiteral("c"));
    ASSERT_EQ(codes->Count(), 3);
    EXPECT_EQ(codes->Get_MarkCode(2), QStringLiteral("c"));
    EXPECT_TRUE(doc->XML().contains(QStringLiteral("<x:MarkCode>b</x:MarkCode><x:MarkCode>c</x:MarkCode></x:MarkCodeInfo>"))) << doc->XML().toStdString();
}

TEST(Format1Bound, InventoryRegistration)
{
    Built b;
    TXMLActInventoryInformBReg_aint *reg = b.body()->Get_ActInventoryInformBReg();
    // The identity of this root is kept in the header, so the first field set goes there and not
    // on the root itself.
    TXMLHeader_aint *h = reg->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, Identity, "ns:Identity"), F1_TEXT(h, ActRegId, "ns:ActRegId"), F1_TEXT(h, Number, "ns:Number")});
    TXMLInformInvPositionType_aint *p = reg->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "ns:Identity"), F1_TEXT(p, InformARegId, "ns:InformARegId")});
    // Items sit two levels below the content: each position has its own InformB list, and Add
    // appends to that list.
    TXMLInformInvBRegItem_aint *item = p->Get_InformB()->Add();
    ExpectSetThenGet(item, {F1_TEXT(item, Identity, "ns:Identity"), F1_TEXT(item, BRegId, "ns:BRegId")});
    TXMLMarkInfoType_pref *marks = item->Get_MarkInfo();
    EXPECT_EQ(marks->NodeName(), QStringLiteral("ns:MarkInfo"));
    // Checked before Get_Ranges is called, since a getter on a built tree can add the element it
    // returns.
    EXPECT_FALSE(marks->HasChildNodes());
    EXPECT_EQ(marks->Get_Ranges()->Count(), 0);
    EXPECT_EQ(childNames(reg), QStringList({"ns:Header", "ns:Content"}));   // no identity of its own
}

TEST(Format1Bound, WriteOffActByNamespaceAndDeclaringRead)
{
    // No awr in scope: each child made gets a generated prefix of its own.
    Built bare;
    TXMLActWriteOffType_awr *act = bare.body()->Get_ActWriteOff();
    // On this root even Identity is in the ActWriteOff namespace, so without a declared prefix the
    // first child already needs a generated one.
    act->Set_Identity(QStringLiteral("A-1"));
    act->Get_Header()->Set_ActNumber(QStringLiteral("1"));
    // Called for its effect only: the getter adds the Content element that the next check lists
    // third.
    act->Get_Content();
    EXPECT_EQ(childNames(act), QStringList({"NS1:Identity", "NS2:Header", "NS3:Content"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(act->Child(i)->NamespaceURI(), ns("ActWriteOff"));
    // The value is found again under NS1, so the lookup goes by namespace and local name and does
    // not depend on the prefix.
    EXPECT_EQ(act->Get_Identity(), QStringLiteral("A-1"));

    Built b({"awr=ActWriteOff"});
    TXMLActWriteOffType_awr *w = b.body()->Get_ActWriteOff();
    ExpectSetThenGet(w, {F1_TEXT(w, Identity, "awr:Identity")});
    TXMLHeader_awr *h = w->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, ActNumber, "awr:ActNumber"), F1_TEXT(h, ActDate, "awr:ActDate"),
                         F1_TEXT(h, TypeWriteOff, "awr:TypeWriteOff"), F1_TEXT(h, Note, "awr:Note")});
    TXMLActWriteOffPositionType_awr *p = w->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "awr:Identity"), F1_TEXT(p, Quantity, "awr:Quantity")});
    // This getter also declares pref on the InformB element. The template does not declare pref,
    // so the count of one below comes entirely from here.
    TXMLInformBTypeItem_pref *formB = p->Get_InformB();
    EXPECT_EQ(p->Get_InformB(), formB);   // read twice: one declaration
    formB->Set_BRegId(QStringLiteral("FB-1"));
    const QString text = b.doc.XML();
    // The declaration stands on InformB itself, while the BRegId inside it is still written with
    // awr.
    EXPECT_TRUE(text.contains(QStringLiteral("<awr:InformB xmlns:pref=\"%1\">\n            <awr:BRegId>FB-1</awr:BRegId>").arg(ns("ProductRef"))))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("xmlns:pref")), 1);
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());

    // Received: any prefix of ActWriteOff; the declaring read adds nothing.
    auto doc = received(QStringLiteral(" xmlns:w=\"%1\" xmlns:x=\"urn:other\"").arg(ns("ActWriteOff")),
                        QStringLiteral("<ns:ActWriteOff><x:Identity>no</x:Identity><w:Identity>W-1</w:Identity>"
                                       "<w:Content><w:Position><w:InformB><w:BRegId>FB-2</w:BRegId></w:InformB></w:Position>"
                                       "</w:Content></ns:ActWriteOff>"));
    // The foreign x:Identity comes first in the text, so a lookup by local name alone would return
    // "no" in place of W-1.
    const QString before = doc->XML();
    TXMLActWriteOffType_awr *r = GetDocuments(doc.get())->Get_Document()->Get_ActWriteOff();
    EXPECT_EQ(r->Get_Identity(), QStringLiteral("W-1"));
    // There is no header in this act. The chained call still works and gives an empty string,
    // without adding a header.
    EXPECT_EQ(r->Get_Header()->Get_Note(), QString());
    ASSERT_EQ(r->Get_Content()->Count(), 1);
    EXPECT_EQ(r->Get_Content()->Get_Position(0)->Get_InformB()->Get_BRegId(), QStringLiteral("FB-2"));
    // Read a second time on purpose: on a received document neither read may add the pref
    // declaration that a built one gets.
    EXPECT_EQ(r->Get_Content()->Get_Position(0)->Get_InformB()->Get_BRegId(), QStringLiteral("FB-2"));
    EXPECT_EQ(doc->XML(), before);

    // Built from a text holding an identity of another namespace: a new one is added.
    Built other({"x=ActWriteOff_v2"}, QStringLiteral("<ns:Document><ns:ActWriteOff><x:Identity>no</x:Identity></ns:ActWriteOff></ns:Document>"));
    TXMLActWriteOffType_awr *o = other.body()->Get_ActWriteOff();
    // The getter passes over x:Identity, whose namespace is the v2 one, and adds an empty element
    // of its own. The old one keeps its place and the new one follows it.
    EXPECT_EQ(o->Get_Identity(), QString());
    EXPECT_EQ(childNames(o), QStringList({"x:Identity", "NS1:Identity"}));
}

TEST(Format1Bound, ProductReplies)
{
    Built b;
    TXMLDocBody *body = b.body();
    TXMLProducts_rssp *ssp = body->Get_ReplySSP()->Get_Products();
    TXMLProducts_rs *spirit = body->Get_ReplySpirit()->Get_Products();
    TXMLProducts_rap *ap = body->Get_ReplyAP()->Get_Products();
    // The three product lists are separate types, so they are cast to their common base to run the
    // same checks on each.
    for (TXMLNodeCollection *products : {static_cast<TXMLNodeCollection *>(ssp), static_cast<TXMLNodeCollection *>(spirit),
                                         static_cast<TXMLNodeCollection *>(ap)}) {
        EXPECT_EQ(products->NodeName(), QStringLiteral("ns:Products"));
        EXPECT_EQ(products->Count(), 0);
    }
    // Only one list gets a product. The other two stay empty but still keep their roots in the
    // body, as the child names below show.
    ap->Add()->Set_AlcCode(QStringLiteral("0150320000003"));
    EXPECT_EQ(ap->Count(), 1);
    EXPECT_EQ(ap->Get_Product(0)->NodeName(), QStringLiteral("ns:Product"));
    EXPECT_EQ(childNames(body), QStringList({"ns:ReplySSP", "ns:ReplySpirit", "ns:ReplyAP"}));

    auto doc = received(QStringLiteral(" xmlns:p=\"%1\"").arg(ns("ProductRef")),
                        QStringLiteral("<ns:ReplySpirit><ns:Products><ns:Product><p:FullName>Спирт</p:FullName></ns:Product>"
                                       "<ns:Product><p:AlcCode>2</p:AlcCode></ns:Product></ns:Products></ns:ReplySpirit>"));
    const QString text = doc->XML();
    // The Product elements are in the envelope namespace and their fields in ProductRef, here
    // under the prefix p and not a template's own.
    TXMLProducts_rs *products = GetDocuments(doc.get())->Get_Document()->Get_ReplySpirit()->Get_Products();
    ASSERT_EQ(products->Count(), 2);
    EXPECT_EQ(products->Get_Product(0)->Get_FullName(), QStringLiteral("Спирт"));
    EXPECT_EQ(products->Get_Product(1)->Get_AlcCode(), QStringLiteral("2"));
    // The received document has no ReplySSP, so this walks through two missing levels and still
    // gets an empty list.
    EXPECT_EQ(GetDocuments(doc.get())->Get_Document()->Get_ReplySSP()->Get_Products()->Count(), 0);
    EXPECT_EQ(doc->XML(), text);
}

TEST(Format1Bound, OrganisationReplies)
{
    Built b;
    TXMLOrgInfoEx_oref *c = b.body()->Get_ReplyClient()->Get_Clients()->Add();
    EXPECT_EQ(c->NodeName(), QStringLiteral("ns:Client"));
    // Eight fields are set here, and the later mid(8) skips exactly these to look at what follows
    // them.
    ExpectSetThenGet(c, {F1_TEXT(c, Identity, "ns:Identity"), F1_TEXT(c, ClientRegId, "ns:ClientRegId"),
                         F1_TEXT(c, FullName, "ns:FullName"), F1_TEXT(c, ShortName, "ns:ShortName"), F1_TEXT(c, INN, "ns:INN"),
                         F1_TEXT(c, KPP, "ns:KPP"), F1_TEXT(c, UNP, "ns:UNP"), F1_TEXT(c, RNN, "ns:RNN")});
    c->Get_address()->Set_Country(QStringLiteral("643"));
    c->Get_addresslist()->Add()->Set_city(QStringLiteral("Москва"));
    // State is set after the two address getters on purpose, so it must come after them in the
    // child order.
    ExpectSetThenGet(c, {F1_TEXT(c, State, "ns:State")});
    EXPECT_EQ(childNames(c).mid(8), QStringList({"ns:address", "ns:addresslist", "ns:State"}));

    // The single address is the direct child; the list's are beneath addresslist; tags are case-sensitive.
    auto doc = received(QString(), QStringLiteral("<ns:ReplyClient><ns:Clients><ns:Client><ns:ClientRegId>1</ns:ClientRegId>"
                                                  "<ns:Address><ns:Country>no</ns:Country></ns:Address>"
                                                  "<ns:addresslist><ns:address><ns:city>A</ns:city></ns:address>"
                                                  "<ns:Address><ns:city>no</ns:city></ns:Address><ns:address><ns:city>B</ns:city></ns:address>"
                                                  "</ns:addresslist></ns:Client></ns:Clients></ns:ReplyClient>"));
    const QString text = doc->XML();
    // In this text the capitalised Address elements are decoys, one directly in the client and one
    // inside the list. Neither may be taken for an address.
    TXMLClients_rc *clients = GetDocuments(doc.get())->Get_Document()->Get_ReplyClient()->Get_Clients();
    ASSERT_EQ(clients->Count(), 1);
    TXMLOrgInfoEx_oref *client = clients->Get_Client(0);
    EXPECT_EQ(client->Get_ClientRegId(), QStringLiteral("1"));
    // The only lowercase address elements are inside addresslist, and the single address must not
    // be filled from them.
    EXPECT_FALSE(client->Get_address()->Exists());
    EXPECT_EQ(client->Get_address()->Get_Country(), QString());
    // Of the three children of the list two match, A and B, so index 1 reads B even though the
    // decoy stands between them.
    ASSERT_EQ(client->Get_addresslist()->Count(), 2);
    EXPECT_EQ(client->Get_addresslist()->Get_address(1)->Get_city(), QStringLiteral("B"));
    EXPECT_EQ(doc->XML(), text);

    // Goes into the same built body as ReplyClient above. The roots do not exclude one another in
    // one Document.
    TXMLReplyClientVersion_orefv *version = b.body()->Get_ReplyClientVersion();
    ExpectSetThenGet(version, {F1_TEXT(version, VersionDate, "ns:VersionDate")});
    EXPECT_EQ(version->Get_Client()->NodeName(), QStringLiteral("ns:Client"));
}

TEST(Format1Bound, RestsAndCertificateReplies)
{
    Built b;
    TXMLReplyRests_rst *rests = b.body()->Get_ReplyRests();
    ExpectSetThenGet(rests, {F1_TEXT(rests, RestsDate, "ns:RestsDate")});
    EXPECT_EQ(rests->Get_Products()->Count(), 0);
    TXMLStockPositionType_rst *s = rests->Get_Products()->Add();
    EXPECT_EQ(s->NodeName(), QStringLiteral("ns:StockPosition"));
    // The result is dropped: the call only adds the Product element, ahead of the fields set next.
    s->Get_Product();
    ExpectSetThenGet(s, {F1_TEXT(s, Quantity, "ns:Quantity"), F1_TEXT(s, InformARegId, "ns:InformARegId"),
                         F1_TEXT(s, InformBRegId, "ns:InformBRegId")});
    // Overwrites the value left by the set-and-get check. The trailing zero would be lost if the
    // text went through a number.
    s->Set_Quantity(QStringLiteral("1.50"));
    EXPECT_EQ(s->Get_Quantity(), QStringLiteral("1.50"));   // text, unconverted

    TXMLReplyFormA_rfa *a = b.body()->Get_ReplyFormA();
    ExpectSetThenGet(a, {F1_TEXT(a, InformARegId, "ns:InformARegId"), F1_TEXT(a, TTNNumber, "ns:TTNNumber"),
                         F1_TEXT(a, TTNDate, "ns:TTNDate")});
    // Shipper and Consignee offer the same fields and differ in tag only, so each gets a different
    // id to show that the two are not mixed up.
    a->Get_Shipper()->Set_ClientRegId(QStringLiteral("S"));
    a->Get_Consignee()->Set_ClientRegId(QStringLiteral("C"));
    EXPECT_NE(a->Get_Shipper(), a->Get_Consignee());
    EXPECT_EQ(a->Get_Shipper()->Get_ClientRegId(), QStringLiteral("S"));
    ExpectSetThenGet(a, {F1_TEXT(a, ShippingDate, "ns:ShippingDate")});
    // Adds Product between ShippingDate and BottlingDate, since new children are appended in the
    // order they are touched.
    a->Get_Product();
    ExpectSetThenGet(a, {F1_TEXT(a, BottlingDate, "ns:BottlingDate"), F1_TEXT(a, Quantity, "ns:Quantity"),
                         F1_TEXT(a, EGAISNumber, "ns:EGAISNumber"), F1_TEXT(a, EGAISDate, "ns:EGAISDate")});
    a->Get_MarkInfo()->Set_Type(QStringLiteral("215"));
    // Skips the three fields set first, InformARegId, TTNNumber and TTNDate, and takes the next
    // three children.
    EXPECT_EQ(childNames(a).mid(3, 3), QStringList({"ns:Shipper", "ns:Consignee", "ns:ShippingDate"}));

    TXMLReplyFormB_rfb *fb = b.body()->Get_ReplyFormB();
    ExpectSetThenGet(fb, {F1_TEXT(fb, InformBRegId, "ns:InformBRegId"), F1_TEXT(fb, TTNNumber, "ns:TTNNumber"),
                          F1_TEXT(fb, TTNDate, "ns:TTNDate")});
    // The two getters are called just to add their elements before ShippingDate, as in the form A
    // reply above.
    fb->Get_Shipper();
    fb->Get_Consignee();
    ExpectSetThenGet(fb, {F1_TEXT(fb, ShippingDate, "ns:ShippingDate")});
    fb->Get_Product();
    ExpectSetThenGet(fb, {F1_TEXT(fb, Quantity, "ns:Quantity"), F1_TEXT(fb, ExciseRate, "ns:ExciseRate")});
    EXPECT_EQ(fb->Get_MarkInfo()->Get_Ranges()->Count(), 0);
    // Covers the rests, form A and form B replies together, because all three were built in one
    // document.
    EXPECT_EQ(kit::XmllintErrors(b.doc.XML().toUtf8()), QString());
}

TEST(Format1Bound, FormBHistoryInItsNamespace)
{
    const QString hist = ns("ReplyHistFormB");
    // A foreign HistoryB with an operation of its own comes first. The right one holds three
    // operations, in h, in x and in a default namespace equal to h, so two of them count.
    auto doc = received(QStringLiteral(" xmlns:h=\"%1\" xmlns:x=\"urn:other\"").arg(hist),
                        QStringLiteral("<ns:ReplyHistFormB><ns:InformBRegId>FB-1</ns:InformBRegId><x:HistoryB><x:OperationB/></x:HistoryB>"
                                       "<h:HistoryB><h:OperationB><h:DocType>WayBill</h:DocType><h:Quantity>3</h:Quantity></h:OperationB>"
                                       "<x:OperationB><x:DocType>no</x:DocType></x:OperationB>"
                                       "<OperationB xmlns=\"%1\"><DocId>D-2</DocId></OperationB></h:HistoryB></ns:ReplyHistFormB>")
                            .arg(hist));
    const QString text = doc->XML();
    TXMLReplyHistFormB_rfhb *reply = GetDocuments(doc.get())->Get_Document()->Get_ReplyHistFormB();
    // The registration id is in the envelope namespace, and only the history below it is in the
    // namespace of its own schema.
    EXPECT_EQ(reply->Get_InformBRegId(), QStringLiteral("FB-1"));
    TXMLHistoryB_rfhb *history = reply->Get_HistoryB();
    ASSERT_EQ(history->Count(), 2);
    EXPECT_EQ(history->Get_OperationB(0)->Get_DocType(), QStringLiteral("WayBill"));
    EXPECT_EQ(history->Get_OperationB(0)->Get_Quantity(), QStringLiteral("3"));
    // The x operation in between is skipped when indexing as well as when counting, so index 1 is
    // the one without a prefix.
    EXPECT_EQ(history->Get_OperationB(1)->Get_DocId(), QStringLiteral("D-2"));
    EXPECT_EQ(doc->XML(), text);

    // Built: HistoryB of another namespace is passed over, a new one is added in ReplyHistFormB.
    Built b({"x=ReplyHistForm2"}, QStringLiteral("<ns:Document><ns:ReplyHistFormB><x:HistoryB/></ns:ReplyHistFormB></ns:Document>"));
    TXMLReplyHistFormB_rfhb *r = b.body()->Get_ReplyHistFormB();
    ExpectSetThenGet(r, {F1_TEXT(r, InformBRegId, "ns:InformBRegId"), F1_TEXT(r, HistFormBDate, "ns:HistFormBDate")});
    TXMLHistoryB_rfhb *h = r->Get_HistoryB();
    // No prefix in scope is bound to the history namespace, so a generated one is declared on the
    // new element.
    EXPECT_EQ(h->NodeName(), QStringLiteral("NS1:HistoryB"));
    EXPECT_EQ(h->NamespaceURI(), hist);
    // The children reuse NS1, which is in scope from HistoryB. In the bare write-off act the new
    // elements are siblings, so there each one needs a prefix of its own.
    TXMLOperationBType_rfhb *op = h->Add();
    EXPECT_EQ(op->NodeName(), QStringLiteral("NS1:OperationB"));
    ExpectSetThenGet(op, {F1_TEXT(op, DocType, "NS1:DocType"), F1_TEXT(op, DocId, "NS1:DocId"),
                          F1_TEXT(op, Operation, "NS1:Operation"), F1_TEXT(op, Quantity, "NS1:Quantity"),
                          F1_TEXT(op, OperDate, "NS1:OperDate")});
    // The operation just added is counted in the new HistoryB, so adding and counting use the same
    // namespace.
    EXPECT_EQ(h->Count(), 1);
    EXPECT_EQ(kit::XmllintErrors(b.doc.XML().toUtf8()), QString());
}
