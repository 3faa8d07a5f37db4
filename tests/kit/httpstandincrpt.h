#pragma once

#include "kit/httpstandin.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace kit {

// The marking system's API over HTTPS on 127.0.0.1, below "/api": the
// challenge and token routes answer by default (each token issued is
// "token-N"); tests script the other resources and read every request.
// Tls::None serves plain HTTP, for a separately started program, which
// trusts only the machine's authorities.
class CrptStandIn {
public:
    explicit CrptStandIn(HttpStandIn::Tls tls = HttpStandIn::Tls::SelfSigned);

    HttpStandIn &server() { return m_server; }
    // What MARK/CRPTApiURL points at: "https://127.0.0.1:port/api" (http without TLS).
    QString apiUrl() const { return m_server.baseUrl() + QStringLiteral("/api"); }
    QByteArray certificatePem() const { return m_server.certificatePem(); }

    // Script one resource of the API ("v3/facade/doc/listV2").
    void on(const QByteArray &method, const QByteArray &resource, const HttpReply &reply);
    void on(const QByteArray &method, const QByteArray &resource, HttpStandIn::Handler handler);
    void onSequence(const QByteArray &method, const QByteArray &resource, QList<HttpReply> replies);

    // The requests to one resource, in order.
    QList<HttpRecord> requestsTo(const QByteArray &method, const QByteArray &resource) const;
    int tokensIssued() const { return m_tokens; }
    QByteArray lastToken() const { return "token-" + QByteArray::number(m_tokens.load()); }

    QByteArray challengeData = "Проверка подписи 0123456789";
    QByteArray challengeUuid = "6c5a2b1e-0000-4000-8000-000000000001";

private:
    HttpStandIn m_server;
    std::atomic<int> m_tokens{0};
};

} // namespace kit
