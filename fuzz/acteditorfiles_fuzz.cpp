// The act editor's files: any bytes as a marks, Form B or waybill rows file.
// No line gives more than one field list, a first field is never empty, and
// the waybill rows are either all read with finite numbers or refused with
// an error and none kept.
#include "egais/workplace/acteditordoc.h"
#include "fuzzkit.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lines = QString::fromUtf8(bytes).count(u'\n') + 1;
    const auto fields = ReadDelimitedLines(bytes);
    FUZZ_CHECK(qsizetype(fields.size()) <= lines, "more field lists than lines");
    for (const QString &first : ReadFirstFields(bytes))
        FUZZ_CHECK(!first.isEmpty(), "an empty first field");
    const TWaybillRowsFile file = ReadWaybillRowsFile(bytes);
    FUZZ_CHECK(file.Error.isEmpty() || file.Rows.empty(), "rows kept beside an error");
    for (const TFileRow &r : file.Rows)
        FUZZ_CHECK(std::isfinite(r.Quantity), "a quantity that is not a number");
    return 0;
}
