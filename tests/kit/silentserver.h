#pragma once

#include <QString>

namespace kit {

// A peer on 127.0.0.1 that takes connections and never answers: the kernel
// completes each handshake from the listen queue and the request is sent,
// but nothing ever comes back. For the time-out tests of every client.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "http://127.0.0.1:port", no trailing slash.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace kit
