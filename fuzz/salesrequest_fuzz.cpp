// A command file of the accounting program, read as requests for sales of
// shifts in both dialects: any text gives requests or none, never a crash;
// every request read is a usable range.
#include "backoffice/cataloguetext.h"
#include "backoffice/salesrequest.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = CatalogueLines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const bool frontol : {false, true}) {
        const QList<TSalesRequest> requests = TSalesRequest::Read(lines, frontol);
        FUZZ_CHECK(requests.size() <= lines.size(), "one line gives at most one request");
        for (const TSalesRequest &r : requests) {
            if (r.Kind == TSalesRequest::TKind::Shifts)
                FUZZ_CHECK(r.First > 0 && r.First <= r.Last, "a shift range is ascending from 1");
            if (r.Kind == TSalesRequest::TKind::Period)
                FUZZ_CHECK(r.From.isValid() && r.To.isValid() && r.From <= r.To, "a period is valid and ordered");
            FUZZ_CHECK(frontol || r.Kind != TSalesRequest::TKind::Previous, "the letters know no previous shift");
        }
    }
    return 0;
}
