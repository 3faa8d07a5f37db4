/*
 * Runs the exchanges with the operator: obtains a session token, lists documents and events,
 * downloads content and print forms, and posts titles, clarifications and signatures. JSON
 * exchanges go through call, which tells a plain failure from an unknown outcome; file downloads
 * and the signature upload bypass it. The methods share the rest client with its parameters, the
 * token and LastErrorMessage, so a nested request disturbs what an outer one had set. Accepting a
 * document has a fixed order: post the title, take the event's id from the answer, download that
 * event's content, sign it, post the signature.
 */
#include "edi/edilight.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edijsonread.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <stdexcept>

using edijson::At;
using edijson::Text;
using json = nlohmann::ordered_json;

namespace {

const char *const Tag = "TMarkService";

// An id from an answer never changes which resource a request goes to.
QString segment(const QString &id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }


} // namespace

TEDILight::TEDILight()
{
    if (Options) {
        EDI_SERVER_ADRES = Options->EDILiteApiURL();
        OperatorSite = Options->EDILiteSiteURL();
    }
    // The resources passed to requests have no leading slash, and every trailing slash of the
    // configured address is dropped here, even several in a row.
    while (EDI_SERVER_ADRES.endsWith(u'/'))
        EDI_SERVER_ADRES.chop(1);
    rest->SetBaseURL(EDI_SERVER_ADRES);
    rest->SetAccept(QStringLiteral("application/json, text/plain, */*"));
}

QString TEDILight::folder(TEDIPacketType PacketType)
{
    // Every value other than edtIncomming selects the outgoing folder.
    return PacketType == edtIncomming ? QStringLiteral("incoming-documents") : QStringLiteral("outgoing-documents");
}

// Parameters and content type are the caller's to set beforehand; this method clears neither. A
// false result means the request failed without an unknown outcome, with the reason in
// LastErrorMessage.
bool TEDILight::call(const QString &resource, TRESTRequestMethod Method, const json *body, json &answer)
{
    // Cleared first, so a failed request cannot leave members of an earlier answer for the caller
    // to read.
    answer = json();
    const bool ok = SendRequest(resource, QString(), Method, body, answer);
    if (ok && !rest->JSONValue())
        edijson::Garbled(QStringLiteral("ответ на ") + resource + QStringLiteral(" не в формате JSON"));
    // A read can simply be repeated, so a GET answered 503 returns false, while a POST answered
    // 503 may have been carried out and raises.
    if (!ok && Method != TRESTRequestMethod::rmGET && rest->StatusCode() >= 500)
        throw TNetError(LastErrorMessage);
    return ok;
}

bool TEDILight::tokenOnDemand()
{
    // A token already held is used without asking whether it is still valid; a new session is
    // requested only when it is empty.
    return !token.isEmpty() || UpdateUserToken();
}

void TEDILight::tryToken()
{
    // These operations go on without a session; only an unknown outcome stops them.
    try {
        // A false result is dropped on purpose, and the request that follows goes out with
        // whatever token there is.
        tokenOnDemand();
    } catch (const TNetError &) {
        // This clause stands before the broader one so that a TNetError cannot be swallowed there.
        throw;
    } catch (const std::runtime_error &) {
    }
}

