// Answers of the ЭДО.Поток operator: document lists, one document with its
// Base64 content and client records are read without trusting their shape;
// a value of the wrong kind is a clean error, and reading changes nothing.
#include "core/net/neterror.h"
#include "edi/edipotok.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const json answer = json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded())
        return 0;
    const json before = answer;
    const json *list = nullptr;
    if (answer.is_object() && answer.contains("result") && answer["result"].is_object() &&
        answer["result"].contains("data") && answer["result"]["data"].is_array())
        list = &answer["result"]["data"];
    const json single = json::array({answer.is_object() && answer.contains("result") ? answer["result"] : answer});
    for (const json &item : list ? *list : single) {
        try {
            TEDIPacket packet;
            TEDIPotok::ReadPacket(item, edtOutgoing, QStringLiteral("7701234567"), packet);
            FUZZ_CHECK(int(packet.DocStatus) >= 0 && int(packet.DocStatus) < EDIDocStatusCount, "a status has a name");
            FUZZ_CHECK(int(packet.DocType) >= 0 && int(packet.DocType) < EDIDocTypeCount, "a kind has a name");
        } catch (const TNetError &) {
        }
        try {
            TEDIUserInfo client;
            TEDIPotok::ReadClient(item, client);
            FUZZ_CHECK(client.state.size() <= 2, "a region is two characters at most");
        } catch (const TNetError &) {
        }
    }
    try {
        QByteArray bytes;
        TEDIPotok::ReadContent(answer, bytes);
    } catch (const TNetError &) {
    }
    FUZZ_CHECK(answer == before, "reading leaves the answer as it came");
    return 0;
}
