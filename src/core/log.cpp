/*
 * Writes time-stamped log lines to daily text files, with the disk work done off the caller's
 * thread. Log() returns the current writer through an atomic pointer: a null writer at first, the
 * file writer between InitLog and ShutdownLog. The file writer formats the line and queues it; one
 * spdlog worker thread passes it to the sink, which opens, rotates and flushes the file. Both
 * writers call the observer first, on the caller's thread.
 */
#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_hooksMutex;
LogClock g_clock;
LogObserver g_observer;

// The clock hook runs with g_hooksMutex held, so it must not log or set a hook: the mutex is not
// recursive and the thread would wait for itself.
QDateTime now()
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

QString stampText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
}

// Names the file by the day it was opened on, so a run past midnight keeps
// its file; a full file moves to "YYYY-MM-DD.N.log" (1 newest .. 10 oldest).
class DailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit DailyFileSink(QString folder) : m_folder(std::move(folder)) {}
    ~DailyFileSink() override { close(); }

protected:
    // The size includes the line break, and a line that exactly fills the file still fits: at
    // 10,239,990 bytes a 9-byte payload ends at 10,240,000 and stays, a 10-byte one rotates first.
    // An empty file takes a line of any length. After a failed open the next line tries again.
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        const qint64 size = static_cast<qint64>(msg.payload.size()) + 1;
        if (!m_file)
            open(false);
        if (m_file && m_written > 0 && m_written + size > LogMaxFileSize)
            rotate();
        if (!m_file)
            return;   // a log that cannot be written never fails its caller
        std::fwrite(msg.payload.data(), 1, msg.payload.size(), m_file);
        std::fputc('\n', m_file);
        m_written += size;
    }

    void flush_() override
    {
        if (m_file)
            std::fflush(m_file);
    }

private:
    void open(bool afterRotate)
    {
        const QDateTime t = now();
        m_path = m_folder + '/' + t.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
        m_file = std::fopen(QFile::encodeName(m_path).constData(), "ab");
        // Lines from an earlier run on the same day count towards the limit.
        m_written = m_file ? QFileInfo(m_path).size() : 0;
        if (m_file && afterRotate) {
            const QByteArray line = ("#[START LOG " + stampText(t) + "]\n").toUtf8();
            std::fwrite(line.constData(), 1, line.size(), m_file);
            m_written += line.size();
        }
    }

    void close()
    {
        if (m_file) {
            std::fclose(m_file);
            m_file = nullptr;
        }
    }

    void rotate()
    {
        const QByteArray line = ("#[ROTATE LOG " + stampText(now()) + "]\n").toUtf8();
        std::fwrite(line.constData(), 1, line.size(), m_file);
        close();
        const QString base = m_path.left(m_path.size() - 4);
        // The oldest backup goes first and the others move from 9 down to 1, because QFile::rename
        // does not overwrite an existing file.
        QFile::remove(base + QStringLiteral(".%1.log").arg(LogBackupCount));
        for (int i = LogBackupCount - 1; i >= 1; --i)
            QFile::rename(base + QStringLiteral(".%1.log").arg(i), base + QStringLiteral(".%1.log").arg(i + 1));
        QFile::rename(m_path, base + QStringLiteral(".1.log"));
        // The clock is read again here: past midnight the new file gets the new day, while the
        // backups keep the old one.
        open(true);
    }

    QString m_folder;
    QString m_path;
    FILE *m_file = nullptr;
    qint64 m_written = 0;
};

class NullWriter final : public ILogWriter {
public:
    void Log(TLogType level, const QString &message, const QString &tag) override
    {
        notify(level, message, tag);
    }

    // Calls a copy of the observer outside the lock, so the observer may set hooks itself.
    static void notify(TLogType level, const QString &message, const QString &tag)
    {
        LogObserver observer;
        {
            std::lock_guard<std::mutex> lock(g_hooksMutex);
            observer = g_observer;
        }
        if (observer)
            observer(level, message, tag);
    }
};

class FileWriter final : public ILogWriter {
public:
    explicit FileWriter(std::shared_ptr<spdlog::logger> logger) : m_logger(std::move(logger)) {}

    void Log(TLogType level, const QString &message, const QString &tag) override
    {
        NullWriter::notify(level, message, tag);
        const QByteArray line = FormatLogLine(now(), level, message, tag).toUtf8();
        // A lone argument is not a format string, so braces in a message stay as they are.
        m_logger->info(std::string_view(line.constData(), static_cast<size_t>(line.size())));
    }

    void shutdown()
    {
        m_logger->flush();
    }

private:
    std::shared_ptr<spdlog::logger> m_logger;
};

NullWriter g_null;
std::unique_ptr<FileWriter> g_file;
std::atomic<ILogWriter *> g_writer{&g_null};
// The logger holds the pool only weakly; this pointer keeps the worker thread alive.
std::shared_ptr<spdlog::details::thread_pool> g_pool;

} // namespace

// Fetch the writer anew for each call: a reference kept across ShutdownLog would dangle.
ILogWriter &Log()
{
    return *g_writer.load(std::memory_order_acquire);
}

QString LogLevelName(TLogType level)
{
    switch (level) {
    case TLogType::Debug: return QStringLiteral("DEBUG");
    case TLogType::Info: return QStringLiteral("INFO");
    case TLogType::Warning: return QStringLiteral("WARNING");
    case TLogType::Error: return QStringLiteral("ERROR");
    }
    return QString();
}

// Levels are padded to 8 characters so that messages line up; an empty tag still leaves "[]" at
// the end.
QString FormatLogLine(const QDateTime &stamp, TLogType level, const QString &message, const QString &tag)
{
    return stampText(stamp) + QStringLiteral(" [") + LogLevelName(level).leftJustified(8, ' ') +
           QStringLiteral("] ") + message + QStringLiteral(" [") + tag + ']';
}

void InitLog(const QString &logsFolder)
{
    if (g_file)
        return;   // created once, never replaced
    QDir().mkpath(logsFolder);
    g_pool = std::make_shared<spdlog::details::thread_pool>(8192, 1);
    auto sink = std::make_shared<DailyFileSink>(logsFolder);
    // When all 8192 queue slots are taken, callers wait and no line is lost; the single worker
    // keeps the order.
    auto logger = std::make_shared<spdlog::async_logger>("mirvalt", sink, g_pool,
                                                         spdlog::async_overflow_policy::block);
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    g_file = std::make_unique<FileWriter>(logger);
    g_writer.store(g_file.get(), std::memory_order_release);
}

// New calls are turned to the null writer before the file writer goes. Queued messages share
// ownership of the logger, so the sink outlives g_file until the pool has drained. With g_file
// empty again, InitLog can start a new log.
void ShutdownLog()
{
    if (!g_file)
        return;
    g_writer.store(&g_null, std::memory_order_release);
    g_file->shutdown();
    g_file.reset();
    g_pool.reset();   // joins the writer thread after the queue is empty
}

void SetLogClock(LogClock clock)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_clock = std::move(clock);
}

void SetLogObserver(LogObserver observer)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_observer = std::move(observer);
}
