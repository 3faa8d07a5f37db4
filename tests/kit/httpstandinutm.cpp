/*
 * Plays an XML document service over HttpStandIn: status pages, a POST entry that issues a url and
 * a signature, and an outbox to list, fetch and delete from. A handler draws a fault with
 * takeFault or homeFault, builds the good answer and lets faulty spoil it. Handlers run on the
 * server's side while tests change the state from theirs, so both take m_mutex. The fault helpers
 * don't lock; they rely on the caller holding it, and locking again inside them would deadlock.
 */
#include "kit/httpstandinutm.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

namespace kit {

namespace {

QString Guid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Eight random 64-bit numbers, each padded to 16 hex digits, give 128 upper-case characters.
// Nothing of the posted document goes into them.
QString Sign()
{
    QString s;
    for (int i = 0; i < 8; ++i)
        s += QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')).toUpper();
    return s;
}

const QByteArray Xml = "application/xml; charset=utf-8";

} // namespace

UTMStandIn::UTMStandIn(const QString &fsrarId, int port) : m_http(HttpStandIn::Tls::None, port), m_fsrarId(fsrarId)
{
    // The pages are filled before the routes that read them are registered.
    m_diagnosis = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><UTM><CN>" + fsrarId.toUtf8() + "</CN><OWNER_ID>" +
                  fsrarId.toUtf8() + "</OWNER_ID></UTM>";
    m_root = homePage(QStringLiteral("4.2.0"), QStringLiteral("2500"),
                      QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2027-01-01 10:00:00 +0300"),
                      QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2027-01-01 10:00:00 +0300"));
    m_unsent = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><timestamp>0</timestamp></A>";

    auto route = [this](const QByteArray &method, const QByteArray &path, auto fn) {
        m_http.on(method, path, [this, fn](const HttpRecord &r) { return fn(r); });
    };
    route("GET", "/diagnosis", [this](const HttpRecord &) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return faulty(takeFault("GET"), HttpReply(200, m_diagnosis, Xml));
    });
    route("GET", "/", [this](const HttpRecord &) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return faulty(homeFault(), HttpReply(200, m_root, "text/html; charset=utf-8"));
    });
    route("GET", "/home", [this](const HttpRecord &) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Answers 404 until setHomePages supplies a non-empty second page.
        return faulty(homeFault(), HttpReply(m_home.isEmpty() ? 404 : 200, m_home, "text/html; charset=utf-8"));
    });
    route("GET", "/xml", [this](const HttpRecord &) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return faulty(takeFault("GET"), HttpReply(200, m_unsent, Xml));
    });
    route("POST", "/xml", [this](const HttpRecord &r) { return post(r); });
    m_http.onPrefix("POST", "/opt/in/", [this](const HttpRecord &r) { return post(r); });
    route("GET", "/opt/out", [this](const HttpRecord &) { return list(); });
    // The exact route above takes "/opt/out" itself, the list; a longer path falls to these prefix
    // routes and means one document.
    m_http.onPrefix("GET", "/opt/out/", [this](const HttpRecord &r) { return document(r); });
    m_http.onPrefix("DELETE", "/opt/out/", [this](const HttpRecord &r) { return document(r); });
}

QByteArray UTMStandIn::homePage(const QString &version, const QString &build, const QString &rsa, const QString &gost)
{
    const QString cell = QStringLiteral("<div class=\"row\"><div class=\"col-md-4 col-sm-4 col-lg-4\">%1</div>"
                                        "<div class=\"col-md-8 col-sm-8 col-lg-8\">%2</div></div>\n");
    QString page = QStringLiteral("<html><body><div class=\"container\">\n");
    // A null string leaves the row out, while an empty but non-null one keeps the row with an
    // empty cell. Both values go into cell in one arg call, so a "%2" inside the first isn't
    // replaced.
    if (!version.isNull())
        page += cell.arg(QStringLiteral("Версия ПО"), version);
    if (!build.isNull())
        page += cell.arg(QStringLiteral("BuildNumber"), build);
    page += cell.arg(QStringLiteral("Сертификат RSA"), rsa);
    page += cell.arg(QStringLiteral("Сертификат ГОСТ"), gost);
    return (page + QStringLiteral("</div></body></html>")).toUtf8();
}

