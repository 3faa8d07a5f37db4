#include "egais/egaisservice.h"

#include "catalog/check.h"
#include "catalog/kassaxmldatamodule.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "egais/utm.h"

#include <QDateTime>

namespace {

// The reply is XML: its link comes with "&amp;" where the link has "&".
QString XmlUnescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

bool SendCheckToEGAIS(TEGAIS &aEGAIS, TCheck &aCheck, bool UnSend, const QDateTime &aDate)
{
    const QString tag = QStringLiteral("SendEGAIS");
    try {
        aCheck.url.clear();
        aCheck.sign.clear();
        if (!aCheck.HaveAMProducts())
            return true;
        TKassaXMLDataModule xml;
        aCheck.FSRARID = aEGAIS.UTM().fFSRARID;
        const bool newFormat = Options->EGAISChequeNewFormat();
        const QString path = newFormat ? QStringLiteral("/xml?type=ChequeV3") : QStringLiteral("/xml");
        // After a lost answer the UTM may hold the cheque: the re-post is the
        // very same document, never one built anew.
        const bool repost = aCheck.EGAISState == TCheck::egaisAnswerLost && !aCheck.XML.isEmpty();
        if (!repost)
            aCheck.XML = newFormat ? xml.CreateNewCheck(aCheck, UnSend, aDate) : xml.CreateCheck(aCheck, UnSend, aDate);
        Log().Info((repost ? QStringLiteral("Повторная отправка чека в ЕГАИС: ") : QStringLiteral("Отправка чека в ЕГАИС: "))
                       + aCheck.XML,
                   tag);
        QString reply;
        bool result = false;
        bool lost = false;
        try {
            result = aEGAIS.SendXMLData(path, aCheck.XML, reply);
        } catch (const TNetError &) {
            lost = aEGAIS.UTM().LastPostAnswerLost();
            if (!lost)
                throw;
        } catch (const std::exception &e) {
            // Taken, but the answer cannot be read: the cheque may be held.
            Log().Error(QString::fromUtf8(e.what()), tag);
            lost = true;
        }
        Log().Info(QStringLiteral("Получили ответ ЕГАИС: ") + reply, tag);
        aCheck.Response = reply;
        if (result && !lost) {
            QString url, sign;
            if (!aCheck.Response.isEmpty())
                TKassaXMLDataModule::GetCheckResult(aCheck.Response, url, sign);
            aCheck.url = XmlUnescape(url);
            aCheck.sign = sign;
            result = !aCheck.url.isEmpty() && !aCheck.sign.isEmpty();
            if (!result) {
                // Only a stated error is a refusal; an answer without the
                // link and without an error says nothing of the cheque.
                QString error;
                bool refused = false;
                try {
                    refused = TKassaXMLDataModule::ParseResporseError(aCheck.Response, error);
                } catch (const std::exception &) {
                }
                lost = !refused;
            }
            // A refused cheque stays unsent, so it is offered again.
            if (result) {
                aCheck.SendedEGAIS = !(UnSend && aCheck.CheckType == ctSale);
                if (aCheck.EGAISState == TCheck::egaisAnswerLost)
                    aCheck.EGAISState = TCheck::egaisAcceptedAfterLoss;
            }
        }
        if (lost) {
            aCheck.EGAISState = TCheck::egaisAnswerLost;
            aEGAIS.LastErrorMessage = TCheck::EGAISAnswerLostText();
            Log().Error(TCheck::EGAISAnswerLostText() + QStringLiteral(": чек ") + QString::number(aCheck.DocNumber)
                            + QStringLiteral(", смена ") + QString::number(aCheck.Smena),
                        tag);
            return false;
        }
        return result;
    } catch (const std::exception &e) {
        const auto *net = dynamic_cast<const TNetError *>(&e);
        Log().Error(net ? net->message() : QString::fromUtf8(e.what()), tag);
        return false;
    }
}
