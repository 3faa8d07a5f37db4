/*
 * Reads waybill text into numbers, money and dates, and writes values back as short text. The
 * readers parse into a local and assign on success, so a default the caller set beforehand
 * survives bad input. DividedPrice reports a result out of range through Currency::throwOutOfRange
 * instead of a flag.
 */
#include "edi/waybillvalues.h"

#include <QLocale>
#include <cmath>

namespace edimap {

bool ReadQuantity(const QString &text, double &value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(v))
        value = v;
    return ok && std::isfinite(v);
}

bool ReadMoney(const QString &text, Currency &value)
{
    Currency v;
    if (text.trimmed().isEmpty() || !Currency::tryParse(text.trimmed(), v))
        return false;
    value = v;
    return true;
}

bool ReadDate(const QString &text, QDateTime &value)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        return false;
    value = QDateTime(d, QTime(0, 0));
    return true;
}

Currency DividedPrice(Currency total, double quantity)
{
    // In ten-thousandths; nearbyint keeps the default ties-to-even mode.
    const long double raw = static_cast<long double>(total.raw()) / static_cast<long double>(quantity);
    const long double rounded = std::nearbyint(raw);
    // Written negated so that NaN, from zero over zero, fails just as infinity does. It precedes
    // the cast because converting a value outside int64_t is undefined.
    if (!(std::fabs(rounded) <= static_cast<long double>(Currency::MaxRaw)))
        Currency::throwOutOfRange(QString::number(double(raw / Currency::Scale)));
    return Currency::fromRaw(static_cast<int64_t>(rounded));
}

QString MoneyText(Currency value)
{
    return value.round2().toPlainString();
}

QString QuantityText(double value)
{
    // 0.0625 gives 62.5, then 63, and prints as "0.063".
    const long double thousandths = std::round(static_cast<long double>(value) * 1000.0L);
    QString text = QString::number(double(thousandths / 1000.0L), 'f', 3);
    // Three decimals guarantee a point that stops the loop: "100.000" becomes "100.", then "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // -0.0004 rounds to minus zero and arrives here as "-0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString UnquoteTwice(QString text)
{
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

} // namespace edimap
