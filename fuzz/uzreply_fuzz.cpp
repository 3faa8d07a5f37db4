// Replies of the JSON-RPC fiscal module: the counters of "Api.GetInfo" and
// the error object are read without trusting their types.
#include "fiscal/drivers/uzfr.h"
#include "fuzzkit.h"

#include <stdexcept>

// Both readers get their part of the reply whatever its JSON type, as only the outer value is
// checked to be an object.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    // With false as the last argument, malformed text gives a discarded value instead of an
    // exception.
    const json reply = json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return 0;
    if (const auto r = reply.find("result"); r != reply.end()) {
        TFRStatus status;
        // A start value of -1 shows whether a refused reply touched it. An accepted counter of 41
        // must give CheckNumber 42.
        long long seq = -1;
        if (TUZFR::ReadInfo(*r, status, seq)) {
            FUZZ_CHECK(seq >= 0, "a receipt counter is not negative");
            FUZZ_CHECK(status.CheckNumber == seq + 1, "the next receipt follows the counter");
        } else {
            FUZZ_CHECK(status.CheckNumber == 0 && seq == -1, "a refused reply changes nothing");
        }
    }
    if (const auto e = reply.find("error"); e != reply.end()) {
        try {
            const QString text = TUZFR::ModuleErrorText(*e);
            // get throws a json type_error, which is no std::runtime_error, so a text returned for
            // a code that is not a number ends the run.
            FUZZ_CHECK(text.startsWith(QString::number((*e)["code"].get<long long>()) + QStringLiteral(": ")),
                       "an error text starts with its code");
        } catch (const std::runtime_error &) {
        }
    }
    return 0;
}
