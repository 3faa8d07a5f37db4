/*
 * Exchanges documents with the operator's JSON REST service: it opens a session by signing a
 * challenge, reads document lists and contents, signs or declines documents, and sends a waybill
 * as a UPD. The JSON requests go through call(), which judges the transport and the form of the
 * answer, while CheckResponseStatus() judges the status stated inside it. The rest client, the
 * token and LastErrorMessage are shared state, so a method clears the parameters left by the
 * previous request before it sets its own. Signing an existing document takes two steps:
 * servedBytes() settles which bytes are meant, then postSignature() signs and uploads them.
 */
#include "edi/edipotok.h"

#include "backoffice/restdoc.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edijsonread.h"
#include "edi/edivirtual.h"
#include "edi/updmapping.h"
#include "edi/waybillvalues.h"

#include <QUrl>
#include <stdexcept>

using edijson::At;
using edijson::Text;
using json = nlohmann::ordered_json;

namespace {

const char *const Tag = "TMarkService";

// Needed where an id is spliced into a query string by hand: "a&b" becomes "a%26b", while a raw
// ampersand would end the value and start another parameter.
QString encoded(const QString &id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }


// nlohmann strings must hold UTF-8, which is what toStdString() yields; bytes in another encoding
// would make serialising the body raise.
std::string utf8(const QString &s) { return s.toStdString(); }

} // namespace

TEDIPotok::TEDIPotok()
{
    // Without Options the address stays as the base class left it. An empty address is not refused
    // here but in UpdateUserToken().
    if (Options) {
        EDI_SERVER_ADRES = Options->EDIPotokApiURL();
        OperatorSite = Options->EDIPotokSiteURL();
    }
    // Removes every trailing slash, so "host/api//" becomes "host/api". This has to come before
    // SetBaseURL(), which is given the trimmed address.
    while (EDI_SERVER_ADRES.endsWith(u'/'))
        EDI_SERVER_ADRES.chop(1);
    EDI_TOKEN_NAME = QStringLiteral("Token ");
    rest->SetBaseURL(EDI_SERVER_ADRES);
    rest->SetAccept(QStringLiteral("application/json, text/plain, */*"));
}

// Only a code that reads as "0" is success; an answer without a code counts as a refusal. A
// refusal replaces LastErrorMessage with the operator's text, and success clears it so that an
// older error does not linger. A null answer returns false and leaves the message alone.
bool TEDIPotok::CheckResponseStatus(const json *answer)
{
    if (!answer)
        return false;
    const json *code = At(*answer, {"status", "code"});
    if (!code || Text(code, "status.code") != QLatin1String("0")) {
        LastErrorMessage = Text(At(*answer, {"status", "message"}), "status.message");
        return false;
    }
    LastErrorMessage.clear();
    return true;
}

// True means the request went through and the answer is JSON, not that the operator agreed:
// callers still check the status or look for the result they need. The answer is reset first, so
// nothing from an earlier request survives in it.
bool TEDIPotok::call(const QString &resource, TRESTRequestMethod Method, const json *body, json &answer,
                     const QString &contentType)
{
    answer = json();
    const bool ok = SendRequest(resource, contentType, Method, body, answer);
    if (ok && !rest->JSONValue())
        edijson::Garbled(QStringLiteral("ответ на ") + resource + QStringLiteral(" не в формате JSON"));
    // A request that changes something must state its outcome. A GET may omit the status, because
    // its callers look at the result itself.
    if (ok && Method != TRESTRequestMethod::rmGET && !At(answer, {"status", "code"}))
        edijson::Garbled(QStringLiteral("нет состояния ответа на ") + resource);
    if (!ok) {
        // After a server error on a changing request nobody knows whether the operator acted, so
        // it raises instead of returning a false that would read as a refusal. For example, a POST
        // answered 503 raises, a GET answered 503 returns false, and a POST answered 400 returns
        // false with the operator's message if there is one.
        if (Method != TRESTRequestMethod::rmGET && rest->StatusCode() >= 500)
            throw TNetError(LastErrorMessage);
        const QString message = Text(At(answer, {"status", "message"}), "status.message");
        if (!message.isEmpty())
            LastErrorMessage = message;
    }
    return ok;
}

// A token already held is taken as it is, without asking the operator whether it is still valid.
// GetDocs(), SignEvent() and AcceptDoc() raise when this returns false.
bool TEDIPotok::tokenOnDemand()
{
    return !token.isEmpty() || UpdateUserToken();
}

