// Answers of the document-flow operators: flows, licences and subscribers are
// read without trusting their types or nesting, and reading changes nothing.
#include "edi/ediflowreader.h"
#include "fuzzkit.h"

#include <stdexcept>

// Tries the raw bytes as a token answer first, so text that is not JSON is tested too, and then
// reads the parsed answer as flows, licences and subscribers. Each flow item is read with both
// status tables. The licence and subscriber readers get the whole answer, not its items.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const QString token = EDITokenOfAnswer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(token == token.trimmed(), "a token is never padded");
    const json answer = json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded())
        return 0;
    const json before = answer;
    // A list is walked item by item; anything else becomes a list of one, so a lone object is
    // still read as a flow.
    const json &items = answer.is_array() ? answer : json::array({answer});
    for (const json &item : items) {
        for (const TEDIStatusCodes *codes : {&PlatformaStatusCodes, &TaxcomStatusCodes}) {
            // The try sits inside both loops, so an error skips one item with one table and the
            // rest still run.
            try {
                TEDIFlow flow = ReadEDIFlow(item, edtIncomming, *codes, opPlatforma, QStringLiteral("7701234567"));
                const TEDIPacket &p = *flow.packet;
                FUZZ_CHECK(int(p.DocStatus) >= 0 && int(p.DocStatus) < EDIDocStatusCount, "a status indexes its names");
                FUZZ_CHECK(int(p.DocType) >= 0 && int(p.DocType) < EDIDocTypeCount, "a type indexes its names");
                for (const auto &d : p.Documents)
                    FUZZ_CHECK(int(d->DocStatus) >= 0 && int(d->DocStatus) < EDIDocStatusCount, "a document's status too");
            } catch (const std::runtime_error &) {
                // An invoice date that does not read is the stated error.
            }
        }
    }
    TEDIUserInfo info;
    const bool licences = ReadEDILicenses(answer, info);
    // A false result is allowed for any answer; only true demands a non-empty array.
    FUZZ_CHECK(!licences || (answer.is_array() && !answer.empty()), "only a list of licences reads as one");
    TEDIUserInfo subscriber;
    const bool found = ReadEDISubscribers(answer, QStringLiteral("770101001"), subscriber);
    FUZZ_CHECK(!found || (answer.is_array() && !answer.empty()), "only a list of subscribers reads as one");
    for (const QString *f : {&subscriber.zip, &subscriber.city, &subscriber.street})
        FUZZ_CHECK(*f != QLatin1String("null"), "a \"null\" address field is emptied");
    FUZZ_CHECK(answer == before, "reading leaves the answer as it came");
    return 0;
}
