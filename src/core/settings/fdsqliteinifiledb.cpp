/*
 * Keeps sections and keys in an in-memory SQLite database whose serialized image lies encrypted on
 * disk. Opening decrypts and loads the file, and reads then use memory alone. Writers change the
 * tables inside a transaction and record themselves as closures; a commit that changed rows goes
 * on to persist. If the file has changed since it was last seen, persist loads the newer image and
 * replays the closures over it before saving. m_lastImage and m_lastStamp describe the file as
 * last seen, and a failed save returns the database to that image.
 */
#include "core/settings/fdsqliteinifiledb.h"

#include "core/settings/encryptedfile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Can be run repeatedly, as it is at opening, after a reload and after a restore. The triggers tie
// the two tables together: deleting a section removes its keys, and deleting the last key of a
// section removes the section.
const char *const SchemaScript =
    "create table if not exists SECTIONS (SECTION_ID integer primary key, SECTION_NAME text);"
    "create unique index if not exists IDX_SECTIONS_NK on SECTIONS (SECTION_NAME);"
    "create table if not exists KEYS (KEY_ID integer primary key, SECTION_ID integer, KEY_NAME text, KEY_VALUE blob);"
    "create unique index if not exists IDX_KEYS_NK on KEYS (SECTION_ID, KEY_NAME);"
    "create trigger if not exists SECTIONS_AD after delete on SECTIONS "
    "begin delete from KEYS where SECTION_ID = old.SECTION_ID; end;"
    "create trigger if not exists SECTIONS_AU after update on SECTIONS "
    "begin update KEYS set SECTION_ID = new.SECTION_ID where SECTION_ID = old.SECTION_ID; end;"
    "create trigger if not exists KEYS_AD after delete on KEYS "
    "when not exists (select 1 from KEYS where SECTION_ID = old.SECTION_ID) "
    "begin delete from SECTIONS where SECTION_ID = old.SECTION_ID; end;";

// The lock beside the settings file that every copy takes while it writes;
// the kernel drops it with the process, so a crashed copy holds nothing.
class FileWriteLock {
public:
    // The lock is on a separate file because saving renames a new file over the settings file; a
    // lock on that one would stay with the replaced inode.
    explicit FileWriteLock(const QString &settingsPath)
    {
        const QByteArray path = QFile::encodeName(settingsPath + QStringLiteral(".lock"));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            // A signal can interrupt the wait, so EINTR tries again.
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileWriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice and release the lock early.
    FileWriteLock(const FileWriteLock &) = delete;
    FileWriteLock &operator=(const FileWriteLock &) = delete;

private:
    int m_fd = -1;
};

// Borrows a statement owned by m_statements for one use. Two live Stmt objects with the same SQL
// would share one handle and disturb each other's bindings and position.
class Stmt {
public:
    explicit Stmt(sqlite3_stmt *s) : m_s(s) {}
    // The reset ends the read that an unfinished select holds open; clearing the bindings keeps
    // old values out of the next use.
    ~Stmt() { sqlite3_reset(m_s); sqlite3_clear_bindings(m_s); }
    Stmt &bind(int i, const QString &text)
    {
        const QByteArray u = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is gone when this method returns.
        sqlite3_bind_text(m_s, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, qint64 v)
    {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    // The storage class is kept with the value, and ReadValue later reports it as isText.
    Stmt &bindValue(int i, const QByteArray &v, bool asText)
    {
        if (asText)
            sqlite3_bind_text(m_s, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_blob(m_s, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return sqlite3_step(m_s); }
    sqlite3_stmt *get() const { return m_s; }
    QString text(int col) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_s, col)),
                                 sqlite3_column_bytes(m_s, col));
    }

private:
    sqlite3_stmt *m_s;
};

} // namespace

