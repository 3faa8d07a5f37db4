#include "core/db/field.h"

#include "core/db/query.h"

namespace db {

Value Field::value() const
{
    return m_query->valueAt(m_column);
}

bool Field::isNull() const
{
    return m_query->isNullAt(m_column);
}

} // namespace db
