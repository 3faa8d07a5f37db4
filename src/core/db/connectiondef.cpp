/*
 * Builds the descriptions of SQLite and PostgreSQL databases that a connection is opened from;
 * nothing here connects. The factories set the dialect and the fields of that engine and leave the
 * rest at their defaults. postgresFromConnInfo lets libpq do the parsing and copies over the
 * options it knows by name, while withDatabase changes the database name in a copy, so the
 * original stays as it was.
 */
#include "core/db/connectiondef.h"

#include "core/db/error.h"

#include <libpq-fe.h>

namespace db {

ConnectionDef ConnectionDef::sqlite(const QString &file)
{
    ConnectionDef def;
    def.dialect = Dialect::SQLite;
    def.file = file;
    return def;
}

ConnectionDef ConnectionDef::sqliteImage(const QString &name, const QByteArray &image)
{
    ConnectionDef d = sqlite(name);
    d.image = image;
    return d;
}

ConnectionDef ConnectionDef::postgres(const QString &host, const QString &port, const QString &user,
                                      const QString &password, const QString &database)
{
    ConnectionDef def;
    def.dialect = Dialect::PostgreSQL;
    def.host = host;
    def.port = port;
    def.user = user;
    def.password = password;
    def.database = database;
    return def;
}

ConnectionDef ConnectionDef::postgresFromConnInfo(const QString &conninfo)
{
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    if (!opts) {
        // libpq's text names the fault, not the values.
        const QString text = err ? QString::fromUtf8(err).trimmed() : QString();
        // libpq allocated the text, so libpq must free it, and before the throw leaves the
        // function.
        PQfreemem(err);
        throw Error(QStringLiteral("Неверная строка подключения к PostgreSQL: ") + text);
    }
    ConnectionDef def;
    def.dialect = Dialect::PostgreSQL;
    for (PQconninfoOption *o = opts; o->keyword; ++o) {
        // Options the string does not mention have no value here and keep the defaults, e.g.
        // connectTimeoutSec stays 10.
        if (!o->val)
            continue;
        const QByteArray key(o->keyword);
        const QString val = QString::fromUtf8(o->val);
        if (key == "host" || key == "hostaddr")
            def.host = val;
        else if (key == "port")
            def.port = val;
        else if (key == "user")
            def.user = val;
        else if (key == "password")
            def.password = val;
        else if (key == "dbname")
            def.database = val;
        else if (key == "connect_timeout")
            def.connectTimeoutSec = val.toInt();
    }
    // The values were copied into QStrings above, so the array can go.
    PQconninfoFree(opts);
    return def;
}

ConnectionDef ConnectionDef::withDatabase(const QString &name) const
{
    ConnectionDef def = *this;
    def.database = name;
    return def;
}

QString ConnectionDef::displayName() const
{
    if (dialect == Dialect::SQLite)
        return file;
    return host + u':' + port + u'/' + database;
}

} // namespace db
