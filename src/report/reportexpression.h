#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Expressions of report templates: text literals in apostrophes (an inner
// apostrophe doubled), numbers, names (variables, "Set.Field" fields, Page,
// TotalPages, Date, Time, Line), calls, + - * / and parentheses.
class TReportExpression {
public:
    struct Node;

    // Raises with a Russian message naming the text on a syntax error.
    static TReportExpression parse(const QString &text);

    class Context {
    public:
        virtual ~Context() = default;
        // False for an unknown name.
        virtual bool value(const QString &name, QVariant &result) = 0;
        // False for an unknown function; SUM and COUNT get the argument
        // unevaluated through aggregate().
        virtual bool call(const QString &upperName, const std::vector<QVariant> &args, QVariant &result) = 0;
        virtual QVariant aggregate(const QString &upperName, const TReportExpression &argument) = 0;
    };

    // Raises for an unknown name or function (Russian message).
    QVariant evaluate(Context &context) const;
    bool isEmpty() const { return !m_root; }

    // The value as a report prints it ('.' as the decimal separator).
    static QString toText(const QVariant &value, int decimals = -1);
    // The text between two apostrophes, every inner apostrophe doubled.
    static QString quoted(const QString &text);

private:
    std::shared_ptr<const Node> m_root;
    friend struct Evaluator;
};

// The text of a template object: literal text with [expression] parts ("[["
// is a literal bracket). Parsed once, evaluated per row.
class TReportTextTemplate {
public:
    static TReportTextTemplate parse(const QString &text);
    QString evaluate(TReportExpression::Context &context, int decimals = -1) const;
    bool isConstant() const;

private:
    struct Part {
        QString literal;
        TReportExpression expression;
    };
    std::vector<Part> m_parts;
};
