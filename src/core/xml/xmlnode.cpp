/*
 * Maps accessor calls onto the elements of a libxml2 tree. A lookup is resolved into a name, a URI
 * and a creation style; find scans the direct children for it, create adds what is missing where
 * that is allowed, and wrap gives the element its node object. Where a child accessor may not
 * create, the caller gets a view, a node without an element, which materialize ties to a real one
 * on the first write. Node objects belong to the document, and an element's _private leads back to
 * its object.
 */
#include "core/xml/xmlnode.h"

#include "core/xml/xmldocument.h"
#include "core/xml/xmlnodecollection.h"
#include "core/xml/xmltree.h"
#include "core/xml/xmlwriter.h"

#include <libxml/tree.h>
#include <cstring>

using namespace XmlTree;

// The outcome of resolving a lookup: what find compares and how create makes the element. The uri
// is borrowed from the tree, the document or the caller, so a Resolved is for immediate use, not
// for keeping.
struct TXMLNode::Resolved {
    enum Create : quint8 {
        Plain,            // the owner's prefix and namespace
        Qualified,        // the name's prefix, declared here when not bound to the URI
        InNamespace,      // the prefix declared for the URI in scope, else a generated one
        InScopeDefault,   // unprefixed, in the default namespace in scope
        NoNamespace,      // unprefixed, in no namespace
        ItemInNamespace,  // the prefix declared for the URI in scope, else a default declaration
        DeclaredHere      // the name's prefix, always declared on the element
    };
    QualifiedName q;
    // When false, find accepts the local name in any namespace and uri matters only for creation.
    bool checkNs = false;
    const char *uri = nullptr;     // target namespace; nullptr: none
    Create create = Plain;
};

// Declares prefix (empty: the default namespace) for the URI on the element,
// replacing a declaration of the same prefix there.
xmlNsPtr TXMLNode::declareOn(TXMLDocument *doc, xmlNodePtr el, const char *prefix, const char *uri)
{
    // libxml2 stores the default declaration under a null prefix, so an empty one is turned into
    // null before comparing.
    const xmlChar *p = prefix && *prefix ? bx(prefix) : nullptr;
    for (xmlNsPtr ns = el->nsDef; ns; ns = ns->next) {
        if (xmlStrEqual(ns->prefix, p)) {
            if (!xmlStrEqual(ns->href, bx(uri))) {
                doc->keepString(const_cast<xmlChar *>(ns->href));   // node objects may point at it
                // Elements and attributes point at the xmlNs object, not at the URI, so those
                // already using this declaration move to the new namespace with it.
                ns->href = xmlStrdup(bx(uri));
            }
            return ns;
        }
    }
    return xmlNewNs(el, bx(uri), p);
}

// The null rules make a plain node follow its surroundings (see attach). The address of this
// object is also how wrap recognises an untyped node.
const TXMLClassInfo &TXMLNode::StaticClassInfo()
{
    static const TXMLClassInfo info("TXMLNode", nullptr, {});
    return info;
}

TXMLNode::~TXMLNode() = default;

bool TXMLNode::creates() const
{
    return m_doc->Kind() == TXMLDocKind::Built;
}

// A hosted list has no element and answers for its host; a view answers with the namespace worked
// out when it was made.
const char *TXMLNode::ownNs() const
{
    if (m_hosted)
        return m_parent->ownNs();
    return m_el ? effectiveNs(m_el) : m_ns;
}

void TXMLNode::attach(TXMLDocument *doc, xmlNodePtr el, TXMLNode *parent)
{
    m_doc = doc;
    m_el = el;
    m_parent = parent;
    m_info = &ClassInfo();
    // The class's own rules come first, then the parent's, then the document's default, so a class
    // without rules inherits them down the tree.
    m_rules = m_info->rules ? m_info->rules : parent ? parent->m_rules : &doc->DefaultRules();
    m_ns = el ? effectiveNs(el) : nullptr;
    // The object attached last is the one the element leads back to.
    if (el)
        el->_private = this;
}

