#pragma once

// Declaring binding classes. The runtime knows no schema: a family of
// bindings first registers, in its own folder and header, how its schemas'
// namespaces are made and the rule sets its units follow:
//
//   QString TradeSchemaNamespace(const char *schema);     // safe from any thread
//   constinit TXMLNamespaceFamily XMLFamilyTrade("Trade", &TradeSchemaNamespace);   // in the .cpp
//   constexpr TXMLNsRef Trade(const char *schema) { return XMLFamilyTrade.Schema(schema); }
//   inline constexpr TXMLRules XMLRulesTrade{TXMLRules::OwnerNamespace, TXMLRules::RegisteringElement,
//                                            TXMLRules::InCollectionNamespace};
//
// A class is then one line per accessor; a child, the items of a collection
// and a hosted list register their classes themselves, when the class info
// is first asked for (nothing runs at start-up, nothing is added later):
//
//   class TXMLLine_tr : public TXMLNode {
//       MV_XML_CLASS(TXMLLine_tr, XMLRulesTrade)
//       MV_XML_TEXT(Code)                               // Get_Code / Set_Code
//       MV_XML_TEXT(Quantity, xmlInteger)               // typed
//   };
//   class TXMLLines_tr : public TXMLNodeCollection {
//       MV_XML_CLASS(TXMLLines_tr, XMLRulesTrade)
//       MV_XML_ITEMS(Line, TXMLLine_tr)                 // Get_Line(i), Add(), Insert(i)
//   };
//   class TXMLOrder_tr : public TXMLNode {
//       MV_XML_CLASS(TXMLOrder_tr, XMLRulesTrade)
//       MV_XML_ATTR(Version)
//       MV_XML_TEXT(Number, ByName("o:Number", Trade("Order_v1")))
//       MV_XML_TEXT(INN, ByNs("INN", Trade("Partner_v1")).WrittenAs("p:INN"))
//       MV_XML_CHILD(Lines, TXMLLines_tr, ByNs("Lines", Trade("Order_v1")))
//   };
//
// MV_XML_CLASS takes the class, the unit's rule set and, rarely, a
// registration no accessor implies (Reg<Class>("name"[, namespace])). A
// child's class is declared before the class that holds it; a lookup with
// RegisteredIn(ns) types its child only in that namespace. Accessors of one
// class stand on lines of their own, within XmlMaxSlotLines of MV_XML_CLASS.

#include "core/xml/xmlclassinfo.h"
#include "core/xml/xmldocument.h"
#include "core/xml/xmlnode.h"
#include "core/xml/xmlnodecollection.h"
#include "core/xml/xmlvalue.h"

#include <QString>
#include <memory>
#include <type_traits>

template <class T> struct TXMLType {
    using Value = T;
};
inline constexpr TXMLType<QString> xmlString{};
inline constexpr TXMLType<int> xmlInteger{};
inline constexpr TXMLType<qint64> xmlInt64{};
inline constexpr TXMLType<double> xmlDouble{};
inline constexpr TXMLType<bool> xmlBoolean{};

template <class T> struct TXMLTextSpec {
    using Value = T;
    TXMLLookup lookup;
};
template <class T> struct TXMLAttrSpec {
    using Value = T;
    const char *name;
};
template <class S> using XmlValueType = typename std::remove_cv_t<S>::Value;

constexpr TXMLTextSpec<QString> XmlTextSpec(const char *name) { return {ByName(name)}; }
constexpr TXMLTextSpec<QString> XmlTextSpec(const char *, TXMLLookup lookup) { return {lookup}; }
template <class T> constexpr TXMLTextSpec<T> XmlTextSpec(const char *name, TXMLType<T>) { return {ByName(name)}; }
template <class T> constexpr TXMLTextSpec<T> XmlTextSpec(const char *, TXMLType<T>, TXMLLookup lookup)
{
    return {lookup};
}

