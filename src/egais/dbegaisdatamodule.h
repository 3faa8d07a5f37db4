#pragma once

#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"

#include <QString>

class TProduct;
namespace db {
class Connection;
}

// The EGAIS database: for now only the look-up of one product by its alcohol
// code, the least the goods screens need; the rest comes with the EGAIS
// exchange. Reads through the register database's connection, where the
// EGAIS database is attached (SQLite) or beside it (PostgreSQL).
class TDBEGAISDataModule {
public:
    explicit TDBEGAISDataModule(db::Connection &connection) : m_connection(connection) {}
    bool LoadProduct(const QString &aAlcCode, TEGAISProduct &aProduct);

private:
    db::Connection &m_connection;
};
