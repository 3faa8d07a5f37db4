#pragma once

#include "core/db/connectiondef.h"
#include "core/db/engine.h"

#include <memory>

struct sqlite3;

namespace db {

class WalCheckpointer;

// A SQLite file opened with the house parameters and the user functions.
class SqliteEngine : public Engine {
public:
    explicit SqliteEngine(const ConnectionDef &def);
    ~SqliteEngine() override;

    Dialect dialect() const override { return Dialect::SQLite; }
    std::unique_ptr<Statement> prepare(const QString &sql) override;
    void execScript(const QString &sql) override;
    qint64 lastInsertId() override;
    bool inTransaction() override;
    void setDurability(Durability durability) override;

    // Online backup of the main database into a new file (replaced when it
    // exists); other connections may go on reading and writing meanwhile.
    void backupTo(const QString &file);

    sqlite3 *handle() const { return m_db; }
    // Checkpoints the WAL thread has made (for tests).
    int walCheckpoints() const;
    bool readOnly() const { return m_readOnly; }
    [[noreturn]] void fail(const QString &sql) const;   // raises the last error

    // The Unicode lower case used by the SQL function LowerCase.
    static QString lowerCase(const QString &text);
    // SearchPairs(x): the characters of x with PairMark between each two, so
    // that a trigram index finds every two adjacent characters as one term.
    static constexpr char16_t PairMark = 0x1f;
    static QString searchPairs(const QString &text);

private:
    void registerFunctions();

    void openImage(const ConnectionDef &def);
    static int walCommitted(void *engine, sqlite3 *db, const char *name, int pages);


    sqlite3 *m_db = nullptr;
    QString m_file;
    int m_busyTimeoutMs;
    bool m_readOnly = false;
    bool m_image = false;
    Durability m_durability = Durability::PowerCut;
    std::unique_ptr<WalCheckpointer> m_checkpointer;   // made at the first full WAL
};

} // namespace db
