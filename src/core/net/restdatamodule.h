#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class TCurlHandle;

// Codes as the REST clients store them: 0 POST, 1 PUT, 2 GET, 3 DELETE, 4 PATCH.
enum class TRESTRequestMethod { rmPOST = 0, rmPUT = 1, rmGET = 2, rmDELETE = 3, rmPATCH = 4 };

enum class TRESTRequestParameterKind { pkQUERY, pkURLSEGMENT, pkHTTPHEADER };

// One REST request with its client settings and the last response, preset for
// JSON. The fiscal, cloud, marking and EDI clients set the base address,
// resource, parameters and body and call Execute. An HTTP error status does
// not raise (read StatusCode); a transport failure raises TNetError. Requests
// on one object are sequential; one object per thread.
class TRestDataModule {
public:
    TRestDataModule();
    ~TRestDataModule();
    TRestDataModule(const TRestDataModule &) = delete;
    TRestDataModule &operator=(const TRestDataModule &) = delete;

    // Client.
    QString BaseURL() const { return m_baseURL; }
    void SetBaseURL(const QString &url) { m_baseURL = url; }
    QString ContentType() const { return m_contentType; }
    void SetContentType(const QString &type) { m_contentType = type; }
    QString Accept() const { return m_accept; }
    void SetAccept(const QString &accept) { m_accept = accept; }
    QString AcceptCharset() const { return m_acceptCharset; }
    void SetAcceptCharset(const QString &value) { m_acceptCharset = value; }
    QString AcceptEncoding() const { return m_acceptEncoding; }
    void SetAcceptEncoding(const QString &value) { m_acceptEncoding = value; }
    QString UserAgent() const { return m_userAgent; }
    void SetUserAgent(const QString &agent) { m_userAgent = agent; }

    // Request.
    QString Resource() const { return m_resource; }
    void SetResource(const QString &resource) { m_resource = resource; }
    TRESTRequestMethod Method() const { return m_method; }
    void SetMethod(TRESTRequestMethod method) { m_method = method; }

    // Replaces a parameter of the same name and kind. A query value is
    // URL-encoded unless encode is false; a URL segment fills "{name}" in the
    // base address and the resource; a header goes out as given.
    void AddParameter(const QString &name, const QString &value,
                      TRESTRequestParameterKind kind = TRESTRequestParameterKind::pkQUERY,
                      bool encode = true);
    void ClearParameters() { m_params.clear(); }

    void SetBody(const nlohmann::ordered_json &body);
    void SetRawBody(const QByteArray &body);
    void ClearBody();
    QByteArray Body() const { return m_body.value_or(QByteArray()); }

    // Base address, resource and query: the address Execute goes to.
    QString FullRequestURL() const;

    void Execute();

    // A plain HTTP request with the raw headers below, for text and stream
    // bodies and downloads (user agent "Mirvalt URI Client/1.0"). Same
    // response fields; a transport failure raises TNetError. A request to an
    // https:// address follows redirects to https:// only.
    void ExecuteHTTP(const QByteArray &method, const QString &url, const QByteArray &body = QByteArray());
    void SetHTTPHeader(const QString &name, const QString &value);
    void ClearHTTPHeaders() { m_httpHeaders.clear(); }
    // Called on the requesting thread while a response arrives (bytes so
    // far, the announced total or 0). Stays set until replaced.
    using TProgressHandler = std::function<void(qint64 received, qint64 total)>;
    void SetProgressHandler(TProgressHandler handler) { m_progress = std::move(handler); }
    // Takes the response body piece by piece instead of RawBytes (downloads
    // go to their file, never whole into memory); false stops the transfer,
    // which then raises TNetError. Stays set until replaced.
    using TBodySink = std::function<bool(const char *data, qint64 size)>;
    void SetBodySink(TBodySink sink) { m_sink = std::move(sink); }

    // The caller's limits: connecting, and the whole request (0 keeps the
    // defaults below: 30 s to connect, only the stall rule for the rest).
    void SetTimeouts(int connectMs, int totalMs)
    {
        m_connectTimeoutMs = connectMs;
        m_totalTimeoutMs = totalMs;
    }
    // Both limits from one time-out, as the drivers give it.
    void SetTimeout(int ms) { SetTimeouts(ms, ms); }

    // Response.
    int StatusCode() const { return m_status; }
    QString StatusText() const { return m_statusText; }
    QString Content() const { return QString::fromUtf8(m_responseBody); }
    QByteArray RawBytes() const { return m_responseBody; }
    QString ResponseContentType() const { return m_responseContentType; }
    QString ResponseHeader(const QString &name) const;
    // Null when the body is not JSON.
    const nlohmann::ordered_json *JSONValue() const;
    bool isSuccess() const { return m_status >= 200 && m_status <= 299; }

    static constexpr int ConnectTimeoutMs = 30000;
    static constexpr int StallTimeoutSec = 60;
    static const char *const RestUserAgent;
    static const char *const HttpUserAgent;

private:
    struct Parameter {
        QString name;
        QString value;
        TRESTRequestParameterKind kind;
        bool encode;
    };

    void perform(const QByteArray &method, const QByteArray &url, const QList<QByteArray> &headers,
                 const std::optional<QByteArray> &body);
    void clearResponse();
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onBody(char *data, size_t size, size_t count, void *self);

    TProgressHandler m_progress;
    TBodySink m_sink;
    int m_connectTimeoutMs = 0;
    int m_totalTimeoutMs = 0;

    std::unique_ptr<TCurlHandle> m_curl;

    QString m_baseURL;
    QString m_contentType;
    QString m_accept;
    QString m_acceptCharset;
    QString m_acceptEncoding;
    QString m_userAgent;

    QString m_resource;
    TRESTRequestMethod m_method = TRESTRequestMethod::rmPOST;
    QList<Parameter> m_params;
    std::optional<QByteArray> m_body;
    QList<QPair<QString, QString>> m_httpHeaders;

    int m_status = 0;
    QString m_statusText;
    QByteArray m_responseBody;
    QString m_responseContentType;
    QList<QPair<QByteArray, QByteArray>> m_responseHeaders;
    mutable std::optional<nlohmann::ordered_json> m_json;
    mutable bool m_jsonParsed = false;
};
