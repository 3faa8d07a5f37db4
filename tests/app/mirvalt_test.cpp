/*
 * Starts the real executable as a child process in a temporary home and judges it from outside, by
 * its exit status, its error output and the files it leaves. The tests share one environment
 * builder, and they read the day's log to learn how far a start has got. The start line is the
 * signal to go on: a test waits for it before sending a signal or launching another copy. Starts
 * that must fail are awaited to their end instead, and most of those check that no log folder
 * appeared. Settings are written before the program starts or read after it has exited.
 */
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/files.h"
#include "kit/printers.h"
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

// Matched with endsWith, because the program puts a timestamp before the level.
const QString StartLine = QStringLiteral("[INFO    ] Запуск МИРВАЛТ/1.15.7.1 20.02.2022 ALFA []");
const QString CloseLine = QStringLiteral("[INFO    ] Закрытие МИРВАЛТ/1.15.7.1 20.02.2022 ALFA []");

// The system environment is the base, with the home, the Qt platform and the settings key
// replaced. The key is the one writeStartOneCopy seals with, so the program can open that file;
// tests about the key file must remove the variable again.
QProcessEnvironment programEnvironment(const kit::TempHome &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MIRVALT_OPTIONS_KEY", QString::fromLatin1(kit::testKeyHex()));
    return env;
}

// A log that cannot be opened gives an empty list, so callers can poll before the program has
// created it. Dropping empty parts keeps the final newline from adding an empty last line, which
// lines.last() relies on.
QStringList logLines(const kit::TempHome &home)
{
    QFile f(home.dataPath() + "Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines;
}

// Tests the condition before the clock, so one that already holds succeeds even with ms at 0. The
// limit is checked only between calls: a slow condition can overrun it.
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

// The signal goes out only after the start line is the first line of the log, so it reaches a
// program that is already running and not one still loading.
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
    // QProcess reports a process ended by a signal's default action as CrashExit, so NormalExit
    // shows that the program handled the signal and left by itself.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // A headless run is quiet about what the offscreen platform cannot do.
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_FALSE(err.contains("propagateSizeHints")) << err.toStdString();
    const QStringList lines = logLines(home);
    // Two lines at least, so that the close line is not the start line, and last() below has an
    // element to return.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(CloseLine)) << lines.last().toStdString();
    // Milliseconds follow a colon and are padded to three digits, as in 10:05:07:042.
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
    // The expected text includes the carriage return after the path and stops at the last colon;
    // the detail that follows it is not checked.
    EXPECT_TRUE(err.contains("Ошибка открытия файла настроек. Попробуйте удалить файл: " + home.dataPath() +
                             "EgaisOptions.db\r. Дальнейшая работа не возможна: "))
        << err.toStdString();
    EXPECT_FALSE(QDir(home.dataPath() + "Logs").exists());
}

// A key problem stops the program before any window or log line, as a damaged
// file does, but its message gives the remedy for the key and does not propose
// deleting the settings.
struct KeyCause {
    // Selects the branch that prepares the case, so it must equal one of the strings compared in
    // the test; it also becomes the test's name suffix.
    const char *name;
    const char *mention;   // %K: the key file, %S: the settings file
};

class ProgramKeyFailure : public ::testing::TestWithParam<KeyCause> {};

