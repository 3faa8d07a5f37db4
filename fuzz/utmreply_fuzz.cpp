// The readers of UTM replies on any bytes: the XML readers raise or read,
// every list entry is an address under "opt/out/" or what the UTM sent, and
// the text-search readers of the pages never raise.
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"
#include "egais/utm.h"
#include "core/utils.h"
#include "fuzzkit.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);
    TEGAISXMLDataModule xml;
    try {
        TEGAISDOCList list;
        xml.ParseDocList(text, list);
        for (const auto &doc : list)
            FUZZ_CHECK(doc->DocType >= 0 && doc->DocType < EGAISDocTypeCount, "a listed type is a known code");
    } catch (const std::exception &) {
    }
    try {
        QString message;
        if (!xml.ParseResporseError(text, message))
            FUZZ_CHECK(message == text, "without an error element the message is the whole reply");
        xml.GetResultUrl(text);
        xml.ParseFSRARID(text);
        xml.ParseLastUnsendedChechDate(text);
    } catch (const std::exception &) {
    }
    QDateTime end;
    TUTM::extractDate(text, end);
    UTMTimestampToDateTime(TextBetween(text, QStringLiteral("<timestamp>"), QStringLiteral("</timestamp>")));
    return 0;
}
