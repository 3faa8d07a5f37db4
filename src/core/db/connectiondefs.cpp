/*
 * Keeps named connection definitions in one process-wide table. The methods that touch the table
 * hold the mutex, and get returns a copy, so a caller's definition stays valid after clear. A
 * second add under the same name raises and does not replace the first.
 */
#include "core/db/connectiondefs.h"

#include "core/db/error.h"

#include <QMutexLocker>

namespace db {

ConnectionDefs &ConnectionDefs::instance()
{
    // Built on first use; the language runs this once even when threads race here.
    static ConnectionDefs defs;
    return defs;
}

void ConnectionDefs::add(const QString &name, const ConnectionDef &def)
{
    QMutexLocker lock(&m_mutex);
    if (m_defs.contains(name))
        throw Error(QStringLiteral("Определение подключения %1 уже зарегистрировано").arg(name));
    m_defs.insert(name, def);
}

ConnectionDef ConnectionDefs::get(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_defs.constFind(name);
    if (it == m_defs.constEnd())
        throw Error(QStringLiteral("Определение подключения %1 не найдено").arg(name));
    return *it;
}

bool ConnectionDefs::contains(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return m_defs.contains(name);
}

QStringList ConnectionDefs::names() const
{
    QMutexLocker lock(&m_mutex);
    return m_defs.keys();
}

void ConnectionDefs::clear()
{
    QMutexLocker lock(&m_mutex);
    m_defs.clear();
}

} // namespace db
