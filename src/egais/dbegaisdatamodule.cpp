#include "egais/dbegaisdatamodule.h"

#include "catalog/product.h"
#include "core/db/connection.h"
#include "core/db/query.h"

bool TDBEGAISDataModule::LoadProduct(const QString &aAlcCode, TEGAISProduct &aProduct)
{
    const QString table = m_connection.isPostgres() ? QStringLiteral("EGAISProducts") : QStringLiteral("EGAIS.EGAISProducts");
    db::Query q(m_connection, QStringLiteral("select AlcCod, FullName, ShortName, ProductVCode, Capacity, AlcVolume from ") +
                                  table + QStringLiteral(" where AlcCod = :AlcCod"));
    q.bind("AlcCod", aAlcCode);
    if (!q.next())
        return false;
    aProduct.AlcCod = q["AlcCod"].toString();
    aProduct.FullName = q["FullName"].toString();
    aProduct.ShortName = q["ShortName"].toString();
    aProduct.ProductVCode = q["ProductVCode"].toString();
    aProduct.Capacity = q["Capacity"].toString();
    aProduct.AlcVolume = q["AlcVolume"].toString();
    return true;
}

void FillProductFromEGAIS(TProduct &aProduct, const TEGAISProduct &aEGAISProduct, bool clearCodes, bool replaceNames)
{
    if (clearCodes)
        aProduct.AlcCodes.clear();
    aProduct.AddAlcCode(aEGAISProduct.AlcCod);
    aProduct.ProductVCode = aEGAISProduct.ProductVCode;
    aProduct.Capacity = aEGAISProduct.Capacity;
    aProduct.AlcVolume = aEGAISProduct.AlcVolume;
    if (replaceNames) {
        aProduct.ShortName = aEGAISProduct.ShortName.isEmpty() ? aEGAISProduct.FullName : aEGAISProduct.ShortName;
        aProduct.FullName = aEGAISProduct.FullName;
    }
    const int kind = aEGAISProduct.ProductVCode.toInt();
    const bool beer = (kind >= 261 && kind <= 270) || (kind >= 500 && kind <= 520);
    aProduct.SetProductType(beer ? ptBeer : ptAlcohol);
}
