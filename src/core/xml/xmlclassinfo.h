#pragma once

#include <QtGlobal>
#include <array>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

// The vocabulary of binding declarations: how an accessor names its element,
// which rule set a binding unit follows, which classes a node registers for
// its children, and what a collection's items are. Everything here is a
// literal so declarations can be constexpr members of the binding classes.
// Nothing here knows a schema family: each family (xmlnamespacefamily.h)
// names its own schemas and defines its own rule sets.

class TXMLNode;
class TXMLNamespaceFamily;

// A namespace as an accessor or a registration names it.
struct TXMLNsRef {
    enum Kind : quint8 {
        Default,   // what the unit's rules say (the owner's, or any)
        Any,       // any namespace
        None,      // no namespace
        Family,    // schema 'value' of 'family', whose URI the family makes
        Uri        // a literal URI
    };
    Kind kind = Default;
    const char *value = nullptr;
    const TXMLNamespaceFamily *family = nullptr;
};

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
    // The child class is registered for this namespace instead of the
    // lookup's own (an element found anywhere but typed only in one schema).
    bool hasRegNs = false;
    TXMLNsRef regNs{};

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
    constexpr TXMLLookup RegisteredIn(TXMLNsRef n) const
    {
        TXMLLookup l = *this;
        l.hasRegNs = true;
        l.regNs = n;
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

// The rule set of a binding unit: how its plain names are matched, what a
// registration without a namespace means and where new collection items go.
// A family defines the sets its units follow (constexpr, named in
// MV_XML_CLASS); each unit declares which one it follows.
struct TXMLRules {
    enum PlainLookup : quint8 { OwnerNamespace, AnyNamespace };
    enum DefaultRegistration : quint8 { RegisteringElement, AnyRegistration };
    enum NewItems : quint8 { InCollectionNamespace, InNoNamespace };
    PlainLookup plain;
    DefaultRegistration registration;
    NewItems newItems;
};

// Namespace-aware: plain names in the owner's namespace, registrations in the
// registering element's, new items in the collection's. What a document uses
// for elements no binding class covers, unless its owner says otherwise.
inline constexpr TXMLRules XMLRulesNamespaced{TXMLRules::OwnerNamespace, TXMLRules::RegisteringElement,
                                              TXMLRules::InCollectionNamespace};
// Formats without namespaces: by local name, new items in no namespace.
inline constexpr TXMLRules XMLRulesPlain{TXMLRules::AnyNamespace, TXMLRules::AnyRegistration,
                                         TXMLRules::InNoNamespace};

using TXMLFactory = TXMLNode *(*)();
template <class T> TXMLNode *XmlMake() { return new T(); }

// One child class registration: element name (local, or qualified in the
// schema its prefix stands for), namespace, class. The accessors register
// their own children (MV_XML_CHILD, MV_XML_ITEMS, MV_XML_LIST); Reg<T>(...)
// in MV_XML_CLASS adds one that no accessor implies.
struct TXMLRegistration {
    const char *name = nullptr;
    TXMLNsRef ns{};
    TXMLFactory make = nullptr;
    const char *className = nullptr;
};

template <class T> constexpr TXMLRegistration Reg(const char *name, TXMLNsRef ns = {})
{
    return {name, ns, &XmlMake<T>, T::ClassName};
}

// What an accessor's lookup registers: its class for the element the lookup
// names, in the lookup's namespace unless it says RegisteredIn(...).
template <class T> constexpr TXMLRegistration XmlRegFor(const TXMLLookup &lookup)
{
    if constexpr (std::is_same_v<T, TXMLNode>)
        return {};   // an untyped child needs none
    else
        return Reg<T>(lookup.name, lookup.hasRegNs ? lookup.regNs : lookup.ns);
}

struct TXMLClassInfo {
    TXMLClassInfo(const char *name, const TXMLRules *r, std::vector<TXMLRegistration> list)
        : className(name), rules(r), registrations(std::move(list)) {}
    const char *className;
    const TXMLRules *rules;
    std::vector<TXMLRegistration> registrations;
};

// --- registration slots ---
//
// Each registering accessor declares a static function mvSlot(TXMLSlot<K>),
// K being its line's distance from the MV_XML_CLASS line (plus one), so the
// class's registrations can be gathered in declaration order at compile
// time, without static initialisers. Line numbers are the same in every
// translation unit that includes a header, so the classes stay identical.

inline constexpr int XmlMaxSlotLines = 64;   // lines from MV_XML_CLASS to the last accessor

template <int K> struct TXMLSlot : TXMLSlot<K - 1> {};
template <> struct TXMLSlot<0> {};

struct TXMLSlotEntry {
    int slot = 0;                  // 0: no more slots
    bool registers = false;        // an untyped (TXMLNode) child registers nothing
    TXMLRegistration registration{};
};

namespace XmlSlots {

// The most derived slot at or below K wins overload resolution, so each step
// finds the next registering accessor upwards.
template <class C, int K> constexpr int count()
{
    constexpr TXMLSlotEntry e = C::mvSlot(TXMLSlot<K>{});
    if constexpr (e.slot > 0)
        return count<C, e.slot - 1>() + (e.registers ? 1 : 0);
    else
        return 0;
}

template <class C, int K, class Out> constexpr void fill(Out &out, int end)
{
    constexpr TXMLSlotEntry e = C::mvSlot(TXMLSlot<K>{});
    if constexpr (e.slot > 0) {
        if constexpr (e.registers)
            out[size_t(--end)] = e.registration;
        fill<C, e.slot - 1>(out, end);
    }
}

template <class C> std::vector<TXMLRegistration> gather(std::initializer_list<TXMLRegistration> extra)
{
    static constexpr int n = count<C, XmlMaxSlotLines>();
    static constexpr auto implied = [] {
        std::array<TXMLRegistration, size_t(n)> a{};
        fill<C, XmlMaxSlotLines>(a, n);
        return a;
    }();
    std::vector<TXMLRegistration> out(implied.begin(), implied.end());
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

}

// What the items of a collection or hosted list are.
struct TXMLItemSpec {
    TXMLLookup tag;                          // item tag, maybe qualified
    bool (*isItem)(TXMLNode *node);          // offers the item interface
    bool declareOnAdd;                       // Add declares tag.declPrefix on each item
};

template <class T> bool XmlIsA(TXMLNode *node);
