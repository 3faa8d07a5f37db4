#include "core/ui/ownedwindows.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// Most nested first: a window's own windows go before it.
QList<QPointer<QWidget>> OwnedWindows(QWidget *owner)
{
    QList<QPointer<QWidget>> out;
    if (!owner)
        return out;
    const QList<QWidget *> all = owner->findChildren<QWidget *>();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isWindow())
            out << QPointer<QWidget>(*it);
    return out;
}

} // namespace

bool CloseOwnedWindows(QWidget *owner)
{
    bool closed = true;
    for (const QPointer<QWidget> &window : OwnedWindows(owner)) {
        if (!window || !window->isVisible())
            continue;
        if (!window->close() && window && window->isVisible())
            closed = false;
    }
    return closed;
}

void DeleteOwnedWindows(QWidget *owner)
{
    for (const QPointer<QWidget> &window : OwnedWindows(owner))
        if (window)
            delete window.data();
}
