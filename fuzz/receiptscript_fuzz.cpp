// A receipt script as a shop may have edited it (SCRIPT/Cheque.txt), run over
// a receipt with two rows and two payments: whatever it holds, the run ends
// within its time limit as a text, a logged compile error or an error the
// caller gets, never a crash, a hang or a secret in the text.
#include "catalog/check.h"
#include "catalog/checkrow.h"
#include "report/scriptdatamodule.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "fuzzkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

const QString Secret = QStringLiteral("fuzz-secret-9137");

struct State {
    int argc = 1;
    char name[24] = "fuzz_receiptscript";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    TCheck check;
    TScriptDataModule scripts;

    State()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("fuzz key"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        Options->SetRealPath(dir.path());
        Options->WriteString(QStringLiteral("PARTNER"), QStringLiteral("SuperPass"), Secret);
        Options->WriteString(QStringLiteral("KASSA"), QStringLiteral("PinPadPassword"), Secret);
        QDir().mkpath(dir.filePath("SCRIPT"));
        for (const char *name : {"Сок яблочный", "Хлеб"}) {
            auto *r = new TCheckRow;
            r->ProductName = QString::fromUtf8(name);
            r->SetPrice(Currency::fromString(QStringLiteral("45.50")));
            r->SetQuantity(2);
            check.AddRow(r);
        }
        check.PayList.AddPay(0, Currency::fromString(QStringLiteral("50")), 0);
        check.PayList.AddPay(1, Currency::fromString(QStringLiteral("41")), 0);
        scripts.SetTimeLimitMs(200);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static State s;
    QFile f(s.dir.filePath("SCRIPT/Cheque.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    QElapsedTimer t;
    t.start();
    try {
        const QString text = s.scripts.GetChequeText(s.check, 0, 32);
        FUZZ_CHECK(!text.contains(Secret), "a secret reached the script's text");
    } catch (const std::runtime_error &) {
        // the caller reports it
    }
    FUZZ_CHECK_TIME(t.elapsed() < 5000, "a script ran far beyond its limit");
    return 0;
}
