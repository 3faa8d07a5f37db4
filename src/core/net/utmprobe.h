#pragma once

#include <QString>

// What the setup screens ask of a UTM: can it be reached, and which FSRAR id
// does it serve. The set-up wizard needs only these two answers, before any
// EGAIS facade exists: a small port over TInternetDataModule. One instance per thread.
class TUTMProbe {
public:
    TUTMProbe(const QString &host, int port) : m_host(host), m_port(port) {}

    QString Adres() const;   // "http://host:port"
    bool CheckConnection();
    // The id from "/diagnosis"; empty when there is none (LastError tells why).
    QString GetFSRARID();
    QString LastError() const { return m_lastError; }

    // The text of the first <CN> element of a diagnosis answer, trimmed.
    static QString FSRARIDFromDiagnosis(const QString &answer);

private:
    QString m_host;
    int m_port;
    QString m_lastError;
};
