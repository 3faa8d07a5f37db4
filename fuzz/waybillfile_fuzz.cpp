// The check of a waybill file loaded by hand: no input may crash it, and a
// text with a DTD is never a waybill.
#include "egais/workplace/waybillfile.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);
    const bool waybill = IsEGAISWaybillFile(text);
    if (text.trimmed().startsWith(QStringLiteral("<!DOCTYPE")))
        FUZZ_CHECK(!waybill, "a text with a DTD is no waybill");
    return 0;
}
