/*
 * Seals a byte array into a file and opens it again with a 32-byte key. The header is written
 * first and authenticated together with the contents, so reading checks the key, then the seal,
 * before returning plain bytes. Both directions initialise libsodium and reject a key of another
 * length before touching the file. Errors leave as exceptions, and a partly decrypted result is
 * not returned.
 */
#include "core/settings/encryptedfile.h"

#include "core/atomicfile.h"

#include <QFile>

#include <sodium.h>

#include <stdexcept>

namespace EncryptedFile {

namespace {

// The explicit length 8 keeps the two closing zero bytes; without it the literal would end at the
// first zero, after 6 bytes.
const QByteArray MagicV1("MVENC1\0\0", 8);
const QByteArray Magic("MVENC2\0\0", 8);
constexpr int KeyCheckSize = 16;
constexpr int NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// sodium_init may be called repeatedly: it returns 1 when the library is already set up, and a
// negative value on failure.
void ensureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("Не удалось инициализировать библиотеку шифрования");
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The context text is part of the file format: changing it would make existing MVENC2 files report
// a wrong key.
QByteArray keyCheck(const QByteArray &key)
{
    static const QByteArray context("mirvalt settings key check");
    QByteArray check(KeyCheckSize, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(check.data()), KeyCheckSize,
                       reinterpret_cast<const unsigned char *>(context.constData()),
                       static_cast<unsigned long long>(context.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), static_cast<size_t>(key.size()));
    return check;
}

} // namespace

QByteArray keyFromText(const QByteArray &text)
{
    ensureSodium();
    // Trimming lets a key file end in a newline without changing the key.
    const QByteArray trimmed = text.trimmed();
    if (trimmed.size() == KeySize * 2) {
        const QByteArray raw = QByteArray::fromHex(trimmed);
        // fromHex skips characters that are not hex, so "g" followed by 63 digits still yields 32
        // bytes. Converting back and comparing exposes that, and such text is hashed instead.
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
    // The header (magic and key check) is the additional data of the seal.
    qsizetype header = 0;
    // The smallest file of this form is 8 + 16 + 24 + 16 = 64 bytes, which holds empty contents.
    // The size test comes before the pointer arithmetic below, which relies on it.
    if (data.startsWith(Magic) && data.size() >= Magic.size() + KeyCheckSize + NonceSize + TagSize) {
        header = Magic.size() + KeyCheckSize;
        // Compared before decryption, so a wrong key gets its own exception type.
        if (sodium_memcmp(data.constData() + Magic.size(), keyCheck(key).constData(), KeyCheckSize) != 0)
            throw WrongKey("Неверный ключ шифрования: файл зашифрован другим ключом");
    } else if (data.startsWith(MagicV1) && data.size() >= MagicV1.size() + NonceSize + TagSize) {
        header = MagicV1.size();
    } else {
        fail(QStringLiteral("Файл не является зашифрованным файлом программы"));
    }
    const auto *ad = reinterpret_cast<const unsigned char *>(data.constData());
    const auto *nonce = ad + header;
    const auto *sealed = nonce + NonceSize;
    // A 100-byte MVENC2 file has a 24-byte header and a 24-byte nonce, leaving 52 sealed bytes: 36
    // of contents and the 16-byte tag.
    const qsizetype sealedSize = data.size() - header - NonceSize;
    QByteArray plain(sealedSize - TagSize, '\0');
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &plainSize, nullptr, sealed,
            static_cast<unsigned long long>(sealedSize), ad, static_cast<unsigned long long>(header), nonce,
            reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        fail(header == MagicV1.size() ? QStringLiteral("Неверный ключ шифрования или файл повреждён")
                                      : QStringLiteral("Файл повреждён"));
    plain.resize(static_cast<qsizetype>(plainSize));
    return plain;
}

void write(const QString &path, const QByteArray &key, const QByteArray &plain)
{
    ensureSodium();
    if (key.size() != KeySize)
        fail(QStringLiteral("Неверная длина ключа шифрования"));
    // Saving uses the newer form, so a file read as MVENC1 becomes MVENC2 at its next save.
    const qsizetype header = Magic.size() + KeyCheckSize;
    QByteArray out(header + NonceSize + plain.size() + TagSize, '\0');
    memcpy(out.data(), Magic.constData(), static_cast<size_t>(Magic.size()));
    memcpy(out.data() + Magic.size(), keyCheck(key).constData(), KeyCheckSize);
    auto *ad = reinterpret_cast<unsigned char *>(out.data());
    auto *nonce = ad + header;
    // Drawn anew for each save, because a nonce must not repeat under the same key; equal contents
    // therefore give different files.
    randombytes_buf(nonce, NonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + NonceSize, &sealedSize, reinterpret_cast<const unsigned char *>(plain.constData()),
        static_cast<unsigned long long>(plain.size()), ad, static_cast<unsigned long long>(header), nullptr, nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    out.resize(header + NonceSize + static_cast<qsizetype>(sealedSize));
    writeAtomically(path, out);
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFile::save(path, bytes, AtomicFile::Access::OwnerOnly);
}

} // namespace EncryptedFile
