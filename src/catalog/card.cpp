/*
 * Resets a card in place for reuse; the type's PriceNum also stays as it was.
 */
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