// Two requests make a session: a GET brings the challenge, a POST returns it signed. Failures come
// out in different ways: a refused challenge throws std::runtime_error, a missing certificate,
// signature or token returns false, and an unreadable answer raises TNetError. Callers have to be
// ready for all three.
bool TEDILight::UpdateUserToken()
{
    // The session request itself may be answered 401: no renewal inside a renewal.
    if (m_renewing)
        return false;
    m_renewing = true;
    // The destructor drops the flag on every way out, exceptions included. Without it one failed
    // renewal would block all later ones, because the check above would keep returning false.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_renewing};

    if (EDI_SERVER_ADRES.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не задан адрес сервера ЭДО Лайт (EDI/LiteApiURL)");
        return false;
    }
    Log().Info(QStringLiteral("Отправляем запрос"), QLatin1String(Tag));
    // Dropped before the first request, so a renewal that fails leaves no old token behind and the
    // next tokenOnDemand tries again.
    token.clear();
    rest->ClearParameters();
    json challenge;
    if (!call(QStringLiteral("session"), TRESTRequestMethod::rmGET, nullptr, challenge))
        throw std::runtime_error(("Ошибка получения токена авторизации:" + LastErrorMessage).toStdString());
    const QString data = Text(At(challenge, {"data"}), "data");
    const QString uuid = Text(At(challenge, {"uuid"}), "uuid");
    if (data.isEmpty())
        edijson::Garbled(QStringLiteral("нет данных для подписи"));
    if (!CertService) {
        LastErrorMessage = QStringLiteral("Не выбран сертификат");
        return false;
    }
    const QString signature = CertService->SignData(data, false, false, true);
    if (signature.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не удалось подписать запрос авторизации");
        return false;
    }
    // The signed challenge is a credential: it is never logged.
    json body{{"uuid", uuid.toStdString()}, {"data", signature.toStdString()}};
    json answer;
    MaskRequestBody = true;
    if (!call(QStringLiteral("session"), TRESTRequestMethod::rmPOST, &body, answer)) {
        // The body of the refusal replaces the message, so the caller sees the operator's own
        // words.
        LastErrorMessage = rest->Content();
        return false;
    }
    token = Text(At(answer, {"token"}), "token");
    if (token.isEmpty())
        LastErrorMessage = QStringLiteral("Оператор ЭДО не выдал токен");
    return !token.isEmpty();
}

// Of the filter only DateFrom and DateTo are used. Packets are appended as they are read, so a
// false result or an exception on a later page leaves those of the earlier pages in Packetlist.
bool TEDILight::GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist)
{
    if (!tokenOnDemand())
        throw std::runtime_error(("Ошибка авторизации: " + LastErrorMessage).toStdString());
    Log().Info(QStringLiteral("Отправляем запрос документов"), QLatin1String(Tag));
    // The INN of the chosen certificate is stamped on each packet and document; it is empty when
    // no certificate service is set.
    const QString inn = CertService ? CertService->CertInfo().INN : QString();
    bool result = false;
    // Pages of 50 are read until one comes back empty, as the total is not consulted. For 120
    // documents the offsets are none, 50, 100 and 150, and the fourth answer ends the loop.
    for (int page = 0;; ++page) {
        // The whole query is built anew for each page, because GetDocContent below clears the
        // parameters of the same rest client.
        rest->ClearParameters();
        rest->AddParameter(QStringLiteral("asc"), QStringLiteral("true"));
        rest->AddParameter(QStringLiteral("sortBy"), QStringLiteral("created_at"));
        rest->AddParameter(QStringLiteral("folder"), QStringLiteral("0"));
        // The day's bounds as written, read as UTC.
        if (!DateTimeUtils::isZero(Filter.DateFrom))
            rest->AddParameter(QStringLiteral("created_from"),
                               QString::number(QDateTime(Filter.DateFrom.date(), QTime(0, 0), Qt::UTC)
                                                   .toSecsSinceEpoch()));
        // Both bounds lie within the chosen days: with 1 March 2024 as both dates, created_from is
        // 1709251200 and created_to is 1709337599, the last second of that day.
        if (!DateTimeUtils::isZero(Filter.DateTo))
            rest->AddParameter(QStringLiteral("created_to"),
                               QString::number(QDateTime(Filter.DateTo.date(), QTime(23, 59, 59, 999), Qt::UTC)
                                                   .toSecsSinceEpoch()));
        rest->SetContentType(QString());
        if (page > 0)
            rest->AddParameter(QStringLiteral("offset"), QString::number(page * 50));
        rest->AddParameter(QStringLiteral("limit"), QStringLiteral("50"));
        json answer;
        // A page that fails leaves the period unread: the caller asks again.
        if (!call(folder(PacketType), TRESTRequestMethod::rmGET, nullptr, answer))
            return false;
        const json *items = edijson::Array(At(answer, {"items"}), "items");
        if (!items)
            edijson::Garbled(QStringLiteral("нет списка документов"));
        Log().Info(QStringLiteral("Получено документов:") + QString::number(items->size()), QStringLiteral("GetDocList"));
        for (const json &item : *items) {
            auto packet = std::make_unique<TEDIPacket>();
            ReadPacket(item, PacketType, inn, *packet);
            // One more request goes out for each packet and each nested document. A refused one
            // leaves Content empty and the listing goes on; ParseTTN later reports the empty
            // content. A body that is not JSON raises and ends the listing.
            packet->Content = GetDocContent(PacketType, packet->id);
            for (auto &doc : packet->Documents)
                doc->Content = GetDocContent(PacketType, doc->id);
            Packetlist.push_back(std::move(packet));
        }
        result = true;
        if (items->empty())
            break;
    }
    return result;
}

