#include "catalog/card.h"

void TCard::Clear()
{
    Cod = 0;
    Owner.clear();
    Number.clear();
    ExchangeCod.clear();
    NumberTo.clear();
    Notes.clear();
    Phone.clear();
    email.clear();
    Active = true;
    CardType.DiscountType = 0;
    CardType.DiscountProc = 0;
}

void TCard::Assign(const TCard &Source)
{
    Cod = Source.Cod;
    ExchangeCod = Source.ExchangeCod;
    Owner = Source.Owner;
    Number = Source.Number;
    NumberTo = Source.NumberTo;
    Active = Source.Active;
    CardType = Source.CardType;
    Phone = Source.Phone;
    email = Source.email;
    Notes = Source.Notes;
}
