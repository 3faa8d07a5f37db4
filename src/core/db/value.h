#pragma once

#include "core/currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace db {

// One SQL value as bound or read: null, integer, float, text, blob, money or
// a local date-time. Integers and Booleans share the integer kind.
class Value {
public:
    enum class Kind { Null, Integer, Float, Text, Blob, Currency, DateTime };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_data(int64_t(v ? 1 : 0)) {}
    Value(int v) : m_data(int64_t(v)) {}
    Value(unsigned v) : m_data(int64_t(v)) {}
    Value(long v) : m_data(int64_t(v)) {}
    Value(long long v) : m_data(int64_t(v)) {}
    Value(double v) : m_data(v) {}
    Value(const QString &v) : m_data(v) {}
    Value(const char *utf8) : m_data(QString::fromUtf8(utf8)) {}
    Value(const QByteArray &blob) : m_data(blob) {}
    Value(::Currency v) : m_data(v) {}
    Value(const QDateTime &v);               // an invalid date-time is null
    Value(const QDate &v);                   // midnight of that day
    // Null, bool, integer and float kinds, QString, QByteArray, Currency,
    // QDateTime, QDate; anything else as its text.
    static Value fromVariant(const QVariant &v);

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Conversions follow what a reader of a loosely typed column expects:
    // null reads as 0, "" or an invalid date; text is parsed.
    int64_t toInt64() const;
    int toInt() const { return int(toInt64()); }
    double toDouble() const;
    bool toBool() const;
    QString toString() const;
    QByteArray toBlob() const;
    // Out of the money range: std::range_error (Field adds the column name).
    ::Currency toCurrency() const;
    QDateTime toDateTime() const;
    QDate toDate() const { return toDateTime().date(); }
    QVariant toVariant() const;

    bool operator==(const Value &o) const { return m_data == o.m_data; }

    // The stored text form of a date-time: "YYYY-MM-DD hh:mm:ss" with
    // ".zzz" when the milliseconds are not zero.
    static QString dateTimeText(const QDateTime &v);
    static QDateTime parseDateTime(QStringView text);

private:
    std::variant<std::monostate, int64_t, double, QString, QByteArray, ::Currency, QDateTime> m_data;
};

} // namespace db