// For added or removed children. Changes of text, attributes or declarations call markModified
// alone and leave the child version as it is.
void TXMLNode::changed()
{
    ++m_childVersion;
    m_doc->markModified();
}

// Leaves the tree untouched, so the same lookup can be resolved for reading, for typing a view and
// again before a write.
TXMLNode::Resolved TXMLNode::resolve(const TXMLLookup &lookup) const
{
    Resolved r;
    r.q = split(lookup.name);
    // Prefix bindings are looked up from the nearest element that exists.
    const TXMLNode *scopeNode = this;
    while (scopeNode && !scopeNode->m_el)
        scopeNode = scopeNode->m_parent;
    xmlNodePtr scope = scopeNode ? scopeNode->m_el : nullptr;
    xmlDocPtr doc = m_doc->xmlDoc();

    if (lookup.mode == TXMLLookup::ByName && lookup.ns.kind == TXMLNsRef::Default) {
        if (!r.q.prefixed()) {
            r.create = Resolved::Plain;
            r.uri = ownNs();
            // An owner in no namespace switches the check off, so the plain name then matches in
            // any namespace.
            r.checkNs = m_rules->plain == TXMLRules::OwnerNamespace && r.uri;
        } else {
            // The schema the prefix stands for where it is used, else the owner's.
            r.create = Resolved::Qualified;
            // With xmlns:p="urn:a" in scope, "p:Item" means Item in urn:a. With p unbound it means
            // Item in the owner's namespace, and create then declares p for that URI.
            xmlNsPtr bound = scope ? xmlSearchNs(doc, scope, bx(r.q.prefix.c_str())) : nullptr;
            r.uri = bound ? hrefOf(bound) : ownNs();
            r.checkNs = r.uri != nullptr;
        }
        return r;
    }

    switch (lookup.ns.kind) {
    case TXMLNsRef::Default:
    case TXMLNsRef::Any:
        r.checkNs = false;
        if (r.q.prefixed()) {
            r.create = Resolved::Qualified;
            xmlNsPtr bound = scope ? xmlSearchNs(doc, scope, bx(r.q.prefix.c_str())) : nullptr;
            r.uri = bound ? hrefOf(bound) : nullptr;
        } else {
            // By name, a new element shares the owner's prefix; by namespace, it goes unprefixed
            // into whatever default namespace is in scope.
            r.create = lookup.mode == TXMLLookup::ByName ? Resolved::Plain : Resolved::InScopeDefault;
            r.uri = ownNs();
        }
        break;
    case TXMLNsRef::None:
        r.checkNs = true;
        r.uri = nullptr;
        r.create = Resolved::NoNamespace;
        break;
    case TXMLNsRef::Family:
    case TXMLNsRef::Uri:
        // A reference that yields no URI still keeps the check on, so find then compares against
        // no namespace instead of accepting any.
        r.uri = m_doc->namespaceOf(lookup.ns);
        r.checkNs = true;
        if (!r.uri)
            r.create = r.q.prefixed() ? Resolved::Qualified : Resolved::NoNamespace;
        else
            r.create = r.q.prefixed() ? Resolved::Qualified : Resolved::InNamespace;
        break;
    }
    return r;
}

// Looks at direct children only and returns the first match in document order. A view has no
// element and finds nothing.
xmlNodePtr TXMLNode::find(const Resolved &r) const
{
    if (!m_el)
        return nullptr;
    const xmlChar *local = bx(r.q.local);
    for (xmlNodePtr c = m_el->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || !xmlStrEqual(c->name, local))
            continue;
        if (r.checkNs && !nsEqual(effectiveNs(c), r.uri))
            continue;
        return c;
    }
    return nullptr;
}

