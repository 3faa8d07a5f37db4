#pragma once

#include "kit/httpstandin.h"

#include <QByteArray>
#include <QString>

namespace kit {

// An EDI operator's API over HTTPS on 127.0.0.1, below "/api": tests script
// each resource per request (answers, drops, files) and read every request.
class EdiOperatorStandIn {
public:
    EdiOperatorStandIn() : m_server(HttpStandIn::Tls::SelfSigned) {}

    HttpStandIn &server() { return m_server; }
    // What a client's EDI_SERVER_ADRES points at: "https://127.0.0.1:port/api".
    QString apiUrl() const { return m_server.baseUrl() + QStringLiteral("/api"); }
    QByteArray certificatePem() const { return m_server.certificatePem(); }

    void on(const QByteArray &method, const QByteArray &resource, const HttpReply &reply)
    {
        m_server.on(method, "/api/" + resource, reply);
    }
    void onSequence(const QByteArray &method, const QByteArray &resource, QList<HttpReply> replies)
    {
        m_server.onSequence(method, "/api/" + resource, std::move(replies));
    }
    QList<HttpRecord> requestsTo(const QByteArray &method, const QByteArray &resource) const
    {
        QList<HttpRecord> out;
        for (const HttpRecord &r : m_server.requests())
            if (r.method == method && r.path == "/api/" + resource)
                out << r;
        return out;
    }

private:
    HttpStandIn m_server;
};

} // namespace kit
