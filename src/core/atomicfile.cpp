/*
 * Builds the new content under a random name beside the target and puts it in place with one
 * rename. The constructor opens the temporary file, write or writeWith fills it, and commit sets
 * the mode, syncs, closes and renames; the target stays untouched until that rename. Failed steps
 * go through fail, which cleans up and throws, so an object is of no further use after such an
 * exception. A descriptor of -1 tells write and commit to open the temporary file again by name.
 */
#include "core/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by all objects of the process; relaxed order is enough because the pointer itself is all
// that passes between threads.
std::atomic<AtomicFile::FaultHook> faultHook{nullptr};

int injected(AtomicFile::Step step, const QString &fileName)
{
    const AtomicFile::FaultHook hook = faultHook.load(std::memory_order_relaxed);
    return hook ? hook(step, fileName) : 0;
}

QString errorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("нет места на диске");
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("папка не существует");
    default:
        return QString::fromLocal8Bit(strerror(error));
    }
}

QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

} // namespace

AtomicFile::AtomicFile(const QString &fileName, Access access, Links links) : m_access(access), m_links(links)
{
    if (fileName.isEmpty())
        throw std::runtime_error("Не задано имя файла для записи");
    const QFileInfo info(fileName);
    m_fileName = info.isSymLink() && links == Links::Follow ? info.symLinkTarget() : info.absoluteFilePath();

    if (const int error = injected(Step::Create, m_fileName))
        fail(Step::Create, error);
    // Our own names instead of mkstemp, so that the umask shapes a new file's mode.
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporaryName = m_fileName + QLatin1Char('.') +
                          QString::number(QRandomGenerator::global()->generate64() % 0x1000000000ULL, 36);
        // O_EXCL refuses a name that is already taken, even by a link, so a collision gives EEXIST
        // and another random name is tried, up to 100 times. Any other error ends the loop at
        // once.
        m_fd = ::open(native(m_temporaryName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    // No file was created under this name. Cleared, it keeps discard, which fail calls, from
    // unlinking a file that belongs to somebody else.
    m_temporaryName.clear();
    fail(Step::Create, error);
}

AtomicFile::~AtomicFile()
{
    if (!m_committed)
        discard();
}

// May run twice: fail calls it before throwing, since no destructor runs after a throwing
// constructor, and otherwise the destructor calls it again. Resetting both fields makes the second
// run do nothing.
void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryName.isEmpty()) {
        ::unlink(native(m_temporaryName).constData());
        m_temporaryName.clear();
    }
}

void AtomicFile::fail(Step step, int error)
{
    discard();
    QString text;
    switch (step) {
    case Step::Create:
        text = QStringLiteral("Ошибка создания временного файла для %1: %2");
        break;
    case Step::Write:
        text = QStringLiteral("Ошибка записи файла %1: %2");
        break;
    case Step::Sync:
        text = QStringLiteral("Ошибка сохранения файла %1 на диск: %2");
        break;
    case Step::Rename:
        text = QStringLiteral("Ошибка замены файла %1: %2");
        break;
    }
    throw std::runtime_error(text.arg(m_fileName, errorText(error)).toStdString());
}

void AtomicFile::write(const char *data, qint64 size)
{
    if (m_fd < 0) {
        // After writeWith the descriptor is closed; O_APPEND continues behind what the producer
        // left. Without O_CREAT a vanished file is an error, not a new empty one.
        m_fd = ::open(native(m_temporaryName).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (m_fd < 0)
            fail(Step::Write, errno);
    }
    if (const int error = injected(Step::Write, m_fileName))
        fail(Step::Write, error);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(Step::Write, errno);
        }
        // The system may take only part of the data, so the loop goes on with the rest.
        data += n;
        size -= n;
    }
}

void AtomicFile::writeWith(const std::function<void(const QString &temporaryName)> &producer)
{
    // The producer may put a new file in place of ours: commit reopens it.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    try {
        producer(m_temporaryName);
    } catch (...) {
        discard();
        throw;
    }
    if (const int error = injected(Step::Write, m_fileName))
        fail(Step::Write, error);
}

void AtomicFile::commit()
{
    if (m_fd < 0) {
        // Opened by name, so that the mode and the sync below apply to the file the producer left
        // there, not to the one first created.
        m_fd = ::open(native(m_temporaryName).constData(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            fail(Step::Write, errno);
    }
    // Keep copies the old file's mode: 0100640 & 07777 gives 0640. With Links::Replace only a
    // regular file lends its mode, not a link. If there is no old file, the mode given at creation
    // stays.
    struct stat old {};
    if (m_access == Access::OwnerOnly) {
        if (::fchmod(m_fd, 0600) != 0)
            fail(Step::Write, errno);
    } else if (m_links == Links::Follow ? ::stat(native(m_fileName).constData(), &old) == 0
                                         : ::lstat(native(m_fileName).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(m_fd, old.st_mode & 07777);
    }

    // The data must be on disk before the rename, or a power cut could leave the target's name on
    // incomplete content.
    int error = injected(Step::Sync, m_fileName);
    if (!error && ::fsync(m_fd) != 0)
        error = errno;
    // close reports late write errors on some file systems.
    if (::close(m_fd) != 0 && !error)
        error = errno;
    // Reset before fail, or discard would close the same number again, which another thread may
    // have been given meanwhile.
    m_fd = -1;
    if (error)
        fail(Step::Sync, error);

    error = injected(Step::Rename, m_fileName);
    if (!error && ::rename(native(m_temporaryName).constData(), native(m_fileName).constData()) != 0)
        error = errno;
    if (error)
        fail(Step::Rename, error);
    // From here the temporary name no longer exists; the flag and the empty name keep the
    // destructor from unlinking anything.
    m_committed = true;
    m_temporaryName.clear();

    // The rename is the commit; some file systems refuse to sync a folder.
    const int folder = ::open(native(QFileInfo(m_fileName).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void AtomicFile::save(const QString &fileName, const QByteArray &bytes, Access access)
{
    AtomicFile file(fileName, access);
    file.write(bytes);
    file.commit();
}

void AtomicFile::setFaultHook(FaultHook hook)
{
    faultHook.store(hook, std::memory_order_relaxed);
}
