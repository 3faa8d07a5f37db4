/*
 * Turns the MIRVALT_TEST_PG environment variable into a connection definition; available() tells
 * beforehand whether maintenance() would throw for lack of it.
 */
#include "kit/pgserver.h"

#include "core/db/error.h"

#include <cstdlib>

namespace kit {

bool PgServer::available()
{
    const char *v = getenv("MIRVALT_TEST_PG");
    // A variable that is set but empty counts as missing.
    return v && *v;
}

QString PgServer::missingMessage()
{
    return QStringLiteral("MIRVALT_TEST_PG не задан: нет сервера PostgreSQL (его запускает tools/test.sh)");
}

db::ConnectionDef PgServer::maintenance()
{
    if (!available())
        throw db::Error(missingMessage());
    db::ConnectionDef def = db::ConnectionDef::postgresFromConnInfo(QString::fromUtf8(getenv("MIRVALT_TEST_PG")));
    def.createFunctions = false;
    return def;
}

} // namespace kit
