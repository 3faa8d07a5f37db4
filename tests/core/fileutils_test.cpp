/*
 * Exercises the text-saving, size, MD5, delete, copy and free-space functions on real files and
 * checks the outcome on disk. Each test works in a temporary folder of its own, so the file tests
 * share nothing and can run in any order. Errors are expected as std::runtime_error, while a
 * missing file is tolerated by the "IfExists" functions. The free-space source is the one piece of
 * state that outlives a call, and the test that replaces it has to put it back.
 */
#include "core/fileutils.h"
#include "kit/printers.h"
#include "kit/files.h"
#include "kit/tempdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using kit::readFile;
using kit::writeFile;

// Restores the source in a destructor so that it happens on every way out of the test, including a
// failed assertion that returns early.
struct DiskFreeSourceReset {
    ~DiskFreeSourceReset() { SetDiskFreeSource({}); }
};

TEST(FileUtils, SaveTextToFileWritesBomTextAndLineFeed)
{
    kit::TempDir dir;
    const QString name = dir.filePath("a.txt");
    // The old contents are far longer than the new text, so a save that overwrote without
    // truncating would leave a tail of z's.
    writeFile(name, QByteArray(1000, 'z'));
    EXPECT_TRUE(SaveTextToFile(QString::fromUtf8("Чек №1"), name));
    // The expected file is 15 bytes: 3 of byte order mark, 11 of UTF-8 text and a single line
    // feed, with no carriage return.
    EXPECT_EQ(readFile(name), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Чек №1").toUtf8() + '\n');
    // A missing parent folder is not created; the save throws.
    EXPECT_THROW(SaveTextToFile("x", dir.filePath("missing/a.txt")), std::runtime_error);
}

TEST(FileUtils, SizeAndMD5)
{
    kit::TempDir dir;
    const QString name = dir.filePath("big.bin");
    QByteArray data;
    // Steps of 7 modulo 256 pass through every byte value, starting with zero, so a hash that
    // treated the data as text would differ.
    for (int i = 0; i < 40000; ++i)   // more than two read blocks
        data += char(i * 7);
    writeFile(name, data);
    EXPECT_EQ(FileSizeOf(name), 40000);
    EXPECT_EQ(FileMD5(name), QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));

    const QString empty = dir.filePath("empty");
    writeFile(empty, QByteArray());
    EXPECT_EQ(FileSizeOf(empty), 0);
    EXPECT_EQ(FileMD5(empty), "d41d8cd98f00b204e9800998ecf8427e");

    // A plain EXPECT_THROW could not look at the message, which has to name the file that was not
    // found.
    try {
        FileSizeOf(dir.filePath("nothing"));
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("nothing")) << e.what();
    }
    EXPECT_THROW(FileMD5(dir.filePath("nothing")), std::runtime_error);
}

TEST(FileUtils, DeleteFileIfExistsFollowsLinksForTheTest)
{
    kit::TempDir dir;
    const QString file = dir.filePath("f");
    const QString link = dir.filePath("link");
    const QString dangling = dir.filePath("dangling");
    writeFile(file, "x");
    ASSERT_TRUE(QFile::link(file, link));
    // This link is created although its target is absent, which gives the dangling case below.
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dangling));

    EXPECT_NO_THROW(DeleteFileIfExists(dir.filePath("nothing")));
    DeleteFileIfExists(dangling);
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());   // its target does not exist
    // The existence check looks through the link, but the removal takes the link itself and leaves
    // the target file.
    DeleteFileIfExists(link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(file));
    DeleteFileIfExists(file);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(FileUtils, CopyFileIfExists)
{
    kit::TempDir dir;
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("dst");
    writeFile(src, "new contents");
    writeFile(dst, QByteArray(5000, 'o'));

    // With no source the call does nothing: the old destination keeps its 5000 bytes and nothing
    // is thrown.
    CopyFileIfExists(dir.filePath("nothing"), dst);
    EXPECT_EQ(readFile(dst).size(), 5000);
    // The 12 new bytes must replace all 5000 old ones, not just the beginning.
    CopyFileIfExists(src, dst);
    EXPECT_EQ(readFile(dst), "new contents");
    EXPECT_EQ(readFile(src), "new contents");
    EXPECT_THROW(CopyFileIfExists(src, dir.filePath("missing/dst")), std::runtime_error);
}

TEST(FileUtils, DiskFreeMBMeasures)
{
    kit::TempHome home;
    const qint64 expected = QStorageInfo(home.home()).bytesAvailable() / (1024 * 1024);
    // Other processes write meanwhile: compare within a margin.
    EXPECT_NEAR(DiskFreeMB(home.home()), expected, 64);
    // A path that does not exist is still measured, with the figure of the volume that holds the
    // home folder.
    EXPECT_NEAR(DiskFreeMB(home.home() + "/no/such/folder"), expected, 64);
    for (const char *drive : {"C:", "C", "c:\\", ""})
        EXPECT_NEAR(DiskFreeMB(drive), expected, 64) << drive;   // the home folder
    EXPECT_GT(DiskFreeMB(home.home()), 0);
}

TEST(FileUtils, DiskFreeSourceIsInjectable)
{
    DiskFreeSourceReset reset;
    QString asked;
    // The lambda keeps a reference to a local variable, so it must not stay installed after this
    // test ends.
    SetDiskFreeSource([&](const QString &path) {
        asked = path;
        return qint64(42);
    });
    EXPECT_EQ(DiskFreeMB("C:"), 42);
    // The injected source gets the path just as the caller wrote it, and its result is passed on
    // as megabytes without scaling.
    EXPECT_EQ(asked, "C:");
    // An empty function brings the real measurement back.
    SetDiskFreeSource({});
    EXPECT_GT(DiskFreeMB(QDir::tempPath()), 0);
}

} // namespace
