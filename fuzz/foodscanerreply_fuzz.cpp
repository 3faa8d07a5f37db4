// Replies of the recognition service: every element of "items" gives one
// entry with a finite score, whatever its members hold.
#include "fiscal/foodscaner.h"
#include "fuzzkit.h"

#include <cmath>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<std::pair<QString, double>> items;
    if (!TFoodScaner::ReadPrediction(body, items)) {
        FUZZ_CHECK(items.empty(), "a refused reply gives nothing");
        return 0;
    }
    const auto reply = nlohmann::json::parse(body.constData(), body.constData() + body.size());
    FUZZ_CHECK(items.size() == reply["items"].size(), "one entry per element");
    for (const auto &item : items)
        FUZZ_CHECK(std::isfinite(item.second), "a score is finite");
    return 0;
}
