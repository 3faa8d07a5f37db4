#pragma once

#include "kit/httpstandin.h"

#include <QMap>
#include <QStringList>
#include <random>

namespace kit {

// A UTM on 127.0.0.1 over HttpStandIn, answering as real ones do: lists name
// the UTM by its own host ("http://localhost:8080/opt/out/..."), entries carry
// replyId, fileId and timestamp; refusals are <A><error>; a missing document
// is a 404 HTML page. Faults come scripted (next request of a kind) or at a
// seeded random rate.
class UTMStandIn {
public:
    enum class Fault { None, Late, Http500, Malformed, CutOff, Refuse500, Refuse200 };

    explicit UTMStandIn(const QString &fsrarId = QStringLiteral("030000123456"), int port = 0);

    HttpStandIn &http() { return m_http; }
    QString host() const { return m_http.host(); }
    int port() const { return m_http.port(); }

    // The document "opt/out/<Name>/<id>" waits in the outbox; its id.
    QString addDocument(const QString &name, const QByteArray &xml, const QString &replyId = QString());
    // The same entry listed once more (a UTM that repeats itself).
    void listTwice(const QString &id);
    // After its DELETE the entry is listed and served once more.
    void relistAfterDelete(const QString &id);
    int outboxCount() const;
    bool deleted(const QString &id) const;

    // The next matching requests fail this way ("POST", "GET", "LIST", "DELETE";
    // "HOME": only the home pages "/" and "/home").
    void failNext(const QByteArray &kind, Fault fault, int times = 1);
    // Random faults on every request at this rate (0..1) from the seed.
    void setRandomFaults(double rate, unsigned seed);
    // How long a Late answer waits.
    void setLateMs(int ms) { m_lateMs = ms; }

    void setDiagnosis(const QByteArray &page) { m_diagnosis = page; }
    void setHomePages(const QByteArray &root, const QByteArray &home);
    static QByteArray homePage(const QString &version, const QString &build, const QString &rsa, const QString &gost);
    void setUnsentTimestamp(const QByteArray &xml) { m_unsent = xml; }

    struct Issued {
        QByteArray path;     // "/opt/in/WayBillAct_v3", "/xml"
        QString url;
        QString sign;
        QByteArray xml;      // the posted file
    };
    // Every post that was answered with a url.
    QList<Issued> issued() const;

private:
    struct Entry {
        QString name, id, replyId;
        QByteArray xml;
        bool deleted = false;
        int listed = 1;
        bool relist = false;
    };
    Fault takeFault(const QByteArray &kind);
    Fault homeFault();
    HttpReply faulty(Fault f, HttpReply good);
    HttpReply post(const HttpRecord &r);
    HttpReply list();
    HttpReply document(const HttpRecord &r);

    HttpStandIn m_http;
    QString m_fsrarId;
    QByteArray m_diagnosis, m_root, m_home, m_unsent;
    mutable std::mutex m_mutex;
    QList<Entry> m_outbox;
    QList<Issued> m_issued;
    QMap<QByteArray, QList<Fault>> m_faults;
    double m_rate = 0;
    std::mt19937 m_random;
    int m_lateMs = 1500;
    int m_next = 1;
};

} // namespace kit
