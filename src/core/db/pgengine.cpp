/*
 * Opens one libpq connection, runs plain scripts on it and turns failed results into Error
 * exceptions. The constructor either ends with a usable session or throws with the connection
 * already closed. Statements made by prepare() share this engine, take their server-side names
 * from its counter and report failures through isError(), fail() and error(). A PGresult handed to
 * fail() or error() is freed there, so callers must not touch it afterwards.
 */
#include "core/db/pgengine.h"

#include "core/db/error.h"
#include "core/db/pgstatement.h"

#include <libpq-fe.h>
#include <vector>

namespace db {

namespace {

// Without a processor of its own a connection prints server notices to stderr.
void ignoreNotice(void *, const char *) {}

// PostgreSQL's texts for bad input quote the value ("...: \"abc\""); the
// value may be anything a caller bound, so it is cut off.
QString safeMessage(const QString &message, const QString &sqlState)
{
    // Class 22 of SQLSTATE holds the data exceptions. With state 22P02, the text 'invalid input
    // syntax for type integer: "abc"' loses everything from the colon on; texts of other classes
    // pass unchanged.
    if (sqlState.startsWith(QLatin1String("22"))) {
        const qsizetype quoted = message.indexOf(QLatin1String(": \""));
        if (quoted > 0)
            return message.left(quoted);
    }
    return message;
}

} // namespace

PgEngine::PgEngine(const ConnectionDef &def)
{
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
    auto add = [&](const char *key, const QString &value) {
        // An empty setting is left out, so libpq falls back to its own default for it.
        if (!value.isEmpty()) {
            keys.emplace_back(key);
            values.push_back(value.toUtf8());
        }
    };
    add("host", def.host);
    add("port", def.port);
    add("user", def.user);
    add("password", def.password);
    add("dbname", def.database);
    add("connect_timeout", def.connectTimeoutSec > 0 ? QString::number(def.connectTimeoutSec) : QString());
    add("client_encoding", QStringLiteral("UTF8"));
    add("application_name", QStringLiteral("mirvalt"));
    if (def.readOnly)
        add("options", QStringLiteral("-c default_transaction_read_only=on"));
    // These arrays hold bare pointers into keys and values, which must stay alive and unchanged
    // until the connect call returns. The null entries mark the end for libpq.
    std::vector<const char *> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    m_conn = PQconnectdbParams(k.data(), v.data(), 0);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        // libpq never puts the password into its messages.
        const QString msg = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()
                                   : QStringLiteral("нет памяти");
        // Frees the buffer PQerrorMessage pointed to, so msg is copied before this. PQfinish
        // accepts null.
        PQfinish(m_conn);
        m_conn = nullptr;
        throw Error(QStringLiteral("Ошибка подключения к PostgreSQL %1: %2").arg(def.displayName(), msg));
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    // No destructor runs for an object whose constructor throws, so the connection has to be
    // closed here.
    try {
        if (def.createFunctions)
            ensureFunctions();
    } catch (...) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
}

PgEngine::~PgEngine()
{
    PQfinish(m_conn);
}

bool PgEngine::isError(PGresult *result)
{
    const ExecStatusType s = PQresultStatus(result);
    return !result || (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY);
}

void PgEngine::fail(PGresult *result, const QString &sql) const
{
    throw error(result, sql);
}

Error PgEngine::error(PGresult *result, const QString &sql, int batchRow) const
{
    QString msg, state;
    if (result && PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) {
        // The primary text only: DETAIL would show key values.
        msg = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    } else {
        msg = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    }
    // The field pointers lead into the result, so it can be freed only now that msg and state are
    // copies. A null result is fine here.
    PQclear(result);
    if (state == QLatin1String("25006"))   // read_only_sql_transaction
        msg = readOnlyMessage();
    return Error(safeMessage(msg, state), sql, state, batchRow);
}

void PgEngine::ensureFunctions()
{
    // LowerCase(x) as on SQLite, over the server's Unicode lower(); created
    // once per database. Two sessions may race to create it: the loser's
    // duplicate error is harmless.
    PGresult *r = PQexec(m_conn, "select to_regprocedure('lowercase(text)') is not null");
    if (isError(r))
        fail(r, QStringLiteral("select to_regprocedure('lowercase(text)')"));
    // to_regprocedure gives null for an unknown function instead of an error, so the answer is one
    // row with 't' or 'f'.
    const bool present = PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    if (present)
        return;
    static const char create[] =
        "create function LowerCase(text) returns text language sql immutable strict parallel safe "
        "as 'select lower($1)'";
    r = PQexec(m_conn, create);
    if (isError(r)) {
        const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QByteArray s = state ? QByteArray(state) : QByteArray();
        // 42723 is duplicate_function and 23505 unique_violation; either can reach the session
        // that lost the race.
        if (s == "42723" || s == "23505") {
            PQclear(r);
            return;
        }
        fail(r, QString::fromLatin1(create));
    }
    PQclear(r);
}

QByteArray PgEngine::nextStatementName()
{
    // The counter only grows, so names (mv_1, mv_2, ...) do not repeat within the session.
    return "mv_" + QByteArray::number(++m_statements);
}

std::unique_ptr<Statement> PgEngine::prepare(const QString &sql)
{
    // The statement shares ownership, so the session outlives it. This needs the engine itself to
    // be held by a shared_ptr.
    return std::make_unique<PgStatement>(std::static_pointer_cast<PgEngine>(shared_from_this()), sql);
}

void PgEngine::execScript(const QString &sql)
{
    // Several statements in one PQexec run as a single transaction unless the script has its own
    // transaction commands. Only the last result comes back.
    PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
    if (isError(r))
        fail(r, sql);
    PQclear(r);
}

qint64 PgEngine::lastInsertId()
{
    // lastval() is an error in a session that has not yet drawn a value from a sequence.
    static const char sql[] = "select lastval()";
    PGresult *r = PQexec(m_conn, sql);
    if (isError(r))
        fail(r, QString::fromLatin1(sql));
    const qint64 id = PQntuples(r) ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0;
    PQclear(r);
    return id;
}

bool PgEngine::inTransaction()
{
    const PGTransactionStatusType s = PQtransactionStatus(m_conn);
    // A failed transaction counts as open: it still needs a rollback before the session can work
    // again.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

} // namespace db
