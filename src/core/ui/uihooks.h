#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QObject;

// What the base screens reach of the program above them, set by the program
// block (src/app/main.cpp); unset, each does nothing.
struct TUIHooks {
    // The on-screen keyboard for a form (its VK key).
    std::function<void(QObject *form)> ShowVK;
    // The program's first window: the wait overlay covers it when no form is named.
    QPointer<QWidget> MainWindow;
};

// Main thread only.
TUIHooks &UIHooks();

void ShowVirtualKeyboard(QObject *form);