// Opens a session in two requests to the same resource: a GET fetches a challenge for the
// certificate's fingerprint, and a POST returns it with its signature in exchange for a session
// id.
bool TEDIPotok::UpdateUserToken()
{
    // The session request itself may be answered 401: no renewal inside a renewal.
    if (m_renewing)
        return false;
    m_renewing = true;
    // The destructor lowers the flag on every way out, including exceptions from call() or
    // Garbled(); a flag left raised would block all later renewals.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_renewing};

    if (EDI_SERVER_ADRES.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не задан адрес сервера ЭДО.Поток (EDI/PotokApiURL)");
        return false;
    }
    if (!CertService) {
        LastErrorMessage = QStringLiteral("Не выбран сертификат");
        return false;
    }
    // Dropped before the first request, so a renewal that fails midway leaves no token and the
    // next tokenOnDemand() tries again.
    token.clear();
    rest->ClearParameters();
    rest->AddParameter(QStringLiteral("fingerprint"), CertService->CertInfo().FingerPrint.toLower());
    const QString resource = QStringLiteral("clients/auth-with-ds");
    json challenge;
    if (!call(resource, TRESTRequestMethod::rmGET, nullptr, challenge)) {
        // When the answer carries a status message, call() has already handled it; otherwise the
        // raw body is the only explanation to show.
        if (!At(challenge, {"status", "message"}))
            LastErrorMessage = rest->Content();
        return false;
    }
    if (!CheckResponseStatus(&challenge))
        return false;
    const QString content = Text(At(challenge, {"result"}), "result");
    if (content.isEmpty())
        edijson::Garbled(QStringLiteral("нет данных для подписи"));
    Log().Info(content, QString());
    // The challenge is signed as plain text, and the same text goes back beside the signature, so
    // it must not be altered between the two.
    const QString cms = CertService->SignData(content, false, false, true);
    if (cms.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не удалось подписать запрос авторизации");
        return false;
    }
    // The signed challenge is a credential: it is never logged.
    json body{{"cmsDetached", utf8(cms)}, {"content", utf8(content)}};
    json answer;
    MaskRequestBody = true;
    if (!call(resource, TRESTRequestMethod::rmPOST, &body, answer)) {
        if (!At(answer, {"status", "message"}))
            LastErrorMessage = rest->Content();
        return false;
    }
    if (!CheckResponseStatus(&answer))
        return false;
    token = Text(At(answer, {"result", "sessionId"}), "result.sessionId");
    if (token.isEmpty()) {
        LastErrorMessage = QStringLiteral("Оператор ЭДО не выдал токен");
        return false;
    }
    // Stored only once a token has been issued, so a failed renewal keeps the previous id.
    UserInfo.EDIID = Text(At(answer, {"result", "edoOrgId"}), "result.edoOrgId");
    return true;
}

// Turns one item of an answer into a packet, and may send up to two more requests for it: the
// content and the partner look-up. These reuse the rest client, so the caller's query parameters
// are gone afterwards. With contentOfAll the content is fetched even for a type that was not
// recognised.
void TEDIPotok::fillPacket(const json &item, TEDIPacketType PacketType, bool withStatusName, bool contentOfAll,
                           TEDIPacket &aPacket)
{
    const QString inn = CertService ? CertService->CertInfo().INN : QString();
    ReadPacket(item, PacketType, inn, aPacket);
    if (!withStatusName)
        aPacket.DocStatusName.clear();
    if (contentOfAll || aPacket.DocType != ediUnknown)
        aPacket.Content = CheckedContent(aPacket.DocType, GetDocContent(PacketType, aPacket.id), aPacket.id);
    // If the look-up fails, the name and INN stay as ReadPacket() left them; a missing partner
    // does not spoil the packet.
    if (!aPacket.Contragent.EDI_ID.isEmpty()) {
        TEDIUserInfo client;
        if (FindContragent(QString(), aPacket.Contragent.EDI_ID, client)) {
            aPacket.Contragent.ShortName = client.name;
            aPacket.Contragent.INN = client.inn;
        }
    }
}

