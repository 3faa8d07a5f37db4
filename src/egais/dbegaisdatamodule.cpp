#include "egais/dbegaisdatamodule.h"

#include "catalog/product.h"
#include "core/db/connection.h"
#include "core/db/query.h"

bool TDBEGAISDataModule::LoadProduct(const QString &aAlcCode, TEGAISProduct &aProduct)
{
    const QString table = m_connection.isPostgres() ? QStringLiteral("EGAISProducts") : QStringLiteral("EGAIS.EGAISProducts");
    db::Query q(m_connection, QStringLiteral("select Cod, AlcCod, FullName, ShortName, ProductVCode, Capacity, AlcVolume from ") +
                                  table + QStringLiteral(" where AlcCod = :AlcCod"));
    q.bind("AlcCod", aAlcCode);
    if (!q.next())
        return false;
    aProduct.Cod = q["Cod"].toInt();
    aProduct.AlcCod = q["AlcCod"].toString();
    aProduct.FullName = q["FullName"].toString();
    aProduct.ShortName = q["ShortName"].toString();
    aProduct.ProductVCode = q["ProductVCode"].toString();
    aProduct.Capacity = q["Capacity"].toString();
    aProduct.AlcVolume = q["AlcVolume"].toString();
    return true;
}
