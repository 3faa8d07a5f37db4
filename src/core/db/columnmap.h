#pragma once

#include "core/db/query.h"
#include "core/db/value.h"

#include <QHash>
#include <QString>
#include <initializer_list>
#include <vector>

namespace db {

// Column positions of a loader's fields in the statements it reads, found
// once per statement text: a card has some fifty fields, and looking each up
// by name on every row costs more than reading the row. One map per thread.
class ColumnMap {
public:
    explicit ColumnMap(std::initializer_list<const char *> names) : m_names(names) {}
    explicit ColumnMap(std::vector<const char *> names) : m_names(std::move(names)) {}
    ColumnMap(const ColumnMap &) = delete;
    ColumnMap &operator=(const ColumnMap &) = delete;

    // Positions for the query's statement, in the order of the names; -1
    // for a column the statement does not have.
    const std::vector<int> &positions(const db::Query &query)
    {
        const QString &sql = query.sql();
        // The same text buffer as last time is the same statement text: the
        // copy held here keeps the buffer from being reused for another.
        if (m_last && sql.constData() == m_lastSql.constData() && sql.size() == m_lastSql.size() &&
            m_last->back() == query.columnCount())
            return *m_last;
        auto it = m_cache.find(sql);
        if (it == m_cache.end() || it->size() != m_names.size() + 1 || it->back() != query.columnCount()) {
            std::vector<int> p;
            p.reserve(m_names.size() + 1);
            for (const char *name : m_names)
                p.push_back(query.fieldIndex(QLatin1String(name)));
            p.push_back(query.columnCount());   // a changed table is mapped again
            it = m_cache.insert(sql, std::move(p));
        }
        m_lastSql = sql;
        m_last = &*it;
        return *m_last;
    }

    static db::Value value(const db::Query &query, int position)
    {
        return position < 0 ? db::Value() : query[position].value();
    }

private:
    std::vector<const char *> m_names;
    QHash<QString, std::vector<int>> m_cache;
    QString m_lastSql;
    const std::vector<int> *m_last = nullptr;   // into m_cache
};

} // namespace db