// Reads the period page by page and appends a packet for each document. On a failed page it
// returns false, but packets from earlier pages are already in Packetlist, so a caller that asks
// again must allow for them.
bool TEDIPotok::GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist)
{
    if (!tokenOnDemand())
        throw std::runtime_error(("Ошибка авторизации: " + LastErrorMessage).toStdString());
    Log().Info(QStringLiteral("Отправляем запрос документов"), QStringLiteral("TEDIPlatforma"));
    bool result = false;
    for (int pageIndex = 1;; ++pageIndex) {
        // All parameters are set anew for each page, since fillPacket() sends its own requests in
        // between. A zero date leaves that end of the period open.
        rest->ClearParameters();
        if (!DateTimeUtils::isZero(Filter.DateFrom))
            rest->AddParameter(QStringLiteral("from"), DateTimeUtils::dateToText(Filter.DateFrom.date()),
                               TRESTRequestParameterKind::pkQUERY, false);
        if (!DateTimeUtils::isZero(Filter.DateTo))
            rest->AddParameter(QStringLiteral("to"), DateTimeUtils::dateToText(Filter.DateTo.date()),
                               TRESTRequestParameterKind::pkQUERY, false);
        rest->AddParameter(QStringLiteral("direction"),
                           PacketType == edtIncomming ? QStringLiteral("in") : QStringLiteral("out"));
        rest->AddParameter(QStringLiteral("pageIndex"), QString::number(pageIndex));
        rest->AddParameter(QStringLiteral("pageRecords"), QStringLiteral("100"));
        rest->SetContentType(QString());
        json answer;
        // A page that fails leaves the period unread: the caller asks again.
        if (!call(QStringLiteral("documents"), TRESTRequestMethod::rmGET, nullptr, answer))
            return false;
        const json *data = edijson::Array(At(answer, {"result", "data"}), "result.data");
        if (!data) {
            // Called only for the message. If the status is "0" despite the missing list, the
            // message comes out empty and the general text below takes its place.
            CheckResponseStatus(&answer);
            if (LastErrorMessage.isEmpty())
                LastErrorMessage = QStringLiteral("Оператор ЭДО не вернул список документов");
            return false;
        }
        Log().Info(QStringLiteral("Получено документов:") + QString::number(data->size()), QStringLiteral("GetDocList"));
        for (const json &item : *data) {
            auto packet = std::make_unique<TEDIPacket>();
            fillPacket(item, PacketType, true, false, *packet);
            Packetlist.push_back(std::move(packet));
        }
        result = true;
        // A short page is the last one. With 250 documents the pages hold 100, 100 and 50, and the
        // third ends the loop; with 200 the third page comes empty and ends it. The limit must
        // match pageRecords above.
        if (data->size() < 100)
            break;
    }
    return result;
}

// Reads one document by Filter.DocumentID; the filter's dates are not used. An answer without a
// result object is no error: it returns true and adds nothing.
bool TEDIPotok::GetDoc(TEDIPacketType PacketType, const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist)
{
    rest->ClearParameters();
    rest->AddParameter(QStringLiteral("docId"), Filter.DocumentID);
    rest->SetContentType(QString());
    json answer;
    if (!call(QStringLiteral("documents/document"), TRESTRequestMethod::rmGET, nullptr, answer))
        return false;
    const json *result = edijson::Object(At(answer, {"result"}), "result");
    if (!result)
        return true;
    auto packet = std::make_unique<TEDIPacket>();
    fillPacket(*result, PacketType, false, true, *packet);
    Packetlist.push_back(std::move(packet));
    return true;
}

// A document id takes precedence over the period.
bool TEDIPotok::GetIncomingDocs(const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist)
{
    if (!Filter.DocumentID.isEmpty())
        return GetDoc(edtIncomming, Filter, Packetlist);
    return GetDocs(edtIncomming, Filter, Packetlist);
}

