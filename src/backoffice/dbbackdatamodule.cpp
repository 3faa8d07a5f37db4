#include "backoffice/dbbackdatamodule.h"

#include "catalog/check.h"
#include "core/settings/options.h"

double TDBBackDataModule::GetProductRest(int ProductCod) const
{
    return m_rests.value(ProductCod, 0.0);
}

void TDBBackDataModule::SaveRestsChange(const QDateTime &aDate, const TCheck &aCheck)
{
    ++m_calls;
    std::vector<TRestsChange> moves;
    if (aCheck.CheckType == ctSale || aCheck.CheckType == ctReturn)
        for (const auto &r : aCheck.Rows) {
            const TProduct &p = r->Product;
            if (r->Deleted || p.Cod < 1 || p.DontCheckRests
                || !Options->isProductTypeRestsControl(int(p.ProductType()), !p.ExchangeCod.isEmpty()))
                continue;
            moves.push_back({p.Cod, aDate, aCheck.CheckType == ctSale ? -r->Quantity() : r->Quantity()});
        }
    m_changes[aCheck.Cod] = std::move(moves);
}
