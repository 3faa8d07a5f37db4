/*
 * Reads values through a plain pointer to the query, so a field shows the query's current row, not
 * a copy, and must not outlive that query.
 */
#include "core/db/field.h"

#include "core/db/query.h"

#include <stdexcept>

namespace db {

Value Field::value() const
{
    return m_query->valueAt(m_column);
}

::Currency Field::toCurrency() const
{
    try {
        return value().toCurrency();
    } catch (const std::range_error &e) {
        throw std::range_error((QStringLiteral("Поле \"%1\": ").arg(m_query->columnName(m_column)) +
                                QString::fromUtf8(e.what()))
                                   .toStdString());
    }
}

bool Field::isNull() const
{
    return m_query->isNullAt(m_column);
}

} // namespace db
