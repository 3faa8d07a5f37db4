/*
 * Builds and runs one HTTP request at a time on a reused libcurl handle and keeps the response
 * until the next one starts. Execute assembles address and headers from the settings, parameters
 * and body, while ExecuteHTTP takes a ready address and a separate header list; both end in
 * perform, which clears the old response, sets the options and runs the transfer. Meanwhile
 * libcurl calls back into onHeader and, when a sink is set, onBody; otherwise the body gathers in
 * memory. Settings, parameters and body survive a request, so callers clear what the next one must
 * not carry.
 */
#include "core/net/restdatamodule.h"

#include "core/net/curlhandle.h"
#include "core/net/neterror.h"

#include <QUrl>

#include <algorithm>

const char *const TRestDataModule::RestUserAgent = "Mirvalt RESTClient/1.0";
const char *const TRestDataModule::HttpUserAgent = "Mirvalt URI Client/1.0";

namespace {

// A header line must stay one line: CR and LF would start a header of their own.
QByteArray headerLine(const QString &name, const QString &value)
{
    QByteArray line = name.toUtf8() + ": " + value.toUtf8();
    line.replace('\r', "").replace('\n', "");
    return line;
}

QByteArray methodName(TRESTRequestMethod method)
{
    switch (method) {
    case TRESTRequestMethod::rmPOST: return "POST";
    case TRESTRequestMethod::rmPUT: return "PUT";
    case TRESTRequestMethod::rmGET: return "GET";
    case TRESTRequestMethod::rmDELETE: return "DELETE";
    case TRESTRequestMethod::rmPATCH: return "PATCH";
    }
    // Reached only by a value outside the enum, such as a number cast to it.
    return "POST";
}

} // namespace

TRestDataModule::TRestDataModule()
    : m_curl(std::make_unique<TCurlHandle>()),
      m_contentType(QStringLiteral("application/json")),
      m_accept(QStringLiteral("application/json")),
      m_acceptCharset(QStringLiteral("utf-8, *;q=0.8")),
      m_acceptEncoding(QStringLiteral("utf-8")),
      m_userAgent(QString::fromLatin1(RestUserAgent))
{
}

TRestDataModule::~TRestDataModule() = default;

void TRestDataModule::AddParameter(const QString &name, const QString &value,
                                   TRESTRequestParameterKind kind, bool encode)
{
    for (Parameter &p : m_params) {
        // Header names match without regard to case, so "accept" replaces "Accept"; query and
        // segment names must match exactly. The same name may stand once under each kind.
        if (p.kind == kind && p.name.compare(name, kind == TRESTRequestParameterKind::pkHTTPHEADER
                                                          ? Qt::CaseInsensitive
                                                          : Qt::CaseSensitive) == 0) {
            p.value = value;
            p.encode = encode;
            return;
        }
    }
    m_params.append({name, value, kind, encode});
}

void TRestDataModule::SetBody(const nlohmann::ordered_json &body)
{
    // Compact output with non-ASCII text kept as UTF-8. Invalid UTF-8 becomes the replacement
    // character, where the library's default handler would throw.
    const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    m_body = QByteArray::fromStdString(text);
}

void TRestDataModule::SetRawBody(const QByteArray &body)
{
    m_body = body;
}

void TRestDataModule::ClearBody()
{
    // No body differs from an empty one: without one, Execute sends no Content-Type, and its GET
    // and DELETE carry no body.
    m_body.reset();
}

void TRestDataModule::SetHTTPHeader(const QString &name, const QString &value)
{
    for (auto &h : m_httpHeaders) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    m_httpHeaders.append({name, value});
}

