#pragma once

#include "core/db/connectiondef.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace db {

// The process-wide named connection definitions ("MIRVALT-KASSA", ...).
// Registered once at start-up, then read by every thread that connects.
class ConnectionDefs {
public:
    static ConnectionDefs &instance();

    // Raises when the name is registered already.
    void add(const QString &name, const ConnectionDef &def);
    // Raises when the name is not registered.
    ConnectionDef get(const QString &name) const;
    bool contains(const QString &name) const;
    QStringList names() const;
    // Forgets every definition: the manager's restart at program start, and
    // tests.
    void clear();

private:
    ConnectionDefs() = default;
    mutable QMutex m_mutex;
    QHash<QString, ConnectionDef> m_defs;
};

} // namespace db