constexpr TXMLAttrSpec<QString> XmlAttrSpec(const char *name) { return {name}; }
constexpr TXMLAttrSpec<QString> XmlAttrSpec(const char *, const char *name) { return {name}; }
template <class T> constexpr TXMLAttrSpec<T> XmlAttrSpec(const char *name, TXMLType<T>) { return {name}; }
template <class T> constexpr TXMLAttrSpec<T> XmlAttrSpec(const char *, TXMLType<T>, const char *name)
{
    return {name};
}

constexpr TXMLLookup XmlChildLookup(const char *name) { return ByName(name); }
constexpr TXMLLookup XmlChildLookup(const char *, TXMLLookup lookup) { return lookup; }

#define MV_XML_CLASS(Class, Rules, ...)                                                            \
public:                                                                                            \
    static constexpr const char *ClassName = #Class;                                               \
    static constexpr int mvClassLine = __LINE__;                                                   \
    static constexpr ::TXMLSlotEntry mvSlot(::TXMLSlot<0>) { return {}; }                          \
    static const ::TXMLClassInfo &StaticClassInfo()                                                \
    {                                                                                              \
        static const ::TXMLClassInfo info(#Class, &(Rules), ::XmlSlots::gather<Class>({__VA_ARGS__})); \
        return info;                                                                               \
    }                                                                                              \
    const ::TXMLClassInfo &ClassInfo() const override { return StaticClassInfo(); }

// The registration of one accessor, numbered by its line in the class (see
// xmlclassinfo.h). For accessors written by hand around childAs<C>(lookup).
#define MV_XML_REGISTERS(Class, Lookup)                                                            \
    static_assert(__LINE__ - mvClassLine < ::XmlMaxSlotLines, "binding class too long to number its accessors"); \
    static constexpr ::TXMLSlotEntry mvSlot(::TXMLSlot<__LINE__ - mvClassLine + 1>)                \
    {                                                                                              \
        return {__LINE__ - mvClassLine + 1, !std::is_same_v<Class, ::TXMLNode>, ::XmlRegFor<Class>(Lookup)}; \
    }

// Text element: MV_XML_TEXT(Name [, type] [, lookup]).
#define MV_XML_TEXT_RO(Name, ...)                                                                  \
    static constexpr auto mvText_##Name = ::XmlTextSpec(#Name __VA_OPT__(, ) __VA_ARGS__);         \
    ::XmlValueType<decltype(mvText_##Name)> Get_##Name()                                           \
    {                                                                                              \
        return ::XmlValue::From<::XmlValueType<decltype(mvText_##Name)>>(                           \
            textGet(mvText_##Name.lookup), mvText_##Name.lookup.name);                            \
    }
#define MV_XML_TEXT(Name, ...)                                                                     \
    MV_XML_TEXT_RO(Name __VA_OPT__(, ) __VA_ARGS__)                                                \
    void Set_##Name(const ::XmlValueType<decltype(mvText_##Name)> &value)                          \
    {                                                                                              \
        textSet(mvText_##Name.lookup, ::XmlValue::Text(value));                                    \
    }

// Attribute: MV_XML_ATTR(Name [, type] [, "xml name"]).
#define MV_XML_ATTR(Name, ...)                                                                     \
    static constexpr auto mvAttr_##Name = ::XmlAttrSpec(#Name __VA_OPT__(, ) __VA_ARGS__);         \
    ::XmlValueType<decltype(mvAttr_##Name)> Get_##Name()                                           \
    {                                                                                              \
        return ::XmlValue::From<::XmlValueType<decltype(mvAttr_##Name)>>(attrGet(mvAttr_##Name.name), \
                                                                         mvAttr_##Name.name);      \
    }                                                                                              \
    void Set_##Name(const ::XmlValueType<decltype(mvAttr_##Name)> &value)                          \
    {                                                                                              \
        attrSet(mvAttr_##Name.name, ::XmlValue::Text(value));                                      \
    }

// Complex child: MV_XML_CHILD(Name, Class [, lookup]); read only. Registers
// Class for the element the lookup names, so Class is declared before.
#define MV_XML_CHILD(Name, Class, ...)                                                             \
    static constexpr ::TXMLLookup mvChild_##Name = ::XmlChildLookup(#Name __VA_OPT__(, ) __VA_ARGS__); \
    MV_XML_REGISTERS(Class, mvChild_##Name)                                                        \
    template <class C = Class> C *Get_##Name() { return childAs<C>(mvChild_##Name); }

// Unwrapped repeated child: MV_XML_LIST(Item, ListClass, ItemClass [, lookup])
// registers ItemClass for the item tag and offers the list hosted over the
// owner's own children; ListClass holds MV_XML_LIST_ITEMS(ItemClass).
#define MV_XML_LIST(Item, ListClass, ItemClass, ...)                                               \
    static constexpr ::TXMLLookup mvList_##Item = ::XmlChildLookup(#Item __VA_OPT__(, ) __VA_ARGS__); \
    static const ::TXMLItemSpec &mvListItems_##Item()                                              \
    {                                                                                              \
        static const ::TXMLItemSpec spec{mvList_##Item, &::XmlIsA<ItemClass>, false};              \
        return spec;                                                                               \
    }                                                                                              \
    MV_XML_REGISTERS(ItemClass, mvList_##Item)                                                     \
    template <class L = ListClass> L *Get_##Item() { return hostedListAs<L>(mvListItems_##Item()); }

#define MV_XML_ITEM_SPEC(ItemClass, Declaring, Item, ...)                                          \
    static constexpr ::TXMLLookup mvItemTag = ::XmlChildLookup(#Item __VA_OPT__(, ) __VA_ARGS__);  \
    static const ::TXMLItemSpec &mvItemSpec()                                                      \
    {                                                                                              \
        static const ::TXMLItemSpec spec{mvItemTag, &::XmlIsA<ItemClass>, Declaring};              \
        return spec;                                                                               \
    }                                                                                              \
    const ::TXMLItemSpec *ItemSpec() const override { return &mvItemSpec(); }

// Wrapped collection (the class is the collection element), registering
// ItemClass for its items: Get_<Item>(index), Add(), Insert(index).
#define MV_XML_ITEMS(Item, ItemClass, ...)                                                         \
    MV_XML_ITEM_SPEC(ItemClass, false, Item __VA_OPT__(, ) __VA_ARGS__)                            \
    MV_XML_REGISTERS(ItemClass, mvItemTag)                                                         \
    template <class C = ItemClass> C *Get_##Item(int index) { return itemAs<C>(index); }           \
    template <class C = ItemClass> C *Add() { return addAs<C>(-1); }                               \
    template <class C = ItemClass> C *Insert(int index) { return addAs<C>(index); }

// List class of an unwrapped repeated child (its host's MV_XML_LIST names
// the items): Add(), Insert(index), Get_Item(index).
#define MV_XML_LIST_ITEMS(ItemClass)                                                               \
    template <class C = ItemClass> C *Add() { return addAs<C>(-1); }                               \
    template <class C = ItemClass> C *Insert(int index) { return addAs<C>(index); }                \
    template <class C = ItemClass> C *Get_Item(int index) { return itemAs<C>(index); }

// Text items: Get_<Item>(index) -> text, Add(value), Insert(index, value). A
// lookup with Declares(...) makes Add declare that prefix on every new item.
#define MV_XML_TEXT_ITEMS(Item, ...)                                                               \
    MV_XML_ITEM_SPEC(::TXMLNode, (::XmlChildLookup(#Item __VA_OPT__(, ) __VA_ARGS__).declPrefix != nullptr), \
                     Item __VA_OPT__(, ) __VA_ARGS__)                                              \
    QString Get_##Item(int index) { return itemText(index); }                                      \
    ::TXMLNode *Add(const QString &value) { return addTextItem(-1, value); }                       \
    ::TXMLNode *Insert(int index, const QString &value) { return addTextItem(index, value); }

// A new document whose root is bound to T; the document lives as long as the
// returned pointer (or a copy of it).
template <class T> std::shared_ptr<T> NewXMLDocumentRoot(const char *tag, TXMLNsRef ns = NoNs)
{
    auto doc = std::make_shared<TXMLDocument>();
    doc->Clear();
    T *root = doc->GetDocBinding<T>(tag, ns);
    return std::shared_ptr<T>(doc, root);
}
