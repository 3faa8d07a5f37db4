#pragma once

// A small binding unit in the shape of the namespaced documents the program
// exchanges: a root in one namespace, content in a second, product values in
// a third (read by namespace, written under the template's prefix). Like every family it
// brings its own rule sets; these are the three variants the runtime offers.

#include "core/xml/xmlbinding.h"

namespace xmltest {

// Plain names in the owner's namespace, registrations in the registering
// element's, new items in the collection's.
inline constexpr TXMLRules RulesOwner{TXMLRules::OwnerNamespace, TXMLRules::RegisteringElement,
                                      TXMLRules::InCollectionNamespace};
// As above, but a registration without a namespace matches any.
inline constexpr TXMLRules RulesOwnerAnyRegistration{TXMLRules::OwnerNamespace, TXMLRules::AnyRegistration,
                                                     TXMLRules::InCollectionNamespace};
// By local name in any namespace, new items unprefixed in no namespace.
inline constexpr TXMLRules RulesLocal{TXMLRules::AnyNamespace, TXMLRules::AnyRegistration,
                                      TXMLRules::InNoNamespace};

inline constexpr const char *RootUri = "urn:mirvalt:test:root";
inline constexpr const char *DocUri = "urn:mirvalt:test:doc";
inline constexpr const char *RefUri = "urn:mirvalt:test:ref";
inline constexpr TXMLNsRef NsRoot = NsUri(RootUri);
inline constexpr TXMLNsRef NsDoc = NsUri(DocUri);
inline constexpr TXMLNsRef NsRef = NsUri(RefUri);

class TXMLProduct_t : public TXMLNode {
    MV_XML_CLASS(TXMLProduct_t, RulesOwner)
    MV_XML_TEXT(AlcCode, ByNs("AlcCode", NsRef).WrittenAs("pref:AlcCode"))
    MV_XML_TEXT(Capacity, ByNs("Capacity", NsRef).WrittenAs("pref:Capacity"))
};

class TXMLPosition_t : public TXMLNode {
    MV_XML_CLASS(TXMLPosition_t, RulesOwner)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Quantity, xmlInteger)
    MV_XML_TEXT(Marked, xmlBoolean)
    MV_XML_CHILD(Product, TXMLProduct_t)
    MV_XML_CHILD(Extra, TXMLProduct_t, ByNs("Extra", AnyNs).RegisteredIn(NsDoc))   // found anywhere, typed here
    MV_XML_CHILD(Unregistered, TXMLProduct_t, ByName("Unregistered").RegisteredIn(NsRef))   // typed only there
};

class TXMLContent_t : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_t, RulesOwner)
    MV_XML_ITEMS(Position, TXMLPosition_t)
};

class TXMLHeader_t : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_t, RulesOwner)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
};

class TXMLDoc_t : public TXMLNode {
    MV_XML_CLASS(TXMLDoc_t, RulesOwner)
    MV_XML_ATTR(Version)
    MV_XML_TEXT(Identity, ByName("d:Identity", NsDoc))
    MV_XML_CHILD(Header, TXMLHeader_t, ByNs("Header", NsDoc))
    MV_XML_CHILD(Content, TXMLContent_t, ByNs("Content", NsDoc))
    MV_XML_TEXT(Note)
    MV_XML_TEXT(Ref, ByNs("Ref", NsRef).Declares("pref", NsRef))
};

inline TXMLDoc_t *Bind(TXMLDocument &doc)
{
    return doc.GetDocBinding<TXMLDoc_t>("Doc", NsRoot);
}

// The template of a built document: the root declaring every prefix.
inline QString Template()
{
    return QStringLiteral("<r:Doc xmlns:r=\"urn:mirvalt:test:root\" xmlns:d=\"urn:mirvalt:test:doc\" "
                          "xmlns:pref=\"urn:mirvalt:test:ref\" Version=\"1.0\"/>");
}

}
