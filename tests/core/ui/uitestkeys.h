#pragma once

#include "core/ui/basedialogform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace uitest {

// Types text (any alphabet) into the widget, one key press per character.
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

inline void press(QWidget *widget, Qt::Key key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

// Runs the step once the modal loop of the code under test is running.
inline void later(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

// The newest open dialog over the form, of the given type.
template <class T>
T *topDialog(QWidget *form)
{
    const QList<TBaseDialogForm *> dialogs = TBaseDialogForm::DialogsOver(form);
    return dialogs.isEmpty() ? nullptr : qobject_cast<T *>(dialogs.last());
}

// Lets deleteLater and layouts run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace uitest
