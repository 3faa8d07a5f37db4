#pragma once

#include "core/db/durability.h"

namespace db {

class Connection;

// Open work (the rows of a sale not yet paid) is committed inside this scope:
// each commit is kept through a crash of the program without waiting for the
// disk (the connection's openWorkDurability). What must also survive a power
// cut (a print intent, a closed receipt, the shift's numbers) is committed
// outside, with the full sync that makes the open work before it durable too.
// Opened inside a transaction it changes nothing: the outer level decides.
class OpenWorkScope {
public:
    explicit OpenWorkScope(Connection &connection);
    ~OpenWorkScope();
    OpenWorkScope(const OpenWorkScope &) = delete;
    OpenWorkScope &operator=(const OpenWorkScope &) = delete;

private:
    Connection &m_connection;
    bool m_set = false;
    Durability m_previous = Durability::PowerCut;
};

} // namespace db
