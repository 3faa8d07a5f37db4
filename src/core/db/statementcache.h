#pragma once

#include "core/db/statement.h"

#include <QString>
#include <array>
#include <list>
#include <memory>
#include <unordered_map>

namespace db {

// Idle prepared statements of one connection by SQL text, so that modules
// can create a query per operation without preparing it each time. The
// least recently used statements go when the cache is full.
class StatementCache {
public:
    explicit StatementCache(int capacity = 200) : m_capacity(capacity) {}

    std::unique_ptr<Statement> take(const QString &sql);
    void give(std::unique_ptr<Statement> statement);
    void clear();
    int size() const { return int(m_lru.size()); }

private:
    using List = std::list<std::unique_ptr<Statement>>;
    struct Key {
        QString sql;
        size_t hash;
        bool operator==(const Key &o) const
        {
            return hash == o.hash && sql.size() == o.sql.size() && (sql.constData() == o.sql.constData() || sql == o.sql);
        }
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return k.hash; }
    };
    // Statement texts are long (a select list of fifty columns) and the
    // same few come again and again: their hash is kept by text buffer. A
    // held copy keeps the buffer alive, so the same buffer is the same text.
    size_t hashOf(const QString &sql);

    int m_capacity;
    List m_lru;   // most recent first
    std::unordered_multimap<Key, List::iterator, KeyHash> m_bySql;
    struct Memo {
        QString sql;
        size_t hash = 0;
    };
    std::array<Memo, 8> m_memo;
    size_t m_nextMemo = 0;
};

} // namespace db
