#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <variant>
#include <vector>

// The cloud form of a record: one declared table per record (member as
// written, field, type). Written in table order; read by member name with
// letter case ignored (the cloud's own spelling varies), unknown members
// ignored. Date-times are local inside the program and Parse dates in UTC
// on the wire, converted with the zone offset of that very date.
namespace CloudJson {

template <class R>
using Field = std::variant<QString R::*, int R::*, bool R::*, double R::*, Currency R::*, QDateTime R::*,
                           QStringList R::*>;

template <class R>
struct Member {
    const char *name;
    Field<R> field;
};

template <class R>
using Table = std::vector<Member<R>>;

// {"__type": "Date", "iso": "2024-12-25T11:05:00.000Z"} of a local time.
nlohmann::ordered_json DateToParseDate(const QDateTime &local);
// A Parse date object or an ISO 8601 text, as local time; invalid when
// neither (or JSON null).
QDateTime ParseDateToLocal(const nlohmann::ordered_json &value);
// A value in the JSON type of the field; raises (Russian text naming the
// member) when the cloud sent another type.
void ReadValue(const nlohmann::ordered_json &v, const char *name, QString &out);
void ReadValue(const nlohmann::ordered_json &v, const char *name, int &out);
void ReadValue(const nlohmann::ordered_json &v, const char *name, bool &out);
void ReadValue(const nlohmann::ordered_json &v, const char *name, double &out);
void ReadValue(const nlohmann::ordered_json &v, const char *name, Currency &out);
void ReadValue(const nlohmann::ordered_json &v, const char *name, QDateTime &out);
void ReadValue(const nlohmann::ordered_json &v, const char *name, QStringList &out);
nlohmann::ordered_json WriteValue(const QString &v);
nlohmann::ordered_json WriteValue(int v);
nlohmann::ordered_json WriteValue(bool v);
nlohmann::ordered_json WriteValue(double v);
nlohmann::ordered_json WriteValue(const Currency &v);
nlohmann::ordered_json WriteValue(const QDateTime &v);
nlohmann::ordered_json WriteValue(const QStringList &v);
bool SameName(const std::string &a, const char *b);

template <class R>
nlohmann::ordered_json ToJSON(const R &record, const Table<R> &table)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Member<R> &m : table)
        std::visit([&](auto field) { out[m.name] = WriteValue(record.*field); }, m.field);
    return out;
}

// Raises when the value is not an object or a member has the wrong type.
template <class R>
void FromJSON(const nlohmann::ordered_json &object, R &record, const Table<R> &table)
{
    if (!object.is_object())
        throw std::runtime_error("Неверный ответ облачного сервера: ожидался объект");
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().is_null())
            continue;
        for (const Member<R> &m : table)
            if (SameName(it.key(), m.name)) {
                std::visit([&](auto field) { ReadValue(it.value(), m.name, record.*field); }, m.field);
                break;
            }
    }
}

} // namespace CloudJson
