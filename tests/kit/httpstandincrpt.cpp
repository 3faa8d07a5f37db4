/*
 * Sets up the two default authorisation routes and puts "/api/" before each resource, so callers
 * name resources without it and without a leading slash.
 */
#include "kit/httpstandincrpt.h"

namespace kit {

CrptStandIn::CrptStandIn(HttpStandIn::Tls tls) : m_server(tls)
{
    m_server.on("GET", "/api/v3/auth/cert/key", [this](const HttpRecord &) {
        // The challenge fields are read at each request, so a test may change them after
        // construction.
        return HttpReply(200, "{\"uuid\":\"" + challengeUuid + "\",\"data\":\"" + challengeData + "\"}",
                         "application/json");
    });
    m_server.on("POST", "/api/v3/auth/cert/", [this](const HttpRecord &) {
        // The incremented value is kept in a local so that concurrent requests get different
        // numbers; the first is "token-1".
        const int n = ++m_tokens;
        return HttpReply(200, "{\"token\":\"token-" + QByteArray::number(n) + "\"}", "application/json");
    });
}

void CrptStandIn::on(const QByteArray &method, const QByteArray &resource, const HttpReply &reply)
{
    m_server.on(method, "/api/" + resource, reply);
}

void CrptStandIn::on(const QByteArray &method, const QByteArray &resource, HttpStandIn::Handler handler)
{
    m_server.on(method, "/api/" + resource, std::move(handler));
}

void CrptStandIn::onSequence(const QByteArray &method, const QByteArray &resource, QList<HttpReply> replies)
{
    m_server.onSequence(method, "/api/" + resource, std::move(replies));
}

QList<HttpRecord> CrptStandIn::requestsTo(const QByteArray &method, const QByteArray &resource) const
{
    QList<HttpRecord> out;
    // Works on the copy that requests() returned, so requests arriving meanwhile don't disturb the
    // loop.
    for (const HttpRecord &r : m_server.requests())
        if (r.method == method && r.path == "/api/" + resource)
            out << r;
    return out;
}

} // namespace kit
