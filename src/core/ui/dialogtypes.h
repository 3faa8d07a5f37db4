#pragma once

#include <QChar>
#include <QObject>
#include <Qt>
#include <functional>

// Callbacks of the shared screens and dialogs.
using TProc = std::function<void()>;
using TNotifyEvent = std::function<void(QObject *Sender)>;
// A key as the screens see it (see core/keymap.h); a handler swallows it by
// setting Key to 0 and KeyChar to 0.
using TKeyEvent = std::function<void(QObject *Sender, int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)>;

enum class TModalResult { None, Ok, Cancel };
