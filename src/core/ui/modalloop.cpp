/*
 * Turns an ordinary window into a blocking call by running a local event loop until the window
 * hides or is destroyed. One event filter on the window ends the loop, another on its owner
 * postpones the owner's deletion until the loop is over. Both live on the stack of the call, so
 * their lifetime marks the modal period.
 */
#include "core/ui/modalloop.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

class HideWatcher : public QObject {
public:
    HideWatcher(QWidget *window, QEventLoop *loop) : m_loop(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *m_loop;
};

// The window that opened a modal one is not freed under it: closed while the
// modal loop runs (a deferred delete would be done inside that loop), it goes
// once the loop has returned into the handler that opened the modal window.
class OwnerHold : public QObject {
public:
    explicit OwnerHold(QWidget *window)
    {
        QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        // An owner already held by an outer modal call has the attribute off, so a nested call
        // holds nothing and the outer one restores it.
        if (!owner || !owner->testAttribute(Qt::WA_DeleteOnClose))
            return;
        m_owner = owner;
        owner->setAttribute(Qt::WA_DeleteOnClose, false);
        owner->installEventFilter(this);
    }
    ~OwnerHold() override
    {
        if (!m_owner)
            return;
        m_owner->removeEventFilter(this);
        m_owner->setAttribute(Qt::WA_DeleteOnClose, true);
        // An owner shown again since its close is kept.
        if (m_closed && m_owner->isHidden())
            m_owner->deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_owner) {
            if (event->type() == QEvent::Close)
                m_closing = true;
            else if (event->type() == QEvent::Hide && m_closing)
                m_closed = true;
            else if (event->type() == QEvent::Show)
                m_closing = m_closed = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_owner;
    bool m_closing = false;
    bool m_closed = false;
};

} // namespace

void RunModal(QWidget *window)
{
    if (!window)
        return;
    QPointer<QWidget> guard(window);
    OwnerHold hold(window);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // show() can run handlers that close or free the window. A quit() sent before exec() is lost,
    // so entering the loop then would wait for a hide that has already happened.
    if (guard && guard->isVisible())
        loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}
