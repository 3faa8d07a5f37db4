#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A whole file sealed with one authenticated cipher (XChaCha20-Poly1305):
// "MVENC2\0\0", a 16-byte check of the key (a keyed hash of a constant, so a
// wrong key is told from a damaged file), a random 24-byte nonce, then the
// sealed bytes. Files of the first form ("MVENC1\0\0", no key check) still
// open. A wrong key or a changed byte fails to open. Writing goes to a temporary file in the same
// folder, is synced and renamed over the old one, so a reader only ever sees
// the old or the new file.
namespace EncryptedFile {

constexpr int KeySize = 32;

// The key does not open the file (only a file with a key check can tell).
class WrongKey : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws std::runtime_error (WrongKey for a wrong key) with a Russian message.
QByteArray read(const QString &path, const QByteArray &key);
void write(const QString &path, const QByteArray &key, const QByteArray &plain);

// Writes bytes through AtomicFile, owner-only.
void writeAtomically(const QString &path, const QByteArray &bytes);

// Any key text becomes a 32-byte key: 64 hex digits are taken as they are,
// other text is hashed.
QByteArray keyFromText(const QByteArray &text);

} // namespace EncryptedFile
