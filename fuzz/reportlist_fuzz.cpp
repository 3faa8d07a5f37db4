// A report catalogue (Reports.ini) as a shop may have edited it: any bytes
// read without a crash, every entry of the file taken in order, and a second
// read of the same file appends the same entries again.
#include "report/reportlist.h"
#include "fuzzkit.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reports.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TReportList list;
    list.LoadFromFile(path);
    const int once = list.Count();
    for (const auto &report : list)
        FUZZ_CHECK(report != nullptr, "every entry is there");
    list.LoadFromFile(path);
    FUZZ_CHECK(list.Count() == 2 * once, "a second read appends the same entries");
    return 0;
}
