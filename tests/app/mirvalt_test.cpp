#include "kit/tempdir.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

namespace {

const QString StartLine = QStringLiteral("[INFO    ] Запуск МИРВАЛТ/1.15.7.1 20.02.2022 ALFA []");
const QString CloseLine = QStringLiteral("[INFO    ] Закрытие МИРВАЛТ/1.15.7.1 20.02.2022 ALFA []");

QProcessEnvironment programEnvironment(const kit::TempHome &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MIRVALT_OPTIONS_KEY", QString::fromLatin1(kit::testKeyHex()));
    return env;
}

QStringList logLines(const kit::TempHome &home)
{
    QFile f(home.dataPath() + "Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines;
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

class ProgramStop : public ::testing::TestWithParam<int> {};

TEST_P(ProgramStop, StartsLogsAndStopsCleanlyOnSignal)
{
    kit::TempHome home;
    QProcess p;
    p.setProcessEnvironment(programEnvironment(home));
    p.start(MIRVALT_EXECUTABLE, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] {
        const QStringList l = logLines(home);
        return !l.isEmpty() && l.first().endsWith(StartLine);
    }, 20000)) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(home.dataPath() + "EgaisOptions.db"));
    ::kill(static_cast<pid_t>(p.processId()), GetParam());
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // A headless run is quiet about what the offscreen platform cannot do.
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_FALSE(err.contains("propagateSizeHints")) << err.toStdString();
    const QStringList lines = logLines(home);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(CloseLine)) << lines.last().toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} \\[INFO    \\] Закрытие")
                    .match(lines.last())
                    .hasMatch());
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramStop, ::testing::Values(SIGTERM, SIGINT));

TEST(Program, UnreadableSettingsFileEndsWithMessageAndNoLog)
{
    kit::TempHome home;
    QDir().mkpath(home.dataPath());
    QFile f(home.dataPath() + "EgaisOptions.db");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a settings file at all, just some bytes");
    f.close();
    QProcess p;
    p.setProcessEnvironment(programEnvironment(home));
    p.start(MIRVALT_EXECUTABLE, {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_NE(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("Ошибка открытия файла настроек. Попробуйте удалить файл: " + home.dataPath() +
                             "EgaisOptions.db\r. Дальнейшая работа не возможна: "))
        << err.toStdString();
    EXPECT_FALSE(QDir(home.dataPath() + "Logs").exists());
}
