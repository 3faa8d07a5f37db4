#pragma once

#include "core/db/dialect.h"

#include <QString>

namespace db {

// How to reach one database: a SQLite file with the house parameters, or a
// PostgreSQL database. The password is kept here only to be handed to
// libpq; nothing prints a definition.
struct ConnectionDef {
    Dialect dialect = Dialect::SQLite;

    // SQLite: the file, created when missing (UTF-8, page size 4096, WAL,
    // synchronous FULL, normal locking).
    QString file;
    // How long a writer waits for a lock before it fails.
    int busyTimeoutMs = 10000;

    // PostgreSQL.
    QString host;
    QString port;
    QString user;
    QString password;
    QString database;
    int connectTimeoutSec = 10;
    // Create the user functions (LowerCase) in the database when missing;
    // off for a server's maintenance database.
    bool createFunctions = true;
    // Reads only: SQLite opened read-only, PostgreSQL sessions in read-only
    // transactions; a writing statement fails (report templates carry their
    // own SQL).
    bool readOnly = false;

    static ConnectionDef sqlite(const QString &file);
    static ConnectionDef postgres(const QString &host, const QString &port, const QString &user,
                                  const QString &password, const QString &database);
    // From a libpq connection string ("host=... port=... dbname=..."); raises
    // on a malformed one.
    static ConnectionDef postgresFromConnInfo(const QString &conninfo);

    ConnectionDef withDatabase(const QString &name) const;
    // "SQLite file" or "host:port/database": for messages, never a secret.
    QString displayName() const;
};

} // namespace db
