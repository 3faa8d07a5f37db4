#pragma once

#include "core/settings/options.h"

#include <QColor>

// The stated red and green of the EDI screens in a shade that reads on the
// light or the dark look.
namespace ediui {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF008000;

inline QColor Readable(QRgb argb)
{
    const bool light = Options && Options->KassaClassicStyle();
    if (argb == Red)
        return light ? QColor(0xC0, 0x00, 0x00) : QColor(0xFF, 0x7B, 0x7B);
    if (argb == Green)
        return light ? QColor(0x00, 0x80, 0x00) : QColor(0x9A, 0xCD, 0x32);
    return QColor::fromRgba(argb);
}

} // namespace ediui
