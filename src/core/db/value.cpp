#include "core/db/value.h"

#include <QTimeZone>
#include <cmath>

namespace db {

Value::Value(const QDateTime &v)
{
    // When the test fails m_data keeps its default monostate, so the value is Null and not a
    // DateTime holding an invalid date.
    if (v.isValid())
        m_data = v;
}

Value::Value(const QDate &v)
{
    if (v.isValid())
        m_data = QDateTime(v, QTime(0, 0));
}

Value Value::fromVariant(const QVariant &v)
{
    // Tested before the type, since a variant can have a type and still be null; typeId() alone
    // would turn a null integer into 0.
    if (!v.isValid() || v.isNull())
        return Value();
    // All integer widths and Boolean end as int64_t, so the original width is not kept: a variant
    // holding true returns from toVariant() as the number 1.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Value(static_cast<long long>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QByteArray:
        return Value(v.toByteArray());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QDate:
        return Value(v.toDate());
    default:
        break;
    }
    // Currency's type id is handed out at run time, so it can't be a case label and is tested
    // after the switch.
    if (v.typeId() == qMetaTypeId<::Currency>())
        return Value(v.value<::Currency>());
    return Value(v.toString());
}

QString Value::dateTimeText(const QDateTime &v)
{
    // The text carries no zone, so another time spec is first converted to local time, which
    // parseDateTime() assumes when it finds no suffix.
    const QDateTime local = v.timeSpec() == Qt::LocalTime ? v : v.toLocalTime();
    const QTime t = local.time();
    return local.toString(t.msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                   : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QDateTime Value::parseDateTime(QStringView text)
{
    // "YYYY-MM-DD", then optionally ' ' or 'T' and "hh:mm[:ss[.fff...]]";
    // a zone suffix (PostgreSQL timestamptz) is honoured.
    text = text.trimmed();
    if (text.size() < 10)
        return QDateTime();
    // Reads exactly len digits at pos; false when the text ends too early or a character is no
    // digit, and out is then left untouched.
    auto num = [&](qsizetype pos, qsizetype len, int &out) {
        if (pos + len > text.size())
            return false;
        int v = 0;
        for (qsizetype i = pos; i < pos + len; ++i) {
            const QChar c = text[i];
            if (!c.isDigit())
                return false;
            v = v * 10 + c.digitValue();
        }
        out = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!num(0, 4, y) || text[4] != u'-' || !num(5, 2, mo) || text[7] != u'-' || !num(8, 2, d))
        return QDateTime();
    // From here pos is the first character not yet consumed; whatever remains after the time must
    // be a zone suffix.
    qsizetype pos = 10;
    if (pos < text.size() && (text[pos] == u' ' || text[pos] == u'T')) {
        // Counted from the separator at pos: hours at +1, colon at +3, minutes at +4, so the next
        // unread character is at +6. The size test must come before text[pos + 3] is read.
        if (!num(pos + 1, 2, h) || pos + 3 >= text.size() || text[pos + 3] != u':' || !num(pos + 4, 2, mi))
            return QDateTime();
        pos += 6;
        if (pos < text.size() && text[pos] == u':') {
            if (!num(pos + 1, 2, s))
                return QDateTime();
            pos += 3;
            if (pos < text.size() && text[pos] == u'.') {
                ++pos;
                int digits = 0;
                int frac = 0;
                while (pos < text.size() && text[pos].isDigit()) {
                    // Digits after the third are skipped without rounding and short fractions are
                    // padded below: ".5" becomes 500 ms, ".123987" becomes 123 ms.
                    if (digits < 3) {
                        frac = frac * 10 + text[pos].digitValue();
                        ++digits;
                    }
                    ++pos;
                }
                while (digits < 3) {
                    frac *= 10;
                    ++digits;
                }
                ms = frac;
            }
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    // The digits were checked only for form; this refuses values such as month 13, 30 February or
    // hour 24.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    if (pos < text.size()) {
        // A zone suffix: "Z", "+03", "+0530", "-05:30".
        if (text[pos] == u'Z' && pos + 1 == text.size())
            return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
        const QChar sign = text[pos];
        int zh = 0, zm = 0;
        if ((sign != u'+' && sign != u'-') || !num(pos + 1, 2, zh))
            return QDateTime();
        qsizetype zpos = pos + 3;
        if (zpos < text.size() && text[zpos] == u':')
            ++zpos;
        // Minutes of the offset are optional, but when present they must end the text, so trailing
        // characters make the whole parse fail.
        if (zpos < text.size() && (!num(zpos, 2, zm) || zpos + 2 != text.size()))
            return QDateTime();
        // Seconds east of UTC: "-05:30" gives (5 * 3600 + 30 * 60) * -1 = -19800.
        const int offset = (zh * 3600 + zm * 60) * (sign == u'-' ? -1 : 1);
        return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
    }
    return QDateTime(date, time);
}

int64_t Value::toInt64() const
{
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return std::get<int64_t>(m_data);
    case Kind::Float: {
        const double d = std::get<double>(m_data);
        // llround() rounds halves away from zero (2.5 gives 3, -2.5 gives -3) and has no defined
        // result for NaN or infinity, hence the test.
        return std::isfinite(d) ? int64_t(std::llround(d)) : 0;
    }
    case Kind::Currency: {
        // Rounded to whole units first, because the integer division by Scale would otherwise just
        // cut the fraction off.
        const ::Currency c = std::get<::Currency>(m_data).roundTo(0);
        return c.raw() / ::Currency::Scale;
    }
    case Kind::Text: {
        const QString &t = std::get<QString>(m_data);
        bool ok = false;
        // Tried before the double so that large integers stay exact: 9007199254740993 has no exact
        // double.
        const qlonglong v = t.trimmed().toLongLong(&ok);
        if (ok)
            return v;
        if (t == u"t" || t.compare(u"true", Qt::CaseInsensitive) == 0)
            return 1;
        // Last resort for text such as "2.5", which gives 3; text that is no number gives 0.
        const double d = t.trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? int64_t(std::llround(d)) : 0;
    }
    case Kind::Blob:
    case Kind::DateTime:
        return 0;
    }
    return 0;
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Integer:
        return double(std::get<int64_t>(m_data));
    case Kind::Float:
        return std::get<double>(m_data);
    case Kind::Currency:
        return std::get<::Currency>(m_data).toDouble();
    case Kind::Text: {
        bool ok = false;
        const double d = std::get<QString>(m_data).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

bool Value::toBool() const
{
    // The words are tried first, then the text counts as a number, so "0.4" is true and text that
    // is neither is false.
    if (kind() == Kind::Text) {
        const QString t = std::get<QString>(m_data).trimmed();
        if (t.compare(u"t", Qt::CaseInsensitive) == 0 || t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"f", Qt::CaseInsensitive) == 0 || t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        return toDouble() != 0.0;
    }
    // Float and Currency are compared with zero directly, since toInt64() would round 0.4 to 0 and
    // make it false.
    if (kind() == Kind::Float)
        return std::get<double>(m_data) != 0.0;
    if (kind() == Kind::Currency)
        return !std::get<::Currency>(m_data).isZero();
    return toInt64() != 0;
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null:
        return QString();
    case Kind::Integer:
        return QString::number(std::get<int64_t>(m_data));
    case Kind::Float:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0.3".
        return QString::number(std::get<double>(m_data), 'g', 15);
    case Kind::Text:
        return std::get<QString>(m_data);
    case Kind::Blob:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    case Kind::Currency:
        return std::get<::Currency>(m_data).toPlainString();
    case Kind::DateTime:
        return dateTimeText(std::get<QDateTime>(m_data));
    }
    return QString();
}

QByteArray Value::toBlob() const
{
    switch (kind()) {
    case Kind::Null:
        return QByteArray();
    case Kind::Blob:
        return std::get<QByteArray>(m_data);
    default:
        // Other kinds become the UTF-8 bytes of their text, so the integer 42 gives the two bytes
        // "42".
        return toString().toUtf8();
    }
}

::Currency Value::toCurrency() const
{
    switch (kind()) {
    case Kind::Integer:
        return ::Currency::fromUnits(std::get<int64_t>(m_data));
    case Kind::Float:
        return ::Currency::fromDouble(std::get<double>(m_data));
    case Kind::Currency:
        return std::get<::Currency>(m_data);
    case Kind::Text: {
        ::Currency c;
        if (::Currency::tryParse(std::get<QString>(m_data).trimmed(), c))
            return c;
        return ::Currency::fromDouble(toDouble());
    }
    default:
        return ::Currency();
    }
}

QDateTime Value::toDateTime() const
{
    switch (kind()) {
    case Kind::DateTime:
        return std::get<QDateTime>(m_data);
    case Kind::Text:
        return parseDateTime(std::get<QString>(m_data));
    // Numbers are not taken for timestamps; they give an invalid date-time, as null and blobs do.
    default:
        return QDateTime();
    }
}

QVariant Value::toVariant() const
{
    switch (kind()) {
    case Kind::Null:
        return QVariant();
    case Kind::Integer:
        return QVariant(qlonglong(std::get<int64_t>(m_data)));
    case Kind::Float:
        return QVariant(std::get<double>(m_data));
    case Kind::Text:
        return QVariant(std::get<QString>(m_data));
    case Kind::Blob:
        return QVariant(std::get<QByteArray>(m_data));
    case Kind::Currency:
        // Wrapped under its own type, which fromVariant() recognises by id, so money survives the
        // round trip as money.
        return QVariant::fromValue(std::get<::Currency>(m_data));
    case Kind::DateTime:
        return QVariant(std::get<QDateTime>(m_data));
    }
    return QVariant();
}

} // namespace db
