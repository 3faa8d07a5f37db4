#pragma once

#include <QString>
#include <stdexcept>

// A transport failure (no connection, time-out, refused certificate) raised to
// callers of the HTTP and REST modules; the message is the user's text.
class TNetError : public std::runtime_error {
public:
    explicit TNetError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};
