#pragma once

#include <QString>

// How a card type discounts: a percent, or one of the product's extra prices.
struct TCardType {
    int Cod = 0;
    QString ExchangeCod;
    QString Name;
    QString Notes;
    double DiscountProc = 0;
    int DiscountType = 0;
    int PriceNum = 0;   // Price0..Price4 of the product
};

// A discount card, or a range of cards from Number to NumberTo. Copies
// whole.
class TCard {
public:
    // Keeps the type's key and names; with its kind and percent zero a
    // cleared card gives no discount.
    void Clear();

    int Cod = 0;
    QString ExchangeCod;
    QString Owner;
    QString Number;
    QString NumberTo;
    QString Phone;
    QString email;
    bool Active = true;
    TCardType CardType;
    QString Notes;
};
