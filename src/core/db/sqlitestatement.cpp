/*
 * Runs one SQLite statement behind the Statement interface. The text is compiled once in the
 * constructor, values are bound by zero-based position, and next() steps the statement from Idle
 * through Row to Done. Column values can be read while next() has last returned true. A failed
 * step resets the statement before throwing, so it can be run again with its bindings.
 */
#include "core/db/sqlitestatement.h"

#include "core/db/error.h"
#include "core/db/sqliteengine.h"

#include <sqlite3.h>

namespace db {

SqliteStatement::SqliteStatement(std::shared_ptr<SqliteEngine> engine, const QString &sql)
    : Statement(sql, ParamSql::parse(sql, Dialect::SQLite)), m_engine(std::move(engine))
{
    sqlite3 *db = m_engine->handle();
    const QByteArray text = params().text().toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail)
        != SQLITE_OK)
        m_engine->fail(sql);
    // SQLite would silently drop what follows the first statement.
    if (tail && *tail) {
        // Compiling the tail tells a second statement from mere blanks or comments, for which
        // SQLite returns OK and a null statement. "select 1; -- note" passes, "select 1; select 2"
        // throws, and so does a tail that does not compile.
        sqlite3_stmt *rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, -1, &rest, nullptr);
        const bool more = rc != SQLITE_OK || rest != nullptr;
        sqlite3_finalize(rest);
        if (more) {
            // A constructor that throws gets no destructor call, so the first statement is
            // finalized here.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw Error(QStringLiteral("В запросе больше одного оператора"), sql);
        }
    }
    m_text.resize(size_t(params().count()));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail()
{
    // The error text belongs to the step; reset would replace the code.
    sqlite3 *db = m_engine->handle();
    // The low byte of an extended code is the primary one: 1032 & 0xff gives 8, SQLITE_READONLY.
    const int rc = sqlite3_extended_errcode(db);
    const QString msg = m_engine->readOnly() && (rc & 0xff) == SQLITE_READONLY ? readOnlyMessage()
                                                                                : QString::fromUtf8(sqlite3_errmsg(db));
    const QString code = QString::number(rc);
    sqlite3_reset(m_stmt);
    m_state = State::Idle;
    throw Error(msg, sql(), code);
}

void SqliteStatement::bind(int index, const Value &value)
{
    // The handle is null when the text held only blanks or comments; next() then returns false and
    // exec() returns 0.
    if (!m_stmt)
        return;
    // SQLite numbers parameters from 1.
    const int i = index + 1;
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case Value::Kind::Null:
        rc = sqlite3_bind_null(m_stmt, i);
        break;
    case Value::Kind::Integer:
        rc = sqlite3_bind_int64(m_stmt, i, value.toInt64());
        break;
    case Value::Kind::Float:
    case Value::Kind::Currency:
        // Money goes into real columns as the schema declares them; reading
        // back rounds to the nearest ten-thousandth, which is exact.
        rc = sqlite3_bind_double(m_stmt, i, value.toDouble());
        break;
    case Value::Kind::Text:
    case Value::Kind::DateTime:
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes have to live
        // in this parameter's slot until it is rebound or cleared.
        m_text[size_t(index)] = value.toString().toUtf8();
        rc = sqlite3_bind_text(m_stmt, i, m_text[size_t(index)].constData(), int(m_text[size_t(index)].size()),
                               SQLITE_STATIC);
        break;
    case Value::Kind::Blob: {
        m_text[size_t(index)] = value.toBlob();
        const QByteArray &b = m_text[size_t(index)];
        // Binding a null pointer would store SQL NULL; the literal keeps a null array a
        // zero-length blob.
        rc = sqlite3_bind_blob(m_stmt, i, b.isNull() ? "" : b.constData(), int(b.size()), SQLITE_STATIC);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_engine->fail(sql());
}

void SqliteStatement::clearBindings()
{
    // SQLite drops its pointers first, and only then are the buffers behind them freed.
    if (m_stmt)
        sqlite3_clear_bindings(m_stmt);
    for (QByteArray &b : m_text)
        b.clear();
}

bool SqliteStatement::next()
{
    // Stepping again after Done would run the statement a second time, repeating an insert for
    // example; only reset() allows a new run.
    if (!m_stmt || m_state == State::Done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_state = State::Row;
        return true;
    }
    if (rc == SQLITE_DONE) {
        // Release the read snapshot at once; the statement stays done.
        sqlite3_reset(m_stmt);
        m_state = State::Done;
        return false;
    }
    fail();
}

qint64 SqliteStatement::exec()
{
    if (!m_stmt)
        return 0;
    reset();
    while (next()) {
    }
    // SQLite keeps the change count of the last insert, update or delete, so a select would
    // otherwise report an earlier statement's rows.
    return sqlite3_stmt_readonly(m_stmt) ? 0 : sqlite3_changes64(m_engine->handle());
}

void SqliteStatement::reset()
{
    if (m_stmt && m_state != State::Idle)
        sqlite3_reset(m_stmt);
    m_state = State::Idle;
}

int SqliteStatement::columnCount()
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqliteStatement::columnName(int column)
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

Value SqliteStatement::value(int column)
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length because the fetch may convert the value to UTF-8.
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return Value(QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *b = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return Value(QByteArray(b, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return Value();
    }
}

int SqliteStatement::preparedVersion()
{
    // The counter grows each time SQLite recompiles the statement after a schema change; the final
    // 0 reads it without clearing it.
    return m_stmt ? sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
}

bool SqliteStatement::isNull(int column)
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

} // namespace db
