/*
 * Checks the ChequeV3 binding classes by building receipts through their getters and setters and
 * by reading a stored one. In a Built document a getter creates the element it is asked for, so
 * the order of calls decides what appears in the XML; in a Received document the same getters only
 * look and leave the text as it came. fillCheque makes the calls for a whole receipt, and the
 * tests then check element names, namespaces, order and values. The last test covers a root whose
 * name is right but whose namespace is wrong.
 */
#include "egais/bindings/chequev3.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"
#include "plainxml.h"
#include "v2_fixture.h"

#include <QList>
#include <gtest/gtest.h>

using f1test::childNames;
using f1test::ns;

namespace {

// The receipt writer's envelope: Version, xsi, ns, ck, oref, pref and a blank.
QString chequeTemplate()
{
    // Five namespaces are declared on the root here, and the first test counts on exactly that
    // number in the finished text.
    return f1test::envelope({"xsi", "ns=WB_DOC_SINGLE_01", "ck=ChequeV3", "oref=ClientRef_v2", "pref=ProductRef_v2"}, "1.0",
                            QStringLiteral(" "));
}

// Prices and EANs are kept as text, so 499.00 keeps its decimals and an EAN of zeros keeps its
// length.
struct Bottle {
    QString mark, ean, price;
};

// What the receipt writer fills, in its order.
TXMLChequeV3Type_chqv3 *fillCheque(TXMLDocument &doc, int number, bool isReturn, const QList<Bottle> &bottles)
{
    // The order of the calls below is the order the tests expect the elements in, so moving a
    // setter can change the output and the golden file.
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLChequeV3Type_chqv3 *cheque = docs->Get_Document()->Get_ChequeV3();
    cheque->Set_Identity(QString::number(number));
    TXMLHeader_chqv3 *header = cheque->Get_Header();
    header->Set_Date(QStringLiteral("2024-12-25T15:30:05.120"));
    header->Set_Kassa(QStringLiteral("9960440300000001"));
    header->Set_Shift(12);
    // A return gets its number shifted by 10000, while Identity keeps the plain one: for number 12
    // the header says 10012 and Identity says 12.
    header->Set_Number(isReturn ? number + 10000 : number);
    header->Set_Type(isReturn ? QStringLiteral("Возврат") : QStringLiteral("Продажа"));
    for (const Bottle &b : bottles) {
        // Get_Content is called inside the loop, so an empty list never asks for it and no Content
        // element is made.
        TXMLBottle_chqv3 *bottle = cheque->Get_Content()->Get_Bottle()->Add();
        bottle->Set_Barcode(b.mark);
        bottle->Set_EAN(b.ean);
        bottle->Set_Price(b.price);
    }
    // The pointer leads into doc, so the caller has to keep doc alive while using it.
    return cheque;
}

// The three prices and marks differ, so a wrong order in the list shows up; the test picks out
// 1250.50 as item 1.
const QList<Bottle> threeBottles = {
    {QStringLiteral("22N00001XOPDM8J0PZ71A0B1C2D3E4F5G6H7I8J9K0L1M2N3O4P5Q6R7S8T9U0V1W2X3Y4Z5"), QStringLiteral("4600682000013"), QStringLiteral("499.00")},
    {QStringLiteral("236303393456791018001T8ZIAKN6KGQFJQXBKMHBVGPAVHI"), QStringLiteral("0000000000000"), QStringLiteral("1250.50")},
    {QStringLiteral("236303393456791018001QWERTYUIOPASDFGHJKLZXCVBNMQA"), QStringLiteral("4600682000020"), QStringLiteral("89.90")},
};

}

