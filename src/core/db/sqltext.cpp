/*
 * Turns outside text into pieces of SQL: quoted identifiers and LIKE patterns whose special
 * characters are escaped with '!'.
 */
#include "core/db/sqltext.h"

#include "core/db/error.h"

namespace db {

QString quoteIdentifier(const QString &name, Dialect dialect)
{
    Q_UNUSED(dialect);   // both engines take the standard form
    if (name.isEmpty() || name.contains(QChar(0)))
        throw Error(QStringLiteral("Недопустимое имя объекта базы данных"));
    QString out;
    out.reserve(name.size() + 2);
    out += u'"';
    for (QChar c : name) {
        // An inner quote is doubled, so a"b becomes "a""b".
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // The escape character escapes itself too: 50%! becomes 50!%!!.
        if (c == u'%' || c == u'_' || c == u'!')
            out += u'!';
        out += c;
    }
    return out;
}

QString likeContains(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString likeStarts(const QString &text)
{
    return escapeLike(text) + u'%';
}

} // namespace db
