/*
 * Exercises a typed XML binding on whole documents, judging it by the values its accessors return
 * and by the serialized text afterwards. The kind given at load decides what a read does: in a
 * Received document an absent element yields an empty view and the tree stays as it was, while in
 * a Built document the same read creates the element. A test therefore loads text first, binds the
 * root with Bind or GetDocBinding, and then works through nodes that belong to that document.
 * Later tests go below the typed classes to the namespace lookup, the rule sets and the generic
 * node operations on which typed access rests.
 */
#include "testbinding.h"

#include "kit/xmlgolden.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace xmltest;

namespace {

// One received document under two prefix sets of the same namespaces.
const char *receivedTemplatePrefixes =
    "<r:Doc xmlns:r=\"urn:mirvalt:test:root\" xmlns:d=\"urn:mirvalt:test:doc\" "
    "xmlns:pref=\"urn:mirvalt:test:ref\" Version=\"2\">\n"
    "  <d:Identity>ID-1</d:Identity>\n"
    "  <d:Header>\n    <d:NUMBER>17</d:NUMBER>\n    <d:Date>2024-03-05</d:Date>\n  </d:Header>\n"
    "  <d:Content>\n"
    "    <d:Position><d:Identity>1</d:Identity><d:Quantity>12</d:Quantity><d:Marked>true</d:Marked>"
    "<d:Product><pref:AlcCode>0150320000003</pref:AlcCode><pref:Capacity>0.5</pref:Capacity></d:Product></d:Position>\n"
    "    <d:Position><d:Identity>2</d:Identity><d:Quantity>-3</d:Quantity><d:Marked>0</d:Marked>"
    "<d:Product><pref:AlcCode>0150320000004</pref:AlcCode><pref:Capacity>0.7</pref:Capacity></d:Product></d:Position>\n"
    "  </d:Content>\n"
    "  <r:Note>Принято</r:Note>\n"
    "</r:Doc>\n";

// Moves the declarations around as well as the prefixes: the root uses a default namespace,
// Content replaces it for its subtree, and one Capacity replaces it again on itself. Note stands
// after Content closes, so it is back in the root's namespace. Marked is spelled TRUE and false
// here, against true and 0 above, yet both spellings must read as 1 and 0.
const char *receivedOtherPrefixes =
    "<Doc xmlns=\"urn:mirvalt:test:root\" Version=\"2\">"
    "<a:Identity xmlns:a=\"urn:mirvalt:test:doc\">ID-1</a:Identity>"
    "<b:Header xmlns:b=\"urn:mirvalt:test:doc\"><b:NUMBER>17</b:NUMBER><b:Date>2024-03-05</b:Date></b:Header>"
    "<Content xmlns=\"urn:mirvalt:test:doc\" xmlns:z=\"urn:mirvalt:test:ref\">"
    "<Position><Identity>1</Identity><Quantity>12</Quantity><Marked>TRUE</Marked>"
    "<Product><z:AlcCode>0150320000003</z:AlcCode><Capacity xmlns=\"urn:mirvalt:test:ref\">0.5</Capacity></Product></Position>"
    "<Position><Identity>2</Identity><Quantity>-3</Quantity><Marked>false</Marked>"
    "<Product><z:AlcCode>0150320000004</z:AlcCode><z:Capacity>0.7</z:Capacity></Product></Position>"
    "</Content>"
    "<Note>Принято</Note>"
    "</Doc>";

// The same names, all in namespaces the binding does not expect.
const char *receivedWrongNamespaces =
    "<r:Doc xmlns:r=\"urn:mirvalt:test:root\" xmlns:d=\"urn:other:doc\" xmlns:pref=\"urn:other:ref\" Version=\"2\">"
    "<d:Identity>ID-1</d:Identity>"
    "<d:Header><d:NUMBER>17</d:NUMBER></d:Header>"
    "<r:Content><r:Position><r:Identity>1</r:Identity></r:Position></r:Content>"
    "<d:Note>x</d:Note>"
    "</r:Doc>";

// Serializes from the root element down, so a difference between two calls means the tree itself
// changed. The document must have a root element, because the pointer is used without a check.
QString treeOf(TXMLDocument &doc)
{
    return doc.DocumentElement()->XML();
}

// Decodes the text as UTF-8 and loads it into the caller's document, so the document outlives the
// call and the nodes bound from it stay usable in the test.
TXMLDocument &received(TXMLDocument &doc, const char *text)
{
    doc.LoadFromXML(QString::fromUtf8(text), TXMLDocKind::Received);
    return doc;
}

}

