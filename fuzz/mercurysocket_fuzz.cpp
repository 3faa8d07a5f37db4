// The socket read loop of the Merkury driver service on any bytes the peer
// sends before it hangs up: a reply is taken only as a whole object with its
// "result"; anything else is a lost reply with its reason, never a crash or a
// wait past the time-out.
#include "fiscal/drivers/mercuryautonomefr.h"
#include "fuzzkit.h"

#include <QElapsedTimer>
#include <sys/socket.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    // Within one socket buffer, so the writer never blocks.
    if (size > 32768)
        return 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    size_t sent = 0;
    while (sent < size) {
        const ssize_t k = ::write(fds[1], data + sent, size - sent);
        if (k <= 0)
            break;
        sent += size_t(k);
    }
    ::close(fds[1]);
    json reply;
    QString why, detail;
    QElapsedTimer watch;
    watch.start();
    const bool ok = TMercuryAutonomeFR::ReadReply(fds[0], 200, reply, why, detail);
    ::close(fds[0]);
    FUZZ_CHECK_TIME(watch.elapsed() < 2000, "a peer that hung up is not waited for");
    if (ok) {
        FUZZ_CHECK(reply.is_object() && reply.contains("result"), "a taken reply is an object with its result");
        FUZZ_CHECK(size >= 4, "a reply has its length prefix");
    } else {
        FUZZ_CHECK(!why.isEmpty(), "a lost reply says why");
    }
    return 0;
}
