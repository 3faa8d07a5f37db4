/*
 * Steps through a list's rows with one db::Query that lives from Open to Close. Open binds the
 * stored parameters and fetches the first row at once, so Eof is known before any Next. Changing
 * the connection or the SQL closes the cursor; a changed parameter only counts from the next Open.
 */
#include "core/db/listquery.h"

#include "core/db/connection.h"
#include "core/db/query.h"

#include <stdexcept>

TListQuery::TListQuery() = default;
TListQuery::~TListQuery() = default;

void TListQuery::SetConnection(db::Connection *connection)
{
    Close();
    m_connection = connection;
}

void TListQuery::SetSQL(const QString &sql)
{
    Close();
    m_sql = sql;
}

void TListQuery::SetParam(const QString &name, const db::Value &value)
{
    for (auto &param : m_params)
        if (param.first == name) {
            param.second = value;
            return;
        }
    m_params.emplace_back(name, value);
}

void TListQuery::Open()
{
    Close();
    if (!m_connection || m_sql.trimmed().isEmpty())
        return;
    auto query = std::make_unique<db::Query>(*m_connection, m_sql);
    for (const auto &param : m_params)
        query->bind(param.first, param.second);
    // m_query is set only after this, so a failing statement leaves the list closed.
    m_onRow = query->next();
    m_query = std::move(query);
}

void TListQuery::Close()
{
    m_query.reset();
    m_onRow = false;
    m_recNo = 0;
}

void TListQuery::Next()
{
    if (!m_onRow)
        return;
    m_onRow = m_query->next();
    ++m_recNo;
}

db::Field TListQuery::FieldByName(QAnyStringView name) const
{
    if (!m_query || !m_onRow)
        throw std::runtime_error("Нет текущей строки запроса списка");
    return m_query->field(name);
}
