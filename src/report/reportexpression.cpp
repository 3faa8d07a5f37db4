/*
 * Parses the expressions of report templates into trees and evaluates them against a context that
 * supplies names, functions and aggregates. Parser descends one method per precedence level and
 * builds shared constant nodes; Evaluator walks them recursively and keeps no state of its own, so
 * a tree parsed once can be evaluated many times. TReportTextTemplate cuts a text into literal
 * pieces and bracketed expressions, and joins them again with each result formatted by toText.
 * Syntax errors, unknown names and unknown functions are raised as exceptions with a Russian
 * message.
 */
#include "report/reportexpression.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>
#include <QTime>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

// kind decides which fields count: Literal uses literal, Name uses name, Call uses name and args,
// Binary uses op with exactly two args, Negate exactly one. Evaluation indexes args without
// checking, so the parser must keep these counts.
struct TReportExpression::Node {
    enum Kind { Literal, Name, Call, Binary, Negate } kind = Literal;
    QVariant literal;
    QString name;    // Name, Call (upper case)
    QChar op;
    std::vector<std::shared_ptr<const Node>> args;
    int depth = 1;   // of the tree under it, evaluation and release recurse that deep
};

namespace {

using NodePtr = std::shared_ptr<const TReportExpression::Node>;
using Node = TReportExpression::Node;

[[noreturn]] void syntaxError(const QString &text, int pos)
{
    throw std::runtime_error(QStringLiteral("Ошибка в выражении отчета \"%1\" (позиция %2)")
                                 .arg(text).arg(pos + 1).toStdString());
}

// Far beyond any template a shop writes, well within the stack: parsing
// recurses as deep as brackets and signs nest, evaluating and releasing as
// deep as the tree of operations (a long sum is a deep one).
constexpr int MaxNesting = 100;
// Depth grows without any brackets, since each operator puts a node on top of the previous result:
// a sum of 1000 terms is 1000 deep and passes, one more term is refused.
constexpr int MaxDepth = 1000;

[[noreturn]] void tooDeep(const QString &text)
{
    throw std::runtime_error(
        QStringLiteral("Ошибка в выражении отчета \"%1\": слишком глубокая вложенность").arg(text).toStdString());
}

// From loosest to tightest, the levels are additive, multiplicative, unary and primary, each
// calling the next one for its operands. m_pos only moves forward, so a parser serves for a single
// pass over its text.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Whatever is left after a full expression is an error: "1 2" fails at position 3.
    NodePtr parseAll()
    {
        NodePtr n = additive();
        skipBlanks();
        if (m_pos < m_text.size())
            syntaxError(m_text, int(m_pos));
        return n;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Blanks are skipped even when the character does not match, so a failed take can still move
    // m_pos.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // A node over its arguments, as deep as the deepest of them and one more.
    NodePtr over(std::shared_ptr<Node> n)
    {
        for (const NodePtr &a : n->args)
            n->depth = std::max(n->depth, a->depth + 1);
        if (n->depth > MaxDepth)
            tooDeep(m_text);
        return n;
    }
    NodePtr binary(QChar op, NodePtr a, NodePtr b)
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Binary;
        n->op = op;
        n->args = {std::move(a), std::move(b)};
        return over(std::move(n));
    }
    NodePtr additive()
    {
        // Brackets and arguments come back here: their nesting is bounded
        // before it is deep enough to matter, with or without nodes.
        const QScopedValueRollback nested(m_nesting, m_nesting + 1);
        // The outermost call already counts as 1, so 99 nested brackets pass and the hundredth is
        // refused. The rollback restores the counter on leaving, so brackets side by side do not
        // add up.
        if (m_nesting > MaxNesting)
            tooDeep(m_text);
        NodePtr left = multiplicative();
        // Looping instead of recursing to the right makes operators left-associative: 10-4-3 is
        // (10-4)-3, which is 3.
        for (;;) {
            if (take('+'))
                left = binary('+', left, multiplicative());
            else if (take('-'))
                left = binary('-', left, multiplicative());
            else
                return left;
        }
    }
    NodePtr multiplicative()
    {
        NodePtr left = unary();
        for (;;) {
            if (take('*'))
                left = binary('*', left, unary());
            else if (take('/'))
                left = binary('/', left, unary());
            else
                return left;
        }
    }
    // The sign binds tighter than * and /, so -2*3 is (-2)*3. Signs recurse here without passing
    // through additive and therefore count their own nesting. There is no unary plus.
    NodePtr unary()
    {
        if (take('-')) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Negate;
            {
                const QScopedValueRollback nested(m_nesting, m_nesting + 1);
                if (m_nesting > MaxNesting)
                    tooDeep(m_text);
                n->args = {unary()};
            }
            return over(std::move(n));
        }
        return primary();
    }
    static bool nameChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }
    QString name()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && nameChar(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }
    NodePtr primary()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            syntaxError(m_text, int(m_pos));
        const QChar c = m_text[m_pos];
        auto n = std::make_shared<Node>();
        if (take('(')) {
            NodePtr inner = additive();
            if (!take(')'))
                syntaxError(m_text, int(m_pos));
            return inner;
        }
        if (c == '\'') {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    syntaxError(m_text, int(m_pos));
                // Two quotes in a row stand for one inside the literal, so 'it''s' reads as it's;
                // a single one ends it.
                if (m_text[m_pos] == '\'') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                        s += '\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text[m_pos++];
            }
            n->literal = s;
            return n;
        }
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == '.'))
                ++m_pos;
            const QString t = m_text.mid(start, m_pos - start);
            bool ok = false;
            // The point decides the type: 12 becomes a whole number, 12.0 a fractional one. Text
            // such as 1.2.3, or a whole number beyond 64 bits, fails to convert and is reported at
            // its first digit.
            if (t.contains('.'))
                n->literal = t.toDouble(&ok);
            else
                n->literal = t.toLongLong(&ok);
            if (!ok)
                syntaxError(m_text, int(start));
            return n;
        }
        if (!nameChar(c))
            syntaxError(m_text, int(m_pos));
        QString id = name();
        // A bracket after the name makes it a call. Function names are upper-cased and so match in
        // any case, while other names keep their spelling for the context to resolve.
        if (take('(')) {
            n->kind = Node::Call;
            n->name = id.toUpper();
            if (!take(')')) {
                do
                    n->args.push_back(additive());
                while (take(','));
                if (!take(')'))
                    syntaxError(m_text, int(m_pos));
            }
            return over(std::move(n));
        }
        // Set.Field or Set."Field name"
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            // The quotes are not kept, so Set.Field and Set."Field" reach the context as the same
            // name. Without quotes the field must follow the point directly, as name() skips no
            // blanks.
            ++m_pos;
            QString field;
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                const qsizetype end = m_text.indexOf('"', m_pos + 1);
                if (end < 0)
                    syntaxError(m_text, int(m_pos));
                field = m_text.mid(m_pos + 1, end - m_pos - 1);
                m_pos = end + 1;
            } else {
                field = name();
            }
            if (field.isEmpty())
                syntaxError(m_text, int(m_pos));
            id += '.' + field;
        }
        n->kind = Node::Name;
        n->name = id;
        return n;
    }

    QString m_text;
    qsizetype m_pos = 0;
    int m_nesting = 0;
};

