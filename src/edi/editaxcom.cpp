/*
 * Talks to the Такском operator by setting up the inherited Platforma client and replacing the
 * steps that differ. The constructor fills the address, the resource names and the switches in
 * inherited fields; UpdateUserToken exchanges the certificate for a token; GetDocs then pages
 * through the flow list and hands each page to AddFlows. AcceptDoc turns the user's answer into a
 * rejection, a plain signature or a customer title. A login or listing that fails leaves its
 * reason in LastErrorMessage.
 */
#include "edi/editaxcom.h"

#include "backoffice/restdoc.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/deployment.h"
#include "crpt/certservice.h"

#include <QBuffer>

#include <cmath>
#include <stdexcept>

using json = nlohmann::ordered_json;

const QString TEDITaxcom::RefusalReason = QStringLiteral("Отказ от получения документа");

namespace {

const QString Tag = QStringLiteral("TEDIPlatforma");
const QString ListedStatuses = QStringLiteral("SIGNED,AWAIT_PAYMENT,SENDING,DELIVERED,ACCEPTED,SENT,REJECTED");

} // namespace

TEDITaxcom::TEDITaxcom()
{
    OperatorSite = TDeployment::Value(QStringLiteral("EDI"), QStringLiteral("TaxcomSite")).trimmed();
    EDI_SERVER_ADRES = TDeployment::Value(QStringLiteral("EDI"), QStringLiteral("TaxcomURL")).trimmed();
    // However many slashes end the configured address, all are cut: host/api// becomes host/api.
    while (EDI_SERVER_ADRES.endsWith(u'/'))
        EDI_SERVER_ADRES.chop(1);
    rest->SetBaseURL(EDI_SERVER_ADRES);
    EDI_TOKEN_NAME.clear();
    token.clear();
    DocumentsResource = QStringLiteral("v2/documents");
    FlowsResource = QStringLiteral("v2/document-flows");
    StatusCodes = &TaxcomStatusCodes;
    OperatorKind = opTaxcom;
    RejectionPersonKey = "signer";
    PrintFormAccept = QStringLiteral("application/pdf");
    LogSignatures = false;
}

bool TEDITaxcom::RegisterNewUser(TEDIUserInfo &) { return true; }
bool TEDITaxcom::GetLicenseInfo(TEDIUserInfo &EDIUserInfo) { return TEDIMain::GetLicenseInfo(EDIUserInfo); }
bool TEDITaxcom::FindContragent(const QString &, const QString &, TEDIUserInfo &) { return false; }

bool TEDITaxcom::UpdateUserToken()
{
    // Without an address the login stops before any request, and the message names the setting to
    // fill in.
    if (EDI_SERVER_ADRES.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не задан адрес оператора ЭДО (deployment.ini, [EDI] TaxcomURL)");
        return false;
    }
    rest->ClearParameters();
    // The headers are replaced whole, not added to, so repeated logins do not pile them up.
    StandingHeaders = {{QStringLiteral("Integrator-Id"),
                        TDeployment::Value(QStringLiteral("EDI"), QStringLiteral("TaxcomIntegratorId")).trimmed()}};
    const TCertInfo cert = CertService ? CertService->CertInfo() : TCertInfo();
    QBuffer body;
    // The data goes in before the buffer is opened: QBuffer::setData does nothing on an open one.
    body.setData(cert.CertContainer.toLatin1());
    body.open(QIODevice::ReadOnly);
    QString answer;
    // The old token is dropped before the request, so a failed login leaves none behind rather
    // than a stale one.
    token.clear();
    // The stream form: the answer holds the token and is not logged.
    if (!SendRequest(QStringLiteral("CertificateLogin"), QStringLiteral("application/pkcs7-mime"),
                     TRESTRequestMethod::rmPOST, body, answer)) {
        LastErrorMessage = rest->Content();
        return false;
    }
    // An answer without a token counts as a failed login even though the request itself went
    // through.
    token = EDITokenOfAnswer(rest->RawBytes());
    if (token.isEmpty()) {
        LastErrorMessage = QStringLiteral("Ответ оператора не содержит токена");
        return false;
    }
    return true;
}

