/*
 * Puts in place the state that UI tests reach through globals and takes it down again after each
 * test. Log calls pass through an observer into a locked list, which messages and has search by
 * way of logged, while dayFileLines reads what reached the disk. A derived fixture that overrides
 * SetUp or TearDown has to call the ones here, first and last respectively.
 */
#pragma once

#include "core/log.h"
#include "core/settings/options.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace uitest {

// A settings store and a log in a fresh data folder, the global Options
// pointed at it, and every log call recorded.
class Env : public ::testing::Test {
protected:
    struct Line {
        TLogType level;
        QString message;
        QString tag;
    };

    void SetUp() override
    {
        settings = std::make_unique<kit::SettingsScope>();
        options = &settings->options();
        InitLog(dir.filePath("Logs"));
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.append({level, message, tag});
        });
    }

    void TearDown() override
    {
        // The observer captures this, so it is taken off before the members it writes to go away.
        SetLogObserver(nullptr);
        ShutdownLog();
        options = nullptr;
        settings.reset();
    }

    QList<Line> logged()
    {
        // Log calls may come from a worker thread; a copy made under the lock lets callers walk
        // the lines while more are added.
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }
    QStringList messages(const QString &prefix = QString())
    {
        QStringList result;
        for (const Line &l : logged())
            if (l.message.startsWith(prefix))
                result << l.message;
        return result;
    }
    bool has(const QString &message, const QString &tag = QString())
    {
        // Both parts must match exactly, so a call without a tag finds just the lines logged with
        // an empty one.
        for (const Line &l : logged())
            if (l.message == message && l.tag == tag)
                return true;
        return false;
    }

    // The lines of today's real log file, once the writer has written them.
    QStringList dayFileLines()
    {
        ShutdownLog();
        QFile f(dir.filePath("Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log"));
        QStringList result;
        if (f.open(QIODevice::ReadOnly))
            result = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // Reopens the log closed above, so that the test can go on logging.
        InitLog(dir.filePath("Logs"));
        return result;
    }

    // A shown window to cover, 1024x768.
    std::unique_ptr<QWidget> makeForm()
    {
        auto form = std::make_unique<QWidget>();
        form->setObjectName("CallerForm");
        form->resize(1024, 768);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    kit::TempDir dir;
    std::unique_ptr<kit::SettingsScope> settings;
    TOptions *options = nullptr;
    std::mutex mutex;
    QList<Line> lines;
};

} // namespace uitest
