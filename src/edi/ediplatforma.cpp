/*
 * Exchanges documents with an EDI operator's web service: lists flows, downloads contents, signs
 * them, sends answers and registers subscribers. Requests go through the base class, whose JSON
 * form renews an expired token by itself; methods using the stream and file forms obtain a missing
 * token first, and signing repeats by hand after a 401. Results have three outcomes: true, false
 * for a failure or refusal, and TEDIUnknownAnswer when the operator may have acted but did not
 * confirm it. Answers to a packet pass through PutTitleAndSign, which remembers titles in
 * m_pendingTitles so that a later attempt signs the existing draft instead of creating a second
 * one.
 */
#include "edi/ediplatforma.h"

#include "backoffice/restdoc.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edicontent.h"
#include "edi/edivirtual.h"
#include "edi/updmapping.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <stdexcept>

using json = nlohmann::ordered_json;

namespace {

const QString Tag = QStringLiteral("TEDIPlatforma");
// Used both as the size asked for and as the test for the last page, so the two must stay equal. A
// page of exactly 50 leads to one more request, which may come back empty.
constexpr int PageSize = 50;

// Takes the text to UTF-8 for std::runtime_error; marked noreturn so that callers need no return
// after it.
[[noreturn]] void raise(const QString &text) { throw std::runtime_error(text.toStdString()); }

QString certINN() { return CertService ? CertService->CertInfo().INN : QString(); }

QString today() { return DateTimeUtils::Now().date().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// Divides by the average month, 365.25 / 12 = 30.4375 days, and rounds down: 760 days give 24
// months, 761 give 25.
qint64 TEDIPlatforma::WholeMonths(const QDateTime &a, const QDateTime &b)
{
    return qint64(std::floor(double(DateTimeUtils::daysBetween(a, b)) / 30.4375));
}

// The calendar date is labelled as UTC without any conversion; DayEndText does the same for the
// last millisecond of the day.
QString TEDIPlatforma::DayStartText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000Z");
}

QString TEDIPlatforma::DayEndText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T23:59:59.999Z");
}

// Keeps the clock digits and appends Z: a time showing 14:30 goes out as 14:30Z whatever its zone.
QString TEDIPlatforma::ClockAsUtcText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + u'Z';
}

TEDIPlatforma::TEDIPlatforma()
{
    OperatorSite = TDeployment::Value(QStringLiteral("EDI"), QStringLiteral("PlatformaSite")).trimmed();
    EDI_SERVER_ADRES = TDeployment::Value(QStringLiteral("EDI"), QStringLiteral("PlatformaURL")).trimmed();
    // The base joins address and resource with its own slash, so trailing ones must go: "host//"
    // becomes "host".
    while (EDI_SERVER_ADRES.endsWith(u'/'))
        EDI_SERVER_ADRES.chop(1);
    // The JSON form goes by this base URL and the raw forms by EDI_SERVER_ADRES. Both must hold
    // the same address, so set it only after the trimming.
    rest->SetBaseURL(EDI_SERVER_ADRES);
    rest->SetAccept(QStringLiteral("application/json, text/plain, */*"));
}

// For work that makes no sense without a token: raises when none can be obtained. A token already
// held is not tested here; its expiry shows only as a 401.
void TEDIPlatforma::RequireToken()
{
    if (token.isEmpty() && !UpdateUserToken())
        raise(QStringLiteral("Ошибка авторизации: ") + LastErrorMessage);
}

// The milder variant: a failed renewal is ignored and the request goes out without authorisation,
// leaving the operator's answer to decide the result.
void TEDIPlatforma::TokenIfMissing()
{
    if (token.isEmpty())
        UpdateUserToken();
}

