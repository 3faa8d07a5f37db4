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
        QString path;
        if (Options->EGAISChequeNewFormat()) {
            aCheck.XML = xml.CreateNewCheck(aCheck, UnSend, aDate);
            path = QStringLiteral("/xml?type=ChequeV3");
        } else {
            aCheck.XML = xml.CreateCheck(aCheck, UnSend, aDate);
            path = QStringLiteral("/xml");
        }
        Log().Info(QStringLiteral("Отправка чека в ЕГАИС: ") + aCheck.XML, tag);
        QString reply;
        bool result = aEGAIS.SendXMLData(path, aCheck.XML, reply);
        Log().Info(QStringLiteral("Получили ответ ЕГАИС: ") + reply, tag);
        aCheck.Response = reply;
        if (result) {
            QString url, sign;
            if (!aCheck.Response.isEmpty())
                TKassaXMLDataModule::GetCheckResult(aCheck.Response, url, sign);
            aCheck.url = XmlUnescape(url);
            aCheck.sign = sign;
            result = !aCheck.url.isEmpty() && !aCheck.sign.isEmpty();
            // A refused cheque stays unsent, so it is offered again.
            if (result)
                aCheck.SendedEGAIS = !(UnSend && aCheck.CheckType == ctSale);
        }
        return result;
    } catch (const std::exception &e) {
        const auto *net = dynamic_cast<const TNetError *>(&e);
        Log().Error(net ? net->message() : QString::fromUtf8(e.what()), tag);
        return false;
    }
}
