#pragma once

// A second opinion on built and received texts: plain libxml2, no bindings.

#include <QByteArray>
#include <QStringList>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace plainxml {

inline void collect(xmlNodePtr node, const QByteArray &qname, QStringList &out)
{
    for (xmlNodePtr c = node; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        QByteArray name = reinterpret_cast<const char *>(c->name);
        if (c->ns && c->ns->prefix)
            name = reinterpret_cast<const char *>(c->ns->prefix) + QByteArray(":") + name;
        if (name == qname)
            out << QString::fromUtf8(c->ns ? reinterpret_cast<const char *>(c->ns->href) : "");
        collect(c->children, qname, out);
    }
}

// The namespace URI of every element with that qualified name, in document order.
inline QStringList NamespacesOf(const QByteArray &text, const char *qname)
{
    QStringList out;
    xmlDocPtr doc = xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return {QStringLiteral("<not parsed>")};
    collect(xmlDocGetRootElement(doc), qname, out);
    xmlFreeDoc(doc);
    return out;
}

}
