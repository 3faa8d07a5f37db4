/*
 * Turns literal text into Currency amounts and builds receipt rows holding a product, price and
 * quantity, where -1 leaves the row without a tax system of its own.
 */
#pragma once

#include "catalog/checkrow.h"
#include "core/currency.h"
#include "kit/printers.h"

#include <QString>
#include <memory>

namespace fiscaltest {

inline Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

inline std::unique_ptr<TCheckRow> row(const char *price, double quantity, int8_t sno = -1)
{
    auto r = std::make_unique<TCheckRow>();
    r->Product.Cod = 1;
    r->Product.Weight = true;
    r->Product.SNO = sno;
    r->SetPrice(money(price));
    r->SetQuantity(quantity);
    return r;
}

} // namespace fiscaltest
