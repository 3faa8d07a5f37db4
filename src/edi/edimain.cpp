/*
 * Sends requests to an EDI operator over HTTP and chooses the client object for a given operator.
 * Requests go out in two ways: the JSON form runs through the REST request's parameters and renews
 * the token once on a 401, while the text, stream and file forms set raw headers and leave a 401
 * to the caller. They share one `rest` object, so status, content and raw bytes describe the
 * latest request and must be read before the next one. Failures the operator states end as false
 * with LastErrorMessage filled; transport failures pass through as exceptions. The factory at the
 * end builds a client and then loads its user record by the certificate's INN.
 */
#include "edi/edimain.h"

#include "backoffice/restdoc.h"
#include "core/atomicfile.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edicontent.h"
#include "edi/edilight.h"
#include "edi/ediplatforma.h"
#include "edi/edipotok.h"
#include "edi/editaxcom.h"
#include "edi/edivirtual.h"
#include "edi/updmapping.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <stdexcept>

namespace {

const char *const Tag = "TEDIMain";

// Any method other than GET and PUT goes out as POST. The raw forms compare the returned text with
// "GET" to decide whether a body is sent.
QByteArray methodName(TRESTRequestMethod m)
{
    switch (m) {
    case TRESTRequestMethod::rmGET: return "GET";
    case TRESTRequestMethod::rmPUT: return "PUT";
    default: return "POST";
    }
}

// Guards the function held by maker(); setting it and calling it both happen under this lock.
QMutex makerLock;
TEDIOperatorMaker &maker()
{
    static TEDIOperatorMaker m;
    return m;
}

// An empty result means the type is not in the list, and RequestFile then keeps the file name it
// was given.
QString extensionFor(const QString &contentType)
{
    // Drops parameters after the first semicolon and ignores case: "Image/PNG; q=1" becomes
    // "image/png" and yields ".png".
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    if (type == QLatin1String("application/pdf"))
        return QStringLiteral(".pdf");
    if (type == QLatin1String("image/gif"))
        return QStringLiteral(".gif");
    if (type == QLatin1String("image/jpeg"))
        return QStringLiteral(".jpeg");
    if (type == QLatin1String("image/png"))
        return QStringLiteral(".png");
    if (type == QLatin1String("application/msword"))
        return QStringLiteral(".doc");
    return QString();
}

} // namespace

// The trailing space in "Bearer " matters, because the senders join this text and the token with
// nothing between them.
TEDIMain::TEDIMain() : rest(std::make_unique<TRestDataModule>()), EDI_TOKEN_NAME(QStringLiteral("Bearer ")) {}
TEDIMain::~TEDIMain() = default;

bool TEDIMain::RegisterNewUser(TEDIUserInfo &) { return false; }
// Unlike the operations around it, the base reports success here and leaves the record as it was.
bool TEDIMain::GetLicenseInfo(TEDIUserInfo &) { return true; }

bool TEDIMain::SelectSertificate(const QString &aSerial)
{
    const bool selected = CertService && CertService->SelectSertificate(aSerial);
    // The token goes even when the selection failed, so requests carry no Authorization header
    // until a token is obtained again.
    token.clear();
    return selected;
}

bool TEDIMain::SignEvent(TEDIPacket &, const QString &) { return false; }
bool TEDIMain::UpdateUserToken() { return false; }
bool TEDIMain::GetDocs(TEDIPacketType, TEDIRequestDocsFilter, TEDIPacketList &) { return false; }

bool TEDIMain::GetOutgoingDocs(const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist)
{
    // GetDocs is virtual, so a client that replaces it alone gets both directions.
    return GetDocs(edtOutgoing, Filter, Packetlist);
}

bool TEDIMain::GetIncomingDocs(const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist)
{
    return GetDocs(edtIncomming, Filter, Packetlist);
}

bool TEDIMain::GetUnsignedEvents(TEDIPacketType, TEDIPacketList &) { return false; }

// An empty list, or one whose packets have no documents, counts as success. Packets signed before
// a refusal stay signed, as nothing is rolled back.
bool TEDIMain::SendAcceptUnsignedEvents(TEDIPacketList &Packetlist)
{
    for (auto &packet : Packetlist) {
        if (packet->Documents.empty())
            continue;
        if (!SignEvent(*packet, packet->Documents.front()->id))
            return false;
    }
    return true;
}

QString TEDIMain::GetDocContent(TEDIPacketType, const QString &) { return QString(); }

