#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

// The text of a catalogue file of the accounting program: a UTF-16 or UTF-8
// byte-order mark selects the encoding, without one the text is UTF-8; lines
// end in LF or CR LF.
QStringList CatalogueLines(const QByteArray &bytes);
// Fields of one record split at ';'; a line ending in ';' has no empty last
// field.
QStringList CatalogueFields(const QString &line);
// One catalogue file through a reader's text import: False when the file is
// missing or the import stops; the file is removed only after a whole
// import. A file that cannot be opened raises.
bool ImportCatalogueFile(const QString &FileName, const std::function<bool(const QByteArray &bytes)> &ImportText);