// Every read of a received document, under the template's prefixes and under
// others bound to the same namespaces, gives the values and changes nothing.
TEST(XmlBindingReceived, ReadsByNamespaceUnderAnyPrefixAndChangeNothing)
{
    // One row of the read table. The getter takes the root as an argument, so the same rows can
    // run against each fixture.
    struct Read {
        const char *what;
        std::function<QString(TXMLDoc_t *)> get;
        const char *expected;
    };
    // Numbers and booleans go through QString::number to fit one string column, so a true Marked
    // is expected as "1". The last row joins two reads in one string: Identity "1" and NUMBER "17"
    // give "117".
    const std::vector<Read> reads = {
        {"Version", [](TXMLDoc_t *d) { return d->Get_Version(); }, "2"},
        {"Identity", [](TXMLDoc_t *d) { return d->Get_Identity(); }, "ID-1"},
        {"Header/NUMBER", [](TXMLDoc_t *d) { return d->Get_Header()->Get_NUMBER(); }, "17"},
        {"Header/Date", [](TXMLDoc_t *d) { return d->Get_Header()->Get_Date(); }, "2024-03-05"},
        {"Content count", [](TXMLDoc_t *d) { return QString::number(d->Get_Content()->Count()); }, "2"},
        {"Position 0 Identity", [](TXMLDoc_t *d) { return d->Get_Content()->Get_Position(0)->Get_Identity(); }, "1"},
        {"Position 0 Quantity", [](TXMLDoc_t *d) { return QString::number(d->Get_Content()->Get_Position(0)->Get_Quantity()); }, "12"},
        {"Position 1 Quantity", [](TXMLDoc_t *d) { return QString::number(d->Get_Content()->Get_Position(1)->Get_Quantity()); }, "-3"},
        {"Position 0 Marked", [](TXMLDoc_t *d) { return QString::number(d->Get_Content()->Get_Position(0)->Get_Marked()); }, "1"},
        {"Position 1 Marked", [](TXMLDoc_t *d) { return QString::number(d->Get_Content()->Get_Position(1)->Get_Marked()); }, "0"},
        {"Product AlcCode", [](TXMLDoc_t *d) { return d->Get_Content()->Get_Position(1)->Get_Product()->Get_AlcCode(); }, "0150320000004"},
        {"Product Capacity", [](TXMLDoc_t *d) { return d->Get_Content()->Get_Position(0)->Get_Product()->Get_Capacity(); }, "0.5"},
        {"Note", [](TXMLDoc_t *d) { return d->Get_Note(); }, "Принято"},
        {"absent Ref", [](TXMLDoc_t *d) { return d->Get_Ref(); }, ""},
        {"absent Product element", [](TXMLDoc_t *d) { return d->Get_Content()->Get_Position(0)->Get_Identity() + d->Get_Header()->Get_NUMBER(); }, "117"},
    };
    for (const char *fixture : {receivedTemplatePrefixes, receivedOtherPrefixes}) {
        TXMLDocument doc;
        received(doc, fixture);
        // Taken before Bind, so a change made by the binding step itself would show up as well as
        // one made by a read.
        const QString before = treeOf(doc);
        TXMLDoc_t *root = Bind(doc);
        for (const Read &read : reads)
            EXPECT_EQ(read.get(root).toStdString(), read.expected) << read.what << " in\n" << fixture;
        // Three comparisons with different reach: the root's serialization against the snapshot,
        // then text and bytes against the fixture. The last two demand the sender's own spacing
        // and prefixes, down to the first fixture's final newline and the second one's lack of it.
        EXPECT_EQ(treeOf(doc), before);
        EXPECT_EQ(doc.XML(), QString::fromUtf8(fixture));
        EXPECT_EQ(doc.SaveToBytes(), QByteArray(fixture));
    }
}

TEST(XmlBindingReceived, ElementsOfOtherNamespacesAreNotFoundAndNothingIsAdded)
{
    TXMLDocument doc;
    // Only the root element is where the binding looks for it. Identity, Header and Note are in
    // urn:other:doc, and Content is in the root's namespace instead of the document one, so a
    // lookup by local name alone would wrongly find them.
    received(doc, receivedWrongNamespaces);
    const QString before = treeOf(doc);
    TXMLDoc_t *root = Bind(doc);
    EXPECT_EQ(root->Get_Identity(), QString());
    // Get_Header returns a usable object even though no Header matches, so a chain of getters
    // needs no null checks. The absence shows in Exists() and in the empty string at the end of
    // the chain.
    EXPECT_EQ(root->Get_Header()->Get_NUMBER(), QString());
    EXPECT_FALSE(root->Get_Header()->Exists());
    EXPECT_EQ(root->Get_Content()->Count(), 0);
    EXPECT_EQ(root->Get_Note(), QString());
    // Counted again after further reads: had one of them added something to the collection, the
    // number would no longer be 0.
    EXPECT_EQ(root->Get_Content()->Count(), 0);
    // A list position has no empty view. Unlike a named child, a missing item is reported by an
    // exception, even at index 0 of an empty list.
    EXPECT_THROW(root->Get_Content()->Get_Position(0), EXMLListIndexError);
    EXPECT_EQ(treeOf(doc), before);
    // The same child read twice is the same object, present or not.
    EXPECT_EQ(root->Get_Header(), root->Get_Header());
    // Presence tests never create.
    EXPECT_EQ(root->FindNode(QStringLiteral("Header"), QString::fromUtf8(DocUri)), nullptr);
    // The same name is found once the namespace it really has is given, so the null above comes
    // from the namespace and not from the name.
    ASSERT_NE(root->FindNode(QStringLiteral("Header"), QStringLiteral("urn:other:doc")), nullptr);
    // An empty namespace argument means any namespace, not "in no namespace": the element found is
    // in urn:other:doc.
    EXPECT_NE(root->FindNode(QStringLiteral("Header"), QString()), nullptr);
    EXPECT_EQ(root->FindNode(QStringLiteral("Absent")), nullptr);
    // Where FindNode gives null for a missing child, ChildNode gives a view that is kept, so two
    // calls return the same pointer.
    EXPECT_EQ(root->ChildNode(QStringLiteral("Absent")), root->ChildNode(QStringLiteral("Absent")));
    EXPECT_FALSE(root->ChildNode(QStringLiteral("Absent"))->Exists());
    EXPECT_EQ(root->Attribute(QStringLiteral("Absent")), QString());
    // Covers the generic lookups too: neither ChildNode nor Attribute on an absent name may leave
    // anything behind in a received document.
    EXPECT_EQ(treeOf(doc), before);
}

