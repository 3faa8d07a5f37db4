/*
 * Turns a year text and a quarter index into a range of two midnights.
 */
#include "declarations/declarationperiod.h"

#include <QDate>
#include <QTime>
#include <stdexcept>

TDeclarationPeriod::TDeclarationPeriod(const QString &yearText, int quarter)
{
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    const int first = quarter >= 0 && quarter <= 2 ? quarter * 3 + 1 : 10;
    const QDate from(year, first, 1);
    // Index 2 of 2021 runs from 1 July to 1 October, index 3 from 1 October to 1 January 2022. For
    // year 9999 that last end falls in 10000, so its fourth quarter is refused below.
    const QDate to = first == 10 ? QDate(year + 1, 1, 1) : QDate(year, first + 3, 1);
    // QDate knows years before 1 and after 9999; the declaration does not.
    if (!ok || year < 1 || year > 9999 || !from.isValid() || !to.isValid() || to.year() > 9999)
        throw std::runtime_error(QStringLiteral("Неверный год декларации: \"%1\"").arg(yearText).toStdString());
    FromDate = QDateTime(from, QTime(0, 0));
    ToDate = QDateTime(to, QTime(0, 0));
}

int TDeclarationPeriod::Clamp(int quarter)
{
    return quarter < 0 ? 0 : quarter > 3 ? 3 : quarter;
}