TFDSQLiteIniFileDB::TFDSQLiteIniFileDB(const QString &database, const QByteArray &key)
{
    // For ":memory:" m_path stays empty, which is what record, CommitTransaction and persist test
    // to leave the disk alone.
    const bool inMemory = database == QLatin1String(":memory:");
    if (!inMemory) {
        m_path = QFileInfo(database).absoluteFilePath();
        m_key = key;
    }
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE,
                        nullptr) != SQLITE_OK) {
        const std::string err = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error(err);
    }
    try {
        if (!inMemory) {
            // Stamped before it is read: a copy replacing it meanwhile shows
            // as a change at the next commit, never as none.
            m_lastStamp = stamp();
            QByteArray image;
            // A missing or zero-length file gives an empty image, that is, a new database.
            if (QFileInfo(m_path).exists() && QFileInfo(m_path).size() > 0)
                image = EncryptedFile::read(m_path, m_key);
            m_lastImage = image;
            loadImage(image);
        }
        // Keeps SQLite's temporary tables and indices in memory, so their contents are not written
        // to disk unencrypted.
        check(sqlite3_exec(m_db, "pragma temp_store = MEMORY;", nullptr, nullptr, nullptr), "pragma");
        // The commit also creates the file when it does not exist yet.
        inTransaction([this] { ExecScript(QString::fromLatin1(SchemaScript)); });
    } catch (...) {
        // The destructor does not run when the constructor throws, so statements and handle are
        // released here.
        for (auto &kv : m_statements)
            sqlite3_finalize(kv.second);
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

void TFDSQLiteIniFileDB::loadImage(const QByteArray &image)
{
    const auto size = static_cast<sqlite3_int64>(image.size());
    // One byte is requested for an empty image because sqlite3_malloc64(0) returns null, which
    // would look like a lack of memory.
    auto *buf = static_cast<unsigned char *>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size > 0 ? size : 1)));
    if (!buf)
        throw std::runtime_error("out of memory");
    if (size > 0)
        memcpy(buf, image.constData(), static_cast<size_t>(size));
    // SQLite takes over buf and frees it, also when this call fails. The resizeable flag lets the
    // database grow past the loaded size, which requires memory from sqlite3_malloc64.
    check(sqlite3_deserialize(m_db, "main", buf, size, size,
                              SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE),
          "deserialize");
}

void TFDSQLiteIniFileDB::finalizeStatements()
{
    for (auto &kv : m_statements)
        sqlite3_finalize(kv.second);
    m_statements.clear();
}

TFDSQLiteIniFileDB::FileStamp TFDSQLiteIniFileDB::stamp() const
{
    struct stat st {};
    // A file that can't be examined gets the default stamp.
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    // A save by rename normally brings a new inode, and the time is in nanoseconds: 5 s and 20 ns
    // become 5000000020.
    return {qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Call it after the transaction has begun, as StartTransaction empties the list. The closure runs
// later, inside the commit, so it must capture its arguments by value. Changes made during a
// replay are not recorded again.
void TFDSQLiteIniFileDB::record(std::function<void()> change)
{
    if (!m_path.isEmpty() && !m_replaying)
        m_changes.push_back(std::move(change));
}

TFDSQLiteIniFileDB::~TFDSQLiteIniFileDB()
{
    // Statements go first: sqlite3_close refuses a connection that still has some. Nothing is
    // saved here, so uncommitted changes are lost.
    for (auto &kv : m_statements)
        sqlite3_finalize(kv.second);
    sqlite3_close(m_db);
}

void TFDSQLiteIniFileDB::check(int rc, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return;
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(m_db));
}

// Compiles a text once and keeps the statement until finalizeStatements or the destructor. Callers
// wrap the result in Stmt and don't finalize it.
sqlite3_stmt *TFDSQLiteIniFileDB::prepare(const char *sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return it->second;
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr), sql);
    m_statements.emplace(sql, s);
    return s;
}

bool TFDSQLiteIniFileDB::InTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

// False means a transaction is already open and belongs to an outer caller, who is the one to
// commit it.
bool TFDSQLiteIniFileDB::StartTransaction()
{
    if (InTransaction())
        return false;
    check(sqlite3_exec(m_db, "begin transaction", nullptr, nullptr, nullptr), "begin transaction");
    m_changes.clear();
    // The counter runs for the life of the connection, so the commit compares it with this
    // starting value.
    m_changesAtBegin = sqlite3_total_changes64(m_db);
    return true;
}

