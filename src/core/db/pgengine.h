#pragma once

#include "core/db/connectiondef.h"
#include "core/db/engine.h"
#include "core/db/error.h"

#include <QByteArray>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace db {

// A libpq session in UTF-8 with the user function LowerCase present.
class PgEngine : public Engine {
public:
    explicit PgEngine(const ConnectionDef &def);
    ~PgEngine() override;

    Dialect dialect() const override { return Dialect::PostgreSQL; }
    std::unique_ptr<Statement> prepare(const QString &sql) override;
    void execScript(const QString &sql) override;
    qint64 lastInsertId() override;
    bool inTransaction() override;

    PGconn *handle() const { return m_conn; }
    QByteArray nextStatementName();

    // Raises the error of a result (or of the session when there is none)
    // and frees the result.
    [[noreturn]] void fail(PGresult *result, const QString &sql) const;
    // The same error as a value, for the row of a batch; frees the result.
    Error error(PGresult *result, const QString &sql, int batchRow = -1) const;
    // True when the result is an error; leaves it to the caller.
    static bool isError(PGresult *result);

private:
    void ensureFunctions();

    PGconn *m_conn = nullptr;
    quint64 m_statements = 0;
};

} // namespace db
