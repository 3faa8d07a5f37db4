#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace kit {

struct HttpPart {
    QByteArray name;
    QByteArray filename;
    QByteArray contentType;
    QByteArray content;
};

// One request as the stand-in received it.
struct HttpRecord {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> query;    // decoded, in order
    QList<QPair<QByteArray, QByteArray>> headers;  // sorted by name
    QByteArray body;
    QList<HttpPart> parts;                         // multipart form parts

    QByteArray header(const QByteArray &name) const;  // case-insensitive, first
    int headerCount(const QByteArray &name) const;
    QByteArray queryValue(const QByteArray &name) const;
};

struct HttpReply {
    HttpReply(int status_ = 200, QByteArray body_ = QByteArray(),
              QByteArray contentType_ = "text/plain; charset=utf-8")
        : status(status_), body(std::move(body_)), contentType(std::move(contentType_))
    {
    }

    int status;
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;   // wait before answering
    // Headers go out, then the connection closes before the body: the
    // client sees a transport failure after the request was taken.
    bool dropConnection = false;
    int cutAfterBytes = -1;     // >= 0: send that much of the body, then drop the connection
    bool chunked = false;       // no Content-Length: the body goes in chunks of 4 KB
};

// An HTTP (or HTTPS with a self-signed certificate made at start) server on
// 127.0.0.1 and a port the OS picks, running in its own thread. Answers are
// scripted per method and path; anything unscripted gets 404. Every request
// is recorded.
class HttpStandIn {
public:
    enum class Tls { None, SelfSigned };
    using Handler = std::function<HttpReply(const HttpRecord &)>;

    // port 0: one the OS picks.
    explicit HttpStandIn(Tls tls = Tls::None, int port = 0);
    ~HttpStandIn();
    HttpStandIn(const HttpStandIn &) = delete;
    HttpStandIn &operator=(const HttpStandIn &) = delete;

    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "http://127.0.0.1:port" (or https), no trailing slash.
    QString baseUrl() const;
    // PEM of the certificate of the TLS variant.
    QByteArray certificatePem() const { return m_certPem; }

    void on(const QByteArray &method, const QByteArray &path, const HttpReply &reply);
    void on(const QByteArray &method, const QByteArray &path, Handler handler);
    // Answers in turn; the last reply repeats.
    void onSequence(const QByteArray &method, const QByteArray &path, QList<HttpReply> replies);
    // Any path that starts with prefix, when no exact route matches; the
    // latest prefix route wins.
    void onPrefix(const QByteArray &method, const QByteArray &prefix, Handler handler);

    QList<HttpRecord> requests() const;
    int requestCount() const;
    HttpRecord lastRequest() const;   // empty record when none came
    void clearRequests();

private:
    void handle(const void *request, void *response);

    struct Certificate;
    std::unique_ptr<Certificate> m_certificate;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_tls = false;
    QByteArray m_certPem;

    mutable std::mutex m_mutex;
    QList<QPair<QByteArray, Handler>> m_script;   // "METHOD path" -> handler
    QList<QPair<QByteArray, Handler>> m_prefixScript;   // "METHOD prefix" -> handler
    QList<HttpRecord> m_records;
};

} // namespace kit
