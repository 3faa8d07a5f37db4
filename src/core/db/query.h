#pragma once

#include "core/db/field.h"
#include "core/db/value.h"

#include <QAnyStringView>
#include <QString>
#include <memory>
#include <vector>

namespace db {

class Batch;
class Connection;
class Statement;

// One statement with named parameters ":Name" on a connection, as modules
// use it: made for one operation, bound, run, read, destroyed. The prepared
// statement goes back to the connection's cache afterwards.
//
//   db::Query q(conn, "select Name from Products where Cod = :Cod");
//   q.bind("Cod", cod);
//   if (q.next())
//       name = q["Name"].toString();
class Query {
public:
    Query(Connection &connection, const QString &sql);
    ~Query();
    Query(Query &&other) noexcept;
    Query &operator=(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // Another statement on the same query; bindings start empty.
    void setSql(const QString &sql);
    const QString &sql() const;

    // Raises for a name the statement does not have. Binding ends a run
    // that was under way.
    Query &bind(QAnyStringView name, const Value &value);
    bool hasParam(QAnyStringView name) const;

    // Runs on the first call, then row by row; false after the last row.
    bool next();
    // Runs (again) to the end; the number of rows changed.
    qint64 exec();
    // The first column of the first row, null when there is no row.
    Value scalar();
    // Every row of the batch, in one transaction (a savepoint inside an
    // open one). Parameters that are not batch columns keep their bound
    // value. A failing row undoes the whole batch and is named in the error.
    void executeBatch(const Batch &rows);
    // Ends a run so the query can run again.
    void close();

    Field operator[](QAnyStringView column) const { return field(column); }
    Field operator[](int column) const { return Field(this, column); }
    Field field(QAnyStringView column) const;   // raises for an unknown column
    int fieldIndex(QAnyStringView column) const; // -1 for an unknown column
    int columnCount() const;
    QString columnName(int column) const;

private:
    friend class Field;
    Value valueAt(int column) const;
    bool isNullAt(int column) const;
    void release();
    void prepareRun();
    int paramIndex(QAnyStringView name) const;

    Connection *m_connection;
    std::weak_ptr<int> m_session;
    std::unique_ptr<Statement> m_statement;
    std::vector<bool> m_bound;
    enum class State { Idle, Rows, Done } m_state = State::Idle;
};

} // namespace db
