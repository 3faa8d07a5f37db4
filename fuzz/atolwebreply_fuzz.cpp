// Poll replies of the ATOL web server: the task entry is read by type, and
// an entry that is not shaped as one is refused, never cast.
#include "fiscal/drivers/atolwebfr.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const json reply = json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded())
        return 0;
    QString status, error;
    json result;
    if (TAtolWebFR::ReadTaskEntry(reply, status, result, error)) {
        const json &entry = reply["results"][0];
        FUZZ_CHECK(entry.is_object(), "an accepted entry is an object");
        FUZZ_CHECK(status.isEmpty() || entry["status"].is_string(), "a status is read only from a string");
    }
    const QString formatted = TAtolWebFR::FormatError(reply);
    FUZZ_CHECK(formatted.isEmpty() || formatted.contains(QStringLiteral(": ")), "an error reads code: description");
    return 0;
}
