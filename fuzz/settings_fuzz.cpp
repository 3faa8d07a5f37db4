// The settings import (an ini text from a file or the exchange FTP) into a
// real sealed store: no input may crash it, the import never sets the
// engineer password or the update source, and every value reads the same in
// the run and after the store is reopened.
#include "core/settings/encryptedfile.h"
#include "core/settings/meminifile.h"
#include "core/settings/options.h"
#include "fuzzkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <exception>
#include <memory>

namespace {

QTemporaryDir *folder;
QByteArray key;

QString storePath()
{
    return folder->filePath(QStringLiteral("EgaisOptions.db"));
}

// What a reader sees: (section, key) without regard to case, and the value.
QMap<QString, QString> contents(const TOptions &options)
{
    QMap<QString, QString> out;
    QStringList sections, idents;
    options.ReadSections(sections);
    for (const QString &section : sections) {
        options.ReadSection(section, idents);
        for (const QString &ident : idents)
            out.insert(section.toLower() + QChar(0) + ident.toLower(), options.ReadString(section, ident, QString()));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;   // removed when the run ends
    folder = &dir;
    key = EncryptedFile::keyFromText(QByteArrayLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);
    QDir(folder->path()).removeRecursively();
    QDir().mkpath(folder->path());
    QMap<QString, QString> inRun;
    {
        TOptions options(storePath(), key);
        try {
            options.LoadFromText(text);
        } catch (const std::exception &) {
            return 0;
        }
        inRun = contents(options);
    }
    const TOptions reopened(storePath(), key);
    const QMap<QString, QString> afterReopen = contents(reopened);
    if (inRun != afterReopen) {
        for (auto it = inRun.cbegin(); it != inRun.cend(); ++it)
            if (afterReopen.value(it.key(), QStringLiteral("<none>")) != it.value())
                fprintf(stderr, "in the run %s = %s, after reopening %s\n", qPrintable(QString(it.key()).replace(QChar(0), '/')),
                        qPrintable(it.value()), qPrintable(afterReopen.value(it.key(), QStringLiteral("<none>"))));
        for (auto it = afterReopen.cbegin(); it != afterReopen.cend(); ++it)
            if (!inRun.contains(it.key()))
                fprintf(stderr, "after reopening only: %s = %s\n", qPrintable(QString(it.key()).replace(QChar(0), '/')),
                        qPrintable(it.value()));
    }
    FUZZ_CHECK(inRun == afterReopen, "a value reads the same in the run and after reopening the store");
    for (const char *ident : {"SuperPass", "UpdateDownloadLink"})
        FUZZ_CHECK(reopened.ReadString(QStringLiteral("PARTNER"), QString::fromLatin1(ident), QStringLiteral("<none>"))
                       == QStringLiteral("<none>"),
                   "the import never sets the engineer password or the update source");
    return 0;
}
