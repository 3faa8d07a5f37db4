#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A database failure: the engine's message and the SQL it ran. what() and
// text() carry the reason only (the message and the failing batch row), as a
// screen may show them; the SQL goes to the log when the error is made (debug
// level, tag "SQL") and stays readable through sql(). Bound values never
// appear in either.
class Error : public std::runtime_error {
public:
    Error(const QString &message, const QString &sql = QString(), const QString &code = QString(),
          int batchRow = -1);

    QString message() const { return m_message; }   // the engine's text alone
    QString sql() const { return m_sql; }
    // SQLite: the extended result code in decimal; PostgreSQL: the SQLSTATE.
    QString code() const { return m_code; }
    // Row of a batch that failed (from 0), or -1.
    int batchRow() const { return m_batchRow; }

    QString text() const { return QString::fromUtf8(what()); }

private:
    QString m_message;
    QString m_sql;
    QString m_code;
    int m_batchRow;
};

// The text of a writing statement on a read-only connection.
QString readOnlyMessage();

} // namespace db
