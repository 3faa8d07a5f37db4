#pragma once

#include "core/currency.h"

#include <QString>

// Payment method codes: -2 prepayment, -1 credit, 0 cash, 1 cashless,
// 2 and higher configured methods; above 0 counts as electronic.
constexpr int PayMethodPrepaid = -2;
constexpr int PayMethodCredit = -1;
constexpr int PayMethodCash = 0;
constexpr int PayMethodCard = 1;

// One payment of a receipt.
class TPay {
public:
    QString Name;
    Currency Summa;
    QString RRN;
    int PayMethod = PayMethodCash;
    QString Detail;
    int PinPadNumber = -1;   // -1: no terminal, or any
    bool Paid = false;       // the money has really been taken
    QString AuthCode;
    QString SlipCheque;
};
