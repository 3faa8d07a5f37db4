/*
 * Checks that the FTP time-out measures silence and not total duration. A small server in a
 * background thread answers the commands a client needs, and per-file settings decide how fast its
 * downloads flow or where they stop. Each test configures the server, connects the module with a
 * short time-out and compares elapsed time with limits that tell a time-out from a normal end. The
 * server's waits are cut into short slices, so its destructor can end the thread quickly.
 */
#include "core/net/ftpdatamodule.h"
#include "kit/tempdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace {

// Just enough of an FTP server on 127.0.0.1 to pace replies and downloads:
// it can stall after its greeting, drip a file a byte at a time or stop
// sending half-way. pyftpdlib cannot be told to do either.
class PacedFtp {
public:
    struct File {
        std::string data;
        int byteDelayMs = 0;       // pause after each byte
        // Minus one turns the stall off; 0 would stop before the first byte, and 1 lets one byte
        // through.
        int stallAfterBytes = -1;  // stop sending after this many bytes
    };

    // The listening socket must exist before the thread starts, because serve reads it at once and
    // the test needs the port right after construction.
    PacedFtp()
    {
        m_listen = listenSocket(m_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The thread has to be joined before the socket is closed, since it may still be polling it.
    // The flag comes first, or the join would never return.
    ~PacedFtp()
    {
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }

    int port() const { return m_port; }
    // The thread reads this and the file map without a lock once a client is connected, so set
    // both before connecting and leave them alone afterwards.
    bool stallAfterGreeting = false;
    std::map<std::string, File> files;

private:
    // Binds to port 0 so that the system picks a free one, then asks getsockname which it was.
    // This serves for the control socket and for each data socket, so no fixed port can clash.
    static int listenSocket(int &port)
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        listen(fd, 4);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
        port = ntohs(addr.sin_port);
        return fd;
    }

    // Waits for a connection, giving up when the test ends.
    int acceptFrom(int fd)
    {
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            // The 50 ms limit lets the loop notice the stop flag; a blocking accept could hold up
            // the destructor for good.
            if (poll(&p, 1, 50) > 0)
                return accept(fd, nullptr, nullptr);
        }
        return -1;
    }

