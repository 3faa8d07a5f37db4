#pragma once

#include "catalog/product.h"
#include "core/currency.h"

#include <memory>
#include <vector>

// One row of a stock document: a product copy, its quantity and prices.
class TRestDocRow {
public:
    TProduct Product;
    double Quantity = 0;
    Currency PriceZak;
    Currency PriceRoz;
};

// A stock document: so far only what label printing uses of it.
class TRestDoc {
public:
    bool Accepted = false;
    std::vector<std::unique_ptr<TRestDocRow>> Rows;
};
