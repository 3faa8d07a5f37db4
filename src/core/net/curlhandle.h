#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <curl/curl.h>

#include <vector>

// One libcurl easy handle with its error buffer and the header and command
// lists handed to it, which libcurl does not copy. Not shared between threads.
class TCurlHandle {
public:
    TCurlHandle();
    ~TCurlHandle();
    TCurlHandle(const TCurlHandle &) = delete;
    TCurlHandle &operator=(const TCurlHandle &) = delete;

    CURL *get() const { return m_curl; }

    // Back to libcurl's defaults plus our common ones; live connections stay.
    void reset();

    // A list that lives until the next reset (or the handle's end).
    curl_slist *makeList(const QList<QByteArray> &items);

    CURLcode perform();

    // The user's text for a failed perform: a Russian summary and libcurl's
    // own detail.
    QString errorText(CURLcode code) const;

    // libcurl's global state, and the TLS library's it starts, made once. The
    // program calls it on its main thread before any worker can: made first
    // on a worker, the TLS library's state stays with that thread's end.
    static void globalInit();

    // Tests only: trust this PEM certificate instead of the system's
    // authorities (an empty one gives them back). No setting reaches it.
    static void SetTestTrustedCertificate(const QByteArray &pem);

    // CURLOPT_WRITEFUNCTION that appends to the QByteArray in CURLOPT_WRITEDATA.
    static size_t appendToByteArray(char *data, size_t size, size_t count, void *target);

private:
    void applyDefaults();
    void freeLists();

    CURL *m_curl = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    std::vector<curl_slist *> m_lists;
};
