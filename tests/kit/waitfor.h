#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kit {

// How long a screen test waits for a condition before it fails: generous, so
// a loaded machine only makes a test slower, never red.
constexpr int WaitTimeoutMs = 20000;

// Runs events until the condition holds; false when it has not held in the
// time. Use it as ASSERT_TRUE(kit::waitUntil(...)): Qt's QTRY_* macros only
// return from a GoogleTest body on a time-out, and the test passes unchecked.
[[nodiscard]] inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = WaitTimeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

namespace detail {
inline void lookFor(std::function<bool()> condition, std::function<void()> step, QElapsedTimer clock, int timeoutMs)
{
    QTimer::singleShot(10, QCoreApplication::instance(), [condition = std::move(condition), step = std::move(step), clock, timeoutMs]() mutable {
        if (condition()) {
            step();
        } else if (!clock.hasExpired(timeoutMs)) {
            lookFor(std::move(condition), std::move(step), clock, timeoutMs);
        } else {
            ADD_FAILURE() << "the condition did not hold in " << timeoutMs << " ms";
            step();   // still run, so a modal loop the step ends does not hang the run
        }
    });
}
} // namespace detail

// Runs the step from the event loop once the condition holds (looked at every
// 10 ms), e.g. inside a modal loop of the code under test.
inline void whenTrue(std::function<bool()> condition, std::function<void()> step, int timeoutMs = WaitTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    detail::lookFor(std::move(condition), std::move(step), clock, timeoutMs);
}

} // namespace kit
