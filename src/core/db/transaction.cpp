#include "core/db/transaction.h"

#include "core/db/connection.h"
#include "core/log.h"

#include <exception>

namespace db {

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_connection.startTransaction();
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        m_connection.rollback();
    } catch (const std::exception &e) {
        // A destructor must not throw; the engine drops the level anyway
        // when the session ends.
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("DB"));
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_active = false;
    try {
        m_connection.commit();
    } catch (...) {
        try {
            m_connection.rollback();
        } catch (...) {
            // the commit's own error is the one to report
        }
        throw;
    }
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollback();
}

} // namespace db
