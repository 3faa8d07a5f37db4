/*
 * Asks the UTM at m_host and m_port whether it can be reached and which FSRAR id it reports; both
 * queries use a TInternetDataModule of their own and overwrite m_lastError.
 */
#include "core/net/utmprobe.h"

#include "core/net/internetdatamodule.h"

#include <exception>

QString TUTMProbe::Adres() const
{
    return QStringLiteral("http://") + m_host + ':' + QString::number(m_port);
}

bool TUTMProbe::CheckConnection()
{
    TInternetDataModule net;
    const bool ok = net.CheckConnection(m_host, m_port);
    m_lastError = ok ? QString() : net.LastError();
    return ok;
}

QString TUTMProbe::GetFSRARID()
{
    TInternetDataModule net;
    try {
        const QString answer = net.Get(Adres() + QStringLiteral("/diagnosis"));
        m_lastError = net.LastError();
        return FSRARIDFromDiagnosis(answer);
    } catch (const std::exception &e) {
        m_lastError = QString::fromUtf8(e.what());
        return QString();
    }
}

// "<CN> 030000123456 </CN>" gives "030000123456"; a missing tag, a non-digit or more than 20
// digits gives an empty string.
QString TUTMProbe::FSRARIDFromDiagnosis(const QString &answer)
{
    static const QString open = QStringLiteral("<CN>");
    static const QString close = QStringLiteral("</CN>");
    const int from = answer.indexOf(open);
    if (from < 0)
        return QString();
    const int start = from + open.size();
    // Searching from start keeps a stray "</CN>" ahead of the opening tag from being taken as the
    // end.
    const int to = answer.indexOf(close, start);
    if (to < 0)
        return QString();
    const QString id = answer.mid(start, to - start).trimmed();
    // An id is a short run of digits; anything else is not one.
    for (const QChar c : id)
        if (!c.isDigit())
            return QString();
    return id.size() <= 20 ? id : QString();
}