// The index counts element children, so text and comments between them do not shift it. Without an
// element at that position the child is appended.
void TXMLNode::insertChild(xmlNodePtr child, int index)
{
    xmlNodePtr before = index >= 0 ? elementChild(m_el, index) : nullptr;
    if (before)
        xmlAddPrevSibling(before, child);
    else
        xmlAddChild(m_el, child);
}

xmlNodePtr TXMLNode::create(const Resolved &r, int index)
{
    // -1 appends, and so does an index equal to the count: with three element children, 3 is
    // accepted and 4 throws. Both checks precede the new element, so a throw leaves the tree as it
    // was.
    if (index < -1 || (index >= 0 && index > elementChildCount(m_el)))
        throw EXMLListIndexError(index);
    xmlDocPtr doc = m_doc->xmlDoc();
    if (r.create == Resolved::Qualified && !r.uri && !xmlSearchNs(doc, m_el, bx(r.q.prefix.c_str())))
        throw EXMLError(QStringLiteral("Префикс \"%1\" элемента \"%1:%2\" не объявлен")
                            .arg(QString::fromStdString(r.q.prefix), QString::fromUtf8(r.q.local)));

    xmlNodePtr el = xmlNewDocNode(doc, nullptr, bx(r.q.local), nullptr);
    // Linked in before its namespace is chosen, because the searches below walk from the element
    // up through its parents.
    insertChild(el, index);
    switch (r.create) {
    case Resolved::Plain:
        // Takes the owner's prefix, so it lies in the owner's namespace.
        el->ns = m_el->ns;
        break;
    case Resolved::Qualified: {
        xmlNsPtr bound = xmlSearchNs(doc, el, bx(r.q.prefix.c_str()));
        // A prefix bound to another URI is shadowed by a new declaration on this element, not
        // changed where it stands, so siblings keep their namespace.
        if (bound && (!r.uri || nsEqual(hrefOf(bound), r.uri)))
            el->ns = bound;
        else
            el->ns = xmlNewNs(el, bx(r.uri), bx(r.q.prefix.c_str()));
        break;
    }
    case Resolved::InNamespace:
        if (xmlNsPtr decl = nearestDeclaration(doc, el, r.uri)) {
            el->ns = decl;
        } else {
            const QByteArray prefix = m_doc->nextPrefix(m_el);
            el->ns = xmlNewNs(el, bx(r.uri), bx(prefix.constData()));
        }
        break;
    case Resolved::InScopeDefault:
        // Without a default declaration in scope this is null, and the element lies in no
        // namespace.
        el->ns = xmlSearchNs(doc, el, nullptr);
        break;
    case Resolved::NoNamespace:
        // Clearing the link alone would not do: under a default declaration, an unprefixed element
        // reads back as part of that namespace once written.
        placeInNoNamespace(doc, el);
        break;
    case Resolved::ItemInNamespace:
        if (xmlNsPtr decl = nearestDeclaration(doc, el, r.uri))
            el->ns = decl;
        else
            el->ns = xmlNewNs(el, bx(r.uri), nullptr);
        break;
    case Resolved::DeclaredHere:
        el->ns = declareOn(m_doc, el, r.q.prefix.c_str(), r.uri);
        break;
    }
    return el;
}

// Called on reads as well as writes, but has an effect only in a built document and only when the
// declared namespace has a URI.
void TXMLNode::declare(xmlNodePtr el, const TXMLLookup &lookup)
{
    if (!lookup.declPrefix || !creates())
        return;
    const char *uri = m_doc->namespaceOf(lookup.declNs);
    if (!uri)
        return;
    // A default namespace already in force with this URI is enough. A named prefix is declared on
    // the element even when an ancestor binds it the same way.
    if (!*lookup.declPrefix && nsEqual(hrefOf(xmlSearchNs(m_doc->xmlDoc(), el, nullptr)), uri))
        return;
    declareOn(m_doc, el, lookup.declPrefix, uri);
}

