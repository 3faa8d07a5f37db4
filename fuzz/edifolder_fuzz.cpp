// The folder operator on any file put into its folder: the bytes are decoded
// by their mark or declaration, and the read leaves no file behind unless it
// failed: the file became one packet holding the decoded text, which reads
// as a waybill again, or it went to "bad"; a failed store keeps the file.
#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "edi/edidbdatamodule.h"
#include "edi/edivirtual.h"
#include "fuzzhome.h"
#include "fuzzkit.h"

#include <QDir>
#include <QFile>
#include <exception>
#include <memory>

namespace {

struct State {
    fuzzkit::Home home;
    std::unique_ptr<TEDIDBDataModule> store;
    QString inbox;

    State()
    {
        home.sqlite("MIRVALT-KASSA", "KassaDB.db");
        home.sqlite("MIRVALT-EDI", "EDIDB.db");
        TDBKassaDataModule kassa;
        kassa.ConnectDB(true);
        store = std::make_unique<TEDIDBDataModule>();
        store->ConnnectDB(true);
        inbox = home.dir.filePath("in");
        QDir().mkpath(inbox);
        Options->SetEDIXMLDir(inbox);
        Options->SetLastCertificateINN("5000000002");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static State s;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = EDIFileText(bytes);
    FUZZ_CHECK(EDIFileText(bytes) == text, "the same bytes decode alike");

    const QString file = QDir(s.inbox).filePath("upd.xml");
    QDir(QDir(s.inbox).filePath("bad")).removeRecursively();
    {
        QFile f(file);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "the input is written");
    }
    TEDIVirtual folder;
    folder.Store = s.store.get();
    TEDIPacketList packets;
    try {
        FUZZ_CHECK(folder.GetIncomingDocs(TEDIRequestDocsFilter(), packets), "a readable folder is read");
    } catch (const std::exception &) {
        FUZZ_CHECK(QFile::exists(file) && packets.empty(), "a failed store keeps the file");
        QFile::remove(file);
        return 0;
    }
    FUZZ_CHECK(!QFile::exists(file), "a file read is taken or set aside");
    const bool aside = QFile::exists(QDir(s.inbox).filePath("bad/upd.xml"));
    FUZZ_CHECK(packets.size() == (aside ? 0u : 1u), "one file gives one packet or goes aside");
    if (!packets.empty()) {
        TEDIPacket &packet = *packets.front();
        FUZZ_CHECK(packet.Content == text, "the packet holds the file's text");
        TRestDoc waybill;
        try {
            folder.ParseTTN(packet, waybill);
        } catch (const std::exception &) {
            FUZZ_CHECK(false, "a packet taken reads as a waybill again");
        }
    }
    return 0;
}
