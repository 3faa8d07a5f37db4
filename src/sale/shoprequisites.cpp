/*
 * Judges the shop address by its length alone: 128 characters pass, 129 are refused, and an empty
 * address passes.
 */
#include "sale/shoprequisites.h"

QString ShopAdresRefusal(const QString &adres)
{
    if (adres.size() <= ShopAdresMaxLength)
        return {};
    return QStringLiteral("Некорректно указан адрес организации! Длина адреса не должны превышать 128 символов.");
}