    // Sleeps in 10 ms steps so that even the 20 s stall ends soon after the stop flag is set. A
    // pause of 0 returns at once.
    void pause(int ms)
    {
        for (int waited = 0; waited < ms && !m_stop; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    static void say(int fd, const std::string &line)
    {
        // MSG_NOSIGNAL matters because a client that timed out may have closed its end; without it
        // the write could kill the test process with SIGPIPE.
        const std::string text = line + "\r\n";
        (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    // Takes one command from the stream. Bytes after the line end stay in the buffer for the next
    // call, so the caller must pass the same buffer throughout a session. Returns false when the
    // client closes, on an error or when the test ends.
    bool readLine(int fd, std::string &buffer, std::string &line)
    {
        while (!m_stop) {
            // The buffer is searched before waiting, since one recv may have brought several
            // commands or only part of one.
            const size_t end = buffer.find("\r\n");
            if (end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            char chunk[512];
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, size_t(n));
        }
        return false;
    }

    // Handles one client at a time; a second connection waits in the listen queue until the
    // session returns.
    void serve()
    {
        while (!m_stop) {
            const int control = acceptFrom(m_listen);
            if (control < 0)
                continue;
            session(control);
            close(control);
        }
    }

    void session(int control)
    {
        say(control, "220 paced");
        if (stallAfterGreeting) {
            // Far longer than the client's time-out, so the client must be the one to give up.
            pause(20000);
            return;
        }
        std::string buffer, line;
        int data = -1;
        while (readLine(control, buffer, line)) {
            const std::string verb = line.substr(0, line.find(' '));
            // "RETR slow.txt" gives the argument "slow.txt"; a bare "EPSV" gives an empty one.
            const std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
            if (verb == "USER") {
                say(control, "331 password please");
            } else if (verb == "PASS") {
                say(control, "230 logged in");
            } else if (verb == "PWD") {
                say(control, "257 \"/\"");
            } else if (verb == "TYPE") {
                say(control, "200 type set");
            } else if (verb == "EPSV") {
                int port = 0;
                // Each EPSV opens a new data socket, so the one from the previous transfer is
                // closed first.
                if (data >= 0)
                    close(data);
                data = listenSocket(port);
                say(control, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
            } else if (verb == "SIZE") {
                const auto it = files.find(arg);
                say(control, it == files.end() ? "550 no file" : "213 " + std::to_string(it->second.data.size()));
            } else if (verb == "NLST" || verb == "LIST" || verb == "RETR") {
                // Only RETR depends on this lookup; the listings ignore their argument and send
                // every name.
                const auto it = files.find(arg);
                if (verb == "RETR" && it == files.end()) {
                    say(control, "550 no file");
                    continue;
                }
                say(control, "150 opening data connection");
                const int conn = acceptFrom(data);
                if (conn < 0)
                    return;
                bool complete = true;
                if (verb == "RETR") {
                    const File &f = it->second;
                    for (size_t i = 0; i < f.data.size() && !m_stop; ++i) {
                        // With a limit of 1, byte 0 is sent and the loop stalls at index 1,
                        // leaving the client with one byte of ten.
                        if (f.stallAfterBytes >= 0 && int(i) >= f.stallAfterBytes) {
                            pause(20000);
                            complete = false;
                            break;
                        }
                        (void)!send(conn, &f.data[i], 1, MSG_NOSIGNAL);
                        pause(f.byteDelayMs);
                    }
                } else {
                    for (const auto &[name, file] : files) {
                        const std::string entry = name + "\r\n";
                        (void)!send(conn, entry.data(), entry.size(), MSG_NOSIGNAL);
                    }
                }
                close(conn);
                // An unfinished transfer gets no 226 reply; the session ends instead, so the
                // client cannot take the file as complete.
                if (!complete)
                    return;
                say(control, "226 transfer complete");
            } else if (verb == "QUIT") {
                say(control, "221 bye");
                break;
            } else {
                say(control, "502 not implemented");
            }
        }
        if (data >= 0)
            close(data);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

TEST(FtpTimeouts, StalledReplyEndsTheConnect)
{
    PacedFtp server;
    server.stallAfterGreeting = true;
    TFTPDataModule ftp;
    ftp.SetTransferTimeout(1000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ftp.Connect("127.0.0.1", server.port(), QString(), "user", "secret"));
    // The limit lies well above the 1 s time-out and well below the 20 s stall, so passing means
    // the client gave up by itself.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(ftp.LastError().startsWith(QStringLiteral("Превышено время ожидания"))) << ftp.LastError().toStdString();
}

TEST(FtpTimeouts, SlowButMovingDownloadIsNotCutAndAStalledOneIs)
{
    PacedFtp server;
    // Ten bytes at 300 ms make about 3 s in all, past the 2 s time-out, while no single gap comes
    // near it.
    server.files["slow.txt"] = {"0123456789", 300, -1};
    server.files["stall.txt"] = {"0123456789", 0, 1};
    kit::TempDir local;
    TFTPDataModule ftp;
    // Bytes 300 ms apart against a 2 s time-out: room for a loaded machine.
    ftp.SetTransferTimeout(2000);
    ASSERT_TRUE(ftp.Connect("127.0.0.1", server.port(), QString(), "user", "secret")) << ftp.LastError().toStdString();

    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(ftp.LoadFile("slow.txt", local.filePath("slow.txt"))) << ftp.LastError().toStdString();
    // The last byte leaves after nine pauses, about 2.7 s, so 2.5 s is a lower bound with some
    // slack.
    EXPECT_GE(timer.elapsed(), 2500);   // longer than the time-out, and not cut
    QFile slow(local.filePath("slow.txt"));
    ASSERT_TRUE(slow.open(QIODevice::ReadOnly));
    EXPECT_EQ(slow.readAll(), "0123456789");

    timer.restart();
    EXPECT_FALSE(ftp.LoadFile("stall.txt", local.filePath("stall.txt")));
    // Less than the 20 s stall, so the time-out ended the download and not the server closing the
    // connection.
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_TRUE(ftp.LastError().contains(QStringLiteral("Превышено время ожидания"))) << ftp.LastError().toStdString();
    // The byte that did arrive must not remain as a truncated file.
    EXPECT_FALSE(QFile::exists(local.filePath("stall.txt")));
}
