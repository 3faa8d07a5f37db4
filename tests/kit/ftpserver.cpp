/*
 * Takes the address, login and root folder of an FTP server from one environment variable and
 * makes a folder per test under that root. The constructor stops at the first problem, leaving
 * ok() false and the reason in why(), so a test checks ok() before it uses the rest.
 */
#include "kit/ftpserver.h"

#include <QDir>
#include <QStringList>
#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace kit {

FtpServer::FtpServer()
{
    const char *value = getenv("MIRVALT_TEST_FTP");
    if (!value || !*value) {
        m_why = QStringLiteral("MIRVALT_TEST_FTP is not set");
        return;
    }
    const QStringList parts = QString::fromLocal8Bit(value).split(QLatin1Char(':'));
    bool portOk = false;
    if (parts.size() >= 5)
        m_port = parts[1].toInt(&portOk);
    if (!portOk || parts[0].isEmpty() || m_port <= 0) {
        m_why = QStringLiteral("MIRVALT_TEST_FTP is not host:port:user:password:root");
        return;
    }
    m_host = parts[0];
    m_user = parts[2];
    m_password = parts[3];
    // The root is the last field, so it may hold colons itself: "h:21:u:p:/a:b" splits into six
    // parts and parts 4 and 5 rejoin to "/a:b".
    m_root = parts.mid(4).join(QLatin1Char(':'));
    if (!QDir(m_root).exists()) {
        m_why = QStringLiteral("FTP root folder is missing: ") + m_root;
        return;
    }
    m_ok = true;
}

QString FtpServer::makeTestFolder()
{
    static std::atomic<int> counter{0};
    QString name = QStringLiteral("test");
    if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // The process id separates parallel test processes, the counter repeated calls within one
    // test.
    name += QStringLiteral("-%1-%2").arg(getpid()).arg(++counter);
    QDir folder(localPath(name));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return name;
}

QString FtpServer::localPath(const QString &relative) const
{
    return QDir(m_root).filePath(relative);
}

} // namespace kit
