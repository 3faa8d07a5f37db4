/*
 * Passes each request of the local HTTPS server on to the upstream through a client made for that
 * request, then returns status, body and content type. The constructor takes the upstream address
 * apart and registers pass for four methods under "/", so the request path goes through unchanged.
 */
#include "kit/httpstandinrelay.h"

#include <httplib.h>

#include <QUrl>

namespace kit {

HttpRelay::HttpRelay(const QString &upstream, const QString &caFile) : m_caFile(caFile)
{
    const QUrl url(upstream);
    m_host = url.host();
    m_port = url.port(443);
    // With an upstream path of "/api" the base ends in "/api" too, and clients already send the
    // full path that the upstream expects.
    m_base = server.baseUrl() + url.path();
    for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"})
        server.onPrefix(method, "/", [this](const HttpRecord &r) { return pass(r); });
}

HttpReply HttpRelay::pass(const HttpRecord &r)
{
    httplib::SSLClient client(m_host.toStdString(), m_port);
    client.set_ca_cert_path(m_caFile.toLocal8Bit().constData());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    httplib::Headers headers;
    std::string contentType;
    for (const auto &[name, value] : r.headers) {
        const QByteArray n = name.toLower();
        // These belong to one connection, not to the message; the client sets up its own.
        if (n == "host" || n == "content-length" || n == "connection" || n == "accept-encoding"
            || n == "transfer-encoding")
            continue;
        // Content-Type travels as a separate argument of the calls below, so it is kept out of the
        // header map.
        if (n == "content-type") {
            contentType = value.toStdString();
            continue;
        }
        headers.emplace(name.toStdString(), value.toStdString());
    }
    httplib::Params params;
    for (const auto &[name, value] : r.query)
        params.emplace(name.toStdString(), value.toStdString());
    const std::string path = r.path.toStdString();
    const std::string body = r.body.toStdString();
    auto send = [&]() -> httplib::Result {
        if (r.method == "GET")
            return client.Get(path, params, headers);
        if (r.method == "POST")
            return client.Post(path, headers, body, contentType);
        if (r.method == "PUT")
            return client.Put(path, headers, body, contentType);
        // Only DELETE is left here, as no other method is routed to pass.
        return client.Delete(path, headers, body, contentType);
    };
    const httplib::Result res = send();
    // No answer came from the upstream: the caller gets 502 with the reason, and onAnswer isn't
    // called.
    if (!res)
        return HttpReply(502, "relay: " + QByteArray::fromStdString(httplib::to_string(res.error())));
    HttpReply reply(res->status, QByteArray::fromStdString(res->body),
                    QByteArray::fromStdString(res->get_header_value("Content-Type")));
    if (onAnswer)
        onAnswer(r, reply);
    return reply;
}

} // namespace kit
