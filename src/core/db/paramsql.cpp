/*
 * Rewrites named parameters (:Name) into the numbered ones of the engine, $1 for PostgreSQL and ?1
 * for SQLite. parse walks the text once from left to right, copying quoted runs and comments
 * unchanged, so a colon inside them is not taken for a parameter. A name met again, in whatever
 * case, gets its first number: for PostgreSQL "a = :Id or b = :ID or c = :X" becomes "a = $1 or b
 * = $1 or c = $2" and leaves the names Id and X.
 */
#include "core/db/paramsql.h"

namespace db {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Length of a PostgreSQL dollar-quote tag ("$$" or "$tag$") starting at i,
// or 0 when there is none.
qsizetype dollarTag(const QString &s, qsizetype i)
{
    // "$$" gives 2 and "$tag$" gives 5; a tag without its closing $ gives 0.
    qsizetype j = i + 1;
    if (j < s.size() && s[j].isDigit())
        return 0;   // $1 is a positional parameter
    while (j < s.size() && (isNameChar(s[j])))
        ++j;
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

} // namespace

int ParamSql::indexOf(QAnyStringView name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (QAnyStringView::compare(m_names[i], name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ParamSql ParamSql::parse(const QString &sql, Dialect dialect)
{
    ParamSql result;
    const bool pg = dialect == Dialect::PostgreSQL;
    const qsizetype n = sql.size();
    QString &out = result.m_text;
    out.reserve(n + 8);

    // Copies sql[i, end) and returns end.
    auto copyTo = [&](qsizetype i, qsizetype end) {
        out += QStringView(sql).mid(i, end - i);
        return end;
    };
    // End of a quoted run opened at i by quote q, doubled q inside.
    auto quotedEnd = [&](qsizetype i, QChar q, bool backslash) {
        qsizetype j = i + 1;
        while (j < n) {
            if (backslash && sql[j] == u'\\') {
                j += 2;
                continue;
            }
            if (sql[j] == q) {
                if (j + 1 < n && sql[j + 1] == q) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // An unclosed run reaches to the end of the text; n is returned because j may stand past
        // it after a trailing backslash.
        return n;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // PostgreSQL allows $ inside names, so in a$b$ no dollar quote begins.
        const bool afterName = i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == u'$');
        if (c == u'\'') {
            // Only a lone E makes the backslash an escape, as in E'it\'s'; in type'...' the e
            // belongs to a longer word.
            const bool escaped = pg && i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e')
                                 && !(i > 1 && (isNameChar(sql[i - 2]) || sql[i - 2] == u'$'));
            i = copyTo(i, quotedEnd(i, c, escaped));
        } else if (c == u'"' || (!pg && c == u'`')) {
            i = copyTo(i, quotedEnd(i, c, false));
        } else if (!pg && c == u'[') {
            const qsizetype close = sql.indexOf(u']', i + 1);
            i = copyTo(i, close < 0 ? n : close + 1);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            i = copyTo(i, eol < 0 ? n : eol);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // PostgreSQL nests block comments, SQLite does not.
            qsizetype j = i + 2;
            int depth = 1;
            while (j < n && depth > 0) {
                if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/') {
                    --depth;
                    j += 2;
                } else if (pg && sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            i = copyTo(i, j);
        } else if (pg && c == u'$' && !afterName && dollarTag(sql, i) > 0) {
            const qsizetype tagLen = dollarTag(sql, i);
            const QStringView tag = QStringView(sql).mid(i, tagLen);
            // The closing tag must match the opening one, so $a$ ... $b$ ... $a$ is one run.
            const qsizetype close = sql.indexOf(tag, i + tagLen);
            i = copyTo(i, close < 0 ? n : close + tagLen);
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            // Both colons of a cast go together; otherwise the second one in x::date would start a
            // parameter named date.
            i = copyTo(i, i + 2);
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QStringView name = QStringView(sql).mid(i + 1, j - i - 1);
            int index = result.indexOf(name);
            if (index < 0) {
                result.m_names.append(name.toString());
                index = int(result.m_names.size()) - 1;
            }
            out += pg ? u'$' : u'?';
            // Names count from 0, placeholders from 1.
            out += QString::number(index + 1);
            i = j;
        } else {
            // A colon before a digit, as in the PostgreSQL slice [1:2], also ends up here and
            // stays as it is.
            out += c;
            ++i;
        }
    }
    return result;
}

} // namespace db
