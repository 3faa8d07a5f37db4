#pragma once

// Helpers of the version-2 binding tests: fixture texts with "{Schema}"
// standing for the EGAIS namespace of that schema, envelopes around a root,
// set-then-get tables run against a built holder element, and the table of
// prefixes a received text may give a schema.

#include "core/xml/xmldocument.h"
#include "core/xml/xmlerror.h"
#include "egais/bindings/egaisnamespace.h"
#include "kit/xmlgolden.h"

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace v2test {

inline QString Ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema));
}

inline QString Expand(const QString &text)
{
    static const QRegularExpression schema(QStringLiteral("\\{(\\w+)\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = schema.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last) + EgaisNamespace(m.captured(1));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// A received-style envelope: the envelope under "ns", the given
// declarations on the root, one root document inside "ns:Document".
inline QString Envelope(const QString &declarations, const QString &root)
{
    return Expand(QStringLiteral("<ns:Documents xmlns:ns=\"{WB_DOC_SINGLE_01}\" %1 Version=\"1.0\">"
                                 "<ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID></ns:Owner>"
                                 "<ns:Document>%2</ns:Document></ns:Documents>")
                      .arg(declarations, root));
}

// The first element under node (or node itself) whose single text is value.
inline TXMLNode *FindByText(TXMLNode *node, const QString &value)
{
    if (node->IsTextElement() && node->Text() == value)
        return node;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TXMLNode *found = FindByText(node->Child(i), value))
            return found;
    return nullptr;
}

// One accessor of a holder type: write a value, read it back, and the
// element the write produced (qualified name and schema).
template <class Root> struct SetGet {
    const char *what;
    std::function<void(Root *, const QString &)> set;
    std::function<QString(Root *)> get;
    const char *name;
    const char *schema;
};

// Each case on a fresh built document bound at its root element; then the
// text is read back as received, which finds the value and changes nothing.
template <class Root>
void ExpectSetGet(const QString &holderTemplate, const char *tag, const char *holderSchema,
                  const std::vector<SetGet<Root>> &cases)
{
    for (const SetGet<Root> &c : cases) {
        SCOPED_TRACE(c.what);
        const QString value = QStringLiteral("v-%1-ё").arg(QString::fromLatin1(c.what));
        TXMLDocument doc;
        doc.LoadFromXML(Expand(holderTemplate), TXMLDocKind::Built);
        Root *root = doc.GetDocBinding<Root>(tag, Egais(holderSchema));
        c.set(root, value);
        EXPECT_EQ(c.get(root), value);
        TXMLNode *written = FindByText(doc.DocumentElement(), value);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->NodeName().toStdString(), c.name);
        EXPECT_EQ(written->NamespaceURI(), Ns(c.schema));
        const QString text = doc.XML();
        EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString()) << text.toStdString();

        TXMLDocument received;
        received.LoadFromXML(text, TXMLDocKind::Received);
        EXPECT_EQ(c.get(received.GetDocBinding<Root>(tag, Egais(holderSchema))), value) << text.toStdString();
        EXPECT_EQ(received.XML(), text);
    }
}

// One way a received text may name a schema: the declaration it adds and
// what stands for the schema's prefix in the fixture.
struct SchemaPrefix {
    const char *what;
    QString decl;     // " xmlns:p=..." or "" where the text declares nothing
    QString prefix;   // "p:", or "" for unprefixed elements
    bool found;       // the schema's elements are there to be read
};

// The reading table of one schema: its template's prefix, another prefix and
// the default namespace find the values; the other format's schema under
// the template's prefix, the holder's own prefix and no namespace do not.
inline std::vector<SchemaPrefix> SchemaPrefixes(const char *schema, const char *templatePrefix, const char *otherPrefix,
                                                const char *otherFormat, const char *holderPrefix)
{
    const auto decl = [](const QString &prefix, const char *of) {
        return Expand(QStringLiteral(" xmlns%1=\"{%2}\"")
                          .arg(prefix.isEmpty() ? QString() : QLatin1Char(':') + prefix, QLatin1String(of)));
    };
    const QString own = QLatin1String(templatePrefix), other = QLatin1String(otherPrefix);
    return {
        {"template prefix", decl(own, schema), own + QLatin1Char(':'), true},
        {"another prefix", decl(other, schema), other + QLatin1Char(':'), true},
        {"default namespace", decl(QString(), schema), QString(), true},
        {"other format's schema", decl(own, otherFormat), own + QLatin1Char(':'), false},
        {"holder's namespace", QString(), QLatin1String(holderPrefix) + QLatin1Char(':'), false},
        {"no namespace", QString(), QString(), false},
    };
}

// Each way on a fresh document: 'read' loads the text made for it and reads
// it; the result is 'found' or 'nothing' as the way says, and the text stays
// byte for byte as it came.
inline void ExpectReadsUnderPrefixes(const std::vector<SchemaPrefix> &ways,
                                     const std::function<QString(const SchemaPrefix &)> &text,
                                     const std::function<QString(TXMLDocument &, const QString &)> &read,
                                     const QString &found, const QString &nothing)
{
    for (const SchemaPrefix &way : ways) {
        SCOPED_TRACE(way.what);
        const QString t = text(way);
        TXMLDocument doc;
        EXPECT_EQ(read(doc, t).toStdString(), (way.found ? found : nothing).toStdString()) << t.toStdString();
        EXPECT_EQ(doc.XML(), t);
    }
}

}
