/*
 * Talks to one UTM over the HTTP client it owns: reads its id, version, certificate periods and
 * unsent queue from its pages, and posts documents to it. Requests start from the address built by
 * Adres(), while the connection test takes the bare host and port. The status reads catch
 * exceptions and fall back to a neutral value, but SendData turns a transport failure into a
 * TNetError. The total time-out is state of the client, so a post swaps in its own and puts the
 * request time-out back.
 */
#include "egais/utm.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/internetdatamodule.h"
#include "core/net/neterror.h"
#include "core/utils.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

// The match is exact: a blank or line break between these tags hides the cell, which is why
// UpdateUTMInfo squeezes the page first.
const QString CellTail = QStringLiteral("</div><div class=\"col-md-8 col-sm-8 col-lg-8\">");

QString Cell(const QString &page, const QString &label)
{
    return TextBetween(page, label + CellTail, QStringLiteral("</div>"));
}

bool IsFSRARID(const QString &id)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{12}$"));
    return re.match(id).hasMatch();
}

} // namespace

TUTM::TUTM() : InternetDataModule(std::make_unique<TInternetDataModule>())
{
    // Client and m_requestTimeoutMs must agree from the start, because SendData restores the
    // client from this field.
    InternetDataModule->SetTotalTimeoutMs(m_requestTimeoutMs);
}

TUTM::~TUTM() = default;

void TUTM::SetRequestTimeoutMs(int ms)
{
    m_requestTimeoutMs = ms;
    InternetDataModule->SetTotalTimeoutMs(ms);
}

QString TUTM::Adres() const
{
    QString result = Demo ? QString::fromLatin1(DemoAdres)
                          : (port != 0 ? host + QLatin1Char(':') + QString::number(port) : host);
    // A host given with its scheme keeps it (an https UTM stays https).
    if (!result.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !result.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        result.prepend(QStringLiteral("http://"));
    return result;
}

bool TUTM::SendData(const QString &aLink, const QString &aData, QString &aResultStr)
{
    InternetDataModule->SetTotalTimeoutMs(m_postTimeoutMs);
    const bool ok = InternetDataModule->Post(Adres() + aLink, aData, aResultStr);
    // Restored before the throw below, so a failed post does not leave the long wait to the status
    // reads.
    InternetDataModule->SetTotalTimeoutMs(m_requestTimeoutMs);
    // A refusal with an HTTP status is an answer, not a lost one. The flag is set before the throw
    // so that the caller can read it after catching.
    m_postAnswerLost = !ok && InternetDataModule->LastTransportFailed() && InternetDataModule->LastRequestSent();
    if (!ok && InternetDataModule->LastTransportFailed())
        throw TNetError(InternetDataModule->LastError());
    return ok;
}

// A known id is returned without a request; after a failed read it is still empty, so the next
// call asks again.
QString TUTM::GetFSRARID()
{
    if (Demo) {
        fFSRARID = QStringLiteral("DEMO");
        fVersion = QStringLiteral("DEMO");
    } else if (fFSRARID.isEmpty()) {
        UpdateFSRARID();
    }
    return fFSRARID;
}

bool TUTM::UpdateFSRARID()
{
    QString reply;
    try {
        reply = InternetDataModule->Get(Adres() + QStringLiteral("/diagnosis"));
        QString id;
        if (!reply.isEmpty())
            id = TextBetween(reply, QStringLiteral("<CN>"), QStringLiteral("</CN>")).trimmed();
        // A longer name is cut before the check: "030000123456-1" passes as "030000123456".
        if (id.size() > 12)
            id.truncate(12);
        // The id names a settings section and goes into XML: only a real one counts.
        if (!IsFSRARID(id))
            return false;
        fFSRARID = id;
        return true;
    } catch (const std::exception &e) {
        // An exception forgets the known id, while a reply without a proper id, handled above,
        // keeps it.
        fFSRARID.clear();
        const QString message = dynamic_cast<const TNetError *>(&e) ? static_cast<const TNetError &>(e).message()
                                                                     : QString::fromUtf8(e.what());
        Log().Error(QStringLiteral("Ошибка получения ФСРАРИД:") + message + QStringLiteral(" / ") + reply,
                    QStringLiteral("UpdateFSRARID"));
        return false;
    }
}

void TUTM::UpdateUTMInfo()
{
    try {
        QString page = InternetDataModule->Get(Adres());
        QString version = Cell(page, QStringLiteral("Версия ПО"));
        if (version.isEmpty()) {
            page = InternetDataModule->Get(Adres() + QStringLiteral("/home"));
            // An error page is no home page: its empty cells would read as a
            // version of "." and as certificates that never run out.
            if (InternetDataModule->LastStatus() >= 300)
                return;
            // Line breaks and gaps of exactly 16 blanks between tags go, so that CellTail can
            // match.
            page.remove(QLatin1Char('\r'));
            page.remove(QLatin1Char('\n'));
            page.replace(QLatin1Char('>') + QString(16, QLatin1Char(' ')) + QLatin1Char('<'), QStringLiteral("><"));
            version = Cell(page, QStringLiteral("Версия ПО"));
        }
        // Version "4.2" with build "15" reads "4.2.15".
        fVersion = version + QLatin1Char('.') + Cell(page, QStringLiteral("BuildNumber"));
        PKIPeriod = Cell(page, QStringLiteral("Сертификат RSA"));
        GOSTPeriod = Cell(page, QStringLiteral("Сертификат ГОСТ"));
    } catch (...) {
    }
}

void TUTM::Assign(const TUTM &aUtm)
{
    Name = aUtm.Name;
    host = aUtm.host;
    port = aUtm.port;
    Demo = aUtm.Demo;
    Ofline = aUtm.Ofline;
    fFSRARID = aUtm.fFSRARID;
    fVersion = aUtm.fVersion;
    PKIPeriod = aUtm.PKIPeriod;
    GOSTPeriod = aUtm.GOSTPeriod;
}

bool TUTM::isUTMConnected()
{
    if (Demo || Ofline || !HasAdres())
        return false;
    QString h = host;
    h.remove(QRegularExpression(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption));
    return InternetDataModule->CheckConnection(h, port);
}

// From "по 2026-03-01 10:00:00 +0300" takes 1 March 2026, 10:00, without the zone; a date alone
// means midnight. On failure aDateTime is left untouched.
bool TUTM::extractDate(const QString &aText, QDateTime &aDateTime)
{
    const QString text = TextBetween(aText, QStringLiteral("по "), QStringLiteral("+")).trimmed();
    if (text.isEmpty())
        return false;
    QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        parsed = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!parsed.isValid())
        return false;
    aDateTime = parsed;
    return true;
}

