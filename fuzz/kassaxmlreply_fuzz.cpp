// The register's readers of received XML on any text: the UTM's reply to a
// cheque (its error, its link and signature) and a goods attribute record of
// the goods exchange. They read or raise; a record never changes more than
// the one attribute it names.
#include "catalog/kassaxmldatamodule.h"
#include "catalog/product.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "fuzzkit.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A product card takes its defaults (department, tax, type) from the settings.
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
    const QString text = fuzzkit::text(data, size);
    try {
        QString error;
        const bool found = TKassaXMLDataModule::ParseResporseError(text, error);
        FUZZ_CHECK(found == !error.isEmpty(), "an error is found exactly when it has a text");
    } catch (const std::exception &) {
    }
    QString url, sign;
    if (TKassaXMLDataModule::GetCheckResult(text, url, sign))
        FUZZ_CHECK(!url.isNull() && !sign.isNull(), "a found result has both parts");
    try {
        TProduct p;
        const TProduct before;
        TKassaXMLDataModule::ParseShtrihDopData(p, text);
        FUZZ_CHECK(p.Cod == before.Cod && p.Price == before.Price, "an attribute record leaves the card's key and price");
    } catch (const std::exception &) {
    }
    return 0;
}
