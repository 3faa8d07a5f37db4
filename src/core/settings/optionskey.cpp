#include "core/settings/optionskey.h"

#include "core/settings/encryptedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <sys/stat.h>
#include <stdexcept>

namespace OptionsKey {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

QString KeyFilePath()
{
    return QDir::homePath() + QStringLiteral("/.config/mirvalt/options.key");
}

QByteArray Resolve(const QString &settingsFile)
{
    const QByteArray env = qgetenv("MIRVALT_OPTIONS_KEY");
    if (!env.trimmed().isEmpty())
        return EncryptedFile::keyFromText(env);

    const QString path = KeyFilePath();
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if ((st.st_mode & 077) != 0)
            fail(QStringLiteral("Файл ключа настроек доступен другим пользователям: ") + path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Не удалось прочитать файл ключа настроек: ") + path);
        const QByteArray text = f.readAll().trimmed();
        if (text.isEmpty())
            fail(QStringLiteral("Файл ключа настроек пуст: ") + path);
        return EncryptedFile::keyFromText(text);
    }

    if (QFileInfo::exists(settingsFile))
        fail(QStringLiteral("Не найден ключ файла настроек: ") + path);

    if (sodium_init() < 0)
        fail(QStringLiteral("Не удалось инициализировать библиотеку шифрования"));
    QByteArray key(EncryptedFile::KeySize, '\0');
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("Не удалось создать папку ключа настроек: ") + dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    EncryptedFile::writeAtomically(path, key.toHex() + '\n');
    ::chmod(native.constData(), 0600);
    return key;
}

} // namespace OptionsKey
