#pragma once

#include "kit/httpstandin.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace kit {

// A plain-HTTP peer on 127.0.0.1 that records each request as its bytes came,
// body included whatever the method, and answers every one with the same
// reply, closing the connection after it. HttpStandIn's server reads no body
// of a GET; this one is for the requests whose GET carries one.
class RawHttpStandIn {
public:
    explicit RawHttpStandIn(HttpReply reply);
    ~RawHttpStandIn();
    RawHttpStandIn(const RawHttpStandIn &) = delete;
    RawHttpStandIn &operator=(const RawHttpStandIn &) = delete;

    // "http://127.0.0.1:port", no trailing slash.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QList<HttpRecord> requests() const;

private:
    void serve();
    void answer(int fd);

    HttpReply m_reply;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    QList<HttpRecord> m_requests;
    std::thread m_thread;
};

} // namespace kit
