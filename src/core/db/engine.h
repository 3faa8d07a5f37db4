#pragma once

#include "core/db/dialect.h"
#include "core/db/durability.h"
#include "core/db/statement.h"

#include <QString>
#include <memory>

namespace db {

// One open session with an engine: the part of a connection that differs
// between SQLite and PostgreSQL. Statements keep their engine alive.
class Engine : public std::enable_shared_from_this<Engine> {
public:
    virtual ~Engine() = default;
    virtual Dialect dialect() const = 0;
    virtual std::unique_ptr<Statement> prepare(const QString &sql) = 0;
    // Several statements without parameters, one after the other.
    virtual void execScript(const QString &sql) = 0;
    virtual qint64 lastInsertId() = 0;
    // The engine's own view: a transaction is open (possibly failed).
    virtual bool inTransaction() = 0;
    // For the commits from the next transaction on; called outside one.
    // Engines whose commits are durable anyway ignore it.
    virtual void setDurability(Durability) {}
};

} // namespace db
