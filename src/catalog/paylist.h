#pragma once

#include "catalog/pay.h"

#include <memory>
#include <vector>

// The payments of a receipt; owns its entries, a copy has entries of its own.
class TPayList {
public:
    TPayList() = default;
    TPayList(const TPayList &Source) { *this = Source; }
    TPayList &operator=(const TPayList &Source);
    TPayList(TPayList &&) = default;
    TPayList &operator=(TPayList &&) = default;

    // Adds to the entry of that method and terminal (-1: any terminal); a
    // paid entry never grows.
    void AddPay(int PayMethod, Currency Summa, int PinPadNumber);
    // Marks the terminal's approved payment.
    void SetPayed(int PayMethod, Currency Summa, int PinPadNumber, const QString &RRN, const QString &AuthCode,
                  const QString &SlipCheque);
    // Zeroes every entry, or only the unpaid ones.
    void ClearPay(bool All);
    // Consistent with the receipt sum before closing: like entries merged,
    // electronic payments no more than the sum, the shortfall in cash.
    void ValidatePayList(Currency CheckSumma);

    Currency CashSumma() const;
    Currency PaidSumma() const;
    Currency ElectroSumma() const;
    Currency CreditSumma() const;
    Currency PrepaidSumma() const;
    Currency Summa() const;

    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    TPay *operator[](int i) const { return m_items[size_t(i)].get(); }
    TPay *Add();
    void Delete(int i);
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TPay>> m_items;
};
