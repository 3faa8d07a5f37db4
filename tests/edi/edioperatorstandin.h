#pragma once

#include "kit/httpstandin.h"
#include "kit/httpstandincerts.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QUrl>

#include <functional>
#include <mutex>
#include <optional>

// A Platforma-like operator over HTTPS on 127.0.0.1, below "/api", that
// checks what an honest operator checks: a login assertion that encloses the
// posted stamp, a known token on every other request, and detached
// signatures over exactly the bytes it served. Documents, titles and uploaded
// UPDs live in `contents`; `fault` can replace any answer (a refusal, a 5xx,
// a drop, a cut, a delay) before the operator acts on it.
class EdiOperatorStandIn {
public:
    enum class Login { SignedStamp, Certificate };

    EdiOperatorStandIn(QByteArray signerPem, QByteArray documents, Login login)
        : signerPem(std::move(signerPem)), docs("/api/" + documents), login(login)
    {
        if (login == Login::SignedStamp)
            http.on("POST", "/api/security/public/api/v3/oauth/token",
                    [this](const kit::HttpRecord &r) { return stampLogin(r); });
        else
            http.on("POST", "/api/CertificateLogin", [this](const kit::HttpRecord &r) { return certificateLogin(r); });
        http.onPrefix("GET", docs + "/", [this](const kit::HttpRecord &r) { return afterActing(r); });
        http.onPrefix("PUT", docs + "/", [this](const kit::HttpRecord &r) { return afterActing(r); });
        http.on("POST", docs, [this](const kit::HttpRecord &r) { return afterActing(r); });
    }

    QString apiUrl() const { return http.baseUrl() + QStringLiteral("/api"); }

    // Answers a route of the test's own (lists, look-ups), behind the token
    // check and the fault hook.
    void on(const QByteArray &method, const QByteArray &resource, std::function<kit::HttpReply(const kit::HttpRecord &)> h)
    {
        http.on(method, "/api/" + resource, [this, h](const kit::HttpRecord &r) {
            if (auto refused = gate(r))
                return *refused;
            return h(r);
        });
    }
    void on(const QByteArray &method, const QByteArray &resource, const kit::HttpReply &reply)
    {
        on(method, resource, [reply](const kit::HttpRecord &) { return reply; });
    }

    QList<kit::HttpRecord> requests() const { return http.requests(); }
    QList<kit::HttpRecord> requestsTo(const QByteArray &method, const QByteArray &resource) const
    {
        QList<kit::HttpRecord> out;
        for (const kit::HttpRecord &r : http.requests())
            if (r.method == method && r.path == "/api/" + resource)
                out << r;
        return out;
    }
    // "METHOD path" of every request, in order, without the "/api/" prefix.
    QStringList trail() const
    {
        QStringList out;
        for (const kit::HttpRecord &r : http.requests())
            out << QString::fromUtf8(r.method + ' ' + r.path.mid(5));
        return out;
    }

    void put(const QByteArray &id, const QByteArray &bytes)
    {
        std::lock_guard lock(mutex);
        contents[id] = bytes;
    }
    QList<QByteArray> verifiedSignatures() const
    {
        std::lock_guard lock(mutex);
        return verified;
    }
    QList<QByteArray> badSignatures() const
    {
        std::lock_guard lock(mutex);
        return bad;
    }
    QList<QByteArray> stamps() const
    {
        std::lock_guard lock(mutex);
        return enclosedStamps;
    }
    // The titles made for a flow, in order: id, kind ("acceptance", ...) and
    // whether a signature over them verified.
    struct Title {
        QByteArray id, kind;
        bool isSigned = false;
    };
    QList<Title> titlesOf(const QByteArray &flow) const
    {
        std::lock_guard lock(mutex);
        QList<Title> out;
        for (const auto &[id, t] : titles.asKeyValueRange())
            if (t.first == flow)
                out << Title{id, t.second, verified.contains(id)};
        return out;
    }
    QByteArray lastToken() const
    {
        std::lock_guard lock(mutex);
        return tokens.isEmpty() ? QByteArray() : tokens.last();
    }

    kit::HttpStandIn http{kit::HttpStandIn::Tls::SelfSigned};
    // Asked first for every request; an answer replaces the operator's.
    std::function<std::optional<kit::HttpReply>(const kit::HttpRecord &)> fault;
    // Asked after the operator acted on a document request: true drops the
    // answer on the way back, so the client cannot tell it was done.
    std::function<bool(const kit::HttpRecord &)> loseAnswer;
    // Serves an uploaded UPD changed (a wrong operator, or a man in the middle).
    bool alterUploads = false;
    QByteArray integratorId;   // the Integrator-Id a certificate login must carry
    QByteArray certificate;    // the certificate container it must post

private:
    static kit::HttpReply json(const nlohmann::ordered_json &j, int status = 200)
    {
        return kit::HttpReply(status, QByteArray::fromStdString(j.dump()), "application/json");
    }

