/*
 * Lends out idle statements by SQL text: take() removes one from the cache and give() puts it back
 * at the front. The list owns the statements and the index holds iterators into it, so both change
 * together.
 */
#include "core/db/statementcache.h"

#include <QHash>

namespace db {

size_t StatementCache::hashOf(const QString &sql)
{
    for (const Memo &m : m_memo)
        if (!m.sql.isNull() && m.sql.constData() == sql.constData() && m.sql.size() == sql.size())
            return m.hash;
    const size_t h = qHash(sql);
    // The eight slots are overwritten in turn, slot 0 following slot 7.
    m_memo[m_nextMemo] = {sql, h};
    m_nextMemo = (m_nextMemo + 1) % m_memo.size();
    return h;
}

std::unique_ptr<Statement> StatementCache::take(const QString &sql)
{
    const auto it = m_bySql.find(Key{sql, hashOf(sql)});
    if (it == m_bySql.end())
        return nullptr;
    std::unique_ptr<Statement> st = std::move(*it->second);
    m_lru.erase(it->second);
    m_bySql.erase(it);
    return st;
}

void StatementCache::give(std::unique_ptr<Statement> statement)
{
    if (!statement)
        return;
    const QString sql = statement->sql();
    m_lru.push_front(std::move(statement));
    m_bySql.emplace(Key{sql, hashOf(sql)}, m_lru.begin());
    while (int(m_lru.size()) > m_capacity) {
        auto last = std::prev(m_lru.end());
        const QString &key = (*last)->sql();
        auto [from, to] = m_bySql.equal_range(Key{key, hashOf(key)});
        for (auto it = from; it != to; ++it) {
            // Several statements may share one text, so the entry is matched by its list position
            // and erased before that iterator becomes invalid.
            if (it->second == last) {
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
    m_memo = {};
}

} // namespace db