// The first matching registration wins, so order decides between overlapping ones. Null means that
// no class is registered and the child stays a plain TXMLNode.
TXMLFactory TXMLNode::childFactory(const unsigned char *localName, const char *ns) const
{
    for (const TXMLRegistration &reg : m_info->registrations) {
        const QualifiedName q = split(reg.name);
        if (!xmlStrEqual(localName, bx(q.local)))
            continue;
        bool match = false;
        switch (reg.ns.kind) {
        case TXMLNsRef::Default:
            if (q.prefixed()) {
                xmlNsPtr bound = m_el ? xmlSearchNs(m_doc->xmlDoc(), m_el, bx(q.prefix.c_str())) : nullptr;
                // A prefix that is not bound here stands for this node's own namespace.
                match = nsEqual(ns, bound ? hrefOf(bound) : m_ns);
            } else {
                // Under AnyRegistration the local name alone decides; otherwise the child must
                // share this node's namespace.
                match = m_rules->registration == TXMLRules::AnyRegistration || nsEqual(ns, m_ns);
            }
            break;
        case TXMLNsRef::Any:
            match = true;
            break;
        case TXMLNsRef::None:
            match = !ns;
            break;
        case TXMLNsRef::Family:
        case TXMLNsRef::Uri:
            match = nsEqual(ns, m_doc->namespaceOf(reg.ns));
            break;
        }
        if (match)
            return reg.make;
    }
    return nullptr;
}

TXMLNode *TXMLNode::wrap(xmlNodePtr child)
{
    auto *existing = static_cast<TXMLNode *>(child->_private);
    // An element that already has a typed object keeps it, whatever the registrations of this
    // parent say.
    if (existing && existing->m_info != &TXMLNode::StaticClassInfo())
        return existing;
    // A plain node is wrapped again once a class is linked for it (roots).
    TXMLFactory make = childFactory(child->name, effectiveNs(child));
    if (existing && !make)
        return existing;
    TXMLNode *node = make ? make() : new TXMLNode();
    m_doc->adopt(node);
    // attach points _private at the new object. A plain object replaced this way stays owned by
    // the document and still refers to the same element.
    node->attach(m_doc, child, this);
    return node;
}

// Views are keyed by the address of the lookup and keep that pointer for materialize, so the
// lookup must outlive the view; a temporary would leave it dangling.
TXMLNode *TXMLNode::viewFor(const TXMLLookup *lookup)
{
    for (const auto &extra : m_extras)
        if (extra.first == lookup)
            return extra.second;
    const Resolved r = resolve(*lookup);
    const char *ns = r.create == Resolved::Plain || r.create == Resolved::InScopeDefault ? ownNs() : r.uri;
    TXMLFactory make = childFactory(bx(r.q.local), ns);
    TXMLNode *node = make ? make() : new TXMLNode();
    m_doc->adopt(node);
    node->attach(m_doc, nullptr, this);
    // Set after attach, which clears the namespace of a node without an element.
    node->m_ns = ns;
    node->m_viewLookup = lookup;
    m_extras.emplace_back(lookup, node);
    return node;
}

xmlNodePtr TXMLNode::materialize()
{
    if (m_hosted)
        return m_parent->materialize();
    if (m_el)
        return m_el;
    // Without a parent and a lookup there is no telling where the element belongs.
    if (!m_parent || !m_viewLookup)
        throw EXMLError(QStringLiteral("Узел не привязан к документу"));
    // Works from the top down: a view under a view first gets its parent's element. The search is
    // then repeated, since the element may have been added by other means after the view was made.
    m_parent->materialize();
    const Resolved r = m_parent->resolve(*m_viewLookup);
    xmlNodePtr el = m_parent->find(r);
    if (!el) {
        // Found under the read name but made under the write name, where the lookup has one.
        el = m_parent->create(m_viewLookup->hasWrite ? m_parent->resolve(m_viewLookup->ForWrite()) : r);
        m_parent->changed();
    }
    m_el = el;
    ++m_childVersion;
    // An element that already has an object keeps it, so wrap goes on returning that one while
    // this view works on the same element.
    if (!el->_private)
        el->_private = this;
    return el;
}

