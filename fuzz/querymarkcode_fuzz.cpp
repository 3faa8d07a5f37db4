// A code scanned off an old-style excise mark: either refused, or split into
// a 3-character type, a 3-character series and a number of at most 9
// characters, all taken in order from the code without its blanks.
#include "fuzzkit.h"
#include "sale/querymarkcode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString scanned = fuzzkit::text(data, size);
    const auto fields = ParseUnreadableMarkCode(scanned);
    QString clean = scanned;
    clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    if (!fields) {
        FUZZ_CHECK(clean.size() < 15 || clean[3] != QLatin1Char('-'), "a code of the form is read");
        return 0;
    }
    FUZZ_CHECK(fields->MarkType.size() == 3 && fields->Rank.size() == 3, "type and series have 3 characters");
    FUZZ_CHECK(fields->Number.size() >= 8 && fields->Number.size() <= 9, "the number has 8 or 9 characters");
    FUZZ_CHECK(clean.startsWith(fields->MarkType + QLatin1Char('-') + fields->Rank + fields->Number),
               "the fields are the code in order");
    const auto again = ParseUnreadableMarkCode(clean);
    FUZZ_CHECK(again && again->Number == fields->Number, "a cleaned code reads the same");
    return 0;
}
