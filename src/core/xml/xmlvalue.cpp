#include "core/xml/xmlvalue.h"

#include "core/xml/xmlerror.h"

namespace XmlValue {

QString Text(const QString &value) { return value; }
QString Text(int value) { return QString::number(value); }
QString Text(qint64 value) { return QString::number(value); }
QString Text(double value) { return QString::number(value, 'g', 15); }
QString Text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

void Read(const QString &text, const char *, QString &out) { out = text; }

void Read(const QString &text, const char *name, int &out)
{
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    if (!ok)
        throw EXMLConversionError(QString::fromUtf8(name), text, "Integer");
}

void Read(const QString &text, const char *name, qint64 &out)
{
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EXMLConversionError(QString::fromUtf8(name), text, "Int64");
}

void Read(const QString &text, const char *name, double &out)
{
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    if (!ok)
        throw EXMLConversionError(QString::fromUtf8(name), text, "Double");
}

void Read(const QString &text, const char *name, bool &out)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        out = true;
        return;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        out = false;
        return;
    }
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        throw EXMLConversionError(QString::fromUtf8(name), text, "Boolean");
    out = number != 0;
}

}
