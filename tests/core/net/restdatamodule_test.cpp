/*
 * Runs TRestDataModule against small local HTTP servers and compares what it sent and what it made
 * of the reply. A test registers a reply for a method and path, sets up the module, executes, then
 * reads the recorded request from the server and the status, content and JSON from the module.
 * Settings stay in the module between calls, so one object can serve several requests in a row. An
 * error status is an ordinary result, while a failed connection arrives as TNetError.
 */
#include "core/net/neterror.h"
#include "core/net/restdatamodule.h"
#include "kit/httpstandin.h"
#include "kit/httpstandinraw.h"
#include "kit/freeport.h"

#include <gtest/gtest.h>

// No method is set here, so the POST on the wire is the module's default.
TEST(RestDataModule, PresetsGoOnTheWire)
{
    kit::HttpStandIn server;
    server.on("POST", "/api/request", kit::HttpReply{200, R"({"ok":true})", "application/json"});
    TRestDataModule rest;
    // Both sides bring a slash, and the join has to leave one: /api/ and /request give
    // /api/request.
    rest.SetBaseURL(server.baseUrl() + "/api/");
    rest.SetResource(QStringLiteral("/request"));
    nlohmann::ordered_json body;
    // ordered_json keeps insertion order, so zeta stays before alpha in the body; a sorted object
    // would break the exact byte comparison below.
    body["zeta"] = 1;
    body["alpha"] = "Пиво";
    rest.SetBody(body);
    rest.Execute();

    const kit::HttpRecord r = server.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/request");
    EXPECT_EQ(r.header("Accept"), "application/json");
    EXPECT_EQ(r.header("Accept-Charset"), "utf-8, *;q=0.8");
    EXPECT_EQ(r.header("Accept-Encoding"), "utf-8");
    EXPECT_EQ(r.header("User-Agent"), "Mirvalt RESTClient/1.0");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.body, QStringLiteral(R"({"zeta":1,"alpha":"Пиво"})").toUtf8());

    EXPECT_EQ(rest.StatusCode(), 200);
    EXPECT_TRUE(rest.isSuccess());
    ASSERT_NE(rest.JSONValue(), nullptr);
    EXPECT_EQ((*rest.JSONValue())["ok"], true);
}

TEST(RestDataModule, ParametersBuildTheAddressAndHeaders)
{
    kit::HttpStandIn server;
    // The route is written decoded, while the address carries ab%20c for the same segment.
    server.on("GET", "/v1/docs/ab c", kit::HttpReply{200, "[]", "application/json"});
    TRestDataModule rest;
    rest.SetBaseURL(server.baseUrl() + "/v1");
    rest.SetResource(QStringLiteral("docs/{id}"));
    rest.SetMethod(TRESTRequestMethod::rmGET);
    rest.AddParameter(QStringLiteral("id"), QStringLiteral("ab c"), TRESTRequestParameterKind::pkURLSEGMENT);
    // With no kind given the parameter goes to the query. The ampersand is data and has to become
    // %26, otherwise the server would see the value end after its first letter.
    rest.AddParameter(QStringLiteral("name"), QStringLiteral("а&б"));
    rest.AddParameter(QStringLiteral("from"), QStringLiteral("01.02.2024"), TRESTRequestParameterKind::pkQUERY, false);
    rest.AddParameter(QStringLiteral("Authorization"), QStringLiteral("Bearer old"),
                      TRESTRequestParameterKind::pkHTTPHEADER);
    // Same name replaces; a line break cannot start a header of its own.
    rest.AddParameter(QStringLiteral("authorization"), QStringLiteral("Bearer new\r\nX-Evil: 1"),
                      TRESTRequestParameterKind::pkHTTPHEADER);

    EXPECT_EQ(rest.FullRequestURL(),
              server.baseUrl() + "/v1/docs/ab%20c?name=%D0%B0%26%D0%B1&from=01.02.2024");
    rest.Execute();
    const kit::HttpRecord r = server.lastRequest();
    EXPECT_EQ(r.queryValue("name"), QStringLiteral("а&б").toUtf8());
    EXPECT_EQ(r.queryValue("from"), "01.02.2024");
    EXPECT_EQ(r.headerCount("Authorization"), 1);
    EXPECT_EQ(r.header("Authorization"), "Bearer newX-Evil: 1");
    EXPECT_EQ(r.headerCount("X-Evil"), 0);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.headerCount("Content-Type"), 0);

    // With no parameters and no resource the address is the base alone, with no slash or question
    // mark left at its end.
    rest.ClearParameters();
    rest.SetResource(QString());
    EXPECT_EQ(rest.FullRequestURL(), server.baseUrl() + "/v1");
}

// Read off the wire: HttpStandIn's server reads no body of a GET.
TEST(RestDataModule, AGetOrDeleteCarriesABodyOnlyWhenOneIsSet)
{
    kit::RawHttpStandIn server(kit::HttpReply{200, "{}", "application/json"});
    TRestDataModule rest;
    rest.SetBaseURL(server.baseUrl() + "/v1/licenses");
    for (const TRESTRequestMethod method : {TRESTRequestMethod::rmGET, TRESTRequestMethod::rmDELETE}) {
        const QByteArray verb = method == TRESTRequestMethod::rmGET ? "GET" : "DELETE";
        SCOPED_TRACE(verb.toStdString());
        rest.SetMethod(method);
        rest.SetBody(nlohmann::ordered_json{{"status", "ACTIVE,EXPIRED"}});
        rest.Execute();
        // last() needs a non-empty list, so an empty one ends the test here.
        ASSERT_FALSE(server.requests().isEmpty());
        kit::HttpRecord r = server.requests().last();
        EXPECT_EQ(r.method, verb);
        EXPECT_EQ(r.body, R"({"status":"ACTIVE,EXPIRED"})");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_TRUE(rest.isSuccess());
        // Without one: no body and no type, as before.
        rest.ClearBody();
        rest.Execute();
        r = server.requests().last();
        // The list grows over both passes, two requests each: GET ends at 2 and DELETE at 4. The
        // size also shows that r is the new request and not the one with a body.
        ASSERT_EQ(server.requests().size(), method == TRESTRequestMethod::rmGET ? 2 : 4);
        EXPECT_EQ(r.method, verb);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.headerCount("Content-Type"), 0);
        EXPECT_EQ(r.headerCount("Content-Length"), 0);
    }
}

