#pragma once

#include "core/desktopopener.h"

#include <QList>
#include <QUrl>

namespace kit {

// Stands in for the desktop's handler while it lives: records what it was
// asked to open and answers as told; the handler is unset again afterwards.
class DesktopOpenerDouble {
public:
    explicit DesktopOpenerDouble(bool opens = true) : opens(opens)
    {
        SetDesktopOpener([this](const QUrl &url) {
            opened << url;
            return this->opens;
        });
    }
    ~DesktopOpenerDouble() { SetDesktopOpener(nullptr); }
    DesktopOpenerDouble(const DesktopOpenerDouble &) = delete;
    DesktopOpenerDouble &operator=(const DesktopOpenerDouble &) = delete;

    bool opens;
    QList<QUrl> opened;
};

} // namespace kit
