#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// Compact JSON text as the exchange files carry it. Strings: '"' and '\'
// behind a backslash, "/" as "\/", the usual short escapes for control
// characters; with AsciiOnly every character outside 32..127 becomes \uXXXX
// (the office upload), else other characters stay UTF-8 (the list file).
// Numbers in their shortest decimal text.
class TJsonTextWriter {
public:
    enum class Escape { Utf8, AsciiOnly };
    explicit TJsonTextWriter(Escape escape = Escape::Utf8) : m_escape(escape) {}

    TJsonTextWriter &BeginObject();
    TJsonTextWriter &EndObject();
    TJsonTextWriter &BeginArray();
    TJsonTextWriter &EndArray();
    TJsonTextWriter &Key(const char *name);
    TJsonTextWriter &String(const QString &value);
    TJsonTextWriter &Number(double value);
    TJsonTextWriter &Integer(qint64 value);
    TJsonTextWriter &Boolean(bool value);

    const QByteArray &Text() const { return m_text; }
    QByteArray Take() { return std::move(m_text); }
    void Reserve(qsizetype bytes) { m_text.reserve(bytes); }

    // 1234.5 -> "1234.5", 120 -> "120"; not a number or infinite -> "0".
    static QByteArray ShortestNumber(double value);
    // "2024-03-05T14:07:09.123Z": the local wall time written as if UTC.
    static QString WallTimeAsUtcText(const QDateTime &value);
    // "2024-03-05T14:07:09.123+03:00", "Z" at offset zero.
    static QString LocalTimeWithOffsetText(const QDateTime &value);

private:
    void separate();
    void appendString(const QString &value);

    Escape m_escape;
    QByteArray m_text;
    std::vector<bool> m_first;   // per open container: nothing written yet
    bool m_afterKey = false;
};
