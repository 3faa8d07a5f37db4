#pragma once

#include "core/db/connectiondef.h"

#include <QString>

namespace kit {

// The PostgreSQL server of the test run: MIRVALT_TEST_PG holds the libpq
// connection string of its maintenance database (tools/test.sh sets it).
class PgServer {
public:
    static bool available();
    // Why a PostgreSQL test does not run.
    static QString missingMessage();
    // Raises when the variable is missing or malformed.
    static db::ConnectionDef maintenance();
};

} // namespace kit