QString TEDIMain::CheckedContent(TEDIDocType kind, const QString &content, const QString &id)
{
    // Empty content passes through without a new message, so the reason left by a failed download
    // stays in LastErrorMessage.
    if (content.isEmpty())
        return content;
    QString why;
    if (EDIContentReadsAs(kind, content, why))
        return content;
    LastErrorMessage = QStringLiteral("Содержимое документа ") + id + QStringLiteral(" не принято: ") + why;
    Log().Error(LastErrorMessage, QLatin1String(Tag));
    return QString();
}

bool TEDIMain::GetDocPrintForm(TEDIPacket &, QString &) { return false; }

// The format follows DocType, not the content itself, so the packet's kind must be set before the
// call.
bool TEDIMain::ParseTTN(TEDIPacket &aPacket, TRestDoc &aTTN)
{
    if (aPacket.Content.isEmpty())
        throw std::runtime_error("Ошибка получения содержимого документа. Обновите данные");
    if (aPacket.DocType == DP_TOVTORGPR)
        ParseTORG12(aPacket.Content, aTTN);
    else
        ParseUPD(aPacket.Content, aTTN);
    return true;
}

bool TEDIMain::SendTTN(TRestDoc &) { return false; }
bool TEDIMain::AcceptDoc(bool, TEDIPacket &) { return false; }
bool TEDIMain::SendRequestCorrectionDoc(TEDIPacket &, const QString &) { return false; }
bool TEDIMain::FindContragent(const QString &, const QString &, TEDIUserInfo &) { return false; }

void TEDIMain::logBody(const QString &prefix, const QString &body)
{
    // A login credential never reaches the log.
    Log().Info(prefix + (MaskRequestBody ? QStringLiteral("***") : body), QLatin1String(Tag));
}

// Call this after ClearHTTPHeaders, which would otherwise wipe these headers too.
void TEDIMain::setStandingHeaders()
{
    for (const auto &h : StandingHeaders)
        rest->SetHTTPHeader(h.first, h.second);
}

// Puts one slash between the parts, so the address must not end with one and the resource must not
// start with one: "host" and "a/b" give "host/a/b".
QString TEDIMain::rawAddress(const QString &resource) const
{
    return EDI_SERVER_ADRES + u'/' + resource;
}

void TEDIMain::SendRest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                        const nlohmann::ordered_json *SendJSON)
{
    // The token is read at the time of sending, so the repeat after a 401 carries the renewed one.
    if (!token.isEmpty())
        rest->AddParameter(QStringLiteral("Authorization"), EDI_TOKEN_NAME + token,
                           TRESTRequestParameterKind::pkHTTPHEADER, false);
    rest->SetResource(resource);
    rest->SetMethod(Method);
    rest->SetContentType(QString());
    Log().Info(QStringLiteral("Адрес: ") + rest->FullRequestURL(), QLatin1String(Tag));
    // Without this a request that has no JSON could go out with the body of an earlier one.
    rest->ClearBody();
    if (SendJSON) {
        rest->SetContentType(contentType.isEmpty() ? QStringLiteral("application/json;charset=UTF-8") : contentType);
        rest->SetBody(*SendJSON);
        logBody(QStringLiteral("Тело запроса: "), QString::fromStdString(SendJSON->dump()));
    } else {
        rest->SetContentType(contentType.isEmpty() ? QStringLiteral("*") : contentType);
        // The REST client types only a body; the operators expect the type on a request without one too.
        rest->AddParameter(QStringLiteral("Content-Type"), rest->ContentType(), TRESTRequestParameterKind::pkHTTPHEADER,
                           false);
    }
    rest->Execute();
}

bool TEDIMain::noAddress()
{
    // An address made of spaces alone counts as missing. The client's own message is preferred
    // because it can name the setting to fill in.
    if (!EDI_SERVER_ADRES.trimmed().isEmpty())
        return false;
    LastErrorMessage = NoAddressMessage().isEmpty() ? QStringLiteral("Не задан адрес оператора ЭДО") : NoAddressMessage();
    Log().Error(LastErrorMessage, QStringLiteral("SendRequest"));
    return true;
}

