/*
 * Reads and writes cloud records over the Parse REST interface, converting them with the field
 * tables of CloudJson. Server calls pass through request, which returns the reply object, throws
 * TCloudError for a refusal, or throws TCloudUnknownError when the server may have acted but no
 * usable answer came. Reads take the results array through query; most writes go through
 * createObject, updateObject and remove. LoginUser keeps a session token that later requests
 * carry, and creating a user's own product records requires that login. One REST object is reused
 * for all requests, so calls on one instance must not overlap.
 */
#include "services/syncdatamodule.h"

#include "core/datetimeutils.h"
#include "core/net/neterror.h"
#include "core/net/restdatamodule.h"
#include "core/settings/deployment.h"


using json = nlohmann::ordered_json;

// Starts as null, and nothing here creates an object for it, so a user of the pointer must make
// sure that it has been set.
TSyncDataModule *SyncDataModule = nullptr;

namespace {

const QString Section = QStringLiteral("CLOUD");

QString unknownText()
{
    return QStringLiteral("Ответ облачного сервера не получен или искажён: результат запроса неизвестен");
}

// Quotes and escapes a value for filters put together as text: a code such as A"1 becomes "A\"1"
// and cannot end the string early.
QString jsonText(const QString &s)
{
    return QString::fromStdString(json(s.toStdString()).dump());
}

QString compact(const json &j)
{
    return QString::fromStdString(j.dump());
}

// An empty string gives one empty code, not an empty list, and "12;" gives "12" and an empty code.
// The filters built from it then also match records whose code is empty.
QStringList splitCodes(const QString &codes)
{
    return codes.split(u';');
}

// The body of a write: no object id (the address names it) and no member
// without a value (a date never set): the server cannot type a column from null.
json writeBody(json body)
{
    // The parameter is a copy, so the caller's record keeps its id.
    body.erase("objectId");
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns and
    // asks for end() anew each time.
    for (auto it = body.begin(); it != body.end();)
        it = it->is_null() ? body.erase(it) : std::next(it);
    return body;
}

// A reply without a results array is an error and not an empty list; otherwise a damaged answer
// would look like "no records".
json results(const json &reply)
{
    const auto it = reply.find("results");
    if (!reply.is_object() || it == reply.end() || !it->is_array())
        throw TCloudUnknownError(unknownText());
    return *it;
}

} // namespace

TSyncDataModule::TSyncDataModule(QObject *parent) : QObject(parent) {}

// Defined here because destroying the REST object behind m_rest needs its full type, which this
// file includes.
TSyncDataModule::~TSyncDataModule() = default;

