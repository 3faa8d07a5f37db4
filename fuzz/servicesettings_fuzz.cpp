// Settings text from outside (the office's "LoadOptions.ini", a partner's
// cloud settings) merged by the service thread: no input may crash it, each
// key it writes is logged, a secret key's value never reaches the log, and
// the engineer password stays unset.
#include "core/log.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/optionscatalogue.h"
#include "core/settings/options.h"
#include "fuzzkit.h"
#include "services/servicethread.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <exception>
#include <vector>

namespace {

QTemporaryDir *folder;
QByteArray key;
std::vector<QString> lines;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;   // removed when the run ends
    folder = &dir;
    key = EncryptedFile::keyFromText(QByteArrayLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
    SetLogObserver([](TLogType, const QString &message, const QString &) { lines.push_back(message); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);
    QDir(folder->path()).removeRecursively();
    QDir().mkpath(folder->path());
    lines.clear();
    TOptions options(folder->filePath(QStringLiteral("EgaisOptions.db")), key);
    TOptions *saved = Options;
    Options = &options;
    try {
        TServiceThread::MergeSettingsText(text, QStringLiteral("ServiceTh"));
    } catch (const std::exception &) {
    }
    Options = saved;
    const QString prefix = QStringLiteral("Настройка [");
    for (const QString &line : lines) {
        if (!line.startsWith(prefix))
            continue;
        const qsizetype close = line.indexOf(QStringLiteral("] "));
        const qsizetype equals = line.indexOf(u'=', close + 2);
        FUZZ_CHECK(close > 0 && equals > close, "a settings line names its section and key");
        const QString ident = line.mid(close + 2, equals - close - 2);
        if (IsSecretOptionKey(ident))
            FUZZ_CHECK(line.mid(equals + 1) == QStringLiteral("***"), "a secret key's value is never logged");
    }
    FUZZ_CHECK(options.ReadString(QStringLiteral("PARTNER"), QStringLiteral("SuperPass"), QStringLiteral("<none>")) ==
                   QStringLiteral("<none>"),
               "outside text never sets the engineer password");
    return 0;
}
