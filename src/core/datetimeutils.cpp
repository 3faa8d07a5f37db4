/*
 * Supplies the current time, which tests can replace, and converts dates between Qt types,
 * day-count serials and Russian-style text. The replaced time is the only changing state and is
 * guarded by a mutex. The serials count days from 30.12.1899, with the time of day as the
 * fraction. The text readers trim their input and share two strict parsers, which write their
 * output only on success.
 */
#include "core/datetimeutils.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <cmath>

namespace DateTimeUtils {

namespace {
QMutex clockMutex;
QDateTime testNow;
} // namespace

QDateTime Now()
{
    QMutexLocker lock(&clockMutex);
    // An invalid testNow means the real clock, so SetTestNow(QDateTime()) switches back to it.
    return testNow.isValid() ? testNow : QDateTime::currentDateTime();
}

void SetTestNow(const QDateTime &value)
{
    QMutexLocker lock(&clockMutex);
    testNow = value;
}

QDateTime zeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

bool isZero(const QDateTime &value)
{
    return !value.isValid() || value == zeroDateTime();
}

// 29.12.1899 06:00 is day -1 with fraction 0.25, so -1.25. An invalid value gives 0, the same as
// the zero date.
double toSerial(const QDateTime &value)
{
    if (!value.isValid())
        return 0;
    const QDate zero(1899, 12, 30);
    const double days = static_cast<double>(zero.daysTo(value.date()));
    const double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date the fraction counts away from zero, as the stored
    // values do.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromSerial(double serial)
{
    const double whole = std::trunc(serial);
    // The fraction is a time of day whatever the sign: -1.25 gives day -1 at 06:00, the reverse of
    // toSerial.
    const double frac = std::fabs(serial - whole);
    qint64 ms = static_cast<qint64>(std::llround(frac * 86400000.0));
    qint64 day = static_cast<qint64>(whole);
    // Rounding to milliseconds can reach a full day, which QTime cannot hold: 1.9999999999 becomes
    // day 2 at 00:00. Negative serials carry away from zero.
    if (ms >= 86400000) {
        ms -= 86400000;
        day += serial >= 0 ? 1 : -1;
    }
    return QDateTime(QDate(1899, 12, 30).addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// Counts full 24-hour spans in either direction, not calendar dates: 23:00 to 01:00 the next day
// gives 0.
qint64 daysBetween(const QDateTime &a, const QDateTime &b)
{
    const qint64 ms = std::llabs(a.msecsTo(b));
    return ms / 86400000;
}

QString dateToText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString dateTimeToText(const QDateTime &value)
{
    // Midnight is left out; textToDateTime reads a date alone back as midnight. Milliseconds are
    // not written.
    if (value.time() == QTime(0, 0))
        return dateToText(value.date());
    return dateToText(value.date()) + ' ' + timeToText(value.time());
}

QString timeToText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

namespace {

int twoDigitYear(int yy)
{
    // two-digit years fall within 50 years of the current one
    const int current = QDate::currentDate().year();
    // Starts in the current century, then moves by 100 years if too far off: in 2030, 85 gives
    // 2085, beyond 2080, so 1985, while 75 stays 2075.
    int year = current / 100 * 100 + yy;
    if (year > current + 50)
        year -= 100;
    else if (year < current - 50)
        year += 100;
    return year;
}

bool parseDate(const QString &text, QDate &out)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year = twoDigitYear(year);
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern checks only the shape; a date such as 31.02.2024 is refused here.
    if (!d.isValid())
        return false;
    out = d;
    return true;
}

bool parseTime(const QString &text, QTime &out)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.:](\\d{1,3}))?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    // The digits are a decimal fraction of a second, so they are padded on the right: ".5" is 500
    // ms, not 5.
    const int ms = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, '0').toInt();
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(), ms);
    if (!t.isValid())
        return false;
    out = t;
    return true;
}

} // namespace

bool textToDate(const QString &text, QDate &out)
{
    return parseDate(text.trimmed(), out);
}

bool textToDateTime(const QString &text, QDateTime &out)
{
    const QString s = text.trimmed();
    const int blank = s.indexOf(' ');
    QDate d;
    if (blank < 0) {
        if (!parseDate(s, d))
            return false;
        out = QDateTime(d, QTime(0, 0));
        return true;
    }
    QTime t;
    // The second trim allows several blanks between date and time. Both parts must parse before
    // out is written.
    if (!parseDate(s.left(blank), d) || !parseTime(s.mid(blank + 1).trimmed(), t))
        return false;
    out = QDateTime(d, t);
    return true;
}

bool textToTime(const QString &text, QTime &out)
{
    return parseTime(text.trimmed(), out);
}

} // namespace DateTimeUtils