void UTMStandIn::setHomePages(const QByteArray &root, const QByteArray &home)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_root = root;
    m_home = home;
}

// Ids count up and aren't reused, even after a delete. The returned id is the handle for
// listTwice, relistAfterDelete and deleted.
QString UTMStandIn::addDocument(const QString &name, const QByteArray &xml, const QString &replyId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry e;
    e.name = name;
    e.id = QString::number(m_next++);
    e.replyId = replyId;
    e.xml = xml;
    m_outbox.append(e);
    return e.id;
}

void UTMStandIn::listTwice(const QString &id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Entry &e : m_outbox)
        if (e.id == id)
            e.listed = 2;
}

// The first DELETE that meets no fault will answer 200 yet leave the document listed; the next one
// removes it.
void UTMStandIn::relistAfterDelete(const QString &id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Entry &e : m_outbox)
        if (e.id == id)
            e.relist = true;
}

// Deleted entries stay in m_outbox with a flag, so they must be skipped in the count.
int UTMStandIn::outboxCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Entry &e : m_outbox)
        n += e.deleted ? 0 : 1;
    return n;
}

// False both for a document still there and for an unknown id.
bool UTMStandIn::deleted(const QString &id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry &e : m_outbox)
        if (e.id == id)
            return e.deleted;
    return false;
}

// The kinds drawn by the handlers are "GET", "HOME", "POST", "LIST" and "DELETE"; a fault queued
// under another name is never taken. Calls add up, and the faults come out in the order they were
// queued.
void UTMStandIn::failNext(const QByteArray &kind, Fault fault, int times)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_faults[kind].append(fault);
}

// The same seed gives the same faults as long as the requests come in the same order. A rate of 0
// turns random faults off, 1 spoils every answer that has no queued fault.
void UTMStandIn::setRandomFaults(double rate, unsigned seed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rate = rate;
    m_random.seed(seed);
}

QList<UTMStandIn::Issued> UTMStandIn::issued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_issued;
}

// Queued faults go first and don't advance the random generator. Needs m_mutex held.
UTMStandIn::Fault UTMStandIn::takeFault(const QByteArray &kind)
{
    QList<Fault> &queue = m_faults[kind];
    if (!queue.isEmpty())
        return queue.takeFirst();
    if (m_rate > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < m_rate) {
        // The two refusals are left out of the random choice, so they come only from failNext.
        static const Fault kinds[] = {Fault::Late, Fault::Http500, Fault::Malformed, Fault::CutOff};
        return kinds[std::uniform_int_distribution<int>(0, 3)(m_random)];
    }
    return Fault::None;
}

// Both home pages draw from the "HOME" queue, then fall back to "GET", so a fault queued for "GET"
// may be used up by a home page read.
UTMStandIn::Fault UTMStandIn::homeFault()
{
    QList<Fault> &queue = m_faults["HOME"];
    return queue.isEmpty() ? takeFault("GET") : queue.takeFirst();
}

