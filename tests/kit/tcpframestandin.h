#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace kit {

// What the stand-in does with one received frame.
struct FrameReply {
    // A JSON text framed with its 4-byte big-endian length.
    static FrameReply json(const QByteArray &text);
    // Bytes as they stand (a broken frame, a wrong length).
    static FrameReply raw(const QByteArray &bytes);
    // Closes the connection without answering.
    static FrameReply close();
    // Answers nothing and keeps the connection (a service that hangs).
    static FrameReply silence();

    QByteArray bytes;
    bool closeConnection = false;
    bool answer = true;
    int delayMs = 0;
};

// A TCP peer on 127.0.0.1 that speaks one JSON text behind a 4-byte
// big-endian length each way, one connection at a time, in its own thread.
// Every frame is recorded byte for byte, its length prefix included.
class TcpFrameStandIn {
public:
    using Handler = std::function<FrameReply(const QByteArray &text)>;

    explicit TcpFrameStandIn(Handler handler);
    ~TcpFrameStandIn();
    TcpFrameStandIn(const TcpFrameStandIn &) = delete;
    TcpFrameStandIn &operator=(const TcpFrameStandIn &) = delete;

    int port() const { return m_port; }
    QList<QByteArray> frames() const;       // length prefix and text
    QList<QByteArray> texts() const;        // the texts only
    int connections() const { return m_connections; }
    void clear();

private:
    void run();
    void serve(int fd);

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_frames;
};

} // namespace kit