// Writing into a received (stored) document changes exactly what it writes.
TEST(XmlBindingReceived, WriteChangesOnlyWhatItWrites)
{
    TXMLDocument doc;
    received(doc, receivedTemplatePrefixes);
    TXMLDoc_t *root = Bind(doc);
    // A read ahead of the write, whose result is dropped. It must leave no trace in the text
    // compared below.
    root->Get_Content()->Get_Position(1)->Get_Identity();
    root->Get_Header()->Set_Date(QStringLiteral("2024-04-01"));
    QString expected = QString::fromUtf8(receivedTemplatePrefixes);
    // QString::replace changes all occurrences, but this date stands once in the fixture, so the
    // expected text differs from the received one in a single place. Spacing, prefixes and the
    // spelling of the other values have to survive the write.
    expected.replace(QStringLiteral("2024-03-05"), QStringLiteral("2024-04-01"));
    EXPECT_EQ(doc.XML(), expected);

    // A value written to an absent element creates it (and its absent
    // parents), at the end of the parent, in the namespaces the binding says.
    TXMLDocument other;
    received(other, receivedWrongNamespaces);
    TXMLDoc_t *r2 = Bind(other);
    EXPECT_EQ(r2->Get_Header()->Get_Date(), QString());
    // Header and Date are both absent for the binding, so this one call has to create two
    // elements. The d:Header from urn:other:doc is not reused.
    r2->Get_Header()->Set_Date(QStringLiteral("2024-04-01"));
    EXPECT_TRUE(r2->Get_Header()->Exists());
    EXPECT_EQ(r2->Get_Header()->Get_Date(), QStringLiteral("2024-04-01"));
    // The fixture binds d to urn:other:doc and has no prefix for the document namespace, hence the
    // generated NS1. It is declared once, on Header, and Date inherits it. The closing root tag in
    // the searched text proves that Header became the last child.
    EXPECT_TRUE(other.XML().contains(
        QStringLiteral("<NS1:Header xmlns:NS1=\"urn:mirvalt:test:doc\"><NS1:Date>2024-04-01</NS1:Date></NS1:Header></r:Doc>")))
        << other.XML().toStdString();
}

