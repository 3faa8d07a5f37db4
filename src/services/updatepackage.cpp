/*
 * Checks a downloaded installer against a detached signature and starts it. Verify goes through
 * the key, the signature text, the library and the file in turn, and returns the reason at the
 * first step that fails. StartInstaller makes no check of its own, so a caller has to run Verify
 * first and go on only when it returns an empty string.
 */
#include "services/updatepackage.h"

#include "core/settings/deployment.h"

#include <QFile>
#include <QProcess>

#include <sodium.h>

namespace {

QByteArray publicKey()
{
    return QByteArray::fromHex(
        TDeployment::Value(QStringLiteral("UPDATES"), QStringLiteral("PublicKey")).trimmed().toLatin1());
}

// Here digits counts characters, two per byte. Letters pass in either case, and text of another
// length fails before its characters are looked at.
bool isHex(const QString &text, int digits)
{
    if (text.size() != digits)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return false;
    return true;
}

} // namespace

// Tells only whether something other than spaces is set. A malformed key still gives true and is
// refused later, in Verify.
bool TUpdatePackage::HasPublicKey()
{
    return !TDeployment::Value(QStringLiteral("UPDATES"), QStringLiteral("PublicKey")).trimmed().isEmpty();
}

QString TUpdatePackage::NoKeyText()
{
    return QStringLiteral("обновление отклонено: в deployment.ini не задан открытый ключ подписи обновлений "
                          "([UPDATES] PublicKey)");
}

QString TUpdatePackage::Verify(const QString &file, const QString &signatureHex)
{
    if (!HasPublicKey())
        return NoKeyText();
    const QString keyText = TDeployment::Value(QStringLiteral("UPDATES"), QStringLiteral("PublicKey")).trimmed();
    // A key of 32 bytes is written as 64 digits; below, a signature of 64 bytes is written as 128.
    if (!isHex(keyText, int(crypto_sign_PUBLICKEYBYTES) * 2))
        return QStringLiteral("обновление отклонено: открытый ключ подписи обновлений в deployment.ini задан неверно");
    const QString sigText = signatureHex.trimmed();
    if (sigText.isEmpty())
        return QStringLiteral("обновление отклонено: в списке обновлений нет подписи файла");
    if (!isHex(sigText, int(crypto_sign_BYTES) * 2))
        return QStringLiteral("обновление отклонено: подпись файла в списке обновлений задана неверно");
    // sodium_init returns 1 when the library was already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        return QStringLiteral("обновление отклонено: не удалось запустить проверку подписи");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("обновление отклонено: не удалось прочитать файл %1").arg(file);
    // Mapped, not read: an installer may be large.
    const qint64 size = f.size();
    // An empty file cannot be mapped, so data points at this byte while the length passed on stays
    // 0. The signature is then checked over an empty message, and there is nothing to unmap.
    static const unsigned char empty = 0;
    const uchar *data = size > 0 ? f.map(0, size) : &empty;
    if (!data)
        return QStringLiteral("обновление отклонено: не удалось прочитать файл %1").arg(file);
    const QByteArray key = publicKey();
    const QByteArray sig = QByteArray::fromHex(sigText.toLatin1());
    const bool good = crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()), data,
                                                  static_cast<unsigned long long>(size),
                                                  reinterpret_cast<const unsigned char *>(key.constData())) == 0;
    if (size > 0)
        f.unmap(const_cast<uchar *>(data));
    return good ? QString() : QStringLiteral("обновление отклонено: подпись файла не прошла проверку");
}

bool TUpdatePackage::StartInstaller(const QString &file, QString &error)
{
    QFile f(file);
    // The new rights are added to the existing ones, so the file loses none it had.
    if (!f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner)) {
        error = QStringLiteral("не удалось сделать файл %1 исполняемым").arg(file);
        return false;
    }
    // True means that the process was started; how the installation ends is not known here.
    if (!QProcess::startDetached(file, {QStringLiteral("/SILENT")})) {
        error = QStringLiteral("не удалось запустить программу обновления %1").arg(file);
        return false;
    }
    return true;
}
