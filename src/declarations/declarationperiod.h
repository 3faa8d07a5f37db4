#pragma once

#include <QDateTime>
#include <QString>

// The reporting period of a year text and a quarter index: midnight of the
// quarter's first day up to (not including) the next quarter's. Any index
// outside 0 to 2 is the fourth quarter. A year text that is no integer, or a
// year that gives no date, raises "Неверный год декларации: ...".
class TDeclarationPeriod {
public:
    TDeclarationPeriod(const QString &yearText, int quarter);

    QDateTime FromDate;
    QDateTime ToDate;

    // A stored quarter index brought into 0 to 3.
    static int Clamp(int quarter);
};
