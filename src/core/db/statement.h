#pragma once

#include "core/db/paramsql.h"
#include "core/db/value.h"

#include <QString>
#include <QAnyStringView>
#include <QStringList>
#include <vector>

namespace db {

class Batch;

// One prepared statement of an engine. Queries borrow statements from their
// connection's cache; a statement is used by one query at a time.
class Statement {
public:
    Statement(const QString &sql, ParamSql params) : m_sql(sql), m_params(std::move(params)) {}
    virtual ~Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const QString &sql() const { return m_sql; }
    const ParamSql &params() const { return m_params; }

    // Parameter by position in params().names().
    virtual void bind(int index, const Value &value) = 0;
    virtual void clearBindings() = 0;
    // Runs the statement on the first call, then moves row by row; false
    // after the last row.
    virtual bool next() = 0;
    // Runs to the end; the number of rows changed.
    virtual qint64 exec() = 0;
    // Ready to run again; bindings stay.
    virtual void reset() = 0;
    // Every row of the batch, column c bound to parameter index[c]; a
    // failing row raises with its number. Row by row unless the engine can
    // send them together. The caller owns the transaction.
    virtual void execBatch(const Batch &rows, const std::vector<int> &index);

    virtual int columnCount() = 0;
    virtual QString columnName(int column) = 0;
    virtual Value value(int column) = 0;
    virtual bool isNull(int column) = 0;

    // Column by name, letter case ignored; -1 when absent.
    int columnIndex(QAnyStringView name);

protected:
    // Changes when the engine prepared the statement anew (a changed
    // table), so the names of its columns are read again.
    virtual int preparedVersion() { return 0; }

private:
    QString m_sql;
    ParamSql m_params;
    QStringList m_columns;
    int m_columnsVersion = -1;
};

} // namespace db
