#pragma once

#include <QString>
#include <QDateTime>
#include <functional>
#include <memory>

enum class TLogType { Debug, Info, Warning, Error };

// The process-wide log writer. Calls only queue the line; the log's own thread
// writes the lines in call order. Before InitLog every call is dropped.
class ILogWriter {
public:
    virtual ~ILogWriter() = default;
    virtual void Log(TLogType level, const QString &message, const QString &tag) = 0;

    void Debug(const QString &message, const QString &tag = QString()) { Log(TLogType::Debug, message, tag); }
    void Info(const QString &message, const QString &tag = QString()) { Log(TLogType::Info, message, tag); }
    void Warn(const QString &message, const QString &tag = QString()) { Log(TLogType::Warning, message, tag); }
    void Error(const QString &message, const QString &tag = QString()) { Log(TLogType::Error, message, tag); }
};

ILogWriter &Log();

// Builds the file writer over the given folder (created when missing).
void InitLog(const QString &logsFolder);

// Writes every queued line and stops the writer thread; later calls are dropped.
void ShutdownLog();

// "YYYY-MM-DD HH:NN:SS:ZZZ [LEVEL   ] message [tag]"
QString FormatLogLine(const QDateTime &stamp, TLogType level, const QString &message, const QString &tag);
QString LogLevelName(TLogType level);

// Tests: the clock that stamps lines and names files, and an observer that
// sees every call synchronously (also before InitLog).
using LogClock = std::function<QDateTime()>;
void SetLogClock(LogClock clock);
using LogObserver = std::function<void(TLogType, const QString &message, const QString &tag)>;
void SetLogObserver(LogObserver observer);

// Size limit of one file and number of kept backups.
constexpr qint64 LogMaxFileSize = 10000 * 1024;
constexpr int LogBackupCount = 10;
