/*
 * Builds requests and answers for the UTM and posts them through SendQuery. Queries for
 * contragents, rests and NATTN leave no stored document; the rests and NATTN ones record the time
 * of their last success instead. Form B history queries and the waybill answers go through
 * SendAndStore, which also saves the posted XML with its reply id. Each sender returns false as
 * soon as a post fails, and then neither a time nor a document is written.
 */
#include "egais/egais.h"

#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

// The FSRARID serves as the settings section, so each id keeps its own request times.
void TEGAIS::Stamp(const QString &aKey)
{
    Options->WriteDateTime(FSRARID(), aKey, Now());
}

bool TEGAIS::SendAndStore(const QString &aLink, const QString &aXML, int aDocType, const QString &aRegID,
                          IEGAISFeedback *aOwner)
{
    QString replyId;
    // Nothing is saved unless the UTM returned an id. The reply id and RegID stored below are the
    // same kind of values that CheckAndRepairDoc passes to LoadTicketList.
    if (!SendQuery(aLink, aXML, aOwner, &replyId))
        return false;
    TEGAISDOC doc;
    doc.XML = aXML;
    doc.replyId = replyId;
    doc.DocDate = Now();
    doc.Adres = aLink;
    doc.DocType = aDocType;
    doc.RegID = aRegID;
    doc.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), doc, false);
    return true;
}

bool TEGAIS::queryContragent(bool isINN, const QString &INN, IEGAISFeedback *aOwner)
{
    return SendQuery(QStringLiteral("/opt/in/QueryClients_v2"),
                     XMLDataModule().CreateContragentRequest(FSRARID(), isINN, INN), aOwner);
}

bool TEGAIS::QueryBothRegisters(const char *aWarehouse, const char *aShop, bool aMini, IEGAISFeedback *aOwner)
{
    // Register 1 goes with the warehouse link and 2 with the shop link, the numbers
    // PrepareRestDocForTTN also loads rests by.
    auto build = [&](int registr) {
        return aMini ? XMLDataModule().CreateRestRequestMini(FSRARID(), registr)
                     : XMLDataModule().CreateRestRequest(FSRARID(), registr);
    };
    if (!SendQuery(QString::fromLatin1(aWarehouse), build(1), aOwner))
        return false;
    // If this second query fails, the warehouse one has already gone out; the time stays
    // unstamped, and a repeated call sends both again.
    if (!SendQuery(QString::fromLatin1(aShop), build(2), aOwner))
        return false;
    Stamp(QStringLiteral("LastRestRequest"));
    return true;
}

bool TEGAIS::QueryRests(IEGAISFeedback *aOwner)
{
    return QueryBothRegisters("/opt/in/QueryRests_v2", "/opt/in/QueryRestsShop_v2", false, aOwner);
}

bool TEGAIS::QueryRestsMini(IEGAISFeedback *aOwner)
{
    return QueryBothRegisters("/opt/in/QueryRests_Mini", "/opt/in/QueryRestsShop_Mini", true, aOwner);
}

bool TEGAIS::QueryNATTN(IEGAISFeedback *aOwner)
{
    if (!SendQuery(QStringLiteral("/opt/in/QueryNATTN"), XMLDataModule().CreateNATTNQuery(FSRARID()), aOwner))
        return false;
    Stamp(QStringLiteral("LastNATTNRequest"));
    return true;
}

bool TEGAIS::SendFormBHistoryQuery(const QString &Inform2RegId, IEGAISFeedback *aOwner)
{
    // The number 31 is the type of the stored document; SendAndStore does not pass it to the UTM.
    return SendAndStore(QStringLiteral("/opt/in/QueryForm2History"),
                        XMLDataModule().CreateFormBHistoryQuery(FSRARID(), Inform2RegId), 31, Inform2RegId, aOwner);
}

bool TEGAIS::SendTTNConfirmTicket(bool Accept, const QString &TTNRegId, IEGAISFeedback *aOwner)
{
    return SendAndStore(QStringLiteral("/opt/in/WayBillTicket"),
                        XMLDataModule().CreateTTNConfirmTicket(FSRARID(), TTNRegId, Accept), 22, TTNRegId, aOwner);
}

bool TEGAIS::SendTTNActRepealRequest(const QString &TTNNumber, IEGAISFeedback *aOwner)
{
    // Saved under type 22 just like the ticket of SendTTNConfirmTicket; the link kept in Adres
    // differs.
    return SendAndStore(QStringLiteral("/opt/in/RequestRepealWB"),
                        XMLDataModule().CreateTTNActRepealRequest(FSRARID(), TTNNumber), 22, TTNNumber, aOwner);
}

bool TEGAIS::SendTTNConfirmRepealWB(bool Accept, const QString &TTNRegId, IEGAISFeedback *aOwner)
{
    return SendAndStore(QStringLiteral("/opt/in/ConfirmRepealWB"),
                        XMLDataModule().CreateConfirmRepealWB(FSRARID(), TTNRegId, Accept), 27, TTNRegId, aOwner);
}
