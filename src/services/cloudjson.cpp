/*
 * Converts between the cloud server's JSON values and Qt or program types. Each ReadValue overload
 * checks the JSON kind before converting and reports a mismatch through bad, which throws with the
 * field's name. The WriteValue overloads go the other way, and dates pass through DateToParseDate
 * and ParseDateToLocal.
 */
#include "services/cloudjson.h"

#include <QTimeZone>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace CloudJson {

using json = nlohmann::ordered_json;

namespace {
[[noreturn]] void bad(const char *name)
{
    throw std::runtime_error(std::string("Неверный ответ облачного сервера: поле ") + name);
}

// The value must already be known to be a string, since get_ref throws the library's own error
// otherwise.
QString text(const json &v)
{
    return QString::fromStdString(v.get_ref<const std::string &>());
}
} // namespace

// Folds only A to Z, so other bytes must match exactly. Both names must end together: "ab" against
// "abc" stops at 2 with 'c' left and is unequal.
bool SameName(const std::string &a, const char *b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return i == a.size() && !b[i];
}

json DateToParseDate(const QDateTime &local)
{
    // The time is converted to UTC before the literal Z is added: 15:00 at UTC+3 becomes
    // 12:00:00.000Z.
    json d = json::object();
    d["__type"] = "Date";
    d["iso"] = local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
    return d;
}

QDateTime ParseDateToLocal(const json &value)
{
    QString iso;
    if (value.is_object()) {
        const auto it = value.find("iso");
        if (it == value.end() || !it->is_string())
            return QDateTime();
        iso = text(*it);
    } else if (value.is_string()) {
        iso = text(value);
    } else {
        return QDateTime();
    }
    QDateTime d = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!d.isValid())
        return QDateTime();
    return d.toLocalTime();
}

void ReadValue(const json &v, const char *name, QString &out)
{
    if (!v.is_string())
        bad(name);
    out = text(v);
}

void ReadValue(const json &v, const char *name, int &out)
{
    if (!v.is_number())
        bad(name);
    const double d = v.get<double>();
    // Reading through double accepts 5.0 and refuses 5.5. The range is tested before the cast,
    // which would be undefined for a larger value, and the negated form also catches NaN.
    if (!(std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        bad(name);
    out = int(d);
}

void ReadValue(const json &v, const char *name, bool &out)
{
    if (!v.is_boolean())
        bad(name);
    out = v.get<bool>();
}

void ReadValue(const json &v, const char *name, double &out)
{
    if (!v.is_number())
        bad(name);
    out = v.get<double>();
}

void ReadValue(const json &v, const char *name, Currency &out)
{
    double d = 0;
    ReadValue(v, name, d);
    try {
        out = Currency::fromDouble(d);
    } catch (const std::range_error &) {
        bad(name);
    }
}

void ReadValue(const json &v, const char *name, QDateTime &out)
{
    const QDateTime d = ParseDateToLocal(v);
    // A string or object without a readable date yields an invalid date and no error; other JSON
    // kinds throw.
    if (!d.isValid() && !(v.is_object() || v.is_string()))
        bad(name);
    out = d;
}

void ReadValue(const json &v, const char *name, QStringList &out)
{
    const json *list = &v;
    if (v.is_object()) {   // {"items": [...], ...}
        const auto it = v.find("items");
        if (it == v.end())
            bad(name);
        list = &*it;
    }
    if (!list->is_array())
        bad(name);
    // Collected apart, so out keeps its old content if a later element is not a string.
    QStringList items;
    for (const json &s : *list) {
        if (!s.is_string())
            bad(name);
        items << text(s);
    }
    out = items;
}

json WriteValue(const QString &v)
{
    return v.toStdString();
}
json WriteValue(int v)
{
    return v;
}
json WriteValue(bool v)
{
    return v;
}
json WriteValue(double v)
{
    // JSON has no form for NaN or infinity, so these are sent as 0.
    return std::isfinite(v) ? json(v) : json(0);
}
json WriteValue(const Currency &v)
{
    return v.toDouble();
}
json WriteValue(const QDateTime &v)
{
    // A date never set travels as null: the server refuses an empty date.
    return v.isValid() ? DateToParseDate(v) : json();
}
json WriteValue(const QStringList &v)
{
    json a = json::array();
    for (const QString &s : v)
        a.push_back(s.toStdString());
    return a;
}

} // namespace CloudJson
