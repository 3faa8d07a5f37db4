#pragma once

#include "core/xml/xmlclassinfo.h"

#include <QByteArray>

// Which binding class each root of the envelope table is bound to. The table
// is data; each binding unit links the classes of its own roots when the
// program starts (MV_EGAIS_ROOT_CLASS), so the envelope pulls in none of
// them. Safe from any thread.
class TEgaisRootRegistry {
public:
    // The class must be the one the table names for the root, and a root is
    // linked once: another class under the same name cannot replace it.
    static void Register(const char *root, TXMLFactory make, const char *className);
    template <class T> static void Register(const char *root) { Register(root, &XmlMake<T>, T::ClassName); }

    static bool IsRoot(const char *root);
    static const char *ClassNameOf(const char *root);   // nullptr for a name not in the table
    static TXMLFactory Find(const char *root);          // nullptr while no unit linked it
};

// In a binding unit's header, after the class: links the root's class in
// every program that includes the unit, before main runs.
#define MV_EGAIS_ROOT_CLASS(Name, Class)                                                           \
    inline const bool mvEgaisRootLinked_##Name = (TEgaisRootRegistry::Register<Class>(#Name), true);
