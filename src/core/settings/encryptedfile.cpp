#include "core/settings/encryptedfile.h"

#include "core/atomicfile.h"

#include <QFile>

#include <sodium.h>

#include <stdexcept>

namespace EncryptedFile {

namespace {

const QByteArray Magic("MVENC1\0\0", 8);
constexpr int NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void ensureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("Не удалось инициализировать библиотеку шифрования");
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

QByteArray keyFromText(const QByteArray &text)
{
    ensureSodium();
    const QByteArray trimmed = text.trimmed();
    if (trimmed.size() == KeySize * 2) {
        const QByteArray raw = QByteArray::fromHex(trimmed);
        if (raw.size() == KeySize && raw.toHex() == trimmed.toLower())
            return raw;
    }
    QByteArray key(KeySize, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(key.data()), KeySize,
                       reinterpret_cast<const unsigned char *>(trimmed.constData()),
                       static_cast<unsigned long long>(trimmed.size()), nullptr, 0);
    return key;
}

QByteArray read(const QString &path, const QByteArray &key)
{
    ensureSodium();
    if (key.size() != KeySize)
        fail(QStringLiteral("Неверная длина ключа шифрования"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Не удалось открыть файл: ") + f.errorString());
    const QByteArray data = f.readAll();
    if (data.size() < Magic.size() + NonceSize + TagSize || !data.startsWith(Magic))
        fail(QStringLiteral("Файл не является зашифрованным файлом программы"));
    const auto *nonce = reinterpret_cast<const unsigned char *>(data.constData() + Magic.size());
    const auto *sealed = nonce + NonceSize;
    const qsizetype sealedSize = data.size() - Magic.size() - NonceSize;
    QByteArray plain(sealedSize - TagSize, '\0');
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &plainSize, nullptr, sealed,
            static_cast<unsigned long long>(sealedSize), reinterpret_cast<const unsigned char *>(Magic.constData()),
            static_cast<unsigned long long>(Magic.size()), nonce,
            reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        fail(QStringLiteral("Неверный ключ шифрования или файл повреждён"));
    plain.resize(static_cast<qsizetype>(plainSize));
    return plain;
}

void write(const QString &path, const QByteArray &key, const QByteArray &plain)
{
    ensureSodium();
    if (key.size() != KeySize)
        fail(QStringLiteral("Неверная длина ключа шифрования"));
    QByteArray out(Magic.size() + NonceSize + plain.size() + TagSize, '\0');
    memcpy(out.data(), Magic.constData(), static_cast<size_t>(Magic.size()));
    auto *nonce = reinterpret_cast<unsigned char *>(out.data() + Magic.size());
    randombytes_buf(nonce, NonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + NonceSize, &sealedSize, reinterpret_cast<const unsigned char *>(plain.constData()),
        static_cast<unsigned long long>(plain.size()), reinterpret_cast<const unsigned char *>(Magic.constData()),
        static_cast<unsigned long long>(Magic.size()), nullptr, nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    out.resize(Magic.size() + NonceSize + static_cast<qsizetype>(sealedSize));
    writeAtomically(path, out);
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFile::save(path, bytes, AtomicFile::Access::OwnerOnly);
}

} // namespace EncryptedFile