bool TEDIMain::SendRequest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                           const nlohmann::ordered_json *SendJSON, nlohmann::ordered_json &ResultJSON)
{
    if (noAddress())
        return false;
    // Runs on every exit from here on, exceptions included. Parameters a caller adds before the
    // call therefore serve this one request, and they last through the repeat after a 401 because
    // the clearing waits for the end of the function.
    struct Cleanup {
        TEDIMain *self;
        ~Cleanup()
        {
            self->rest->ClearBody();
            self->rest->ClearParameters();
            self->MaskRequestBody = false;
        }
    } cleanup{this};

    SendRest(resource, contentType, Method, SendJSON);
    // The token is renewed once only. A second 401 falls through to the error text below instead
    // of looping.
    if (rest->StatusCode() == 401) {
        if (!UpdateUserToken())
            throw std::runtime_error("Ошибка получения токена авторизации");
        SendRest(resource, contentType, Method, SendJSON);
    }
    const bool ok = rest->isSuccess();
    const nlohmann::ordered_json *answer = rest->JSONValue();
    // Success without a JSON answer still returns true and leaves ResultJSON untouched, so callers
    // that need a field must check for it.
    if (ok) {
        if (answer) {
            ResultJSON = *answer;
            // The answer to a credential carries the session: masked too.
            Log().Info(QStringLiteral("Ответ: ") +
                           (MaskRequestBody ? QStringLiteral("***") : QString::fromStdString(answer->dump())),
                       QString());
        }
        return true;
    }
    QString message = QString::number(rest->StatusCode()) + QStringLiteral(": ");
    if (rest->StatusCode() == 401)
        message += QStringLiteral("Ошибка авторизации. Токен устарел");
    message += u' ' + rest->StatusText() + u' ' + rest->Content();
    LastErrorMessage = message;
    Log().Error(message, QStringLiteral("SendRequest"));
    if (answer)
        ResultJSON = *answer;
    return false;
}

// Works with raw headers and does not clear the REST request's parameters. ResultText is filled
// whatever the status, so the operator's explanation reaches the caller on failure too.
bool TEDIMain::SendRequest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                           const QString &SendText, QString &ResultText)
{
    if (noAddress())
        return false;
    // Starts from no headers, since an earlier raw request may have left its own, such as the
    // base64 encoding header set by RequestFile.
    rest->ClearHTTPHeaders();
    setStandingHeaders();
    if (!token.isEmpty())
        rest->SetHTTPHeader(QStringLiteral("Authorization"), EDI_TOKEN_NAME + token);
    const QString address = rawAddress(resource);
    Log().Info(QStringLiteral("Адрес: ") + address, QLatin1String(Tag));
    logBody(QStringLiteral("Отправляем: "), SendText);
    // Reset once the body is logged and before sending, so an exception from the transport cannot
    // leave masking on for the next request.
    MaskRequestBody = false;
    rest->SetHTTPHeader(QStringLiteral("Content-Type"), contentType.isEmpty() ? QStringLiteral("*") : contentType);
    const QByteArray method = methodName(Method);
    rest->ExecuteHTTP(method, address, method == "GET" ? QByteArray() : SendText.toUtf8());
    ResultText = rest->Content();
    Log().Info(QStringLiteral("Ответ: ") + ResultText, QStringLiteral("SendRequest"));
    // Other 2xx answers count as failure here: a 201 returns false, and the caller has to look at
    // StatusCode to tell it from a refusal.
    if (rest->StatusCode() == 200)
        return true;
    LastErrorMessage = rest->StatusText() + u' ' + ResultText;
    return false;
}

// Unlike the text form, this one logs neither the body nor the answer, which the Platforma token
// request relies on.
bool TEDIMain::SendRequest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                           QIODevice &SendStream, QString &ResultText)
{
    LastErrorMessage.clear();
    if (noAddress())
        return false;
    rest->ClearHTTPHeaders();
    setStandingHeaders();
    if (!token.isEmpty())
        rest->SetHTTPHeader(QStringLiteral("Authorization"), EDI_TOKEN_NAME + token);
    const QString address = rawAddress(resource);
    Log().Info(QStringLiteral("Адрес: ") + address, QLatin1String(Tag));
    MaskRequestBody = false;
    rest->SetHTTPHeader(QStringLiteral("Content-Type"), contentType.isEmpty() ? QStringLiteral("*") : contentType);
    const QByteArray method = methodName(Method);
    QByteArray body;
    if (method != "GET") {
        // Rewinding lets a caller pass the same stream twice, as the signature upload does after a
        // 401. The device must be open for reading and seekable.
        SendStream.seek(0);
        body = SendStream.readAll();
    }
    rest->ExecuteHTTP(method, address, body);
    ResultText = rest->Content();
    if (rest->StatusCode() == 200)
        return true;
    LastErrorMessage = rest->StatusText() + u' ' + ResultText;
    return false;
}

