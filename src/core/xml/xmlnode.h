#pragma once

#include "core/xml/xmlclassinfo.h"
#include "core/xml/xmlerror.h"

#include <QString>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct _xmlNode;
struct _xmlNs;
class TXMLDocument;

// One element of a document, as a binding object. Every element reached
// through a binding has exactly one object, of the class its parent
// registered for it (or TXMLNode itself), living as long as the document.
//
// In a received document a read never changes the tree: an absent element is
// an empty view (Exists() is false) that reads "", whose lists count 0, and
// that becomes a real element only when something is written through it.
class TXMLNode {
public:
    static constexpr const char *ClassName = "TXMLNode";
    static const TXMLClassInfo &StaticClassInfo();
    virtual const TXMLClassInfo &ClassInfo() const { return StaticClassInfo(); }

    virtual ~TXMLNode();
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;

    TXMLDocument *OwnerDocument() const { return m_doc; }
    TXMLNode *ParentNode() const { return m_parent; }
    bool Exists() const { return m_el != nullptr; }

    QString NodeName() const;            // "wa:Header"
    QString LocalName() const;
    QString Prefix() const;
    QString NamespaceURI() const;        // of the element itself
    QString EffectiveNamespaceURI() const;

    // The element's single text (CDATA counts); "" when it has no content.
    QString Text();
    void SetText(const QString &value);
    bool IsTextElement() const;
    bool HasChildNodes() const;

    // Attributes by (qualified) name, in the order they were made.
    QString Attribute(const QString &name);      // absent: "" (created empty in built documents)
    void SetAttribute(const QString &name, const QString &value);
    bool HasAttribute(const QString &name) const;
    int AttributeCount() const;
    QString AttributeName(int index) const;

    // Element children.
    int ChildCount() const;
    TXMLNode *Child(int index);
    // Found by name under the unit's rules; created in built documents.
    TXMLNode *ChildNode(const QString &name);
    // Presence tests that never create: by name under the unit's rules, or
    // by local name in a namespace (an empty URI: any namespace).
    TXMLNode *FindNode(const QString &name);
    TXMLNode *FindNode(const QString &name, const QString &namespaceURI);
    // A new child at the end (or before element child 'index'). A prefixed
    // name takes the namespace its prefix is bound to in scope; with a URI the
    // element is placed in that namespace, declared on it when not in scope.
    TXMLNode *AddChild(const QString &name, const QString &namespaceURI = QString(), int index = -1);
    // See the free function below.
    TXMLNode *FindOrAddChildNS(const QString &name, const QString &namespaceURI);
    void RemoveChild(TXMLNode *child);

    // xmlns:prefix (or xmlns when the prefix is empty) on this element,
    // replacing an earlier declaration of the same prefix here.
    void DeclareNamespace(const QString &prefix, const QString &namespaceURI);

    // The element and everything under it, without an XML declaration.
    QString XML() const;

protected:
    TXMLNode() = default;

    // Kernels of the declared accessors.
    QString textGet(const TXMLLookup &lookup);
    void textSet(const TXMLLookup &lookup, const QString &value);
    QString attrGet(const char *name);
    void attrSet(const char *name, const QString &value);
    TXMLNode *childGet(const TXMLLookup &lookup);
    // The list over this node's own children that 'items' describes.
    TXMLNode *hostedList(const TXMLItemSpec &items, TXMLFactory make);

    template <class C> C *childAs(const TXMLLookup &lookup);
    template <class L> L *hostedListAs(const TXMLItemSpec &items)
    {
        return static_cast<L *>(hostedList(items, &XmlMake<L>));
    }

    // Registration match for a child named 'localName' in 'ns'.
    virtual TXMLFactory childFactory(const unsigned char *localName, const char *ns) const;

    const TXMLRules &rules() const { return *m_rules; }
    const char *registeringNs() const { return m_ns; }   // effective namespace when made
    bool creates() const;                 // reads may create (built documents)
    _xmlNode *materialize();              // makes an empty view real
    const char *ownNs() const;            // effective namespace of the element
    TXMLNode *box() { return m_hosted ? m_parent : this; }

private:
    friend class TXMLDocument;
    friend class TXMLNodeCollection;

    struct Resolved;
    struct OwnLookup {
        std::string name;
        std::string uri;
        TXMLLookup lookup;
    };
    Resolved resolve(const TXMLLookup &lookup) const;
    _xmlNode *find(const Resolved &r) const;
    _xmlNode *create(const Resolved &r, int index = -1);
    void declare(_xmlNode *el, const TXMLLookup &lookup);
    void attach(TXMLDocument *doc, _xmlNode *el, TXMLNode *parent);
    TXMLNode *wrap(_xmlNode *child);
    TXMLNode *viewFor(const TXMLLookup *lookup);
    void insertChild(_xmlNode *child, int index);
    void changed();
    TXMLNode *genericChild(const char *name, TXMLLookup::Mode mode, const char *uri, bool mayCreate);
    _xmlNode *createItem(const TXMLItemSpec &spec, const TXMLRules &itemRules, int index, bool declareAlways);
    void collectItems(const TXMLItemSpec &spec, const TXMLRules &itemRules, std::vector<TXMLNode *> &out);
    static _xmlNs *declareOn(TXMLDocument *doc, _xmlNode *el, const char *prefix, const char *uri);

    TXMLDocument *m_doc = nullptr;
    _xmlNode *m_el = nullptr;
    TXMLNode *m_parent = nullptr;
    const TXMLClassInfo *m_info = nullptr;
    const TXMLRules *m_rules = nullptr;
    const char *m_ns = nullptr;               // effective namespace when made
    const TXMLLookup *m_viewLookup = nullptr; // empty view: how the parent makes it
    std::unique_ptr<OwnLookup> m_own;         // names of a view made by a generic call
    unsigned m_childVersion = 0;              // bumped on every change of the child list
    bool m_hosted = false;
    std::vector<std::pair<const void *, TXMLNode *>> m_extras;  // views and hosted lists
    std::vector<TXMLNode *> m_genericViews;                     // views of generic calls
};

// The interface cast: the node's binding class must offer T.
template <class T> T *XmlCast(TXMLNode *node)
{
    if constexpr (std::is_same_v<T, TXMLNode>) {
        return node;
    } else {
        if (T *typed = dynamic_cast<T *>(node))
            return typed;
        throw EXMLInterfaceCastError(node ? node->NodeName() : QString(), T::ClassName);
    }
}

template <class T> bool XmlIsA(TXMLNode *node)
{
    return dynamic_cast<T *>(node) != nullptr;
}

template <class C> C *TXMLNode::childAs(const TXMLLookup &lookup)
{
    return XmlCast<C>(childGet(lookup));
}

// Namespace-aware lookup: the first child with that local name in that
// namespace (any namespace for an empty URI); when there is none, a new child
// in that namespace with the prefix declared for it in scope, or a generated
// "NS<n>" declared on the new element. In a received document nothing is
// created and an empty view comes back.
TXMLNode *FindOrAddChildNS(TXMLNode *owner, const QString &name, const QString &namespaceURI);