TEST(ChequeV3, BuiltOnTheWritersEnvelope)
{
    TXMLDocument doc;
    doc.LoadFromXML(chequeTemplate(), TXMLDocKind::Built);
    // The number works out as 12, and as this is a return, the header number becomes 12 + 10000 =
    // 10012, which is checked below.
    TXMLChequeV3Type_chqv3 *cheque = fillCheque(doc, 10012 - 10000, true, threeBottles);
    const QByteArray text = doc.SaveToBytes();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/chequev3.xml"), text);
    EXPECT_EQ(kit::XmllintErrors(text), QString());

    // Every element below the root lies in ChequeV3; only the root declares.
    const QString chequeNs = ns("ChequeV3");
    // One entry comes back for each matching element, so this also proves that there are three
    // bottles.
    EXPECT_EQ(plainxml::NamespacesOf(text, "ck:Bottle"), QStringList({chequeNs, chequeNs, chequeNs}));
    // The ChequeV3 element itself belongs to the envelope's namespace; its own schema's namespace
    // starts with its children.
    EXPECT_EQ(plainxml::NamespacesOf(text, "ns:ChequeV3"), QStringList({ns("WB_DOC_SINGLE_01")}));
    // value(0) gives an empty string when no element has the name, so a missing element fails the
    // comparison and does not index past the end.
    for (const char *name : {"ck:Identity", "ck:Header", "ck:Date", "ck:Kassa", "ck:Shift", "ck:Number", "ck:Type",
                             "ck:Content", "ck:Barcode", "ck:EAN", "ck:Price"})
        EXPECT_EQ(plainxml::NamespacesOf(text, name).value(0), chequeNs) << name;
    // The five declarations are those of the template; one more would mean that a child had
    // declared its prefix again.
    EXPECT_EQ(text.count("xmlns"), 5);
    // Nothing in fillCheque asks for these parts, and parts that are not asked for must not
    // appear, even as empty elements.
    for (const char *absent : {"HeaderTTN", "ConfirmOrder", "Nomark"})
        EXPECT_FALSE(text.contains(absent)) << absent;
    EXPECT_EQ(childNames(cheque), QStringList({"ck:Identity", "ck:Header", "ck:Content"}));
    EXPECT_EQ(childNames(cheque->Get_Header()), QStringList({"ck:Date", "ck:Kassa", "ck:Shift", "ck:Number", "ck:Type"}));

    // Integers as plain decimal text; the list in the order added.
    EXPECT_TRUE(text.contains("<ck:Shift>12</ck:Shift>"));
    EXPECT_TRUE(text.contains("<ck:Number>10012</ck:Number>"));
    TXMLBottle_chqv3List *bottles = cheque->Get_Content()->Get_Bottle();
    ASSERT_EQ(bottles->Count(), 3);
    EXPECT_EQ(bottles->Get_Item(1)->Get_Price(), QStringLiteral("1250.50"));
    EXPECT_EQ(cheque->Get_Header()->Get_Shift(), 12);
}

TEST(ChequeV3, IdentityIsOneElementFoundUnderAnyPrefix)
{
    TXMLDocument doc;
    doc.LoadFromXML(chequeTemplate(), TXMLDocKind::Built);
    TXMLChequeV3Type_chqv3 *cheque = GetDocuments(&doc)->Get_Document()->Get_ChequeV3();
    cheque->Set_Identity(QStringLiteral("7"));
    EXPECT_EQ(cheque->Get_Identity(), QStringLiteral("7"));
    // A second Set has to change the text of the existing element; adding another would give two
    // Identity children below.
    cheque->Set_Identity(QStringLiteral("8"));
    EXPECT_EQ(cheque->Get_Identity(), QStringLiteral("8"));
    EXPECT_EQ(childNames(cheque), QStringList({"ck:Identity"}));

    // A stored cheque under other prefixes reads its values and stays as it came.
    const QString text = v2test::Envelope(QStringLiteral("xmlns:c=\"{ChequeV3}\" xmlns:x=\"urn:other\""),
                                          QStringLiteral("<ns:ChequeV3><c:Identity>41</c:Identity><c:Header><c:Shift>3</c:Shift>"
                                                         "<c:Type>Продажа</c:Type></c:Header><c:Content><c:Bottle><c:Barcode>m1</c:Barcode>"
                                                         "</c:Bottle><x:Bottle><c:Barcode>no</c:Barcode></x:Bottle><c:Bottle><c:Barcode>m2</c:Barcode>"
                                                         "</c:Bottle></c:Content></ns:ChequeV3>"));
    TXMLDocument received;
    // The prefix c stands here where built cheques have ck. Elements are matched by namespace and
    // local name, so the values must still be found.
    received.LoadFromXML(text, TXMLDocKind::Received);
    TXMLChequeV3Type_chqv3 *r = GetDocuments(&received)->Get_Document()->Get_ChequeV3();
    EXPECT_EQ(r->Get_Identity(), QStringLiteral("41"));
    EXPECT_EQ(r->Get_Identity(), QStringLiteral("41"));
    EXPECT_EQ(r->Get_Header()->Get_Shift(), 3);
    EXPECT_EQ(r->Get_Header()->Get_Type(), QStringLiteral("Продажа"));
    // ConfirmOrder is not in the file, and reading it gives an empty string, not an error.
    EXPECT_EQ(r->Get_Header()->Get_ConfirmOrder(), QString());
    // The x:Bottle between the two others has the right local name but a foreign namespace, so it
    // is not counted and m2 is item 1.
    ASSERT_EQ(r->Get_Content()->Get_Bottle()->Count(), 2);
    EXPECT_EQ(r->Get_Content()->Get_Bottle()->Get_Item(1)->Get_Barcode(), QStringLiteral("m2"));
    EXPECT_EQ(r->Get_Content()->Get_Nomark()->Count(), 0);
    // The getter still returns an object for an absent element, so Exists is the way to tell
    // whether it is there.
    EXPECT_FALSE(r->Get_HeaderTTN()->Exists());
    // The reads above include absent parts such as Nomark and HeaderTTN; the unchanged text proves
    // that none of them was created.
    EXPECT_EQ(received.XML(), text);
}

