#pragma once

// Helpers of the format-2 and format-3 binding tests: a builder's template,
// and the checks every built document passes (golden file, xmllint, the
// namespaces of its elements as plain libxml2 sees them).

#include "core/xml/xmldocument.h"
#include "egais/bindings/egaisnamespace.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <vector>

namespace f23test {

// A builder's template: Version (or none) and its declarations after ns.
inline QString Template(const QStringList &prefixes, const char *version = "1.0")
{
    return f1test::envelope(QStringList{"xsi", "ns=WB_DOC_SINGLE_01"} + prefixes, version);
}

inline TXMLDocBody *Body(TXMLDocument &doc, const QString &templateText)
{
    doc.LoadFromXML(templateText, TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    return docs->Get_Document();
}

// An element that must lie in a schema: "prefix:local" and the schema.
struct InSchema {
    const char *qualifiedName;
    const char *schema;
};

namespace detail {

inline void walk(xmlNodePtr node, int depth, const std::vector<InSchema> &expect, std::vector<int> &seen,
                 QStringList &declaring)
{
    for (xmlNodePtr c = node; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const QString local = QString::fromUtf8(reinterpret_cast<const char *>(c->name));
        const QString prefix = c->ns && c->ns->prefix ? QString::fromUtf8(reinterpret_cast<const char *>(c->ns->prefix)) : QString();
        const QString name = prefix.isEmpty() ? local : prefix + QLatin1Char(':') + local;
        const QString uri = c->ns && c->ns->href ? QString::fromUtf8(reinterpret_cast<const char *>(c->ns->href)) : QString();
        if (depth > 0 && c->nsDef && !(name == QLatin1String("ce:amc") && uri == f1test::ns("CommonV3")))
            declaring << name;
        for (size_t i = 0; i < expect.size(); ++i) {
            if (name == QLatin1String(expect[i].qualifiedName)) {
                ++seen[i];
                EXPECT_EQ(uri, f1test::ns(expect[i].schema)) << expect[i].qualifiedName;
            }
        }
        walk(c->children, depth + 1, expect, seen, declaring);
    }
}

}

// The built text against its golden file, well-formed, read again by plain
// libxml2: each named element (there at least once) lies in its schema, and
// no element below the root declares a namespace but a "ce:amc" for
// CommonV3. Loaded as received, reading changes nothing.
inline void ExpectBuilt(const QString &text, const char *golden, const std::vector<InSchema> &expect)
{
    const QByteArray bytes = text.toUtf8();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/%1").arg(QLatin1String(golden)), bytes);
    EXPECT_EQ(kit::XmllintErrors(bytes), QString());
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "built.xml", "UTF-8", XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    std::vector<int> seen(expect.size(), 0);
    QStringList declaring;
    detail::walk(xmlDocGetRootElement(doc), 0, expect, seen, declaring);
    xmlFreeDoc(doc);
    for (size_t i = 0; i < expect.size(); ++i)
        EXPECT_GT(seen[i], 0) << expect[i].qualifiedName;
    EXPECT_EQ(declaring, QStringList()) << text.toStdString();

    TXMLDocument received;
    received.LoadFromXML(text, TXMLDocKind::Received);
    EXPECT_EQ(received.XML(), text);
}

}
