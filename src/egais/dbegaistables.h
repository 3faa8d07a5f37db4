#pragma once

#include "core/db/tabledef.h"

#include <vector>

namespace db {
class Connection;
}

// The EGAIS database's tables (dbegaistables.cpp), one column table each.

// The 19 tables in the order the creator handles them.
const std::vector<const db::TableDef *> &EGAISTables();
// The build code: while MAIN/LastVersionCod differs, the creator adds the
// upgrade columns.
inline constexpr int EGAISVersionCod = 206;

// Creates what is missing on the connection: each table, then (while the
// stored version code is not the build's) its upgrade columns one by one,
// each failure ignored, then its indexes. A failing table is logged (tag
// "CreateEGAISTables") and the next one follows; nothing reaches the caller.
void CreateEGAISTables(db::Connection &connection);
