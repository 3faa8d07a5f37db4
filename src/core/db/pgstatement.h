#pragma once

#include "core/db/statement.h"

#include <QByteArray>
#include <memory>
#include <vector>

typedef struct pg_result PGresult;

namespace db {

class PgEngine;

// A server-side prepared statement; rows come all at once with the result.
class PgStatement : public Statement {
public:
    PgStatement(std::shared_ptr<PgEngine> engine, const QString &sql);
    ~PgStatement() override;

    void bind(int index, const Value &value) override;
    void clearBindings() override;
    bool next() override;
    qint64 exec() override;
    void reset() override;
    // In libpq's pipeline mode: the rows go out without waiting for each
    // answer.
    void execBatch(const Batch &rows, const std::vector<int> &index) override;
    int columnCount() override;
    QString columnName(int column) override;
    Value value(int column) override;
    bool isNull(int column) override;

protected:
    int preparedVersion() override { return m_prepared; }

private:
    void prepareOnServer();
    void run();

    std::shared_ptr<PgEngine> m_engine;
    QByteArray m_name;
    PGresult *m_result = nullptr;
    int m_row = -1;
    int m_prepared = 0;
    std::vector<QByteArray> m_values;
    std::vector<char> m_null;
    std::vector<int> m_formats;
};

} // namespace db
