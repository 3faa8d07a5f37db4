#pragma once

#include "catalog/product.h"

// One goods entry of a scales PLU list; owns its card.
class TProductPLU {
public:
    int PLU = 0;
    TProduct Product;
};
