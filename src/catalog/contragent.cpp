/*
 * Resets and copies a counterparty field by field, so a field added to the class takes part only
 * once it is named in these methods too.
 */
#include "catalog/contragent.h"

void TContragent::Clear()
{
    Cod = 0;
    ClientRegId.clear();
    ShortName.clear();
    FullName.clear();
    INN.clear();
    KPP.clear();
    Adres.clear();
    Phone.clear();
    email.clear();
}

void TContragent::Assign(const TContragent &Source)
{
    Cod = Source.Cod;
    ClientRegId = Source.ClientRegId;
    ShortName = Source.ShortName;
    FullName = Source.FullName;
    INN = Source.INN;
    KPP = Source.KPP;
    Adres = Source.Adres;
    Phone = Source.Phone;
    email = Source.email;
    DealName = Source.DealName;
    DealNumber = Source.DealNumber;
}
