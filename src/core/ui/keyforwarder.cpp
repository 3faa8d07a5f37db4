/*
 * An event filter offers the key presses of one widget to a handler first, and Dispatch() adapts
 * handlers that take a key code and a character.
 */
#include "core/ui/keyforwarder.h"

#include "core/keymap.h"

#include <QKeyEvent>
#include <QWidget>

TKeyForwarder::TKeyForwarder(QWidget *control, Handler handler) : QObject(control), m_handler(std::move(handler))
{
    control->installEventFilter(this);
}

bool TKeyForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_handler && m_handler(static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool TKeyForwarder::Dispatch(QKeyEvent *event, const KeyDown &keyDown)
{
    TKeyStroke stroke = KeyStrokeFromQt(event->key(), event->text());
    if (stroke.isEmpty())
        return false;
    keyDown(stroke.Key, stroke.KeyChar, event->modifiers());
    // Clearing the references it was given is how a handler reports the key as swallowed.
    return stroke.isEmpty();
}