// The position of an element depends on when it is first touched, by a read or a write alike, and
// not on the order in which the binding declares it. Moving a line in this test therefore moves an
// element in the expected text.
TEST(XmlBindingBuilt, ReadsCreateAtTheEndInFirstTouchOrder)
{
    TXMLDocument doc;
    doc.LoadFromXML(Template(), TXMLDocKind::Built);
    TXMLDoc_t *root = Bind(doc);
    EXPECT_EQ(root->Get_Note(), QString());                   // created by the read
    root->Get_Header()->Set_Date(QStringLiteral("2024-03-05"));
    // The value is ignored; the read is here for its effect. It leaves an empty d:NUMBER after
    // d:Date, because Date was touched first.
    root->Get_Header()->Get_NUMBER();
    root->Set_Identity(QStringLiteral("ID-1"));
    root->Set_Identity(QStringLiteral("ID-2"));               // found again: no second element
    // Note was created by the first read, so setting it now fills the existing element and it
    // stays ahead of Header.
    root->Set_Note(QStringLiteral("ok"));
    TXMLPosition_t *p = root->Get_Content()->Add();
    p->Set_Quantity(-5);
    p->Get_Product()->Set_AlcCode(QStringLiteral("0150"));
    // The second value replaces the first in the same element, so the output holds one AlcCode
    // with 0151. Product comes before Marked because it is touched before Set_Marked is called.
    p->Get_Product()->Set_AlcCode(QStringLiteral("0151"));
    p->Set_Marked(true);
    EXPECT_EQ(p->Get_Quantity(), -5);
    EXPECT_EQ(p->Get_Product()->Get_AlcCode(), QStringLiteral("0151"));
    // Although the root already binds pref, the element created for Ref repeats the declaration,
    // whereas AlcCode inside Product uses the root's without repeating it. The second read finds
    // the first one's element, so Ref appears once in the output.
    EXPECT_EQ(root->Get_Ref(), QString());                    // declares pref on itself
    EXPECT_EQ(root->Get_Ref(), QString());
    const char *expected =
        "<r:Doc xmlns:r=\"urn:mirvalt:test:root\" xmlns:d=\"urn:mirvalt:test:doc\" xmlns:pref=\"urn:mirvalt:test:ref\" Version=\"1.0\">\n"
        "  <r:Note>ok</r:Note>\n"
        "  <d:Header>\n"
        "    <d:Date>2024-03-05</d:Date>\n"
        "    <d:NUMBER/>\n"
        "  </d:Header>\n"
        "  <d:Identity>ID-2</d:Identity>\n"
        "  <d:Content>\n"
        "    <d:Position>\n"
        "      <d:Quantity>-5</d:Quantity>\n"
        "      <d:Product>\n"
        "        <pref:AlcCode>0151</pref:AlcCode>\n"
        "      </d:Product>\n"
        "      <d:Marked>true</d:Marked>\n"
        "    </d:Position>\n"
        "  </d:Content>\n"
        "  <pref:Ref xmlns:pref=\"urn:mirvalt:test:ref\"/>\n"
        "</r:Doc>\n";
    EXPECT_EQ(doc.XML().toStdString(), expected);
    EXPECT_EQ(kit::XmllintErrors(doc.SaveToBytes()), QString());
}

// The fixture is well-formed XML, so loading succeeds and each failure comes from an accessor.
// Nearly all its values are chosen to break one conversion or lookup.
TEST(XmlBindingErrors, NamedFailures)
{
    TXMLDocument doc;
    // NUMBER holds text and a comment, and Date holds an element instead of text. The first
    // Position has a Quantity and a Marked that do not convert and an Extra in a foreign
    // namespace; the second has an empty Quantity and no Marked at all.
    received(doc, "<r:Doc xmlns:r=\"urn:mirvalt:test:root\" xmlns:d=\"urn:mirvalt:test:doc\">"
                  "<d:Header><d:NUMBER>1<!-- two nodes --></d:NUMBER><d:Date><b/></d:Date></d:Header>"
                  "<d:Content><d:Position><d:Quantity>abc</d:Quantity><d:Marked>yes</d:Marked>"
                  "<Extra xmlns=\"urn:other\"/></d:Position>"
                  "<d:Position><d:Quantity></d:Quantity></d:Position></d:Content></r:Doc>");
    TXMLDoc_t *root = Bind(doc);
    try {
        root->Get_Header()->Get_NUMBER();
        // FAIL() returns from the test instead of throwing, so the handler below cannot swallow a
        // missing exception.
        FAIL();
    } catch (const EXMLTextNodeError &e) {
        // The message gives the name with the prefix used in the document, so it can be searched
        // for in the received text.
        EXPECT_EQ(e.Message(), QStringLiteral("Element \"d:NUMBER\" does not contain a single text node"));
    }
    // The setter is refused as well: replacing the content of an element that holds a child
    // element would silently drop that child.
    EXPECT_THROW(root->Get_Header()->Set_Date(QStringLiteral("x")), EXMLTextNodeError);
    // Header contains only elements, so asking for its text is an error and not an empty string.
    EXPECT_THROW(root->Get_Header()->Text(), EXMLTextNodeError);

    TXMLPosition_t *p0 = root->Get_Content()->Get_Position(0);
    TXMLPosition_t *p1 = root->Get_Content()->Get_Position(1);
    EXPECT_THROW(p0->Get_Quantity(), EXMLConversionError);     // not a number
    EXPECT_THROW(p1->Get_Quantity(), EXMLConversionError);     // empty
    EXPECT_THROW(p1->Get_Marked(), EXMLConversionError);       // absent
    // "yes" is not among the accepted spellings of a boolean, and it is rejected instead of being
    // read as false.
    EXPECT_THROW(p0->Get_Marked(), EXMLConversionError);
    // No FAIL() is needed in this block, since the same read was already required to throw above.
    // Only the wording is checked: the message has to name the element.
    try {
        p0->Get_Quantity();
    } catch (const EXMLConversionError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Quantity"))) << e.what();
    }

    // Found, but not of the registered namespace: a plain node.
    try {
        // The element is found by its name, but with a namespace of urn:other it has no typed
        // class. The typed accessor then throws, and the message names the type it wanted, instead
        // of returning null.
        p0->Get_Extra();
        FAIL();
    } catch (const EXMLInterfaceCastError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("IXMLProduct_t"))) << e.what();
    }
    // Absent, and registered only in another namespace: the empty view is plain too.
    EXPECT_THROW(p1->Get_Unregistered(), EXMLInterfaceCastError);
    EXPECT_THROW(root->Get_Content()->Get_Position(2), EXMLListIndexError);
    // A negative index gets the same error as one past the end. With two positions, the valid
    // indexes are 0 and 1.
    EXPECT_THROW(root->Get_Content()->Get_Position(-1), EXMLListIndexError);

    // Built documents: an absent Integer is created empty and fails likewise.
    TXMLDocument built;
    built.LoadFromXML(Template(), TXMLDocKind::Built);
    TXMLPosition_t *p = Bind(built)->Get_Content()->Add();
    EXPECT_THROW(p->Get_Quantity(), EXMLConversionError);
    // The exception does not undo the creation: the element made by the failed read stays in the
    // document and will be saved with it.
    EXPECT_TRUE(built.XML().contains(QStringLiteral("<d:Quantity/>")));
    EXPECT_THROW(p->Get_Unregistered(), EXMLInterfaceCastError);
}

