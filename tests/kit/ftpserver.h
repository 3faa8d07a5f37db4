#pragma once

#include "kit/tempdir.h"

#include <QString>
#include <gtest/gtest.h>

namespace kit {

// The real FTP server of the test run, from MIRVALT_TEST_FTP
// (host:port:user:password:root folder). The server runs on this machine, so
// a test checks the server side directly in the root folder.
class FtpServer {
public:
    FtpServer();

    bool ok() const { return m_ok; }
    QString why() const { return m_why; }

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString root() const { return m_root; }

    // A fresh, empty folder for the running test under the root, named after
    // it; returns the name as the FTP client sees it (relative to the root).
    QString makeTestFolder();
    // The local path of a name relative to the FTP root.
    QString localPath(const QString &relative) const;

private:
    bool m_ok = false;
    QString m_why;
    QString m_host;
    int m_port = 0;
    QString m_user;
    QString m_password;
    QString m_root;
};

} // namespace kit

// Skips the test when the server is missing, or fails it under the test
// command (MIRVALT_TEST_REQUIRE_SERVERS=1).
#define KIT_REQUIRE_FTP(server)                                                  \
    do {                                                                         \
        if (!(server).ok()) {                                                    \
            if (kit::serversRequired())                                          \
                FAIL() << "FTP server required: " << (server).why().toStdString(); \
            else                                                                 \
                GTEST_SKIP() << "no FTP server: " << (server).why().toStdString(); \
        }                                                                        \
    } while (0)
