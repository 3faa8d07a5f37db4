// Replies of the cloud back office: any text gives records or a clean error,
// never a crash; a record read writes a cloud object that reads back to the
// same object.
#include "services/cloudrecords.h"
#include "services/syncdatamodule.h"
#include "fuzzkit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <stdexcept>

// Sets up one Qt application for the process, then reads each input as JSON and hands it to two
// groups of readers: the product list, and the message and monitor records. Each group has its own
// try block, so an error in the first does not keep the second from running.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const json reply = json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded())
        return 0;
    try {
        TProductInfoList list;
        // The key is tested first because indexing a const object by a missing key is undefined.
        // Whatever type "results" has, the list reader must cope with it.
        TSyncDataModule::JSONArrayToParseProductList(reply.is_object() && reply.contains("results")
                                                         ? reply["results"]
                                                         : reply,
                                                     list);
        for (const auto &[id, info] : list) {
            FUZZ_CHECK(!id.isEmpty() && id == info->fObjectId, "records are kept by their object id");
            const json first = CloudJson::ToJSON(*info, CloudTables::ProductInfo());
            TProductInfo again;
            CloudJson::FromJSON(first, again, CloudTables::ProductInfo());
            // Two written forms are compared, not the reply itself, so fields the table does not
            // carry cause no mismatch.
            FUZZ_CHECK(CloudJson::ToJSON(again, CloudTables::ProductInfo()) == first,
                       "a cloud object reads back to the same object");
        }
    } catch (const std::runtime_error &) {
    }
    try {
        TCloudMessage m;
        CloudJson::FromJSON(reply, m, CloudTables::Message());
        TMonitorInfo monitor;
        CloudJson::FromJSON(reply, monitor, CloudTables::Monitor());
    } catch (const std::runtime_error &) {
    }
    return 0;
}
