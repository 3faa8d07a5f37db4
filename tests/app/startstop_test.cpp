/*
 * Runs the real executable in a temporary home and checks how it starts, stops on a signal and
 * recovers after a kill. The program is watched from outside: its progress is read from the day's
 * log, its result from the exit code and the files it leaves. Each test starts a Program, waits
 * for started() and, where the whole start matters, menuShown(), then sends a signal and waits for
 * the end. A second run in the same home is told from the first by the count of log lines before
 * it.
 */
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "core/settings/optionskey.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>

namespace {

const QString CloseLine = QStringLiteral("[INFO    ] Закрытие МИРВАЛТ/1.15.7.1 20.02.2022 ALFA []");

QProcessEnvironment environment(const kit::TempHome &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MIRVALT_OPTIONS_KEY", QString::fromLatin1(kit::testKeyHex()));
    return env;
}

// A log that cannot be opened yet counts as no lines, so this can be polled from the moment the
// process starts. Empty parts are dropped, so the final newline adds no entry and last() is the
// last line with text.
QStringList logLines(const kit::TempHome &home)
{
    QFile f(home.dataPath() + "Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The condition is tested before the clock, so one that already holds succeeds at once, whatever
// the limit.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// The settings as the program left them.
int lastVersionCod(const kit::TempHome &home)
{
    const QString path = home.dataPath() + "EgaisOptions.db";
    // The same key that environment() hands the program as hex text, here decoded to bytes.
    TOptions options(path, QByteArray::fromHex(kit::testKeyHex()));
    return options.LastVersionCod();
}

// Keeps a reference to the home, which must outlive it. When a failed assertion leaves a test
// early, the QProcess destructor kills a program still running.
class Program {
public:
    explicit Program(const kit::TempHome &home) : m_home(home)
    {
        m_process.setProcessEnvironment(environment(home));
        m_process.start(MIRVALT_EXECUTABLE, {});
    }
    // Until the log has its first line of this run.
    bool started(int lines)
    {
        // The argument is the count of log lines before this run: with 40 old lines it waits for a
        // 41st, and index 40 is where menuShown() begins.
        const bool ok = waitFor([&] { return logLines(m_home).size() > lines; }, 20000);
        m_firstLine = lines;
        return ok;
    }
    // The register menu was shown: it logged in its user (an unchanged
    // settings file is no longer rewritten, so the file tells nothing).
    bool menuShown()
    {
        return waitFor(
            [&] {
                const QStringList l = logLines(m_home);
                // Starting here keeps a login logged by an earlier run in the same home from
                // counting.
                for (qsizetype i = m_firstLine; i < l.size(); ++i)
                    if (l[i].contains("Смена пользователя: "))
                        return true;
                return false;
            },
            20000);
    }
    void stop(int signal) { ::kill(static_cast<pid_t>(m_process.processId()), signal); }
    bool finished() { return m_process.waitForFinished(30000); }
    QProcess &process() { return m_process; }

private:
    const kit::TempHome &m_home;
    QProcess m_process;
    int m_firstLine = 0;
};

// SIGTERM at seeded moments of a first start: every step stops, and the
// program ends with code 0 and the closing line last.
TEST(ProgramStart, SignalDuringTheStartSequenceEndsCleanly)
{
    for (const int delayMs : {0, 20, 60, 150, 400, 1200}) {
        SCOPED_TRACE(delayMs);
        kit::TempHome home;
        Program p(home);
        ASSERT_TRUE(p.started(0)) << p.process().readAllStandardError().toStdString();
        QThread::msleep(delayMs);
        p.stop(SIGTERM);
        ASSERT_TRUE(p.finished());
        // A process ended by the signal itself would give CrashExit, so the program has to catch
        // SIGTERM and leave by its own exit.
        EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.process().exitCode(), 0);
        const QStringList lines = logLines(home);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().endsWith(CloseLine)) << lines.last().toStdString();
    }
}

TEST(ProgramStart, FullStartReachesTheRegisterMenuAndASecondStartTakesNoBackup)
{
    kit::TempHome home;
    {
        Program p(home);
        ASSERT_TRUE(p.started(0));
        ASSERT_TRUE(p.menuShown());
        p.stop(SIGTERM);
        ASSERT_TRUE(p.finished());
        EXPECT_EQ(p.process().exitCode(), 0);
        EXPECT_TRUE(logLines(home).last().endsWith(CloseLine));
    }
    EXPECT_EQ(lastVersionCod(home), 206);
    const QStringList zips = QDir(home.dataPath() + "ARHIV").entryList({"*_BeforeUpdate.zip"});
    EXPECT_EQ(zips.size(), 1);
    for (const char *file : {"EgaisDB.db", "KassaDB.db", "ArhivDB.db", "MarkDB.db", "EDIDB.db"})
        EXPECT_TRUE(QFile::exists(home.dataPath() + file)) << file;
    {
        const int lines = logLines(home).size();
        QThread::msleep(20);
        Program p(home);
        ASSERT_TRUE(p.started(lines));
        ASSERT_TRUE(p.menuShown());
        p.stop(SIGINT);
        ASSERT_TRUE(p.finished());
        EXPECT_EQ(p.process().exitCode(), 0);
    }
    // The pattern is wider than the one above, so a second archive under another name would show
    // too.
    EXPECT_EQ(QDir(home.dataPath() + "ARHIV").entryList({"*.zip"}).size(), 1);
}

// kill -9 at seeded moments of a first start after an update: the next start
// completes and every database passes the integrity check.
TEST(ProgramStart, KillDuringAFirstStartLeavesDatabasesANormalStartCompletes)
{
    for (const int delayMs : {10, 80, 200, 500}) {
        SCOPED_TRACE(delayMs);
        kit::TempHome home;
        {
            Program p(home);
            ASSERT_TRUE(p.started(0));
            QThread::msleep(delayMs);
            // SIGKILL cannot be caught, so neither an exit code nor a closing line is expected of
            // this run.
            p.stop(SIGKILL);
            ASSERT_TRUE(p.finished());
        }
        {
            const int lines = logLines(home).size();
                QThread::msleep(20);
            Program p(home);
            ASSERT_TRUE(p.started(lines));
            ASSERT_TRUE(p.menuShown()) << p.process().readAllStandardError().toStdString();
            p.stop(SIGTERM);
            ASSERT_TRUE(p.finished());
            EXPECT_EQ(p.process().exitCode(), 0);
        }
        EXPECT_EQ(lastVersionCod(home), 206);
        for (const char *file : {"EgaisDB.db", "KassaDB.db", "ArhivDB.db", "MarkDB.db", "EDIDB.db"}) {
            db::Connection c(db::ConnectionDef::sqlite(home.dataPath() + file));
            auto q = c.query("PRAGMA integrity_check");
            // SQLite answers with the single row "ok" for a sound database and with rows of
            // problems otherwise, so the first row decides.
            ASSERT_TRUE(q.next()) << file;
            EXPECT_EQ(q[0].toString(), "ok") << file;
        }
    }
}

} // namespace