bool TEDILight::GetUnsignedEvents(TEDIPacketType PacketType, TEDIPacketList &Packetlist)
{
    tryToken();
    Log().Info(QStringLiteral("Отправляем запрос неподписанных квитанций"), QLatin1String(Tag));
    rest->ClearParameters();
    rest->SetContentType(QString());
    json answer;
    if (!call(folder(PacketType) + QStringLiteral("/unsigned-events"), TRESTRequestMethod::rmGET, nullptr, answer))
        return false;
    const json *items = edijson::Array(At(answer, {"items"}), "items");
    if (!items)
        edijson::Garbled(QStringLiteral("нет списка событий"));
    Log().Info(QStringLiteral("Получено документов:") + QString::number(items->size()), QStringLiteral("GetDocList"));
    for (const json &item : *items) {
        auto packet = std::make_unique<TEDIPacket>();
        packet->EDIOperator = opLite;
        packet->PacketType = PacketType;
        // The packet takes the id of the document, while its single entry in Documents stands for
        // the event and carries the event's own id and type.
        packet->id = Text(At(item, {"document", "id"}), "document.id");
        auto event = std::make_unique<TEDIDoc>();
        event->id = Text(At(item, {"id"}), "id");
        event->DocType = TypeOf(edijson::Integer(At(item, {"type"}), -1, "type"));
        packet->Documents.push_back(std::move(event));
        Packetlist.push_back(std::move(packet));
    }
    return true;
}

bool TEDILight::SendAcceptUnsignedEvents(TEDIPacketList &Packetlist)
{
    for (auto &packet : Packetlist) {
        if (packet->Documents.empty())
            continue;
        // Packets handled before a failure stay signed at the operator; nothing is rolled back. A
        // TNetError passes through as it is, so an unknown outcome remains distinguishable from a
        // refusal.
        if (!SignEvent(*packet, packet->Documents.front()->id))
            throw std::runtime_error(LastErrorMessage.toStdString());
    }
    return true;
}