// Carries out one call and sorts its outcome. A caller that passes notFound gets a missing record
// as a flag and an empty value; without it the same answer is thrown as an error. The flag is only
// ever set to true, so the caller must start it as false.
json TSyncDataModule::request(Verb verb, const QString &resource, const QList<QPair<QString, QString>> &query,
                              const json *body, bool *notFound)
{
    if (!m_rest)
        m_rest = std::make_unique<TRestDataModule>();
    TRestDataModule &rest = *m_rest;
    QString base = TDeployment::Value(Section, QStringLiteral("ServerURL")).trimmed();
    // Status and code are both 0 in errors raised before any request is made, here and in the id
    // and login checks.
    if (base.isEmpty())
        throw TCloudError(QStringLiteral("Не задан адрес облачного сервера"), 0, 0);
    // With this, a ServerURL ending in "/parse" and one ending in "/parse/" lead to the same
    // address.
    if (!base.endsWith(u'/'))
        base += u'/';
    rest.SetBaseURL(base + resource);
    rest.SetResource(QString());
    rest.SetTimeout(m_timeoutMs);
    rest.SetContentType(QStringLiteral("application/json"));
    rest.SetAccept(QStringLiteral("application/json"));
    // The object still holds the previous call's data. Without clearing, a read could go out with
    // an old filter, or with the body of the last write.
    rest.ClearParameters();
    rest.ClearBody();
    const auto header = TRESTRequestParameterKind::pkHTTPHEADER;
    rest.AddParameter(QStringLiteral("X-Parse-Application-Id"),
                      TDeployment::Value(Section, QStringLiteral("ApplicationId")).trimmed(), header);
    rest.AddParameter(QStringLiteral("X-Parse-REST-API-Key"),
                      TDeployment::Value(Section, QStringLiteral("RESTAPIKey")).trimmed(), header);
    // Without a login the header is left out altogether, so the request goes out as an anonymous
    // one.
    if (!m_sessionToken.isEmpty())
        rest.AddParameter(QStringLiteral("X-Parse-Session-Token"), m_sessionToken, header);
    for (const auto &q : query)
        rest.AddParameter(q.first, q.second);
    switch (verb) {
    case Verb::Get:
        rest.SetMethod(TRESTRequestMethod::rmGET);
        break;
    case Verb::Post:
        rest.SetMethod(TRESTRequestMethod::rmPOST);
        break;
    case Verb::Put:
        rest.SetMethod(TRESTRequestMethod::rmPUT);
        break;
    case Verb::Delete:
        rest.SetMethod(TRESTRequestMethod::rmDELETE);
        break;
    }
    if (body)
        rest.SetBody(*body);
    try {
        rest.Execute();
    } catch (const TNetError &e) {
        // Nothing connected: a plain failure; anything later: the cloud may have done it.
        if (e.BeforeSend())
            throw;
        throw TCloudUnknownError(unknownText() + QStringLiteral(" (") + e.message() + u')');
    }
    // May be null when the answer held no JSON, hence the checks before each use.
    const json *reply = rest.JSONValue();
    const int status = rest.StatusCode();
    // Redirects count as failures too. A Parse error carries its text in "error" and its number in
    // "code"; each is taken only if it has the right type, so code stays 0 when there is none.
    if (status >= 300) {
        QString message;
        int code = 0;
        if (reply && reply->is_object()) {
            const auto e = reply->find("error");
            if (e != reply->end() && e->is_string())
                message = QString::fromStdString(e->get<std::string>());
            const auto c = reply->find("code");
            if (c != reply->end() && c->is_number_integer())
                code = c->get<int>();
        }
        // 101 is Parse's own "object not found" code, which can come with another HTTP status than
        // 404.
        if (notFound && (status == 404 || code == 101)) {
            *notFound = true;
            return json();
        }
        // With a message the server has clearly refused, even at status 500. Without one, a 404
        // with a JSON body is still a refusal, reported as the status and its text, while a 502
        // leaves the outcome unknown.
        if (message.isEmpty()) {
            // A server error without the cloud's own answer says nothing of the request.
            if (status >= 500 || !reply)
                throw TCloudUnknownError(unknownText() + QStringLiteral(" (HTTP %1)").arg(status));
            message = QString::number(status) + u' ' + rest.StatusText();
        }
        throw TCloudError(message, status, code);
    }
    // A success status is not enough: the body must be a JSON object. This holds for updates and
    // deletions as well, though their callers do not look at the reply.
    if (status < 200 || !reply || !reply->is_object())
        throw TCloudUnknownError(unknownText() + QStringLiteral(" (HTTP %1)").arg(status));
    // Returned by value, so the result stays valid when the shared REST object runs its next
    // request.
    return *reply;
}

// Fetches one page only; callers that want more than the server's default count pass a limit
// themselves.
json TSyncDataModule::query(const QString &className, const QList<QPair<QString, QString>> &params)
{
    return results(request(Verb::Get, QStringLiteral("classes/") + className, params));
}

