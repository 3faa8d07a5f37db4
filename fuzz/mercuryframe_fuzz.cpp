// Frames of the Merkury driver service: the length prefix is refused when
// negative or too long, the text must be a JSON object, and what the driver
// would send back from it is plain ASCII that reads as the same value.
#include "fiscal/drivers/mercuryautonomefr.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    if (size < 4)
        return 0;
    qint64 length = 0;
    if (TMercuryAutonomeFR::ReplyLength(data, length))
        FUZZ_CHECK(length >= 0 && length <= TMercuryAutonomeFR::MaxReplyLength, "an accepted length is in range");
    else
        FUZZ_CHECK(length < 0 || length > TMercuryAutonomeFR::MaxReplyLength, "only a bad length is refused");
    const QByteArray text(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    json reply;
    if (!TMercuryAutonomeFR::ParseReply(text, reply))
        return 0;
    FUZZ_CHECK(reply.is_object(), "a reply is an object");
    const QByteArray escaped = TMercuryAutonomeFR::EscapedJSON(reply);
    for (const char c : escaped)
        FUZZ_CHECK(uchar(c) >= 32 && uchar(c) < 128, "a sent text is printable ASCII");
    const json back = json::parse(escaped.constData(), escaped.constData() + escaped.size(), nullptr, false);
    FUZZ_CHECK(!back.is_discarded() && back == reply, "the escaped text reads as the same value");
    return 0;
}
