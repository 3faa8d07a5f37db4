// A received UPD or TORG-12 read into a stock document as the EDI screens
// and operators read it: any text gives a waybill or a clean XML error,
// never a crash; a waybill read from a UPD writes out as a UPD again.
#include "backoffice/restdoc.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "core/xml/xmlerror.h"
#include "edi/updmapping.h"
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
    const QString text = fuzzkit::text(data, size);
    try {
        TRestDoc waybill;
        ParseUPD(text, waybill);
        QString fileID;
        const QString out = CreateUPD(waybill, TEDIUserInfo(), TEDIUserInfo(), fileID, QStringLiteral("G"));
        UPDTextToBytes(out);
    } catch (const EXMLError &) {
    } catch (const std::range_error &) {   // an amount beyond the money range
    }
    try {
        TRestDoc waybill;
        ParseTORG12(text, waybill);
    } catch (const EXMLError &) {
    } catch (const std::range_error &) {
    }
    return 0;
}