bool TEDITaxcom::GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist)
{
    RequireToken();
    Log().Info(QStringLiteral("Отправляем запрос документов"), Tag);
    bool result = false;
    const QDateTime now = DateTimeUtils::Now();
    for (int page = 0;; ++page) {
        // The parameters are built anew for each page, so the page number of the previous request
        // does not linger.
        rest->ClearParameters();
        if (!DateTimeUtils::isZero(Filter.DateFrom)) {
            // A start two or more whole months back is replaced by one month before now; a nearer
            // one is widened to the start of its day. On 15 June a DateFrom of 10 April gives 15
            // May, while 20 May gives the start of 20 May.
            const QString from = WholeMonths(Filter.DateFrom, now) >= 2 ? ClockAsUtcText(now.addMonths(-1))
                                                                        : DayStartText(Filter.DateFrom.date());
            rest->AddParameter(QStringLiteral("created_after"), from, TRESTRequestParameterKind::pkQUERY, false);
        }
        if (!DateTimeUtils::isZero(Filter.DateTo))
            rest->AddParameter(QStringLiteral("created_before"), DayEndText(Filter.DateTo.date()),
                               TRESTRequestParameterKind::pkQUERY, false);
        // One resource serves both directions: the shop's identifier is matched as recipient for
        // incoming packets and as sender for outgoing ones.
        rest->AddParameter(PacketType == edtIncomming ? QStringLiteral("recipient_id") : QStringLiteral("sender_id"),
                           UserInfo.EDIID);
        rest->AddParameter(QStringLiteral("status"), ListedStatuses, TRESTRequestParameterKind::pkQUERY, false);
        rest->AddParameter(QStringLiteral("page"), QString::number(page));
        rest->AddParameter(QStringLiteral("page_size"), QStringLiteral("50"));
        rest->SetContentType(QString());
        json answer;
        if (!SendRequest(FlowsResource, QString(), TRESTRequestMethod::rmGET, nullptr, answer))
            return result;
        if (!answer.is_array()) {
            LastErrorMessage = QStringLiteral("Ответ оператора не является списком документов");
            return result;
        }
        AddFlows(answer, PacketType, Packetlist);
        result = true;
        // Only an empty page ends the listing; a short one does not. With 120 flows at 50 a page,
        // pages 0 to 2 bring them and page 3 comes back empty.
        if (answer.empty())
            return result;
    }
}

bool TEDITaxcom::SendTTN(TRestDoc &aTTN)
{
    if (!FindContragent(UserInfo.inn, QString(), UserInfo))
        throw std::runtime_error(
            (QStringLiteral("Не найден партнер в справочнике оператора: ") + UserInfo.inn).toStdString());
    TEDIUserInfo partner;
    if (!FindContragent(aTTN.supplier.INN, QString(), partner))
        throw std::runtime_error(
            (QStringLiteral("Не найден партнер в справочнике оператора: ") + aTTN.supplier.INN).toStdString());
    return PostUPD(aTTN, partner);
}

bool TEDITaxcom::AcceptDoc(bool Accept, TEDIPacket &aPacket)
{
    // A refusal is a rejection, whatever the document: signing it would
    // accept what the shop refuses.
    if (!Accept)
        return SendRequestCorrectionDoc(aPacket, RefusalReason);
    // A packet of unknown type gets a signature on its own identifier and no customer title.
    if (aPacket.DocType == ediUnknown)
        return SignEvent(aPacket, aPacket.id);
    // The open documents are signed and the notification is sent before the title; the title's
    // result is what the caller gets.
    SignOpenDocuments(aPacket);
    SendNotification(aPacket);
    const json body{{"acceptanceDate", DateTimeUtils::Now().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                    {"signerDetails", {{"name", PersonObject(false)}, {"position", UserInfo.position.toStdString()}}}};
    return PutTitleAndSign(DocumentResource(aPacket.id) + QStringLiteral("/customer-title"),
                           QStringLiteral("application/json;charset=UTF-8"), body, aPacket, QStringLiteral("ACCEPTED"));
}
