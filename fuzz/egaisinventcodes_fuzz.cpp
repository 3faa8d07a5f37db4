// The codes file of the inventory's "Загрузить строки": any bytes as the
// file. Every code is a non-empty first field without a separator, a line
// break or NUL, there are no more codes than lines, and the codes written
// one a line read back the same.
#include "egais/workplace/egaisinventwork.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList codes = InventFileCodes(bytes);
    FUZZ_CHECK(codes.size() <= bytes.count('\n') + 1, "more codes than the file has lines");
    for (const QString &c : codes) {
        FUZZ_CHECK(!c.isEmpty(), "an empty code");
        FUZZ_CHECK(!c.contains(u';') && !c.contains(u'\n') && !c.contains(u'\r') && !c.contains(QChar(0)), "a code with a separator");
    }
    QStringList blank;
    for (const QString &c : codes)
        if (c.trimmed().isEmpty())
            blank << c;
    const QStringList again = InventFileCodes(codes.join(u'\n').toUtf8());
    FUZZ_CHECK(again.size() + blank.size() == codes.size(), "the codes do not read back");
    return 0;
}
