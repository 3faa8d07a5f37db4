/*
 * Runs AtomicFile against real files in a temporary folder and checks what ends up on disk:
 * content, permission bits and the folder listing. AtomicFile::save does the job in one call,
 * while an AtomicFile object takes its content through write or writeWith and replaces the target
 * on commit. Small helpers read the state back, and comparing the full listing shows whether a
 * temporary file was left behind.
 */
#include "core/atomicfile.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, so a missing target shows up as a content
    // mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int modeOf(const QString &path)
{
    struct stat st {};
    // The mask drops the file type and keeps the permission bits; -1 equals no mode, so a failed
    // stat fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList entries(const kit::TempDir &dir)
{
    // Hidden is asked for so that a dot-named leftover is listed too. Entries come sorted by name,
    // and the expected lists rely on that order.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(AtomicFile, ModeOfNewAndReplacedFiles)
{
    kit::TempDir dir;
    const QString plain = dir.filePath("plain.txt");
    // The umask belongs to the whole process, so it is fixed for these checks and restored
    // afterwards. With 022 a new file gets 0666 less the write bits of group and others: 0644.
    const mode_t mask = ::umask(022);
    AtomicFile::save(plain, "one");
    EXPECT_EQ(modeOf(plain), 0644);
    ::chmod(QFile::encodeName(plain).constData(), 0640);
    AtomicFile::save(plain, "two");
    EXPECT_EQ(modeOf(plain), 0640);   // the replaced file's mode stays
    ::umask(mask);
    EXPECT_EQ(readAll(plain), "two");

    const QString sealed = dir.filePath("sealed.db");
    AtomicFile::save(sealed, "x");
    ::chmod(QFile::encodeName(sealed).constData(), 0644);
    // OwnerOnly wins over the mode of the file being replaced: 0644 becomes 0600.
    AtomicFile::save(sealed, "secret", AtomicFile::Access::OwnerOnly);
    EXPECT_EQ(modeOf(sealed), 0600);
    EXPECT_EQ(entries(dir), QStringList({"plain.txt", "sealed.db"}));
}

TEST(AtomicFile, LinkIsFollowed)
{
    kit::TempDir dir;
    QDir().mkpath(dir.filePath("real"));
    AtomicFile::save(dir.filePath("real/settings.ini"), "old");
    ASSERT_TRUE(QFile::link(dir.filePath("real/settings.ini"), dir.filePath("link.ini")));
    AtomicFile::save(dir.filePath("link.ini"), "new");
    // The rename must land on the link's target; replacing the link itself would leave the real
    // file with "old".
    EXPECT_TRUE(QFileInfo(dir.filePath("link.ini")).isSymLink());
    EXPECT_EQ(readAll(dir.filePath("real/settings.ini")), "new");
}

TEST(AtomicFile, ProducerByPath)
{
    kit::TempDir dir;
    const QString target = dir.filePath("archive.zip");
    AtomicFile::save(target, "old archive");

    // A producer that puts a file of its own in place of the temporary one, as libzip does.
    {
        AtomicFile file(target);
        // An ASSERT that fails in here leaves the lambda alone, so commit below would still run.
        file.writeWith([](const QString &temporaryName) {
            const QString other = temporaryName + ".lib";
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("new archive");
            f.close();
            ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(temporaryName).constData()), 0);
        });
        file.commit();
    }
    EXPECT_EQ(readAll(target), "new archive");

    // A producer that fails: its error stands, the old file stays, no temporary file is left.
    try {
        AtomicFile file(target);
        // The exception passes through writeWith and destroys the AtomicFile before the handler
        // runs, so commit is never reached.
        file.writeWith([](const QString &) { throw std::runtime_error("Ошибка записи архива"); });
        file.commit();
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Ошибка записи архива");
    }
    // An abandoned writer takes its temporary file along.
    { AtomicFile abandoned(target); abandoned.write("half"); }
    EXPECT_EQ(readAll(target), "new archive");
    EXPECT_EQ(entries(dir), QStringList({"archive.zip"}));
}

// Two writers of one file (two processes sealing the settings, say) each use a
// temporary file of their own: a reader only ever sees one whole version.
TEST(AtomicFile, ConcurrentWritersNeverMix)
{
    kit::TempDir dir;
    const QString target = dir.filePath("EgaisOptions.db");
    const QByteArray a(1 << 20, 'a'), b(1 << 20, 'b');
    // The file must exist before the reader starts: a failed open reads as empty and would count
    // as a failure.
    AtomicFile::save(target, a);
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    auto writer = [&](const QByteArray &bytes) {
        for (int i = 0; i < 40; ++i) {
            try {
                AtomicFile::save(target, bytes);
            } catch (const std::exception &) {
                ++failures;
            }
        }
    };
    std::thread first(writer, a), second(writer, b);
    std::thread reader([&] {
        while (!done) {
            const QByteArray seen = readAll(target);
            if (seen != a && seen != b)
                ++failures;
        }
    });
    first.join();
    second.join();
    // Set before joining the reader, whose loop ends on this flag alone.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(entries(dir), QStringList({"EgaisOptions.db"}));
}

TEST(AtomicFile, MissingFolderNamesTheFile)
{
    kit::TempDir dir;
    const QString target = dir.filePath("no/such/file.xml");
    try {
        AtomicFile::save(target, "x");
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Ошибка создания временного файла для %1: папка не существует").arg(target));
    }
    EXPECT_THROW(AtomicFile::save(QString(), "x"), std::runtime_error);
}

} // namespace
