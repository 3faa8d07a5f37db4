// The EGAIS document parsers on any bytes: they raise or read, and the
// stored text of the document is never changed by reading it.
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"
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
    parseKeepsText<TEGAISTTN>(text, 0, "opt/out/WayBill/1");
    parseKeepsText<TEGAISTTN>(text, 0, "opt/out/WayBill_v2/1");
    parseKeepsText<TEGAISInformB>(text, 8, "opt/out/FORMBREGINFO/1");
    for (const char *adres : {"opt/out/WayBillAct/1", "opt/out/WayBillAct_v2/1", "opt/out/WayBillAct_v3/1"})
        parseKeepsText<TEGAISWayBillAct>(text, 1, adres);
    parseKeepsText<TEGAISReplyClient>(text, 3);
    parseKeepsText<TEGAISReplyAP>(text, 4);
    for (int type : {5, 17, 37, 38, 11, 13, 18, 19, 20, 21, 33, 29, 36, 41})
        parseKeepsText<TEGAISRests>(text, type);
    // The readers called with a document and a list.
    TEGAISDOC doc;
    doc.XML = text;
    TEGAISDOCList list;
    for (auto read : {&TEGAISXMLDataModule::ParseReplyNATTN, &TEGAISXMLDataModule::ParseReplyBarcode}) {
        try {
            TEGAISXMLDataModule module;
            (module.*read)(doc, list);
        } catch (const std::exception &) {
            // malformed or foreign
        }
    }
    try {
        TEGAISXMLDataModule().ParseTTNHistoryF2Reg(doc);
    } catch (const std::exception &) {
    }
    FUZZ_CHECK(doc.XML == text, "parsing leaves the stored XML unchanged");
    return 0;
}