TEST_P(ProgramKeyFailure, EndsWithTheKeyRemedyAndNoLog)
{
    const KeyCause c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    kit::TempHome home;
    const QString settings = home.dataPath() + "EgaisOptions.db";
    const QString keyFile = home.home() + "/.config/mirvalt/options.key";
    QProcessEnvironment env = programEnvironment(home);
    if (name == "wrong environment key") {
        QDir().mkpath(home.dataPath());
        // Sealed with a key other than the one the environment carries, so the file is sound but
        // that key does not open it.
        EncryptedFile::write(settings, EncryptedFile::keyFromText("the key of the file"), "sealed");
    } else if (name == "key file readable by others") {
        env.remove("MIRVALT_OPTIONS_KEY");
        kit::writeFile(keyFile, kit::testKeyHex() + '\n');
        // Amounts to mode 644. Asserted, because without the extra read bits the case would not
        // exist.
        ASSERT_TRUE(QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                                       QFile::ReadGroup));
    } else if (name == "key file missing") {
        env.remove("MIRVALT_OPTIONS_KEY");
        // The content is not sealed at all, yet the missing key is what must be reported, not a
        // damaged file.
        kit::writeFile(settings, "sealed with a key that is gone");
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(MIRVALT_EXECUTABLE, {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_NE(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QString mention = QString::fromUtf8(c.mention);
    // QString::replace changes all occurrences, which the permissions message needs, as it names
    // %K twice.
    mention.replace("%K", keyFile).replace("%S", settings);
    EXPECT_TRUE(err.contains("Ошибка ключа файла настроек. ")) << err.toStdString();
    EXPECT_TRUE(err.contains(mention)) << err.toStdString();
    EXPECT_TRUE(err.contains("Не удаляйте файл настроек")) << err.toStdString();
    EXPECT_FALSE(err.contains("Попробуйте удалить")) << err.toStdString();
    EXPECT_FALSE(QDir(home.dataPath() + "Logs").exists());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ProgramKeyFailure,
    ::testing::Values(KeyCause{"wrong environment key", "Ключ из переменной окружения MIRVALT_OPTIONS_KEY не подходит "
                                                        "к файлу настроек %S"},
                      KeyCause{"key file readable by others", "Файл ключа настроек доступен другим пользователям: %K. "
                                                              "Оставьте доступ к нему только владельцу (chmod 600 %K)"},
                      KeyCause{"key file missing", "Не найден ключ файла настроек: %K"}),
    [](const ::testing::TestParamInfo<KeyCause> &info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so "key file
        // missing" becomes "key_file_missing".
        std::string n = info.param.name;
        for (char &ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

namespace {

// Copies on the same home write to one log, so the count tells how many of them got through their
// start.
int startLines(const kit::TempHome &home)
{
    int n = 0;
    for (const QString &line : logLines(home))
        n += line.endsWith(StartLine) ? 1 : 0;
    return n;
}

// Must run before the program starts. The file is sealed with the same key that programEnvironment
// passes on.
void writeStartOneCopy(const kit::TempHome &home, bool on)
{
    QDir().mkpath(home.dataPath());
    TOptions options(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
    options.SetStartOneCopy(on);
    options.UpdateFile();
}

} // namespace

// One copy at a time on a data folder: a second start is refused before it
// opens or writes anything; a copy killed outright leaves nothing held.
TEST(Program, OneCopyAtATimeOnADataFolder)
{
    kit::TempHome home;
    QProcess first;
    first.setProcessEnvironment(programEnvironment(home));
    first.start(MIRVALT_EXECUTABLE, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Until the first copy has logged its start, the second could win the folder and the roles
    // would be swapped.
    ASSERT_TRUE(waitFor([&] { return startLines(home) == 1; }, 20000)) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(programEnvironment(home));
    second.start(MIRVALT_EXECUTABLE, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_NE(second.exitCode(), 0);
    const QString err = QString::fromUtf8(second.readAllStandardError());
    // dataPath() ends with a slash, as the paths appended to it show, while the message names the
    // folder without it.
    EXPECT_TRUE(err.contains("Программа уже запущена с папкой данных " + home.dataPath().chopped(1)))
        << err.toStdString();
    EXPECT_EQ(startLines(home), 1) << "the second copy started";
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    // The killed process must be gone before the third starts, or the third could still find the
    // folder held.
    ASSERT_TRUE(first.waitForFinished(10000));
    QProcess third;
    third.setProcessEnvironment(programEnvironment(home));
    third.start(MIRVALT_EXECUTABLE, {});
    ASSERT_TRUE(third.waitForStarted(10000));
    // The killed copy's start line stays in the log, so the third start makes two.
    EXPECT_TRUE(waitFor([&] { return startLines(home) == 2; }, 20000)) << "a killed copy left the folder held";
    ::kill(static_cast<pid_t>(third.processId()), SIGTERM);
    EXPECT_TRUE(third.waitForFinished(20000));
}

TEST(Program, TwoCopiesRunWhenOneCopyIsSwitchedOff)
{
    kit::TempHome home;
    writeStartOneCopy(home, false);
    QProcess first, second;
    for (QProcess *p : {&first, &second}) {
        p->setProcessEnvironment(programEnvironment(home));
        p->start(MIRVALT_EXECUTABLE, {});
        ASSERT_TRUE(p->waitForStarted(10000));
        // The copies start one after the other, so a count of 1 belongs to the first and 2 to the
        // second, with the first not yet told to stop.
        ASSERT_TRUE(waitFor([&] { return startLines(home) == (p == &first ? 1 : 2); }, 20000))
            << p->readAllStandardError().toStdString();
    }
    for (QProcess *p : {&first, &second}) {
        ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
        EXPECT_TRUE(p->waitForFinished(20000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    // Read only after both copies have exited, so anything they saved while closing is already in
    // the file.
    TOptions options(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
    EXPECT_FALSE(options.StartOneCopy()) << "a copy put back a value it never changed";
}