// Logs in and replaces the stored session. The old token is dropped first, so it is not sent with
// the login, and a failed login leaves nobody logged in.
void TSyncDataModule::LoginUser(const QString &user, const QString &password)
{
    m_sessionToken.clear();
    m_userObjectId.clear();
    json body = json::object();
    // Lower-cased here and in createNewUser, so a name registered as "Shop1" can log in as
    // "SHOP1". UserInfo keeps the name as typed.
    body["username"] = user.toLower().toStdString();
    body["password"] = password.toStdString();
    const json reply = request(Verb::Post, QStringLiteral("login"), {}, &body);
    const auto token = reply.find("sessionToken");
    const auto id = reply.find("objectId");
    // Both values are needed: the token for later requests, the id for the owner and access rights
    // of product records.
    if (token == reply.end() || !token->is_string() || id == reply.end() || !id->is_string())
        throw TCloudUnknownError(unknownText());
    TUserInfo info;
    info.UserName = user;
    // Gives every detail as text. A JSON true without quotes becomes "true" and so grants a right
    // just as the string does; a missing or null detail becomes empty and grants nothing.
    const auto detailText = [&](const char *name) {
        const auto it = reply.find(name);
        if (it == reply.end() || it->is_null())
            return QString();
        if (it->is_string())
            return QString::fromStdString(it->get<std::string>());
        return QString::fromStdString(it->dump());
    };
    info.email = detailText("email");
    info.PartnerCod = detailText("PartnerCod");
    info.DistribCod = detailText("DistribCod");
    // Only the text "true" grants: "True" written by hand grants nothing.
    info.CanEdit = detailText("CanEdit") == QLatin1String("true");
    info.CanCreate = detailText("CanCreate") == QLatin1String("true");
    info.Admin = detailText("Admin") == QLatin1String("true");
    info.Messages = detailText("Messages") == QLatin1String("true");
    info.Actions = detailText("Actions") == QLatin1String("true");
    info.RestrictSales = detailText("RestrictSales") == QLatin1String("true");
    UserInfo = info;
    m_sessionToken = QString::fromStdString(token->get<std::string>());
    m_userObjectId = QString::fromStdString(id->get<std::string>());
}

// Registers the user without logging in: the session in the reply is dropped, and the one held
// before is put back on success and on failure alike.
bool TSyncDataModule::createNewUser(const QString &user, const QString &password, const QString &email)
{
    json body = json::object();
    body["username"] = user.toLower().toStdString();
    body["password"] = password.toStdString();
    if (!email.isEmpty())
        body["email"] = email.toStdString();
    const QString token = m_sessionToken;
    m_sessionToken.clear();   // a sign-up is nobody's
    try {
        request(Verb::Post, QStringLiteral("users"), {}, &body);
    } catch (...) {
        m_sessionToken = token;
        throw;
    }
    m_sessionToken = token;
    return true;
}

void TSyncDataModule::Logout()
{
    // Without a session there is nothing to end on the server, so no request is made.
    if (m_sessionToken.isEmpty())
        return;
    // The request needs the token in its header, so the local session is cleared only afterwards.
    // Errors are swallowed so that logging out also works offline.
    try {   // ends the session on the server too; the local end is what counts
        request(Verb::Post, QStringLiteral("logout"));
    } catch (const std::exception &) {
    }
    m_sessionToken.clear();
    m_userObjectId.clear();
    UserInfo = TUserInfo();
}

// Success has no return value; a refusal or an unknown outcome comes as an exception.
void TSyncDataModule::RestorePass(const QString &email)
{
    json body = json::object();
    body["email"] = email.toStdString();
    request(Verb::Post, QStringLiteral("requestPasswordReset"), {}, &body);
}

void TSyncDataModule::SendUsageStat()
{
    // An empty object is still a body: the request carries {}.
    const json body = json::object();
    request(Verb::Post, QStringLiteral("events/AppOpened"), {}, &body);
}

