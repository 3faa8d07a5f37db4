#include "core/db/statement.h"

namespace db {

int Statement::columnIndex(QAnyStringView name)
{
    const int version = preparedVersion();
    if (m_columnsVersion != version) {
        m_columns.clear();
        const int n = columnCount();
        for (int i = 0; i < n; ++i)
            m_columns.append(columnName(i));
        m_columnsVersion = version;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        if (QAnyStringView::compare(m_columns[i], name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace db
