#include "core/xml/xmltree.h"

#include "core/xml/xmlerror.h"

#include <QStringDecoder>

#include <cstring>

namespace XmlTree {

namespace {

// A value's own leading U+FEFF is data: QString::fromUtf8 would drop it as a BOM.
QString valueText(const xmlChar *content)
{
    const char *text = reinterpret_cast<const char *>(content);
    if (!text || std::strncmp(text, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(text);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text));
}

}

const char *hrefOf(xmlNsPtr ns)
{
    return ns && ns->href && *ns->href ? reinterpret_cast<const char *>(ns->href) : nullptr;
}

const char *effectiveNs(xmlNodePtr e)
{
    for (; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        if (const char *href = hrefOf(e->ns))
            return href;
    return nullptr;
}

bool nsEqual(const char *a, const char *b)
{
    if (a == b)
        return true;
    if (!a || !*a)
        return !b || !*b;
    if (!b)
        return false;
    return std::strcmp(a, b) == 0;
}

QualifiedName split(const char *name)
{
    QualifiedName q;
    const char *colon = std::strchr(name, ':');
    if (colon) {
        q.prefix.assign(name, size_t(colon - name));
        q.local = colon + 1;
    } else {
        q.local = name;
    }
    return q;
}

QString qualifiedNameOf(xmlNodePtr el)
{
    QString name = QString::fromUtf8(reinterpret_cast<const char *>(el->name));
    if (el->ns && el->ns->prefix)
        name = QString::fromUtf8(reinterpret_cast<const char *>(el->ns->prefix)) + QLatin1Char(':') + name;
    return name;
}

xmlNsPtr nearestDeclaration(xmlDocPtr doc, xmlNodePtr at, const char *uri)
{
    for (xmlNodePtr e = at; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        for (xmlNsPtr ns = e->nsDef; ns; ns = ns->next)
            if (nsEqual(hrefOf(ns), uri) && hrefOf(ns) && xmlSearchNs(doc, at, ns->prefix) == ns)
                return ns;
    return nullptr;
}

void placeInNoNamespace(xmlDocPtr doc, xmlNodePtr el)
{
    el->ns = nullptr;
    if (el->parent && hrefOf(xmlSearchNs(doc, el->parent, nullptr)))
        xmlNewNs(el, bx(""), nullptr);
}

int elementChildCount(xmlNodePtr el)
{
    int n = 0;
    for (xmlNodePtr c = el ? el->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            ++n;
    return n;
}

xmlNodePtr elementChild(xmlNodePtr el, int index)
{
    for (xmlNodePtr c = el ? el->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && index-- == 0)
            return c;
    return nullptr;
}

QString readText(xmlNodePtr el)
{
    xmlNodePtr c = el->children;
    if (!c)
        return QString();
    if (!c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE))
        return valueText(c->content);
    throw EXMLTextNodeError(qualifiedNameOf(el));
}

void writeText(xmlDocPtr doc, xmlNodePtr el, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    xmlNodePtr c = el->children;
    if (!c) {
        xmlAddChild(el, xmlNewDocTextLen(doc, bx(utf8.constData()), int(utf8.size())));
        return;
    }
    if (!c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)) {
        xmlNodeSetContentLen(c, bx(utf8.constData()), int(utf8.size()));
        return;
    }
    throw EXMLTextNodeError(qualifiedNameOf(el));
}

xmlAttrPtr findAttribute(xmlNodePtr el, const char *name)
{
    const QualifiedName q = split(name);
    for (xmlAttrPtr a = el->properties; a; a = a->next) {
        if (!xmlStrEqual(a->name, bx(q.local)))
            continue;
        if (q.prefixed() ? (a->ns && a->ns->prefix && xmlStrEqual(a->ns->prefix, bx(q.prefix.c_str())))
                         : !a->ns)
            return a;
    }
    return nullptr;
}

QString attributeValue(xmlAttrPtr a)
{
    QString value;
    for (xmlNodePtr v = a->children; v; v = v->next) {
        if (v->type == XML_ENTITY_REF_NODE)
            value += QLatin1Char('&') + QString::fromUtf8(reinterpret_cast<const char *>(v->name)) + QLatin1Char(';');
        else if (v->content)
            value += valueText(v->content);
    }
    return value;
}

}