// Returns one member without outer braces, for the caller to put inside a filter: "12;15" gives
// "partnerCod":{"$in":["12","15"]}.
QString TSyncDataModule::CreatePartnerFilter(const QString &codes)
{
    QStringList items;
    for (const QString &c : splitCodes(codes))
        items << jsonText(c);
    return QStringLiteral("\"partnerCod\":{\"$in\":[") + items.join(u',') + QStringLiteral("]}");
}

// "ALL" is put in front, so records addressed to every user match as well: "7" gives
// "userCod":{"$in":["ALL","7"]}.
QString TSyncDataModule::CreateUserCodFilter(const QString &codes)
{
    QStringList items{QStringLiteral("\"ALL\"")};
    for (const QString &c : splitCodes(codes))
        items << jsonText(c);
    return QStringLiteral("\"userCod\":{\"$in\":[") + items.join(u',') + QStringLiteral("]}");
}

// Reads what one partner's till should see: records of that partner for the given users or for
// "ALL". An empty partner code returns false without a request.
template <class R>
bool TSyncDataModule::serviceRead(const char *className, const QString &partnerCod, const QString &userCods,
                                  const CloudJson::Table<R> &table, std::vector<R> &list)
{
    if (partnerCod.isEmpty())
        return false;
    const QString where = QStringLiteral("{\"partnerCod\":") + jsonText(partnerCod) + u',' +
                          CreateUserCodFilter(userCods) + QStringLiteral(" }");
    const json found = query(QString::fromLatin1(className),
                             {{QStringLiteral("where"), where}, {QStringLiteral("limit"), QStringLiteral("1000")}});
    // Collected apart and moved over at the end, so a record that fails to convert leaves the
    // caller's list as it was.
    std::vector<R> read;
    for (const json &o : found) {
        R r;
        CloudJson::FromJSON(o, r, table);
        read.push_back(std::move(r));
    }
    list = std::move(read);
    return true;
}

// Reads the records of several partners whatever their user code. Empty partnerCods drops the
// filter, so the records of all partners are read, still at most 1000.
template <class R>
bool TSyncDataModule::partnerRead(const char *className, const QString &partnerCods, const char *order,
                                  const CloudJson::Table<R> &table, std::vector<R> &list)
{
    QList<QPair<QString, QString>> params;
    if (!partnerCods.isEmpty())
        params << qMakePair(QStringLiteral("where"), u'{' + CreatePartnerFilter(partnerCods) + QStringLiteral(" }"));
    // A leading minus in the key, as in "-messageDate", asks Parse for descending order; null
    // sends no order at all.
    if (order)
        params << qMakePair(QStringLiteral("order"), QString::fromLatin1(order));
    params << qMakePair(QStringLiteral("limit"), QStringLiteral("1000"));
    const json found = query(QString::fromLatin1(className), params);
    std::vector<R> read;
    for (const json &o : found) {
        R r;
        CloudJson::FromJSON(o, r, table);
        read.push_back(std::move(r));
    }
    list = std::move(read);
    return true;
}

