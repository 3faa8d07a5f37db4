// Results of the own fiscal driver service rendered as the X or Z report:
// any shape of "zx_report" gives whole lines, each ending in one CR.
#include "fiscal/drivers/mirvaltfr.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const json result = json::parse(data, data + size, nullptr, false);
    if (result.is_discarded())
        return 0;
    const QString text = TMirvaltFR::ZXReportText(QStringLiteral("X"), result, 32, TFRSerial(), QString(), QString());
    FUZZ_CHECK(text.isEmpty() || text.endsWith(QChar(13)), "a report ends its last line");
    FUZZ_CHECK(!text.isEmpty() || !result.is_object() || !result.contains("zx_report") || !result["zx_report"].is_object(),
               "a report object gives lines");
    return 0;
}
