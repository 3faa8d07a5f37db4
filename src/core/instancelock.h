#pragma once

#include <QString>

// The lock one running copy of the program holds on its data folder. The
// kernel drops it with the process, so a crashed copy never leaves it held,
// and programs the copy starts do not inherit it.
class TInstanceLock {
public:
    explicit TInstanceLock(const QString &dataPath);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock &) = delete;
    TInstanceLock &operator=(const TInstanceLock &) = delete;

    // True only when another running copy holds the folder (a folder where
    // no lock file can be made is not taken for a running copy).
    bool HeldElsewhere() const { return m_heldElsewhere; }
    QString FileName() const { return m_fileName; }

    static constexpr const char *LockFileName = "mirvalt.lock";

private:
    QString m_fileName;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};
