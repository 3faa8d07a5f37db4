/*
 * Turns values into the text forms of the declaration files and writes a finished tree to disk.
 */
#include "declarations/declarationformat.h"

#include "core/xml/xmldocument.h"
#include "core/xml/xmlnode.h"

namespace DeclarationFormat {

QString NoQuotes(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('"'));
    return out;
}

QString Date(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Rounds to four decimals: 12.34567 gives "12.3457".
QString Volume(double decalitres)
{
    // -0.00001 would otherwise read "-0.0000".
    const QString text = QString::number(decalitres, 'f', 4);
    return text == QLatin1String("-0.0000") ? QStringLiteral("0.0000") : text;
}

// Loads the formatted text into a second document, which gets the encoding and version, so the
// caller's root stays unchanged.
void Save(const TXMLNode &root, const QString &fileName)
{
    const QString text = TXMLDocument::FormatXMLText(root.XML());
    TXMLDocument document;
    document.LoadFromXML(text, TXMLDocKind::Built);
    document.SetEncoding(QStringLiteral("windows-1251"));
    document.SetVersion(QStringLiteral("1.0"));
    document.SetXMLDeclaration(true);
    document.SaveToFile(fileName);
}

} // namespace DeclarationFormat
