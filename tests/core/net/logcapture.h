/*
 * Collects log calls for as long as the object lives, appending each under a mutex, so that a test
 * can run code and then search a snapshot of what was logged.
 */
#pragma once

#include "core/log.h"

#include <QList>
#include <QString>
#include <mutex>

// Sees every log call of the test synchronously.
class LogCapture {
public:
    struct Line {
        TLogType level;
        QString message;
        QString tag;
    };

    LogCapture()
    {
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.append({level, message, tag});
        });
    }
    // The observer holds this, so it has to be taken out before the members go.
    ~LogCapture() { SetLogObserver(nullptr); }

    QList<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

    bool has(TLogType level, const QString &prefix, const QString &tag) const
    {
        // Searches a copy, so the mutex is free during the loop.
        for (const Line &l : lines()) {
            if (l.level == level && l.message.startsWith(prefix) && l.tag == tag)
                return true;
        }
        return false;
    }

    bool anyContains(const QString &text) const
    {
        for (const Line &l : lines()) {
            if (l.message.contains(text) || l.tag.contains(text))
                return true;
        }
        return false;
    }

private:
    mutable std::mutex m_mutex;
    QList<Line> m_lines;
};
