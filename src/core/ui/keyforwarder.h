#pragma once

#include <QChar>
#include <QObject>
#include <Qt>
#include <functional>

class QKeyEvent;
class QWidget;

// Hands the key presses of a control to its screen's key handler before the
// control sees them; a handled key never reaches the control.
class TKeyForwarder : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent *event)>;
    TKeyForwarder(QWidget *control, Handler handler);

    // Runs a screen's key handler (codes and characters of core/keymap.h) for
    // a Qt key event; true when the handler swallowed the key.
    using KeyDown = std::function<void(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)>;
    static bool Dispatch(QKeyEvent *event, const KeyDown &keyDown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_handler;
};
