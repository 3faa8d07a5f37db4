#include "egais/workplace/ui/workplacesend.h"

#include "core/xml/xmlerror.h"
#include "egais/egais.h"
#include "egais/utm.h"

TUTMEndpoint TUTMEndpoint::Of(TUTM &aUTM)
{
    TUTMEndpoint e;
    e.Name = aUTM.Name;
    e.host = aUTM.host;
    e.port = aUTM.port;
    e.FSRARID = aUTM.fFSRARID;
    e.WBVersion = aUTM.fWBVersion;
    e.Version = aUTM.fVersion;
    e.Demo = aUTM.Demo;
    e.Ofline = aUTM.Ofline;
    e.RequestTimeoutMs = aUTM.RequestTimeoutMs();
    e.PostTimeoutMs = aUTM.PostTimeoutMs();
    return e;
}

void TUTMEndpoint::ApplyTo(TUTM &aUTM) const
{
    aUTM.Name = Name;
    aUTM.host = host;
    aUTM.port = port;
    aUTM.fFSRARID = FSRARID;
    aUTM.fWBVersion = WBVersion;
    aUTM.fVersion = Version;
    aUTM.Demo = Demo;
    aUTM.Ofline = Ofline;
    aUTM.SetRequestTimeoutMs(RequestTimeoutMs);
    aUTM.SetPostTimeoutMs(PostTimeoutMs);
}

QString UnknownAnswerText()
{
    return QStringLiteral("ответ УТМ не получен");
}

TSendOutcome RunSend(TEGAIS &aEGAIS, const std::function<bool()> &Send)
{
    aEGAIS.LastErrorMessage.clear();
    try {
        return Send() ? TSendOutcome::Sent : TSendOutcome::Refused;
    } catch (const EXMLParseError &) {
        // A 2xx answer that does not read: the UTM took the document.
        aEGAIS.LastErrorMessage = UnknownAnswerText();
        return TSendOutcome::Unknown;
    } catch (const std::exception &e) {
        if (aEGAIS.UTM().LastPostAnswerLost()) {
            aEGAIS.LastErrorMessage = UnknownAnswerText();
            return TSendOutcome::Unknown;
        }
        aEGAIS.LastErrorMessage = QString::fromUtf8(e.what());
        return TSendOutcome::Refused;
    }
}