// The local checks come first, so nothing is sent without a document, an event id and a
// certificate service. No session is requested here; AcceptDoc has done that before calling.
bool TEDILight::SignEvent(TEDIPacket &aPacket, const QString &aID)
{
    if (aPacket.Documents.empty() || aID.isEmpty()) {
        LastErrorMessage = QStringLiteral("Нет документа для подписи");
        return false;
    }
    if (!CertService) {
        LastErrorMessage = QStringLiteral("Не выбран сертификат");
        return false;
    }
    // The document is the last one in the packet, the same that AcceptDoc posts its title to, so
    // the event is looked up under its own document.
    const QString resource = folder(aPacket.PacketType) + u'/' + segment(aPacket.Documents.back()->id) +
                             QStringLiteral("/events/") + segment(aID);
    // A folder of its own: another job signing at the same time never
    // swaps the bytes under this signature.
    QString base = Options ? Options->TEMPPath() : QString();
    if (base.isEmpty() || !QDir().mkpath(base))
        base = QDir::tempPath();
    // QTemporaryDir deletes the folder and the downloaded file when it goes out of scope, on the
    // early returns too. The file must therefore be signed before this method ends.
    QTemporaryDir dir(base + QStringLiteral("/EDI-XXXXXX"));
    if (!dir.isValid()) {
        LastErrorMessage = QStringLiteral("Не удалось создать временную папку в ") + base;
        return false;
    }
    QString fileName = dir.filePath(QStringLiteral("EDItempFile.xml"));
    if (!RequestFile(resource + QStringLiteral("/content"), TRESTRequestMethod::rmGET, QString(), QString(), fileName))
        return false;
    // SignFile answers in Base64 and the operator is sent the raw bytes. An empty answer decodes
    // to empty bytes, so the one check below covers a failed signing as well.
    const QByteArray signature =
        QByteArray::fromBase64(CertService->SignFile(fileName, true, true).toLatin1());
    if (signature.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не удалось подписать документ");
        return false;
    }
    QBuffer stream;
    stream.setData(signature);
    stream.open(QIODevice::ReadOnly);
    QString answer;
    // Sent directly and not through call, since the answer is taken as text and need not be JSON.
    // The status therefore has to be sorted here: a failed 403 returns false, a failed 204 or 502
    // raises.
    const bool ok = SendRequest(resource + QStringLiteral("/signature"), QStringLiteral("application/octet-stream"),
                                TRESTRequestMethod::rmPOST, stream, answer);
    // A 2xx other than 200 may have taken the signature: unknown, as a 5xx.
    const int status = rest->StatusCode();
    if (!ok && (status >= 500 || (status >= 200 && status < 300)))
        throw TNetError(LastErrorMessage);
    return ok;
}