    std::optional<kit::HttpReply> gate(const kit::HttpRecord &r)
    {
        if (fault)
            if (auto f = fault(r))
                return f;
        const QByteArray auth = r.header("Authorization");
        std::lock_guard lock(mutex);
        const QByteArray presented = login == Login::SignedStamp ? (auth.startsWith("Bearer ") ? auth.mid(7) : "")
                                                                 : auth;
        if (presented.isEmpty() || !tokens.contains(presented))
            return json({{"error", "unauthorized"}}, 401);
        return std::nullopt;
    }

    kit::HttpReply issue()
    {
        std::lock_guard lock(mutex);
        tokens << "tok-" + QByteArray::number(tokens.size() + 1);
        return json({{"access_token", tokens.last().toStdString()}});
    }

    kit::HttpReply stampLogin(const kit::HttpRecord &r)
    {
        if (fault)
            if (auto f = fault(r))
                return *f;
        const QByteArray prefix = "grant_type=signature&signature=";
        if (r.header("Content-Type") != "application/x-www-form-urlencoded" || !r.body.startsWith(prefix))
            return json({{"error", "bad form"}}, 400);
        const QByteArray signature = QByteArray::fromPercentEncoding(r.body.mid(prefix.size()));
        QByteArray enclosed;
        if (!kit::VerifyCmsSignature(signature, signerPem, nullptr, &enclosed))
            return json({{"error", "bad signature"}}, 403);
        {
            std::lock_guard lock(mutex);
            enclosedStamps << enclosed;
        }
        return issue();
    }

    kit::HttpReply certificateLogin(const kit::HttpRecord &r)
    {
        if (fault)
            if (auto f = fault(r))
                return *f;
        if (r.header("Integrator-Id") != integratorId || r.header("Content-Type") != "application/pkcs7-mime"
            || r.body != certificate)
            return kit::HttpReply(403, "Сертификат не принят", "text/plain; charset=utf-8");
        std::lock_guard lock(mutex);
        tokens << "tx-" + QByteArray::number(tokens.size() + 1);
        return json({{"token", tokens.last().toStdString()}});
    }

    kit::HttpReply afterActing(const kit::HttpRecord &r)
    {
        kit::HttpReply reply = documentRoute(r);
        if (loseAnswer && loseAnswer(r))
            reply.dropConnection = true;
        return reply;
    }

    kit::HttpReply documentRoute(const kit::HttpRecord &r)
    {
        if (auto refused = gate(r))
            return *refused;
        std::lock_guard lock(mutex);
        if (r.method == "POST") {
            const QByteArray id = "upd-" + QByteArray::number(++counter);
            contents[id] = alterUploads ? r.body + " " : r.body;
            return json({{"id", id.toStdString()}});
        }
        const QList<QByteArray> parts = r.path.mid(docs.size() + 1).split('/');
        if (parts.size() != 2)
            return kit::HttpReply(404, "нет такого ресурса");
        const QByteArray id = QByteArray::fromPercentEncoding(parts[0]);
        const QByteArray what = parts[1];
        if (r.method == "GET" && what == "content") {
            if (!contents.contains(id))
                return kit::HttpReply(404, "документ не найден");
            return kit::HttpReply(200, contents[id], "application/xml");
        }
        if (r.method == "PUT" && what == "signature") {
            if (!contents.contains(id))
                return kit::HttpReply(404, "документ не найден");
            const QByteArray content = contents[id];
            if (kit::VerifyCmsSignature(r.body.toBase64(), signerPem, &content, nullptr))
                verified << id;
            else
                bad << id;
            return kit::HttpReply(200, "{}", "application/json");
        }
        if (r.method == "PUT") {
            // A title: a new document of ours the client must sign.
            const QByteArray titleId = what + "-" + QByteArray::number(++counter);
            contents[titleId] = "<" + what + " of=\"" + id + "\" n=\"" + QByteArray::number(counter) + "\"/>";
            titles[titleId] = {id, what};
            return json({{"id", titleId.toStdString()}});
        }
        return kit::HttpReply(404, "нет такого ресурса");
    }

    QByteArray signerPem;
    QByteArray docs;
    Login login;
    mutable std::mutex mutex;
    QMap<QByteArray, QByteArray> contents;
    QList<QByteArray> verified, bad, enclosedStamps, tokens;
    QMap<QByteArray, QPair<QByteArray, QByteArray>> titles;   // title id -> flow, kind
    int counter = 0;
};
