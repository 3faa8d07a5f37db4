/*
 * Supplies the default row-by-row batch and the lookup of columns by name, both built on the
 * virtual methods an engine implements.
 */
#include "core/db/statement.h"

#include "core/db/batch.h"
#include "core/db/error.h"

namespace db {

void Statement::execBatch(const Batch &rows, const std::vector<int> &index)
{
    const int columns = int(index.size());
    for (int row = 0; row < rows.size(); ++row) {
        try {
            for (int c = 0; c < columns; ++c)
                bind(index[size_t(c)], rows.at(row, c));
            exec();
        } catch (const Error &e) {
            // The rows before this one have already run; undoing them is up to the caller's
            // transaction. The reported row counts from 0.
            reset();
            throw Error(e.message(), e.sql(), e.code(), row);
        }
    }
}

int Statement::columnIndex(QAnyStringView name)
{
    // The stored version starts at -1, so the first lookup reads the names.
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
