/*
 * Owns a libcurl easy handle and puts the same base options on it after creation and after each
 * reset. A caller sets its own options through get(), builds lists with makeList, calls perform
 * and, on failure, reads errorText before the next reset, which clears the error buffer and frees
 * the lists. The test certificate is the one setting shared by all handles, so it has its own
 * mutex.
 */
#include "core/net/curlhandle.h"

#include "core/net/neterror.h"

#include <mutex>

namespace {
std::mutex testTrustMutex;
QByteArray testTrustedPem;
} // namespace

// A handle that already exists picks up the change at its next reset.
void TCurlHandle::SetTestTrustedCertificate(const QByteArray &pem)
{
    std::lock_guard lock(testTrustMutex);
    testTrustedPem = pem;
}

void TCurlHandle::globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning the full byte count tells libcurl that the block was taken; any other count would end
// the transfer with a write error.
size_t TCurlHandle::appendToByteArray(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

TCurlHandle::TCurlHandle()
{
    globalInit();
    m_curl = curl_easy_init();
    // A throw here skips the destructor, but there is nothing to free yet.
    if (!m_curl)
        throw TNetError(QStringLiteral("Не удалось создать сетевое соединение"));
    applyDefaults();
}

TCurlHandle::~TCurlHandle()
{
    // The handle goes before the lists, because its options still point to them.
    curl_easy_cleanup(m_curl);
    freeLists();
}

void TCurlHandle::reset()
{
    // libcurl drops its pointers to the lists before they are freed. The reset also forgets the
    // error buffer, so the defaults must follow.
    curl_easy_reset(m_curl);
    freeLists();
    applyDefaults();
}

void TCurlHandle::applyDefaults()
{
    m_errorBuffer[0] = 0;
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    // Worker threads: no signals for DNS time-outs.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // No proxy from the environment: peers are reached directly.
    curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    std::lock_guard lock(testTrustMutex);
    if (!testTrustedPem.isEmpty()) {
        // libcurl takes its own copy of the certificate, so the shared bytes need the lock only
        // during this call.
        curl_blob blob{testTrustedPem.data(), size_t(testTrustedPem.size()), CURL_BLOB_COPY};
        curl_easy_setopt(m_curl, CURLOPT_CAINFO_BLOB, &blob);
    }
}

void TCurlHandle::freeLists()
{
    for (curl_slist *list : m_lists)
        curl_slist_free_all(list);
    m_lists.clear();
}

// The strings are copied, so the items may be temporaries. The returned list belongs to this
// object and must not be freed by the caller. No items give a null list.
curl_slist *TCurlHandle::makeList(const QList<QByteArray> &items)
{
    curl_slist *list = nullptr;
    for (const QByteArray &item : items) {
        curl_slist *next = curl_slist_append(list, item.constData());
        // A failed append leaves the earlier part of the list untouched, so it has to be freed
        // here.
        if (!next) {
            curl_slist_free_all(list);
            throw TNetError(QStringLiteral("Недостаточно памяти для сетевого запроса"));
        }
        list = next;
    }
    if (list)
        m_lists.push_back(list);
    return list;
}

CURLcode TCurlHandle::perform()
{
    // libcurl may fail without writing a detail; text from an earlier transfer would then be shown
    // for this one.
    m_errorBuffer[0] = 0;
    return curl_easy_perform(m_curl);
}

QString TCurlHandle::errorText(CURLcode code) const
{
    QString summary;
    switch (code) {
    case CURLE_OK:
        return QString();
    case CURLE_COULDNT_RESOLVE_HOST:
        summary = QStringLiteral("Не удалось найти сервер");
        break;
    case CURLE_COULDNT_CONNECT:
        summary = QStringLiteral("Не удалось подключиться к серверу");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        summary = QStringLiteral("Превышено время ожидания ответа");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        summary = QStringLiteral("Сертификат сервера не прошёл проверку");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        summary = QStringLiteral("Не удалось установить защищённое соединение");
        break;
    case CURLE_LOGIN_DENIED:
        summary = QStringLiteral("Неверное имя пользователя или пароль");
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        summary = QStringLiteral("Нет доступа к папке или файлу на сервере");
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        summary = QStringLiteral("Файл не найден на сервере");
        break;
    case CURLE_QUOTE_ERROR:
        summary = QStringLiteral("Сервер отклонил команду");
        break;
    case CURLE_UPLOAD_FAILED:
        summary = QStringLiteral("Сервер не принял файл");
        break;
    // This also covers a write callback that took fewer bytes than it was given.
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
        summary = QStringLiteral("Ошибка чтения или записи локального файла");
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        summary = QStringLiteral("Соединение с сервером прервано");
        break;
    default:
        summary = QStringLiteral("Ошибка сети");
        break;
    }
    QString detail = QString::fromUtf8(m_errorBuffer).trimmed();
    // With an empty buffer the detail is libcurl's general text for the code, so the brackets are
    // not left empty.
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
    return summary + QStringLiteral(" (") + detail + QLatin1Char(')');
}
