/*
 * Checks the table of named connection definitions and the error texts of a failed connection.
 * Names resolve through one shared instance, and a PostgreSQL definition can also be parsed from a
 * connection string.
 */
#include "core/db/connection.h"
#include "core/db/connectiondefs.h"
#include "core/db/error.h"
#include "kit/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionDefs, NameRegisteredOnceAndLookedUp)
{
    db::ConnectionDefs &defs = db::ConnectionDefs::instance();
    // The instance is shared by the whole process, so it is emptied before and after; a leftover
    // name would make add throw.
    defs.clear();
    defs.add("MIRVALT-TEST", db::ConnectionDef::sqlite("/tmp/x.db"));
    EXPECT_THROW(defs.add("MIRVALT-TEST", db::ConnectionDef::sqlite("/tmp/y.db")), db::Error);
    // The refused second add must leave the first definition in place.
    EXPECT_EQ(defs.get("MIRVALT-TEST").file, "/tmp/x.db");
    try {
        db::Connection conn("MIRVALT-NONE");
        FAIL() << "an unknown name must raise";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.text().contains("MIRVALT-NONE"));
    }
    defs.clear();
}

TEST(PostgresConnection, FailureNamesTheServerNeverThePassword)
{
    // Port 1 on 127.0.0.1 refuses at once.
    const db::ConnectionDef def =
        db::ConnectionDef::postgres("127.0.0.1", "1", "kassir", "Секрет-42", "Mirvalt");
    try {
        db::Connection conn(def);
        FAIL() << "nothing listens on port 1";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.text().contains("127.0.0.1:1/Mirvalt")) << e.what();
        EXPECT_FALSE(e.text().contains("Секрет")) << e.what();
    }
    EXPECT_FALSE(def.displayName().contains("Секрет"));

    const db::ConnectionDef parsed =
        db::ConnectionDef::postgresFromConnInfo("host=127.0.0.1 port=5433 user=u password='p w' dbname=d");
    EXPECT_EQ(parsed.port, "5433");
    // The quotes group a value with a space and aren't part of it.
    EXPECT_EQ(parsed.password, "p w");
    EXPECT_EQ(parsed.database, "d");
    EXPECT_THROW(db::ConnectionDef::postgresFromConnInfo("host='unterminated"), db::Error);
}

} // namespace
