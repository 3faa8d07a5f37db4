/*
 * Answers the catalogue's questions about EGAIS goods and rests from the databases and options,
 * and holds the process-wide choice of which object answers. Callers go through
 * CatalogEGAISReference, which returns the object set last or, without one, a built-in base.
 */
#include "catalog/ui/catalogegaisreference.h"

#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisproduct.h"

namespace {

TCatalogEGAISReference *g_reference = nullptr;

} // namespace

void TCatalogEGAISReference::ProductsOnRests(std::vector<std::unique_ptr<TEGAISProduct>> &)
{
    // The rests come with the EGAIS data module.
}

bool TCatalogEGAISReference::LoadProduct(const QString &AlcCode, TEGAISProduct &Product)
{
    // A data module is opened for this one call and destroyed on return.
    TDBEGAISDataModule egais;
    egais.ConnectDB(false);
    return egais.LoadProduct(AlcCode, Product);
}

QString TCatalogEGAISReference::FSRARID()
{
    return Options->FSRARID();
}

QDateTime TCatalogEGAISReference::RestsDate()
{
    return Options->GetRestsDate(FSRARID(), 2);
}

double TCatalogEGAISReference::ProductRest(const QString &AlcCode)
{
    // 0 stands both for no database and for no matching rests; coalesce turns the null sum of no
    // rows into 0.0.
    if (!DBKassaDataModule)
        return 0;
    db::Query q(DBKassaDataModule->KassaDatabase,
                QStringLiteral("select coalesce(sum(Rests.Quantity), 0.0) from Rests join EGAISProducts on "
                               "EGAISProducts.Cod = Rests.ProductCod where EGAISProducts.AlcCod = :AlcCod and "
                               "Rests.FSRARID = :FSRARID and Rests.RestsDate = :RestsDate"));
    q.bind("AlcCod", AlcCode).bind("FSRARID", FSRARID()).bind("RestsDate", RestsDate());
    return q.scalar().toDouble();
}

bool TCatalogEGAISReference::PickProduct(QWidget *, TEGAISProduct &, bool)
{
    // The EGAIS reference screen brings the picker.
    return false;
}

// The pointer is not owned: its object must outlive its use here, and null brings the base back.
void SetCatalogEGAISReference(TCatalogEGAISReference *reference)
{
    g_reference = reference;
}

TCatalogEGAISReference &CatalogEGAISReference()
{
    static TCatalogEGAISReference base;
    return g_reference ? *g_reference : base;
}
