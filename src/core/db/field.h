#pragma once

#include "core/currency.h"
#include "core/db/value.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class Query;

// One column of the current row of a query: q["Name"].toString().
class Field {
public:
    Field(const Query *query, int column) : m_query(query), m_column(column) {}

    Value value() const;
    bool isNull() const;
    int toInt() const { return value().toInt(); }
    qint64 toInt64() const { return value().toInt64(); }
    double toDouble() const { return value().toDouble(); }
    bool toBool() const { return value().toBool(); }
    QString toString() const { return value().toString(); }
    QByteArray toBlob() const { return value().toBlob(); }
    // Out of the money range: std::range_error naming the column.
    ::Currency toCurrency() const;
    QDateTime toDateTime() const { return value().toDateTime(); }
    QDate toDate() const { return value().toDate(); }
    QVariant toVariant() const { return value().toVariant(); }

private:
    const Query *m_query;
    int m_column;
};

} // namespace db
