#pragma once

// Small routines over the libxml2 tree shared by the node and document code.

#include <QString>
#include <libxml/tree.h>
#include <string>

namespace XmlTree {

inline const xmlChar *bx(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

// The URI of a declaration; nullptr for none or an empty one.
const char *hrefOf(xmlNsPtr ns);
// The element's own namespace, or else the nearest ancestor's.
const char *effectiveNs(xmlNodePtr e);
// nullptr and "" are the same: no namespace.
bool nsEqual(const char *a, const char *b);

struct QualifiedName {
    std::string prefix;
    const char *local;
    bool prefixed() const { return !prefix.empty(); }
};
QualifiedName split(const char *name);
QString qualifiedNameOf(xmlNodePtr el);

// The nearest declaration of the URI in scope that no closer declaration of
// the same prefix hides.
xmlNsPtr nearestDeclaration(xmlDocPtr doc, xmlNodePtr at, const char *uri);
// Unprefixed in no namespace, saying so where a default namespace is in scope.
void placeInNoNamespace(xmlDocPtr doc, xmlNodePtr el);

int elementChildCount(xmlNodePtr el);
xmlNodePtr elementChild(xmlNodePtr el, int index);

// The single text (or CDATA) of an element; anything else is EXMLTextNodeError.
QString readText(xmlNodePtr el);
void writeText(xmlDocPtr doc, xmlNodePtr el, const QString &value);

xmlAttrPtr findAttribute(xmlNodePtr el, const char *name);
QString attributeValue(xmlAttrPtr a);

}