// The forms that take user codes read through serviceRead, with the partner code required.
bool TSyncDataModule::GetNewCloudMessages(const QString &p, const QString &u, std::vector<TCloudMessage> &list)
{
    return serviceRead("Messages", p, u, CloudTables::Message(), list);
}
bool TSyncDataModule::GetCloudActions(const QString &p, const QString &u, std::vector<TCloudAction> &list)
{
    return serviceRead("Actions", p, u, CloudTables::Action(), list);
}
bool TSyncDataModule::GetCloudRestrictDateList(const QString &p, const QString &u,
                                               std::vector<TCloudSaleRestrictDate> &list)
{
    return serviceRead("SaleRestrictDates", p, u, CloudTables::SaleRestrictDate(), list);
}
bool TSyncDataModule::GetCloudWhiteFSRARIDList(const QString &p, const QString &u, std::vector<TCloudWhiteFSRARID> &list)
{
    // Reading, creating, updating and deleting must all use this same spelling, or they would
    // address different classes on the server.
    return serviceRead("WhiteFSRRAID", p, u, CloudTables::WhiteFSRARID(), list);
}
bool TSyncDataModule::GetPartnerOptionsList(const QString &p, const QString &u, std::vector<TPartnerOptions> &list)
{
    return serviceRead("PartnerOptions", p, u, CloudTables::PartnerOptions(), list);
}
// The forms without user codes read through partnerRead: an empty code means all partners here,
// where the form above returns false.
bool TSyncDataModule::GetNewCloudMessages(const QString &p, std::vector<TCloudMessage> &list)
{
    return partnerRead("Messages", p, "-messageDate", CloudTables::Message(), list);
}
bool TSyncDataModule::GetCloudActions(const QString &p, std::vector<TCloudAction> &list)
{
    return partnerRead("Actions", p, nullptr, CloudTables::Action(), list);
}
bool TSyncDataModule::GetCloudRestrictDateList(const QString &p, std::vector<TCloudSaleRestrictDate> &list)
{
    return partnerRead("SaleRestrictDates", p, "-fromDate", CloudTables::SaleRestrictDate(), list);
}
bool TSyncDataModule::GetCloudWhiteFSRARIDList(const QString &p, std::vector<TCloudWhiteFSRARID> &list)
{
    return partnerRead("WhiteFSRRAID", p, nullptr, CloudTables::WhiteFSRARID(), list);
}
bool TSyncDataModule::GetPartnerOptionsList(const QString &p, std::vector<TPartnerOptions> &list)
{
    return partnerRead("PartnerOptions", p, nullptr, CloudTables::PartnerOptions(), list);
}

// The pointer to a member tells which field holds the id, because the record types name it
// differently. After success the new id is in the record itself.
template <class R>
bool TSyncDataModule::create(const char *className, R &record, QString R::*id, const CloudJson::Table<R> &table)
{
    return createObject(className, CloudJson::ToJSON(record, table), record.*id);
}

template <class R>
bool TSyncDataModule::update(const char *className, const R &record, QString R::*id, const CloudJson::Table<R> &table)
{
    return updateObject(className, CloudJson::ToJSON(record, table), record.*id);
}

// Adds a new record in every case: an id already in the record is left out of the body, and the
// variable is overwritten with the server's.
bool TSyncDataModule::createObject(const char *className, const json &record, QString &id)
{
    const json body = writeBody(record);
    const json reply = request(Verb::Post, QStringLiteral("classes/") + QString::fromLatin1(className), {}, &body);
    const auto it = reply.find("objectId");
    // The record may exist on the server by now, so this counts as an unknown outcome and not as a
    // refusal.
    if (it == reply.end() || !it->is_string())
        throw TCloudUnknownError(unknownText());
    id = QString::fromStdString(it->get<std::string>());
    return true;
}

bool TSyncDataModule::updateObject(const char *className, const json &record, const QString &id)
{
    // With an empty id the address would name the whole class instead of one record.
    if (id.isEmpty())
        throw TCloudError(QStringLiteral("Запись облака без идентификатора"), 0, 0);
    // Members without a value are left out, and Parse keeps the stored value of a member that is
    // not sent. An update therefore cannot clear a date.
    const json body = writeBody(record);
    request(Verb::Put, QStringLiteral("classes/") + QString::fromLatin1(className) + u'/' + id, {}, &body);
    return true;
}

// Does not ask for the notFound flag, so deleting a record that is already gone throws
// TCloudError.
bool TSyncDataModule::remove(const char *className, const QString &objectId)
{
    if (objectId.isEmpty())
        throw TCloudError(QStringLiteral("Запись облака без идентификатора"), 0, 0);
    request(Verb::Delete, QStringLiteral("classes/") + QString::fromLatin1(className) + u'/' + objectId);
    return true;
}

