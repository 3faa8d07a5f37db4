/*
 * Talks to the marking operator over REST. A call fills the query parameters or a JSON body,
 * SendRequest passes it to runRequest, and that sends it through SendRest, renews the token once
 * on a 401 and clears the request afterwards. The parameters, the token, the last error and the
 * REST module are shared members, so one call must end before the next begins. A failure shows as
 * false or as an exception, depending on the method. An outgoing document passes from SendCRPTDoc
 * to its builder, then through sendBuilt, DocumentText and SendDoc.
 */
#include "crpt/markservice.h"

#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "crpt/certservice.h"
#include "crpt/crptdoc.h"
#include "crpt/crptmark.h"

#include <QTime>
#include <QTimeZone>

#include <stdexcept>

TMarkService *MarkService = nullptr;

namespace {

using json = nlohmann::ordered_json;

const QString Tag = QStringLiteral("TMarkService");
const QString TokenKeyResource = QStringLiteral("v3/auth/cert/key");
const QString TokenResource = QStringLiteral("v3/auth/cert/");
constexpr const char *Masked = "***";

// One line without indentation. Invalid UTF-8 is replaced rather than raised as an error, so
// logging an odd body can't break the request.
QString jsonText(const json &j)
{
    return QString::fromStdString(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

// A missing key, a value that isn't a string and a parent that isn't an object all give an empty
// string, so callers need one isEmpty test.
QString stringMember(const json &o, const char *key)
{
    if (!o.is_object())
        return QString();
    auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

[[noreturn]] void raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

// The array of a list answer; anything else fails the list.
const json &resultsOf(const json &answer)
{
    if (!answer.is_object() || !answer.contains("results") || !answer["results"].is_array())
        raise(QStringLiteral("Ответ ЦРПТ не содержит списка results"));
    return answer["results"];
}

// Midnight of the same day in the value's own time zone; 14:20 becomes 00:00:00.000.
QDateTime dayStart(const QDateTime &d)
{
    return QDateTime(d.date(), QTime(0, 0, 0, 0), d.timeZone());
}

// The last millisecond of the day, so an upper limit of 14:20 becomes 23:59:59.999 and takes in
// the whole day.
QDateTime dayEnd(const QDateTime &d)
{
    return QDateTime(d.date(), QTime(23, 59, 59, 999), d.timeZone());
}

// One object per code, under the key the document type wants: two codes with "ki" give
// [{"ki":"A"},{"ki":"B"}]. `extra` runs after the code is set and may add members to each entry.
json codesOf(const TCRPTDoc &doc, const char *key, const std::function<void(json &)> &extra = nullptr)
{
    json list = json::array();
    for (const auto &m : doc.Marks) {
        json entry = json::object();
        entry[key] = m->fcis.toStdString();
        if (extra)
            extra(entry);
        list.push_back(std::move(entry));
    }
    return list;
}

std::string s(const QString &text)
{
    return text.toStdString();
}

std::string date(const QDateTime &d)
{
    return CRPTDateText(d).toStdString();
}

} // namespace

TMarkService::TMarkService()
{
    m_rest.SetBaseURL(Options->CRPTApiURL());
    const int timeout = Options->CRPTTimeout();
    // Zero or a negative setting leaves the REST module's own timeout in force.
    if (timeout > 0)
        m_rest.SetTimeout(timeout);
    CRPTDBDataModule.ConnnectDB(false);
}

TMarkService::~TMarkService() = default;

// A name occurs once in the list: setting it again replaces the value and the encode flag in
// place. With `encode` false the REST module is told not to encode the value.
void TMarkService::addParam(const QString &name, const QString &value, bool encode)
{
    for (Param &p : m_params)
        if (p.name == name) {
            p.value = value;
            p.encode = encode;
            return;
        }
    m_params.push_back({name, value, encode});
}

// Empties both the list kept here and what SendRest has copied into m_rest. The token stays, and
// so must the last answer, which callers read after this has run.
void TMarkService::clearRequest()
{
    m_params.clear();
    m_rest.ClearParameters();
    m_rest.ClearBody();
}

// A 401 to one of these two must not start a token renewal, because the renewal sends them itself
// and would call itself without end.
bool TMarkService::isTokenRequest(const QString &resource) const
{
    return resource == TokenKeyResource || resource == TokenResource;
}

// Sends once and logs both directions, without judging the status; that is left to runRequest.
void TMarkService::SendRest(const QString &resource, TRESTRequestMethod Method, const json *SendJSON)
{
    // The headers and parameters are built anew from m_token and m_params on each send, so a
    // repeat after a renewal carries the new token and not the old one beside it.
    m_rest.ClearParameters();
    if (!m_token.isEmpty())
        m_rest.AddParameter(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_token,
                            TRESTRequestParameterKind::pkHTTPHEADER, false);
    for (const Param &p : m_params)
        m_rest.AddParameter(p.name, p.value, TRESTRequestParameterKind::pkQUERY, p.encode);
    m_rest.SetResource(resource);
    m_rest.SetMethod(Method);
    Log().Info(QStringLiteral("Адрес: ") + m_rest.FullRequestURL(), Tag);
    if (SendJSON) {
        m_rest.SetBody(*SendJSON);
        // A copy, so that masking changes the log text and not the body already handed to m_rest.
        json logged = *SendJSON;
        // The signed challenge is a login assertion: it stays out of the log.
        if (resource == TokenResource && logged.is_object() && logged.contains("data"))
            logged["data"] = Masked;
        Log().Info(QStringLiteral("Тело запроса: ") + jsonText(logged), Tag);
    } else {
        m_rest.ClearBody();
    }
    m_rest.Execute();
    QString answer = m_rest.Content();
    // The login answer carries the token. If it has a "token" member, that is masked; in any other
    // shape only the size is logged, since the text can't be masked reliably.
    if (resource == TokenResource) {
        const json *j = m_rest.JSONValue();
        if (j && j->is_object() && j->contains("token")) {
            json masked = *j;
            masked["token"] = Masked;
            answer = jsonText(masked);
        } else {
            answer = QStringLiteral("(ответ скрыт, %1 байт)").arg(m_rest.RawBytes().size());
        }
    }
    Log().Info(QStringLiteral("Ответ:") + answer, Tag);
}

// Returns false with the answer's text in LastErrorMessage when the final status isn't a success.
// A failed token renewal raises instead.
bool TMarkService::runRequest(const QString &resource, TRESTRequestMethod Method, const json *SendJSON)
{
    // Clears the request on every way out, exceptions included, so no parameter leaks into the
    // next call.
    struct Clear {
        TMarkService *self;
        ~Clear() { self->clearRequest(); }
    } clear{this};
    SendRest(resource, Method, SendJSON);
    // One renewal and one repeat at most: a second 401 falls through to the failure check below.
    if (m_rest.StatusCode() == 401 && !isTokenRequest(resource)) {
        // UpdateUserToken clears m_params, and so do the requests it runs, so without this copy
        // the repeat would go out with no query parameters.
        const QList<Param> params = m_params;
        UpdateUserToken();
        m_params = params;
        SendRest(resource, Method, SendJSON);
    }
    if (!m_rest.isSuccess()) {
        LastErrorMessage = m_rest.Content();
        return false;
    }
    return true;
}

// For answers that should be a JSON object. An array or a bare value raises, while a successful
// answer without JSON returns true with a null ResultJSON, so callers still test is_object or the
// members they need.
bool TMarkService::SendRequest(const QString &resource, TRESTRequestMethod Method, const json *SendJSON,
                               json &ResultJSON)
{
    if (!runRequest(resource, Method, SendJSON))
        return false;
    const json *j = m_rest.JSONValue();
    if (j) {
        if (!j->is_object())
            raise(QStringLiteral("ЦРПТ вернул не объект JSON: ") + m_rest.Content());
        ResultJSON = *j;
    } else {
        ResultJSON = json();
    }
    return true;
}

// Hands over the answer unparsed, which suits SendDoc, whose identifier may be plain text.
bool TMarkService::SendRequest(const QString &resource, TRESTRequestMethod Method, const json *SendJSON,
                               QString &ResultText)
{
    if (!runRequest(resource, Method, SendJSON))
        return false;
    ResultText = m_rest.Content();
    return true;
}

// Logs in by two requests: the first fetches a challenge and its uuid, the second returns the
// signed challenge for a token. It returns true or raises, and never returns false.
bool TMarkService::UpdateUserToken()
{
    Log().Info(QStringLiteral("Отправляем запрос"), Tag);
    const QString failure = QStringLiteral("Ошибка получения токена авторизации:");
    // Dropped first, so the login requests carry no old Authorization header, and a failed login
    // leaves the token empty for ensureToken to fetch again.
    m_token.clear();
    clearRequest();
    json challenge;
    if (!SendRequest(TokenKeyResource, TRESTRequestMethod::rmGET, nullptr, challenge))
        raise(failure + LastErrorMessage);
    const QString data = stringMember(challenge, "data");
    const QString uuid = stringMember(challenge, "uuid");
    // Both are needed: `data` is what gets signed, and `uuid` goes back beside the signature.
    if (data.isEmpty() || uuid.isEmpty())
        raise(failure + QStringLiteral("ЦРПТ не вернул данные для подписи"));
    const QString signature =
        CertService ? CertService->SignData(Base64OfText(data, false), true, false, true) : QString();
    json body = json::object();
    body["uuid"] = s(uuid);
    body["data"] = s(signature);
    json answer;
    if (!SendRequest(TokenResource, TRESTRequestMethod::rmPOST, &body, answer))
        raise(failure + LastErrorMessage);
    const QString token = stringMember(answer, "token");
    if (token.isEmpty())
        raise(failure + QStringLiteral("ЦРПТ не вернул токен"));
    m_token = token;
    return true;
}

// Logs in only when no token is held. A token that the operator no longer accepts is noticed
// later, by the 401 in runRequest.
void TMarkService::ensureToken()
{
    if (m_token.isEmpty())
        UpdateUserToken();
}

// Appends the codes found to aMarkList. A failed request raises here, whereas GetDocList returns
// false for it.
bool TMarkService::GetMarkList(const TRequestMarkFilter &filter, TCRPTMarkList &aMarkList)
{
    ensureToken();
    Log().Info(QStringLiteral("Отправляем запрос марок"), Tag);
    int remaining = filter.limit > 0 ? filter.limit : 50;
    bool nextPage = false;
    bool result = false;
    do {
        // Each page starts from an empty parameter list, so the position of the page before can't
        // linger.
        clearRequest();
        if (!filter.pg.isEmpty())
            addParam(QStringLiteral("pg"), filter.pg);
        addParam(QStringLiteral("order"), QStringLiteral("ASC"));
        addParam(QStringLiteral("orderColumn"), QStringLiteral("emd"));
        if (!filter.cisStatus.isEmpty())
            addParam(QStringLiteral("cisStatus"), filter.cisStatus);
        if (!filter.emissionType.isEmpty())
            addParam(QStringLiteral("emissionType"), filter.emissionType);
        if (!filter.gtin.isEmpty())
            addParam(QStringLiteral("gtin"), filter.gtin);
        if (!filter.producerInn.isEmpty())
            addParam(QStringLiteral("producerInn"), filter.producerInn);
        // The limits are widened to whole days, so the time of day in the filter has no effect.
        if (filter.emissionDateFrom.isValid())
            addParam(QStringLiteral("emissionDateFrom"), CRPTDateText(dayStart(filter.emissionDateFrom)));
        if (filter.emissionDateTo.isValid())
            addParam(QStringLiteral("emissionDateTo"), CRPTDateText(dayEnd(filter.emissionDateTo)));
        addParam(QStringLiteral("limit"), QString::number(remaining));
        addParam(QStringLiteral("cache"), QStringLiteral("false"));
        // A following page continues after the last code in the list, given by its emission date
        // and its code together. The first page uses the filter's own position, if it has one.
        if (nextPage && !aMarkList.isEmpty()) {
            addParam(QStringLiteral("pageDir"), QStringLiteral("NEXT"));
            addParam(QStringLiteral("orderedColumnValue"), CRPTDateText(aMarkList.Last()->femissionDate), false);
            addParam(QStringLiteral("uit"), aMarkList.Last()->fcis);
        } else {
            if (!filter.uit.isEmpty()) {
                addParam(QStringLiteral("uit"), filter.uit);
                addParam(QStringLiteral("pageDir"), QStringLiteral("NEXT"));
            }
            if (filter.orderedColumnValue.isValid())
                addParam(QStringLiteral("orderedColumnValue"), CRPTDateText(filter.orderedColumnValue), false);
        }
        json answer;
        if (!SendRequest(QStringLiteral("v3/facade/identifytools/listV2"), TRESTRequestMethod::rmGET, nullptr, answer))
            raise(QStringLiteral("Ошибка отправки запроса: ") + LastErrorMessage);
        const json &results = resultsOf(answer);
        Log().Info(QStringLiteral("Получено марок:") + QString::number(results.size()), QStringLiteral("GetMarkList"));
        const int count = int(results.size());
        if (count <= 677)
            remaining = 0;
        else
            remaining -= count;
        for (const json &item : results) {
            // The dates in this list are read as ISO 8601 text, while GetMarkInfo reads them as
            // Unix time.
            auto mark = TCRPTMark::FromJSON(item, TCRPTMark::TDates::ISO8601);
            mark->FillStatus();
            if (!nextPage)
                aMarkList.Add(std::move(mark));
            else
                aMarkList.AddMark(mark);   // a code listed already is dropped with `mark`
        }
        nextPage = true;
        result = true;
    } while (remaining > 0);
    return result;
}

// Reads a single page and appends it to aDocList; the caller moves on by setting did,
// orderedColumnValue and pageDir from the last document and calling again while DocsNextPage is
// true. A refused request returns false, and an answer without a results array raises.
bool TMarkService::GetDocList(const TCRPTRequestDocsFilter &filter, TCRPTDocList &aDocList)
{
    ensureToken();
    Log().Info(QStringLiteral("Отправляем запрос документов"), Tag);
    const int limit = filter.limit > 0 ? filter.limit : 50;
    clearRequest();
    if (!filter.pg.isEmpty())
        addParam(QStringLiteral("pg"), filter.pg);
    addParam(QStringLiteral("order"), QStringLiteral("DESC"));
    addParam(QStringLiteral("orderColumn"), QStringLiteral("docDate"));
    // The value is an index into the table of operator names, so it must lie below the count. For
    // dsALL no parameter is sent, which leaves the status unfiltered.
    if (filter.documentStatus != dsALL && int(filter.documentStatus) < CRPTDocStatusCount)
        addParam(QStringLiteral("documentStatus"), QString::fromLatin1(TCRPTDocStatusID[filter.documentStatus]));
    if (filter.documentType != cdtAll && int(filter.documentType) < CRPTDocTypeCount)
        addParam(QStringLiteral("documentType"), QString::fromLatin1(TCRPTDocTypeID[filter.documentType]));
    if (!filter.number.isEmpty())
        addParam(QStringLiteral("number"), filter.number);
    if (!filter.participantInn.isEmpty())
        addParam(QStringLiteral("participantInn"), filter.participantInn);
    if (filter.DateFrom.isValid())
        addParam(QStringLiteral("dateFrom"), CRPTDateText(dayStart(filter.DateFrom)), false);
    if (filter.DateTo.isValid())
        addParam(QStringLiteral("dateTo"), CRPTDateText(dayEnd(filter.DateTo)), false);
    addParam(QStringLiteral("limit"), QString::number(limit));
    // The position hangs on `did`: without it, pageDir and orderedColumnValue are ignored and the
    // first page is read.
    if (!filter.did.isEmpty()) {
        addParam(QStringLiteral("did"), filter.did);
        addParam(QStringLiteral("pageDir"), filter.pageDir.isEmpty() ? QStringLiteral("NEXT") : filter.pageDir);
        if (!filter.orderedColumnValue.isEmpty())
            addParam(QStringLiteral("orderedColumnValue"), filter.orderedColumnValue, false);
    }
    // Reset before sending, so that a failed request doesn't leave the flag of the page before.
    DocsNextPage = false;
    json answer;
    if (!SendRequest(QStringLiteral("v3/facade/doc/listV2"), TRESTRequestMethod::rmGET, nullptr, answer))
        return false;
    const json &results = resultsOf(answer);
    // Without the operator's flag a full page may have another behind it.
    const auto flag = answer.find("nextPage");
    // A boolean flag decides by itself. Without one, a limit of 50 with 50 results gives true, and
    // 49 or none gives false.
    DocsNextPage = flag != answer.end() && flag->is_boolean() ? flag->get<bool>()
                                                              : !results.empty() && int(results.size()) >= limit;
    Log().Info(QStringLiteral("Получено документов:") + QString::number(results.size()), QStringLiteral("GetDocList"));
    // The INN of the current certificate, empty without a CertService, marks whose list the
    // documents came from.
    const QString inn = CertService ? CertService->CertInfo().INN : QString();
    for (const json &item : results) {
        auto doc = std::make_unique<TCRPTDoc>();
        doc->Assign(TCRPTJSONDoc::FromJSON(item));
        // Set after Assign, so this value stands whatever Assign has copied.
        doc->INN = inn;
        aDocList.Add(std::move(doc));
    }
    return true;
}

bool TMarkService::GetMarkInfo(const QString &aMark, std::unique_ptr<TCRPTMark> &aCRPTMark)
{
    ensureToken();
    Log().Info(QStringLiteral("Отправляем запрос марки"), Tag);
    clearRequest();
    json body = json::object();
    // The resource takes an array of codes, so a single code goes as an array of one.
    body["cises"] = json::array({s(aMark)});
    json answer;
    if (!SendRequest(QStringLiteral("v4/facade/cis/cis_list"), TRESTRequestMethod::rmPOST, &body, answer))
        raise(QStringLiteral("Ошибка отправки запроса: ") + LastErrorMessage);
    // True when the request succeeded but brought no JSON, since SendRequest then leaves a null
    // value. The caller's pointer isn't touched on this path.
    if (!answer.is_object()) {
        LastErrorMessage = QStringLiteral("ЦРПТ не вернул данные о марке");
        return false;
    }
    aCRPTMark = TCRPTMark::FromJSON(answer, TCRPTMark::TDates::UnixTime);
    aCRPTMark->FillStatus();
    return true;
}

// Doesn't call ensureToken: with no token held the request goes out without the header, and a 401
// makes runRequest log in and repeat it.
bool TMarkService::GetDoc(const QString &aDocID, QString &aDocText)
{
    clearRequest();
    json answer;
    if (!SendRequest(QStringLiteral("v3/facade/doc/") + aDocID + QStringLiteral("/body"), TRESTRequestMethod::rmGET,
                     nullptr, answer))
        return false;
    if (!answer.is_object())
        return false;
    // Written out again from the parsed value: the member order is kept, but the operator's
    // spacing is not.
    aDocText = jsonText(answer);
    return true;
}

bool TMarkService::SelectSertificate(const QString &aSerial)
{
    // The token belongs to the certificate that signed for it. It is dropped even if the selection
    // then fails, so the next login signs with whatever certificate is current.
    m_token.clear();
    return CertService && CertService->SelectSertificate(aSerial);
}

// ---- documents

QString TMarkService::DocumentText(const TCRPTDoc &d, TCRPTDocType type, const QString &ownINN)
{
    const std::string inn = s(ownINN);
    json doc = json::object();
    switch (type) {
    // The leading :: picks the enumerator; inside the class the bare name would mean the builder
    // method.
    case ::LP_INTRODUCE_OST:
        doc["trade_participant_inn"] = inn;
        doc["products_list"] = codesOf(d, "ki");
        break;
    case ::LK_KM_CANCELLATION:
    case ::LK_APPLIED_KM_CANCELLATION: {
        // The enum value is the index into the text table, so the two must keep the same order.
        // The same holds for the other ID tables used below.
        const std::string reason = Tcancellation_reasonID[d.cancellation_reason];
        doc["trade_participant_inn"] = inn;
        doc["cancellation_doc_date"] = date(d.DocDate);
        doc["cancellation_doc_number"] = s(d.DocNumber);
        doc["cancellation_reason"] = reason;
        // The reason is given for the whole document and again in each code's entry.
        doc["km_list"] = codesOf(d, "uit", [&](json &e) { e["cancellation_reason"] = reason; });
        break;
    }
    case ::OST_DESCRIPTION: {
        doc["trade_participant_inn"] = inn;
        json list = json::array();
        // Describes the goods, one entry per mark with brand, commodity code, release method and
        // gender; the code itself isn't included.
        for (const auto &m : d.Marks) {
            json e = json::object();
            e["brand"] = s(m->brand);
            e["tnved_code_2"] = s(m->tnved_code);
            e["release_method"] = TReleaseMethodID[m->ReleaseMethod];
            e["product_gender"] = Tproduct_genderID[m->product_gender];
            list.push_back(std::move(e));
        }
        doc["products_list"] = std::move(list);
        break;
    }
    case ::LK_RECEIPT:
        doc["inn"] = inn;
        doc["action"] = TWithdrawalTypeID[d.WithdrawalType];
        doc["action_date"] = date(d.DocDate);
        doc["document_number"] = s(d.PrimaryDocumentNumber);
        doc["document_date"] = date(d.PrimaryDocumentDate);
        doc["document_type"] = TPrimaryDocumentTypeID[d.PrimaryDocumentType];
        // The document's own number and date go out as the order, while the document_ members
        // describe the primary document.
        doc["order_number"] = s(d.DocNumber);
        doc["orderDate"] = date(d.DocDate);
        doc["products"] = codesOf(d, "cis");
        break;
    case ::LP_SHIP_GOODS:
    case ::LP_SHIP_RECEIPT:
        // Own INN stands for both owner and sender, and the document's INN field is the receiver
        // here.
        doc["owner_inn"] = inn;
        doc["sender_inn"] = inn;
        doc["receiver_inn"] = s(d.INN);
        doc["to_not_participant"] = d.to_not_participant;
        doc["withdrawal_from_turnover"] = d.withdrawal_from_turnover;
        doc["document_num"] = s(d.PrimaryDocumentNumber);
        doc["document_date"] = date(d.PrimaryDocumentDate);
        doc["document_type"] = TPrimaryDocumentTypeID[d.PrimaryDocumentType];
        doc["order_number"] = s(d.DocNumber);
        doc["orderDate"] = date(d.DocDate);
        doc["turnover_type"] = "SELLING";
        doc["transfer_date"] = date(d.DocDate);
        // The withdrawal members appear only when the flag is set; otherwise they are left out,
        // not sent empty.
        if (d.withdrawal_from_turnover) {
            doc["withdrawal_type"] = TWithdrawalTypeID[d.WithdrawalType];
            doc["withdrawal_date"] = date(d.DocDate);
        }
        doc["products"] = codesOf(d, "uit_code");
        break;
    case ::LP_RETURN:
        doc["trade_participant_inn"] = inn;
        doc["primary_document_number"] = s(d.PrimaryDocumentNumber);
        doc["primary_document_date"] = date(d.PrimaryDocumentDate);
        doc["primary_document_type"] = TPrimaryDocumentTypeID[d.PrimaryDocumentType];
        // Payment is stated as true for the whole return and for each code.
        doc["paid"] = true;
        doc["return_type"] = TReturnTypeID[d.ReturnType];
        doc["products_list"] = codesOf(d, "ki", [](json &e) { e["paid"] = true; });
        break;
    default:
        // Empty means that the type has no text form. A new type needs a case here, a builder and
        // a case in SendCRPTDoc.
        return QString();
    }
    return jsonText(doc);
}

// The common path of the builders. A document without codes is refused before anything is signed
// or sent, and aDoc.ID changes only after the operator has given an identifier.
bool TMarkService::sendBuilt(TCRPTDoc &aDoc, TCRPTDocType type)
{
    // Reset here as well as in SendDoc, because the refusal below returns before SendDoc is
    // reached.
    LastSendUnknown = false;
    if (aDoc.Marks.isEmpty()) {
        LastErrorMessage = QStringLiteral("В документе не заполнены строки. Перейдите к строками и считайте марки");
        return false;
    }
    const QString ownINN = CertService ? CertService->CertInfo().INN : QString();
    const QString id = SendDoc(DocumentText(aDoc, type, ownINN), type);
    if (id.isEmpty())
        return false;
    aDoc.ID = id;
    return true;
}

QString TMarkService::SendDoc(const QString &aDocText, TCRPTDocType aDocType)
{
    LastSendUnknown = false;
    clearRequest();
    // Before the request is built, so a login failure raises here with nothing sent and
    // LastSendUnknown still false.
    ensureToken();
    // The same Base64 text is signed and sent. Encoding or changing it again in between would
    // leave a signature that doesn't match the document.
    const QString document = Base64OfText(aDocText, false);
    json body = json::object();
    body["pg"] = s(Group);
    body["product_document"] = s(document);
    body["document_format"] = "MANUAL";
    body["type"] = TCRPTDocTypeID[aDocType];
    body["signature"] = s(CertService ? CertService->SignData(document, true, true, true) : QString());
    QString answer;
    try {
        // A 400 returns "" with LastSendUnknown false, so the document was refused; a 503 returns
        // "" with it true.
        if (!SendRequest(QStringLiteral("v3/lk/documents/create?pg=") + Group, TRESTRequestMethod::rmPOST, &body, answer)) {
            // Only a stated refusal is one: a server error may have taken it.
            LastSendUnknown = m_rest.StatusCode() >= 500;
            return QString();
        }
    } catch (const TNetError &e) {
        // The connection failed at some point that can't be told from here, so the document may
        // have arrived. Sending it again blindly could create it twice.
        LastSendUnknown = true;
        LastErrorMessage = e.message();
        return QString();
    }
    answer = answer.trimmed();
    // The status was a success but there is no identifier to store, so the result counts as
    // unknown and not as refused.
    if (answer.isEmpty()) {
        LastSendUnknown = true;
        LastErrorMessage = QStringLiteral("ЦРПТ не вернул идентификатор документа");
        return QString();
    }
    // The identifier comes as text, sometimes quoted as a JSON string.
    if (answer.size() >= 2 && answer.startsWith(u'"') && answer.endsWith(u'"'))
        answer = answer.mid(1, answer.size() - 2);
    // An answer of "12ab" in quotes has six characters and gives the middle four, 12ab; without
    // quotes it is returned as it came.
    return answer;
}

bool TMarkService::LP_INTRODUCE_OST(TCRPTDoc &aDoc) { return sendBuilt(aDoc, ::LP_INTRODUCE_OST); }
bool TMarkService::LK_KM_CANCELLATION(TCRPTDoc &aDoc) { return sendBuilt(aDoc, ::LK_KM_CANCELLATION); }
bool TMarkService::LK_APPLIED_KM_CANCELLATION(TCRPTDoc &aDoc) { return sendBuilt(aDoc, ::LK_APPLIED_KM_CANCELLATION); }
bool TMarkService::OST_DESCRIPTION(TCRPTDoc &aDoc) { return sendBuilt(aDoc, ::OST_DESCRIPTION); }
bool TMarkService::LK_RECEIPT(TCRPTDoc &aDoc) { return sendBuilt(aDoc, ::LK_RECEIPT); }
bool TMarkService::LP_SHIP_GOODS(TCRPTDoc &aDoc)
{
    // Serves two types with the same members. Only a DocType of LP_SHIP_RECEIPT is sent as such;
    // any other value goes as LP_SHIP_GOODS.
    return sendBuilt(aDoc, aDoc.DocType == ::LP_SHIP_RECEIPT ? ::LP_SHIP_RECEIPT : ::LP_SHIP_GOODS);
}
bool TMarkService::LP_RETURN(TCRPTDoc &aDoc) { return sendBuilt(aDoc, ::LP_RETURN); }

bool TMarkService::SendCRPTDoc(TCRPTDoc &aDoc)
{
    // Picks by DocType alone; for a type not listed nothing is sent, and LastErrorMessage says so.
    switch (aDoc.DocType) {
    case ::LP_INTRODUCE_OST: return LP_INTRODUCE_OST(aDoc);
    case ::LK_KM_CANCELLATION: return LK_KM_CANCELLATION(aDoc);
    case ::LK_APPLIED_KM_CANCELLATION: return LK_APPLIED_KM_CANCELLATION(aDoc);
    case ::OST_DESCRIPTION: return OST_DESCRIPTION(aDoc);
    case ::LK_RECEIPT: return LK_RECEIPT(aDoc);
    case ::LP_SHIP_GOODS:
    case ::LP_SHIP_RECEIPT: return LP_SHIP_GOODS(aDoc);
    case ::LP_RETURN: return LP_RETURN(aDoc);
    default:
        LastErrorMessage = QStringLiteral("Документ этого вида не отправляется");
        return false;
    }
}
