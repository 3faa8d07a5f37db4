#pragma once

#include <QDate>
#include <QString>

class TXMLNode;

// Value forms and the write step shared by the three declaration writers.
namespace DeclarationFormat {

// Organisation names and addresses lose every double quote.
QString NoQuotes(const QString &text);
// "DD.MM.YYYY".
QString Date(const QDate &date);
// "0.0000": four decimals, the point, no grouping.
QString Volume(double decalitres);

// The filled root re-indented (one element per line by depth) and saved with
// the declaration of version "1.0" and encoding "windows-1251", through a
// temporary file in the target folder, so a failed save leaves an existing
// file as it was. Characters outside the code page become numeric references.
void Save(const TXMLNode &root, const QString &fileName);

} // namespace DeclarationFormat
