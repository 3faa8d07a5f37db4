/*
 * Answers the program's Parse requests from memory over a local HTTPS server and points the global
 * deployment file and trusted certificate at itself while it exists. Requests reach the private
 * handlers, which work out the user from the session token, take the mutex and then read or change
 * the stored objects. Tests seed and inspect the same objects through the public methods under the
 * same mutex. As the deployment settings are global, two instances alive at once would overwrite
 * each other's.
 */
#pragma once

#include "core/net/curlhandle.h"
#include "core/settings/deployment.h"
#include "kit/httpstandin.h"
#include "kit/tempdir.h"

#include <QFile>
#include <QTimeZone>

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace servicestest {

// The cloud's REST side for the client and sync tests, on kit::HttpStandIn:
// login, and "UserProducts" kept in memory with the few query features the
// program uses (equality, "$gte" on Parse dates, limit, skip, the owner's
// ACL). Points the deployment's [CLOUD] values at itself for its lifetime.
class ParseStandIn {
public:
    using json = nlohmann::ordered_json;

    ParseStandIn() : server(kit::HttpStandIn::Tls::SelfSigned)
    {
        QFile ini(dir.filePath("deployment.ini"));
        ini.open(QIODevice::WriteOnly);
        // ServerURL ends in "/parse", while GS1URL is the bare server address. Requests to the
        // cloud and to the directory therefore land on one server and share one request log.
        ini.write("[CLOUD]\nServerURL=" + baseUrl().toUtf8() +
                  "\nApplicationId=mirvalt-test\nRESTAPIKey=rest-key-0123456789012345678901234567890\nGS1URL=" +
                  server.baseUrl().toUtf8() + "\n");
        ini.close();
        TDeployment::SetFileName(ini.fileName());
        // The server signs its own certificate, so TLS connections would be refused unless the
        // client is told to trust it.
        TCurlHandle::SetTestTrustedCertificate(server.certificatePem());
        server.on("POST", "/parse/login", [this](const kit::HttpRecord &r) { return login(r); });
        server.on("POST", "/parse/logout", kit::HttpReply(200, "{}", "application/json"));
        // The prefix covers both the list and a single object with "/id" behind it. PUT and DELETE
        // are registered with the closing slash because they need an id.
        server.onPrefix("GET", "/parse/classes/UserProducts", [this](const kit::HttpRecord &r) { return get(r); });
        server.onPrefix("POST", "/parse/classes/UserProducts", [this](const kit::HttpRecord &r) { return post(r); });
        server.onPrefix("PUT", "/parse/classes/UserProducts/", [this](const kit::HttpRecord &r) { return put(r); });
        server.onPrefix("DELETE", "/parse/classes/UserProducts/", [this](const kit::HttpRecord &r) { return del(r); });
    }
    ~ParseStandIn()
    {
        TDeployment::SetFileName(QString());
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
    }

    QString baseUrl() const { return server.baseUrl() + "/parse"; }

    static json reply(const QByteArray &body) { return json::parse(body.toStdString()); }
    static kit::HttpReply answer(int status, const json &j)
    {
        return kit::HttpReply(status, QByteArray::fromStdString(j.dump()), "application/json");
    }
    // Always UTC with fixed width, so that comparing two texts gives the same result as comparing
    // the times; matches depends on it. Local 12:00 at UTC+3 becomes "T09:00:00.000Z".
    static QString iso(const QDateTime &local)
    {
        return local.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ");
    }
    static json date(const QDateTime &local) { return {{"__type", "Date"}, {"iso", iso(local).toStdString()}}; }

    // A record of the user's catalogue as another till would have left it.
    std::string add(json object, const std::string &owner = "u1")
    {
        std::lock_guard lock(mutex);
        const std::string id = object.contains("objectId") ? object["objectId"].get<std::string>()
                                                           : "obj" + std::to_string(++nextId);
        object["objectId"] = id;
        object["ACL"] = {{owner, {{"read", true}, {"write", true}}}};
        objects[id] = object;
        return id;
    }
    json object(const std::string &id)
    {
        std::lock_guard lock(mutex);
        // Returns a copy, or null for an unknown id. The count check matters, since operator[] on
        // the map would insert an empty record.
        return objects.count(id) ? objects[id] : json();
    }
    size_t size()
    {
        std::lock_guard lock(mutex);
        return objects.size();
    }
    QList<kit::HttpRecord> requests(const QByteArray &method) const
    {
        QList<kit::HttpRecord> out;
        for (const kit::HttpRecord &r : server.requests())
            if (r.method == method)
                out << r;
        return out;
    }

    kit::TempDir dir;
    // Serves as the user's objectId and as the source of the token: "u1" logs in with "token-u1".
    // Changing it makes tokens given out earlier invalid.
    std::string user = "u1";
    std::string password = "secret";
    // Guards objects and nextId. It is not recursive, so loseCreateAnswer, which runs with it
    // held, must not call add, object or size, or it would deadlock.
    std::mutex mutex;
    std::map<std::string, json> objects;
    int nextId = 0;
    // Asked for each create once it is stored (under the lock): true drops the answer.
    std::function<bool(const json &)> loseCreateAnswer;
    // Last, so it stops before the objects its handlers touch are gone.
    kit::HttpStandIn server;

private:
    // An empty result means a missing or foreign token. readable and post both treat that as
    // nobody.
    std::string ownerOf(const kit::HttpRecord &r)
    {
        return r.header("X-Parse-Session-Token") == "token-" + QByteArray::fromStdString(user) ? user : std::string();
    }
    // Only looks whether the ACL names the user, not at its read and write flags. get, put and del
    // all use it, so a record stored without an ACL is out of reach for each of them.
    bool readable(const json &o, const std::string &who)
    {
        return !who.empty() && o.contains("ACL") && o["ACL"].contains(who);
    }
    kit::HttpReply login(const kit::HttpRecord &r)
    {
        const json body = reply(r.body);
        if (body.value("username", "") != "cashier" || body.value("password", "") != password)
            return answer(404, {{"code", 101}, {"error", "Invalid username/password."}});
        // The two rights differ on purpose in spelling, "true" and "True", to exercise a client
        // that grants only on the exact text.
        return answer(200, {{"objectId", user}, {"sessionToken", "token-" + user}, {"username", "cashier"},
                            {"email", "c@example.org"}, {"PartnerCod", "12"}, {"CanEdit", "true"},
                            {"CanCreate", "True"}});
    }
    // All conditions must hold, so an empty filter matches every record. A record lacking the
    // field fails both kinds of condition. "$gte" includes the limit itself: a record stamped
    // exactly at the given time still matches.
    static bool matches(const json &o, const json &where)
    {
        for (auto it = where.begin(); it != where.end(); ++it) {
            if (it.value().is_object() && it.value().contains("$gte")) {
                if (!o.contains(it.key()))
                    return false;
                const QString have = QString::fromStdString(o[it.key()]["iso"].get<std::string>());
                const QString since = QString::fromStdString(it.value()["$gte"]["iso"].get<std::string>());
                if (have < since)
                    return false;
            } else if (!o.contains(it.key()) || o[it.key()] != it.value()) {
                return false;
            }
        }
        return true;
    }
    kit::HttpReply get(const kit::HttpRecord &r)
    {
        const std::string who = ownerOf(r);
        std::lock_guard lock(mutex);
        // What follows the class name decides: "/obj1" asks for that one object, an empty rest for
        // the list.
        const QByteArray path = r.path.mid(QByteArray("/parse/classes/UserProducts").size());
        if (path.startsWith('/')) {
            const std::string id = path.mid(1).toStdString();
            // Unknown and foreign ids get the same reply. Testing count first also keeps
            // objects[id] from inserting a record.
            if (!objects.count(id) || !readable(objects[id], who))
                return answer(404, {{"code", 101}, {"error", "Object not found."}});
            return answer(200, objects[id]);
        }
        const json where = r.queryValue("where").isEmpty() ? json::object() : reply(r.queryValue("where"));
        // Without a limit 100 records are returned, and a missing skip converts to 0.
        const int limit = r.queryValue("limit").isEmpty() ? 100 : r.queryValue("limit").toInt();
        const int skip = r.queryValue("skip").toInt();
        json results = json::array();
        int seen = 0;
        // Records come in text order of their ids, so "obj10" precedes "obj2". The order is
        // stable, which paging needs. With five matches, skip 2 and limit 2, the first two are
        // passed over, the third and fourth returned and the fifth left out. Records that do not
        // match never count towards skip.
        for (const auto &[id, o] : objects) {
            if (!readable(o, who) || !matches(o, where))
                continue;
            if (seen++ < skip)
                continue;
            if (int(results.size()) < limit)
                results.push_back(o);
        }
        return answer(200, {{"results", results}});
    }
    kit::HttpReply post(const kit::HttpRecord &r)
    {
        if (ownerOf(r).empty())
            return answer(403, {{"code", 119}, {"error", "Permission denied"}});
        json o = reply(r.body);
        std::lock_guard lock(mutex);
        const std::string id = "new" + std::to_string(++nextId);
        // The server's id replaces one sent in the body. The ACL is stored just as the client sent
        // it, and none is added.
        o["objectId"] = id;
        objects[id] = o;
        // Built after the record is stored, so with the connection dropped the client sees a
        // failure although the object exists. An unset loseCreateAnswer drops nothing.
        kit::HttpReply made = answer(201, {{"objectId", id}, {"createdAt", "2024-01-01T00:00:00.000Z"}});
        // Stored, then the answer lost on the way back.
        made.dropConnection = loseCreateAnswer && loseCreateAnswer(o);
        return made;
    }
    kit::HttpReply put(const kit::HttpRecord &r)
    {
        const std::string who = ownerOf(r);
        const std::string id = r.path.mid(QByteArray("/parse/classes/UserProducts/").size()).toStdString();
        std::lock_guard lock(mutex);
        if (!objects.count(id) || !readable(objects[id], who))
            return answer(404, {{"code", 101}, {"error", "Object not found."}});
        const json body = reply(r.body);
        // Merges at the top level: fields absent from the body keep their values, while a nested
        // value such as the ACL is replaced as a whole.
        for (auto it = body.begin(); it != body.end(); ++it)
            objects[id][it.key()] = it.value();
        return answer(200, {{"updatedAt", "2024-01-01T00:00:00.000Z"}});
    }
    kit::HttpReply del(const kit::HttpRecord &r)
    {
        const std::string who = ownerOf(r);
        const std::string id = r.path.mid(QByteArray("/parse/classes/UserProducts/").size()).toStdString();
        std::lock_guard lock(mutex);
        if (!objects.count(id) || !readable(objects[id], who))
            return answer(404, {{"code", 101}, {"error", "Object not found."}});
        // Removes the record for good, so a later read of the id gives 404, unlike a card that is
        // merely marked as deleted through PUT.
        objects.erase(id);
        return answer(200, json::object());
    }
};

} // namespace servicestest
