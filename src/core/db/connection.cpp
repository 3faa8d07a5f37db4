/*
 * Runs one engine session and builds nested transactions on it. m_depth counts the open levels:
 * the first is a real transaction, deeper ones are savepoints, and commit and rollback each end
 * the innermost. m_lost remembers that the engine dropped a nested transaction by itself, so that
 * an outer commit does not pass for a success. Statements go out through takeStatement and come
 * back through giveStatement, which makes them fit for reuse. The durability level is only
 * recorded while a transaction is open and reaches the engine between transactions.
 */
#include "core/db/connection.h"

#include "core/db/connectiondefs.h"
#include "core/db/error.h"
#include "core/db/pgengine.h"
#include "core/db/query.h"
#include "core/db/sqliteengine.h"

#include <exception>

namespace db {

Connection::Connection() = default;

Connection::Connection(const QString &definitionName)
{
    open(definitionName);
}

Connection::Connection(const ConnectionDef &def)
{
    open(def);
}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &definitionName)
{
    open(ConnectionDefs::instance().get(definitionName));
}

void Connection::open(const ConnectionDef &def)
{
    // The old session ends first; if the new engine's constructor throws, the connection is left
    // closed, with m_engine empty.
    close();
    m_def = def;
    if (def.dialect == Dialect::SQLite)
        m_engine = std::make_shared<SqliteEngine>(def);
    else
        m_engine = std::make_shared<PgEngine>(def);
    m_alive = std::make_shared<int>(0);
    m_durability = Durability::PowerCut;
}

void Connection::close()
{
    // A query that outlives the connection keeps the engine alive; the
    // transaction must not stay open with it.
    if (m_engine && m_engine->inTransaction()) {
        try {
            m_engine->execScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // the session ends anyway
        }
    }
    m_alive.reset();
    // Cached statements hold their engine, so they are dropped along with the connection's own
    // reference.
    m_cache.clear();
    m_engine.reset();
    m_depth = 0;
    m_lost = false;
}

Engine &Connection::engine()
{
    if (!m_engine)
        throw Error(QStringLiteral("Подключение к базе данных не открыто"));
    return *m_engine;
}

std::unique_ptr<Statement> Connection::takeStatement(const QString &sql)
{
    // Asked first, so that a closed connection raises before the cache is touched.
    Engine &e = engine();
    if (auto st = m_cache.take(sql))
        return st;
    return e.prepare(sql);
}

void Connection::giveStatement(std::unique_ptr<Statement> st)
{
    // A statement left mid-run could hold its locks, and leftover values could reach the next user
    // of the same text.
    st->reset();
    st->clearBindings();
    m_cache.give(std::move(st));
}

Query Connection::query(const QString &sql)
{
    return Query(*this, sql);
}

qint64 Connection::exec(const QString &sql, std::initializer_list<Param> params)
{
    Query q(*this, sql);
    for (const Param &p : params)
        q.bind(p.first, p.second);
    return q.exec();
}

void Connection::execScript(const QString &sql)
{
    engine().execScript(sql);
}

void Connection::startTransaction()
{
    Engine &e = engine();
    if (m_depth == 0) {
        m_lost = false;
        applyDurability();
        // IMMEDIATE takes the write lock at once, so a writer waits for
        // another one here instead of failing half-way.
        e.execScript(dialect() == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } else {
        // Depth 1 opens mv_sp1 and depth 2 opens mv_sp2; commit and rollback find the name again
        // as m_depth - 1.
        e.execScript(QStringLiteral("SAVEPOINT mv_sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Connection::startReadOnlyTransaction()
{
    if (m_depth != 0)
        throw Error(QStringLiteral("Транзакция только для чтения не может быть вложенной"));
    Engine &e = engine();
    m_lost = false;
    if (dialect() == Dialect::SQLite) {
        e.execScript(QStringLiteral("BEGIN"));
    } else {
        e.execScript(QStringLiteral("BEGIN TRANSACTION READ ONLY"));
        // Counted before the role query, because rollback() sends nothing at depth 0 and the
        // transaction would stay open after a failure.
        ++m_depth;
        try {
            // LOCAL: the role ends with the transaction, so nothing a
            // statement sets at session level survives it either.
            Query q(*this, QStringLiteral("select pg_has_role(oid, 'MEMBER') from pg_roles where rolname = :R"));
            q.bind("R", ReaderRole());
            // A missing role gives no row and a login outside it gives false; both go on read-only
            // under the login's own role.
            if (q.next() && q[0].toBool())
                e.execScript(QStringLiteral("SET LOCAL ROLE ") + ReaderRole());
        } catch (...) {
            rollback();
            throw;
        }
        return;
    }
    ++m_depth;
}

QString ReaderRole()
{
    return QStringLiteral("mirvalt_reader");
}

void Connection::commit()
{
    if (m_depth == 0) {
        // An inner level, say at depth 2, has already met the loss and set the depth to 0; the
        // outer commit must still raise.
        if (m_lost) {
            m_lost = false;
            throw Error(QStringLiteral("Транзакция была отменена, изменения не сохранены"));
        }
        return;
    }
    Engine &e = engine();
    if (!e.inTransaction()) {
        // The engine rolled everything back on its own (a full disk, ...).
        m_lost = m_depth > 1;
        m_depth = 0;
        throw Error(QStringLiteral("Транзакция была отменена, изменения не сохранены"));
    }
    if (m_depth == 1) {
        try {
            e.execScript(QStringLiteral("COMMIT"));
        } catch (...) {
            // A failed COMMIT may leave the transaction open; depth 1 is then kept, so that
            // rollback() can still end it.
            if (!e.inTransaction())
                m_depth = 0;
            throw;
        }
        m_depth = 0;
        applyDurabilityAfterEnd();
        return;
    } else {
        e.execScript(QStringLiteral("RELEASE SAVEPOINT mv_sp%1").arg(m_depth - 1));
    }
    --m_depth;
}

void Connection::rollback()
{
    if (m_depth == 0) {
        m_lost = false;
        return;
    }
    Engine &e = engine();
    if (!e.inTransaction()) {
        m_lost = m_depth > 1;
        m_depth = 0;
        return;
    }
    if (m_depth == 1) {
        e.execScript(QStringLiteral("ROLLBACK"));
        m_depth = 0;
        applyDurabilityAfterEnd();
        return;
    }
    const QString sp = QStringLiteral("mv_sp%1").arg(m_depth - 1);
    // ROLLBACK TO undoes the work but leaves the savepoint on the stack, so RELEASE has to remove
    // it.
    e.execScript(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(sp));
    --m_depth;
}

void Connection::setDurability(Durability durability)
{
    m_durability = durability;
    if (m_depth == 0 && m_engine)
        applyDurability();
}

// The engine skips a level it already has.
void Connection::applyDurability()
{
    engine().setDurability(m_durability);
}

// The transaction has ended well; a level that fails to change now is tried
// again before the next one begins.
void Connection::applyDurabilityAfterEnd()
{
    // The transaction's result is already fixed, so an error here must not reach the caller as a
    // failed commit.
    try {
        applyDurability();
    } catch (const std::exception &) {
    }
}

qint64 Connection::lastInsertId()
{
    return engine().lastInsertId();
}

void Connection::backupTo(const QString &file)
{
    auto *sqlite = dynamic_cast<SqliteEngine *>(&engine());
    if (!sqlite)
        throw Error(QStringLiteral("Резервное копирование доступно только для баз SQLite"));
    sqlite->backupTo(file);
}

} // namespace db
