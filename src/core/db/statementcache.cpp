#include "core/db/statementcache.h"

namespace db {

std::unique_ptr<Statement> StatementCache::take(const QString &sql)
{
    const auto it = m_bySql.find(sql);
    if (it == m_bySql.end())
        return nullptr;
    std::unique_ptr<Statement> st = std::move(**it);
    m_lru.erase(*it);
    m_bySql.erase(it);
    return st;
}

void StatementCache::give(std::unique_ptr<Statement> statement)
{
    if (!statement)
        return;
    const QString sql = statement->sql();
    m_lru.push_front(std::move(statement));
    m_bySql.insert(sql, m_lru.begin());
    while (int(m_lru.size()) > m_capacity) {
        auto last = std::prev(m_lru.end());
        const QString key = (*last)->sql();
        for (auto it = m_bySql.find(key); it != m_bySql.end() && it.key() == key; ++it) {
            if (*it == last) {
                m_bySql.erase(it);
                break;
            }
        }
        m_lru.erase(last);
    }
}

void StatementCache::clear()
{
    m_bySql.clear();
    m_lru.clear();
}

} // namespace db
