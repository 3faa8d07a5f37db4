#pragma once

// What the goods catalogue's files (kassaspravform*.cpp) share.

#include "core/settings/options.h"

#include <QFont>

#include <algorithm>

namespace kassasprav {

inline bool lightStyle()
{
    return Options && Options->KassaClassicStyle();
}

inline QFont pixelFont(const QFont &base, int px, bool bold = false)
{
    QFont f = base;
    f.setPixelSize(std::max(px, 6));
    f.setBold(bold);
    return f;
}

} // namespace kassasprav
