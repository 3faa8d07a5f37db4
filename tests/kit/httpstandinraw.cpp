/*
 * Serves HTTP from a bare socket in one thread, one connection at a time. The constructor listens
 * and starts the thread; serve accepts, and answer reads, parses and records the request before it
 * sends the fixed reply. A client that has its answer therefore finds its request in requests().
 * The record list is shared with the test thread under m_lock.
 */
#include "kit/httpstandinraw.h"

#include <QUrl>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace kit {

namespace {

// Reads until the headers and the body their Content-Length announces are in,
// the peer closes, or nothing comes for a while.
QByteArray readRequest(int fd)
{
    QByteArray data;
    // Stays -1 until the blank line is seen, then holds the full size wanted: 50 bytes of head and
    // Content-Length 10 give 50 + 4 + 10 = 64.
    qsizetype need = -1;
    for (;;) {
        if (need >= 0 && data.size() >= need)
            return data;
        pollfd p{fd, POLLIN, 0};
        // The 5 seconds apply to each wait, not to the whole request. On a timeout or a close the
        // caller gets what has come so far, possibly a partial request.
        if (poll(&p, 1, 5000) <= 0)
            return data;
        char buf[4096];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return data;
        data.append(buf, qsizetype(n));
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (need < 0 && end >= 0) {
            // Without a Content-Length the request ends at the blank line.
            qsizetype length = 0;
            for (const QByteArray &line : data.left(end).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
            need = end + 4 + length;
        }
    }
}

// Accepts incomplete data: with no blank line everything counts as head and the body stays empty,
// and a short request line leaves method or path empty.
HttpRecord parse(const QByteArray &data)
{
    HttpRecord r;
    const qsizetype end = data.indexOf("\r\n\r\n");
    // Splitting at the line feed leaves a carriage return on each line, which the trimmed() calls
    // below remove.
    const QList<QByteArray> lines = data.left(end < 0 ? data.size() : end).split('\n');
    if (!lines.isEmpty()) {
        const QList<QByteArray> first = lines[0].trimmed().split(' ');
        r.method = first.value(0);
        const QUrl url(QString::fromLatin1(first.value(1)));
        r.path = url.path().toUtf8();
        for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            r.query.append({name.toUtf8(), value.toUtf8()});
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Stable, so repeated headers keep the order in which they arrived.
    std::stable_sort(r.headers.begin(), r.headers.end(),
                     [](const auto &a, const auto &b) { return a.first.toLower() < b.first.toLower(); });
    if (end >= 0)
        r.body = data.mid(end + 4);
    return r;
}

} // namespace

RawHttpStandIn::RawHttpStandIn(HttpReply reply) : m_reply(std::move(reply))
{
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still zero, so the OS picks one and getsockname tells which. If a step
    // fails, m_port stays 0.
    if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 && listen(m_fd, 16) == 0 &&
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

RawHttpStandIn::~RawHttpStandIn()
{
    m_stop = true;
    if (m_fd >= 0)
        shutdown(m_fd, SHUT_RDWR);
    // The thread notices m_stop within about 100 ms even when idle. The descriptor is closed only
    // after the join, so its number can't be reused while serve still polls it.
    m_thread.join();
    if (m_fd >= 0)
        close(m_fd);
}

QList<HttpRecord> RawHttpStandIn::requests() const
{
    std::lock_guard<std::mutex> l(m_lock);
    return m_requests;
}

void RawHttpStandIn::serve()
{
    while (!m_stop && m_fd >= 0) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const int client = accept(m_fd, nullptr, nullptr);
        if (client < 0)
            continue;
        answer(client);
        close(client);
    }
}

void RawHttpStandIn::answer(int fd)
{
    const HttpRecord record = parse(readRequest(fd));
    {
        std::lock_guard<std::mutex> l(m_lock);
        m_requests << record;
    }
    // Only status, content type and body of the reply are used, and the reason phrase is "OK" for
    // every status.
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.status) + " OK\r\nContent-Type: " +
                            m_reply.contentType + "\r\nContent-Length: " + QByteArray::number(m_reply.body.size()) +
                            "\r\nConnection: close\r\n\r\n";
    const QByteArray out = head + m_reply.body;
    qsizetype sent = 0;
    while (sent < out.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone away into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace kit
