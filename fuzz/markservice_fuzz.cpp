// The marking system's answers as the marking service takes them: a local
// HTTP peer gives the service its token, then answers every list, code,
// document and creation request with the input. Any answer gives results or
// a clean error, never a crash, and what is read keeps to its names.
#include "core/settings/options.h"
#include "crpt/crptconst.h"
#include "crpt/crptdbdatamodule.h"
#include "crpt/crptdoc.h"
#include "crpt/crptmark.h"
#include "crpt/markservice.h"
#include "fuzzhome.h"
#include "fuzzkit.h"


#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// One answer per connection, chosen by the request's path.
class Peer {
public:
    // Port 0 is left in the zeroed address, so the kernel picks a free one and getsockname reads
    // it back for port(). Listening starts before the constructor returns, so a client that
    // connects before the thread reaches accept waits in the backlog and is not refused.
    Peer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        FUZZ_CHECK(::bind(m_socket, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0, "the peer binds");
        socklen_t len = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        FUZZ_CHECK(::listen(m_socket, 16) == 0, "the peer listens");
        m_thread = std::thread([this] { serve(); });
        // serve() loops without end, so a join would never return, and destroying a std::thread
        // that is still joinable ends the process.
        m_thread.detach();
    }
    int port() const { return m_port; }
    // Called from the fuzzing thread while serve() may be reading the answer on its own, hence the
    // lock. The body stays in force for later requests until the next call.
    void setAnswer(const std::string &body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = body;
    }

private:
    void serve()
    {
        for (;;) {
            const int c = ::accept(m_socket, nullptr, nullptr);
            if (c < 0)
                continue;
            std::string request;
            char buffer[4096];
            size_t head = std::string::npos;
            // A request may arrive in pieces, so reading goes on until the blank line after the
            // headers. If the client closes first, head stays npos and the connection is closed
            // without a reply.
            while (head == std::string::npos) {
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
                head = request.find("\r\n\r\n");
            }
            if (head != std::string::npos) {
                size_t length = 0;
                // Only a match before the blank line counts, so the same words in a body are
                // ignored. 16 is the length of "Content-Length: ", and stoul stops at the CR after
                // the digits.
                const size_t at = request.find("Content-Length: ");
                if (at != std::string::npos && at < head)
                    length = std::stoul(request.substr(at + 16));
                // With the blank line found at 120 and a length of 30, reading goes on to 154
                // bytes. Closing a socket with unread input can reset the connection and lose the
                // reply.
                while (request.size() < head + 4 + length) {
                    const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                    if (n <= 0)
                        break;
                    request.append(buffer, size_t(n));
                }
                std::string body;
                // The two token steps get fixed replies, so the input is kept for the requests
                // that follow. The space after "cert/" ends the path there, which tells the second
                // step from the first.
                if (request.find(" /v3/auth/cert/key") != std::string::npos)
                    body = R"({"uuid":"u-1","data":"challenge"})";
                else if (request.find(" /v3/auth/cert/ ") != std::string::npos)
                    body = R"({"token":"t-1"})";
                else {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    body = m_answer;
                }
                // The length is taken from the body itself, so the HTTP framing stays valid
                // whatever bytes the input holds.
                const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                size_t sent = 0;
                while (sent < reply.size()) {
                    // Without MSG_NOSIGNAL, a client that has already hung up would raise SIGPIPE
                    // and end the whole process.
                    const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += size_t(n);
                }
            }
            ::close(c);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_answer;
};

// Built once and shared by all inputs. Members are constructed in order, so home has set the
// global Options before the body uses it, and the connection is defined before the database is
// opened.
struct State {
    fuzzkit::Home home;
    Peer peer;

    State()
    {
        home.sqlite("MIRVALT-CRPT", "MarkDB.db");
        TCRPTDBDataModule().ConnnectDB(true);
        Options->SetCRPTApiURL(QStringLiteral("http://127.0.0.1:%1").arg(peer.port()));
        Options->SetCRPTTimeout(5000);
    }
};

void checkMark(const TCRPTMark &m)
{
    FUZZ_CHECK(int(m.Status) >= 0 && int(m.Status) < 4, "a status stays inside its names");
    FUZZ_CHECK(!m.StatusName().isEmpty(), "every status has a name");
}

} // namespace

// Each request has its own try block, so an exception from one does not skip the rest. A failed
// FUZZ_CHECK aborts and is not caught here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static State s;
    s.peer.setAnswer(std::string(reinterpret_cast<const char *>(data), size));
    TMarkService service;
    service.Group = QStringLiteral("milk");
    try {
        TRequestMarkFilter filter;
        filter.limit = 3;
        TCRPTMarkList marks;
        if (service.GetMarkList(filter, marks))
            for (const auto &m : marks)
                checkMark(*m);
    } catch (const std::exception &) {
    }
    try {
        TCRPTRequestDocsFilter filter;
        filter.limit = 3;
        TCRPTDocList docs;
        if (service.GetDocList(filter, docs))
            for (const auto &d : docs) {
                FUZZ_CHECK(int(d->DocType) >= 0 && int(d->DocType) < CRPTDocTypeCount, "a type indexes its names");
                FUZZ_CHECK(int(d->DocStatus) >= 0 && int(d->DocStatus) < CRPTDocStatusCount, "a status indexes its names");
            }
    } catch (const std::exception &) {
    }
    try {
        std::unique_ptr<TCRPTMark> mark;
        // A true result with an empty pointer is tolerated, so the mark is checked only when there
        // is one.
        if (service.GetMarkInfo(QStringLiteral("010460123456789321ABCDEFGHIJKLM"), mark) && mark)
            checkMark(*mark);
    } catch (const std::exception &) {
    }
    try {
        QString text;
        // The result is ignored here and for SendDoc below: these calls only have to return or
        // throw a std::exception.
        service.GetDoc(QStringLiteral("doc-1"), text);
    } catch (const std::exception &) {
    }
    try {
        service.SendDoc(QStringLiteral("{}"), LP_INTRODUCE_OST);
    } catch (const std::exception &) {
    }
    return 0;
}
