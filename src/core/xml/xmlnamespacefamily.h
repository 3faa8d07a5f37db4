#pragma once

#include "core/xml/xmlclassinfo.h"

#include <QString>
#include <atomic>

// A family of bindings names its schemas by short names and makes their
// namespace URIs itself, e.g. a base that is a setting followed by the
// schema's name. A family is one object of static storage, constant-
// initialised, with a resolver that is safe from any thread:
//
//   QString EdiSchemaNamespace(const char *schema);
//   constinit TXMLNamespaceFamily XMLFamilyEdi("EDI", &EdiSchemaNamespace);
//   constexpr TXMLNsRef Edi(const char *schema) { return XMLFamilyEdi.Schema(schema); }
//
// A document resolves each schema once and keeps the URI while the family's
// generation stays the same; whoever changes what the resolver returns calls
// Changed() afterwards.
class TXMLNamespaceFamily {
public:
    using Resolver = QString (*)(const char *schema);

    constexpr TXMLNamespaceFamily(const char *name, Resolver resolver) noexcept
        : m_name(name), m_resolver(resolver) {}
    TXMLNamespaceFamily(const TXMLNamespaceFamily &) = delete;
    TXMLNamespaceFamily &operator=(const TXMLNamespaceFamily &) = delete;

    const char *Name() const { return m_name; }
    // How accessors and registrations name one of the family's schemas.
    constexpr TXMLNsRef Schema(const char *schema) const { return {TXMLNsRef::Family, schema, this}; }
    QString NamespaceURI(const char *schema) const { return m_resolver(schema); }

    unsigned Generation() const { return m_generation.load(std::memory_order_acquire); }
    void Changed() { m_generation.fetch_add(1, std::memory_order_acq_rel); }

private:
    const char *m_name;
    Resolver m_resolver;
    std::atomic<unsigned> m_generation{1};
};
