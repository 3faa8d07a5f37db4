// Answers of the marking system's lists and code details: codes and document
// entries are read without trusting their types, and reading changes nothing.
#include "crpt/crptconst.h"
#include "crpt/crptdoc.h"
#include "crpt/crptmark.h"
#include "fuzzkit.h"

// Reads each item of an answer as a mark, once per date format, and then as a document, checking
// that every status and type stays within its name table. The marks gather in one list across all
// items. At the end the answer is compared with a copy taken before reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const json answer = json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded())
        return 0;
    const json before = answer;
    // An answer {"results":[a,b]} gives two items, while a bare [a,b] is wrapped and gives one
    // item that is itself an array.
    const json &items = answer.is_object() && answer.contains("results") && answer["results"].is_array()
                            ? answer["results"]
                            : json::array({answer});
    TCRPTMarkList marks;
    for (const json &item : items) {
        for (auto dates : {TCRPTMark::TDates::ISO8601, TCRPTMark::TDates::UnixTime}) {
            auto mark = TCRPTMark::FromJSON(item, dates);
            mark->FillStatus();
            FUZZ_CHECK(int(mark->Status) >= 0 && int(mark->Status) < 4, "a status stays inside its names");
            FUZZ_CHECK(!mark->StatusName().isEmpty(), "every status has a name");
            std::unique_ptr<TCRPTMark> again = std::make_unique<TCRPTMark>();
            again->Assign(*mark);
            const bool added = marks.AddMark(again);
            // AddMark must empty the pointer when it accepts the mark and leave it filled when it
            // refuses.
            FUZZ_CHECK(added == (again == nullptr), "a refused code stays the caller's");
        }
        TCRPTDoc doc;
        doc.Assign(TCRPTJSONDoc::FromJSON(item));
        FUZZ_CHECK(int(doc.DocType) >= 0 && int(doc.DocType) < CRPTDocTypeCount, "a type indexes its names");
        FUZZ_CHECK(int(doc.DocStatus) >= 0 && int(doc.DocStatus) < CRPTDocStatusCount, "a status indexes its names");
        FUZZ_CHECK(!CRPTDocTypeNameOf(doc.DocType).isEmpty(), "every type has a name");
    }
    FUZZ_CHECK(answer == before, "reading leaves the answer as it came");
    return 0;
}
