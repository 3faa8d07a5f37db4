// The alcohol code of a scanned excise mark: any text either decodes to a code
// of at least 19 decimal digits, raises the one bad-digit error, or goes to
// the stored-marks look-up with its blanks trimmed.
#include "egais/egaisalccode.h"
#include "fuzzkit.h"

#include <cstring>
#include <stdexcept>

namespace {

class Lookup : public IAlcCodeByMark {
public:
    QString GetAlcCodeByMark(const QString &Mark) override
    {
        asked = true;
        FUZZ_CHECK(Mark.isEmpty() || (Mark.front().unicode() > 0x20 && Mark.back().unicode() > 0x20),
                   "the look-up gets a trimmed mark");
        return QStringLiteral("LOOKUP");
    }
    bool asked = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString scanned = fuzzkit::text(data, size);
    Lookup lookup;
    try {
        const QString code = AlcCodeFromMark(scanned, &lookup);
        if (!lookup.asked) {
            FUZZ_CHECK(code.size() >= 19, "a decoded code has 19 digits at least");
            for (QChar c : code)
                FUZZ_CHECK(c.isDigit(), "a decoded code is decimal");
            FUZZ_CHECK(AlcCodeFromMark(scanned, nullptr) == code, "decoding is repeatable");
        } else {
            FUZZ_CHECK(code == QLatin1String("LOOKUP"), "the look-up's answer is returned");
        }
    } catch (const std::runtime_error &e) {
        FUZZ_CHECK(std::strcmp(e.what(), "Незарегистрированная цифра") == 0, "only the bad-digit error is raised");
    }
    return 0;
}
