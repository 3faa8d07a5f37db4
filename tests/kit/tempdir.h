#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QByteArray>

namespace kit {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Points HOME at a fresh temporary folder for the lifetime of the object and
// restores the previous value afterwards. dataPath() is HOME/Mirvalt.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString home() const { return m_dir.path(); }
    QString dataPath() const;   // with a trailing '/'

private:
    TempDir m_dir;
    QByteArray m_oldHome;
    bool m_hadHome = false;
};

// Sets an environment variable for the lifetime of the object.
class EnvGuard {
public:
    EnvGuard(const char *name, const QByteArray &value);
    ~EnvGuard();

private:
    QByteArray m_name;
    QByteArray m_old;
    bool m_had = false;
};

// A key for encrypted stores in tests (64 hex digits).
QByteArray testKeyHex();

// True when the test command runs us: a missing server is then a failure,
// not a skip.
bool serversRequired();

} // namespace kit
