#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>

// The number, money and date forms of the waybill files: a point as the
// decimal separator, dates as DD.MM.YYYY.
namespace edimap {

// False (and the value untouched) when the text does not read.
bool ReadQuantity(const QString &text, double &value);
bool ReadMoney(const QString &text, Currency &value);
bool ReadDate(const QString &text, QDateTime &value);

// A row total over its quantity, to four decimals, ties to even.
Currency DividedPrice(Currency total, double quantity);

// "0.##" and "0.###": trailing zeros dropped, halves away from zero.
QString MoneyText(Currency value);
QString QuantityText(double value);

// Names escaped twice by their sender read with a plain quote.
QString UnquoteTwice(QString text);

} // namespace edimap