void TFDSQLiteIniFileDB::CommitTransaction()
{
    if (!InTransaction())
        return;
    const bool changed = sqlite3_total_changes64(m_db) != m_changesAtBegin;
    // The commit in memory comes before the save; if persist then throws, it has itself put the
    // database back to the last image.
    check(sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr), "commit");
    // Opening a store that holds its tables already writes nothing, so a
    // second copy's start does not rewrite the first one's file.
    if (changed || (!m_path.isEmpty() && !QFileInfo::exists(m_path)))
        persist();
    m_changes.clear();
}

void TFDSQLiteIniFileDB::RollbackTransaction()
{
    if (InTransaction())
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    m_changes.clear();
}

void TFDSQLiteIniFileDB::persist()
{
    if (m_path.isEmpty())
        return;
    // Held to the end of the method, so no other copy that takes this lock can save between the
    // stamp check and the write.
    FileWriteLock lock(m_path);
    const FileStamp onDisk = stamp();
    if (!(onDisk == m_lastStamp)) {
        // Another copy wrote since this one last read: take what it wrote and
        // apply this transaction's changes over it.
        QByteArray theirs;
        if (onDisk.inode >= 0 && onDisk.size > 0)
            theirs = EncryptedFile::read(m_path, m_key);
        // A new stamp with the same contents needs no replay. If the file has vanished, theirs is
        // empty and the changes are applied to an empty database.
        if (theirs != m_lastImage) {
            // Set before the replay, so a failure from here on restores the other copy's state,
            // which is what the file holds.
            m_lastImage = theirs;
            m_lastStamp = onDisk;
            std::vector<std::function<void()>> changes;
            // Moved out first, so the list being walked is not the member that RollbackTransaction
            // clears.
            changes.swap(m_changes);
            // The cached statements were compiled against the database that is about to be
            // replaced.
            finalizeStatements();
            loadImage(theirs);
            m_replaying = true;
            try {
                ExecScript(QString::fromLatin1(SchemaScript));
                // The nested writers find this transaction open. Plain SQL is used here and for
                // the commit because CommitTransaction would lead back into persist.
                check(sqlite3_exec(m_db, "begin transaction", nullptr, nullptr, nullptr), "begin transaction");
                for (auto &change : changes)
                    change();
                check(sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr), "commit");
            } catch (...) {
                m_replaying = false;
                RollbackTransaction();
                restoreLastImage();
                throw;
            }
            m_replaying = false;
        }
    }
    sqlite3_int64 size = 0;
    unsigned char *data = sqlite3_serialize(m_db, "main", &size, 0);
    if (!data)
        throw std::runtime_error("Не удалось подготовить файл настроек к записи");
    const QByteArray image(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    sqlite3_free(data);
    try {
        EncryptedFile::write(m_path, m_key, image);
    } catch (...) {
        // The file still holds the previous state: bring the database back to it.
        restoreLastImage();
        throw;
    }
    m_lastImage = image;
    // Taken while the lock is still held, so it describes the file just written and not a later
    // one.
    m_lastStamp = stamp();
}

// Runs while another exception is being handled, so it ignores its own failures and lets the first
// error reach the caller.
void TFDSQLiteIniFileDB::restoreLastImage()
{
    finalizeStatements();
    const auto size = static_cast<sqlite3_int64>(m_lastImage.size());
    auto *buf = static_cast<unsigned char *>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size > 0 ? size : 1)));
    if (!buf)
        return;
    if (size > 0)
        memcpy(buf, m_lastImage.constData(), static_cast<size_t>(size));
    sqlite3_deserialize(m_db, "main", buf, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    // An empty image has no tables, so the schema is created again.
    sqlite3_exec(m_db, SchemaScript, nullptr, nullptr, nullptr);
}

void TFDSQLiteIniFileDB::ExecScript(const QString &script)
{
    const QByteArray sql = script.toUtf8();
    const char *tail = sql.constData();
    // Compiles a statement only after the one before it has run, which lets an index or trigger
    // refer to a table created earlier in the script.
    while (tail && *tail) {
        sqlite3_stmt *s = nullptr;
        const char *next = nullptr;
        check(sqlite3_prepare_v2(m_db, tail, -1, &s, &next), "script");
        // Trailing blanks or a comment compile to no statement.
        if (s) {
            // One step is enough for statements that return no rows. Finalizing before the check
            // keeps a throw from leaking the statement.
            const int rc = sqlite3_step(s);
            sqlite3_finalize(s);
            check(rc, "script");
        }
        tail = next;
    }
}

