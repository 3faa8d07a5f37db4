#pragma once

#include <QString>

// A supplier or buyer (table Contragents), also the shipper of a product.
class TContragent {
public:
    TContragent() = default;

    // Keeps the EDI ids and the contract.
    void Clear();
    // Copies everything but the EDI ids.
    void Assign(const TContragent &Source);
    QString Name() const { return ShortName.isEmpty() ? FullName : ShortName; }

    int Cod = 0;
    QString ClientRegId;
    QString EDI_ID;
    QString EDI_ExtraId;
    QString FullName;
    QString ShortName;
    QString INN;
    QString KPP;
    QString Adres;
    QString Phone;
    QString email;
    QString DealName;
    QString DealNumber;
};