bool TEDIPotok::GetUnsignedEvents(TEDIPacketType PacketType, TEDIPacketList &Packetlist)
{
    tokenOnDemand();
    // Only incoming documents are asked for here; for outgoing ones the list stays untouched and
    // the result is true.
    if (PacketType != edtIncomming)
        return true;
    Log().Info(QStringLiteral("Отправляем запрос неподписанных квитанций"), QLatin1String(Tag));
    rest->ClearParameters();
    rest->SetContentType(QString());
    json answer;
    if (!call(QStringLiteral("documents/for-signing?req-duplex-sign=true"), TRESTRequestMethod::rmGET, nullptr,
              answer))
        return false;
    const json *items = edijson::Array(At(answer, {"result"}), "result");
    // An empty list is a normal answer, a missing one is not. Garbled() is relied on not to
    // return, as items is dereferenced next.
    if (!items)
        edijson::Garbled(QStringLiteral("нет списка документов для подписи"));
    Log().Info(QStringLiteral("Получено документов:") + QString::number(items->size()), QStringLiteral("GetDocList"));
    for (const json &item : *items) {
        if (!item.is_object())
            edijson::Garbled(QStringLiteral("документ для подписи"));
        auto packet = std::make_unique<TEDIPacket>();
        packet->EDIOperator = opPotok;
        packet->PacketType = PacketType;
        packet->DocType = TypeOf(edijson::Integer(At(item, {"docTypeId"}), -1, "docTypeId"));
        // Kept in Base64 as served, unlike the decoded text that fillPacket() stores.
        // servedBytes() tells the two forms apart.
        packet->Content = Text(At(item, {"content"}), "content");
        packet->id = Text(At(item, {"docId"}), "docId");
        // The packet lists itself as its single document, with the same id and type.
        auto self = std::make_unique<TEDIDoc>();
        self->id = packet->id;
        self->DocType = packet->DocType;
        packet->Documents.push_back(std::move(self));
        Packetlist.push_back(std::move(packet));
    }
    return true;
}

// Signs the receipts and leaves other documents alone without counting them as failures. A refusal
// does not stop the loop: with a signed receipt, a skipped document and a refused receipt, all
// three are visited and the result is false. An exception from SignEvent() does end it, leaving
// the remaining packets unsigned.
bool TEDIPotok::SendAcceptUnsignedEvents(TEDIPacketList &Packetlist)
{
    bool all = true;
    for (auto &packet : Packetlist) {
        if (!EDIDocTypeIsReceipt(packet->DocType)) {
            Log().Info(QStringLiteral("Документ %1 не подписан: он ждёт решения пользователя").arg(packet->id),
                       QLatin1String(Tag));
            continue;
        }
        if (!SignEvent(*packet, packet->id))
            all = false;
    }
    return all;
}

