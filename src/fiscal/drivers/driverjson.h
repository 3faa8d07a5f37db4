#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// Reading the JSON replies of register services: members are looked up with
// their type checked, never cast blindly.
namespace driverjson {

using json = nlohmann::ordered_json;

// A string as it stands, null as empty, anything else as its JSON text.
inline QString text(const json &v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return QString();
    return QString::fromStdString(v.dump());
}

inline const json *member(const json &o, const char *name)
{
    if (!o.is_object())
        return nullptr;
    const auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}

inline QString memberText(const json &o, const char *name)
{
    const json *v = member(o, name);
    return v ? text(*v) : QString();
}

// An integer given as a number or as its text.
inline bool memberInt(const json &o, const char *name, qint64 &out)
{
    const json *v = member(o, name);
    if (!v || v->is_boolean() || v->is_number_float())
        return false;
    bool ok = false;
    out = text(*v).trimmed().toLongLong(&ok);
    return ok;
}

inline std::string utf8(const QString &s) { return s.toStdString(); }

} // namespace driverjson
