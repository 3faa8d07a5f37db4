#pragma once

#include <QDateTime>
#include <QString>

// Dates keep the semantics the stored data relies on: the zero date-and-time
// is 1899-12-30 00:00 (a value never set), whole-day differences drop
// fractions, and settings keep dates as "DD.MM.YYYY" and times "hh:mm:ss".
namespace DateTimeUtils {

QDateTime zeroDateTime();

// "Now" of the program; tests set it (an invalid value goes back to the
// system clock). Shared by every thread.
QDateTime Now();
void SetTestNow(const QDateTime &value);
bool isZero(const QDateTime &value);

// Days (with fraction) since the zero date, and back.
double toSerial(const QDateTime &value);
QDateTime fromSerial(double serial);

// Whole days between two moments, absolute, fractions dropped.
qint64 daysBetween(const QDateTime &a, const QDateTime &b);

// Settings text forms.
QString dateToText(const QDate &date);                 // "DD.MM.YYYY"
QString dateTimeToText(const QDateTime &value);        // "DD.MM.YYYY hh:mm:ss", midnight date only
QString timeToText(const QTime &time);                 // "hh:mm:ss"
bool textToDate(const QString &text, QDate &out);
bool textToDateTime(const QString &text, QDateTime &out);
bool textToTime(const QString &text, QTime &out);

} // namespace DateTimeUtils
