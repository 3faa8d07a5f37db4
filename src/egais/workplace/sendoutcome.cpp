/*
 * Sorts the end of a send into sent, refused or unknown and words the message for the user.
 * RunSend answers through its return value and leaves the reason in the facade's LastErrorMessage.
 */
#include "egais/workplace/sendoutcome.h"

#include "core/xml/xmlerror.h"
#include "egais/egais.h"
#include "egais/utm.h"

QString SendFailureText(const QString &Failure, const QString &LastError, bool AnswerLost)
{
    if (AnswerLost)
        return QStringLiteral("Ответ УТМ не получен: запрос мог дойти до ЕГАИС. Дождитесь ответа ЕГАИС, прежде чем отправлять его снова");
    return Failure + LastError;
}

QString UnknownAnswerText()
{
    return QStringLiteral("ответ УТМ не получен");
}

TSendOutcome RunSend(TEGAIS &aEGAIS, const std::function<bool()> &Send, const QString &LostText)
{
    // Cleared first, so that a text left by an earlier send is not taken for the reason of this
    // one. When Send returns false, the text it set itself stays.
    aEGAIS.LastErrorMessage.clear();
    try {
        return Send() ? TSendOutcome::Sent : TSendOutcome::Refused;
    } catch (const EXMLParseError &) {
        // A 2xx answer that does not read: the UTM took the document.
        aEGAIS.LastErrorMessage = LostText;
        return TSendOutcome::Unknown;
    } catch (const std::exception &e) {
        if (aEGAIS.UTM().LastPostAnswerLost()) {
            aEGAIS.LastErrorMessage = LostText;
            return TSendOutcome::Unknown;
        }
        aEGAIS.LastErrorMessage = QString::fromUtf8(e.what());
        return TSendOutcome::Refused;
    }
}
