#pragma once

#include "egais/bindings/egaisnamespace.h"
#include "kit/files.h"

#include <QRegularExpression>
#include <QString>

namespace egaistest {

// A binding test fixture with its {Schema} placeholders filled in.
inline QString fixture(const char *name)
{
    QString text = QString::fromUtf8(kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/") + name));
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"));
    QRegularExpressionMatch m;
    while ((m = placeholder.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), EgaisNamespace(m.captured(1)));
    return text;
}

// An envelope around one document root; "{Schema}" in the body names a namespace.
inline QString envelope(const QString &prefixes, const QString &body)
{
    QString text = QStringLiteral("<e:Documents xmlns:e=\"{WB_DOC_SINGLE_01}\" %1><e:Owner><e:FSRAR_ID>030000000002</e:FSRAR_ID></e:Owner>"
                                  "<e:Document>%2</e:Document></e:Documents>")
                       .arg(prefixes, body);
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"));
    QRegularExpressionMatch m;
    while ((m = placeholder.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), EgaisNamespace(m.captured(1)));
    return text;
}

} // namespace egaistest
