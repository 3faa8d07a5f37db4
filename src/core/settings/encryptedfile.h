#pragma once

#include <QByteArray>
#include <QString>

// A whole file sealed with one authenticated cipher (XChaCha20-Poly1305):
// "MVENC1\0\0", a random 24-byte nonce, then the sealed bytes. A wrong key or
// a changed byte fails to open. Writing goes to a temporary file in the same
// folder, is synced and renamed over the old one, so a reader only ever sees
// the old or the new file.
namespace EncryptedFile {

constexpr int KeySize = 32;

// Throws std::runtime_error with a Russian message.
QByteArray read(const QString &path, const QByteArray &key);
void write(const QString &path, const QByteArray &key, const QByteArray &plain);

// Writes bytes through AtomicFile, owner-only.
void writeAtomically(const QString &path, const QByteArray &bytes);

// Any key text becomes a 32-byte key: 64 hex digits are taken as they are,
// other text is hashed.
QByteArray keyFromText(const QByteArray &text);

} // namespace EncryptedFile
