#pragma once

#include <QString>
#include <QtGlobal>

// Text forms of typed element and attribute values. Reading an empty or
// non-numeric text raises EXMLConversionError naming the element.
namespace XmlValue {

QString Text(const QString &value);
QString Text(int value);
QString Text(qint64 value);
QString Text(double value);
QString Text(bool value);                     // "true" / "false"

void Read(const QString &text, const char *name, QString &out);
void Read(const QString &text, const char *name, int &out);
void Read(const QString &text, const char *name, qint64 &out);
void Read(const QString &text, const char *name, double &out);
void Read(const QString &text, const char *name, bool &out);   // true/false in any case, or a number

template <class T> T From(const QString &text, const char *name)
{
    T value{};
    Read(text, name, value);
    return value;
}

}