TEST(XmlBindingValues, TypedTextForms)
{
    TXMLDocument doc;
    doc.LoadFromXML(Template(), TXMLDocKind::Built);
    TXMLPosition_t *p = Bind(doc)->Get_Content()->Add();
    p->Set_Quantity(-5);
    EXPECT_EQ(p->Get_Quantity(), -5);
    // An empty element is a valid string, so this read succeeds on a newly created Identity where
    // the same situation makes an integer read throw.
    EXPECT_EQ(p->Get_Identity(), QString());
    struct Case {
        const char *text;
        bool value;
    };
    // The words are accepted in any mix of case shown here, and a number counts as true when it is
    // not zero, so "-2" is true and only "0" is false.
    for (const Case &c : {Case{"true", true}, Case{"FALSE", false}, Case{"True", true}, Case{"0", false},
                          Case{"1", true}, Case{"-2", true}}) {
        TXMLDocument d;
        // The joined string is a temporary that lives until the end of this statement. The pointer
        // from c_str() is therefore valid while received() decodes it, but must not be kept for
        // later.
        received(d, (std::string("<r:Doc xmlns:r=\"urn:mirvalt:test:root\" xmlns:d=\"urn:mirvalt:test:doc\">"
                                 "<d:Content><d:Position><d:Marked>")
                     + c.text + "</d:Marked></d:Position></d:Content></r:Doc>")
                        .c_str());
        EXPECT_EQ(Bind(d)->Get_Content()->Get_Position(0)->Get_Marked(), c.value) << c.text;
    }
    // Back to the item of the outer document, which the loop did not touch. Writing uses one fixed
    // spelling, the lower-case word, although reading also accepts 0 and 1.
    p->Set_Marked(false);
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("<d:Marked>false</d:Marked>")));
}

// The typed list and the child elements have to agree after each kind of change, whether it comes
// through the collection's own methods or through the generic ones.
TEST(XmlBindingCollections, ItemListStaysInStep)
{
    TXMLDocument doc;
    doc.LoadFromXML(Template(), TXMLDocKind::Built);
    TXMLContent_t *content = Bind(doc)->Get_Content();
    EXPECT_EQ(content->Count(), 0);
    TXMLPosition_t *a = content->Add();
    a->Set_Identity(QStringLiteral("a"));
    EXPECT_EQ(content->Count(), 1);
    // The list returns the very object Add returned, so a pointer to an item can be compared with
    // what an index gives.
    EXPECT_EQ(content->Get_Position(0), a);
    content->Add()->Set_Identity(QStringLiteral("b"));
    content->Add()->Set_Identity(QStringLiteral("c"));
    // Inserting at the front shifts the others by one. The order is now first, a, b, c, and the
    // pointer a is found at index 1.
    content->Insert(0)->Set_Identity(QStringLiteral("first"));
    // An ASSERT, because the indexed reads that follow make sense only with this exact count.
    ASSERT_EQ(content->Count(), 4);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("first"));
    EXPECT_EQ(content->Get_Position(1), a);

    // A child added by the generic operation is an item at once.
    content->AddChild(QStringLiteral("Position"), QString::fromUtf8(DocUri));
    EXPECT_EQ(content->Count(), 5);
    // Index 4 is the item just added by AddChild, so the list is first, a, b, c again.
    content->Delete(4);
    // Remove returns the index the item had, here 1, and -1 when the item is not in the list.
    // Asking a second time is thus an ordinary answer, not an exception.
    EXPECT_EQ(content->Remove(a), 1);
    EXPECT_EQ(content->Remove(a), -1);
    ASSERT_EQ(content->Count(), 3);
    // With a gone the list is first, b, c, so b has moved from index 2 to 1.
    EXPECT_EQ(content->Get_Position(1)->Get_Identity(), QStringLiteral("b"));
    // The count is 3, so 7 lies beyond the end. The index is rejected instead of being clamped to
    // an append.
    EXPECT_THROW(content->Insert(7), EXMLListIndexError);
    content->Clear();
    EXPECT_EQ(content->Count(), 0);
    // Clearing removes the items but leaves the collection's own element, now written as an empty
    // tag.
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("<d:Content/>"))) << doc.XML().toStdString();
}