TEST(ChequeV3, BuiltEdgeCases)
{
    // No bottle: no Content at all.
    TXMLDocument empty;
    empty.LoadFromXML(chequeTemplate(), TXMLDocKind::Built);
    TXMLChequeV3Type_chqv3 *cheque = fillCheque(empty, 5, false, {});
    EXPECT_EQ(childNames(cheque), QStringList({"ck:Identity", "ck:Header"}));

    // Where the envelope declares no prefix for ChequeV3, the children get
    // generated prefixes declared on themselves.
    TXMLDocument bare;
    bare.LoadFromXML(f1test::envelope({"ns=WB_DOC_SINGLE_01"}), TXMLDocKind::Built);
    TXMLChequeV3Type_chqv3 *c = GetDocuments(&bare)->Get_Document()->Get_ChequeV3();
    c->Get_Header()->Set_Number(7);
    c->Get_Content()->Get_Bottle()->Add()->Set_EAN(QStringLiteral("0000000000000"));
    c->Get_HeaderTTN()->Set_TTNNumber(QStringLiteral("T-1"));
    // Prefixes are numbered in the order in which the three children were first asked for: NS1,
    // NS2, NS3.
    EXPECT_EQ(childNames(c), QStringList({"NS1:Header", "NS2:Content", "NS3:HeaderTTN"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c->Child(i)->NamespaceURI(), ns("ChequeV3"));
    // Deeper elements take over the prefix their parent declared, so Bottle is NS2 like Content
    // and no further prefix is generated.
    EXPECT_EQ(c->Get_Content()->Get_Bottle()->Get_Item(0)->NodeName(), QStringLiteral("NS2:Bottle"));
    EXPECT_EQ(kit::XmllintErrors(bare.SaveToBytes()), QString());

    // Unmarked positions with their product; Insert puts one first.
    TXMLDocument built;
    built.LoadFromXML(chequeTemplate(), TXMLDocKind::Built);
    TXMLNomark_chqv3List *nomarks = GetDocuments(&built)->Get_Document()->Get_ChequeV3()->Get_Content()->Get_Nomark();
    TXMLNomark_chqv3 *beer = nomarks->Add();
    // Each entry names a property and the element name expected for it.
    f1test::ExpectSetThenGet(beer, {F1_TEXT(beer, PosIdentity, "ck:PosIdentity"), F1_TEXT(beer, Quantity, "ck:Quantity"),
                                    F1_TEXT(beer, EAN, "ck:EAN"), F1_TEXT(beer, Price, "ck:Price")});
    beer->Get_Product()->Set_AlcCode(QStringLiteral("0300000000000000001"));
    // Insert(0) moves the first position to index 1. The beer pointer stays with its own element
    // and is used again after the move.
    nomarks->Insert(0)->Set_PosIdentity(QStringLiteral("0"));
    ASSERT_EQ(nomarks->Count(), 2);
    EXPECT_EQ(nomarks->Get_Item(0)->Get_PosIdentity(), QStringLiteral("0"));
    EXPECT_EQ(beer->Get_Product()->NodeName(), QStringLiteral("ck:Product"));
    // Product lies in the cheque's namespace but its content comes from the product schema, so the
    // prefix changes from ck to pref one level down.
    EXPECT_EQ(beer->Get_Product()->Child(0)->NodeName(), QStringLiteral("pref:AlcCode"));
    TXMLHeaderTTN_chqv3 *ttn = GetDocuments(&built)->Get_Document()->Get_ChequeV3()->Get_HeaderTTN();
    f1test::ExpectSetThenGet(ttn, {F1_TEXT(ttn, Date, "ck:Date"), F1_TEXT(ttn, BillNumber, "ck:BillNumber"),
                                   F1_TEXT(ttn, TTNNumber, "ck:TTNNumber"), F1_TEXT(ttn, Type, "ck:Type")});
}

TEST(ChequeV3, ChequeInAnotherNamespaceIsRefused)
{
    // Both spellings put the root into the ChequeV3 namespace, once as the default and once by
    // prefix, whereas the envelope's namespace is required.
    for (const QString &root : {QStringLiteral("<ChequeV3 xmlns=\"{ChequeV3}\"/>"), QStringLiteral("<ck:ChequeV3/>")}) {
        SCOPED_TRACE(root.toStdString());
        TXMLDocument doc;
        doc.LoadFromXML(v2test::Envelope(QStringLiteral("xmlns:ck=\"{ChequeV3}\""), root), TXMLDocKind::Built);
        TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
        EXPECT_THROW(body->Get_ChequeV3(), EXMLInterfaceCastError);
        // In a Built document a missing root would be created. The count of 1 shows that the
        // misplaced one was refused and no second root was put beside it.
        EXPECT_EQ(body->ChildCount(), 1);
    }
}
