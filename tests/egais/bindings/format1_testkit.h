#pragma once

// Helpers shared by the format-1 binding tests.

#include "core/xml/xmlnode.h"
#include "egais/bindings/egaisnamespace.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace f1test {

inline QString ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema));
}

// The envelope root of a builder's template: Version (when given) and the
// declarations "prefix=Schema" in their order ("xsi" and "xs" are the
// standard ones).
inline QString envelope(const QStringList &prefixes, const char *version = "1.0", const QString &body = QString())
{
    QString decls;
    for (const QString &p : prefixes) {
        const int eq = p.indexOf(QLatin1Char('='));
        const QString prefix = eq < 0 ? p : p.left(eq);
        QString uri;
        if (prefix == QLatin1String("xsi"))
            uri = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
        else if (prefix == QLatin1String("xs"))
            uri = QStringLiteral("http://www.w3.org/2001/XMLSchema");
        else
            uri = EgaisNamespace(p.mid(eq + 1));
        decls += QStringLiteral(" xmlns:%1=\"%2\"").arg(prefix, uri);
    }
    const QString v = version ? QStringLiteral(" Version=\"%1\"").arg(QString::fromLatin1(version)) : QString();
    return QStringLiteral("<ns:Documents%1%2>%3</ns:Documents>").arg(v, decls, body);
}

// One text accessor: the element name its setter produces, and the pair.
struct TextCase {
    const char *element;
    std::function<void(const QString &)> set;
    std::function<QString()> get;
};

#define F1_TEXT(node, Name, element)                                                               \
    ::f1test::TextCase { element, [node](const QString &v) { node->Set_##Name(v); }, [node] { return node->Get_##Name(); } }

// On a built document: each setter appends its element under the name
// given, after the ones before it, and its getter reads the value back.
inline void ExpectSetThenGet(TXMLNode *owner, const std::vector<TextCase> &cases)
{
    int n = 0;
    for (const TextCase &c : cases) {
        const int before = owner->ChildCount();
        const QString value = QStringLiteral("v%1").arg(++n);
        c.set(value);
        ASSERT_EQ(owner->ChildCount(), before + 1) << c.element;
        EXPECT_EQ(owner->Child(before)->NodeName().toStdString(), c.element);
        EXPECT_EQ(c.get(), value) << c.element;
        c.set(value + QLatin1Char('+'));   // written again: the same element
        EXPECT_EQ(owner->ChildCount(), before + 1) << c.element;
        EXPECT_EQ(c.get(), value + QLatin1Char('+')) << c.element;
    }
}

// Element names of the node's children, in order.
inline QStringList childNames(TXMLNode *node)
{
    QStringList names;
    for (int i = 0; i < node->ChildCount(); ++i)
        names << node->Child(i)->NodeName();
    return names;
}

}
