#pragma once

#include <QString>

namespace db {
class Connection;
template <class R>
class Table;
} // namespace db
class TCRPTDoc;

// CRPTDocs: the marking documents by the operator's ID. Codes are not stored.
const db::Table<TCRPTDoc> &CRPTDocsTable();

// The table and its five indexes on the named connection.
void CreateCRPTTables(const QString &connectionName);
void CreateCRPTTables(db::Connection &connection);
