#include "kit/httpstandin.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace kit {

namespace {

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

// A fresh key and a self-signed certificate for 127.0.0.1, made per server so
// no key is kept in the tree. Nothing trusts it, which is the point.
struct HttpStandIn::Certificate {
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;

    Certificate()
    {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert)
            throw std::runtime_error("stand-in: cannot make a key");
        // The version field counts from zero: 2 means X.509 v3, which the extension below needs.
        X509_set_version(cert, 2);
        // The mask keeps the low 31 bits, so the serial number is never negative.
        ASN1_INTEGER_set(X509_get_serialNumber(cert),
                         long(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
        // Valid from an hour ago until a day from now, so a slightly different clock does not
        // reject it.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject is what makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // Clients match an IP address against the subject alternative name, so the common name
        // alone would not do.
        if (X509_EXTENSION *san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            // X509_add_ext stores a copy, so the extension is still ours to free.
            X509_add_ext(cert, san, -1);
            X509_EXTENSION_free(san);
        }
        // Signing comes last because the signature covers every field set above.
        if (!X509_sign(cert, key, EVP_sha256()))
            throw std::runtime_error("stand-in: cannot sign the certificate");
    }

    ~Certificate()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    QByteArray pem() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char *data = nullptr;
        // The pointer refers to memory inside the BIO, so the bytes are copied out before the BIO
        // is freed.
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray out(data, size);
        BIO_free(bio);
        return out;
    }
};

// Returns the first match, ignoring case as HTTP header names require. A missing header and an
// empty one both give an empty value; headerCount() tells them apart.
QByteArray HttpRecord::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

int HttpRecord::headerCount(const QByteArray &name) const
{
    int n = 0;
    for (const auto &h : headers)
        n += h.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return n;
}

// Unlike header names, query names are compared with case.
QByteArray HttpRecord::queryValue(const QByteArray &name) const
{
    for (const auto &q : query) {
        if (q.first == name)
            return q.second;
    }
    return QByteArray();
}

HttpStandIn::HttpStandIn(Tls tls, int port) : m_tls(tls == Tls::SelfSigned)
{
    if (m_tls) {
        m_certificate = std::make_unique<Certificate>();
        m_certPem = m_certificate->pem();
        m_server = std::make_unique<httplib::SSLServer>(m_certificate->cert, m_certificate->key);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    if (!m_server->is_valid())
        throw std::runtime_error("stand-in: server not valid");
    // Headers and body go out in two writes; with Nagle the body waits for the
    // client's delayed ACK (40 ms), longer than the time-outs tests set.
    m_server->set_tcp_nodelay(true);

    auto handler = [this](const httplib::Request &req, httplib::Response &res) { handle(&req, &res); };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Patch(".*", handler);
    m_server->Delete(".*", handler);
    m_server->Options(".*", handler);

    // Binding happens here rather than in the thread, so m_port and baseUrl() are final when the
    // constructor returns and a taken port throws in the caller.
    m_port = port > 0 ? (m_server->bind_to_port("127.0.0.1", port) ? port : -1) : m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("stand-in: cannot bind 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() is a no-op until the loop runs, so wait for it.
    for (int i = 0; i < 500 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

HttpStandIn::~HttpStandIn()
{
    // Stop, join, then destroy: the thread's loop uses m_server until it has returned.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
}

QString HttpStandIn::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
}

void HttpStandIn::on(const QByteArray &method, const QByteArray &path, const HttpReply &reply)
{
    on(method, path, [reply](const HttpRecord &) { return reply; });
}

void HttpStandIn::on(const QByteArray &method, const QByteArray &path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Appends without replacing. handle() searches from the end, so a later registration for the
    // same method and path overrides the earlier one.
    m_script.append({method.toUpper() + ' ' + path, std::move(handler)});
}

void HttpStandIn::onSequence(const QByteArray &method, const QByteArray &path, QList<HttpReply> replies)
{
    // handle() copies the handler for every request, so the queue sits behind a shared pointer and
    // all copies advance the same one.
    auto queue = std::make_shared<QList<HttpReply>>(std::move(replies));
    // The queue needs its own mutex because handlers run after m_mutex is released.
    auto queueMutex = std::make_shared<std::mutex>();
    on(method, path, [queue, queueMutex](const HttpRecord &) {
        std::lock_guard<std::mutex> lock(*queueMutex);
        if (queue->isEmpty())
            return HttpReply(404, "no reply left");
        // The last reply stays in the queue and repeats: A, B, C answers five requests with A, B,
        // C, C, C.
        return queue->size() > 1 ? queue->takeFirst() : queue->first();
    });
}

// The prefix is plain text, not a path segment: "/a" matches "/a/b" and also "/ab".
void HttpStandIn::onPrefix(const QByteArray &method, const QByteArray &prefix, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prefixScript.append({method.toUpper() + ' ' + prefix, std::move(handler)});
}

QList<HttpRecord> HttpStandIn::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so the caller can walk it while new requests arrive.
    return m_records;
}

int HttpStandIn::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_records.size());
}

HttpRecord HttpStandIn::lastRequest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.isEmpty() ? HttpRecord() : m_records.last();
}

