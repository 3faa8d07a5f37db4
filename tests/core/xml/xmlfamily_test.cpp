/*
 * Checks how XML bindings get their namespaces from a family object that asks a resolver function
 * for the URI of a schema name. The resolver reads a base string that setBase can replace, which
 * moves the whole family to other URIs and tells it that earlier answers are stale. A document
 * binding with a text value and a child item is written and read back through TXMLDocument under
 * that family. The base and the call counter live as long as the process, so a test that changes
 * the base has to put it back before it ends.
 */
#include "core/xml/xmlbinding.h"
#include "core/xml/xmlnamespacefamily.h"

#include <atomic>
#include <gtest/gtest.h>

// A family made the way every family of bindings is made: a resolver, one
// constant-initialised family object, a schema function and a rule set.
namespace familytest {

// The static inside the function is built on first call, so the resolver works whatever the order
// of static initialisation. It is returned by reference because setBase assigns through it.
QString &base()
{
    static QString value = QStringLiteral("urn:family:one");
    return value;
}
std::atomic<int> resolved{0};

QString schemaNamespace(const char *schema)
{
    ++resolved;
    return base() + QLatin1Char(':') + QString::fromUtf8(schema);
}

// constinit makes the compiler refuse a family that would need construction at run time; its
// address can then stand in constant expressions such as Shelf.
constinit TXMLNamespaceFamily XMLFamilyTest("Test", &schemaNamespace);
constexpr TXMLNsRef Shelf(const char *schema) { return XMLFamilyTest.Schema(schema); }
inline constexpr TXMLRules XMLRulesTest{TXMLRules::OwnerNamespace, TXMLRules::RegisteringElement,
                                        TXMLRules::InCollectionNamespace};

class TXMLItem_ft : public TXMLNode {
    MV_XML_CLASS(TXMLItem_ft, XMLRulesTest)
    MV_XML_TEXT(Code)
};

class TXMLDoc_ft : public TXMLNode {
    MV_XML_CLASS(TXMLDoc_ft, XMLRulesTest)
    MV_XML_TEXT(Value, ByNs("Value", Shelf("Values")))
    MV_XML_CHILD(Item, TXMLItem_ft, ByNs("Item", Shelf("Items")))
};

// The base is assigned before Changed is called, so whoever resolves after the announcement
// already finds the new value.
void setBase(const QString &value)
{
    base() = value;
    XMLFamilyTest.Changed();
}

// Value uses a prefix here and Item a default namespace, unlike the NS1 and NS2 the writer
// produces, so reading has to match by URI and not by prefix.
const char *receivedUnderOne = "<Doc xmlns=\"urn:family:one:Root\"><v:Value xmlns:v=\"urn:family:one:Values\">1</v:Value>"
                               "<Item xmlns=\"urn:family:one:Items\"><Code>a</Code></Item></Doc>";

}

using namespace familytest;

TEST(XmlFamilies, AFamilyNamesItsSchemas)
{
    constexpr TXMLNsRef ref = Shelf("Values");
    static_assert(ref.kind == TXMLNsRef::Family && ref.family == &XMLFamilyTest);
    EXPECT_STREQ(ref.value, "Values");
    EXPECT_STREQ(XMLFamilyTest.Name(), "Test");
    EXPECT_EQ(XMLFamilyTest.NamespaceURI("Values"), QStringLiteral("urn:family:one:Values"));
    // The child's class is registered by its accessor, in the family's schema.
    const auto &registrations = TXMLDoc_ft::StaticClassInfo().registrations;
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_STREQ(registrations[0].className, "TXMLItem_ft");
    EXPECT_EQ(registrations[0].ns.family, &XMLFamilyTest);
}

TEST(XmlFamilies, DocumentsResolveEachSchemaOnceAndFollowChanges)
{
    // The counter runs over the whole process, so the test compares against its value at the
    // start.
    const int before = resolved;
    TXMLDocument doc;
    doc.Clear();
    TXMLDoc_ft *root = doc.GetDocBinding<TXMLDoc_ft>("Doc", Shelf("Root"));
    root->Set_Value(QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root->Get_Value(), QStringLiteral("1"));
    root->Get_Item()->Set_Code(QStringLiteral("a"));
    EXPECT_EQ(resolved - before, 3);   // Root, Values, Items
    EXPECT_EQ(doc.XML().toStdString(), "<Doc xmlns=\"urn:family:one:Root\">\n"
                                       "  <NS1:Value xmlns:NS1=\"urn:family:one:Values\">1</NS1:Value>\n"
                                       "  <NS2:Item xmlns:NS2=\"urn:family:one:Items\">\n"
                                       "    <NS2:Code>a</NS2:Code>\n"
                                       "  </NS2:Item>\n"
                                       "</Doc>\n");

    TXMLDocument received;
    received.LoadFromXML(QString::fromUtf8(receivedUnderOne), TXMLDocKind::Received);
    TXMLDoc_ft *r = received.GetDocBinding<TXMLDoc_ft>("Doc", Shelf("Root"));
    EXPECT_EQ(r->Get_Value(), QStringLiteral("1"));
    EXPECT_EQ(r->Get_Item()->Get_Code(), QStringLiteral("a"));

    // A new base: every document looks in the new namespaces from the next read on.
    const unsigned generation = XMLFamilyTest.Generation();
    setBase(QStringLiteral("urn:family:two"));
    EXPECT_EQ(XMLFamilyTest.Generation(), generation + 1);
    // The document still holds elements of urn:family:one, while the lookup now asks for
    // urn:family:two:Values; nothing matches and the value reads as empty.
    EXPECT_EQ(r->Get_Value(), QString());
    // The failed lookup must not add or rename elements: the text comes back exactly as received.
    EXPECT_EQ(received.XML(), QString::fromUtf8(receivedUnderOne));
    QString underTwo = QString::fromUtf8(receivedUnderOne);
    underTwo.replace(QStringLiteral("urn:family:one"), QStringLiteral("urn:family:two"));
    TXMLDocument second;
    second.LoadFromXML(underTwo, TXMLDocKind::Received);
    EXPECT_EQ(second.GetDocBinding<TXMLDoc_ft>("Doc", Shelf("Root"))->Get_Value(), QStringLiteral("1"));
    setBase(QStringLiteral("urn:family:one"));
}

TEST(XmlFamilies, ElementsNoBindingCoversAreReadByNamespace)
{
    const QString text = QStringLiteral("<r xmlns=\"urn:a\"><v xmlns=\"urn:b\">x</v><w>y</w></r>");
    TXMLDocument doc;
    EXPECT_EQ(&doc.DefaultRules(), &XMLRulesNamespaced);
    doc.LoadFromXML(text, TXMLDocKind::Received);
    // v lies in urn:b under an owner in urn:a, so its local name alone does not find it; w
    // inherits urn:a and is found.
    EXPECT_EQ(doc.DocumentElement()->FindNode(QStringLiteral("v")), nullptr);
    EXPECT_EQ(doc.DocumentElement()->FindNode(QStringLiteral("w"))->Text(), QStringLiteral("y"));

    // An owner whose family reads by local name says so.
    TXMLDocument plain;
    plain.SetDefaultRules(XMLRulesPlain);
    plain.LoadFromXML(text, TXMLDocKind::Received);
    EXPECT_EQ(plain.DocumentElement()->FindNode(QStringLiteral("v"))->Text(), QStringLiteral("x"));
}
