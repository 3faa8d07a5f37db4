#pragma once

#include <QString>

namespace db {

// A SQL condition that callers hand to a query builder. It can only be made
// from a string literal, so input can never become SQL: values travel as
// the named parameters the condition uses, bound on the returned query.
//
//   Kassa.GetProductQuery(..., db::SqlCondition("(Products.Price > :MinPrice)"));
class SqlCondition {
public:
    constexpr SqlCondition() = default;
    consteval SqlCondition(const char *text) : m_text(text) {}

    bool isEmpty() const { return !m_text || !*m_text; }
    QString text() const { return QString::fromUtf8(m_text ? m_text : ""); }

private:
    const char *m_text = nullptr;
};

} // namespace db
