/*
 * Takes an exclusive flock() in the constructor and keeps the descriptor open, because closing it
 * in the destructor is what releases the lock.
 */
#include "core/instancelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TInstanceLock::TInstanceLock(const QString &dataPath)
    : m_fileName(dataPath + QLatin1Char('/') + QString::fromLatin1(LockFileName))
{
    m_fd = ::open(QFile::encodeName(m_fileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    int rc;
    while ((rc = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // Other flock() errors, such as a file system without locks, don't count as another copy.
    m_heldElsewhere = rc != 0 && errno == EWOULDBLOCK;
}

TInstanceLock::~TInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