QString TXMLNode::textGet(const TXMLLookup &lookup)
{
    const Resolved r = resolve(lookup);
    xmlNodePtr el = find(r);
    if (!el) {
        // Reading through a view returns an empty string and creates nothing, even in a built
        // document.
        if (!creates() || !m_el)
            return QString();
        el = create(r);
        changed();
    }
    declare(el, lookup);
    return readText(el);
}

void TXMLNode::textSet(const TXMLLookup &lookup, const QString &value)
{
    const TXMLLookup write = lookup.ForWrite();
    materialize();
    // Resolved after materialize, so that prefixes are looked up from this node's own element. The
    // write form serves the search as well as the creation.
    const Resolved r = resolve(write);
    xmlNodePtr el = find(r);
    if (!el) {
        el = create(r);
        changed();
    }
    declare(el, write);
    writeText(m_doc->xmlDoc(), el, value);
    m_doc->markModified();
}

QString TXMLNode::attrGet(const char *name)
{
    if (!m_el)
        return QString();
    if (xmlAttrPtr a = findAttribute(m_el, name))
        return attributeValue(a);
    // In a built document, asking for an absent attribute adds it with an empty value.
    if (creates()) {
        attrSet(name, QString());
    }
    return QString();
}

void TXMLNode::attrSet(const char *name, const QString &value)
{
    materialize();
    const QByteArray utf8 = value.toUtf8();
    if (xmlAttrPtr a = findAttribute(m_el, name)) {
        // Uses the namespace and name of the attribute found, so its value is replaced and no
        // second attribute appears beside it.
        xmlSetNsProp(m_el, a->ns, a->name, bx(utf8.constData()));
    } else {
        const QualifiedName q = split(name);
        xmlNsPtr ns = nullptr;
        // An unprefixed attribute is in no namespace, because a default declaration does not apply
        // to attributes; ns then stays null.
        if (q.prefixed()) {
            ns = xmlSearchNs(m_doc->xmlDoc(), m_el, bx(q.prefix.c_str()));
            if (!ns)
                throw EXMLError(QStringLiteral("Префикс \"%1\" атрибута \"%2\" не объявлен")
                                    .arg(QString::fromStdString(q.prefix), QString::fromUtf8(name)));
        }
        xmlNewNsProp(m_el, ns, bx(q.local), bx(utf8.constData()));
    }
    m_doc->markModified();
}

TXMLNode *TXMLNode::childGet(const TXMLLookup &lookup)
{
    const Resolved r = resolve(lookup);
    if (xmlNodePtr el = find(r)) {
        TXMLNode *node = wrap(el);
        declare(el, lookup);
        return node;
    }
    // A view cannot hold children until it has an element, so a child of a view is itself a view,
    // even in a built document.
    if (creates() && m_el) {
        xmlNodePtr el = create(lookup.hasWrite ? resolve(lookup.ForWrite()) : r);
        changed();
        TXMLNode *node = wrap(el);
        declare(el, lookup);
        return node;
    }
    return viewFor(&lookup);
}

// Makes a list whose items lie directly under this node. It has no element of its own, and
// m_hosted sends its namespace, name and materialize calls to the host. The address of the item
// spec is the key, so the spec must outlive the list.
TXMLNode *TXMLNode::hostedList(const TXMLItemSpec &items, TXMLFactory make)
{
    for (const auto &extra : m_extras)
        if (extra.first == &items)
            return extra.second;
    // The cast is unchecked: make has to produce a class derived from TXMLNodeCollection.
    auto *list = static_cast<TXMLNodeCollection *>(make());   // a list class
    m_doc->adopt(list);
    list->attach(m_doc, nullptr, this);
    list->m_hosted = true;
    list->m_ns = ownNs();
    list->m_hostedItems = &items;
    m_extras.emplace_back(&items, list);
    return list;
}

