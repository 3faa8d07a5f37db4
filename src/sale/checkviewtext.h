#pragma once

#include "core/currency.h"

#include <QString>

class TCheckRow;

// Texts of the check view, kept apart from the widgets so they can be
// checked on their own.
namespace CheckViewText {

// Whole roubles with digit groups ("1 234 567") and the kopecks (".80").
void SplitSumma(Currency summa, QString &roubles, QString &kopecks);
// "2 * 10.00 - 1.00(5%) ="; the portrait view drops the percent of a markup.
QString CalcLine(const TCheckRow &row, bool vertical);
// "0.###" and "0.##" of the format routines.
QString Quantity(double value);
QString Percent(double value);

} // namespace CheckViewText