bool TSyncDataModule::CreateCloudMessage(TCloudMessage &r)
{
    return create("Messages", r, &TCloudMessage::fobjectId, CloudTables::Message());
}
bool TSyncDataModule::CreateCloudAction(TCloudAction &r)
{
    return create("Actions", r, &TCloudAction::fobjectId, CloudTables::Action());
}
bool TSyncDataModule::CreateCloudSaleRestrictDate(TCloudSaleRestrictDate &r)
{
    return create("SaleRestrictDates", r, &TCloudSaleRestrictDate::fobjectId, CloudTables::SaleRestrictDate());
}
bool TSyncDataModule::CreateCloudWhiteFSRARID(TCloudWhiteFSRARID &r)
{
    return create("WhiteFSRRAID", r, &TCloudWhiteFSRARID::fobjectId, CloudTables::WhiteFSRARID());
}
bool TSyncDataModule::CreatePartnerOptions(TPartnerOptions &r)
{
    return create("PartnerOptions", r, &TPartnerOptions::fobjectId, CloudTables::PartnerOptions());
}
// Product records keep their id in objectId, not in fobjectId as the records above do.
bool TSyncDataModule::CreateCloudProductInfo(TCloudProductInfo &r)
{
    return create("Products", r, &TCloudProductInfo::objectId, CloudTables::CloudProductInfo());
}
bool TSyncDataModule::UpdateCloudMessage(const TCloudMessage &r)
{
    return update("Messages", r, &TCloudMessage::fobjectId, CloudTables::Message());
}
bool TSyncDataModule::UpdateCloudAction(const TCloudAction &r)
{
    return update("Actions", r, &TCloudAction::fobjectId, CloudTables::Action());
}
bool TSyncDataModule::UpdateCloudSaleRestrictDate(const TCloudSaleRestrictDate &r)
{
    return update("SaleRestrictDates", r, &TCloudSaleRestrictDate::fobjectId, CloudTables::SaleRestrictDate());
}
bool TSyncDataModule::UpdateCloudWhiteFSRARID(const TCloudWhiteFSRARID &r)
{
    return update("WhiteFSRRAID", r, &TCloudWhiteFSRARID::fobjectId, CloudTables::WhiteFSRARID());
}
bool TSyncDataModule::UpdatePartnerOptions(const TPartnerOptions &r)
{
    return update("PartnerOptions", r, &TPartnerOptions::fobjectId, CloudTables::PartnerOptions());
}
bool TSyncDataModule::UpdateCloudProductInfo(const TCloudProductInfo &r)
{
    return update("Products", r, &TCloudProductInfo::objectId, CloudTables::CloudProductInfo());
}
bool TSyncDataModule::DeleteCloudMessage(const TCloudMessage &r)
{
    return remove("Messages", r.fobjectId);
}
bool TSyncDataModule::DeleteCloudAction(const TCloudAction &r)
{
    return remove("Actions", r.fobjectId);
}
bool TSyncDataModule::DeleteCloudSaleRestrictDate(const TCloudSaleRestrictDate &r)
{
    return remove("SaleRestrictDates", r.fobjectId);
}
bool TSyncDataModule::DeleteCloudWhiteFSRARID(const TCloudWhiteFSRARID &r)
{
    return remove("WhiteFSRRAID", r.fobjectId);
}
bool TSyncDataModule::DeletePartnerOptions(const TPartnerOptions &r)
{
    return remove("PartnerOptions", r.fobjectId);
}

