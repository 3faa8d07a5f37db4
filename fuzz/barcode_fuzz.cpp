// The scanned-code classifier and the field readers behind it: no input may
// crash them, and a normalised code classifies the same way again, unchanged.
#include "core/barcodeutils.h"
#include "fuzzkit.h"

#include <stdexcept>

// Classifies one scanned text twice, the second time from the normalised result, and compares type
// and text. The type then picks the readers that get the normalised code, and the weight readers
// at the end run on the text as scanned for every type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString scanned = fuzzkit::text(data, size);
    QString code = scanned;
    const TBarcodeType type = GetBarcodeType(code);
    QString again = code;
    FUZZ_CHECK(GetBarcodeType(again) == type, "a normalised code classifies the same again");
    FUZZ_CHECK(again == code, "normalising a normalised code changes nothing");
    FUZZ_CHECK(!code.contains(GroupSeparator), "group separators are removed");
    if (type == btEAN)
        FUZZ_CHECK(IsValidEAN(code), "an EAN is a valid EAN");

    QString gtin;
    Currency price;
    double weight = 0;
    QString productCode;
    switch (type) {
    case btTobaco:
        ParseTobaccoMark(code, gtin, price);
        FUZZ_CHECK(price >= Currency() && price <= Currency::fromUnits(10000), "a tobacco price is in range");
        [[fallthrough]];
    // A tobacco code arrives here too, by the fall-through, after its price is checked. Each call
    // takes the code as the one before left it.
    case btMark:
        ShortMarkCode(code);
        AddMarkGroupSeparators(code, QString(GroupSeparator));
        try {
            MarkToProductCodeHex(code, QStringLiteral(" "));
        } catch (const std::runtime_error &) {
            // a mark without a numeric GTIN
        }
        break;
    case btAM:
        IsAlcoExciseMark150(code);
        break;
    default:
        break;
    }
    ParseGS1Weight(scanned, gtin, weight);
    ParseWeightBarcode(QStringLiteral("PPBBBBBWWWWW"), scanned, true, productCode, weight);
    // The weight starts at 0, so this also holds when neither weight reader sets it.
    FUZZ_CHECK(weight >= 0, "a weight is not negative");
    return 0;
}