// A new element in a namespace: the prefix declared for it in scope, else a
// generated NS<n> declared on the element itself; the counter is the
// document's and skips prefixes already bound.
TEST(XmlBindingNamespaces, FindOrAddChildNSPrefixes)
{
    TXMLDocument doc;
    // wb gives one namespace a ready prefix, and NS2 occupies a name the generator would otherwise
    // use. Both declarations are on the root, in scope for the elements added below.
    doc.LoadFromXML(QStringLiteral("<r:Doc xmlns:r=\"urn:mirvalt:test:root\" xmlns:wb=\"urn:x:wb\" xmlns:NS2=\"urn:x:taken\"/>"),
                    TXMLDocKind::Built);
    TXMLNode *root = doc.DocumentElement();
    TXMLNode *declared = FindOrAddChildNS(root, QStringLiteral("x"), QStringLiteral("urn:x:wb"));
    EXPECT_EQ(declared->NodeName(), QStringLiteral("wb:x"));
    // Name and namespace match the element just made, so it is returned and no second one is
    // added.
    EXPECT_EQ(FindOrAddChildNS(root, QStringLiteral("x"), QStringLiteral("urn:x:wb")), declared);
    // Same local name in another namespace: wb:x does not match, and with no prefix bound to
    // urn:x:one a new one is generated.
    TXMLNode *first = FindOrAddChildNS(root, QStringLiteral("x"), QStringLiteral("urn:x:one"));
    EXPECT_EQ(first->NodeName(), QStringLiteral("NS1:x"));
    TXMLNode *inside = FindOrAddChildNS(first, QStringLiteral("y"), QStringLiteral("urn:x:one"));
    EXPECT_EQ(inside->NodeName(), QStringLiteral("NS1:y"));   // declared on its parent
    TXMLNode *third = FindOrAddChildNS(root, QStringLiteral("x"), QStringLiteral("urn:x:two"));
    EXPECT_EQ(third->NodeName(), QStringLiteral("NS3:x"));    // NS2 is bound on the root
    // A name that brings its own prefix keeps it: wa is not bound on the root, yet no NS<n> is
    // generated for it.
    TXMLNode *qualified = FindOrAddChildNS(root, QStringLiteral("wa:Header"), QStringLiteral("urn:x:wa"));
    EXPECT_EQ(qualified->NodeName(), QStringLiteral("wa:Header"));
    // With no namespace given and no element of that name, the new element gets neither a prefix
    // nor a generated declaration.
    TXMLNode *any = FindOrAddChildNS(root, QStringLiteral("plain"), QString());
    EXPECT_EQ(any->NodeName(), QStringLiteral("plain"));
    // Three elements have the local name x by now: wb:x, NS1:x and NS3:x. With an empty namespace
    // all of them qualify, and the first child wins.
    EXPECT_EQ(FindOrAddChildNS(root, QStringLiteral("x"), QString()), declared);   // any namespace
    kit::ExpectGolden(QStringLiteral("tests/core/xml/golden/generated_prefixes.xml"), doc.SaveToBytes());
    EXPECT_EQ(kit::XmllintErrors(doc.SaveToBytes()), QString());

    // Closing the document starts the counter again.
    doc.Close();
    doc.LoadFromXML(QStringLiteral("<Doc/>"), TXMLDocKind::Built);
    // NS1 is handed out again after Close, and the next new namespace gets NS2 because this
    // document, unlike the previous one, does not bind that prefix.
    EXPECT_EQ(FindOrAddChildNS(doc.DocumentElement(), QStringLiteral("x"), QStringLiteral("urn:x:one"))->NodeName(),
              QStringLiteral("NS1:x"));
    EXPECT_EQ(FindOrAddChildNS(doc.DocumentElement(), QStringLiteral("x"), QStringLiteral("urn:x:two"))->NodeName(),
              QStringLiteral("NS2:x"));
    TXMLDocument second;
    second.LoadFromXML(QStringLiteral("<Doc/>"), TXMLDocKind::Built);
    // A second document open at the same time starts at NS1 too, so numbers used in one do not
    // depend on the other.
    EXPECT_EQ(FindOrAddChildNS(second.DocumentElement(), QStringLiteral("x"), QStringLiteral("urn:x:two"))->NodeName(),
              QStringLiteral("NS1:x"));

    // A received document: nothing is created, the view is empty.
    TXMLDocument r;
    r.LoadFromXML(QStringLiteral("<Doc/>"), TXMLDocKind::Received);
    TXMLNode *view = FindOrAddChildNS(r.DocumentElement(), QStringLiteral("x"), QStringLiteral("urn:x:one"));
    EXPECT_FALSE(view->Exists());
    EXPECT_EQ(r.XML(), QStringLiteral("<Doc/>"));
}