// Returns an empty string both for a failed request and for an answer without a "content" object;
// LastErrorMessage tells which. GetDocs relies on this to go on past a single bad document.
QString TEDILight::GetDocContent(TEDIPacketType PacketType, const QString &aId)
{
    tryToken();
    Log().Info(QStringLiteral("Отправляем запрос документа"), QLatin1String(Tag));
    rest->ClearParameters();
    rest->SetContentType(QString());
    json answer;
    if (!call(folder(PacketType) + u'/' + segment(aId), TRESTRequestMethod::rmGET, nullptr, answer))
        return QString();
    // A document of this operator is an object holding its "content".
    if (!answer.is_object() || !answer.contains("content") || !answer["content"].is_object()) {
        LastErrorMessage = QStringLiteral("Содержимое документа ") + aId + QStringLiteral(" не принято: нет документа в ответе");
        Log().Error(LastErrorMessage, QLatin1String(Tag));
        return QString();
    }
    // The answer is written out again in compact form, so the text is not byte for byte what was
    // served. Bytes that are not valid UTF-8 are replaced, because the default handler would throw
    // on them.
    return QString::fromStdString(answer.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool TEDILight::GetDocPrintForm(TEDIPacket &aPacket, QString &aOutputFileName)
{
    tryToken();
    Log().Info(QStringLiteral("Отправляем запрос документа"), QStringLiteral("GetDocPrintForm"));
    rest->ClearParameters();
    rest->SetContentType(QString());
    if (aPacket.Documents.empty()) {
        LastErrorMessage = QStringLiteral("Нет документа для печати");
        return false;
    }
    // The last document of the packet is the one printed, as in AcceptDoc and
    // SendRequestCorrectionDoc.
    return RequestFile(folder(aPacket.PacketType) + u'/' + segment(aPacket.Documents.back()->id) +
                           QStringLiteral("/print"),
                       TRESTRequestMethod::rmGET, QString(), QString(), aOutputFileName);
}

bool TEDILight::ParseTTN(TEDIPacket &aPacket, TRestDoc &aTTN)
{
    // Once the packet has documents, only the last one counts: if its Content is empty this
    // raises, even when the packet's own Content is filled. The type always comes from the packet.
    const QString content = aPacket.Documents.empty() ? aPacket.Content : aPacket.Documents.back()->Content;
    if (content.isEmpty())
        throw std::runtime_error("Ошибка получения содержимого документа. Обновите данные");
    ReadWaybill(content, aPacket.DocType, aTTN);
    return true;
}

// The title depends only on Accept, the certificate and the clock; the packet is not read. Without
// a certificate service the signer's fields are empty strings.
json TEDILight::CreateBayerInfo(bool Accept, const TEDIPacket &) const
{
    const TCertInfo cert = CertService ? CertService->CertInfo() : TCertInfo();
    json signer;
    signer["inn"] = cert.INN.toStdString();
    signer["name"] = cert.FirstName.toStdString();
    signer["surname"] = cert.LastName.toStdString();
    signer["status"] = 4;
    signer["grounds"] = "Должностные обязанности";
    signer["authority"] = 1;
    json acceptance;
    acceptance["date"] = DateTimeUtils::Now().toSecsSinceEpoch();
    // The double braces make an object, {"code": 1}; with single braces the library would build
    // the array ["code", 1].
    acceptance["content_code"] = json{{"code", Accept ? 1 : 3}};
    json content;
    content["signer"] = signer;
    content["author"] = json{{"name", cert.Name.toStdString()}};
    content["acceptance"] = acceptance;
    json title;
    title["status"] = 4;
    title["content"] = content;
    return title;
}

// Unlike the methods that use tryToken, this one throws when no session can be had, so no title is
// posted without a token.
bool TEDILight::AcceptDoc(bool Accept, TEDIPacket &aPacket)
{
    if (!tokenOnDemand())
        throw std::runtime_error(LastErrorMessage.toStdString());
    Log().Info(QStringLiteral("Отправляем подтверждение документа"), QLatin1String(Tag));
    rest->ClearParameters();
    rest->SetContentType(QString());
    if (aPacket.Documents.empty()) {
        LastErrorMessage = QStringLiteral("Нет документа для подписи");
        return false;
    }
    const json title = CreateBayerInfo(Accept, aPacket);
    json answer;
    if (!call(folder(aPacket.PacketType) + u'/' + segment(aPacket.Documents.back()->id) + QStringLiteral("/events"),
              TRESTRequestMethod::rmPOST, &title, answer))
        return false;
    const QString event = Text(At(answer, {"id"}), "id");
    // The title has been taken by now, so a missing id raises as an unknown outcome and is not
    // reported as a refusal.
    if (event.isEmpty())
        edijson::Garbled(QStringLiteral("нет номера события"));
    // If signing fails, the posted event stays at the operator unsigned. Calling AcceptDoc again
    // posts another title; SignEvent with the same event id repeats just the signing.
    return SignEvent(aPacket, event);
}

bool TEDILight::SendRequestCorrectionDoc(TEDIPacket &aPacket, const QString &aMessage)
{
    tryToken();
    Log().Info(QStringLiteral("Отправляем запрос уточнения документа"), QLatin1String(Tag));
    rest->ClearParameters();
    rest->SetContentType(QString());
    if (aPacket.Documents.empty()) {
        LastErrorMessage = QStringLiteral("Нет документа для уточнения");
        return false;
    }
    json body;
    body["status"] = 8;
    body["content"] = json{{"comment", aMessage.toStdString()}};
    json answer;
    // The clarification goes to the same events resource as a buyer title, but its answer is not
    // examined further and no signature follows.
    return call(folder(aPacket.PacketType) + u'/' + segment(aPacket.Documents.back()->id) + QStringLiteral("/events"),
                TRESTRequestMethod::rmPOST, &body, answer);
}
