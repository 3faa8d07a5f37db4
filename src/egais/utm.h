#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class TInternetDataModule;

// One UTM endpoint and every HTTP conversation the program has with it.
// Not shared between threads: each user keeps its own.
class TUTM {
public:
    TUTM();
    ~TUTM();
    TUTM(const TUTM &) = delete;
    TUTM &operator=(const TUTM &) = delete;

    QString Adres() const;
    QString DocListAdres() const { return Adres() + QStringLiteral("/opt/out"); }

    // True for a status under 300; aResultStr gets the body, or the transport
    // error text, in which case TNetError is raised. Waits PostTimeoutMs.
    bool SendData(const QString &aLink, const QString &aData, QString &aResultStr);
    // The last post reached the UTM but its answer did not come whole (late
    // past the post time-out, cut, dropped): the UTM may hold the document.
    bool LastPostAnswerLost() const { return m_postAnswerLost; }
    QString GetFSRARID();
    bool UpdateFSRARID();
    void UpdateUTMInfo();
    void Assign(const TUTM &aUtm);
    bool isUTMConnected();
    // False while no UTM address is set: nothing is asked of "http://".
    bool HasAdres() const { return Demo || !host.trimmed().isEmpty(); }
    static bool extractDate(const QString &aText, QDateTime &aDateTime);
    bool isPKIActual() const { return periodActual(PKIPeriod); }
    bool isGOSTActual() const { return periodActual(GOSTPeriod); }
    QDateTime LastUnsendedCheckDate();
    bool Productive() const;

    QString fsrarID() const { return fFSRARID; }
    void setFsrarID(const QString &v) { fFSRARID = v; }
    QString Version() const { return fVersion; }
    QString WBVersion() const { return fWBVersion; }
    void setWBVersion(const QString &v) { fWBVersion = v; }

    // The client of this UTM (the facade's GETs go through it too).
    TInternetDataModule &Http() { return *InternetDataModule; }
    // Every request to the UTM ends after this many milliseconds in all
    // (tests shorten it).
    void SetRequestTimeoutMs(int ms);
    int RequestTimeoutMs() const { return m_requestTimeoutMs; }
    static constexpr int DefaultRequestTimeoutMs = 30000;
    // A post's answer waits longer than a status read: the UTM signs the
    // document with its hardware key before it answers, and a slow answer
    // inside this is a good answer, not a lost one.
    void SetPostTimeoutMs(int ms) { m_postTimeoutMs = ms; }
    int PostTimeoutMs() const { return m_postTimeoutMs; }
    static constexpr int DefaultPostTimeoutMs = 120000;
    static constexpr const char *DemoAdres = "http://utm-demo.local:8080";

    QString fFSRARID;
    QString fVersion;
    QString fWBVersion;
    std::unique_ptr<TInternetDataModule> InternetDataModule;
    QString Name;
    QString host;
    int port = 0;
    bool Demo = false;
    bool Ofline = false;
    int UnsendedCheckDays = 0;
    QString GOSTPeriod;
    QString PKIPeriod;

private:
    static bool periodActual(const QString &period);
    int m_requestTimeoutMs = DefaultRequestTimeoutMs;
    int m_postTimeoutMs = DefaultPostTimeoutMs;
    bool m_postAnswerLost = false;
};

// Milliseconds since 1970 UTC as local wall time to the second; 0 date for a
// text that is not a number.
QDateTime UTMTimestampToDateTime(const QString &msText);

// Owning list of UTMs.
class TUTMList : public std::vector<std::unique_ptr<TUTM>> {
public:
    void Delete(int aIndex);
};