// --- generic operations ---

QString TXMLNode::NodeName() const
{
    if (m_el)
        return qualifiedNameOf(m_el);
    if (m_hosted)
        return m_parent->NodeName();
    return m_viewLookup ? QString::fromUtf8(m_viewLookup->name) : QString();
}

QString TXMLNode::LocalName() const
{
    if (m_el)
        return QString::fromUtf8(reinterpret_cast<const char *>(m_el->name));
    // Without an element the name comes from the lookup, so a prefix is cut off: "p:Item" gives
    // "Item".
    return QString::fromUtf8(split(NodeName().toUtf8().constData()).local);
}

QString TXMLNode::Prefix() const
{
    if (m_el)
        return m_el->ns && m_el->ns->prefix ? QString::fromUtf8(reinterpret_cast<const char *>(m_el->ns->prefix))
                                            : QString();
    const QString name = NodeName();
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : name.left(colon);
}

QString TXMLNode::NamespaceURI() const
{
    if (m_el)
        return QString::fromUtf8(hrefOf(m_el->ns));
    return QString::fromUtf8(m_ns);
}

// For a hosted list this is the host's current namespace, while NamespaceURI gives the one noted
// when the list was made.
QString TXMLNode::EffectiveNamespaceURI() const
{
    return QString::fromUtf8(ownNs());
}

// Unlike textGet, this reads the node's own element and creates nothing in either kind of
// document.
QString TXMLNode::Text()
{
    return m_el ? readText(m_el) : QString();
}

void TXMLNode::SetText(const QString &value)
{
    writeText(m_doc->xmlDoc(), materialize(), value);
    m_doc->markModified();
}

// True for exactly one child node that is text or CDATA; an empty element and mixed content both
// give false.
bool TXMLNode::IsTextElement() const
{
    return m_el && m_el->children && !m_el->children->next
           && (m_el->children->type == XML_TEXT_NODE || m_el->children->type == XML_CDATA_SECTION_NODE);
}

// Text and comments count here, unlike in ChildCount, which takes elements only.
bool TXMLNode::HasChildNodes() const
{
    return m_el && m_el->children;
}

QString TXMLNode::Attribute(const QString &name)
{
    return attrGet(name.toUtf8().constData());
}

void TXMLNode::SetAttribute(const QString &name, const QString &value)
{
    attrSet(name.toUtf8().constData(), value);
}

// Asks without side effects, whereas Attribute may add the attribute it is asked for.
bool TXMLNode::HasAttribute(const QString &name) const
{
    return m_el && findAttribute(m_el, name.toUtf8().constData());
}

// Namespace declarations are not counted, since libxml2 keeps them in nsDef apart from the
// attributes.
int TXMLNode::AttributeCount() const
{
    int n = 0;
    for (xmlAttrPtr a = m_el ? m_el->properties : nullptr; a; a = a->next)
        ++n;
    return n;
}

QString TXMLNode::AttributeName(int index) const
{
    for (xmlAttrPtr a = m_el ? m_el->properties : nullptr; a; a = a->next) {
        if (index-- == 0) {
            QString name = QString::fromUtf8(reinterpret_cast<const char *>(a->name));
            if (a->ns && a->ns->prefix)
                name = QString::fromUtf8(reinterpret_cast<const char *>(a->ns->prefix)) + QLatin1Char(':') + name;
            return name;
        }
    }
    throw EXMLListIndexError(index);
}

int TXMLNode::ChildCount() const
{
    return elementChildCount(m_el);
}

TXMLNode *TXMLNode::Child(int index)
{
    xmlNodePtr el = index >= 0 ? elementChild(m_el, index) : nullptr;
    if (!el)
        throw EXMLListIndexError(index);
    return wrap(el);
}

