#pragma once

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/dialect.h"
#include "kit/pgtestdatabase.h"
#include "kit/tempdir.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace db {
inline void PrintTo(Dialect d, std::ostream *os)
{
    *os << (d == Dialect::SQLite ? "SQLite" : "PostgreSQL");
}
} // namespace db

namespace kit {

// Runs each test once on SQLite and once on PostgreSQL:
//
//   class GoodsTest : public kit::DBFixture {};
//   TEST_P(GoodsTest, Saves) { conn().exec("..."); }
//   MIRVALT_DB_TEST_SUITE(GoodsTest);
//
// SQLite: files in a fresh temporary folder. PostgreSQL: a fresh database on
// the server of MIRVALT_TEST_PG, dropped afterwards; without the variable the
// test is skipped, or fails when the test command requires the servers.
// The named definitions "MIRVALT-EGAIS" ... "MIRVALT-EDI" (and "MIRVALT" on
// PostgreSQL) reach the test's databases, and a live Options gets itsPGSQL,
// BaseDir and the PostgreSQL fields of the run.
class DBFixture : public testing::TestWithParam<db::Dialect> {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Dialect dialect() const { return GetParam(); }
    bool isPostgres() const { return GetParam() == db::Dialect::PostgreSQL; }
    // The test's database ("MIRVALT-KASSA"): for more connections, e.g. on
    // other threads.
    const db::ConnectionDef &def() const { return m_def; }
    db::Connection &conn() { return *m_conn; }
    // The temporary folder of the test (SQLite files, other files).
    QString folder() const { return m_dir.path(); }

private:
    void registerDefinitions();
    void pointOptions();
    void restoreOptions();

    TempDir m_dir;
    std::unique_ptr<PgTestDatabase> m_pg;
    db::ConnectionDef m_def;
    std::unique_ptr<db::Connection> m_conn;
    struct SavedOptions;
    std::shared_ptr<SavedOptions> m_saved;
};

std::string dialectName(const testing::TestParamInfo<db::Dialect> &info);

// The text a refused write fails with (RefuseWrites).
inline constexpr const char *RefusedWriteText = "запись запрещена";

// Every insert, update and delete on the table fails from now on with
// RefusedWriteText, as a full disk or a lost right would make it fail: the
// data layer under a screen's save, delete or send, failing for real.
void RefuseWrites(db::Connection &connection, const QString &table);

} // namespace kit

#define MIRVALT_DB_TEST_SUITE(Fixture)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Dialects, Fixture,                                                          \
                             testing::Values(db::Dialect::SQLite, db::Dialect::PostgreSQL), kit::dialectName)
