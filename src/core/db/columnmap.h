#pragma once

#include "core/db/query.h"
#include "core/db/value.h"

#include <QHash>
#include <QString>
#include <array>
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
        // The same text buffer as lately is the same statement text: the
        // copies held here keep the buffers from being reused for another.
        for (const Recent &r : m_recent)
            if (r.positions && sql.constData() == r.sql.constData() && sql.size() == r.sql.size() &&
                r.positions->back() == query.columnCount())
                return *r.positions;
        auto it = m_cache.find(sql);
        if (it == m_cache.end() || it->size() != m_names.size() + 1 || it->back() != query.columnCount()) {
            std::vector<int> p;
            p.reserve(m_names.size() + 1);
            for (const char *name : m_names)
                p.push_back(query.fieldIndex(QLatin1String(name)));
            p.push_back(query.columnCount());   // a changed table is mapped again
            m_recent = {};                      // an insert may move the values
            it = m_cache.insert(sql, std::move(p));
        }
        m_recent[m_next] = {sql, &*it};
        m_next = (m_next + 1) % m_recent.size();
        return *it;
    }

    static db::Value value(const db::Query &query, int position)
    {
        return position < 0 ? db::Value() : query[position].value();
    }

private:
    std::vector<const char *> m_names;
    QHash<QString, std::vector<int>> m_cache;
    struct Recent {
        QString sql;
        const std::vector<int> *positions = nullptr;   // into m_cache
    };
    std::array<Recent, 4> m_recent;
    size_t m_next = 0;
};

} // namespace db
