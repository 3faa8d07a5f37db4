/*
 * Finds the key of the encrypted settings file and turns start-up failures into text for the user.
 * Resolve tries the environment first, then the key file, and calls makeKey only when neither key
 * nor settings file is found. StartFailureText later picks its advice by the exception's type, and
 * it looks at the environment again to name the key's source, so the variable must not change in
 * between.
 */
#include "core/settings/optionskey.h"

#include "core/settings/encryptedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <sys/stat.h>

namespace OptionsKey {

namespace {

const char *const EnvName = "MIRVALT_OPTIONS_KEY";

[[noreturn]] void fail(const QString &message)
{
    throw KeyError(message.toStdString());
}

// Must apply the same test as Resolve, or StartFailureText would blame the wrong source: a
// variable holding only spaces counts as unset in both.
bool keyFromEnvironment()
{
    return !qgetenv(EnvName).trimmed().isEmpty();
}

QString orEnvironment()
{
    return QStringLiteral(" или задайте ключ в переменной окружения %1").arg(QLatin1String(EnvName));
}

QByteArray makeKey(const QString &path)
{
    // sodium_init gives 1 when the library is already initialised, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        fail(QStringLiteral("Не удалось инициализировать библиотеку шифрования."));
    QByteArray key(EncryptedFile::KeySize, '\0');
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("Не удалось создать папку ключа настроек: %1. Проверьте права пользователя программы на "
                            "эту папку.")
                 .arg(dir));
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    // Write errors are rethrown as KeyError; with another type StartFailureText would suggest
    // deleting the settings file.
    try {
        EncryptedFile::writeAtomically(path, key.toHex() + '\n');
    } catch (const std::exception &e) {
        fail(QStringLiteral("Не удалось записать новый ключ настроек в файл %1: %2. Проверьте права пользователя "
                            "программы на папку %3.")
                 .arg(path, QString::fromUtf8(e.what()), dir));
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
    // The caller gets the raw bytes while the file holds them as hex, two digits per byte. The
    // file is written by now, so no settings get encrypted with a key that was not stored.
    return key;
}

} // namespace

QString KeyFilePath()
{
    return QDir::homePath() + QStringLiteral("/.config/mirvalt/options.key");
}

QByteArray Resolve(const QString &settingsFile)
{
    const QByteArray env = qgetenv(EnvName);
    if (!env.trimmed().isEmpty())
        return EncryptedFile::keyFromText(env);

    const QString path = KeyFilePath();
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        // The mask covers the group and other bits: mode 0640 leaves 040 and is refused, 0600
        // leaves 0 and passes.
        if ((st.st_mode & 077) != 0)
            fail(QStringLiteral("Файл ключа настроек доступен другим пользователям: %1. Оставьте доступ к нему "
                                "только владельцу (chmod 600 %1) и запустите программу снова.")
                     .arg(path));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Не удалось прочитать файл ключа настроек: %1 (%2). Файл должен принадлежать "
                                "пользователю программы и быть доступен ему для чтения (chmod 600 %1).")
                     .arg(path, f.errorString()));
        const QByteArray text = f.readAll().trimmed();
        if (text.isEmpty())
            fail(QStringLiteral("Файл ключа настроек пуст: %1. Восстановите файл ключа из резервной копии").arg(path) +
                 orEnvironment() + '.');
        return EncryptedFile::keyFromText(text);
    }

    // A fresh key could not open settings encrypted with the lost one, so an existing settings
    // file stops the start instead of leading to makeKey.
    if (QFileInfo::exists(settingsFile))
        fail(QStringLiteral("Не найден ключ файла настроек: %1. Файл настроек %2 зашифрован этим ключом: "
                            "восстановите файл ключа из резервной копии")
                 .arg(path, settingsFile) +
             orEnvironment() + '.');
    return makeKey(path);
}

// The error must arrive as a reference to the original exception: a copy sliced to std::exception
// would fail both casts and get the text that suggests deletion.
QString StartFailureText(const QString &settingsFile, const std::exception &error)
{
    QString cause;
    if (dynamic_cast<const KeyError *>(&error)) {
        cause = QString::fromUtf8(error.what());
    } else if (dynamic_cast<const EncryptedFile::WrongKey *>(&error)) {
        cause = keyFromEnvironment()
                    ? QStringLiteral("Ключ из переменной окружения %1 не подходит к файлу настроек %2. Задайте в ней "
                                     "ключ, которым зашифрован этот файл.")
                          .arg(QLatin1String(EnvName), settingsFile)
                    : QStringLiteral("Ключ из файла %1 не подходит к файлу настроек %2. Восстановите верный файл "
                                     "ключа из резервной копии")
                              .arg(KeyFilePath(), settingsFile) +
                          orEnvironment() + '.';
    } else {
        return QStringLiteral("Ошибка открытия файла настроек. Попробуйте удалить файл: ") + settingsFile + QChar(13) +
               QStringLiteral(". Дальнейшая работа не возможна: ") + QString::fromUtf8(error.what());
    }
    return QStringLiteral("Ошибка ключа файла настроек. ") + cause +
           QStringLiteral(" Не удаляйте файл настроек: с верным ключом он откроется со всеми настройками. "
                          "Дальнейшая работа не возможна.");
}

} // namespace OptionsKey
