#pragma once

#include <QString>

// A SQL condition that callers hand to a query builder. It can only be made
// from a string literal, so input can never become SQL: values travel as
// the named parameters the condition uses, bound on the returned query.
//
//   Kassa.GetProductQuery(..., TSqlCondition("(Products.Price > :MinPrice)"));
class TSqlCondition {
public:
    constexpr TSqlCondition() = default;
    consteval TSqlCondition(const char *text) : m_text(text) {}

    bool isEmpty() const { return !m_text || !*m_text; }
    QString text() const { return QString::fromUtf8(m_text ? m_text : ""); }

private:
    const char *m_text = nullptr;
};
