#pragma once

#include <QApplication>
#include <QWidget>

namespace kit {

// The first shown top-level window of the type (a screen the code under test
// opened on its own), or none.
template <class T>
T *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace kit
