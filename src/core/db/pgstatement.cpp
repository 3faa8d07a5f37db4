/*
 * Runs one prepared statement over libpq and reads its rows from the result held in memory. bind()
 * only stores bytes, null flags and formats in three parallel arrays; run() or execBatch() sends
 * them. The first next() after a reset runs the statement, and later calls just move m_row through
 * the result. The text form of results, asked for in run(), is what value() decodes by column
 * type.
 */
#include "core/db/pgstatement.h"

#include "core/db/batch.h"
#include "core/db/error.h"
#include "core/db/pgengine.h"

#include <QLocale>
#include <libpq-fe.h>

namespace db {

namespace {

// Type OIDs of pg_type that are read as something other than text.
enum : Oid {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, DateOid = 1082, TimestampOid = 1114, TimestamptzOid = 1184,
};

} // namespace

PgStatement::PgStatement(std::shared_ptr<PgEngine> engine, const QString &sql)
    : Statement(sql, ParamSql::parse(sql, Dialect::PostgreSQL)), m_engine(std::move(engine))
{
    // Slot i belongs to the numbered parameter $i+1. Parameters start out as NULL in text format.
    const size_t n = size_t(params().count());
    m_values.resize(n);
    m_null.assign(n, 1);
    m_formats.assign(n, 0);
    prepareOnServer();
}

PgStatement::~PgStatement()
{
    // The engine is a shared member, so its session is still open for the deallocate below.
    PQclear(m_result);
    // Fails harmlessly inside an aborted transaction; the name is never
    // reused in this session.
    PQclear(PQexec(m_engine->handle(), ("deallocate " + m_name).constData()));
}

void PgStatement::prepareOnServer()
{
    m_name = m_engine->nextStatementName();
    // No parameter types are given, so the server infers each one from its place in the statement.
    PGresult *r = PQprepare(m_engine->handle(), m_name.constData(), params().text().toUtf8().constData(),
                            params().count(), nullptr);
    if (PgEngine::isError(r))
        m_engine->fail(r, sql());
    PQclear(r);
    // Counts successful prepares. It is handed out by preparedVersion(), so a change shows that
    // the statement was prepared anew.
    ++m_prepared;
}

void PgStatement::bind(int index, const Value &value)
{
    const size_t i = size_t(index);
    m_null[i] = value.isNull();
    // The slot may hold a blob from an earlier bind, so the format goes back to text first.
    m_formats[i] = 0;
    switch (value.kind()) {
    case Value::Kind::Null:
        m_values[i].clear();
        break;
    case Value::Kind::Integer:
        m_values[i] = QByteArray::number(qlonglong(value.toInt64()));
        break;
    case Value::Kind::Float:
        // The shortest digits that read back as the same double: 0.1 goes out as "0.1", without a
        // tail of rounding digits.
        m_values[i] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case Value::Kind::Blob:
        m_values[i] = value.toBlob();
        // Binary format sends the raw bytes, which may contain zeros, with no escaping. The server
        // then relies on the length passed along.
        m_formats[i] = 1;
        break;
    default:
        // Text, money ("12.5") and date-times go as text of unknown type, so
        // the server reads them as the column or operator needs.
        m_values[i] = value.toString().toUtf8();
        break;
    }
}

void PgStatement::clearBindings()
{
    // Only the contents go; the arrays keep one slot per parameter, as bind() and run() index them
    // without growing them.
    for (QByteArray &v : m_values)
        v.clear();
    m_null.assign(m_null.size(), 1);
    m_formats.assign(m_formats.size(), 0);
}

void PgStatement::run()
{
    // The old result goes first, so after a failed run there are no stale rows and next() would
    // run again.
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    const int n = params().count();
    std::vector<const char *> values(static_cast<size_t>(n));
    std::vector<int> lengths(static_cast<size_t>(n));
    for (size_t i = 0; i < size_t(n); ++i) {
        // A null pointer means SQL NULL. An empty string still has a non-null pointer, so the two
        // stay distinct.
        values[i] = m_null[i] ? nullptr : m_values[i].constData();
        lengths[i] = int(m_values[i].size());
    }
    PGconn *conn = m_engine->handle();
    for (int attempt = 0;; ++attempt) {
        PGresult *r = PQexecPrepared(conn, m_name.constData(), n, values.data(), lengths.data(), m_formats.data(), 0);
        if (!PgEngine::isError(r)) {
            m_result = r;
            return;
        }
        // A table changed under a cached plan ("cached plan must not change
        // result type"): prepare again, when no transaction is spoilt by it.
        const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        // One retry only. Inside a transaction the error has already aborted it, so preparing
        // again could not succeed there. The bound values are untouched and go out again under the
        // new name.
        if (attempt == 0 && state && QByteArray(state) == "0A000" && !m_engine->inTransaction()) {
            PQclear(r);
            PQclear(PQexec(conn, ("deallocate " + m_name).constData()));
            prepareOnServer();
            continue;
        }
        m_engine->fail(r, sql());
    }
}

// Sends the rows without waiting and matches answers to rows by order, so the count of answers
// read is also the number of the row being answered. index[c] is the parameter that batch column c
// fills; other parameters keep their bound value. With 600 rows, the first round sends 512 and
// reads 256; the second sends the last 88, syncs, and reads the other 344 and the sync's answer.
void PgStatement::execBatch(const Batch &rows, const std::vector<int> &index)
{
    reset();
    PGconn *conn = m_engine->handle();
    const int total = rows.size();
    if (total == 0)
        return;
    // Two windows of answers at most are under way: the server never waits
    // for us to read while we wait for it to read (a blocking deadlock).
    constexpr int Window = 256;
    const int n = params().count();
    std::vector<const char *> values(static_cast<size_t>(n));
    std::vector<int> lengths(static_cast<size_t>(n));
    // Refused unless the connection is idle, with no results left to read.
    if (!PQenterPipelineMode(conn))
        m_engine->fail(nullptr, sql());
    int sent = 0;
    int received = 0;
    int failedRow = -1;
    PGresult *failure = nullptr;
    QString lost;   // the session broke
    bool synced = false;
    // Reuses bind() for conversion, then refreshes the pointers, since binding may have moved a
    // value's buffer.
    auto send = [&](int row) {
        for (size_t c = 0; c < index.size(); ++c)
            bind(index[c], rows.at(row, int(c)));
        for (size_t i = 0; i < size_t(n); ++i) {
            values[i] = m_null[i] ? nullptr : m_values[i].constData();
            lengths[i] = int(m_values[i].size());
        }
        return PQsendQueryPrepared(conn, m_name.constData(), n, values.data(), lengths.data(), m_formats.data(), 0) == 1;
    };
    while (lost.isEmpty()) {
        // After a failure no more rows are sent: the limit drops to what is already out, which
        // leads straight to the sync.
        const int limit = failure ? sent : total;
        while (sent < limit && sent - received < 2 * Window) {
            if (!send(sent)) {
                lost = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
                break;
            }
            ++sent;
        }
        if (!lost.isEmpty())
            break;
        if (sent == limit && !synced) {
            synced = PQpipelineSync(conn) == 1;
            if (!synced)
                lost = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        } else if (!synced && PQsendFlushRequest(conn) != 1) {
            // Before the sync the server may hold answers back in its buffer, so each round asks
            // it to flush them.
            lost = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        }
        if (!lost.isEmpty() || PQflush(conn) != 0) {
            if (lost.isEmpty())
                lost = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            break;
        }
        // The answers of the oldest window (all of them once synced).
        const int until = synced ? sent : std::min(sent, received + Window);
        while (received < until) {
            PGresult *r = PQgetResult(conn);
            if (!r) {
                lost = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
                break;
            }
            const ExecStatusType status = PQresultStatus(r);
            // The server skips the rows after a failed one until the sync and answers them as
            // aborted. Only the first real error is kept, with its row; the rest are just counted.
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_PIPELINE_ABORTED &&
                !failure) {
                failure = r;
                failedRow = received;
            } else {
                PQclear(r);
            }
            // In pipeline mode a null result separates one query's answers from the next, so it
            // must be read before moving on.
            PQclear(PQgetResult(conn));   // the end of this row's answers
            ++received;
        }
        if (synced && received == sent && lost.isEmpty()) {
            PGresult *r = PQgetResult(conn);   // the answer to the sync
            PQclear(r);
            break;
        }
    }
    // libpq leaves pipeline mode only once all results, the sync's included, have been read.
    if (lost.isEmpty())
        PQexitPipelineMode(conn);
    // A row's own error wins over a lost session, as it names the cause. error() frees the result.
    if (failure)
        throw m_engine->error(failure, sql(), failedRow);
    // Here received is the first row that got no answer.
    if (!lost.isEmpty())
        throw Error(lost, sql(), QString(), received);
}