void TFDSQLiteIniFileDB::Clear()
{
    inTransaction([this] {
        record([this] { Clear(); });
        // Removing keys already drops their sections through the trigger; the second delete takes
        // sections that had no keys.
        ExecScript(QStringLiteral("delete from KEYS;delete from SECTIONS;"));
    });
}

// Returns -1 when there is no such section; ids that SQLite assigns itself start at 1.
qint64 TFDSQLiteIniFileDB::GetSectionID(const QString &section)
{
    Stmt q(prepare("select SECTION_ID from SECTIONS where SECTION_NAME = ?"));
    q.bind(1, section);
    const int rc = q.step();
    check(rc, "GetSectionID");
    return rc == SQLITE_ROW ? sqlite3_column_int64(q.get(), 0) : -1;
}

qint64 TFDSQLiteIniFileDB::AddSection(const QString &section)
{
    Stmt q(prepare("insert into SECTIONS(SECTION_NAME) values(?)"));
    q.bind(1, section);
    check(q.step(), "AddSection");
    return sqlite3_last_insert_rowid(m_db);
}

qint64 TFDSQLiteIniFileDB::GetKeyID(qint64 sectionId, const QString &ident)
{
    Stmt q(prepare("select KEY_ID from KEYS where SECTION_ID = ? and KEY_NAME = ?"));
    q.bind(1, sectionId).bind(2, ident);
    const int rc = q.step();
    check(rc, "GetKeyID");
    return rc == SQLITE_ROW ? sqlite3_column_int64(q.get(), 0) : -1;
}

// An unknown section makes the subquery null, which equals nothing, so it looks the same as a
// missing key. In both cases value and isText are left untouched.
bool TFDSQLiteIniFileDB::ReadValue(const QString &section, const QString &ident, QByteArray &value, bool &isText)
{
    Stmt q(prepare("select KEY_VALUE from KEYS where SECTION_ID = (select SECTION_ID from SECTIONS where "
                   "SECTION_NAME = ?) and KEY_NAME = ?"));
    q.bind(1, section).bind(2, ident);
    const int rc = q.step();
    check(rc, "ReadString");
    if (rc != SQLITE_ROW)
        return false;
    // The type is read before the value, because a conversion by a column call can make it
    // unreliable.
    isText = sqlite3_column_type(q.get(), 0) != SQLITE_BLOB;
    const void *p = sqlite3_column_blob(q.get(), 0);
    value = QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(q.get(), 0));
    return true;
}

// For a new key in a new section both lookups give -1, so a section and then a key are inserted;
// an existing key keeps its KEY_ID and has its value replaced. An empty value is stored as a
// value, not as a deletion.
void TFDSQLiteIniFileDB::WriteValue(const QString &section, const QString &ident, const QByteArray &value, bool asText)
{
    inTransaction([&] {
        record([this, section, ident, value, asText] { WriteValue(section, ident, value, asText); });
        qint64 sectionId = GetSectionID(section);
        if (sectionId < 0)
            sectionId = AddSection(section);
        if (sectionId < 0)
            return;
        const qint64 keyId = GetKeyID(sectionId, ident);
        if (keyId < 0) {
            Stmt q(prepare("insert into KEYS (SECTION_ID, KEY_NAME, KEY_VALUE) values(?, ?, ?)"));
            q.bind(1, sectionId).bind(2, ident).bindValue(3, value, asText);
            check(q.step(), "WriteString");
        } else {
            Stmt q(prepare("update KEYS set KEY_VALUE = ? where KEY_ID = ?"));
            q.bindValue(1, value, asText).bind(2, keyId);
            check(q.step(), "WriteString");
        }
    });
}

