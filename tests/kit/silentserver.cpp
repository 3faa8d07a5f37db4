/*
 * Opens a loopback listening socket that no code here accepts from, so a client can connect and
 * send but waits in vain for an answer.
 */
#include "kit/silentserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {

SilentServer::SilentServer()
{
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port is published only when all three calls succeed; otherwise it stays 0.
    if (bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 && listen(m_fd, 64) == 0
        && getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        m_port = ntohs(addr.sin_port);
}

SilentServer::~SilentServer()
{
    if (m_fd >= 0)
        close(m_fd);
}

} // namespace kit
