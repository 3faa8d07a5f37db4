/*
 * Copies an inventory deeply, giving each row its own new TInventRow.
 */
#include "backoffice/invent.h"

void TInventRow::Assign(const TInventRow &aRow)
{
    Product.Assign(aRow.Product);
    Product.Cod = aRow.Product.Cod;
    Quantity = aRow.Quantity;
    RealQuantity = aRow.RealQuantity;
    Checked = aRow.Checked;
}

void TInvent::Assign(const TInvent &aInvent)
{
    // On self-assignment the loop would push into the vector it is walking, invalidating its
    // iterators.
    if (&aInvent == this)
        return;
    DocDate = aInvent.DocDate;
    Notes = aInvent.Notes;
    for (const auto &r : aInvent.Rows) {
        auto row = std::make_unique<TInventRow>();
        row->Assign(*r);
        Rows.push_back(std::move(row));
    }
}
