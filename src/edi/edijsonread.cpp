/*
 * Turns the values of a parsed operator answer into text, whole numbers, arrays or objects. A
 * caller finds a value with At and can pass the pointer, null included, straight to a converter.
 * There a missing member and a JSON null both count as absent, so neither raises.
 */
#include "edi/edijsonread.h"

#include "core/net/neterror.h"

namespace edijson {

void Garbled(const QString &what)
{
    throw TNetError(QStringLiteral("Ответ оператора ЭДО не прочитан: ") + what);
}

const json *At(const json &root, std::initializer_list<const char *> path)
{
    // A member holding JSON null still gives a non-null pointer, so a caller that tests for
    // absence must check is_null too.
    const json *at = &root;
    for (const char *name : path) {
        if (!at->is_object())
            return nullptr;
        auto it = at->find(name);
        if (it == at->end())
            return nullptr;
        at = &*it;
    }
    return at;
}

QString Text(const json *value, const char *what)
{
    if (!value || value->is_null())
        return QString();
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // Written as in JSON, 12.5 gives "12.5" and true gives "true", so an id served as a number
    // still reads.
    if (value->is_number() || value->is_boolean())
        return QString::fromStdString(value->dump());
    Garbled(QString::fromLatin1(what));
}

qint64 Integer(const json *value, qint64 fallback, const char *what)
{
    if (!value || value->is_null())
        return fallback;
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_unsigned() && value->get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value->get<quint64>());
    // Blanks around the digits are tolerated: " 42 " gives 42, while "4.2" and an empty string
    // fail the conversion and end in Garbled.
    if (value->is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    Garbled(QString::fromLatin1(what));
}

const json *Array(const json *value, const char *what)
{
    if (!value || value->is_null())
        return nullptr;
    if (!value->is_array())
        Garbled(QString::fromLatin1(what));
    return value;
}

const json *Object(const json *value, const char *what)
{
    if (!value || value->is_null())
        return nullptr;
    if (!value->is_object())
        Garbled(QString::fromLatin1(what));
    return value;
}

} // namespace edijson
