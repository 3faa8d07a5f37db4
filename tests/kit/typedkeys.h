#pragma once

// Keys sent to a widget with the times a keyboard gives them, so a screen
// can tell a keyboard scanner's fast run from a hand's typing: each key is a
// press and a release, gapMs after the one before.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace kit {

// The key times of a test run, in milliseconds, only ever growing.
inline quint64 &keyClock()
{
    static quint64 at = 1000000;
    return at;
}

// The Qt key of a Latin letter or digit (0 for the rest, as for Cyrillic on a
// Latin layout).
inline int qtKeyOf(QChar c)
{
    const QChar upper = c.toUpper();
    if ((upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9'))
        return upper.unicode();
    return 0;
}

inline void typeKey(QWidget *widget, int key, const QString &text, qint64 gapMs,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    quint64 &at = keyClock();
    at += quint64(gapMs);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    press.setTimestamp(at);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
    release.setTimestamp(at + 1);
    QApplication::sendEvent(widget, &release);
}

inline void typeText(QWidget *widget, const QString &text, qint64 gapMs)
{
    for (QChar c : text)
        typeKey(widget, qtKeyOf(c), QString(c), gapMs);
}

inline void typeEnter(QWidget *widget, qint64 gapMs)
{
    typeKey(widget, Qt::Key_Return, QStringLiteral("\r"), gapMs);
}

// A code as a keyboard scanner types it: a key every 3 ms, then Enter.
inline void scanTyped(QWidget *widget, const QString &code)
{
    keyClock() += 1000;
    typeText(widget, code, 3);
    typeEnter(widget, 3);
}

// A word as a hand types it, a key every 180 ms, and Enter when asked.
inline void typedByHand(QWidget *widget, const QString &word, bool enter)
{
    keyClock() += 1000;
    typeText(widget, word, 180);
    if (enter)
        typeEnter(widget, 180);
}

} // namespace kit
