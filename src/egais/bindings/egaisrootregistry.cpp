/*
 * Keeps a fixed table of root names and their class names, into which binding units link factories
 * during static initialisation. Lookups return a null factory for a root that is unknown or not
 * yet linked.
 */
#include "egais/bindings/egaisrootregistry.h"

#include "egais/bindings/egaisroottable.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

struct Entry {
    const char *className;
    std::atomic<TXMLFactory> make{nullptr};
};

std::unordered_map<std::string_view, Entry> &table()
{
    // Built on first use, so a registration running before main finds it complete whatever the
    // order of initialisation between units. No entry is added later, which keeps the returned
    // pointers valid and leaves only the atomic factory to change.
    static std::unordered_map<std::string_view, Entry> entries = [] {
        std::unordered_map<std::string_view, Entry> t;
#define MV_EGAIS_TABLE_ENTRY(Name, Class) t[#Name].className = #Class;
        MV_EGAIS_ROOT_DOCUMENTS(MV_EGAIS_TABLE_ENTRY)
#undef MV_EGAIS_TABLE_ENTRY
        return t;
    }();
    return entries;
}

Entry *entryOf(const char *root)
{
    auto &t = table();
    auto it = t.find(std::string_view(root ? root : ""));
    return it == t.end() ? nullptr : &it->second;
}

}

void TEgaisRootRegistry::Register(const char *root, TXMLFactory make, const char *className)
{
    Entry *entry = entryOf(root);
    if (!entry)
        throw std::logic_error(std::string("not an EGAIS root document: ") + root);
    if (std::string_view(entry->className) != className)
        throw std::logic_error(std::string("root ") + root + " is bound to " + entry->className + ", not "
                               + className);
    // The exchange succeeds only on an empty slot. Linking the same factory again passes, while a
    // different one throws and leaves the first in place.
    TXMLFactory expected = nullptr;
    if (!entry->make.compare_exchange_strong(expected, make) && expected != make)
        throw std::logic_error(std::string("root ") + root + " is already linked to its class " + entry->className);
}

bool TEgaisRootRegistry::IsRoot(const char *root)
{
    return entryOf(root) != nullptr;
}

const char *TEgaisRootRegistry::ClassNameOf(const char *root)
{
    Entry *entry = entryOf(root);
    return entry ? entry->className : nullptr;
}

TXMLFactory TEgaisRootRegistry::Find(const char *root)
{
    Entry *entry = entryOf(root);
    return entry ? entry->make.load() : nullptr;
}
