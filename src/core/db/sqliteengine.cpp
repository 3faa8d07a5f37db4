/*
 * Opens a SQLite database, either a file in WAL mode or a read-only image in memory, and adds the
 * user functions to the connection. Each commit to a writable file reports the WAL's length to
 * walCommitted(), which checkpoints on the spot or passes the work to a WalCheckpointer made when
 * first needed. Statements share ownership of the engine, so it stays alive while they exist.
 * backupTo() copies the open database to another file through SQLite's backup interface.
 */
#include "core/db/sqliteengine.h"

#include <cstring>

#include "core/db/error.h"
#include "core/db/sqlitestatement.h"
#include "core/db/walcheckpointer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <sqlite3.h>

namespace db {

namespace {

void lowerCaseFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text must be fetched before its size: this call may convert the value, and the byte
    // count then refers to the converted text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = (static_cast<unsigned char>(text[i]) & 0x80) == 0;
    // Plain ASCII is lowered byte by byte, which gives the same answer as the Unicode path without
    // a trip through UTF-16.
    if (ascii) {
        QByteArray out(text, size);
        for (char &c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        // SQLITE_TRANSIENT makes SQLite copy the bytes now, as out dies on return.
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray out = SqliteEngine::lowerCase(QString::fromUtf8(text, size)).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void searchPairsFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL in gives NULL out, not an empty string.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray out = SqliteEngine::searchPairs(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// One row per SQL function. SQLite checks the argument count itself, so the functions read argv[0]
// without testing how many came.
struct UserFunctionEntry {
    const char *name;
    int argCount;
    void (*function)(sqlite3_context *, int, sqlite3_value **);
};

// Registered on every connection.
constexpr UserFunctionEntry userFunctions[] = {
    {"LowerCase", 1, lowerCaseFunction},
    {"SearchPairs", 1, searchPairsFunction},
};

} // namespace

SqliteEngine::SqliteEngine(const ConnectionDef &def)
    : m_file(def.file), m_busyTimeoutMs(def.busyTimeoutMs), m_readOnly(def.readOnly)
{
    if (!def.image.isEmpty()) {
        openImage(def);
        return;
    }
    const int flags = def.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(def.file.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the message and must
        // still be closed, in that order.
        const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw Error(QStringLiteral("Ошибка открытия базы данных %1: %2").arg(def.file, msg), QString(),
                    QString::number(rc));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    try {
        // page_size only takes on a new file and must come before WAL.
        if (m_readOnly)
            execScript(QStringLiteral("PRAGMA query_only=1;"));
        else
            execScript(QStringLiteral("PRAGMA encoding='UTF-8'; PRAGMA page_size=4096; PRAGMA synchronous=FULL; "
                                      "PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=WAL;"));
        // The hook replaces SQLite's automatic checkpoint, so from here on walCommitted() has to
        // keep the WAL short. Setting wal_autocheckpoint later would in turn remove this hook.
        if (!m_readOnly)
            sqlite3_wal_hook(m_db, &SqliteEngine::walCommitted, this);
        registerFunctions();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

// Loads the bytes of a database into a private in-memory connection. No file is opened and no WAL
// hook is set; def.file only serves the error messages.
void SqliteEngine::openImage(const ConnectionDef &def)
{
    m_image = true;
    // Callers build the message text before the body closes the handle it came from.
    auto fail = [&](const QString &msg, int rc) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw Error(QStringLiteral("Ошибка открытия базы данных %1: %2").arg(def.file, msg), QString(),
                    QString::number(rc));
    };
    int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    if (rc != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    sqlite3_extended_result_codes(m_db, 1);
    const auto size = sqlite3_int64(def.image.size());
    // The buffer must come from SQLite's allocator, because FREEONCLOSE lets SQLite free it. The
    // size is above zero, as the constructor comes here only for a non-empty image.
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(size)));
    if (!bytes)
        fail(QStringLiteral("недостаточно памяти"), SQLITE_NOMEM);
    memcpy(bytes, def.image.constData(), size_t(size));
    // SQLite owns the copy from here, also when it refuses it.
    rc = sqlite3_deserialize(m_db, "main", bytes, size, size,
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
    // A damaged image shows at its first read: here, not in the middle of a look-up.
    rc = sqlite3_exec(m_db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
    registerFunctions();
}

SqliteEngine::~SqliteEngine()
{
    m_checkpointer.reset();   // its connection first: the last one to close tidies the WAL
    // If a statement were still unfinalized, close_v2 would put off the real closing until it is
    // gone.
    if (m_db)
        sqlite3_close_v2(m_db);
}

// Called by SQLite on the committing thread, right after the commit, with the number of pages now
// in the WAL. The larger limit means the background work has not kept up, so the writer does a
// checkpoint itself.
int SqliteEngine::walCommitted(void *engine, sqlite3 *db, const char *name, int pages)
{
    auto *self = static_cast<SqliteEngine *>(engine);
    if (pages >= WalCheckpointer::InlinePages) {
        // A passive checkpoint copies what it can without waiting for readers or writers. Its
        // result is ignored: what is left stays in the WAL, and a later commit tries again.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= WalCheckpointer::RequestPages) {
        if (!self->m_checkpointer)
            self->m_checkpointer = std::make_unique<WalCheckpointer>(self->m_file);
        self->m_checkpointer->request();
    }
    // Another code would make the committing statement report an error although its data is
    // already committed.
    return SQLITE_OK;
}

int SqliteEngine::walCheckpoints() const
{
    // Counts the background checkpoints only; those done inline by the writer are not in it.
    return m_checkpointer ? m_checkpointer->done() : 0;
}

void SqliteEngine::registerFunctions()
{
    for (const auto &f : userFunctions) {
        // Deterministic means the same input gives the same output, which SQLite requires of
        // functions used in an index. Functions belong to a connection, so each engine registers
        // its own.
        if (sqlite3_create_function_v2(m_db, f.name, f.argCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       f.function, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QString::fromLatin1(f.name));
    }
}

QString SqliteEngine::lowerCase(const QString &text)
{
    // Independent of the system locale. The SQL function LowerCase uses this for non-ASCII text,
    // so C++ code calling it gets the same spelling as the database.
    return text.toLower();
}

// Puts PairMark between neighbouring characters: "abc" becomes a, mark, b, mark, c. A single
// character gets no mark, and empty text stays empty.
QString SqliteEngine::searchPairs(const QString &text)
{
    // By code points, as the trigram tokenizer and LIKE count characters.
    QString out;
    out.reserve(text.size() * 2);
    bool first = true;
    // A character outside the basic plane takes two QChars in a QString; going through UCS-4 keeps
    // a mark from splitting it.
    for (const char32_t c : text.toUcs4()) {
        if (!first)
            out += QChar(PairMark);
        out += QString::fromUcs4(&c, 1);
        first = false;
    }
    return out;
}

void SqliteEngine::fail(const QString &sql) const
{
    // The low byte of an extended code is the primary one: SQLITE_READONLY_DBMOVED is 1032, and
    // 1032 & 0xff is 8, SQLITE_READONLY.
    if (m_readOnly && (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_READONLY)
        throw Error(readOnlyMessage(), sql, QString::number(sqlite3_extended_errcode(m_db)));
    throw Error(QString::fromUtf8(sqlite3_errmsg(m_db)), sql, QString::number(sqlite3_extended_errcode(m_db)));
}

std::unique_ptr<Statement> SqliteEngine::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(std::static_pointer_cast<SqliteEngine>(shared_from_this()), sql);
}

void SqliteEngine::execScript(const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(m_db));
        // SQLite allocated the message, so it is freed here once msg holds a copy.
        sqlite3_free(err);
        throw Error(msg, sql, QString::number(sqlite3_extended_errcode(m_db)));
    }
}

qint64 SqliteEngine::lastInsertId()
{
    // Zero when this connection has not inserted a row yet.
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteEngine::inTransaction()
{
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteEngine::setDurability(Durability durability)
{
    // SQLite refuses to change the level inside a transaction.
    if (durability == m_durability || m_readOnly || m_image || inTransaction())
        return;
    // In WAL mode FULL syncs the log at each commit. NORMAL leaves that out, so a power cut may
    // lose the latest commits but does not corrupt the database.
    execScript(durability == Durability::PowerCut ? QStringLiteral("PRAGMA synchronous=FULL")
                                                  : QStringLiteral("PRAGMA synchronous=NORMAL"));
    m_durability = durability;
}

void SqliteEngine::backupTo(const QString &file)
{
    // The empty suffix removes the old copy itself. Its side files must go too, or SQLite might
    // take a leftover WAL or journal as belonging to the new file.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
    const QString what;   // no SQL text of our own here
    sqlite3 *dest = nullptr;
    int rc = sqlite3_open_v2(file.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(dest);
        throw Error(QStringLiteral("Ошибка создания копии базы данных %1: %2").arg(file, msg), what,
                    QString::number(rc));
    }
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", m_db, "main");
    if (!backup) {
        // A failed init leaves its error on the destination handle, so it is read from there
        // before the handle is closed.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(dest));
        rc = sqlite3_extended_errcode(dest);
        sqlite3_close_v2(dest);
        QFile::remove(file);
        throw Error(QStringLiteral("Ошибка копирования базы данных %1: %2").arg(m_file, msg), what,
                    QString::number(rc));
    }
    // One step copies everything inside a single read transaction, so the
    // copy is one consistent state; in WAL mode writers are not held up.
    QElapsedTimer waited;
    waited.start();
    // Retries every 20 ms while the database is locked, for as long as the busy timeout allows.
    // Success is SQLITE_DONE, not SQLITE_OK, since -1 asks for all pages in one step.
    do {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < m_busyTimeoutMs)
            QThread::msleep(20);
        else
            break;
    } while (true);
    // Needed after failure as well: it releases the locks and must come before dest is closed. rc
    // keeps the step's result, which decides what follows.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(dest);
        // A half-written copy must not be mistaken for a good one, so it is removed once its
        // handle is closed.
        QFile::remove(file);
        throw Error(QStringLiteral("Ошибка копирования базы данных %1: %2").arg(m_file, msg), what,
                    QString::number(rc));
    }
    rc = sqlite3_close_v2(dest);
    if (rc != SQLITE_OK) {
        QFile::remove(file);
        throw Error(QStringLiteral("Ошибка записи копии базы данных %1: %2").arg(file, QString::fromUtf8(sqlite3_errstr(rc))),
                    what, QString::number(rc));
    }
}

} // namespace db