QString TRestDataModule::FullRequestURL() const
{
    // Works on copies, so the placeholders stay in the settings and the next request can fill them
    // with other values.
    QString resource = m_resource;
    QString url = m_baseURL;
    for (const Parameter &p : m_params) {
        if (p.kind != TRESTRequestParameterKind::pkURLSEGMENT)
            continue;
        // Encoding covers the slash too, so the value "a/b" stays one segment as "a%2Fb".
        const QString value = p.encode ? QString::fromLatin1(QUrl::toPercentEncoding(p.value)) : p.value;
        resource.replace(QLatin1Char('{') + p.name + QLatin1Char('}'), value);
        // A server addressed per device names the segment in its base address.
        url.replace(QLatin1Char('{') + p.name + QLatin1Char('}'), value);
    }
    // Exactly one slash joins the two: "host/api/" and "/docs" give "host/api/docs". With an empty
    // resource the base keeps its trailing slashes.
    if (!resource.isEmpty()) {
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        while (resource.startsWith(QLatin1Char('/')))
            resource.remove(0, 1);
        url += QLatin1Char('/') + resource;
    }
    QStringList query;
    for (const Parameter &p : m_params) {
        if (p.kind != TRESTRequestParameterKind::pkQUERY)
            continue;
        if (p.encode)
            query << QString::fromLatin1(QUrl::toPercentEncoding(p.name) + '=' + QUrl::toPercentEncoding(p.value));
        else
            query << p.name + QLatin1Char('=') + p.value;
    }
    // An address that already holds a query is extended: "docs?a=1" with b=2 becomes
    // "docs?a=1&b=2".
    if (!query.isEmpty())
        url += (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query.join(QLatin1Char('&'));
    return url;
}

void TRestDataModule::Execute()
{
    QList<QByteArray> headers;
    if (!m_accept.isEmpty())
        headers << headerLine(QStringLiteral("Accept"), m_accept);
    if (!m_acceptCharset.isEmpty())
        headers << headerLine(QStringLiteral("Accept-Charset"), m_acceptCharset);
    if (!m_acceptEncoding.isEmpty())
        headers << headerLine(QStringLiteral("Accept-Encoding"), m_acceptEncoding);
    if (!m_userAgent.isEmpty())
        headers << headerLine(QStringLiteral("User-Agent"), m_userAgent);
    // GET and DELETE send only a set body; POST, PUT and PATCH at least an empty one.
    const bool sendsBody = m_body || (m_method != TRESTRequestMethod::rmGET && m_method != TRESTRequestMethod::rmDELETE);
    if (sendsBody && m_body && !m_contentType.isEmpty())
        headers << headerLine(QStringLiteral("Content-Type"), m_contentType);
    for (const Parameter &p : m_params) {
        if (p.kind == TRESTRequestParameterKind::pkHTTPHEADER)
            headers << headerLine(p.name, p.value);
    }
    // nullopt means that no body is set up at all, an empty array that a body of zero length is;
    // perform tells them apart.
    perform(methodName(m_method), FullRequestURL().toUtf8(), headers,
            sendsBody ? (m_body ? m_body : std::optional<QByteArray>(QByteArray())) : std::nullopt);
}

void TRestDataModule::ExecuteHTTP(const QByteArray &method, const QString &url, const QByteArray &body)
{
    QList<QByteArray> headers;
    // A user agent of the caller's replaces the default one, not joins it.
    const bool ownAgent = std::any_of(m_httpHeaders.begin(), m_httpHeaders.end(), [](const auto &h) {
        return h.first.compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0;
    });
    if (!ownAgent)
        headers << headerLine(QStringLiteral("User-Agent"), QString::fromLatin1(HttpUserAgent));
    for (const auto &h : m_httpHeaders)
        headers << headerLine(h.first, h.second);
    const QByteArray verb = method.toUpper();
    // Verbs other than GET and HEAD hand over the body even when it is empty, so a DELETE from
    // here has one where Execute would send none.
    perform(verb, url.toUtf8(), headers, verb == "GET" || verb == "HEAD" ? std::nullopt : std::optional<QByteArray>(body));
}

void TRestDataModule::clearResponse()
{
    m_status = 0;
    m_statusText.clear();
    m_responseBody.clear();
    m_responseContentType.clear();
    m_responseHeaders.clear();
    // The parsed value and its flag go together with the body, or JSONValue would keep answering
    // for the previous response.
    m_json.reset();
    m_jsonParsed = false;
}

// libcurl passes one header line at a time, not zero-terminated, and takes a result other than the
// full size as an error, so lines of no use here are accepted as well.
size_t TRestDataModule::onHeader(char *data, size_t size, size_t count, void *self)
{
    auto *module = static_cast<TRestDataModule *>(self);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line (after a redirect or "100 Continue") starts over.
        module->m_responseHeaders.clear();
        // "HTTP/1.1 404 Not Found" skips 8 + 3 + 2 = 13 characters and leaves "Not Found"; "HTTP/2
        // 200" has only two parts and gives an empty text.
        const QList<QByteArray> parts = line.split(' ');
        module->m_statusText = parts.size() > 2 ? QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2))
                                                : QString();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // Split at the first colon, so a value with colons of its own, such as a time, stays
        // whole. The blank line that ends the headers has no colon and is passed over.
        module->m_responseHeaders.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return size * count;
}

