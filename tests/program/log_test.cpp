/*
 * Checks the daily log file, the deletion of old files by age and the lock's behaviour across
 * threads. The log tests pin the time with SetLogClock, open the log in a temporary folder with
 * InitLog, write through Log(), then call ShutdownLog and put the real clock back before readLines
 * looks at the result. The deletion test makes files with touch, backdates them with setAge and
 * compares what DeleteOldFiles leaves behind. The lock test runs tryLock in a second thread,
 * because the holding thread could not see a refusal.
 */
#include "core/critical.h"
#include "core/settings/encryptedfile.h"
#include "core/log.h"
#include "program/maindatamodule.h"
#include "core/settings/options.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>
#include <atomic>

namespace {

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Splitting text that ends in a newline yields one extra empty part: "a\nb\n" gives "a", "b"
    // and "". Dropping that part makes the list size equal the number of lines.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void setAge(const QString &path, const QDateTime &now, int days, int extraSeconds = 0)
{
    // With 370 days and 60 extra seconds the file is dated 31,968,060 seconds before now, one
    // minute past the whole-day boundary.
    const qint64 t = now.toSecsSinceEpoch() - qint64(days) * 86400 - extraSeconds;
    struct utimbuf times {static_cast<time_t>(t), static_cast<time_t>(t)};
    ::utime(QFile::encodeName(path).constData(), &times);
}

void touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

} // namespace

TEST(Log, LineFormat)
{
    const QDateTime t(QDate(2024, 5, 1), QTime(10, 0, 0, 123));
    EXPECT_EQ(FormatLogLine(t, TLogType::Info, "Запуск", ""), "2024-05-01 10:00:00:123 [INFO    ] Запуск []");
    EXPECT_EQ(FormatLogLine(t, TLogType::Warning, "m", "T"), "2024-05-01 10:00:00:123 [WARNING ] m [T]");
    EXPECT_EQ(FormatLogLine(t, TLogType::Error, "m", "ERROR"), "2024-05-01 10:00:00:123 [ERROR   ] m [ERROR]");
    EXPECT_EQ(FormatLogLine(t, TLogType::Debug, "m", "x"), "2024-05-01 10:00:00:123 [DEBUG   ] m [x]");
}

TEST(Log, DailyFileKeepsCallOrderAcrossTagsAndThreads)
{
    kit::TempDir dir;
    const QDateTime day(QDate(2024, 5, 1), QTime(23, 59, 59));
    SetLogClock([day] { return day; });
    InitLog(dir.filePath("Logs"));
    Log().Info("первая", "A");
    Log().Warn("вторая", "B");
    QThread *t = QThread::create([] { for (int i = 0; i < 100; ++i) Log().Debug(QString::number(i), "T"); });
    t->start();
    // The thread has to finish before ShutdownLog, so its hundred lines are handed over while the
    // log is still open.
    t->wait();
    delete t;
    ShutdownLog();
    SetLogClock(nullptr);
    const QStringList lines = readLines(dir.filePath("Logs/2024-05-01.log"));
    ASSERT_EQ(lines.size(), 102);
    EXPECT_EQ(lines[0], "2024-05-01 23:59:59:000 [INFO    ] первая [A]");
    EXPECT_TRUE(lines[1].endsWith("вторая [B]"));
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(lines[2 + i].endsWith(QString(" %1 [T]").arg(i))) << i;
}

TEST(Log, RotationKeepsNewestLinesUnderTheDayName)
{
    kit::TempDir dir;
    const QString logs = dir.filePath("Logs");
    QDir().mkpath(logs);
    const QString name = logs + "/2024-05-02.log";
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file ends up 9 bytes short of LogMaxFileSize, so the next log line is enough to take it
    // past the limit.
    f.write(QByteArray(LogMaxFileSize - 10, 'x') + "\n");
    f.close();
    SetLogClock([] { return QDateTime(QDate(2024, 5, 2), QTime(8, 0)); });
    InitLog(logs);
    Log().Info("после ротации");
    ShutdownLog();
    SetLogClock(nullptr);
    const QStringList old = readLines(logs + "/2024-05-02.1.log");
    ASSERT_FALSE(old.isEmpty());
    EXPECT_TRUE(old.last().startsWith("#[ROTATE LOG "));
    const QStringList fresh = readLines(name);
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_TRUE(fresh[0].startsWith("#[START LOG "));
    EXPECT_TRUE(fresh[1].endsWith("после ротации []"));
}

TEST(MainDataModule, PurgesByWholeDaysSkippingHiddenAndSubfolders)
{
    kit::TempDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    const QString logs = dir.filePath("Logs");
    QDir().mkpath(logs + "/sub");
    struct Case { const char *name; int days; bool stays; };
    const Case cases[] = {
        {"a370.log", 370, true}, {"a371.log", 371, false}, {".hidden.log", 500, true}, {"sub/old.log", 500, true},
    };
    for (const Case &c : cases) {
        touch(logs + '/' + c.name);
        // The extra minute shows that part of a day does not count: 370 days and one minute still
        // stays under a limit of 370, while 371 days goes.
        setAge(logs + '/' + c.name, now, c.days, 60);
    }
    TMainDataModule::DeleteOldFiles(logs, "*.*", 370, now);
    for (const Case &c : cases)
        EXPECT_EQ(QFile::exists(logs + '/' + c.name), c.stays) << c.name;

    const QString xml = dir.filePath("XML");
    QDir().mkpath(xml);
    touch(xml + "/a400.xml");
    touch(xml + "/a401.xml");
    // As old as the deleted a401.xml but outside the *.xml mask, so it has to survive.
    touch(xml + "/a401.txt");
    setAge(xml + "/a400.xml", now, 400, 60);
    setAge(xml + "/a401.xml", now, 401, 60);
    setAge(xml + "/a401.txt", now, 401, 60);
    TMainDataModule::DeleteOldFiles(xml, "*.xml", 400, now);
    EXPECT_TRUE(QFile::exists(xml + "/a400.xml"));
    EXPECT_FALSE(QFile::exists(xml + "/a401.xml"));
    EXPECT_TRUE(QFile::exists(xml + "/a401.txt"));
}

TEST(Critical, TryEnterFromAnotherThreadFailsAtOnceAndOwnerReenters)
{
    TCritical critical;
    critical.UTMCriticalSection.lock();
    ASSERT_TRUE(critical.UTMCriticalSection.tryLock());   // re-entrant for its holder
    // Starting at -1 keeps "the thread never stored a result" apart from a refused lock, which
    // stores 0.
    std::atomic<int> other{-1};
    QThread *t = QThread::create([&] { other = critical.UTMCriticalSection.tryLock() ? 1 : 0; });
    t->start();
    // The bounded wait turns a tryLock that blocks into a failed test instead of a hang.
    ASSERT_TRUE(t->wait(20000));
    delete t;
    EXPECT_EQ(other, 0);
    // Two unlocks answer the lock and the successful tryLock above; after just one the other
    // thread would still be refused.
    critical.UTMCriticalSection.unlock();
    critical.UTMCriticalSection.unlock();
    QThread *t2 = QThread::create([&] {
        other = critical.UTMCriticalSection.tryLock() ? 1 : 0;
        if (other)
            critical.UTMCriticalSection.unlock();
    });
    t2->start();
    t2->wait();
    delete t2;
    EXPECT_EQ(other, 1);
}
