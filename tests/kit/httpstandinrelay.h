#pragma once

#include "kit/httpstandin.h"

#include <functional>

namespace kit {

// An HTTPS stand-in on 127.0.0.1 that passes every request on to a real
// server of the test run (an https address on 127.0.0.1, its certificate in
// caFile) and brings its answer back. onAnswer sees each answer after the
// server acted and may spoil it (drop the connection, cut the body): the
// faults of the way back, which the client cannot tell from a lost request.
class HttpRelay {
public:
    HttpRelay(const QString &upstream, const QString &caFile);

    // The relay's own address with the upstream's path: "https://127.0.0.1:port/path".
    QString baseUrl() const { return m_base; }
    QByteArray certificatePem() const { return server.certificatePem(); }

    std::function<void(const HttpRecord &, HttpReply &)> onAnswer;
    HttpStandIn server{HttpStandIn::Tls::SelfSigned};

private:
    HttpReply pass(const HttpRecord &r);

    QString m_host;
    int m_port = 0;
    QString m_caFile;
    QString m_base;
};

} // namespace kit
