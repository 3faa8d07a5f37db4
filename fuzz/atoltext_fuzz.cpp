// The texts the ATOL driver library hands back: a UCS-4 buffer filled by the
// library and the size it says the value needs. The input is that size (four
// bytes) and the code units the library would write.
#include "fiscal/drivers/atollibraryv10.h"
#include "fuzzkit.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    int32_t claimed = 0;
    std::memcpy(&claimed, data, 4);
    std::vector<wchar_t> units((size - 4) / 4);
    if (!units.empty())
        std::memcpy(units.data(), data + 4, units.size() * 4);

    int calls = 0;
    size_t offered = 0;
    const QString text = ReadLibText([&](wchar_t *buffer, int n) {
        ++calls;
        offered = size_t(n);
        // A library that writes what fits, without caring for the zero.
        if (!units.empty())
            std::memcpy(buffer, units.data(), std::min(units.size(), size_t(n)) * 4);
        return claimed;
    });
    FUZZ_CHECK(calls == 1 || calls == 2, "at most one second call");
    const size_t seen = std::min(units.size(), offered);
    size_t n = 0;
    bool valid = true;
    while (n < seen && units[n] != 0) {
        const uint32_t c = uint32_t(units[n]);
        valid = valid && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        ++n;
    }
    FUZZ_CHECK(size_t(text.toUcs4().size()) <= n, "no more characters than the library wrote");
    if (valid)
        FUZZ_CHECK(ToLibText(text) == std::wstring(units.data(), n), "valid text comes back unchanged");
    return 0;
}
