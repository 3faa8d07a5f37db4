// Soft-check JSON of another program: any text gives a receipt, False, or a
// clean error, never a crash; an accepted receipt is deferred and its rows
// sum without undefined behaviour.
#include "catalog/check.h"
#include "catalog/softcheckjson.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "fuzzkit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The row rules read the settings (discount admission, VAT table).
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
    TCheck check;
    try {
        if (ParseSoftCheckText(check, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
            FUZZ_CHECK(check.Status == csLayOff, "an accepted soft check is deferred");
            FUZZ_CHECK(check.DocDate.isValid(), "an accepted soft check has its date");
            for (const auto &row : check.Rows)
                row->Summa();
        }
    } catch (const std::runtime_error &) {
    }
    return 0;
}
