/*
 * Collects CSV lines in memory and turns them into bytes only when asked, so Save writes the whole
 * text at once. AddLine quotes each value before joining, which keeps the separators it adds
 * itself unquoted.
 */
#include "backoffice/csvtext.h"

#include "core/atomicfile.h"

#include <cmath>

QString TCsvText::Field(const QString &value)
{
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TCsvText::UpToDecimals(double value, int decimals)
{
    // With 3 decimals 2.5 goes "2.500" to "2.5", and 3 goes "3.000" to "3". Without a point
    // nothing is cut, so 100 with 0 decimals stays "100".
    QString s = QString::number(value, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // -0.0004 rounds to "-0.000" and is cut to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

void TCsvText::AddLine(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields)
        out << Field(f);
    m_lines << out.join(u';');
}

QByteArray TCsvText::Bytes() const
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : m_lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

void TCsvText::Save(const QString &fileName) const
{
    AtomicFile::save(fileName, Bytes());
}
