#pragma once

#include "core/currency.h"

#include <QString>

// What a count or a price typed into a shop's field can mean. A barcode that
// lands in such a field (a scanner typing into it) is far beyond either, and
// is refused with a message rather than stored as trillions.
namespace ValueLimits {

inline constexpr double MaxQuantity = 99999.999;
inline constexpr Currency MaxPrice = Currency::fromRaw(99999999900);   // 9,999,999.99

inline QString QuantityTooLarge()
{
    return QStringLiteral("Количество не может быть больше 99999.999");
}
inline QString PriceTooLarge()
{
    return QStringLiteral("Цена не может быть больше 9999999.99");
}

} // namespace ValueLimits