// For example "a/b" becomes "a%2Fb". The encoded text is plain ASCII, so Latin-1 loses nothing.
QString TEDIPlatforma::DocumentResource(const QString &id) const
{
    // An identifier from an answer stays one path segment.
    return DocumentsResource + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// With middleAlways an empty middle name is sent as an empty string; without it the key is left
// out.
json TEDIPlatforma::PersonObject(bool middleAlways) const
{
    json person{{"last", UserInfo.LastName.toStdString()}, {"first", UserInfo.FirstName.toStdString()}};
    if (middleAlways || !UserInfo.MiddleName.isEmpty())
        person["middle"] = UserInfo.MiddleName.toStdString();
    return person;
}

// Signs a small JSON stamp with the selected certificate and trades the signature for an access
// token. A missing address or a failed signature leaves the present token in place; any later
// failure leaves it empty.
bool TEDIPlatforma::UpdateUserToken()
{
    LastErrorMessage.clear();
    if (EDI_SERVER_ADRES.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не задан адрес оператора ЭДО (deployment.ini, [EDI] PlatformaURL)");
        return false;
    }
    // The REST request's parameters are left alone: a request repeated after
    // a 401 keeps its own.
    const json stamp{{"ts", DateTimeUtils::Now().toSecsSinceEpoch()},
                     {"nonce", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString()}};
    const QString text = QString::fromStdString(stamp.dump());
    const QString signature = CertService ? CertService->SignData(text, false, false, true) : QString();
    // The stamp and its signature are a login credential: never logged.
    Log().Info(QStringLiteral("Запрос токена по подписи сертификата"), Tag);
    if (signature.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не удалось подписать запрос авторизации");
        return false;
    }
    QBuffer body;
    // In a form body a bare '+' reads as a space and '&' starts a new field, so the signature has
    // to be percent-encoded.
    body.setData("grant_type=signature&signature=" + QUrl::toPercentEncoding(signature));
    body.open(QIODevice::ReadOnly);
    QString answer;
    // Cleared before sending so that the old token does not travel as the Authorization header of
    // this request.
    token.clear();
    // The stream form is needed here. The JSON form answers a 401 by calling this very method,
    // which would recurse, and it would also clear the parameters of the request waiting to be
    // repeated.
    if (!SendRequest(QStringLiteral("security/public/api/v3/oauth/token"),
                     QStringLiteral("application/x-www-form-urlencoded"), TRESTRequestMethod::rmPOST, body, answer))
        return false;
    // The parsed answer is read from `rest`, so no other request may come between sending and this
    // line. It is null when the answer was not JSON.
    const json *value = rest->JSONValue();
    if (value && value->is_object())
        token = EDIJsonText(*value, "access_token");
    if (token.isEmpty())
        LastErrorMessage = QStringLiteral("Ответ оператора не содержит токена");
    return !token.isEmpty();
}

bool TEDIPlatforma::GetLicenseInfo(TEDIUserInfo &EDIUserInfo)
{
    Log().Info(QStringLiteral("Отправляем запрос тарифа абонента"), QStringLiteral("GetLicenseInfo"));
    // Drops parameters left over from an earlier request, which would otherwise join this query.
    rest->ClearParameters();
    // A GET carries no body in the JSON form; the object stays for the log.
    const json filter{{"status", "ACTIVE,EXPIRED"}};
    json answer;
    if (!SendRequest(QStringLiteral("billing/public/api/v3/licenses"), QString(), TRESTRequestMethod::rmGET, &filter,
                     answer))
        return false;
    return ReadEDILicenses(answer, EDIUserInfo);
}

// Turns one page of the operator's answer into packets. Every flow can cause further requests on
// the same `rest`: one for the content and one for the partner. A failure the operator states in
// either still leaves the packet in the list, with less filled in.
void TEDIPlatforma::AddFlows(const json &flows, TEDIPacketType PacketType, TEDIPacketList &Packetlist)
{
    Log().Info(QStringLiteral("Получено документов:") + QString::number(flows.size()), QStringLiteral("GetDocList"));
    const QString inn = certINN();
    for (const json &f : flows) {
        if (!f.is_object())
            continue;
        TEDIFlow flow = ReadEDIFlow(f, PacketType, *StatusCodes, OperatorKind, inn);
        TEDIPacket &p = *flow.packet;
        // A packet of unknown kind is listed without content, since there is no format to check it
        // against. A failed download gives empty text, which CheckedContent lets through.
        if (p.DocType != ediUnknown)
            p.Content = CheckedContent(p.DocType, GetDocContent(PacketType, p.id), p.id);
        if (!p.Contragent.EDI_ID.isEmpty()) {
            // A fresh record for each flow, so a lookup that finds nothing cannot pass on the
            // previous partner's name.
            TEDIUserInfo partner;
            if (FindContragent(QString(), p.Contragent.EDI_ID, partner)) {
                p.Contragent.ShortName = partner.name;
                p.Contragent.INN = partner.inn;
            }
        }
        // Must follow the directory lookup, because the seller named in the flow itself takes
        // precedence. For a sole trader only INN and short name are taken over.
        if (flow.hasSeller) {
            p.Contragent.INN = flow.seller.INN;
            p.Contragent.ShortName = flow.seller.ShortName;
            if (!flow.sellerSoleTrader) {
                p.Contragent.FullName = flow.seller.FullName;
                p.Contragent.KPP = flow.seller.KPP;
            }
        }
        // The move comes last because `p` above refers to the packet through this pointer.
        Packetlist.push_back(std::move(flow.packet));
    }
}

// Reads the period in windows of one month and each window in pages, or fetches one document when
// the filter has an ID. A failed request raises, while an answer that is not a list returns false;
// in both cases the packets already added stay in Packetlist.
bool TEDIPlatforma::GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist)
{
    RequireToken();
    Log().Info(QStringLiteral("Отправляем запрос документов"), Tag);
    bool result = false;
    QDateTime from = Filter.DateFrom;
    const QDateTime end = DateTimeUtils::isZero(Filter.DateTo) ? DateTimeUtils::Now() : Filter.DateTo;
    // Without a start, or with 25 whole months or more to cover, the period becomes the last 24
    // months before the end. A span of 760 days is kept as asked; one of 761 is cut.
    if (DateTimeUtils::isZero(from) || WholeMonths(from, end) >= 25)
        from = end.addMonths(-24);
    const bool one = !Filter.DocumentID.isEmpty();
    DocsCompleteUntil = QDateTime();
    // Marks that no window is complete yet. If the first one fails, the count still equals the
    // packets the caller had before.
    DocsCompleteCount = Packetlist.size();
    for (;;) {
        // The last window is cut at the end: a period of a month and a half gives one full month
        // and then the remaining half.
        const QDateTime to = std::min(from.addMonths(1), end);
        for (int page = 0;; ++page) {
            // AddFlows sends requests of its own and SendRequest clears the parameters, so each
            // page has to build the full set again.
            rest->ClearParameters();
            if (one) {
                rest->AddParameter(QStringLiteral("id"), Filter.DocumentID);
            } else {
                rest->AddParameter(QStringLiteral("created_after"), DayStartText(from.date()),
                                   TRESTRequestParameterKind::pkQUERY, false);
                rest->AddParameter(QStringLiteral("created_before"), DayEndText(to.date()),
                                   TRESTRequestParameterKind::pkQUERY, false);
            }
            // Our own identifier is the recipient for incoming flows and the sender for any other
            // packet type.
            rest->AddParameter(PacketType == edtIncomming ? QStringLiteral("recipient_id") : QStringLiteral("sender_id"),
                               UserInfo.EDIID);
            rest->AddParameter(QStringLiteral("page"), QString::number(page));
            rest->AddParameter(QStringLiteral("page_size"), QString::number(PageSize));
            rest->SetContentType(QString());
            json answer;
            if (!SendRequest(FlowsResource, QString(), TRESTRequestMethod::rmGET, nullptr, answer))
                raise(QStringLiteral("Ошибка получения списка документов: ") + LastErrorMessage);
            if (!answer.is_array()) {
                LastErrorMessage = QStringLiteral("Ответ оператора не является списком документов");
                return false;
            }
            AddFlows(answer, PacketType, Packetlist);
            result = true;
            // A short page is the last one: 120 flows arrive as 50, 50 and 20, and the third page
            // ends the loop.
            if (answer.size() < size_t(PageSize))
                break;
        }
        // Moved forward only after all pages of the window are in. A lookup by ID covers no
        // period, so it leaves the end mark null.
        if (!one) {
            DocsCompleteUntil = to;
            DocsCompleteCount = Packetlist.size();
        }
        // The same step that set `to`, so the next window starts on the day this one ended and no
        // gap opens between them.
        from = from.addMonths(1);
        if (one || to >= end)
            break;
    }
    return result;
}

