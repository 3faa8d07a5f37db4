#pragma once

#include <QByteArray>
#include <QString>

// Windows-1251, the code page of the declaration files.
class TCp1251Codec {
public:
    static bool CanEncode(char32_t codePoint);
    // Every character must be encodable (see CanEncode).
    static QByteArray Encode(const QString &text);
    static QString Decode(const QByteArray &bytes);
};
