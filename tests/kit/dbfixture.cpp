/*
 * Gives each database test a store of its own, SQLite files or a fresh PostgreSQL database, and
 * points the shared connection definitions and the global Options at it. SetUp goes from the
 * database through definitions and options to the connection, each step using the one before.
 * TearDown closes the connection first and lets go of the database last. RefuseWrites uses
 * triggers to make a table's writes fail.
 */
#include "kit/dbfixture.h"

#include "core/db/connectiondefs.h"
#include "core/settings/options.h"
#include "kit/pgserver.h"

#include <QDir>
#include <exception>

namespace kit {

namespace {

// Paired with definitionFiles by index: entry 1 joins MIRVALT-KASSA to KassaDB.db. The loop is
// bounded by this array, so a name added here needs a file at the same place.
const char *const definitionNames[] = {"MIRVALT-EGAIS", "MIRVALT-KASSA", "MIRVALT-ARHIV", "MIRVALT-CRPT",
                                       "MIRVALT-EDI"};
const char *const definitionFiles[] = {"EgaisDB.db", "KassaDB.db", "ArhivDB.db", "MarkDB.db", "EDIDB.db"};

} // namespace

// Held by shared_ptr, which, unlike unique_ptr, can be destroyed where this type is only declared.
struct DBFixture::SavedOptions {
    bool itsPGSQL;
    QString baseDir, server, port, user, password, dbName;
};

void DBFixture::SetUp()
{
    if (isPostgres()) {
        if (!PgServer::available()) {
            // Both macros return from SetUp, so the test body does not run: the run fails if
            // servers are required and is skipped otherwise.
            if (serversRequired())
                FAIL() << PgServer::missingMessage().toStdString();
            GTEST_SKIP() << PgServer::missingMessage().toStdString();
        }
        try {
            m_pg = std::make_unique<PgTestDatabase>();
        } catch (const std::exception &e) {
            FAIL() << "Не удалось создать тестовую базу PostgreSQL: " << e.what();
        }
    }
    registerDefinitions();
    pointOptions();
    try {
        m_conn = std::make_unique<db::Connection>(m_def);
    } catch (const std::exception &e) {
        FAIL() << e.what();
    }
}

// GoogleTest also calls this after SetUp failed or skipped, so each step must cope with a
// connection, saved options or database that was never made.
void DBFixture::TearDown()
{
    // PostgreSQL refuses to drop a database that still has sessions, so the connection closes
    // before m_pg goes.
    m_conn.reset();
    restoreOptions();
    db::ConnectionDefs::instance().clear();
    m_pg.reset();
}

void DBFixture::registerDefinitions()
{
    db::ConnectionDefs &defs = db::ConnectionDefs::instance();
    defs.clear();
    for (size_t i = 0; i < std::size(definitionNames); ++i) {
        const QString name = QString::fromLatin1(definitionNames[i]);
        // On PostgreSQL all five names lead to the one test database; on SQLite each gets its own
        // file in the temporary folder.
        const db::ConnectionDef def =
            isPostgres() ? m_pg->def() : db::ConnectionDef::sqlite(QDir(folder()).filePath(definitionFiles[i]));
        defs.add(name, def);
    }
    if (isPostgres())
        defs.add(QStringLiteral("MIRVALT"), PgServer::maintenance());
    m_def = defs.get(QStringLiteral("MIRVALT-KASSA"));
}

void DBFixture::pointOptions()
{
    if (!Options)
        return;
    // The values are matched to the struct by position. Two swapped strings would still compile
    // and later be restored into the wrong fields.
    m_saved = std::make_shared<SavedOptions>(SavedOptions{Options->itsPGSQL, Options->BaseDir, Options->SQLServer,
                                                          Options->SQLPort, Options->SQLUser, Options->SQLPassword,
                                                          Options->SQLDBName});
    Options->itsPGSQL = isPostgres();
    Options->BaseDir = folder() + u'/';
    if (isPostgres()) {
        Options->SQLServer = m_def.host;
        Options->SQLPort = m_def.port;
        Options->SQLUser = m_def.user;
        Options->SQLPassword = m_def.password;
        Options->SQLDBName = m_def.database;
    }
}

void DBFixture::restoreOptions()
{
    // Nothing was saved if SetUp stopped before pointOptions or Options was null then.
    if (!m_saved || !Options)
        return;
    Options->itsPGSQL = m_saved->itsPGSQL;
    Options->BaseDir = m_saved->baseDir;
    Options->SQLServer = m_saved->server;
    Options->SQLPort = m_saved->port;
    Options->SQLUser = m_saved->user;
    Options->SQLPassword = m_saved->password;
    Options->SQLDBName = m_saved->dbName;
    m_saved.reset();
}

void RefuseWrites(db::Connection &connection, const QString &table)
{
    const QString text = QString::fromUtf8(RefusedWriteText);
    if (connection.isPostgres()) {
        // PostgreSQL triggers need a function; "or replace" lets a second table reuse it. The text
        // lands between single quotes, so it must hold no apostrophe.
        connection.execScript(QStringLiteral("create or replace function mv_refuse_write() returns trigger language plpgsql as "
                                             "$$ begin raise exception '%1'; end $$;")
                                  .arg(text));
        connection.exec(QStringLiteral("create trigger mv_refuse_%1 before insert or update or delete on %1 "
                                       "for each row execute function mv_refuse_write()")
                            .arg(table));
        return;
    }
    // An SQLite trigger takes a single event, hence three of them: a table goods gets
    // mv_refuse_goods_insert, mv_refuse_goods_update and mv_refuse_goods_delete.
    for (const char *op : {"insert", "update", "delete"})
        connection.exec(QStringLiteral("create trigger mv_refuse_%1_%2 before %2 on %1 begin select raise(abort, '%3'); end")
                            .arg(table, QLatin1String(op), text));
}

std::string dialectName(const testing::TestParamInfo<db::Dialect> &info)
{
    // Becomes the suffix of the test's name, as in Dialects/GoodsTest.Saves/SQLite, where only
    // letters, digits and underscores are allowed.
    return info.param == db::Dialect::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace kit