TEST(RestDataModule, ErrorStatusDoesNotRaise)
{
    kit::HttpStandIn server;
    server.on("PUT", "/devices", kit::HttpReply{500, R"({"error":"нет устройства"})", "application/json"});
    server.on("DELETE", "/devices", kit::HttpReply{401, "не JSON", "text/plain"});
    TRestDataModule rest;
    rest.SetBaseURL(server.baseUrl());
    rest.SetResource(QStringLiteral("devices"));
    rest.SetMethod(TRESTRequestMethod::rmPUT);
    rest.Execute();
    EXPECT_EQ(rest.StatusCode(), 500);
    EXPECT_FALSE(rest.isSuccess());
    EXPECT_EQ(rest.StatusText(), QStringLiteral("Internal Server Error"));
    ASSERT_NE(rest.JSONValue(), nullptr);
    EXPECT_EQ((*rest.JSONValue())["error"], "нет устройства");
    // A PUT without a body still states its length as zero.
    EXPECT_EQ(server.lastRequest().header("Content-Length"), "0");

    rest.SetMethod(TRESTRequestMethod::rmDELETE);
    rest.Execute();
    EXPECT_EQ(rest.StatusCode(), 401);
    EXPECT_EQ(rest.Content(), QStringLiteral("не JSON"));
    // Text that does not parse gives a null JSONValue, and the object from the 500 reply before it
    // is not kept.
    EXPECT_EQ(rest.JSONValue(), nullptr);
    EXPECT_EQ(server.lastRequest().method, "DELETE");
}

// BeforeSend tells the caller whether a server can have seen the request: true for a refused
// connection and a failed certificate check, false once a server has taken it.
TEST(RestDataModule, TransportFailureAndUntrustedPeerRaise)
{
    TRestDataModule rest;
    rest.SetBaseURL(QStringLiteral("http://127.0.0.1:%1").arg(kit::freePort()));
    try {
        rest.Execute();
        ADD_FAILURE() << "no error without a server";
    } catch (const TNetError &e) {
        EXPECT_TRUE(e.BeforeSend()) << e.message().toStdString();   // nothing left: a plain refusal
    }
    EXPECT_EQ(rest.StatusCode(), 0);

    // A server that took the request and sent it on to a dead address: it
    // may have acted on it, so the failure is no refusal.
    kit::HttpStandIn first;
    // A 307 makes the client repeat the same POST at the new address, where nothing listens.
    kit::HttpReply onward(307);
    onward.headers << qMakePair(QByteArray("Location"), QStringLiteral("http://127.0.0.1:%1/api").arg(kit::freePort()).toUtf8());
    first.on("POST", "/api", onward);
    rest.SetBaseURL(first.baseUrl() + "/api");
    try {
        rest.Execute();
        ADD_FAILURE() << "no error for a dead redirect";
    } catch (const TNetError &e) {
        EXPECT_FALSE(e.BeforeSend()) << e.message().toStdString();
    }
    // The failure behind the redirect does not lead to a second try at the first server.
    EXPECT_EQ(first.requestCount(), 1);

    kit::HttpStandIn tls(kit::HttpStandIn::Tls::SelfSigned);
    tls.on("POST", "/api", kit::HttpReply{200, "{}"});
    rest.SetBaseURL(tls.baseUrl() + "/api");
    try {
        rest.Execute();
        ADD_FAILURE() << "no error for an untrusted certificate";
    } catch (const TNetError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Сертификат сервера не прошёл проверку")));
        EXPECT_TRUE(e.BeforeSend());
    }
    // The check fails during the TLS handshake, so no HTTP request reaches the handler.
    EXPECT_EQ(tls.requestCount(), 0);
}

TEST(RestDataModule, PlainHttpRequestsCarryRawHeadersAndBody)
{
    kit::HttpStandIn server;
    server.on("POST", "/edi/upload", kit::HttpReply{200, "%PDF", "application/pdf"});
    TRestDataModule rest;
    rest.SetHTTPHeader(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
    rest.SetHTTPHeader(QStringLiteral("Content-encoding"), QStringLiteral("base64"));
    // This call takes a whole address and needs no base or resource. The verb is upper-cased, and
    // the body goes out as given, still in base64.
    rest.ExecuteHTTP("post", server.baseUrl() + "/edi/upload", "UEsDBA==");

    const kit::HttpRecord r = server.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.header("User-Agent"), "Mirvalt URI Client/1.0");
    EXPECT_EQ(r.header("Content-Type"), "text/plain");
    EXPECT_EQ(r.header("Content-encoding"), "base64");
    EXPECT_EQ(r.body, "UEsDBA==");
    EXPECT_EQ(rest.StatusCode(), 200);
    EXPECT_EQ(rest.ResponseContentType(), QStringLiteral("application/pdf"));
    EXPECT_EQ(rest.RawBytes(), "%PDF");
}
