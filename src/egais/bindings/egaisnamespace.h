#pragma once

#include "core/xml/xmlnamespacefamily.h"

#include <QString>

// The EGAIS namespace family: every schema lives at <base>/WEGAIS/<schema>.
// The base is a setting; its default is the regulator's published one. Safe
// from any thread; a change of the base moves the family's generation on,
// so documents drop the URIs they keep.
QString EgaisNamespaceBase();
void SetEgaisNamespaceBase(const QString &base);
QString EgaisNamespace(const QString &schema);

extern constinit TXMLNamespaceFamily XMLFamilyEgais;

// How a binding names an EGAIS schema: Egais("TTNSingle_v2").
constexpr TXMLNsRef Egais(const char *schema) { return XMLFamilyEgais.Schema(schema); }
