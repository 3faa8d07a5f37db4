#pragma once

#include "core/db/table.h"
#include "edi/edidocs.h"

#include <vector>

namespace db {
class Connection;
}

// The EDI database's tables (editables.cpp), one column table each.

// The build code: while MAIN/LastVersionCod differs, the creator adds the
// columns later layouts brought (DocStatusName, EDIOperator, UnLoadPoint).
inline constexpr int EDIVersionCod = 206;

const db::Table<TEDIPacket> &EDIPacketsTable();
const db::Table<TEDIDoc> &EDIDocsTable();   // INN and PacketID bound by the save
const db::TableDef &EDITTNTable();
const db::TableDef &EDITTNRowsTable();
const db::TableDef &EDITTNMarksTable();

// The five tables in the order they are created.
const std::vector<const db::TableDef *> &EDITables();

// Creates what is missing on the connection, each table guarded on its own:
// a failing one is logged (tag "CreateEDITables") and the next follows.
void CreateEDITables(db::Connection &connection);
