// The serial scanner's code splitter on any bytes from the port: every code
// handed on is one non-empty run between line ends, no longer than the limit,
// and the runs are handed on in order, however the bytes come in pieces.
#include "fiscal/scanerthread.h"
#include "fuzzkit.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

class FedScaner : public TScanerThread {
public:
    using TScanerThread::ReceiveChars;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_scanercodes";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size < 1)
        return 0;
    // The first byte picks how the rest is cut into reads.
    const size_t piece = size_t(data[0] % 16) + 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QStringList got;
    {
        FedScaner scaner;
        scaner.SetOnReceiveData([&got](const QString &code) { got << code; });
        for (qsizetype at = 0; at < bytes.size(); at += qsizetype(piece))
            scaner.ReceiveChars(bytes.mid(at, qsizetype(piece)));
        QCoreApplication::processEvents();
    }
    QStringList expected;
    QString run;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!run.isEmpty())
                expected << run;
            run.clear();
        } else if (run.size() < 4096) {
            run += QChar::fromLatin1(c);
        }
    }
    FUZZ_CHECK(got == expected, "each line is one code, in order, cut to the limit");
    for (const QString &code : got)
        FUZZ_CHECK(!code.isEmpty() && !code.contains('\r') && !code.contains('\n'), "a code holds no line end");
    return 0;
}