// An empty or unreadable period counts as actual; a certificate ending in 5 days does not.
bool TUTM::periodActual(const QString &period)
{
    QDateTime end;
    if (period.isEmpty() || !extractDate(period, end))
        return true;
    const QDateTime now = DateTimeUtils::Now();
    return end > now && DateTimeUtils::daysBetween(now, end) > 10;
}

QDateTime UTMTimestampToDateTime(const QString &msText)
{
    bool ok = false;
    qint64 ms = msText.trimmed().toLongLong(&ok);
    // 0 is how the UTM says that nothing waits to be sent.
    if (!ok || ms <= 0)
        return DateTimeUtils::zeroDateTime();
    // With a UTC+3 clock, 1700000000000 becomes 15 November 2023, 01:13:20.
    ms += qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0)).addSecs(ms / 1000);
}

// The zero date stands for an empty queue as well as for no address or a failed request.
QDateTime TUTM::LastUnsendedCheckDate()
{
    if (!HasAdres())
        return DateTimeUtils::zeroDateTime();
    try {
        const QString reply = InternetDataModule->Get(Adres() + QStringLiteral("/xml"));
        if (reply.isEmpty())
            return DateTimeUtils::zeroDateTime();
        return UTMTimestampToDateTime(TextBetween(reply, QStringLiteral("<timestamp>"), QStringLiteral("</timestamp>")));
    } catch (...) {
        return DateTimeUtils::zeroDateTime();
    }
}

// A version not read yet is empty and so counts as productive.
bool TUTM::Productive() const
{
    return fVersion == QStringLiteral("DEMO") || !fVersion.startsWith(QLatin1Char('1'));
}

// The list owns its items, so pointers to the deleted one dangle and later indexes shift down.
void TUTMList::Delete(int aIndex)
{
    if (aIndex >= 0 && aIndex < int(size()))
        erase(begin() + aIndex);
}
