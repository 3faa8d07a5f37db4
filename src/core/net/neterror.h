#pragma once

#include <QString>
#include <stdexcept>

// A transport failure (no connection, time-out, refused certificate) raised to
// callers of the HTTP and REST modules; the message is the user's text.
class TNetError : public std::runtime_error {
public:
    explicit TNetError(const QString &message);
    QString message() const { return m_message; }

    // True when the failure came before the request could reach the server
    // (no address, no connection, a refused certificate or redirect): a
    // refusal. Any other one may have come after the server took it.
    bool BeforeSend() const;

private:
    QString m_message;
};