bool PgStatement::next()
{
    if (!m_result)
        run();
    // With two rows m_row goes -1, 0, 1 and then 2, where it stays: further calls return false
    // without running again.
    if (m_row + 1 < PQntuples(m_result)) {
        ++m_row;
        return true;
    }
    m_row = PQntuples(m_result);
    return false;
}

qint64 PgStatement::exec()
{
    run();
    // The count arrives as text, "3" after an update of three rows, and is empty for commands
    // without one, such as create table, which gives 0.
    const char *tuples = PQcmdTuples(m_result);
    return tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
}

void PgStatement::reset()
{
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

int PgStatement::columnCount()
{
    if (m_result)
        return PQnfields(m_result);
    // Before the first run the server describes the statement.
    PGresult *d = PQdescribePrepared(m_engine->handle(), m_name.constData());
    if (PgEngine::isError(d))
        m_engine->fail(d, sql());
    const int n = PQnfields(d);
    PQclear(d);
    return n;
}

QString PgStatement::columnName(int column)
{
    if (m_result)
        return QString::fromUtf8(PQfname(m_result, column));
    PGresult *d = PQdescribePrepared(m_engine->handle(), m_name.constData());
    if (PgEngine::isError(d))
        m_engine->fail(d, sql());
    // The name lives inside the result, so it is copied before the result is freed.
    const QString name = QString::fromUtf8(PQfname(d, column));
    PQclear(d);
    return name;
}

Value PgStatement::value(int column)
{
    // Needs a current row, that is, a next() that returned true. NULL is tested first, because its
    // text is just an empty string.
    if (PQgetisnull(m_result, m_row, column))
        return Value();
    const char *text = PQgetvalue(m_result, m_row, column);
    const int size = PQgetlength(m_result, m_row, column);
    switch (PQftype(m_result, column)) {
    case BoolOid:
        return Value(text[0] == 't');
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        // fromRawData makes no copy; the text belongs to m_result and is parsed at once.
        return Value(QByteArray::fromRawData(text, size).toLongLong());
    case Float4Oid:
    case Float8Oid:
        return Value(QByteArray::fromRawData(text, size).toDouble());
    case ByteaOid: {
        size_t len = 0;
        // Undoes the text form of bytea. libpq allocates the buffer, so PQfreemem must release it,
        // after the copy into blob.
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &len);
        QByteArray blob(reinterpret_cast<const char *>(raw), qsizetype(len));
        PQfreemem(raw);
        return Value(blob);
    }
    case DateOid:
    case TimestampOid:
    case TimestamptzOid:
        return Value(Value::parseDateTime(QString::fromLatin1(text, size)));
    default:
        // numeric stays text so that money reads back exact.
        return Value(QString::fromUtf8(text, size));
    }
}

bool PgStatement::isNull(int column)
{
    return PQgetisnull(m_result, m_row, column);
}

} // namespace db
