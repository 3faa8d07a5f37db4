/*
 * Keeps one process-wide handler and calls it only when it is set and the address is valid.
 */
#include "core/desktopopener.h"

#include <QUrl>

namespace {

TDesktopOpener &opener()
{
    static TDesktopOpener instance;
    return instance;
}

} // namespace

void SetDesktopOpener(TDesktopOpener opener_)
{
    opener() = std::move(opener_);
}

bool OpenWithDesktop(const QUrl &url)
{
    return opener() && url.isValid() && opener()(url);
}
