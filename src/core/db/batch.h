#pragma once

#include "core/db/value.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace db {

// Rows of parameter values for one statement, run together in one
// transaction by Query::executeBatch. Columns are parameter names.
class Batch {
public:
    Batch(std::initializer_list<QString> columns) : m_columns(columns) {}
    explicit Batch(const QStringList &columns) : m_columns(columns) {}

    // Raises when the row does not have one value per column.
    Batch &add(std::initializer_list<Value> row);
    Batch &add(const std::vector<Value> &row);
    void reserve(int rows) { m_values.reserve(size_t(rows) * size_t(m_columns.size())); }
    void clear() { m_values.clear(); }

    const QStringList &columns() const { return m_columns; }
    int size() const { return m_columns.isEmpty() ? 0 : int(m_values.size() / size_t(m_columns.size())); }
    bool isEmpty() const { return m_values.empty(); }
    const Value &at(int row, int column) const { return m_values[size_t(row) * size_t(m_columns.size()) + size_t(column)]; }

private:
    void checkSize(size_t n) const;

    QStringList m_columns;
    std::vector<Value> m_values;   // row after row
};

} // namespace db
