#pragma once

#include <QString>
#include <stdexcept>

// Failures of the XML layer. The message is the text a caller shows or logs.
class EXMLError : public std::runtime_error {
public:
    explicit EXMLError(const QString &message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// Text read or write on an element that holds more than one text node.
class EXMLTextNodeError : public EXMLError {
public:
    explicit EXMLTextNodeError(const QString &elementName);
};

// A node asked for as an interface its binding class does not offer.
class EXMLInterfaceCastError : public EXMLError {
public:
    using EXMLError::EXMLError;
    EXMLInterfaceCastError(const QString &nodeName, const char *className);
};

// An Integer, Int64, Double or Boolean value that is empty, absent or not a number.
class EXMLConversionError : public EXMLError {
public:
    EXMLConversionError(const QString &name, const QString &value, const char *typeName);
};

class EXMLListIndexError : public EXMLError {
public:
    explicit EXMLListIndexError(int index);
};

// Text that is not well-formed XML; line and column are 1-based.
class EXMLParseError : public EXMLError {
public:
    EXMLParseError(int line, int column, const QString &reason);
    int Line() const { return m_line; }
    int Column() const { return m_column; }
    QString Reason() const { return m_reason; }

private:
    int m_line;
    int m_column;
    QString m_reason;
};