// Spreads one record over its additional product kinds. With id "abc" and extProductVCode
// "200,211" the list gets the record itself, then copies for kind 200 with id "abc_200" and for
// kind 211 with id "abc_211". The made-up ids keep the copies distinct and do not exist on the
// server.
bool TSyncDataModule::GetAlcoMRCInfoList(std::vector<TAlcoMRCInfo> &list)
{
    const json found = query(QStringLiteral("AlcoMRC"), {{QStringLiteral("limit"), QStringLiteral("1000")}});
    std::vector<TAlcoMRCInfo> read;
    for (const json &o : found) {
        TAlcoMRCInfo r;
        CloudJson::FromJSON(o, r, CloudTables::AlcoMRC());
        read.push_back(r);
        // Splitting an empty text would still give one empty kind, and so a needless copy.
        if (r.extProductVCode.trimmed().isEmpty())
            continue;
        for (const QString &kind : r.extProductVCode.split(u',')) {
            TAlcoMRCInfo copy = r;
            copy.ProductVCode = kind;
            copy.objectId = r.objectId + u'_' + kind;
            read.push_back(copy);
        }
    }
    list = std::move(read);
    return true;
}

void TSyncDataModule::requireLogin() const
{
    if (!isLoggedIn())
        throw TCloudError(QStringLiteral("Не выполнен вход в облако"), 0, 0);
}

// Parse gives access only to those listed in the ACL. With the user's id as its sole entry, other
// users can neither read nor change the record.
json TSyncDataModule::userACL() const
{
    json acl = json::object();
    acl[m_userObjectId.toStdString()] = {{"read", true}, {"write", true}};
    return acl;
}

// Stamps the owner and the current time, then posts. Login is checked first, so a failed check
// leaves info unchanged.
bool TSyncDataModule::CreateProductInfo(TProductInfo &info)
{
    requireLogin();
    info.fUserID = m_userObjectId;
    info.fUpdateDate = DateTimeUtils::Now();
    PostProductInfo(info);
    return true;
}

// Posts the record with the owner and date it already has. It does not use createObject because
// the access rights have to be added to the body.
void TSyncDataModule::PostProductInfo(TProductInfo &info)
{
    requireLogin();
    json body = writeBody(CloudJson::ToJSON(info, CloudTables::ProductInfo()));
    body["ACL"] = userACL();
    const json reply = request(Verb::Post, QStringLiteral("classes/UserProducts"), {}, &body);
    const auto it = reply.find("objectId");
    if (it == reply.end() || !it->is_string())
        throw TCloudUnknownError(unknownText());
    info.fObjectId = QString::fromStdString(it->get<std::string>());
}

// Keeps the update date found in the record, while UpdateProductInfo sets it to the present
// moment.
void TSyncDataModule::PutProductInfo(const TProductInfo &info)
{
    update("UserProducts", info, &TProductInfo::fObjectId, CloudTables::ProductInfo());
}

// False means an empty id or a record the server does not have; other failures throw. In each of
// these cases info keeps what it held.
bool TSyncDataModule::GetProductInfo(const QString &objectId, std::unique_ptr<TProductInfo> &info)
{
    if (objectId.isEmpty())
        return false;
    bool notFound = false;
    const json reply = request(Verb::Get, QStringLiteral("classes/UserProducts/") + objectId, {}, nullptr, &notFound);
    if (notFound)
        return false;
    auto read = std::make_unique<TProductInfo>();
    CloudJson::FromJSON(reply, *read, CloudTables::ProductInfo());
    info = std::move(read);
    return true;
}

bool TSyncDataModule::UpdateProductInfo(TProductInfo &info)
{
    info.fUpdateDate = DateTimeUtils::Now();
    return update("UserProducts", info, &TProductInfo::fObjectId, CloudTables::ProductInfo());
}

// Only flags the record and updates it, so it stays on the server and can still be read with
// fDeleted set. DeleteUserProduct removes it for good.
bool TSyncDataModule::DeleteProductInfo(TProductInfo &info)
{
    info.fDeleted = true;
    return UpdateProductInfo(info);
}