void HttpStandIn::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the records go; the scripted replies stay in force.
    m_records.clear();
}

void HttpStandIn::handle(const void *request, void *response)
{
    const auto &req = *static_cast<const httplib::Request *>(request);
    auto &res = *static_cast<httplib::Response *>(response);

    HttpRecord record;
    record.method = bytes(req.method);
    record.path = bytes(req.path);
    for (const auto &p : req.params)
        record.query.append({bytes(p.first), bytes(p.second)});
    for (const auto &h : req.headers)
        record.headers.append({bytes(h.first), bytes(h.second)});
    record.body = bytes(req.body);
    for (const auto &f : req.files)
        record.parts.append({bytes(f.second.name), bytes(f.second.filename), bytes(f.second.content_type),
                             bytes(f.second.content)});

    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before any handler is looked up, so unscripted, delayed and dropped requests
        // count too.
        m_records.append(record);
        const QByteArray key = record.method + ' ' + record.path;
        for (qsizetype i = m_script.size() - 1; i >= 0; --i) {
            if (m_script[i].first == key) {
                handler = m_script[i].second;
                break;
            }
        }
        // Prefixes are tried only when no exact path matched, whatever the order of registration.
        // Among them the latest match wins, not the longest.
        for (qsizetype i = m_prefixScript.size() - 1; !handler && i >= 0; --i) {
            if (key.startsWith(m_prefixScript[i].first))
                handler = m_prefixScript[i].second;
        }
    }
    HttpReply reply;
    if (handler) {
        // Called without m_mutex held, so a handler may itself call on() or requests() without
        // deadlock, and a slow one does not block other requests.
        reply = handler(record);
    } else {
        reply.status = 404;
        reply.body = "not scripted: " + record.method + ' ' + record.path;
    }
    if (reply.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    res.status = reply.status;
    for (const auto &h : reply.headers)
        res.set_header(h.first.toStdString(), h.second.toStdString());
    // The server leaves a GET's body unread on the connection (RawHttpStandIn
    // reads it): the client must not send its next request after it.
    if (req.method == "GET" && req.get_header_value_count("Content-Length") > 0 &&
        req.get_header_value("Content-Length") != "0")
        res.set_header("Connection", "close");
    // A negative cut means the whole answer is sent; dropping the connection is a cut after 0 body
    // bytes.
    const int cut = reply.dropConnection ? 0 : reply.cutAfterBytes;
    if (cut >= 0) {
        // Announce the whole length (at least one byte), send part of it, then
        // fail the provider: the server closes the connection mid-answer.
        const std::string body = reply.body.toStdString();
        // A cut beyond the body sends all of it. With a 10-byte body, a cut of 4 announces 10
        // bytes and sends 4.
        const size_t sent = std::min(size_t(cut), body.size());
        // The provider runs after handle() has returned, so it captures the body by value.
        res.set_content_provider(std::max<size_t>(body.size(), 1), reply.contentType.toStdString(),
                                 [body, sent](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset < sent)
                                         sink.write(body.data() + offset, sent - offset);
                                     return false;
                                 });
        return;
    }
    // Reached only without a cut, so a cut takes precedence over chunking.
    if (reply.chunked) {
        const std::string body = reply.body.toStdString();
        // Each call sends at most 4096 bytes from the current offset: a 10000-byte body goes out
        // as 4096, 4096 and 1808, and the next call ends the stream with done().
        res.set_chunked_content_provider(reply.contentType.toStdString(), [body](size_t offset, httplib::DataSink &sink) {
            if (offset < body.size())
                sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
            else
                sink.done();
            return true;
        });
        return;
    }
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

} // namespace kit
