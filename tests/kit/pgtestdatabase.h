#pragma once

#include "core/db/connectiondef.h"

#include <QString>

namespace kit {

// A fresh, empty UTF-8 database on the test server, dropped (with any
// session still on it) by the destructor.
class PgTestDatabase {
public:
    PgTestDatabase();   // raises when the server is missing or refuses
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase &) = delete;
    PgTestDatabase &operator=(const PgTestDatabase &) = delete;

    QString name() const { return m_name; }
    db::ConnectionDef def() const;

private:
    db::ConnectionDef m_server;
    QString m_name;
};

} // namespace kit
