// The EGAIS document parsers on any bytes: they raise or read, and the
// stored text of the document is never changed by reading it.
#include "egais/egaisdocs.h"
#include "fuzzkit.h"

#include <exception>

namespace {

template <class Doc>
void parseKeepsText(const QString &text, int docType, const char *adres = "")
{
    Doc doc;
    doc.DocType = docType;
    doc.Adres = QString::fromLatin1(adres);
    doc.XML = text;
    try {
        doc.Parse();
    } catch (const std::exception &) {
        // malformed or foreign: an error, nothing read
    }
    FUZZ_CHECK(doc.XML == text, "parsing leaves the stored XML unchanged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);
    parseKeepsText<TEGAISTicket>(text, 6);
    parseKeepsText<TEGAISTTN>(text, 0, "opt/out/WayBill_v4/1");
    parseKeepsText<TEGAISTTN>(text, 14, "/opt/in/WayBill_v3");
    parseKeepsText<TEGAISInformB>(text, 8, "opt/out/FORM2REGINFO/1");
    parseKeepsText<TEGAISWayBillAct>(text, 15, "opt/out/WayBillAct_v4/1");
    for (int type : {5, 17, 37, 38})
        parseKeepsText<TEGAISRests>(text, type);
    return 0;
}
