#pragma once

#include "core/ui/texttone.h"

#include <QColor>

// The stated red and green of the EDI screens in the shade of their tone for
// the present style.
namespace ediui {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF008000;

inline QColor Readable(QRgb argb)
{
    if (argb == Red)
        return TextToneColour(TTextTone::Refusal);
    if (argb == Green)
        return TextToneColour(TTextTone::Success);
    return QColor::fromRgba(argb);
}

} // namespace ediui