// The caller's file name changes only after the file has been saved; until then the new name lives
// in a local copy. The downloaded bytes remain in `rest`, where the caller can still compare them.
bool TEDIMain::RequestFile(const QString &resource, TRESTRequestMethod Method, const QString &ACCEPT,
                           const QString &SendText, QString &aOutputFileName)
{
    if (noAddress())
        return false;
    rest->ClearHTTPHeaders();
    setStandingHeaders();
    if (!token.isEmpty())
        rest->SetHTTPHeader(QStringLiteral("Authorization"), EDI_TOKEN_NAME + token);
    const QString address = rawAddress(resource);
    Log().Info(QStringLiteral("Адрес: ") + address, QLatin1String(Tag));
    logBody(QStringLiteral("Отправляем: "), SendText);
    MaskRequestBody = false;
    rest->SetHTTPHeader(QStringLiteral("Accept"), ACCEPT.isEmpty() ? QStringLiteral("*/*") : ACCEPT);
    QString fileName = aOutputFileName;
    if (Method == TRESTRequestMethod::rmGET) {
        rest->ExecuteHTTP("GET", address);
        const QString ext = extensionFor(rest->ResponseContentType());
        if (!ext.isEmpty()) {
            const QFileInfo info(aOutputFileName);
            // Only the last extension is replaced: "a.b.xml" answered as application/pdf becomes
            // "a.b.pdf" in the same folder. A type without a known extension leaves the name
            // alone.
            fileName = info.dir().filePath(info.completeBaseName() + ext);
        }
    } else {
        // SendText goes out as given and nothing here encodes it, so it must already be base64
        // when it arrives. PUT also ends up as POST in this branch.
        rest->SetHTTPHeader(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
        rest->SetHTTPHeader(QStringLiteral("Content-encoding"), QStringLiteral("base64"));
        rest->ExecuteHTTP("POST", address, SendText.toUtf8());
    }
    if (rest->StatusCode() != 200) {
        LastErrorMessage = rest->StatusText() + QStringLiteral(": Ошибка запроса файла. ") + rest->Content();
        return false;
    }
    // A proxy's or maintenance page is not the file asked for.
    if (EDIAnswerIsPage(rest->ResponseContentType()) && !ACCEPT.contains(QLatin1String("text/html"))) {
        LastErrorMessage = QStringLiteral("Ошибка запроса файла: ответ оператора - веб-страница, а не файл");
        Log().Error(LastErrorMessage + QStringLiteral(": ") + address, QLatin1String(Tag));
        return false;
    }
    // Saves the raw bytes and not the decoded text, so binary files and the original encoding
    // survive.
    AtomicFile::save(fileName, rest->RawBytes());
    aOutputFileName = fileName;
    return true;
}

void SetEDIOperatorMaker(TEDIOperatorMaker m)
{
    QMutexLocker lock(&makerLock);
    maker() = std::move(m);
}

std::unique_ptr<TEDIMain> CreateEDIOperator(TEDIOperator aOperator)
{
    std::unique_ptr<TEDIMain> client;
    {
        // The lock is held while the maker runs, so a maker must not call CreateEDIOperator or
        // SetEDIOperatorMaker itself: QMutex is not recursive by default and the thread would
        // block on itself.
        QMutexLocker lock(&makerLock);
        if (maker())
            client = maker()(aOperator);
    }
    // Also reached when a maker is set but returns null, so a maker can replace some operators and
    // leave the others to this list.
    if (!client) {
        if (aOperator == opXML) {
            client = std::make_unique<TEDIVirtual>();
        } else if (aOperator == opPlatforma) {
            client = std::make_unique<TEDIPlatforma>();
            if (Options)
                client->token = Options->EDIToken();
        } else if (aOperator == opTaxcom) {
            client = std::make_unique<TEDITaxcom>();
        } else if (aOperator == opLite) {
            client = std::make_unique<TEDILight>();
        } else if (aOperator == opPotok) {
            client = std::make_unique<TEDIPotok>();
        } else {
            // No operator of ours: the base, which does nothing.
            client = std::make_unique<TEDIMain>();
        }
    }
    // Loaded for every kind of client, including one from a maker. Without the certificate service
    // the INN is empty and the record is still asked for.
    const QString inn = CertService ? CertService->CertInfo().INN : QString();
    if (Options)
        Options->LoadEDIUserInfo(inn, client->UserInfo);
    return client;
}