namespace {

// The same small tree under the rule sets that differ.
template <const TXMLRules &Rules> class TXMLItem_r : public TXMLNode {
    MV_XML_CLASS(TXMLItem_r, Rules)
    MV_XML_TEXT(Code)
};
// The rule set is a template argument, so each one yields a separate class. That lets the
// dynamic_cast checks below tell the variants apart. The same Rules is passed on to the item type.
template <const TXMLRules &Rules> class TXMLItems_r : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLItems_r, Rules)
    MV_XML_ITEMS(Item, TXMLItem_r<Rules>)
};
// Hands its rule set down to Items, and through it to each Item, so one argument governs lookup,
// registration and creation in the whole small tree.
template <const TXMLRules &Rules> class TXMLBox_r : public TXMLNode {
    MV_XML_CLASS(TXMLBox_r, Rules)
    MV_XML_TEXT(Code)
    MV_XML_CHILD(Items, TXMLItems_r<Rules>)
};

// Only the root is in urn:x:box; all its descendants are in urn:x:other. There is no whitespace
// between the tags, so Code is child 0 and Items is child 1.
const char *mixedNamespaces =
    "<b:Box xmlns:b=\"urn:x:box\" xmlns:o=\"urn:x:other\">"
    "<o:Code>7</o:Code>"
    "<o:Items><o:Item><o:Code>1</o:Code></o:Item></o:Items>"
    "</b:Box>";

}

TEST(XmlBindingRules, VariantsOfTheUnits)
{
    // Plain lookup in the owner's namespace, registration in the registering
    // element's namespace, new items in the collection's namespace.
    {
        TXMLDocument doc;
        received(doc, mixedNamespaces);
        auto *box = doc.GetDocBinding<TXMLBox_r<RulesOwner>>("Box", NsUri("urn:x:box"));
        // Code and Items exist, but not in the namespace of the box that owns them, so this rule
        // set sees an empty string and an empty list.
        EXPECT_EQ(box->Get_Code(), QString());
        EXPECT_EQ(box->Get_Items()->Count(), 0);
    }
    // By local name in any namespace, registrations for any namespace.
    {
        TXMLDocument doc;
        received(doc, mixedNamespaces);
        auto *box = doc.GetDocBinding<TXMLBox_r<RulesLocal>>("Box", NsUri("urn:x:box"));
        // The same text under lookup by local name: o:Code gives 7 and the one o:Item gives 1, as
        // the namespace no longer takes part in the match.
        EXPECT_EQ(box->Get_Code(), QStringLiteral("7"));
        ASSERT_EQ(box->Get_Items()->Count(), 1);
        EXPECT_EQ(box->Get_Items()->Get_Item(0)->Get_Code(), QStringLiteral("1"));
    }
    // Registration for any namespace with lookup in the owner's: the child
    // in the other namespace is typed when reached by the generic operation.
    {
        TXMLDocument doc;
        received(doc, mixedNamespaces);
        auto *box = doc.GetDocBinding<TXMLBox_r<RulesOwnerAnyRegistration>>("Box", NsUri("urn:x:box"));
        // Child goes by position and performs no name lookup, so the class of the returned node
        // shows the registration rule alone.
        EXPECT_NE(dynamic_cast<TXMLItems_r<RulesOwnerAnyRegistration> *>(box->Child(1)), nullptr);
        TXMLDocument strictDoc;
        received(strictDoc, mixedNamespaces);
        auto *strict = strictDoc.GetDocBinding<TXMLBox_r<RulesOwner>>("Box", NsUri("urn:x:box"));
        // The contrast on identical text: here Items is registered for the box's own namespace, so
        // o:Items does not become the typed collection and the cast gives null.
        EXPECT_EQ(dynamic_cast<TXMLItems_r<RulesOwner> *>(strict->Child(1)), nullptr);
    }
    // New items.
    {
        TXMLDocument doc;
        doc.LoadFromXML(QStringLiteral("<b:Box xmlns:b=\"urn:x:box\"/>"), TXMLDocKind::Built);
        // Reading Items creates the collection, Add creates the item and Set_Code its child. All
        // three take the prefix b, the item from its collection and Code from the item that owns
        // it.
        doc.GetDocBinding<TXMLBox_r<RulesOwner>>("Box", NsUri("urn:x:box"))->Get_Items()->Add()->Set_Code(QStringLiteral("1"));
        EXPECT_TRUE(doc.XML().contains(QStringLiteral("<b:Items>\n    <b:Item>\n      <b:Code>1</b:Code>")))
            << doc.XML().toStdString();
    }
    {
        TXMLDocument doc;
        doc.LoadFromXML(QStringLiteral("<b:Box xmlns:b=\"urn:x:box\"/>"), TXMLDocKind::Built);
        // Under this rule set the collection still gets b, but the item and its Code are created
        // in no namespace and are written without a prefix.
        doc.GetDocBinding<TXMLBox_r<RulesLocal>>("Box", NsUri("urn:x:box"))->Get_Items()->Add()->Set_Code(QStringLiteral("1"));
        EXPECT_TRUE(doc.XML().contains(QStringLiteral("<b:Items>\n    <Item>\n      <Code>1</Code>")))
            << doc.XML().toStdString();
    }
    // A collection in a default namespace: the new unprefixed item in no
    // namespace says so.
    {
        TXMLDocument doc;
        doc.LoadFromXML(QStringLiteral("<Box xmlns=\"urn:x:box\"/>"), TXMLDocKind::Built);
        auto *box = doc.GetDocBinding<TXMLBox_r<RulesLocal>>("Box", NsUri("urn:x:box"));
        box->Get_Items()->Add();
        // Without the empty declaration the unprefixed Item would inherit urn:x:box from the root,
        // and a reader would see it in the wrong namespace.
        EXPECT_TRUE(doc.XML().contains(QStringLiteral("<Item xmlns=\"\"/>"))) << doc.XML().toStdString();
        EXPECT_EQ(kit::XmllintErrors(doc.SaveToBytes()), QString());
    }
}

