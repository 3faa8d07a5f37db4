/*
 * Declares the SQLite form of Statement, which owns a compiled statement and the bytes bound to
 * it.
 */
#pragma once

#include "core/db/statement.h"

#include <QByteArray>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace db {

class SqliteEngine;

class SqliteStatement : public Statement {
public:
    SqliteStatement(std::shared_ptr<SqliteEngine> engine, const QString &sql);
    ~SqliteStatement() override;

    void bind(int index, const Value &value) override;
    void clearBindings() override;
    bool next() override;
    qint64 exec() override;
    void reset() override;
    int columnCount() override;
    QString columnName(int column) override;
    Value value(int column) override;
    bool isNull(int column) override;

protected:
    int preparedVersion() override;

private:
    // Idle is ready to run, Row has a current row, and Done stays finished until reset().
    enum class State { Idle, Row, Done };
    [[noreturn]] void fail();

    // Shared ownership keeps the engine alive until the destructor has finalized m_stmt.
    std::shared_ptr<SqliteEngine> m_engine;
    sqlite3_stmt *m_stmt = nullptr;
    State m_state = State::Idle;
    std::vector<QByteArray> m_text;   // UTF-8 of bound text, alive until rebound
};

} // namespace db
