/*
 * Runs a small frame server on a loopback port for tests, with a worker thread that accepts one
 * connection and serves it to its end before taking the next. Each frame is read, recorded under
 * the mutex and then passed to the handler, whose FrameReply decides between an answer, silence
 * and a closed connection. Waits for input are cut into 50 ms polls, so the destructor's stop flag
 * ends the thread. The handler runs on that worker thread, so state it shares with the test needs
 * its own synchronisation.
 */
#include "kit/tcpframestandin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kit {

namespace {

QByteArray lengthPrefix(qsizetype n)
{
    const uint32_t be = htonl(uint32_t(n));
    return QByteArray(reinterpret_cast<const char *>(&be), 4);
}

// Reads exactly n bytes; false when the peer closed or the stand-in stops.
bool readExactly(int fd, char *out, size_t n, const std::atomic<bool> &stop)
{
    size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 50);
        if (stop)
            return false;
        if (r <= 0)
            continue;
        const ssize_t k = ::recv(fd, out + got, n - got, 0);
        if (k <= 0)
            return false;
        got += size_t(k);
    }
    return true;
}

} // namespace

FrameReply FrameReply::json(const QByteArray &text)
{
    FrameReply r;
    r.bytes = lengthPrefix(text.size()) + text;
    return r;
}

FrameReply FrameReply::raw(const QByteArray &bytes)
{
    FrameReply r;
    r.bytes = bytes;
    return r;
}

FrameReply FrameReply::close()
{
    FrameReply r;
    r.closeConnection = true;
    r.answer = false;
    return r;
}

FrameReply FrameReply::silence()
{
    FrameReply r;
    r.answer = false;
    return r;
}

TcpFrameStandIn::TcpFrameStandIn(Handler handler) : m_handler(std::move(handler))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        throw std::runtime_error("tcp stand-in: no socket");
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 4) != 0)
        throw std::runtime_error("tcp stand-in: cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    // The thread starts last because run() uses the listening socket at once.
    m_thread = std::thread([this] { run(); });
}

TcpFrameStandIn::~TcpFrameStandIn()
{
    // join() also waits out a running handler and its delayMs, neither of which looks at the flag.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listen);
}

QList<QByteArray> TcpFrameStandIn::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

QList<QByteArray> TcpFrameStandIn::texts() const
{
    QList<QByteArray> out;
    for (const QByteArray &f : frames())
        out << f.mid(4);
    return out;
}

void TcpFrameStandIn::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}

void TcpFrameStandIn::run()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++m_connections;
        serve(fd);
        ::close(fd);
    }
}

void TcpFrameStandIn::serve(int fd)
{
    for (;;) {
        unsigned char head[4];
        if (!readExactly(fd, reinterpret_cast<char *>(head), 4, m_stop))
            return;
        // Big-endian on the wire: the bytes 00 00 01 02 announce 258 bytes of text.
        const uint32_t n = (uint32_t(head[0]) << 24) | (uint32_t(head[1]) << 16) | (uint32_t(head[2]) << 8) | head[3];
        // More than 1 MiB announced ends the connection before the text is allocated, and the
        // frame is not recorded.
        if (n > (1u << 20))
            return;
        QByteArray text(qsizetype(n), '\0');
        if (n > 0 && !readExactly(fd, text.data(), n, m_stop))
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recording comes before the handler, so a test that has received the answer already
            // finds the frame in frames().
            m_frames.append(QByteArray(reinterpret_cast<const char *>(head), 4) + text);
        }
        const FrameReply reply = m_handler(text);
        if (reply.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        if (reply.closeConnection)
            return;
        if (!reply.answer)
            continue;
        qsizetype sent = 0;
        while (sent < reply.bytes.size()) {
            // send() may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a
            // vanished peer into an error instead of a SIGPIPE that would kill the test.
            const ssize_t k = ::send(fd, reply.bytes.constData() + sent, size_t(reply.bytes.size() - sent), MSG_NOSIGNAL);
            if (k <= 0)
                return;
            sent += k;
        }
    }
}

} // namespace kit