HttpReply UTMStandIn::faulty(Fault f, HttpReply good)
{
    switch (f) {
    case Fault::None: return good;
    case Fault::Late: good.delayMs = m_lateMs; return good;
    case Fault::Http500: return HttpReply(500, "<html><body>Internal Server Error</body></html>", "text/html");
    // A complete HTTP answer with broken XML: a body of 200 bytes becomes its first 100 plus "<<".
    case Fault::Malformed: good.body = good.body.left(good.body.size() / 2) + "<<"; return good;
    // The same half, but as a transport failure. An empty body gives 0, which still drops the
    // connection.
    case Fault::CutOff: good.cutAfterBytes = int(good.body.size() / 2); return good;
    case Fault::Refuse500:
        return HttpReply(500, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><error>Документ отклонён УТМ</error><ver>2</ver></A>", Xml);
    case Fault::Refuse200:
        return HttpReply(200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><error>Документ отклонён УТМ</error><ver>2</ver></A>", Xml);
    }
    return good;
}

HttpReply UTMStandIn::post(const HttpRecord &r)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Fault f = takeFault("POST");
    // Refused: nothing taken. Late, malformed or cut off: taken, the answer lost.
    if (f == Fault::Refuse500 || f == Fault::Refuse200 || f == Fault::Http500)
        return faulty(f, HttpReply(200, QByteArray(), Xml));
    // A cheque gets a link with guid, local time and the owner's id; other documents get the bare
    // guid. The time 5 March 2026, 14:07 is written as 0503261407.
    const bool cheque = r.path == "/xml";
    const QString guid = Guid();
    const QString sign = Sign();
    QString url = guid;
    QByteArray urlXml = guid.toUtf8();
    if (cheque) {
        url = QStringLiteral("https://check.egais.ru?id=%1&dt=%2&cn=%3")
                  .arg(guid, QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyHHmm")), m_fsrarId);
        // Only the XML needs the escaped form. The plain url goes into m_issued, so it equals what
        // a client reads after parsing the answer.
        urlXml = url.toUtf8().replace("&", "&amp;");
    }
    QByteArray posted;
    for (const HttpPart &p : r.parts)
        if (p.name == "xml_file")
            posted = p.content;
    // Recorded before faulty may spoil the answer, so issued() also shows documents whose answer
    // the client never got whole.
    m_issued.append({r.path, url, sign, posted});
    HttpReply reply(200, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><A><url>" + urlXml + "</url><sign>" +
                             sign.toUtf8() + "</sign><ver>2</ver></A>", Xml);
    return faulty(f, reply);
}

HttpReply UTMStandIn::list()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><A>";
    for (const Entry &e : m_outbox) {
        if (e.deleted)
            continue;
        // Normally one pass; listTwice makes it two, with the same id and link in both elements.
        for (int i = 0; i < e.listed; ++i) {
            body += "<url";
            if (!e.replyId.isEmpty())
                body += " replyId=\"" + e.replyId.toUtf8() + "\"";
            // Timestamp, host and port are fixed text; only name and id vary.
            body += " timestamp=\"2026-12-27T10:00:00.000+0300\" fileId=\"" + e.id.toUtf8() +
                    "\">http://localhost:8080/opt/out/" + e.name.toUtf8() + "/" + e.id.toUtf8() + "</url>";
        }
    }
    body += "<ver>2</ver></A>";
    return faulty(takeFault("LIST"), HttpReply(200, body, Xml));
}

HttpReply UTMStandIn::document(const HttpRecord &r)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QList<QByteArray> parts = r.path.split('/');   // "", "opt", "out", name, id
    // A path that is too short leaves name or id empty instead of failing.
    const QString name = parts.size() > 3 ? QString::fromUtf8(parts[3]) : QString();
    const QString id = parts.size() > 4 ? QString::fromUtf8(parts[4]) : QString();
    const bool del = r.method == "DELETE";
    // Drawn before the search, so a request that ends in 404 uses up a fault too, though the 404
    // itself is sent unspoiled.
    const Fault f = takeFault(del ? "DELETE" : "GET");
    for (Entry &e : m_outbox) {
        if (e.id != id || e.name.compare(name, Qt::CaseInsensitive) != 0 || e.deleted)
            continue;
        if (del) {
            // Unlike in post, any fault here means nothing was done: even a late answer of 200
            // leaves the document in the outbox, and relist stays set for the next try.
            if (f != Fault::None)
                return faulty(f, HttpReply(200, QByteArray(), Xml));
            if (e.relist)
                e.relist = false;
            else
                e.deleted = true;
            return HttpReply(200, QByteArray(), Xml);
        }
        return faulty(f, HttpReply(200, e.xml, Xml));
    }
    return HttpReply(404, "<html><head><title>Error 404 Not Found</title></head><body><h2>HTTP ERROR 404</h2></body></html>",
                     "text/html;charset=iso-8859-1");
}

} // namespace kit