// Goes by the stored type, not the content: a string "12" is not a number, a bool is.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Bool: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isInteger(const QVariant &v)
{
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

} // namespace

struct Evaluator {
    static QVariant eval(const Node &n, TReportExpression::Context &ctx)
    {
        switch (n.kind) {
        case Node::Literal:
            return n.literal;
        case Node::Name: {
            QVariant v;
            if (ctx.value(n.name, v))
                return v;
            throw std::runtime_error(QStringLiteral("Неизвестное имя в отчете: %1").arg(n.name).toStdString());
        }
        case Node::Negate: {
            const QVariant v = eval(*n.args[0], ctx);
            // The smallest 64-bit value has no positive counterpart, so it is negated as a
            // fractional number.
            return isInteger(v) && v.toLongLong() != std::numeric_limits<qint64>::min() ? QVariant(-v.toLongLong())
                                                                                       : QVariant(-v.toDouble());
        }
        case Node::Binary:
            return binary(n.op, eval(*n.args[0], ctx), eval(*n.args[1], ctx));
        case Node::Call: {
            // The argument is handed over unevaluated, sharing its subtree, so the context can
            // evaluate it as often as it needs. COUNT() passes an empty expression; with two or
            // more arguments the name is treated as an ordinary function.
            if ((n.name == QLatin1String("SUM") || n.name == QLatin1String("COUNT")) && n.args.size() <= 1) {
                TReportExpression arg;
                if (!n.args.empty())
                    arg.m_root = n.args[0];
                return ctx.aggregate(n.name, arg);
            }
            std::vector<QVariant> args;
            for (const auto &a : n.args)
                args.push_back(eval(*a, ctx));
            QVariant r;
            if (ctx.call(n.name, args, r))
                return r;
            throw std::runtime_error(QStringLiteral("Неизвестная функция в отчете: %1").arg(n.name).toStdString());
        }
        }
        return {};
    }

