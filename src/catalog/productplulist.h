#pragma once

#include "catalog/productplu.h"

#include <QString>
#include <memory>
#include <vector>

// A scales PLU list with its entries (owned).
class TProductPLUList {
public:
    void Clear();
    // No two entries share a PLU.
    bool CheckPLU() const;
    int GetMaxPLU() const;
    bool isProductAdded(int Cod) const;
    TProductPLU *Add();

    int Cod = 0;
    QString Name;
    bool ShowInKassa = false;
    int Order = 0;
    std::vector<std::unique_ptr<TProductPLU>> PLUList;
};