// Uses plain nodes with no typed class on top. Here names carry their prefixes, and each prefix
// has to be bound already where the child is added.
TEST(XmlBindingNodes, GenericOperations)
{
    TXMLDocument doc;
    doc.LoadFromXML(QStringLiteral("<ns:Documents xmlns:ns=\"urn:x:env\" xmlns:qp=\"urn:x:qp\"/>"), TXMLDocKind::Built);
    TXMLNode *root = doc.DocumentElement();
    TXMLNode *query = root->AddChild(QStringLiteral("ns:QueryClients_v2"));
    // AddChild returns the new child, so a path can be built in one expression. The prefix qp is
    // resolved through the ancestors up to the root's declaration.
    TXMLNode *parameter = query->AddChild(QStringLiteral("qp:Parameters"))->AddChild(QStringLiteral("qp:Parameter"));
    parameter->AddChild(QStringLiteral("qp:Name"))->SetText(QStringLiteral("ИНН"));
    parameter->AddChild(QStringLiteral("qp:Value"))->SetText(QStringLiteral("7700000000"));
    EXPECT_EQ(parameter->NamespaceURI(), QStringLiteral("urn:x:qp"));
    // zz is bound nowhere in scope, so the call throws instead of writing an element with an
    // undeclared prefix.
    EXPECT_THROW(root->AddChild(QStringLiteral("zz:Unbound")), EXMLError);

    root->SetAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    root->SetAttribute(QStringLiteral("Kind"), QStringLiteral("a"));
    root->SetAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));   // keeps its place
    EXPECT_EQ(root->AttributeName(0), QStringLiteral("Version"));
    EXPECT_EQ(root->Attribute(QStringLiteral("Version")), QStringLiteral("2.0"));
    // Has to come before the read below: HasAttribute only looks, while Attribute on a built
    // document adds the missing name with an empty value.
    EXPECT_FALSE(root->HasAttribute(QStringLiteral("Other")));
    EXPECT_EQ(root->Attribute(QStringLiteral("Other")), QString());        // built: created empty
    EXPECT_TRUE(root->HasAttribute(QStringLiteral("Other")));
    root->DeclareNamespace(QStringLiteral("x"), QStringLiteral("urn:x:1"));
    // Declaring a prefix again replaces its address: the output has a single xmlns:x with urn:x:2.
    // Declarations are written ahead of the attributes, even though these were set earlier.
    root->DeclareNamespace(QStringLiteral("x"), QStringLiteral("urn:x:2"));
    EXPECT_EQ(query->ChildCount(), 1);
    // The name is given without a prefix and still finds qp:Name. The comparison below would show
    // an extra Name if it had been created instead.
    EXPECT_TRUE(parameter->ChildNode(QStringLiteral("Name"))->IsTextElement());
    // A node's own text starts at column zero and ends without a newline. It leaves out the
    // declaration of qp, which sits on the root, so the fragment cannot be parsed alone.
    EXPECT_EQ(parameter->XML(), QStringLiteral("<qp:Parameter>\n  <qp:Name>ИНН</qp:Name>\n  <qp:Value>7700000000</qp:Value>\n</qp:Parameter>"));
    EXPECT_EQ(doc.XML().toStdString(),
              "<ns:Documents xmlns:ns=\"urn:x:env\" xmlns:qp=\"urn:x:qp\" xmlns:x=\"urn:x:2\" Version=\"2.0\" Kind=\"a\" Other=\"\">\n"
              "  <ns:QueryClients_v2>\n"
              "    <qp:Parameters>\n"
              "      <qp:Parameter>\n"
              "        <qp:Name>ИНН</qp:Name>\n"
              "        <qp:Value>7700000000</qp:Value>\n"
              "      </qp:Parameter>\n"
              "    </qp:Parameters>\n"
              "  </ns:QueryClients_v2>\n"
              "</ns:Documents>\n");
    // Takes the whole subtree with it, including the parameter node used above, so that pointer is
    // not used after this call.
    query->RemoveChild(query->Child(0));
    EXPECT_EQ(query->ChildCount(), 0);
}
