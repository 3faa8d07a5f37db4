/*
 * Borrows a prepared statement from the connection, binds it by name, runs it and gives it back.
 * m_state guards the order of calls: Idle before a run, Rows on a current row, Done after the end.
 * m_bound remembers which parameters were given a value, and m_session tells whether the session
 * that made the statement is still open.
 */
#include "core/db/query.h"

#include "core/db/batch.h"
#include "core/db/connection.h"
#include "core/db/error.h"
#include "core/db/statement.h"
#include "core/db/transaction.h"

namespace db {

Query::Query(Connection &connection, const QString &sql) : m_connection(&connection)
{
    setSql(sql);
}

Query::~Query()
{
    release();
}

// The moved-from query is left without a statement, so its destructor has nothing to give back.
Query::Query(Query &&other) noexcept
    : m_connection(other.m_connection), m_session(std::move(other.m_session)),
      m_statement(std::move(other.m_statement)), m_bound(std::move(other.m_bound)), m_state(other.m_state)
{
}

Query &Query::operator=(Query &&other) noexcept
{
    if (this != &other) {
        // The statement held so far goes back to its own connection before the members are
        // overwritten.
        release();
        m_connection = other.m_connection;
        m_session = std::move(other.m_session);
        m_statement = std::move(other.m_statement);
        m_bound = std::move(other.m_bound);
        m_state = other.m_state;
    }
    return *this;
}

void Query::release()
{
    if (!m_statement)
        return;
    // Back to the cache only while the session it belongs to is open.
    if (!m_session.expired())
        m_connection->giveStatement(std::move(m_statement));
    // Destroys a statement whose session has closed. In that case m_connection is not touched, as
    // the object may be gone.
    m_statement.reset();
}

void Query::setSql(const QString &sql)
{
    release();
    m_statement = m_connection->takeStatement(sql);
    // A weak reference: it expires when the session does and does not prolong it.
    m_session = m_connection->m_alive;
    m_bound.assign(size_t(m_statement->params().count()), false);
    m_state = State::Idle;
}

const QString &Query::sql() const
{
    return m_statement->sql();
}

int Query::paramIndex(QAnyStringView name) const
{
    const int i = m_statement->params().indexOf(name);
    if (i < 0)
        throw Error(QStringLiteral("Параметр :%1 не найден в запросе").arg(name.toString()), sql());
    return i;
}

bool Query::hasParam(QAnyStringView name) const
{
    return m_statement->params().indexOf(name) >= 0;
}

Query &Query::bind(QAnyStringView name, const Value &value)
{
    const int i = paramIndex(name);
    // close() leaves the bindings alone, so one parameter can be changed and the query run again
    // with the others as they were.
    if (m_state != State::Idle)
        close();
    m_statement->bind(i, value);
    m_bound[size_t(i)] = true;
    return *this;
}

void Query::prepareRun()
{
    if (m_session.expired())
        throw Error(QStringLiteral("Подключение к базе данных закрыто"), sql());
    // A forgotten parameter would otherwise run as NULL on PostgreSQL without notice. A null Value
    // bound on purpose counts as set.
    for (size_t i = 0; i < m_bound.size(); ++i)
        if (!m_bound[i])
            throw Error(QStringLiteral("Не задано значение параметра :%1").arg(m_statement->params().names()[int(i)]),
                        sql());
}

bool Query::next()
{
    // Calling on after the last row must not start a second run; close() or bind() allows one.
    if (m_state == State::Done)
        return false;
    if (m_state == State::Idle)
        prepareRun();
    m_state = State::Rows;
    try {
        if (m_statement->next())
            return true;
    } catch (...) {
        m_state = State::Idle;   // a later call runs afresh
        throw;
    }
    m_state = State::Done;
    return false;
}

qint64 Query::exec()
{
    prepareRun();
    // Set before the run, so a throw leaves the query ready for another try. Done afterwards makes
    // next() return false.
    m_state = State::Idle;
    const qint64 changed = m_statement->exec();
    m_state = State::Done;
    return changed;
}

Value Query::scalar()
{
    close();
    // No row and a NULL in the first column look the same to the caller.
    Value v = next() ? valueAt(0) : Value();
    close();
    return v;
}

void Query::executeBatch(const Batch &rows)
{
    std::vector<int> index;
    // Resolved before the transaction opens, so an unknown column raises with nothing started.
    for (const QString &column : rows.columns())
        index.push_back(paramIndex(column));
    close();
    // The batch supplies these, so prepareRun() complains only about the remaining parameters.
    for (int i : index)
        m_bound[size_t(i)] = true;
    prepareRun();
    Transaction tx(*m_connection);
    try {
        m_statement->execBatch(rows, index);
    } catch (...) {
        // The statement is reset while tx still exists; tx is destroyed uncommitted only as the
        // exception leaves this method.
        m_statement->reset();
        m_state = State::Idle;
        throw;
    }
    m_statement->reset();
    m_state = State::Idle;
    tx.commit();
}

void Query::close()
{
    // A moved-from query has no statement.
    if (m_statement)
        m_statement->reset();
    m_state = State::Idle;
}

Field Query::field(QAnyStringView column) const
{
    const int i = fieldIndex(column);
    if (i < 0)
        throw Error(QStringLiteral("Поле %1 не найдено").arg(column.toString()), sql());
    return Field(this, i);
}

int Query::fieldIndex(QAnyStringView column) const
{
    return m_statement->columnIndex(column);
}

int Query::columnCount() const
{
    return m_statement->columnCount();
}

QString Query::columnName(int column) const
{
    return m_statement->columnName(column);
}

Value Query::valueAt(int column) const
{
    // Checked first, because the statement reads its current row without a test of its own on
    // PostgreSQL.
    if (m_state != State::Rows)
        throw Error(QStringLiteral("Нет текущей строки результата"), sql());
    if (column < 0 || column >= m_statement->columnCount())
        throw Error(QStringLiteral("Нет поля с номером %1").arg(column), sql());
    return m_statement->value(column);
}

bool Query::isNullAt(int column) const
{
    // Goes through valueAt(), so a missing row or a bad column number raises here too.
    return valueAt(column).isNull();
}

} // namespace db
