// The bootstrap file Options.ini and a UTM's diagnosis answer, both outside
// input read at start: no text may crash the readers, the VAT list numbers its
// entries in order, and an id read from an answer is only digits and is found
// again in the answer.
#include "core/net/utmprobe.h"
#include "fuzzkit.h"
#include "program/bootstrapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);

    const TBootstrapFile b = TBootstrapFile::Parse(text);
    FUZZ_CHECK(b.HasNDS == !b.NDSList.empty(), "the VAT list is there exactly when the section has keys");
    for (size_t i = 0; i < b.NDSList.size(); ++i)
        FUZZ_CHECK(b.NDSList[i].fCod == int(i), "VAT codes count from 0 in key order");
    FUZZ_CHECK(b.UsePGSQL || (b.SQLServer.isEmpty() && b.SQLPassword.isEmpty()),
               "the server keys are read only with UsePGSQL");
    FUZZ_CHECK(b.Department > 0 || b.UserAdres.isEmpty(), "UserAdres is read only with a department");

    const QString id = TUTMProbe::FSRARIDFromDiagnosis(text);
    for (const QChar c : id)
        FUZZ_CHECK(c.isDigit(), "an FSRAR id is digits");
    FUZZ_CHECK(id.isEmpty() || text.contains(id), "the id comes from the answer");
    return 0;
}
