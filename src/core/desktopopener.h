#pragma once

#include <functional>

class QUrl;

// The desktop's handler of documents, folders and links. Core has no GUI of
// its own: the program block installs Qt's desktop services here, tests a
// double. Unset, nothing opens and every open reports failure.
using TDesktopOpener = std::function<bool(const QUrl &)>;

// Main thread only, like the handler it installs.
void SetDesktopOpener(TDesktopOpener opener);
// True when the handler took the address.
bool OpenWithDesktop(const QUrl &url);
