/*
 * Gives tests throwaway folders and scoped environment changes: the guards save the old value when
 * constructed and put it back, or unset the variable, when destroyed. The environment belongs to
 * the whole process, so nested guards on one name must end in reverse order.
 */
#include "kit/tempdir.h"

#include <QDir>
#include <cstdlib>

namespace kit {

TempDir::TempDir() : m_dir(QDir::tempPath() + "/mirvalt-test-XXXXXX") {}

TempHome::TempHome()
{
    const char *old = getenv("HOME");
    // An empty HOME and an unset one are kept apart, so the destructor can restore either.
    m_hadHome = old != nullptr;
    if (old)
        m_oldHome = old;
    setenv("HOME", m_dir.path().toLocal8Bit().constData(), 1);
}

TempHome::~TempHome()
{
    if (m_hadHome)
        setenv("HOME", m_oldHome.constData(), 1);
    else
        unsetenv("HOME");
}

QString TempHome::dataPath() const
{
    return m_dir.path() + "/Mirvalt/";
}

EnvGuard::EnvGuard(const char *name, const QByteArray &value) : m_name(name)
{
    const char *old = getenv(name);
    m_had = old != nullptr;
    if (old)
        m_old = old;
    setenv(name, value.constData(), 1);
}

EnvGuard::~EnvGuard()
{
    if (m_had)
        setenv(m_name.constData(), m_old.constData(), 1);
    else
        unsetenv(m_name.constData());
}

QByteArray testKeyHex()
{
    return QByteArray("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
}

bool serversRequired()
{
    const char *v = getenv("MIRVALT_TEST_REQUIRE_SERVERS");
    return v && QByteArray(v) == "1";
}

} // namespace kit