// Returning 0 for a piece that has data makes libcurl end the transfer with a write error, which
// perform raises as TNetError.
size_t TRestDataModule::onBody(char *data, size_t size, size_t count, void *self)
{
    auto *module = static_cast<TRestDataModule *>(self);
    return module->m_sink(data, qint64(size * count)) ? size * count : 0;
}

namespace {
int reportProgress(void *handler, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    (*static_cast<TRestDataModule::TProgressHandler *>(handler))(qint64(now), qint64(total));
    // A non-zero result would cancel the transfer.
    return 0;
}
} // namespace

void TRestDataModule::perform(const QByteArray &method, const QByteArray &url, const QList<QByteArray> &headers,
                              const std::optional<QByteArray> &body)
{
    clearResponse();
    m_curl->reset();
    CURL *curl = m_curl->get();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // What the caller asked to protect stays protected: no downgrade by a redirect.
    const bool secure = url.left(8).toLower() == "https://";
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Zero or a negative limit falls back to the default; the total limit above zero is set
    // separately below.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_connectTimeoutMs > 0 ? m_connectTimeoutMs : ConnectTimeoutMs));
    if (m_totalTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(StallTimeoutSec));
    QList<QByteArray> all = headers;
    // A name with nothing after the colon makes libcurl leave out a header it would add itself;
    // here that avoids a wait for "100 Continue".
    all << QByteArrayLiteral("Expect:");
    // No libcurl default form type on a body whose type the caller left empty.
    const bool typed = std::any_of(headers.begin(), headers.end(), [](const QByteArray &h) {
        return h.toLower().startsWith("content-type:");
    });
    if (!typed)
        all << QByteArrayLiteral("Content-Type:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_curl->makeList(all));
    // A GET with a body goes to the last branch instead, where the custom verb keeps the body
    // option from turning it into a POST.
    if (method == "GET" && !body) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Tells libcurl that no body follows; otherwise it could wait for the one that the reply's
        // Content-Length announces.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
        if (body) {
            // The explicit size lets a body with zero bytes through whole. libcurl does not copy
            // the data set next, so the body must live until the transfer ends.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->constData());
        }
    }
    // With a sink m_responseBody stays empty, so Content, RawBytes and JSONValue have nothing to
    // give; the body of an error status goes to the sink too.
    if (m_sink) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TRestDataModule::onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TCurlHandle::appendToByteArray);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_responseBody);
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TRestDataModule::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    if (m_progress) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &reportProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_progress);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = m_curl->perform();
    // Status and content type are read before the error check, so a reply cut off midway still
    // leaves them for a caller that catches the exception.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    m_status = int(status);
    // The string belongs to the handle, so it is copied before the reset.
    const char *type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        m_responseContentType = QString::fromUtf8(type);
    if (code != CURLE_OK) {
        // Only a redirect takes an https:// request to another protocol.
        const QString text = secure && code == CURLE_UNSUPPORTED_PROTOCOL
                                 ? QStringLiteral("Сервер перенаправил защищённый запрос на незащищённый адрес: "
                                                  "переход запрещён")
                                 : m_curl->errorText(code);
        // Whatever left before the failure (a redirect's first hop included)
        // may have been acted on.
        long requestBytes = 0;
        curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
        // The body pointer must not outlive this call in the handle.
        m_curl->reset();
        throw TNetError(text, requestBytes > 0);
    }
    m_curl->reset();
}

QString TRestDataModule::ResponseHeader(const QString &name) const
{
    const QByteArray key = name.toUtf8();
    // The first match wins, and after a redirect only the final answer's headers are here.
    for (const auto &h : m_responseHeaders) {
        if (h.first.compare(key, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(h.second);
    }
    return QString();
}

// Parses on the first call and at most once per response: the flag is set beforehand, so a body
// that is not JSON is not tried again. The pointer leads into this object and is good only until
// the next request. A body of "null" gives a pointer to a JSON null, not a null pointer.
const nlohmann::ordered_json *TRestDataModule::JSONValue() const
{
    if (!m_jsonParsed) {
        m_jsonParsed = true;
        if (!m_responseBody.trimmed().isEmpty()) {
            auto value = nlohmann::ordered_json::parse(m_responseBody.constBegin(), m_responseBody.constEnd(),
                                                       nullptr, false);
            if (!value.is_discarded())
                m_json = std::move(value);
        }
    }
    return m_json ? &*m_json : nullptr;
}