    static QVariant binary(QChar op, const QVariant &a, const QVariant &b)
    {
        // Null counts as zero next to a number, so null + 5 is 5. With text on either side +
        // joins: "12" + 3 gives "123", while "12" - 3 converts the text and gives 9.
        const bool numeric = (isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull());
        if (op == '+' && !numeric)
            return TReportExpression::toText(a) + TReportExpression::toText(b);
        // Division is left out so that 7 / 2 gives 3.5 and not 3.
        if (isInteger(a) && isInteger(b) && op != '/') {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            qint64 r = 0;
            const bool overflow = op == '+' ? qAddOverflow(x, y, &r) : op == '-' ? qSubOverflow(x, y, &r) : qMulOverflow(x, y, &r);
            if (!overflow)
                return r;
            // Beyond whole numbers' range the result goes on as a fractional one, never wrapped.
        }
        const double x = a.toDouble(), y = b.toDouble();
        switch (op.unicode()) {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default: return y == 0 ? 0.0 : x / y;   // division by zero gives 0, as templates expect
        }
    }
};

TReportExpression TReportExpression::parse(const QString &text)
{
    TReportExpression e;
    if (!text.trimmed().isEmpty())
        e.m_root = Parser(text).parseAll();
    return e;
}

QVariant TReportExpression::evaluate(Context &context) const
{
    return m_root ? Evaluator::eval(*m_root, context) : QVariant();
}

QString TReportExpression::toText(const QVariant &value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return {};
    // A non-negative decimals applies to whole numbers and bools too: 5 with 2 decimals prints as
    // 5.00. Text and dates ignore it.
    if (isNumber(value) && decimals >= 0)
        return QString::number(value.toDouble(), 'f', decimals);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole values print without a fraction or exponent, so 6 / 2 shows as 3. The limit keeps
        // the cast within the range of qint64; other values get 15 significant digits, which turns
        // 0.1 + 0.2 into 0.3.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    default:
        return value.toString();
    }
}

// The counterpart of the literal branch in Parser::primary: it's becomes 'it''s' and parses back
// to the same text.
QString TReportExpression::quoted(const QString &text)
{
    QString s = text;
    s.replace('\'', QStringLiteral("''"));
    return '\'' + s + '\'';
}

// Each part is a literal followed by an expression: "Total [x] pcs" gives "Total " with x, then "
// pcs" with an empty expression. A doubled [[ yields one plain bracket, and a ] outside an
// expression is ordinary text.
TReportTextTemplate TReportTextTemplate::parse(const QString &text)
{
    TReportTextTemplate t;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == '[' && i + 1 < text.size() && text[i + 1] == '[') {
            literal += '[';
            i += 2;
            continue;
        }
        if (c == '[') {
            // The closing bracket outside text literals.
            qsizetype j = i + 1;
            // A doubled quote flips the flag twice and so leaves it unchanged; in ['a]b'] the
            // first ] does not close the expression.
            bool inQuote = false;
            while (j < text.size() && (inQuote || text[j] != ']')) {
                if (text[j] == '\'')
                    inQuote = !inQuote;
                ++j;
            }
            if (j >= text.size())
                syntaxError(text, int(i));
            // Syntax errors raised from here quote the bracketed expression and count positions
            // within it, not within the whole text.
            t.m_parts.push_back({literal, TReportExpression::parse(text.mid(i + 1, j - i - 1))});
            literal.clear();
            i = j + 1;
            continue;
        }
        literal += c;
        ++i;
    }
    if (!literal.isEmpty())
        t.m_parts.push_back({literal, TReportExpression()});
    return t;
}

// decimals applies to every expression of the text alike; the literal pieces are copied as they
// are.
QString TReportTextTemplate::evaluate(TReportExpression::Context &context, int decimals) const
{
    QString out;
    for (const Part &p : m_parts) {
        out += p.literal;
        if (!p.expression.isEmpty())
            out += TReportExpression::toText(p.expression.evaluate(context), decimals);
    }
    return out;
}

bool TReportTextTemplate::isConstant() const
{
    for (const Part &p : m_parts)
        if (!p.expression.isEmpty())
            return false;
    return true;
}
