#pragma once

#include "core/db/field.h"
#include "core/db/value.h"

#include <QAnyStringView>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Query;
} // namespace db

// The query behind a list form: a cursor over the rows of one statement that
// is read as far as the list needs. Open runs it and stands on the first row;
// Next moves on; Eof after the last row.
class TListQuery {
public:
    TListQuery();
    ~TListQuery();
    TListQuery(const TListQuery &) = delete;
    TListQuery &operator=(const TListQuery &) = delete;

    void SetConnection(db::Connection *connection);
    db::Connection *Connection() const { return m_connection; }
    void SetSQL(const QString &sql);
    const QString &SQL() const { return m_sql; }
    // Values bound on every Open.
    void SetParam(const QString &name, const db::Value &value);
    void ClearParams() { m_params.clear(); }

    // Without a connection or SQL the query opens empty.
    void Open();
    void Close();
    bool Active() const { return m_query != nullptr; }
    bool Eof() const { return !m_onRow; }
    void Next();
    // Rows passed so far: 0 on the first row.
    int RecNo() const { return m_recNo; }

    // A column of the current row; raises for an unknown column.
    db::Field FieldByName(QAnyStringView name) const;

private:
    db::Connection *m_connection = nullptr;
    QString m_sql;
    std::vector<std::pair<QString, db::Value>> m_params;
    std::unique_ptr<db::Query> m_query;
    bool m_onRow = false;
    int m_recNo = 0;
};