// The change list supplies identifiers only; each document is then read in full through GetDocs as
// an incoming one. GetDocs resets the DocsComplete marks on every call, so after this method they
// say nothing about the whole list.
bool TEDIPlatforma::GetChangedDocs(TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist)
{
    RequireToken();
    Log().Info(QStringLiteral("Отправляем запрос измененных документов"), Tag);
    const QDateTime now = DateTimeUtils::Now();
    for (int page = 0;; ++page) {
        rest->ClearParameters();
        if (!DateTimeUtils::isZero(Filter.DateFrom)) {
            // A start two or more days old is replaced by one month before now: three days ago
            // becomes a month ago, while yesterday becomes the start of that day.
            const QString from = DateTimeUtils::daysBetween(Filter.DateFrom, now) >= 2
                                     ? ClockAsUtcText(now.addMonths(-1))
                                     : DayStartText(Filter.DateFrom.date());
            rest->AddParameter(QStringLiteral("from"), from, TRESTRequestParameterKind::pkQUERY, false);
        }
        if (!DateTimeUtils::isZero(Filter.DateTo))
            rest->AddParameter(QStringLiteral("to"), DayEndText(Filter.DateTo.date()),
                               TRESTRequestParameterKind::pkQUERY, false);
        rest->AddParameter(QStringLiteral("page"), QString::number(page));
        rest->AddParameter(QStringLiteral("page_size"), QString::number(PageSize));
        rest->SetContentType(QString());
        json answer;
        if (!SendRequest(QStringLiteral("document/public/api/v3/document-changes"), QString(), TRESTRequestMethod::rmGET,
                         nullptr, answer))
            raise(QStringLiteral("Ошибка получения списка документов: ") + LastErrorMessage);
        if (!answer.is_array()) {
            LastErrorMessage = QStringLiteral("Ответ оператора не является списком документов");
            return false;
        }
        Log().Info(QStringLiteral("Получено документов:") + QString::number(answer.size()), QStringLiteral("GetDocList"));
        // `answer` is a copy of the JSON, so the requests GetDocs makes on the same `rest` do not
        // disturb this loop.
        for (const json &change : answer) {
            const QString id = EDIJsonText(change, "documentId");
            if (id.isEmpty())
                continue;
            TEDIRequestDocsFilter one;
            one.DocumentID = id;
            // A false result is passed over and the next change is tried; an exception ends the
            // whole pass.
            GetDocs(edtIncomming, one, Packetlist);
        }
        if (answer.size() < size_t(PageSize))
            return true;
    }
}

