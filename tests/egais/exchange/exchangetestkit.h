/*
 * Records what an exchange reports so that a test can assert on it later: log calls arrive through
 * an observer installed for the recorder's lifetime, and dialog calls are appended to one string
 * list in call order, each kind with its own prefix.
 */
#pragma once

#include "core/log.h"
#include "egais/egaisfeedback.h"
#include "kit/httpstandinutm.h"

#include <QMutex>
#include <QStringList>
#include <vector>

namespace exchangetest {

// Every log call of the test, seen synchronously.
class LogRecorder {
public:
    LogRecorder()
    {
        // The callback captures this, so the recorder must outlive the logging it observes. It
        // locks because callback and readers may run on different threads.
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            QMutexLocker lock(&m_mutex);
            m_lines.push_back({level, message, tag});
        });
    }
    ~LogRecorder() { SetLogObserver(nullptr); }
    bool has(const QString &tag, const QString &part) const
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &l : m_lines)
            if (l.tag == tag && l.message.contains(part))
                return true;
        return false;
    }
    int count(const QString &tag) const
    {
        QMutexLocker lock(&m_mutex);
        int n = 0;
        for (const auto &l : m_lines)
            n += l.tag == tag ? 1 : 0;
        return n;
    }

private:
    struct Line {
        TLogType level;
        QString message, tag;
    };
    // Mutable so that the const readers can lock it.
    mutable QMutex m_mutex;
    std::vector<Line> m_lines;
};

// A feedback that records what the exchange showed and answers as scripted.
class ScriptedFeedback : public IEGAISFeedback {
public:
    void ShowWaitDialog(const QString &text) override { events << QStringLiteral("show:") + text; }
    void CloseWaitDialog() override { events << QStringLiteral("close"); }
    bool AskOkCancel(const QString &text) override
    {
        events << QStringLiteral("ask:") + text;
        return answer;
    }
    QStringList events;
    bool answer = true;
};

} // namespace exchangetest
