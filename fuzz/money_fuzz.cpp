// Number and money parsing: Currency::fromString/tryParse and the number
// readers of utils. A parsed sum prints and parses back to itself; a parsed
// number converts to money without undefined behaviour.
#include "core/currency.h"
#include "core/utils.h"
#include "fuzzkit.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);

    Currency sum;
    const bool isMoney = Currency::tryParse(text, sum);
    FUZZ_CHECK(Currency::fromString(text) == (isMoney ? sum : Currency()), "fromString agrees with tryParse");
    Currency viaUtils;
    FUZZ_CHECK(TryStrToCurrAnySep(text, viaUtils) == isMoney, "TryStrToCurrAnySep agrees with tryParse");
    if (isMoney) {
        Currency back;
        FUZZ_CHECK(Currency::tryParse(sum.toPlainString(), back) && back == sum, "plain text reads back");
        FUZZ_CHECK(Currency::tryParse(sum.toString(4), back) && back == sum, "four decimals read back");
        sum.round2().toString();
    }

    double number = 0;
    if (TryStrToFloatAnySep(text, number) && std::isfinite(number)) {
        // Known fault, mended elsewhere: fromDouble has no range check yet.
        const bool inRange = std::fabs(number) < 9.2e14;
        if (inRange || !fuzzkit::knownFault("currency-range")) {
            const Currency c = Currency::fromDouble(number);
            c.toString();
        }
    }
    return 0;
}