void TFDSQLiteIniFileDB::ReadSection(const QString &section, QStringList &idents)
{
    idents.clear();
    Stmt q(prepare("select KEY_NAME from KEYS where SECTION_ID = (select SECTION_ID from SECTIONS where "
                   "SECTION_NAME = ?)"));
    q.bind(1, section);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW)
        idents.append(q.text(0));
    check(rc, "ReadSection");
}

// An empty prefix lists all sections. By default "like" ignores the case of ASCII letters, so "fr"
// also finds "FR1".
void TFDSQLiteIniFileDB::ReadSections(const QString &prefix, QStringList &sections)
{
    sections.clear();
    Stmt q(prepare("select SECTION_NAME from SECTIONS where SECTION_NAME like ?"));
    q.bind(1, prefix + '%');
    int rc;
    while ((rc = q.step()) == SQLITE_ROW)
        sections.append(q.text(0));
    check(rc, "ReadSections");
}

void TFDSQLiteIniFileDB::ReadSectionValues(const QString &section, QStringList &lines)
{
    lines.clear();
    Stmt q(prepare("select KEY_NAME, KEY_VALUE from KEYS where SECTION_ID = (select SECTION_ID from SECTIONS "
                   "where SECTION_NAME = ?)"));
    q.bind(1, section);
    int rc;
    // The value follows the first added "=" unescaped: key Host with value a=b gives "Host=a=b".
    // Blobs are decoded as UTF-8 too.
    while ((rc = q.step()) == SQLITE_ROW)
        lines.append(q.text(0) + '=' + q.text(1));
    check(rc, "ReadSectionValues");
}

bool TFDSQLiteIniFileDB::SectionExists(const QString &section)
{
    return GetSectionID(section) >= 0;
}

bool TFDSQLiteIniFileDB::ValueExists(const QString &section, const QString &ident)
{
    const qint64 sectionId = GetSectionID(section);
    return sectionId >= 0 && GetKeyID(sectionId, ident) >= 0;
}

// The SECTIONS_AD trigger removes the keys; an unknown name deletes nothing and is no error.
void TFDSQLiteIniFileDB::EraseSection(const QString &section)
{
    inTransaction([&] {
        record([this, section] { EraseSection(section); });
        Stmt q(prepare("delete from SECTIONS where SECTION_NAME = ?"));
        q.bind(1, section);
        check(q.step(), "EraseSection");
    });
}

// Deleting the last key also removes the section, so SectionExists turns false.
void TFDSQLiteIniFileDB::DeleteKey(const QString &section, const QString &ident)
{
    inTransaction([&] {
        record([this, section, ident] { DeleteKey(section, ident); });
        Stmt q(prepare("delete from KEYS where SECTION_ID = (select SECTION_ID from SECTIONS where "
                       "SECTION_NAME = ?) and KEY_NAME = ?"));
        q.bind(1, section).bind(2, ident);
        check(q.step(), "DeleteKey");
    });
}

// Opens no transaction itself: the caller holds one, and its commit saves the change. A section
// left without keys disappears, so a section id looked up earlier may no longer be valid.
void TFDSQLiteIniFileDB::DeleteKeysLike(const QString &section, const QString &namePrefix)
{
    record([this, section, namePrefix] { DeleteKeysLike(section, namePrefix); });
    Stmt q(prepare("delete from KEYS where SECTION_ID = (select SECTION_ID from SECTIONS where "
                   "SECTION_NAME = ?) and KEY_NAME like ?"));
    q.bind(1, section).bind(2, namePrefix + '%');
    check(q.step(), "WriteStrings");
}

// Returns the values without their key names. The query sets no order, so callers can't rely on
// one.
QStringList TFDSQLiteIniFileDB::ReadValuesLike(const QString &section, const QString &namePrefix)
{
    QStringList out;
    Stmt q(prepare("select KEY_VALUE from KEYS where SECTION_ID = (select SECTION_ID from SECTIONS where "
                   "SECTION_NAME = ?) and KEY_NAME like ?"));
    q.bind(1, section).bind(2, namePrefix + '%');
    int rc;
    while ((rc = q.step()) == SQLITE_ROW)
        out.append(q.text(0));
    check(rc, "ReadStrings");
    return out;
}
