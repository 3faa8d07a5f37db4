#include "core/db/walcheckpointer.h"

#include "core/log.h"

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

// Held by the thread while it is inside SQLite, and by fork() around the
// fork: a child forked in the middle of a checkpoint would inherit SQLite's
// locks held by a thread it does not have, and hang at its first statement.
std::mutex &forkGate()
{
    static std::mutex gate;
    return gate;
}

void installForkGate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pthread_atfork([] { forkGate().lock(); }, [] { forkGate().unlock(); }, [] { forkGate().unlock(); });
    });
}

} // namespace

WalCheckpointer::WalCheckpointer(const QString &file)
    : m_file(file), m_owner(getpid())
{
    installForkGate();
    m_thread = std::make_unique<std::thread>([this] { run(); });
}

WalCheckpointer::~WalCheckpointer()
{
    if (inForkedChild()) {
        // The thread stayed in the parent; its object is all there is here.
        (void)m_thread.release();
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread->join();
}

bool WalCheckpointer::inForkedChild() const
{
    return getpid() != m_owner;
}

void WalCheckpointer::request()
{
    if (inForkedChild())
        return;   // the committing connection checkpoints itself past InlinePages
    {
        std::lock_guard lock(m_mutex);
        m_requested = true;
    }
    m_wake.notify_one();
}

int WalCheckpointer::done() const
{
    if (inForkedChild())
        return 0;
    std::lock_guard lock(m_mutex);
    return m_done;
}

void WalCheckpointer::run()
{
    sqlite3 *db = nullptr;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_requested || m_stop; });
            if (m_stop)
                break;
            m_requested = false;
        }
        {
            std::lock_guard gate(forkGate());
            // A new connection learns that the file is in WAL mode at its first read.
            if (!db && (sqlite3_open_v2(m_file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                        sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)) {
                Log().Error(QStringLiteral("Не удалось открыть базу %1 для переноса журнала: %2")
                                .arg(m_file, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()),
                            QStringLiteral("SQL"));
                sqlite3_close_v2(db);
                db = nullptr;
                continue;   // the committing connection checkpoints itself past InlinePages
            }
            // A failure (a reader on an old snapshot) leaves the pages for the
            // next request; the data is safe in the WAL meanwhile.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        std::lock_guard lock(m_mutex);
        ++m_done;
    }
    std::lock_guard gate(forkGate());
    sqlite3_close_v2(db);
}

} // namespace db
