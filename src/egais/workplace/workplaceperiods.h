#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Periods of the workplace are values bound into queries, never SQL text.
struct TWorkplacePeriod {
    QDateTime From;   // the first day's start
    QDateTime To;     // the last moment before the day after the last
};

// The days from First to Last whole, whichever order they come in.
TWorkplacePeriod WholeDaysPeriod(const QDate &First, const QDate &Last);
// True when the moment lies within the period.
bool InPeriod(const QDateTime &Moment, const TWorkplacePeriod &Period);

// True when the stored rests date lies two whole days or more before now (an
// unset date is outdated too).
bool RestsOutdated(const QDateTime &RestsDate, const QDateTime &Now);
// True when less than one whole day has passed since the last send.
bool SentWithinADay(const QDateTime &LastSend, const QDateTime &Now);

// The refusal text of a rests transfer to Recipient, or empty when the id may
// be used: twelve digits, not the organisation's own.
QString BalanceTransferRefusal(const QString &Recipient, const QString &OwnFSRARID);
