#pragma once

#include <QByteArray>
#include <QString>

namespace kit {

// Compares bytes with the golden file at MIRVALT_SOURCE_DIR/<relativePath>,
// byte for byte. MIRVALT_UPDATE_GOLDEN=1 rewrites the file instead.
void ExpectGolden(const QString &relativePath, const QByteArray &bytes);

// Runs "xmllint --noout" over the bytes; returns its complaint, empty when
// the text is well-formed (and namespace-well-formed).
QString XmllintErrors(const QByteArray &bytes);

// The bytes converted by "iconv -f <from> -t UTF-8".
QByteArray IconvToUtf8(const QByteArray &bytes, const QString &from);

}
