/*
 * Reads, hashes, copies and deletes files, and measures free disk space. Errors from QFile go
 * through fail(), which throws with the file name and the system's reason. Writing goes through
 * AtomicFile, and the disk measurement can be replaced at run time.
 */
#include "core/fileutils.h"

#include "core/atomicfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <stdexcept>
#include <sys/statvfs.h>

namespace {

[[noreturn]] void fail(const QString &what, const QString &fileName, const QString &error)
{
    throw std::runtime_error((what + fileName + QStringLiteral(": ") + error).toStdString());
}

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Ошибка открытия файла "), file.fileName(), file.errorString());
}

// Guards diskFreeSource, which may be replaced while another thread measures.
QMutex sourceMutex;
DiskFreeSource diskFreeSource;

QString measuredFolder(const QString &driveOrFolder)
{
    static const QRegularExpression driveName(QStringLiteral("^[A-Za-z]:?[\\\\/]?$"));
    const QString path = driveOrFolder.trimmed();
    // An empty path and drive names such as "C", "C:" or "C:\" all mean the home folder.
    if (path.isEmpty() || driveName.match(path).hasMatch())
        return QDir::homePath();
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // Climbs to the nearest existing folder, as statvfs() fails on a missing path: with only /data
    // present, /data/a/b gives /data. The root is its own parent, which ends the loop.
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

qint64 statvfsFreeMB(const QString &driveOrFolder)
{
    struct statvfs st {};
    if (statvfs(QFile::encodeName(measuredFolder(driveOrFolder)).constData(), &st) != 0)
        return 0;
    // Widened before multiplying so that a 32-bit block count can't overflow: 262144 blocks of
    // 4096 bytes give 1024 MB. f_bavail leaves out blocks reserved for the superuser.
    return static_cast<qint64>(static_cast<unsigned long long>(st.f_bavail) * st.f_frsize / (1024 * 1024));
}

} // namespace

bool SaveTextToFile(const QString &text, const QString &fileName)
{
    AtomicFile::save(fileName, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8() + '\n');
    return true;
}

qint64 FileSizeOf(const QString &fileName)
{
    QFile file(fileName);
    openForReading(file);
    return file.size();
}

QString FileMD5(const QString &fileName)
{
    QFile file(fileName);
    openForReading(file);
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Hashing block by block keeps memory use constant whatever the file size.
    QByteArray block(16384, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        // A negative count is a read error and zero is the end of the file; mixing them up would
        // return the hash of a partial file.
        if (n < 0)
            fail(QStringLiteral("Ошибка чтения файла "), fileName, file.errorString());
        if (n == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

void DeleteFileIfExists(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.remove())
        fail(QStringLiteral("Ошибка удаления файла "), fileName, file.errorString());
}

void CopyFileIfExists(const QString &source, const QString &destination)
{
    if (!QFileInfo::exists(source))
        return;
    QFile in(source);
    openForReading(in);
    // Through a temporary file, so a failed copy leaves the old destination.
    AtomicFile out(destination);
    QByteArray block(65536, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            fail(QStringLiteral("Ошибка чтения файла "), source, in.errorString());
        if (n == 0)
            break;
        out.write(block.constData(), n);
    }
    out.commit();
    // Set after the commit, since only then does the destination name stand for the new file.
    QFile::setPermissions(destination, in.permissions());
}

qint64 DiskFreeMB(const QString &driveOrFolder)
{
    DiskFreeSource source;
    {
        // The function is copied under the lock and called outside it, so a slow measurement
        // blocks nobody and a source may itself call SetDiskFreeSource().
        QMutexLocker lock(&sourceMutex);
        source = diskFreeSource;
    }
    return source ? source(driveOrFolder) : statvfsFreeMB(driveOrFolder);
}

void SetDiskFreeSource(DiskFreeSource source)
{
    QMutexLocker lock(&sourceMutex);
    diskFreeSource = std::move(source);
}
