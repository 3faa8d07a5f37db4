#pragma once

#include <QString>

#include <memory>

class TCurlHandle;

// Plain HTTP for the UTM and other local services. One instance per thread;
// calls are synchronous.
class TInternetDataModule {
public:
    TInternetDataModule();
    ~TInternetDataModule();
    TInternetDataModule(const TInternetDataModule &) = delete;
    TInternetDataModule &operator=(const TInternetDataModule &) = delete;

    // A bare TCP connect; False (with LastError) for an empty host, a refused
    // or a timed-out connection.
    bool CheckConnection(const QString &host, int port);

    // The body as UTF-8 text, empty for a status of 300 or more (LastStatus and
    // LastError tell that apart from an empty body). A transport failure raises
    // TNetError.
    QString Get(const QString &address);

    // Multipart post of one file part "xml_file" / "TTNAct1.xml". The response
    // receives the body whatever the status, or the error text of a transport
    // failure (then False); True for a status under 300.
    bool Post(const QString &address, const QString &xml, QString &response);

    // The body whatever the status; a transport failure raises TNetError.
    QString Delete(const QString &address);

    bool isConnectedToInternet() const { return false; }

    // A bound on each whole request (0: none, only the stall rule). Users
    // that must not wait past a limit set it; others keep 0.
    void SetTotalTimeoutMs(int ms) { m_totalTimeoutMs = ms; }

    // Status of the last answer (0 when none came) and the text of the last
    // failure (empty after a success).
    int LastStatus() const { return m_lastStatus; }
    QString LastError() const { return m_lastError; }
    // The last request ended without a whole answer (no connection, time-out,
    // a reply cut off).
    bool LastTransportFailed() const { return m_transportFailed; }
    // The last request went out to the peer (it may have acted on it), as
    // against a connection that never came.
    bool LastRequestSent() const { return m_requestSent; }

    static constexpr int ConnectTimeoutMs = 30000;
    static constexpr int CheckConnectionTimeoutMs = 3000;
    // A peer that sends nothing for this long is given up (the platform's
    // response time-out); a slow but moving answer is not cut.
    static constexpr int StallTimeoutSec = 60;
    static const char *const UserAgent;

private:
    bool perform(const QString &address, QByteArray &body);
    void prepare(const QString &address);

    std::unique_ptr<TCurlHandle> m_curl;
    int m_lastStatus = 0;
    QString m_lastError;
    int m_totalTimeoutMs = 0;
    bool m_transportFailed = false;
    bool m_requestSent = false;
};
