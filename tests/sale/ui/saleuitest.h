/*
 * Gives a test its own settings, a scripted user and a record of what was logged while it ran.
 * SetUp installs the log observer, and TearDown removes it before draining the event queue.
 */
#pragma once

#include "core/log.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace saleui {

// Fresh settings, a scripted user and the log lines of the test.
class SettingsScreenTest : public ::testing::Test {
protected:
    kit::SettingsScope settings;
    kit::ScriptedInteraction ui;
    QStringList logLines;   // "tag|message"

    void SetUp() override
    {
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            logLines << tag + u'|' + message;
        });
    }
    void TearDown() override
    {
        SetLogObserver(nullptr);
        settle();
    }
    // Handling an event can post another one or a further deferred deletion, so deletions and
    // ordinary events are run in turn for three rounds.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }
    QStringList linesTagged(const QString &tag) const
    {
        QStringList out;
        for (const QString &l : logLines)
            if (l.startsWith(tag + u'|'))
                out << l.mid(tag.size() + 1);
        return out;
    }
};

} // namespace saleui
