// Answers of the ЭДО Лайт operator: list items, their documents and the JSON
// waybills are read without trusting their shape; a value of the wrong kind
// is a clean error, and reading changes nothing.
#include "backoffice/restdoc.h"
#include "core/net/neterror.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "edi/edilight.h"
#include "fuzzkit.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A row's goods card reads its default department from the settings.
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    static TOptions options(dir.filePath(QStringLiteral("EgaisOptions.db")),
                            EncryptedFile::keyFromText(QByteArrayLiteral(
                                "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff")));
    Options = &options;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const json answer = json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded())
        return 0;
    const json before = answer;
    const json &items = answer.is_object() && answer.contains("items") && answer["items"].is_array()
                            ? answer["items"]
                            : json::array({answer});
    for (const json &item : items) {
        try {
            TEDIPacket packet;
            TEDILight::ReadPacket(item, edtIncomming, QStringLiteral("7701234567"), packet);
            FUZZ_CHECK(int(packet.DocStatus) >= 0 && int(packet.DocStatus) < EDIDocStatusCount, "a status has a name");
            FUZZ_CHECK(int(packet.DocType) >= 0 && int(packet.DocType) < EDIDocTypeCount, "a kind has a name");
            for (const auto &doc : packet.Documents)
                FUZZ_CHECK(int(doc->DocType) >= 0 && int(doc->DocType) < EDIDocTypeCount, "a kind has a name");
        } catch (const TNetError &) {
        }
    }
    const QString text = fuzzkit::text(data, size);
    for (const TEDIDocType kind : {UPD_500, UKDi_404}) {
        try {
            TRestDoc waybill;
            TEDILight::ReadWaybill(text, kind, waybill);
        } catch (const TNetError &) {
        } catch (const std::range_error &) {   // an amount beyond the money range
        } catch (const std::runtime_error &) {   // a number that does not read
        }
    }
    FUZZ_CHECK(answer == before, "reading leaves the answer as it came");
    return 0;
}
