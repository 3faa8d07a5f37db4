#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace kit {

// A thread that keeps writing while the test does something else, for checks
// that a copy or backup is one consistent state. The body runs on the thread:
// it opens what it needs there (its own connection) and loops while
// running(), calling wrote() after each complete write.
class ConcurrentWriter {
public:
    class Loop {
    public:
        bool running() const { return !m_stop.load(); }
        void wrote() { ++m_written; }

    private:
        friend class ConcurrentWriter;
        std::atomic<bool> m_stop{false};
        std::atomic<int> m_written{0};
    };

    explicit ConcurrentWriter(std::function<void(Loop &)> body);
    ~ConcurrentWriter();   // stops
    ConcurrentWriter(const ConcurrentWriter &) = delete;
    ConcurrentWriter &operator=(const ConcurrentWriter &) = delete;

    // Blocks until count writes are done; fails the test after timeoutMs.
    bool waitForWrites(int count, int timeoutMs = 30000);
    // Stops and joins the thread; an exception of the body fails the test.
    // Returns the number of complete writes.
    int stop();
    int written() const { return m_loop.m_written.load(); }

private:
    Loop m_loop;
    std::atomic<bool> m_finished{false};
    QString m_error;
    bool m_reported = false;
    std::thread m_thread;
};

} // namespace kit
