/*
 * Builds the message texts of the XML layer's exceptions. The derived types pass a finished text
 * to EXMLError, which keeps it both as a UTF-8 std::string for what() and as a QString for
 * Message().
 */
#include "core/xml/xmlerror.h"

EXMLError::EXMLError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

EXMLTextNodeError::EXMLTextNodeError(const QString &elementName)
    : EXMLError(QStringLiteral("Element \"%1\" does not contain a single text node").arg(elementName))
{
}

// Swaps a leading T for I, so "TXMLNode" is reported as "IXMLNode"; other names pass unchanged.
static QString interfaceName(const char *className)
{
    QString name = QString::fromUtf8(className);
    if (name.startsWith(QLatin1Char('T')))
        name[0] = QLatin1Char('I');
    return name;
}

EXMLInterfaceCastError::EXMLInterfaceCastError(const QString &nodeName, const char *className)
    : EXMLError(QStringLiteral("Интерфейс не поддерживается: элемент \"%1\" не является %2")
                    .arg(nodeName, interfaceName(className)))
{
}

// The arguments change places between the two texts: %1 is the name when the value is empty, but
// the value itself otherwise.
EXMLConversionError::EXMLConversionError(const QString &name, const QString &value, const char *typeName)
    : EXMLError(value.isEmpty()
                    ? QStringLiteral("Пустое значение \"%1\" нельзя преобразовать в тип %2")
                          .arg(name, QString::fromLatin1(typeName))
                    : QStringLiteral("Значение \"%1\" узла \"%2\" нельзя преобразовать в тип %3")
                          .arg(value, name, QString::fromLatin1(typeName)))
{
}

EXMLListIndexError::EXMLListIndexError(int index)
    : EXMLError(QStringLiteral("Индекс списка вне допустимого диапазона (%1)").arg(index))
{
}

// The parts are kept beside the message so that a caller can use the position without parsing the
// text.
EXMLParseError::EXMLParseError(int line, int column, const QString &reason)
    : EXMLError(QStringLiteral("Ошибка разбора XML (строка %1, позиция %2): %3").arg(line).arg(column).arg(reason)),
      m_line(line), m_column(column), m_reason(reason)
{
}
