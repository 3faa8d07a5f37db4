#pragma once

// The fixture of a test of the real program under the virtual X server: a
// temporary home whose settings are written through the store the program
// reads, the virtual screen and the program's process. Without Xvfb the test
// is skipped, or fails where the test servers are required.

#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/tempdir.h"
#include "xvfbsession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace xvfb {

class ProgramTest : public ::testing::Test {
protected:
    // shots: the folder below which each test's pictures go, in a folder of the
    // test's own (emptied first); none, no pictures.
    ProgramTest(QSize screen, QString shots)
        : x(screen), Away(screen.width() - 9, screen.height() - 8), m_screen(screen), m_shots(std::move(shots))
    {
    }

    void SetUp() override
    {
        if (!Session::available()) {
            if (kit::serversRequired())
                FAIL() << "Xvfb and xdotool are needed (tools/install-deps.sh)";
            GTEST_SKIP() << "no Xvfb or xdotool";
        }
        if (!m_shots.isEmpty()) {
            // A folder of its own: the tests run side by side and each empties its folder first.
            const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
            m_shots = QDir(m_shots).filePath(
                QString::fromUtf8(test->test_suite_name()).replace('/', '_') + '.'
                + QString::fromUtf8(test->name()).replace('/', '_'));
            QDir(m_shots).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(m_shots));
        }
        ASSERT_TRUE(QDir().mkpath(home.dataPath()));
    }
    void TearDown() override { stopProgram(program); }

    // Settings the program will read: written back to the file when the handle goes.
    struct SaveAndClose {
        void operator()(TOptions *options) const
        {
            options->UpdateFile();
            delete options;
        }
    };
    using Settings = std::unique_ptr<TOptions, SaveAndClose>;

    // A fresh installation's settings with no logins, not full screen. No
    // window manager here: the register menu (and what opens over it) takes
    // the whole screen from its stored geometry.
    Settings freshSettings()
    {
        Settings options(new TOptions(home.dataPath() + "EgaisOptions.db",
                                      EncryptedFile::keyFromText(kit::testKeyHex())));
        options->SetUseUsers(false);
        options->SetFullScreen(false);
        for (const auto &[name, value] : {std::pair{"MainFormLeft", 0}, {"MainFormTop", 0},
                                          {"MainFormWidth", m_screen.width()}, {"MainFormHeight", m_screen.height()}})
            options->WriteInteger("MAIN", name, value);
        return options;
    }

    bool start() { return startProgram(program, x, home.home(), kit::testKeyHex()); }

    // The window with the title, once it is shown.
    QString window(const QString &title, int ms = 30000) { return waitForWindow(x, title, ms); }
    // How long a start may take to its first window: a sanitized program
    // starts several times slower, and its tests run beside the other
    // sanitized tests.
    static int startTimeOut() { return qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 180000 : 60000; }

    // The screen once it has stood still, saved as the step's picture.
    QImage shot(const QString &step)
    {
        const QImage last = stillScreen(x);
        if (!m_shots.isEmpty()) {
            EXPECT_TRUE(last.save(QDir(m_shots).filePath(step + ".png"), "PNG")) << step.toStdString();
        }
        return last;
    }

    // Keys as xdotool names them, to whichever window holds the keyboard.
    bool keys(const QStringList &names)
    {
        return !x.xdotool(QStringList{"key", "--delay", "80"} + names + QStringList{"getmouselocation"}).isEmpty();
    }
    // The window that holds the keyboard, as xdotool names it (a decimal id).
    QString keyboardWindow() { return x.xdotool({"getwindowfocus", "-f"}); }
    // The window that took the keyboard once it has the title and is none of besides.
    QString keyboardWindowTitled(const QString &title, const QStringList &besides = {})
    {
        QString id;
        const auto found = [&] {
            id = keyboardWindow();
            return x.windowTitle(id) == title && !besides.contains(id);
        };
        waitUntil(found, 30000);
        return found() ? id : QString();
    }
    // The pointer to the screen's corner, off every window, so the keyboard never follows it.
    bool pointerAway()
    {
        return !x.xdotool({"mousemove", QString::number(Away.x()), QString::number(Away.y()), "getmouselocation"}).isEmpty();
    }
    // What the program was doing when the window a test waited for did not
    // come: gone, or on which windows, with its log and its threads' stacks.
    QString whyNotShown()
    {
        if (program.state() != QProcess::Running)
            return QStringLiteral("the program ended with %1\n").arg(program.exitCode()) + logFile().right(4000);
        shot(QStringLiteral("not_shown"));
        // What it printed so far (nothing reads its output while a test runs).
        QByteArray printed;
        while (program.waitForReadyRead(300))
            printed += program.readAll();
        return QStringLiteral("the program runs, its keyboard window is «%1», shown: %2\n")
                   .arg(x.windowTitle(keyboardWindow()), x.shownWindows())
               + logFile().right(4000) + '\n' + QString::fromUtf8(printed.right(4000)) + '\n'
               + threadStacks(program.processId()) + '\n' + x.serverState();
    }
    // The program's own log of today.
    QString logFile() const
    {
        QFile f(home.dataPath() + "Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    kit::TempHome home;
    Session x;
    // The screen's corner: the windows the program opens leave it free.
    const QPoint Away;
    QProcess program;

private:
    QSize m_screen;
    QString m_shots;
};

} // namespace xvfb
