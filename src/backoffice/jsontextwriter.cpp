/*
 * Builds compact JSON by appending to one byte buffer. Each value and key first calls separate,
 * which decides on a comma from m_first, a stack with an entry per open container, and from
 * m_afterKey, set by Key and cleared by the value after it. The writer does not check nesting:
 * Begin and End calls must pair, since End pops the stack, and a value inside an object needs its
 * Key first.
 */
#include "backoffice/jsontextwriter.h"

#include "core/datetimeutils.h"

#include <charconv>
#include <cmath>

namespace {
QDateTime orZero(const QDateTime &value)
{
    return value.isValid() ? value : DateTimeUtils::zeroDateTime();
}

void appendHex4(QByteArray &out, char16_t u)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    out += digits[(u >> 12) & 0xF];
    out += digits[(u >> 8) & 0xF];
    out += digits[(u >> 4) & 0xF];
    out += digits[u & 0xF];
}
} // namespace

TJsonTextWriter &TJsonTextWriter::BeginObject()
{
    // Called before the push, so the comma, if due, belongs to the enclosing container.
    separate();
    m_text += '{';
    m_first.push_back(true);
    return *this;
}

TJsonTextWriter &TJsonTextWriter::EndObject()
{
    m_text += '}';
    m_first.pop_back();
    return *this;
}

TJsonTextWriter &TJsonTextWriter::BeginArray()
{
    separate();
    m_text += '[';
    m_first.push_back(true);
    return *this;
}

TJsonTextWriter &TJsonTextWriter::EndArray()
{
    m_text += ']';
    m_first.pop_back();
    return *this;
}

TJsonTextWriter &TJsonTextWriter::Key(const char *name)
{
    separate();
    appendString(QString::fromLatin1(name));
    m_text += ':';
    m_afterKey = true;
    return *this;
}

TJsonTextWriter &TJsonTextWriter::String(const QString &value)
{
    separate();
    appendString(value);
    return *this;
}

TJsonTextWriter &TJsonTextWriter::Number(double value)
{
    separate();
    m_text += ShortestNumber(value);
    return *this;
}

TJsonTextWriter &TJsonTextWriter::Integer(qint64 value)
{
    separate();
    m_text += QByteArray::number(value);
    return *this;
}

TJsonTextWriter &TJsonTextWriter::Boolean(bool value)
{
    separate();
    m_text += value ? "true" : "false";
    return *this;
}

void TJsonTextWriter::separate()
{
    // In {"a":1,"b":2} the comma comes from Key("b"); the value 2 follows a colon and must add
    // none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_first.empty())
        return;
    if (m_first.back())
        m_first.back() = false;
    else
        m_text += ',';
}

void TJsonTextWriter::appendString(const QString &value)
{
    m_text += '"';
    const bool ascii = m_escape == Escape::AsciiOnly;
    qsizetype plainFrom = -1;   // a run of characters copied as UTF-8
    auto flush = [&](qsizetype to) {
        // In Utf8 mode runs break only at ASCII characters, so a surrogate pair is never split
        // before toUtf8.
        if (plainFrom >= 0)
            m_text += QStringView(value).mid(plainFrom, to - plainFrom).toUtf8();
        plainFrom = -1;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        const char *shortForm = nullptr;
        switch (c) {
        case u'"': shortForm = "\\\""; break;
        case u'\\': shortForm = "\\\\"; break;
        case u'/': shortForm = "\\/"; break;
        case u'\b': shortForm = "\\b"; break;
        case u'\t': shortForm = "\\t"; break;
        case u'\n': shortForm = "\\n"; break;
        case u'\f': shortForm = "\\f"; break;
        case u'\r': shortForm = "\\r"; break;
        default: break;
        }
        if (shortForm && !(ascii && c < 32)) {
            flush(i);
            m_text += shortForm;
        } else if (c < 32 || (ascii && c > 127)) {
            flush(i);
            appendHex4(m_text, c);
        } else if (plainFrom < 0) {
            plainFrom = i;
        }
    }
    flush(value.size());
    m_text += '"';
}

QByteArray TJsonTextWriter::ShortestNumber(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("0");
    if (value == 0)
        value = 0;   // no "-0"
    char buf[64];
    // The shortest text may be in exponent form: 100000 gives 1e+05, still a JSON number. The
    // longest double takes 24 characters, well within the buffer.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, int(r.ptr - buf));
}

QString TJsonTextWriter::WallTimeAsUtcText(const QDateTime &value)
{
    const QDateTime v = orZero(value);
    return v.date().toString(Qt::ISODate) + u'T' + v.time().toString(QStringLiteral("HH:mm:ss.zzz")) + u'Z';
}

QString TJsonTextWriter::LocalTimeWithOffsetText(const QDateTime &value)
{
    const QDateTime v = orZero(value).toLocalTime();
    const int offset = v.offsetFromUtc();
    QString zone;
    if (offset == 0) {
        zone = QStringLiteral("Z");
    } else {
        // Seconds to minutes, sign apart: -12600 gives 210, written as -03:30.
        const int a = std::abs(offset) / 60;
        zone = QString(offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
               QStringLiteral("%1:%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
    }
    return v.date().toString(Qt::ISODate) + u'T' + v.time().toString(QStringLiteral("HH:mm:ss.zzz")) + zone;
}
