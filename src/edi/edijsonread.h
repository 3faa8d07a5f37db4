#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <initializer_list>

// Reading an operator's JSON answer without trusting its shape: a value of
// the wrong kind raises TNetError ("Ответ оператора ЭДО не прочитан: ..."),
// because a garbled answer after a request leaves its outcome unknown.
namespace edijson {

using json = nlohmann::ordered_json;

[[noreturn]] void Garbled(const QString &what);

// The value at a path of member names; null when a step is missing or not
// an object.
const json *At(const json &root, std::initializer_list<const char *> path);
// Text of a string, number or Boolean; empty for null or a missing value.
QString Text(const json *value, const char *what);
// A whole number, also written as text; fallback for null or missing.
qint64 Integer(const json *value, qint64 fallback, const char *what);
// An array or object, or null when missing or null; another kind raises.
const json *Array(const json *value, const char *what);
const json *Object(const json *value, const char *what);

} // namespace edijson
