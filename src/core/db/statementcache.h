#pragma once

#include "core/db/statement.h"

#include <QHash>
#include <QString>
#include <list>
#include <memory>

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
    int m_capacity;
    List m_lru;                                  // most recent first
    QMultiHash<QString, List::iterator> m_bySql;
};

} // namespace db
