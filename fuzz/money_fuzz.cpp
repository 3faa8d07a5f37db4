// Number and money parsing: Currency::fromString/tryParse and the number
// readers of utils. A parsed sum prints and parses back to itself; a parsed
// number converts to money without undefined behaviour.
#include "core/currency.h"
#include "core/utils.h"
#include "fuzzkit.h"

#include <cmath>
#include <stdexcept>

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
        // Out of range is an error with its message, never a wrapped sum.
        try {
            Currency::fromDouble(number).toString();
            FUZZ_CHECK(std::fabs(number) < 9.3e14, "a sum beyond the range was accepted");
        } catch (const std::range_error &) {
            FUZZ_CHECK(std::fabs(number) > 9.2e14, "a sum inside the range was refused");
        }
    }
    return 0;
}
