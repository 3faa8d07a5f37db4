#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <sys/types.h>

struct sqlite3;

namespace db {

// Copies a WAL file's pages back into its database on a thread of its own.
// SQLite would do it inside the commit that fills the WAL, with two syncs, so
// that one scan in sixty would wait for the disk; here the commit only asks.
// The checkpoints are passive: they never hold up a reader or a writer.
class WalCheckpointer {
public:
    // Pages in the WAL at which a checkpoint is asked for, and at which the
    // committing connection does it itself because the thread lags behind.
    static constexpr int RequestPages = 1000;
    static constexpr int InlinePages = 16000;

    explicit WalCheckpointer(const QString &file);
    ~WalCheckpointer();   // waits for a running checkpoint, closes its connection

    WalCheckpointer(const WalCheckpointer &) = delete;
    WalCheckpointer &operator=(const WalCheckpointer &) = delete;

    void request();
    // Checkpoints done so far by the thread (for tests).
    int done() const;

private:
    void run();
    bool inForkedChild() const;

    QString m_file;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stop = false;
    int m_done = 0;
    pid_t m_owner;   // a forked child has the object but not the thread
    std::unique_ptr<std::thread> m_thread;
};

} // namespace db
