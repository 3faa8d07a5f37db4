#pragma once

#include "core/db/dialect.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

// One table of the register database: its columns as created, the columns an
// upgrade adds one by one, and its one-column indexes.
struct TKassaTableDef {
    enum KeyKind { NoKey, SerialKey, IntegerKey };
    const char *Name;
    KeyKind Key;
    const char *Columns;                 // "Name type, ..."
    std::vector<const char *> Upgrade;   // "Name type"
    std::vector<std::pair<const char *, const char *>> Indexes;   // index, column
};

// The 26 tables in the order the script creates them.
const std::vector<TKassaTableDef> &KassaTableDefs();

// "create table if not exists T(\n  Cod ... primary key,\n  ...);" for the
// dialect: SERIAL keys and double precision for real on PostgreSQL.
QString KassaCreateTableSQL(const TKassaTableDef &table, db::Dialect dialect);

// Creates the missing tables and indexes of the register database on the
// connection and, while MAIN/LastVersionCod is not the build's, adds missing
// columns. Never raises: a table whose statement fails is logged (tag: the
// table's name) and the script goes on. On SQLite it also keeps the goods
// search index (ProductSearch).
void CreateKassaTables(db::Connection &connection);

// The sold-marks table of the marks archive: Marks on SQLite, MarksArhiv on
// PostgreSQL (where the EGAIS database owns Marks). Raises on failure.
void CreateMarksArhivTables(db::Connection &connection);
QString MarksArhivTableName(db::Dialect dialect);
