#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <vector>

// The vocabulary of binding declarations: how an accessor names its element,
// which rule set a binding unit follows, which classes a node registers for
// its children, and what a collection's items are. Everything here is a
// literal so declarations can be constexpr members of the binding classes.

class TXMLNode;

// A namespace as an accessor or a registration names it.
struct TXMLNsRef {
    enum Kind : quint8 {
        Default,   // what the unit's rules say (the owner's, or any)
        Any,       // any namespace
        None,      // no namespace
        Schema,    // an EGAIS schema: <base>/WEGAIS/<value>
        Uri        // a literal URI
    };
    Kind kind = Default;
    const char *value = nullptr;
};

constexpr TXMLNsRef Egais(const char *schema) { return {TXMLNsRef::Schema, schema}; }
constexpr TXMLNsRef NsUri(const char *uri) { return {TXMLNsRef::Uri, uri}; }
inline constexpr TXMLNsRef AnyNs{TXMLNsRef::Any, nullptr};
inline constexpr TXMLNsRef NoNs{TXMLNsRef::None, nullptr};

// How an accessor finds (and, where the document allows, creates) its element.
struct TXMLLookup {
    enum Mode : quint8 {
        ByName,   // plain name in the owner's namespace (or any, by the rules);
                  // a qualified name in the schema its prefix stands for
        ByNs      // namespace-aware: local name in the given namespace
    };
    Mode mode = ByName;
    const char *name = nullptr;
    TXMLNsRef ns{};
    // Writes may go under another name (read by namespace, written qualified).
    bool hasWrite = false;
    Mode writeMode = ByName;
    const char *writeName = nullptr;
    TXMLNsRef writeNs{};
    // A declaring accessor: xmlns:<declPrefix>=<declNs> on the element reached.
    const char *declPrefix = nullptr;
    TXMLNsRef declNs{};

    constexpr TXMLLookup WrittenAs(const char *qualifiedName, TXMLNsRef n = {}) const
    {
        TXMLLookup l = *this;
        l.hasWrite = true;
        l.writeMode = ByName;
        l.writeName = qualifiedName;
        l.writeNs = n.kind == TXMLNsRef::Default && mode == ByNs ? ns : n;
        return l;
    }
    constexpr TXMLLookup WrittenByName() const
    {
        TXMLLookup l = *this;
        l.hasWrite = true;
        l.writeMode = ByName;
        l.writeName = name;
        l.writeNs = {};
        return l;
    }
    constexpr TXMLLookup Declares(const char *prefix, TXMLNsRef n) const
    {
        TXMLLookup l = *this;
        l.declPrefix = prefix;
        l.declNs = n;
        return l;
    }
    constexpr TXMLLookup ForWrite() const
    {
        if (!hasWrite)
            return *this;
        TXMLLookup l = *this;
        l.mode = writeMode;
        l.name = writeName;
        l.ns = writeNs;
        l.hasWrite = false;
        return l;
    }
};

// Plain name, or "prefix:name" in the schema the prefix stands for. Without a
// schema a qualified name takes the URI its prefix is bound to where it is
// used, or else the owner's namespace.
constexpr TXMLLookup ByName(const char *name, TXMLNsRef ns = {})
{
    return {TXMLLookup::ByName, name, ns};
}
// Found and created by local name and namespace (AnyNs: any namespace,
// created under the plain name).
constexpr TXMLLookup ByNs(const char *name, TXMLNsRef ns)
{
    return {TXMLLookup::ByNs, name, ns};
}

// The rule set of a binding unit. The families of EGAIS documents were told
// with small differences; each unit declares which one it follows.
struct TXMLRules {
    enum PlainLookup : quint8 { OwnerNamespace, AnyNamespace };
    enum DefaultRegistration : quint8 { RegisteringElement, AnyRegistration };
    enum NewItems : quint8 { InCollectionNamespace, InNoNamespace };
    PlainLookup plain;
    DefaultRegistration registration;
    NewItems newItems;
};

// Envelope, format-1, version-2 and format-2 documents.
inline constexpr TXMLRules XMLRulesEgais{TXMLRules::OwnerNamespace, TXMLRules::RegisteringElement,
                                         TXMLRules::InCollectionNamespace};
// Format-3 documents with marks, producer and special-mark documents.
inline constexpr TXMLRules XMLRulesEgaisMarks{TXMLRules::OwnerNamespace, TXMLRules::AnyRegistration,
                                              TXMLRules::InCollectionNamespace};
// Format-4 acts and the roots of that share: by local name in any namespace,
// new items unprefixed in no namespace.
inline constexpr TXMLRules XMLRulesEgaisLocal{TXMLRules::AnyNamespace, TXMLRules::AnyRegistration,
                                              TXMLRules::InNoNamespace};
// Formats without namespaces (TORG-12, declarations).
inline constexpr TXMLRules XMLRulesPlain{TXMLRules::AnyNamespace, TXMLRules::AnyRegistration,
                                         TXMLRules::InNoNamespace};

using TXMLFactory = TXMLNode *(*)();
template <class T> TXMLNode *XmlMake() { return new T(); }

// One child class registration: element name (local, or qualified in the
// schema its prefix stands for), namespace, class.
struct TXMLRegistration {
    const char *name;
    TXMLNsRef ns;
    TXMLFactory make;
    const char *className;
};

template <class T> constexpr TXMLRegistration Reg(const char *name, TXMLNsRef ns = {})
{
    return {name, ns, &XmlMake<T>, T::ClassName};
}

struct TXMLClassInfo {
    TXMLClassInfo(const char *name, const TXMLRules *r, std::initializer_list<TXMLRegistration> list)
        : className(name), rules(r), registrations(list) {}
    const char *className;
    const TXMLRules *rules;
    std::vector<TXMLRegistration> registrations;
};

// What the items of a collection or hosted list are.
struct TXMLItemSpec {
    TXMLLookup tag;                          // item tag, maybe qualified
    bool (*isItem)(TXMLNode *node);          // offers the item interface
    bool declareOnAdd;                       // Add declares tag.declPrefix on each item
};

template <class T> bool XmlIsA(TXMLNode *node);
