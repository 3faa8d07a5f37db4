// The reference catalogue Goods.db once decrypted: any bytes as the database
// image. Opening either fails with an error or gives a catalogue that reads
// barcodes and refuses every write.
#include "catalog/dbgoodsdatamodule.h"
#include "core/db/connectiondef.h"
#include "fuzzkit.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;   // no image: the definition would name a file
    const QByteArray image(reinterpret_cast<const char *>(data), qsizetype(size));
    TDBGoodsDataModule goods;
    try {
        goods.GoodsFDConnection = std::make_unique<db::Connection>(db::ConnectionDef::sqliteImage("Goods.db", image));
    } catch (const std::exception &) {
        return 0;
    }
    try {
        TCloudProductInfo info;
        goods.FindBarcode(QStringLiteral("4600000000011"), info);
    } catch (const std::exception &) {
        // No table of that shape: an error, never a crash.
    }
    bool written = true;
    try {
        goods.CreateQuery(QStringLiteral("create table Probe (x integer)")).exec();
    } catch (const std::exception &) {
        written = false;
    }
    FUZZ_CHECK(!written, "the catalogue image took a write");
    return 0;
}
