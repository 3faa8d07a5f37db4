#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The connection and SQL of the settings store. The database lives in memory
// as an SQLite image; every committed change is sealed into the file at once
// (see EncryptedFile), so the file on disk is never plain and never half
// written. ":memory:" keeps it in memory only.
// Two copies of the program may share one file: a commit takes the file's
// lock, and when another copy wrote since, this copy's changes of the
// transaction are applied over what that copy wrote instead of replacing it.
class TFDSQLiteIniFileDB {
public:
    // key: 32 bytes (ignored for ":memory:"). Throws std::runtime_error.
    TFDSQLiteIniFileDB(const QString &database, const QByteArray &key);
    ~TFDSQLiteIniFileDB();
    TFDSQLiteIniFileDB(const TFDSQLiteIniFileDB &) = delete;
    TFDSQLiteIniFileDB &operator=(const TFDSQLiteIniFileDB &) = delete;

    void Clear();

    bool StartTransaction();       // true when this call opened one
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const;
    void ExecScript(const QString &script);
    // Runs fn inside the caller's transaction, or one of its own that it
    // commits, or rolls back when fn throws.
    template <typename Fn> void inTransaction(Fn fn)
    {
        const bool own = StartTransaction();
        try {
            fn();
            if (own)
                CommitTransaction();
        } catch (...) {
            if (own)
                RollbackTransaction();
            throw;
        }
    }

    qint64 GetSectionID(const QString &section);
    qint64 AddSection(const QString &section);
    qint64 GetKeyID(qint64 sectionId, const QString &ident);

    bool ReadValue(const QString &section, const QString &ident, QByteArray &value, bool &isText);
    void WriteValue(const QString &section, const QString &ident, const QByteArray &value, bool asText);
    void ReadSection(const QString &section, QStringList &idents);
    void ReadSections(const QString &prefix, QStringList &sections);   // LIKE prefix%
    void ReadSectionValues(const QString &section, QStringList &lines);
    bool SectionExists(const QString &section);
    bool ValueExists(const QString &section, const QString &ident);
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);
    void DeleteKeysLike(const QString &section, const QString &namePrefix);
    QStringList ReadValuesLike(const QString &section, const QString &namePrefix);

    sqlite3 *handle() const { return m_db; }   // tests install failing triggers through it

private:
    sqlite3_stmt *prepare(const char *sql);
    void check(int rc, const char *what);
    void persist();
    void restoreLastImage();
    void loadImage(const QByteArray &image);
    void finalizeStatements();
    // Kept for the transaction, to be applied again over another copy's image.
    void record(std::function<void()> change);
    struct FileStamp {
        qint64 inode = -1, size = -1, mtimeNs = -1;
        bool operator==(const FileStamp &o) const = default;
    };
    FileStamp stamp() const;

    sqlite3 *m_db = nullptr;
    QString m_path;               // empty for ":memory:"
    QByteArray m_key;
    QByteArray m_lastImage;       // what the file holds, to undo a failed seal
    FileStamp m_lastStamp;        // the file as this copy last read or wrote it
    std::vector<std::function<void()>> m_changes;   // of the open transaction
    bool m_replaying = false;
    qint64 m_changesAtBegin = 0;
    std::map<std::string, sqlite3_stmt *> m_statements;
};
