/*
 * Runs synchronous GET, DELETE and multipart POST requests on one reused libcurl handle and keeps
 * the outcome of the last one for the caller to query. Each request goes through prepare, which
 * wipes the handle and the previous outcome, then sets its own options, then calls perform, which
 * collects the body and records status, error text and the sent flag. An HTTP error status counts
 * as an answer: Get and Delete raise TNetError only for a transport failure, while Post reports
 * one through its result and response text.
 */
#include "core/net/internetdatamodule.h"

#include "core/net/curlhandle.h"
#include "core/net/neterror.h"

#include <QUrl>

const char *const TInternetDataModule::UserAgent = "Mirvalt URI Client/1.0";

TInternetDataModule::TInternetDataModule() : m_curl(std::make_unique<TCurlHandle>()) {}

// Defined here because deleting through the unique_ptr needs the full TCurlHandle, which the
// header only forward-declares.
TInternetDataModule::~TInternetDataModule() = default;

bool TInternetDataModule::CheckConnection(const QString &host, int port)
{
    m_lastStatus = 0;
    m_lastError.clear();
    if (host.trimmed().isEmpty())
        return false;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Strict mode refuses a host with forbidden characters and leaves the URL invalid for the test
    // below, which also turns away ports such as 0 or 70000.
    url.setHost(host.trimmed(), QUrl::StrictMode);
    if (port > 0 && port <= 65535)
        url.setPort(port);
    if (!url.isValid() || port <= 0 || port > 65535) {
        m_lastError = QStringLiteral("Неверный адрес: ") + host + QLatin1Char(':') + QString::number(port);
        return false;
    }
    // A handle of its own: its connection is closed when it goes.
    TCurlHandle probe;
    const QByteArray encoded = url.toEncoded();
    curl_easy_setopt(probe.get(), CURLOPT_URL, encoded.constData());
    // Stops once the connection is made, so no HTTP request goes out.
    curl_easy_setopt(probe.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(probe.get(), CURLOPT_CONNECTTIMEOUT_MS, long(CheckConnectionTimeoutMs));
    curl_easy_setopt(probe.get(), CURLOPT_TIMEOUT_MS, long(CheckConnectionTimeoutMs));
    const CURLcode code = probe.perform();
    if (code != CURLE_OK) {
        m_lastError = probe.errorText(code);
        return false;
    }
    return true;
}

void TInternetDataModule::prepare(const QString &address)
{
    // Options of the previous request, such as the DELETE verb or the pointer to a body buffer
    // that is gone, must not reach this one. Callers therefore set their own options only after
    // prepare.
    m_curl->reset();
    m_lastStatus = 0;
    m_lastError.clear();
    m_transportFailed = false;
    m_requestSent = false;
    CURL *curl = m_curl->get();
    const QByteArray url = address.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
    // Gives up when the rate stays under 1 byte per second for StallTimeoutSec.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(StallTimeoutSec));
    if (m_totalTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_totalTimeoutMs));
}

bool TInternetDataModule::perform(const QString &address, QByteArray &body)
{
    CURL *curl = m_curl->get();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TCurlHandle::appendToByteArray);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = m_curl->perform();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    m_lastStatus = int(status);
    // Read even after a failure: a reply cut off leaves a count above 0, a refused connection
    // leaves 0.
    long requestBytes = 0;
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
    m_requestSent = requestBytes > 0;
    if (code != CURLE_OK) {
        m_lastError = m_curl->errorText(code) + QStringLiteral(": ") + address;
        m_transportFailed = true;
        return false;
    }
    if (m_lastStatus >= 300)
        m_lastError = QStringLiteral("Сервер ответил HTTP ") + QString::number(m_lastStatus);
    return true;
}

QString TInternetDataModule::Get(const QString &address)
{
    prepare(address);
    curl_easy_setopt(m_curl->get(), CURLOPT_HTTPGET, 1L);
    QByteArray body;
    if (!perform(address, body))
        throw TNetError(m_lastError);
    if (m_lastStatus >= 300)
        return QString();
    return QString::fromUtf8(body);
}

bool TInternetDataModule::Post(const QString &address, const QString &xml, QString &response)
{
    response.clear();
    QByteArray body;
    bool transported = false;
    // Declared outside the try block so that the form is freed on the error path too;
    // curl_mime_free accepts null if the throw came before the form existed.
    curl_mime *mime = nullptr;
    try {
        prepare(address);
        CURL *curl = m_curl->get();
        mime = curl_mime_init(curl);
        curl_mimepart *part = curl_mime_addpart(mime);
        const QByteArray data = xml.toUtf8();
        curl_mime_name(part, "xml_file");
        curl_mime_filename(part, "TTNAct1.xml");
        curl_mime_data(part, data.constData(), size_t(data.size()));
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        // Some UTM builds do not answer "100 Continue".
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_curl->makeList({QByteArrayLiteral("Expect:")}));
        transported = perform(address, body);
    } catch (const TNetError &e) {
        m_lastError = e.message();
        m_transportFailed = true;
    }
    // Reset first: the handle must not keep a pointer to the freed form.
    m_curl->reset();
    curl_mime_free(mime);
    // A failed transfer may have left part of a reply in body; the caller gets the error text
    // instead.
    if (!transported) {
        response = m_lastError;
        return false;
    }
    response = QString::fromUtf8(body);
    return m_lastStatus < 300;
}

QString TInternetDataModule::Delete(const QString &address)
{
    prepare(address);
    curl_easy_setopt(m_curl->get(), CURLOPT_CUSTOMREQUEST, "DELETE");
    QByteArray body;
    if (!perform(address, body))
        throw TNetError(m_lastError);
    return QString::fromUtf8(body);
}
