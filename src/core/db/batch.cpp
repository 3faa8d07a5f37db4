/*
 * Appends parameter rows to one flat value list; both overloads check the row's width before
 * inserting, so a wrong row raises and leaves the earlier rows as they were.
 */
#include "core/db/batch.h"

#include "core/db/error.h"

namespace db {

void Batch::checkSize(size_t n) const
{
    if (n != size_t(m_columns.size()))
        throw Error(QStringLiteral("Строка пакета: %1 значений вместо %2").arg(n).arg(m_columns.size()));
}

Batch &Batch::add(std::initializer_list<Value> row)
{
    checkSize(row.size());
    m_values.insert(m_values.end(), row.begin(), row.end());
    return *this;
}

Batch &Batch::add(const std::vector<Value> &row)
{
    checkSize(row.size());
    m_values.insert(m_values.end(), row.begin(), row.end());
    return *this;
}

} // namespace db