// Succeeds with the list untouched, where the base reports failure. SendAcceptUnsignedEvents then
// has nothing to sign and succeeds as well.
bool TEDIPlatforma::GetUnsignedEvents(TEDIPacketType, TEDIPacketList &) { return true; }

// Returns empty text on any failure the operator states, including a 401, since the text form does
// not renew the token.
QString TEDIPlatforma::GetDocContent(TEDIPacketType, const QString &aId)
{
    TokenIfMissing();
    Log().Info(QStringLiteral("Отправляем запрос документа"), Tag);
    rest->ClearParameters();
    QString text;
    if (!SendRequest(DocumentResource(aId) + QStringLiteral("/content"), QString(), TRESTRequestMethod::rmGET,
                     QString(), text))
        return QString();
    // Checked although the status was 200: a web page must not be taken for the document.
    if (EDIAnswerIsPage(rest->ResponseContentType())) {
        LastErrorMessage = QStringLiteral("Ответ оператора на запрос документа ") + aId + QStringLiteral(" - веб-страница");
        Log().Error(LastErrorMessage, Tag);
        return QString();
    }
    // A UPD comes as windows-1251 bytes; its declaration says so.
    return EDIFileText(rest->RawBytes());
}

// Uses the same address as the content; the Accept header is what asks for a print form. The file
// name may come back with another extension, following the type of the answer.
bool TEDIPlatforma::GetDocPrintForm(TEDIPacket &aPacket, QString &aOutputFileName)
{
    TokenIfMissing();
    Log().Info(QStringLiteral("Отправляем запрос документа"), QStringLiteral("GetDocPrintForm"));
    rest->ClearParameters();
    rest->SetContentType(QString());
    return RequestFile(DocumentResource(aPacket.id) + QStringLiteral("/content"), TRESTRequestMethod::rmGET,
                       PrintFormAccept, QString(), aOutputFileName);
}

// Passing null skips the comparison with sent bytes, as there is no local original to compare
// with.
bool TEDIPlatforma::SignEvent(TEDIPacket &, const QString &aID) { return SignDocument(aID, nullptr); }

