#pragma once

#include "fiscal/scales.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Polls a scales object (not owned) every Interval ms in a thread of its own
// and reports each change of weight, tare or stability on the main thread.
// An error of a reading ends the polling. Stop() waits for the thread while
// the main thread's events keep moving, so no report outlives it.
class TScalesThread {
public:
    TScalesThread() = default;
    ~TScalesThread();
    TScalesThread(const TScalesThread &) = delete;
    TScalesThread &operator=(const TScalesThread &) = delete;

    void Start();
    void Stop();
    bool Started() const { return m_thread.joinable(); }
    bool Running() const { return m_running; }

    TScales *Scales = nullptr;
    TOnGetWeight onGetWeight;
    int Interval = 500;

private:
    void Execute();

    std::thread m_thread;
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_running{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
};
