#pragma once

#include <QString>

// The longest shop address the EGAIS cheque takes (its "address" attribute).
constexpr int ShopAdresMaxLength = 128;

// Why the EGAIS cheque refuses the shop's address; empty when it takes it.
// The settings page refuses it where it is typed, the sale before a cheque.
QString ShopAdresRefusal(const QString &adres);