// Gives one page of raw records. A caller reads on with skip 0, 1000, 2000 and so on until a page
// holds fewer than 1000.
json TSyncDataModule::QueryUserProducts(const QString &where, int skip)
{
    QList<QPair<QString, QString>> params;
    if (!where.isEmpty())
        params << qMakePair(QStringLiteral("where"), where);
    params << qMakePair(QStringLiteral("limit"), QStringLiteral("1000"));
    if (skip > 0)
        params << qMakePair(QStringLiteral("skip"), QString::number(skip));
    return query(QStringLiteral("UserProducts"), params);
}

void TSyncDataModule::DeleteUserProduct(const QString &objectId)
{
    remove("UserProducts", objectId);
}

bool TSyncDataModule::GetCloudProductInfo(const QString &barcode, TCloudProductInfo &info)
{
    json where = json::object();
    where["barcode"] = barcode.toStdString();
    const json found = query(QStringLiteral("Products"), {{QStringLiteral("where"), compact(where)}});
    if (found.empty())
        return false;
    // Of several records with this barcode the first one returned is used.
    TCloudProductInfo read;
    CloudJson::FromJSON(found.front(), read, CloudTables::CloudProductInfo());
    info = read;
    return true;
}

// False means that the reply had no params object; network and server errors still throw.
bool TSyncDataModule::GetServerParams(json &params)
{
    const json reply = request(Verb::Get, QStringLiteral("config"));
    const auto it = reply.find("params");
    if (it == reply.end() || !it->is_object())
        return false;
    params = *it;
    return true;
}

bool TSyncDataModule::GetServerParam(const QString &name, QDateTime &value)
{
    json params;
    if (!GetServerParams(params))
        return false;
    const auto it = params.find(name.toStdString());
    if (it == params.end())
        return false;
    // The parser gives local time, so the value is turned back to UTC before it is returned. A
    // missing parameter or an unreadable date leaves value alone.
    const QDateTime local = CloudJson::ParseDateToLocal(*it);
    if (!local.isValid())
        return false;
    value = local.toUTC();
    return true;
}

// Adds to the list by object id: a record already there is replaced, one missing from the array
// stays. Records without an id are skipped, having no key. Pages can thus be merged one after
// another.
void TSyncDataModule::JSONArrayToParseProductList(const json &array, TProductInfoList &list)
{
    if (!array.is_array())
        throw TCloudUnknownError(unknownText());
    for (const json &o : array) {
        auto info = std::make_unique<TProductInfo>();
        CloudJson::FromJSON(o, *info, CloudTables::ProductInfo());
        if (info->fObjectId.isEmpty())
            continue;
        const QString id = info->fObjectId;
        list[id] = std::move(info);
    }
}

// Looks for the partner's own record, then for the one with an empty PartnerCod as the general
// fallback.
bool TSyncDataModule::GetPartnerInfo(const QString &partnerCod, TPartnerInfo &info)
{
    const auto ask = [&](const QString &code) {
        json where = json::object();
        where["PartnerCod"] = code.toStdString();
        const json found = query(QStringLiteral("Partners"), {{QStringLiteral("where"), compact(where)}});
        if (found.empty())
            return false;
        TPartnerInfo read;
        CloudJson::FromJSON(found.front(), read, CloudTables::PartnerInfo());
        read.fSuperPass = info.fSuperPass;   // never taken from the cloud
        info = read;
        return true;
    };
    if (ask(partnerCod))
        return true;
    // An empty code has already been asked for at this point, so it is not asked a second time.
    return !partnerCod.isEmpty() && ask(QString());
}

// Creates the till's record on the first report and updates it afterwards. The new id goes back in
// info, and the caller must store it for the next report.
bool TSyncDataModule::SendMonitoring(TMonitorInfo &info)
{
    json record = CloudJson::ToJSON(info, CloudTables::Monitor());
    if (info.ffrSerialNumber2.isEmpty())
        record.erase("frSerialNumber2");   // no second register
    if (info.fobjectId.isEmpty())
        return createObject("Monitor", record, info.fobjectId);
    return updateObject("Monitor", record, info.fobjectId);
}
