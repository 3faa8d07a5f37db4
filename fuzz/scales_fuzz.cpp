// Weights read from outside (a scales reply's number, a typed weight):
// ParseWeightText takes only finite numbers, and a weight shown as "0.000"
// reads back to itself within half a gram.
#include "fiscal/scales.h"
#include "fuzzkit.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);
    const auto weight = ParseWeightText(text);
    if (!weight)
        return 0;
    FUZZ_CHECK(std::isfinite(*weight), "a parsed weight is finite");
    for (double divider : {0.0, 1000.0, -3.0}) {
        const double shown = ScalesShownWeight(*weight, divider);
        FUZZ_CHECK(std::isfinite(shown) || divider == 0, "a divided weight is finite");
        if (std::fabs(shown) < 1e12) {
            const auto back = ParseWeightText(FormatWeight(shown));
            FUZZ_CHECK(back && std::fabs(*back - shown) <= 0.0005 + 1e-9 * std::fabs(shown), "a shown weight reads back");
        }
    }
    return 0;
}