TXMLNode *TXMLNode::genericChild(const char *name, TXMLLookup::Mode mode, const char *uri, bool mayCreate)
{
    const TXMLNsRef ns = mode == TXMLLookup::ByName ? TXMLNsRef{} : uri && *uri ? NsUri(uri) : AnyNs;
    // This lookup is a local over the caller's strings, so viewFor, which stores the address it is
    // given, cannot serve here. An empty URI in ByNs mode stands for any namespace.
    const TXMLLookup lookup{mode, name, ns};
    const Resolved r = resolve(lookup);
    if (xmlNodePtr el = find(r))
        return wrap(el);
    if (!mayCreate)
        return nullptr;
    if (creates() && m_el) {
        xmlNodePtr el = create(r);
        changed();
        return wrap(el);
    }
    // An empty view that keeps its own copy of the names; asked again, the same one.
    for (TXMLNode *view : m_genericViews)
        if (view->m_own->lookup.mode == mode && view->m_own->name == name && view->m_own->uri == (uri ? uri : ""))
            return view;
    auto own = std::make_unique<OwnLookup>();
    own->name = name;
    own->uri = uri ? uri : "";
    // Points into the strings of the same OwnLookup. Only the unique_ptr moves below, so those
    // strings stay where they are.
    own->lookup = {mode, own->name.c_str(),
                   mode == TXMLLookup::ByName ? TXMLNsRef{} : own->uri.empty() ? AnyNs : NsUri(own->uri.c_str())};
    const char *viewNs = r.create == Resolved::Plain || r.create == Resolved::InScopeDefault ? ownNs() : r.uri;
    TXMLFactory make = childFactory(bx(r.q.local), viewNs);
    TXMLNode *node = make ? make() : new TXMLNode();
    m_doc->adopt(node);
    node->attach(m_doc, nullptr, this);
    node->m_own = std::move(own);
    node->m_viewLookup = &node->m_own->lookup;
    // When the namespace is the caller's own uri pointer, the view takes its copy instead, because
    // the caller's buffer may be gone after the call. Otherwise the pointer is kept as it is.
    node->m_ns = viewNs && viewNs == uri ? node->m_own->uri.c_str() : viewNs;
    m_genericViews.push_back(node);
    return node;
}

TXMLNode *TXMLNode::ChildNode(const QString &name)
{
    // The temporary UTF-8 buffer lives until the call returns, and genericChild copies the names
    // it needs longer.
    return genericChild(name.toUtf8().constData(), TXMLLookup::ByName, nullptr, true);
}

// Returns null when the child is absent, where ChildNode would create it or hand out a view.
TXMLNode *TXMLNode::FindNode(const QString &name)
{
    return genericChild(name.toUtf8().constData(), TXMLLookup::ByName, nullptr, false);
}

TXMLNode *TXMLNode::FindNode(const QString &name, const QString &namespaceURI)
{
    return genericChild(name.toUtf8().constData(), TXMLLookup::ByNs, namespaceURI.toUtf8().constData(), false);
}

TXMLNode *TXMLNode::FindOrAddChildNS(const QString &name, const QString &namespaceURI)
{
    return genericChild(name.toUtf8().constData(), TXMLLookup::ByNs, namespaceURI.toUtf8().constData(), true);
}

// Adds without searching first, so repeated calls give siblings of the same name.
TXMLNode *TXMLNode::AddChild(const QString &name, const QString &namespaceURI, int index)
{
    materialize();
    const QByteArray n = name.toUtf8();
    const QByteArray u = namespaceURI.toUtf8();
    Resolved r;
    r.q = split(n.constData());
    // Without a URI a prefix must already be bound in scope. With one, create declares what is
    // missing: "p:Row" in "urn:a" gets xmlns:p on the new element when p is unbound.
    if (u.isEmpty()) {
        if (r.q.prefixed()) {
            xmlNsPtr bound = xmlSearchNs(m_doc->xmlDoc(), m_el, bx(r.q.prefix.c_str()));
            if (!bound)
                throw EXMLError(QStringLiteral("Префикс \"%1\" элемента \"%2\" не объявлен")
                                    .arg(QString::fromStdString(r.q.prefix), name));
            r.create = Resolved::Qualified;
            r.uri = hrefOf(bound);
        } else {
            r.create = Resolved::InScopeDefault;
        }
    } else {
        r.uri = u.constData();
        r.create = r.q.prefixed() ? Resolved::Qualified : Resolved::InNamespace;
    }
    xmlNodePtr el = create(r, index);
    changed();
    return wrap(el);
}

