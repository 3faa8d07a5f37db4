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
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        // Screens only: a combo box's list, a menu or a tool tip is a window
        // its control owns and frees itself.
        const Qt::WindowType type = (*it)->windowType();
        if ((*it)->isWindow() && (type == Qt::Window || type == Qt::Dialog))
            out << QPointer<QWidget>(*it);
    }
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
