#pragma once

#include "catalog/card.h"
#include "catalog/check.h"
#include "catalog/contragent.h"
#include "catalog/product.h"
#include "catalog/user.h"
#include "core/db/dialect.h"
#include "core/db/table.h"

#include <QString>
#include <vector>

namespace db {
class Connection;
}

// The register database's tables, each one column table (kassatables.cpp).

// The columns of Products a group reads (LoadQueryGroup).
enum : unsigned { ProductGroupColumns = 1 };

// The 26 tables in the order the script creates them.
const std::vector<const db::TableDef *> &KassaTables();

const db::Table<TProduct> &ProductsTable();
const db::TableDef &BarcodesTable();           // Cod, child rows of ProductCod
const db::TableDef &ProductsAlcCodesTable();   // AlcCode, child rows of ProductCod
const db::TableDef &ProductsPricesTable();     // PriceCod and Price, child rows of ProductCod
const db::Table<TCard> &CardsTable();
const db::Table<TCardType> &CardTypesTable();
const db::Table<TUser> &UsersTable();
const db::Table<TContragent> &ContragentsTable();
const db::TableDef &ProductPLUListTypesTable();   // Cod, Name, OrderNum, ShowInKassa
const db::TableDef &ProductPLUListsTable();       // PLU and ProductCod, child rows of ProductPLUListTypeCod
const db::Table<TCheck> &CheckDataTable();         // the receipt header
const db::Table<TCheckRow> &CheckRowsTable();      // CheckCod bound by the save
const db::TableDef &CheckPayTypesTable();
// The back office's stock tables.
const db::TableDef &KassaRestsTable();
const db::TableDef &KassaInventTable();
const db::TableDef &KassaInventRowsTable();
const db::TableDef &KassaInventMarksTable();
const db::TableDef &RestDocsTable();
const db::TableDef &RestDocRowsTable();
const db::TableDef &RestsChangesTable();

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