// Does nothing for null, for a view, or for an element that is not a direct child of this one.
void TXMLNode::RemoveChild(TXMLNode *child)
{
    if (!child || !child->m_el || !m_el || child->m_el->parent != m_el)
        return;
    xmlUnlinkNode(child->m_el);
    // The unlinked subtree stays allocated until Close, so the child object and those below it
    // still refer to live memory.
    m_doc->discard(child->m_el);
    changed();
}

void TXMLNode::DeclareNamespace(const QString &prefix, const QString &namespaceURI)
{
    xmlNodePtr el = materialize();
    declareOn(m_doc, el, prefix.toUtf8().constData(), namespaceURI.toUtf8().constData());
    m_doc->markModified();
}

QString TXMLNode::XML() const
{
    if (!m_el)
        return QString();
    if (m_doc->Kind() == TXMLDocKind::Built)
        return TXMLWriter().Element(m_el);
    xmlBufferPtr buf = xmlBufferCreate();
    // Level 0 and format 0 add no indentation, so the whitespace stays as it is in the tree.
    xmlNodeDump(buf, m_doc->xmlDoc(), m_el, 0, 0);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return text;
}

TXMLNode *FindOrAddChildNS(TXMLNode *owner, const QString &name, const QString &namespaceURI)
{
    return owner->FindOrAddChildNS(name, namespaceURI);
}

// --- collection items ---

xmlNodePtr TXMLNode::createItem(const TXMLItemSpec &spec, const TXMLRules &itemRules, int index, bool declareAlways)
{
    // Needed before resolve and create, which look up prefixes from this element and insert under
    // it.
    materialize();
    // Found by the tag, made by its write form where it has one.
    const TXMLLookup tag = spec.tag.ForWrite();
    Resolved r = resolve(tag);
    // The creation style from resolve is replaced here. For an unprefixed tag the item rules
    // decide whether it lands in the collection's namespace or in none; a prefixed one is declared
    // on each item only when asked for.
    if (r.q.prefixed()) {
        if (declareAlways && tag.declPrefix) {
            r.create = Resolved::DeclaredHere;
            r.uri = m_doc->namespaceOf(tag.declNs);
        } else {
            r.create = Resolved::Qualified;
        }
    } else if (itemRules.newItems == TXMLRules::InNoNamespace || !r.uri) {
        r.create = Resolved::NoNamespace;
    } else {
        r.create = Resolved::ItemInNamespace;
    }
    return create(r, index);
}

void TXMLNode::collectItems(const TXMLItemSpec &spec, const TXMLRules &itemRules, std::vector<TXMLNode *> &out)
{
    out.clear();
    if (!m_el)
        return;
    Resolved r = resolve(spec.tag);
    // For an unprefixed tag the item rules replace the check chosen by resolve; a prefixed tag
    // keeps it.
    if (!r.q.prefixed())
        r.checkNs = itemRules.plain == TXMLRules::OwnerNamespace && r.uri;
    const xmlChar *local = bx(r.q.local);
    for (xmlNodePtr c = m_el->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || !xmlStrEqual(c->name, local))
            continue;
        if (r.checkNs && !nsEqual(effectiveNs(c), r.uri))
            continue;
        // The element is wrapped first because isItem judges the object, not the element. One with
        // the right name whose class does not offer the item interface is left out.
        TXMLNode *node = wrap(c);
        if (spec.isItem(node))
            out.push_back(node);
    }
}
