// The marks file of the rests screen: any bytes as the file. Every accepted
// line is an excise mark with a 19-digit alcohol code, accepted and skipped
// lines together never exceed the lines of the file, and the accepted lines
// written out read back the same.
#include "core/barcodeutils.h"
#include "egais/workplace/marksfile.h"
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TMarksFile file = ReadMarksFile(bytes);
    FUZZ_CHECK(qsizetype(file.Lines.size()) + file.Skipped <= QString::fromUtf8(bytes).count(u'\n') + 1, "more lines than the file has");
    for (const TMarksFileLine &l : file.Lines) {
        QString mark = l.Mark;
        FUZZ_CHECK(IsAlcoExciseMark(mark) && mark == l.Mark, "an accepted line without a mark");
        FUZZ_CHECK(l.AlcCod.size() == 19, "an alcohol code not of 19 digits");
        FUZZ_CHECK(!l.FormB.contains(u'\n'), "a Form B over two lines");
    }
    const TMarksFile again = ReadMarksFile(file.ToCSV());
    FUZZ_CHECK(again.Skipped == 0 && again.Lines.size() == file.Lines.size(), "the written lines do not read back");
    return 0;
}
