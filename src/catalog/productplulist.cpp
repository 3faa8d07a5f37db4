/*
 * Manages the entries of a scales list by walking them one by one; uniqueness of PLU numbers is
 * tested by CheckPLU, not enforced when adding.
 */
#include "catalog/productplulist.h"

#include <QSet>

void TProductPLUList::Clear()
{
    Cod = 0;
    Name.clear();
    ShowInKassa = false;
    Order = 0;
    PLUList.clear();
}

bool TProductPLUList::CheckPLU() const
{
    QSet<int> seen;
    for (const auto &entry : PLUList) {
        if (seen.contains(entry->PLU))
            return false;
        seen.insert(entry->PLU);
    }
    return true;
}

int TProductPLUList::GetMaxPLU() const
{
    // An empty list gives 0.
    int result = 0;
    for (const auto &entry : PLUList)
        result = std::max(result, entry->PLU);
    return result;
}

bool TProductPLUList::isProductAdded(int Cod) const
{
    for (const auto &entry : PLUList)
        if (entry->Product.Cod == Cod)
            return true;
    return false;
}

TProductPLU *TProductPLUList::Add()
{
    PLUList.push_back(std::make_unique<TProductPLU>());
    // The entry lives on the heap, so this pointer survives later Adds, until Clear.
    return PLUList.back().get();
}
