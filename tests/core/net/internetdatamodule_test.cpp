#include "core/net/internetdatamodule.h"
#include "core/net/neterror.h"
#include "kit/httpstandin.h"
#include "kit/freeport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

// A listener whose accept queue is full, so a further connect hangs until it
// times out.
class FullListener {
public:
    // Nothing ever calls accept, so the connections opened here occupy the queue for the object's
    // whole life and later ones get no answer.
    FullListener()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        // The smallest queue is requested, so that a few connections are enough to fill it.
        listen(m_fd, 0);
        socklen_t len = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        for (int i = 0; i < 3; ++i) {
            const int c = socket(AF_INET, SOCK_STREAM, 0);
            // Non-blocking, because once the queue is full a normal connect would hang this
            // constructor just as it should hang the module under test.
            fcntl(c, F_SETFL, O_NONBLOCK);
            connect(c, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
            // The descriptors are kept open until the destructor; they are what holds the queue
            // full.
            m_fillers.push_back(c);
        }
        // The connects only start above; this gives them time to settle before the module tries
        // its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ~FullListener()
    {
        for (int c : m_fillers)
            close(c);
        close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace

TEST(InternetDataModule, CheckConnection)
{
    kit::HttpStandIn server;
    TInternetDataModule http;
    EXPECT_TRUE(http.CheckConnection(server.host(), server.port()));
    EXPECT_TRUE(http.LastError().isEmpty());

    // A missing host gives a plain false, even with a port that has a listener.
    EXPECT_FALSE(http.CheckConnection(QString(), server.port()));

    // A free port has no listener, so the connection is refused at once. The message must differ
    // from that of a time-out.
    EXPECT_FALSE(http.CheckConnection(QStringLiteral("127.0.0.1"), kit::freePort()));
    EXPECT_TRUE(http.LastError().startsWith(QStringLiteral("Не удалось подключиться к серверу")))
        << http.LastError().toStdString();
}

TEST(InternetDataModule, CheckConnectionTimesOutAfterThreeSeconds)
{
    FullListener listener;
    TInternetDataModule http;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(http.CheckConnection(QStringLiteral("127.0.0.1"), listener.port()));
    // The lower limit shows that the module really waited and was not refused; the upper one
    // leaves a loaded machine room beyond three seconds.
    EXPECT_GE(timer.elapsed(), 2500);
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_TRUE(http.LastError().startsWith(QStringLiteral("Превышено время ожидания")))
        << http.LastError().toStdString();
}

TEST(InternetDataModule, GetReturnsBodyOnlyBelow300AndRecordsStatus)
{
    kit::HttpStandIn server;
    server.on("GET", "/api/info", kit::HttpReply{200, QStringLiteral("Версия УТМ 4.2").toUtf8()});
    server.on("GET", "/empty", kit::HttpReply{200, QByteArray()});
    server.on("GET", "/moved", kit::HttpReply{302, "see", "text/plain"});
    TInternetDataModule http;

    EXPECT_EQ(http.Get(server.baseUrl() + "/api/info"), QStringLiteral("Версия УТМ 4.2"));
    EXPECT_EQ(http.LastStatus(), 200);
    EXPECT_EQ(server.lastRequest().header("User-Agent"), "Mirvalt URI Client/1.0");

    // An empty body and a failed request both return an empty string, so callers have to tell them
    // apart by LastStatus and LastError.
    EXPECT_EQ(http.Get(server.baseUrl() + "/empty"), QString());
    EXPECT_EQ(http.LastStatus(), 200);
    EXPECT_TRUE(http.LastError().isEmpty());

    EXPECT_EQ(http.Get(server.baseUrl() + "/missing"), QString());
    EXPECT_EQ(http.LastStatus(), 404);
    EXPECT_FALSE(http.LastError().isEmpty());

    // The redirect is not followed, and its body "see" is withheld because 302 is not below 300.
    EXPECT_EQ(http.Get(server.baseUrl() + "/moved"), QString());
    EXPECT_EQ(http.LastStatus(), 302);
}

TEST(InternetDataModule, TransportFailuresRaiseFromGetAndDelete)
{
    TInternetDataModule http;
    const QString address = QStringLiteral("http://127.0.0.1:%1/opt/out").arg(kit::freePort());
    // Here no HTTP reply exists at all, so Get throws, whereas a 404 above only gave an empty
    // string.
    EXPECT_THROW(http.Get(address), TNetError);
    // Zero means that no status was received.
    EXPECT_EQ(http.LastStatus(), 0);
    EXPECT_FALSE(http.LastError().isEmpty());
    EXPECT_THROW(http.Delete(address), TNetError);
}

TEST(InternetDataModule, PostSendsExactlyOneXmlFilePart)
{
    kit::HttpStandIn server;
    server.on("POST", "/opt/in/WayBillAct_v4", kit::HttpReply{200, "<A><url>abc</url></A>", "text/xml"});
    TInternetDataModule http;
    // Cyrillic text in the document makes any conversion to another encoding visible in the byte
    // comparison below.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Акт>Подтверждение</Акт>");
    QString response;

    EXPECT_TRUE(http.Post(server.baseUrl() + "/opt/in/WayBillAct_v4", xml, response));
    EXPECT_EQ(response, QStringLiteral("<A><url>abc</url></A>"));

    const kit::HttpRecord r = server.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.header("User-Agent"), "Mirvalt URI Client/1.0");
    // The boundary is generated for each request, so only the start of the header can be compared.
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    // This must be an ASSERT: the lines below read parts[0], which would be out of range if no
    // part had arrived.
    ASSERT_EQ(r.parts.size(), 1);
    EXPECT_EQ(r.parts[0].name, "xml_file");
    EXPECT_EQ(r.parts[0].filename, "TTNAct1.xml");
    EXPECT_EQ(r.parts[0].contentType, "application/xml");
    EXPECT_EQ(r.parts[0].content, xml.toUtf8());
}

TEST(InternetDataModule, PostFailuresGiveFalseWithText)
{
    kit::HttpStandIn server;
    server.on("POST", "/opt/in/TTNAct", kit::HttpReply{500, "<error>Документ не принят</error>", "text/xml"});
    TInternetDataModule http;
    QString response;

    // The result is false because of the status, but the server's explanation still reaches the
    // caller through the response argument.
    EXPECT_FALSE(http.Post(server.baseUrl() + "/opt/in/TTNAct", "<a/>", response));
    EXPECT_EQ(response, QStringLiteral("<error>Документ не принят</error>"));
    EXPECT_EQ(http.LastStatus(), 500);

    // No peer at all: no raise, the error's text in the response.
    EXPECT_FALSE(http.Post(QStringLiteral("http://127.0.0.1:%1/opt/in/TTNAct").arg(kit::freePort()), "<a/>", response));
    EXPECT_TRUE(response.startsWith(QStringLiteral("Не удалось подключиться к серверу"))) << response.toStdString();
}

TEST(InternetDataModule, DeleteReturnsBodyWhateverTheStatus)
{
    kit::HttpStandIn server;
    server.on("DELETE", "/opt/out/ReplyNATTN/17", kit::HttpReply{200, "удалено"});
    server.on("DELETE", "/opt/out/ReplyNATTN/18", kit::HttpReply{404, "нет такого"});
    TInternetDataModule http;
    EXPECT_EQ(http.Delete(server.baseUrl() + "/opt/out/ReplyNATTN/17"), QStringLiteral("удалено"));
    EXPECT_EQ(server.lastRequest().method, "DELETE");
    // Unlike Get, Delete hands back the body of a 404, so success has to be judged by LastStatus.
    EXPECT_EQ(http.Delete(server.baseUrl() + "/opt/out/ReplyNATTN/18"), QStringLiteral("нет такого"));
    EXPECT_EQ(http.LastStatus(), 404);
}

TEST(InternetDataModule, UntrustedCertificateIsRefused)
{
    kit::HttpStandIn server(kit::HttpStandIn::Tls::SelfSigned);
    server.on("GET", "/info", kit::HttpReply{200, "secret"});

    // The stand-in does serve when its certificate is trusted...
    CURL *curl = curl_easy_init();
    const QByteArray url = (server.baseUrl() + "/info").toUtf8();
    QByteArray pem = server.certificatePem();
    // CURL_BLOB_COPY makes curl take its own copy of the certificate, so the handle does not
    // depend on the local buffer.
    curl_blob blob{pem.data(), size_t(pem.size()), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // Returning the full size tells curl that the body was consumed; any other value would abort
    // the transfer. The plus sign turns the lambda into a plain function pointer, which a variadic
    // call needs.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char *, size_t s, size_t n, void *) { return s * n; });
    // Without this check, a server that was simply broken could make the refusals below look
    // right.
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_easy_cleanup(curl);

    // ...and the module, which trusts only the system's authorities, refuses it.
    TInternetDataModule http;
    try {
        http.Get(server.baseUrl() + "/info");
        // ADD_FAILURE does not leave the test, so Post is still checked when Get wrongly succeeds.
        ADD_FAILURE() << "no error for an untrusted certificate";
    } catch (const TNetError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Сертификат сервера не прошёл проверку")))
            << e.message().toStdString();
    }
    QString response;
    // The server only has a GET reply for this path, which does not matter: the certificate is
    // rejected before any request is sent.
    EXPECT_FALSE(http.Post(server.baseUrl() + "/info", "<a/>", response));
    EXPECT_TRUE(response.startsWith(QStringLiteral("Сертификат сервера не прошёл проверку")));
}

TEST(InternetDataModule, IsNotConnectedToInternetOnThisPlatform)
{
    // The expected answer is a fixed false, even though other tests here connect successfully, so
    // it says nothing about the actual network.
    EXPECT_FALSE(TInternetDataModule().isConnectedToInternet());
}