// False means the answer holds no content; content that is present but is not valid Base64 raises.
bool TEDIPotok::ReadContent(const json &answer, QByteArray &bytes)
{
    const json *content = At(answer, {"result", "content"});
    if (!content || content->is_null())
        return false;
    // By default Qt skips invalid characters and still returns bytes. Aborting instead keeps a
    // damaged answer from yielding altered bytes that would later be signed.
    auto decoded = QByteArray::fromBase64Encoding(Text(content, "result.content").toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        edijson::Garbled(QStringLiteral("содержимое документа не в Base64"));
    bytes = std::move(*decoded);
    return true;
}

// An empty string stands for both a failed request and a document without content, so the caller
// cannot tell them apart from the result.
QString TEDIPotok::GetDocContent(TEDIPacketType, const QString &aId)
{
    tokenOnDemand();
    Log().Info(QStringLiteral("Отправляем запрос документа"), QStringLiteral("TEDIPotok"));
    rest->ClearParameters();
    json answer;
    if (!call(QStringLiteral("documents/document?docId=") + encoded(aId), TRESTRequestMethod::rmGET, nullptr, answer))
        return QString();
    QByteArray bytes;
    if (!ReadContent(answer, bytes))
        return QString();
    return EDIFileText(bytes);
}

// Finds the exact bytes to sign. Base64 content is decoded on the spot; decoded text sends the
// method back to the operator for the original file.
bool TEDIPotok::servedBytes(const TEDIPacket &aPacket, QByteArray &bytes)
{
    // A document waiting for a signature comes with its Base64 as served.
    if (!aPacket.Content.isEmpty()) {
        // Content counts as Base64 only if it decodes strictly to something non-empty and is plain
        // ASCII, the one case where its Latin-1 and UTF-8 forms agree. Text starting with "<?xml"
        // fails at its first character, as "<" is not in the Base64 alphabet, and goes on to the
        // download.
        if (auto decoded = QByteArray::fromBase64Encoding(aPacket.Content.toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            decoded && !decoded.decoded.isEmpty() && aPacket.Content.toLatin1() == aPacket.Content.toUtf8()) {
            bytes = std::move(*decoded);
            return true;
        }
    }
    // Any other packet holds the decoded text: sign what the operator holds,
    // and only when it is what was read. Nothing read, nothing signed.
    if (aPacket.Content.isEmpty()) {
        LastErrorMessage = QStringLiteral("Ошибка получения содержимого документа. Обновите данные");
        return false;
    }
    rest->ClearParameters();
    rest->SetContentType(QString());
    json answer;
    if (!call(QStringLiteral("documents/document?docId=") + encoded(aPacket.id), TRESTRequestMethod::rmGET, nullptr,
              answer))
        return false;
    if (!ReadContent(answer, bytes)) {
        LastErrorMessage = QStringLiteral("Ошибка получения содержимого документа. Обновите данные");
        return false;
    }
    // The comparison is made on text because the packet holds only text. What gets signed is the
    // downloaded bytes, not the packet's text encoded again, which could differ from the file in
    // encoding.
    if (EDIFileText(bytes) != aPacket.Content) {
        LastErrorMessage = QStringLiteral("Документ на сервере оператора отличается от полученного. Обновите данные");
        return false;
    }
    return true;
}

// Signs the bytes and uploads the signature alone, as the operator already holds the document.
// Without a certificate or a signature nothing is sent.
bool TEDIPotok::postSignature(const QString &docId, const QByteArray &bytes, const QString &contentType)
{
    if (!CertService) {
        LastErrorMessage = QStringLiteral("Не выбран сертификат");
        return false;
    }
    // Binary data is handed over as Base64 with the first flag true, as in SendTTN(); the
    // plain-text challenge in UpdateUserToken() passes false there.
    const QString signature = CertService->SignData(QString::fromLatin1(bytes.toBase64()), true, true, true);
    if (signature.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не удалось подписать документ");
        return false;
    }
    rest->ClearParameters();
    json body{{"docId", utf8(docId)}, {"signature", utf8(signature)}};
    json answer;
    // The status is checked only after call() succeeds, so the message of a failed request is not
    // overwritten.
    return call(QStringLiteral("documents/add-signature"), TRESTRequestMethod::rmPOST, &body, answer, contentType) &&
           CheckResponseStatus(&answer);
}

// The second parameter is ignored: the packet's own id is used.
bool TEDIPotok::SignEvent(TEDIPacket &aPacket, const QString &)
{
    if (!tokenOnDemand())
        throw std::runtime_error(("Ошибка авторизации: " + LastErrorMessage).toStdString());
    QByteArray bytes;
    return servedBytes(aPacket, bytes) && postSignature(aPacket.id, bytes, QString());
}

// Acceptance signs the document just as SignEvent() does, but with an explicit content type. A
// refusal signs nothing and goes out as a clarification request with a fixed comment.
bool TEDIPotok::AcceptDoc(bool Accept, TEDIPacket &aPacket)
{
    if (!tokenOnDemand())
        throw std::runtime_error(("Ошибка авторизации: " + LastErrorMessage).toStdString());
    if (!Accept)
        return SendRequestCorrectionDoc(aPacket, QStringLiteral("Отказ от получения документа"));
    QByteArray bytes;
    return servedBytes(aPacket, bytes) &&
           postSignature(aPacket.id, bytes, QStringLiteral("application/json;charset=UTF-8"));
}

bool TEDIPotok::SendRequestCorrectionDoc(TEDIPacket &aPacket, const QString &aMessage)
{
    tokenOnDemand();
    rest->ClearParameters();
    json body{{"docId", utf8(aPacket.id)}, {"comment", utf8(aMessage)}};
    json answer;
    // A stated refusal is not a request sent.
    return call(QStringLiteral("documents/request-clarification"), TRESTRequestMethod::rmPOST, &body, answer) &&
           CheckResponseStatus(&answer);
}

bool TEDIPotok::GetDocPrintForm(TEDIPacket &aPacket, QString &aOutputFileName)
{
    tokenOnDemand();
    Log().Info(QStringLiteral("Отправляем запрос документа"), QStringLiteral("GetDocPrintForm"));
    rest->ClearParameters();
    rest->SetContentType(QString());
    // The answer is a PDF, so this goes through RequestFile(); call() would reject a successful
    // answer that is not JSON.
    return RequestFile(QStringLiteral("documents/show-doc-pdf?docId=") + encoded(aPacket.id), TRESTRequestMethod::rmGET,
                       QStringLiteral("application/pdf"), QString(), aOutputFileName);
}

// Looks a client up by id or, when no id is given, by INN; if both are passed the INN is ignored.
// aUserInfo is written only at the end, so a false result leaves it unchanged.
bool TEDIPotok::FindContragent(const QString &aINN, const QString &aID, TEDIUserInfo &aUserInfo)
{
    tokenOnDemand();
    Log().Info(QStringLiteral("Отправляем запрос контрагента"), QStringLiteral("FindContragent"));
    rest->ClearParameters();
    if (!aID.isEmpty()) {
        rest->AddParameter(QStringLiteral("clientId"), aID);
    } else if (!aINN.isEmpty()) {
        rest->AddParameter(QStringLiteral("inn"), aINN);
        rest->AddParameter(QStringLiteral("kpp"), QString());
    }
    json answer;
    if (!call(QStringLiteral("clients"), TRESTRequestMethod::rmGET, nullptr, answer))
        return false;
    const json *result = edijson::Object(At(answer, {"result"}), "result");
    if (!result)
        return false;
    // A stated error is not a client, whatever else the answer holds.
    if (At(answer, {"status", "code"}) && !CheckResponseStatus(&answer))
        return false;
    ReadClient(*result, aUserInfo);
    return true;
}

// Registers nothing: it only checks that the operator knows this INN, and the details found are
// discarded. A look-up that returns false for another reason ends in the same exception as an
// unknown organisation.
bool TEDIPotok::RegisterNewUser(TEDIUserInfo &EDIUserInfo)
{
    TEDIUserInfo found;
    if (FindContragent(EDIUserInfo.inn, QString(), found))
        return true;
    throw std::runtime_error("Ваша организация не зарегистрирована в ЭДО.Поток. Пройдите регисрацию в личном "
                             "кабинете оператора");
}

// Builds the UPD from the waybill, signs it and sends document and signature in one request. Both
// parties are looked up first, since the UPD is made from their operator records; the recipient is
// the waybill's supplier.
bool TEDIPotok::SendTTN(TRestDoc &aTTN)
{
    // UserInfo is both the key and the target. This works because FindContragent() uses the INN
    // for its query before ReadClient() writes, and on failure the INN is still there for the
    // message.
    if (!FindContragent(UserInfo.inn, QString(), UserInfo))
        throw std::runtime_error(("Не найден партнер в справочнике оператора: " + UserInfo.inn).toStdString());
    // A Russian INN has 12 digits for an individual and 10 for a legal entity. Other lengths keep
    // the OrgType set by the look-up.
    if (UserInfo.inn.length() == 12)
        UserInfo.OrgType = 1;
    TEDIUserInfo partner;
    if (!FindContragent(aTTN.supplier.INN, QString(), partner))
        throw std::runtime_error(("Не найден партнер в справочнике оператора: " + aTTN.supplier.INN).toStdString());
    if (partner.inn.length() == 12)
        partner.OrgType = 1;
    QString fileID;
    const QString text = CreateUPD(aTTN, UserInfo, partner, fileID);
    // The signature covers exactly the bytes that go out.
    const QByteArray bytes = UPDTextToBytes(text);
    if (!CertService) {
        LastErrorMessage = QStringLiteral("Не выбран сертификат");
        return false;
    }
    const QString signature = CertService->SignData(QString::fromLatin1(bytes.toBase64()), true, false, true);
    if (signature.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не удалось подписать документ");
        return false;
    }
    json attrs;
    // This literal does not pass through utf8(), so it relies on narrow literals being compiled as
    // UTF-8.
    attrs["docName"] = "УПД";
    attrs["docNumber"] = utf8(aTTN.TTNNumber);
    attrs["docDate"] = utf8(DateTimeUtils::dateToText(aTTN.TTNDate.date()));
    attrs["sumAll"] = utf8(edimap::MoneyText(aTTN.Summa()));
    attrs["sumNds"] = "0";
    attrs["isNds"] = false;
    attrs["isSignRequested"] = true;
    json body;
    // The recipient is addressed by the operator's id from the look-up, not by INN.
    body["to"] = utf8(partner.EDIID);
    body["docType"] = 1;
    body["content"] = bytes.toBase64().toStdString();
    body["signature"] = utf8(signature);
    body["fileName"] = utf8(fileID + QStringLiteral(".xml"));
    body["docAttrs"] = attrs;
    rest->ClearParameters();
    json answer;
    // A server error raises in call() instead of returning false, because the document may already
    // have been accepted and sending it again could duplicate it.
    return call(QStringLiteral("documents/send"), TRESTRequestMethod::rmPOST, &body, answer) &&
           CheckResponseStatus(&answer);
}
