#pragma once

#include "core/currency.h"

#include <cmath>
#include <limits>

// The rounding rules of receipt sums. Intermediate values are 80-bit: with a
// double, ties such as 1.005 or 0.145 fall on the wrong side.
namespace ReceiptMath {

using Ext = long double;
static_assert(std::numeric_limits<Ext>::digits == 64, "receipt arithmetic needs the 80-bit extended type");

// R2: two decimals, half away from zero.
inline Ext R2(Ext x)
{
    return std::trunc(x / 0.01L + (x < 0 ? -0.5L : 0.5L)) * 0.01L;
}

// R3: three decimals, half away from zero.
inline Ext R3(Ext x)
{
    return std::trunc(x / 0.001L + (x < 0 ? -0.5L : 0.5L)) * 0.001L;
}

// C: to money, nearest ten-thousandth, ties to even.
inline Currency C(Ext x)
{
    return Currency::fromExtended(x);
}

inline Ext X(Currency c)
{
    return c.toExtended();
}

} // namespace ReceiptMath
