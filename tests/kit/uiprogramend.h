#pragma once

#include "core/ui/application.h"
#include "kit/waitfor.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>

namespace kit {

// The program's end on SIGTERM as the program meets it: the windows are
// closed from inside the running loop, once ready() holds (steps queued
// before the call open what is to be open then, modal loops too), and the
// loop must end, also when a window refuses. False when it had to be ended
// by force after WaitTimeoutMs. Not from inside a loop already running.
[[nodiscard]] inline bool endProgramBySignal(std::function<bool()> ready = [] { return true; })
{
    auto *app = qobject_cast<TApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    bool ended = true;
    QTimer force;
    force.setSingleShot(true);
    QObject::connect(&force, &QTimer::timeout, [&ended] {
        ended = false;
        QCoreApplication::exit(1);
    });
    whenTrue(std::move(ready), [app] { app->CloseAllWindows(); });
    force.start(WaitTimeoutMs);
    QCoreApplication::exec();
    // The last window closed inside the loop asks it to quit; in a test the
    // process goes on, and that request must not end the next test's loops.
    QCoreApplication::removePostedEvents(app, QEvent::Quit);
    return ended;
}

} // namespace kit
