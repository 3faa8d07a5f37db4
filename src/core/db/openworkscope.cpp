#include "core/db/openworkscope.h"

#include "core/db/connection.h"
#include "core/log.h"

#include <exception>

namespace db {

OpenWorkScope::OpenWorkScope(Connection &connection) : m_connection(connection)
{
    if (!m_connection.isOpen() || m_connection.inTransaction())
        return;
    m_previous = m_connection.durability();
    m_connection.setDurability(m_connection.openWorkDurability());
    m_set = true;
}

OpenWorkScope::~OpenWorkScope()
{
    if (!m_set || !m_connection.isOpen())
        return;
    try {
        m_connection.setDurability(m_previous);
    } catch (const std::exception &e) {
        // The connection keeps the level asked for and sets it before its
        // next transaction.
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("DB"));
    }
}

} // namespace db
