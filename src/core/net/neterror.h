#pragma once

#include <QString>
#include <stdexcept>

// A transport failure (no connection, time-out, refused certificate) raised to
// callers of the HTTP and REST modules; the message is the user's text.
class TNetError : public std::runtime_error {
public:
    explicit TNetError(const QString &message);
    // A failure of a request of which the transport counted what it sent.
    TNetError(const QString &message, bool RequestSent);
    QString message() const { return m_message; }

    // True when the transport counted nothing of the request sent (no
    // address, no connection, a refused certificate): a refusal. A failure
    // that does not say may have come after the server took the request.
    bool BeforeSend() const { return m_known && !m_sent; }

private:
    QString m_message;
    bool m_known = false;
    bool m_sent = false;
};
