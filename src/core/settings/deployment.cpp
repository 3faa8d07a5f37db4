/*
 * Serves deployment values from an ini file that is found and parsed at the first read, then kept
 * in memory. The public calls share the file name and the parsed copy under one mutex. Naming
 * another file discards the copy, so the next read loads afresh.
 */
#include "core/settings/deployment.h"

#include "core/settings/meminifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

#ifndef MIRVALT_RESOURCES_DIR
#define MIRVALT_RESOURCES_DIR ""
#endif

namespace {

QMutex g_mutex;
QString g_fileName;
std::unique_ptr<TMemIniFile> g_ini;

QString defaultFileName()
{
    const QByteArray env = qgetenv("MIRVALT_DEPLOYMENT");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/deployment.ini");
    if (QFile::exists(beside))
        return beside;
    // A build tree runs from its own folder: fall back to the shipped resources.
    return QStringLiteral(MIRVALT_RESOURCES_DIR "/deployment.ini");
}

// The caller must hold g_mutex; QMutex is not recursive, so locking again here would deadlock. A
// file that cannot be opened leaves an empty TMemIniFile, which stays in use until SetFileName
// resets it.
TMemIniFile &ini()
{
    if (!g_ini) {
        g_ini = std::make_unique<TMemIniFile>();
        if (g_fileName.isEmpty())
            g_fileName = defaultFileName();
        QFile f(g_fileName);
        if (f.open(QIODevice::ReadOnly))
            g_ini->SetText(QString::fromUtf8(f.readAll()));
    }
    return *g_ini;
}

} // namespace

QString TDeployment::Value(const QString &section, const QString &key)
{
    QMutexLocker lock(&g_mutex);
    return ini().ReadString(section, key, QString());
}

void TDeployment::SetFileName(const QString &fileName)
{
    QMutexLocker lock(&g_mutex);
    g_fileName = fileName;
    g_ini.reset();
}

QString TDeployment::FileName()
{
    QMutexLocker lock(&g_mutex);
    if (g_fileName.isEmpty())
        g_fileName = defaultFileName();
    return g_fileName;
}
