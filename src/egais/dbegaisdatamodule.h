#pragma once

#include <QString>

class TProduct;
namespace db {
class Connection;
}

// An alcohol product of the EGAIS reference (table EGAISProducts).
struct TEGAISProduct {
    QString AlcCod;
    QString FullName;
    QString ShortName;
    QString ProductVCode;
    QString Capacity;
    QString AlcVolume;
};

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

// The goods card from an EGAIS product: its codes and volumes, the kind from
// the kind code (beer for 261..270 and 500..520), the names when
// replaceNames, the alcohol codes cleared first when clearCodes.
void FillProductFromEGAIS(TProduct &aProduct, const TEGAISProduct &aEGAISProduct, bool clearCodes, bool replaceNames);