// Downloads the document into a temporary file, signs that file and uploads the signature. With
// `expected` given, the download must match it byte for byte before anything is signed.
bool TEDIPlatforma::SignDocument(const QString &aID, const QByteArray *expected)
{
    const QString resource = DocumentResource(aID);
    // A file of this call's own: the exchange pass and a screen may sign at
    // the same time.
    const QString tempDir = Options ? Options->TEMPPath() : QDir::tempPath();
    QDir().mkpath(tempDir);
    QString file = QDir(tempDir).filePath(
        QStringLiteral("EDItempfile-%1.xml").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // Holds a reference and not a copy, because RequestFile may change the extension in `file`.
    // The file deleted is then the one actually saved.
    struct Remove {
        QString &name;
        ~Remove() { QFile::remove(name); }
    } remove{file};
    // The file and stream forms do not renew a token: a document left
    // unsigned for want of one would pass unseen.
    TokenIfMissing();
    const QString named = file;
    if (!RequestFile(resource + QStringLiteral("/content"), TRESTRequestMethod::rmGET, QString(), QString(), file)) {
        // Only a 401 earns a second download, and only once; any other failure ends the call with
        // nothing signed.
        if (rest->StatusCode() != 401 || !UpdateUserToken())
            return false;
        file = named;
        if (!RequestFile(resource + QStringLiteral("/content"), TRESTRequestMethod::rmGET, QString(), QString(), file))
            return false;
    }
    // Must run before another request replaces the bytes in `rest`. It keeps the signature from
    // covering content other than what was sent.
    if (expected && rest->RawBytes() != *expected) {
        LastErrorMessage = QStringLiteral("Документ на сервере оператора отличается от отправленного");
        Log().Error(LastErrorMessage + QStringLiteral(": ") + aID, Tag);
        return false;
    }
    const QString signature = CertService ? CertService->SignFile(file, true, true) : QString();
    if (signature.isEmpty()) {
        LastErrorMessage = QStringLiteral("Не удалось подписать документ ") + aID;
        return false;
    }
    // The signature arrives as base64 text, but the upload carries the decoded bytes.
    const QByteArray bytes = QByteArray::fromBase64(signature.toLatin1());
    if (LogSignatures) {
        Log().Info(QStringLiteral("Signed:") + signature, QStringLiteral("TEDIPlatforma.SignEvent"));
        Log().Info(QStringLiteral("sign:") + QString::fromLatin1(bytes), QStringLiteral("TEDIPlatforma.SignEvent"));
    }
    QBuffer body;
    body.setData(bytes);
    body.open(QIODevice::ReadOnly);
    QString answer;
    const QString target = resource + QStringLiteral("/signature");
    if (SendRequest(target, QStringLiteral("application/octet-stream"), TRESTRequestMethod::rmPUT, body, answer))
        return true;
    int status = rest->StatusCode();
    // The same buffer can be sent again because the stream form of SendRequest rewinds it.
    if (status == 401) {
        if (!UpdateUserToken())
            return false;
        if (SendRequest(target, QStringLiteral("application/octet-stream"), TRESTRequestMethod::rmPUT, body, answer))
            return true;
        status = rest->StatusCode();
    }
    // The signature may have been stored in these cases, so false would mislead the caller. A 204
    // or a 502 raises, while a 400 is a plain refusal and returns false.
    if (status >= 500 || (status >= 200 && status < 300))
        throw TEDIUnknownAnswer(QString::number(status) + u' ' + rest->StatusText());
    return false;
}

// Creates a title, our formal answer to the packet, and signs it. An entry in m_pendingTitles
// lives from just before the request until the title is signed or its creation refused. To resume
// after an unknown outcome the caller must pass a packet with freshly read documents.
bool TEDIPlatforma::PutTitleAndSign(const QString &resource, const QString &contentType, const json &body,
                                    TEDIPacket &aPacket, const QString &decision)
{
    // The resource is part of the key, so a notification, an acceptance and a rejection of one
    // packet are tracked separately.
    const QString key = aPacket.id + u'|' + resource;
    // A title whose answer was lost may have been made: the flow, read anew
    // by the caller, shows it as a draft of ours, and that one is signed.
    const auto pending = m_pendingTitles.find(key);
    if (pending != m_pendingTitles.end()) {
        QStringList drafts;
        for (const auto &doc : aPacket.Documents) {
            const bool draft = doc->DocStatus == edsDraf || doc->DocStatus == edsWaitSend;
            // With a known identifier only that document counts. Without one, a draft that was
            // absent before the request is taken as ours: if A was there before and the packet now
            // holds A and B, B is the candidate.
            const bool ours = pending->id.isEmpty() ? !pending->before.contains(doc->id) : doc->id == pending->id;
            if (draft && ours)
                drafts << doc->id;
        }
        // With no matching draft the code goes on to create the title again, and the insert below
        // replaces the old entry.
        if (!drafts.isEmpty()) {
            // Refuses to guess: signing a draft made for ACCEPTED when the user now chose
            // NOT_ACCEPTED would send the wrong decision, and with several drafts the right one is
            // unknown.
            if (pending->decision != decision || drafts.size() > 1) {
                LastErrorMessage = pending->decision != decision
                                       ? QStringLiteral("У оператора ЭДО уже есть неподписанный титул с прежним решением "
                                                        "по документу: второй не создаётся. Отправьте прежнее решение")
                                       : QStringLiteral("У оператора ЭДО несколько неподписанных титулов по документу: "
                                                        "неизвестно, какой подписать. Проверьте документ в кабинете оператора");
                Log().Error(LastErrorMessage + QStringLiteral(": ") + aPacket.id, Tag);
                return false;
            }
            Log().Info(QStringLiteral("Подписываем созданный ранее титул ") + drafts[0], Tag);
            // Remembers the identifier, so if signing fails the next attempt looks for this very
            // document.
            pending->id = drafts[0];
            const bool ok = SignEvent(aPacket, drafts[0]);
            if (ok)
                m_pendingTitles.remove(key);
            return ok;
        }
    }
    PendingTitle made;
    made.decision = decision;
    for (const auto &doc : aPacket.Documents)
        made.before.insert(doc->id);
    // Stored before sending, so an exception during the request still leaves a trace of what may
    // have been created.
    m_pendingTitles.insert(key, made);
    rest->ClearParameters();
    json answer;
    if (!SendRequest(resource, contentType, TRESTRequestMethod::rmPUT, &body, answer)) {
        // After a 5xx the title may exist, so the entry stays. Other refusals mean it was not
        // made, and the entry is removed.
        if (rest->StatusCode() >= 500)
            throw TEDIUnknownAnswer(QString::number(rest->StatusCode()) + u' ' + rest->StatusText());
        m_pendingTitles.remove(key);
        return false;
    }
    const QString id = EDIJsonText(answer, "id");
    // The operator reported success but named no document. The entry stays with an empty
    // identifier, and the next attempt searches by comparing with `before`.
    if (id.isEmpty())
        throw TEDIUnknownAnswer(QStringLiteral("нет идентификатора"));
    m_pendingTitles[key].id = id;
    const bool ok = SignEvent(aPacket, id);
    if (ok)
        m_pendingTitles.remove(key);
    return ok;
}

// Signs the documents whose status still expects it. A refusal is ignored and the loop goes on,
// but TEDIUnknownAnswer passes through and stops it.
void TEDIPlatforma::SignOpenDocuments(TEDIPacket &aPacket)
{
    for (const auto &doc : aPacket.Documents) {
        const TEDIDocStatus s = doc->DocStatus;
        if (s == edsSended || s == edsDelivered || s == edsDelivered_need_Sign || s == edsSeen_need_Sign)
            SignEvent(aPacket, doc->id);
    }
}

bool TEDIPlatforma::SendNotification(TEDIPacket &aPacket)
{
    const json body{{"position", UserInfo.position.toStdString()}, {"person", PersonObject(true)}};
    return PutTitleAndSign(DocumentResource(aPacket.id) + QStringLiteral("/notification"), QString(), body, aPacket);
}

// Works in order: sign the open documents, send the notification, then the acceptance title. The
// results of the first two are not checked, so a refusal there does not hold back the decision,
// while an exception does.
bool TEDIPlatforma::AcceptDoc(bool Accept, TEDIPacket &aPacket)
{
    SignOpenDocuments(aPacket);
    SendNotification(aPacket);
    json signer{{"name", PersonObject(false)}, {"position", UserInfo.position.toStdString()}};
    json details{{"acceptanceType", Accept ? "ACCEPTED" : "NOT_ACCEPTED"},
                 {"documentName", "-"},
                 {"gapType", "DOC_ACCEPTED_DIFF"},
                 {"documentNum", "-"},
                 {"gapDate", today().toStdString()},
                 {"fileName", "-"}};
    const json body{{"date", today().toStdString()}, {"type", "UtdAcceptance"}, {"signer", signer}, {"details", details}};
    // Both decisions use the same resource and therefore the same pending entry; the last argument
    // is what tells them apart on a repeated attempt.
    return PutTitleAndSign(DocumentResource(aPacket.id) + QStringLiteral("/acceptance"),
                           QStringLiteral("application/json;charset=UTF-8"), body, aPacket,
                           Accept ? QStringLiteral("ACCEPTED") : QStringLiteral("NOT_ACCEPTED"));
}

// Sends the notification first and ignores its refusal, as AcceptDoc does, but does not sign the
// open documents.
bool TEDIPlatforma::SendRequestCorrectionDoc(TEDIPacket &aPacket, const QString &aMessage)
{
    SendNotification(aPacket);
    const json body{{"reason", aMessage.toStdString()},
                    {"signer", {{RejectionPersonKey, PersonObject(true)}, {"position", UserInfo.position.toStdString()}}}};
    return PutTitleAndSign(DocumentResource(aPacket.id) + QStringLiteral("/rejection"), QString(), body, aPacket);
}

// The identifier wins over the INN when both are given. With neither, the query goes out without a
// filter.
bool TEDIPlatforma::FindContragent(const QString &aINN, const QString &aID, TEDIUserInfo &aUserInfo)
{
    TokenIfMissing();
    Log().Info(QStringLiteral("Отправляем запрос контрагента"), QStringLiteral("FindContragent"));
    rest->ClearParameters();
    if (!aID.isEmpty())
        rest->AddParameter(QStringLiteral("gid"), aID);
    else if (!aINN.isEmpty())
        rest->AddParameter(QStringLiteral("inn"), aINN);
    json answer;
    if (!SendRequest(QStringLiteral("subscriber/public/api/v3/subscribers"), QString(), TRESTRequestMethod::rmGET,
                     nullptr, answer))
        return false;
    return ReadEDISubscribers(answer, Options ? Options->LastCertificateKPP() : QString(), aUserInfo);
}

// Uploads the document and signs it under the identifier the operator assigned. False means a
// stated failure; an exception means the document may already exist, so sending it again could
// create a second one.
bool TEDIPlatforma::PostUPD(TRestDoc &aTTN, const TEDIUserInfo &partner)
{
    QString fileID;
    const QString upd = CreateUPD(aTTN, UserInfo, partner, fileID);
    // Kept beyond the upload, because SignDocument compares the operator's copy with exactly these
    // bytes.
    const QByteArray bytes = UPDTextToBytes(upd);
    QBuffer body;
    body.setData(bytes);
    body.open(QIODevice::ReadOnly);
    QString answer;
    const bool sent = SendRequest(DocumentsResource, QStringLiteral("application/xml"), TRESTRequestMethod::rmPOST, body,
                                  answer);
    const int status = rest->StatusCode();
    if (!sent) {
        // Only a stated refusal means the document was not created.
        if (status >= 500 || (status >= 200 && status < 300))
            throw TEDIUnknownAnswer(QString::number(status) + u' ' + rest->StatusText());
        return false;
    }
    const json *value = rest->JSONValue();
    const QString id = value ? EDIJsonText(*value, "id") : QString();
    // Without an identifier the created document cannot be signed, yet it may exist, so this is
    // not reported as a refusal.
    if (id.isEmpty())
        throw TEDIUnknownAnswer(QStringLiteral("нет идентификатора документа"));
    return SignDocument(id, &bytes);
}

bool TEDIPlatforma::SendTTN(TRestDoc &aTTN)
{
    TEDIUserInfo partner;
    // Besides finding the partner, this JSON request renews an expired token, which the stream
    // form used by PostUPD would not do.
    if (!FindContragent(aTTN.supplier.INN, QString(), partner))
        raise(QStringLiteral("Не найден партнер в справочнике оператора: ") + aTTN.supplier.INN);
    return PostUPD(aTTN, partner);
}

// Registers in four steps: create the user with the partner token, create the subscriber, obtain a
// token by certificate, then join the user to the subscriber. A refusal in the first step is
// tolerated, but without a subscriber or a token the method raises.
bool TEDIPlatforma::RegisterNewUser(TEDIUserInfo &EDIUserInfo)
{
    // The partner token is what the user entered as EDI/EDIToken.
    if (token.isEmpty()) {
        LastErrorMessage = QStringLiteral("не задан токен партнёра (ЭДО, токен)");
        raise(QStringLiteral("ошибка получения токена партнера: ") + LastErrorMessage);
    }
    const TCertInfo cert = CertService ? CertService->CertInfo() : TCertInfo();

    Log().Info(QStringLiteral("Отправляем запрос регистрации абонента"), QStringLiteral("RegisterUserSertificate"));
    rest->ClearParameters();
    QString userId;
    {
        const json body{{"certificate", cert.CertContainer.toStdString()},
                        {"edmUser",
                         {{"email", EDIUserInfo.email.toStdString()},
                          {"phone", EDIUserInfo.phone.toStdString()},
                          {"position", "CEO"},
                          {"fullName",
                           {{"first", EDIUserInfo.FirstName.toStdString()},
                            {"last", EDIUserInfo.LastName.toStdString()},
                            {"middle", EDIUserInfo.MiddleName.toStdString()}}}}}};
        json answer;
        // Drops the partner token when the block ends, even by exception, so the later steps do
        // not run under it.
        struct Forget {
            QString &t;
            ~Forget() { t.clear(); }
        } forget{token};
        if (SendRequest(QStringLiteral("security/public/api/v3/partner/users"), QString(), TRESTRequestMethod::rmPOST,
                        &body, answer))
            userId = EDIJsonText(answer, "id");
    }

    Log().Info(QStringLiteral("Отправляем запрос регистрации абонента"), QStringLiteral("RegisterUserSertificate"));
    rest->ClearParameters();
    QString subscriberId;
    {
        // A non-zero OrgType registers as "SP", with the person as the name and no KPP; zero
        // registers as "LE", with the organisation's name and KPP.
        const bool sp = EDIUserInfo.OrgType != 0;
        json person{{"first", EDIUserInfo.FirstName.toStdString()}, {"last", EDIUserInfo.LastName.toStdString()}};
        if (!EDIUserInfo.MiddleName.isEmpty())
            person["middle"] = EDIUserInfo.MiddleName.toStdString();
        json details{{"inn", EDIUserInfo.inn.toStdString()}};
        if (sp) {
            details["name"] = person;
        } else {
            details["name"] = EDIUserInfo.name.toStdString();
            details["kpp"] = EDIUserInfo.kpp.toStdString();
        }
        details["ogrn"] = EDIUserInfo.ogrn.toStdString();
        details["taxBranch"] = EDIUserInfo.taxBranch.toStdString();
        // Starts as an object so that an address with no parts is sent as {} and not as null.
        json address = json::object();
        const std::pair<const char *, const QString *> parts[] = {
            {"apartment", &EDIUserInfo.apartment}, {"house", &EDIUserInfo.house}, {"city", &EDIUserInfo.city},
            {"state", &EDIUserInfo.state},         {"street", &EDIUserInfo.street}, {"zip", &EDIUserInfo.zip}};
        for (const auto &[key, value] : parts)
            if (!value->isEmpty())
                address[key] = value->toStdString();
        details["address"] = address;

        // Stays empty when the offer cannot be downloaded or signed; the registration request is
        // sent all the same.
        QString offerSignature;
        const QString tempDir = Options ? Options->TEMPPath() : QDir::tempPath();
        QDir().mkpath(tempDir);
        QString offer = QDir(tempDir).filePath(QStringLiteral("EDItempfile.pdf"));
        if (RequestFile(QStringLiteral("subscriber/public/api/v3/offer"), TRESTRequestMethod::rmGET, QString(), QString(),
                        offer)
            && CertService)
            offerSignature = CertService->SignFile(offer, true, true);
        // RequestFile may have changed the extension in `offer`, so the name is taken from the
        // variable and not built again.
        QFile::remove(offer);

        const json body{{"type", sp ? "SP" : "LE"},
                        {"details", details},
                        {"offerAcceptance", {{"signer", person}, {"signature", offerSignature.toStdString()}}}};
        json answer;
        if (SendRequest(QStringLiteral("subscriber/public/api/v3/subscribers"), QString(), TRESTRequestMethod::rmPOST,
                        &body, answer))
            subscriberId = EDIJsonText(answer, "id");
    }
    if (subscriberId.isEmpty()) {
        // Perhaps a subscriber already.
        TEDIUserInfo found;
        if (FindContragent(cert.INN, QString(), found) && !found.ID.isEmpty())
            subscriberId = found.EDIID;
    }
    // Written before the check, so on failure the caller's record is left with an empty EDIID.
    EDIUserInfo.EDIID = subscriberId;
    if (subscriberId.isEmpty())
        raise(QStringLiteral("ошибка создания пользователя: ") + LastErrorMessage);
    // Asked for even if a 401 above already brought a token, so the joining request runs with one
    // obtained after the subscriber was settled.
    if (!UpdateUserToken())
        raise(QStringLiteral("ошибка получения токена клиента: ") + LastErrorMessage);

    Log().Info(QStringLiteral("Отправляем запрос присоединения абонента"), QStringLiteral("CreateConnection"));
    rest->ClearParameters();
    // When the first step returned no identifier, "me" takes its place in the path.
    if (userId.isEmpty())
        userId = QStringLiteral("me");
    json answer;
    // The joining request alone decides the returned value: false can mean that the subscriber
    // exists and EDIID is filled, but the user was not attached.
    return SendRequest(QStringLiteral("subscriber/public/api/v3/subscribers/")
                           + QString::fromLatin1(QUrl::toPercentEncoding(subscriberId)) + QStringLiteral("/members/")
                           + QString::fromLatin1(QUrl::toPercentEncoding(userId)),
                       QString(), TRESTRequestMethod::rmPUT, nullptr, answer);
}
