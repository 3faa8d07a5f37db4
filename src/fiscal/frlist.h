#pragma once

#include "catalog/paylist.h"
#include "fiscal/fr.h"

#include <memory>
#include <vector>

// The open sale spread over the registers (list order = register order):
// each register's check holds the rows it registers; the payments of the
// whole sale are held once here and spread over the checks before printing.
// Used from the main thread.
class TFRList {
public:
    TFRList() = default;
    TFRList(const TFRList &) = delete;
    TFRList &operator=(const TFRList &) = delete;

    void Add(std::unique_ptr<TFR> fr) { m_items.push_back(std::move(fr)); }
    int Count() const { return int(m_items.size()); }
    TFR *operator[](int i) const { return m_items[size_t(i)].get(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- the sale
    void NewCheck();
    void CancelCheck();
    void LayOffCheck();
    void SaveCheck(bool onlyStatus);
    void ClearRows();
    void DeleteRow(TCheckRow *aRow);
    void SetCard(const TCard &aCard);
    void ClearDiscount();

    Currency Summa() const;
    Currency PaidSumma() const;
    Currency DiscountSumma() const;
    int RowsCount() const;
    int RealFRCount() const;
    int OFDNonSendedDocs() const;
    QString ClientContact() const;
    void SetClientContact(const QString &v);
    QString CardNumber() const;
    void SetCardNumber(const QString &v);
    TCheckType CheckType() const;
    void SetCheckType(TCheckType v);
    TCheckStatus Status() const;
    double DiscountProc() const;
    void SetDiscountProc(double v);
    int TableNumber() const;
    const TCard *Card() const;
    QString RRN() const;
    void SetRRN(const QString &v);
    void SetPaymentMode(int v);
    bool isCorrectionCheck() const;
    bool isReadOnly() const;
    bool FromLayOff() const;

    bool isAMPresent(const QString &aAM) const;
    bool HaveAlcohol() const;
    bool HaveNonSummaRows() const;
    bool HaveNonFiscalCheck() const;
    bool SendedEGAIS() const;
    bool SendedCRPT() const;
    bool Paid() const;

    TFR *GetFRonNumber(int aNum) const;
    int GetPrinterIndex() const;
    int GetNonVirtualFRNumber() const;
    QString GetPayMethodName() const;

    // Spreads PayList over the checks in exact money: every payment's parts
    // add up to it, none is negative, and when the payments equal the sale
    // each check's parts equal its own sum.
    void SavePayInfoToCheck();
    void LoadPayInfoFromCheck();

    bool RefreshPrices();
    // Applies the card's prices, the discounts and the rounding to every row
    // and saves the receipt; true when any of them applied.
    bool RefreshDiscount();
    // The same, saving the receipt only when a row's price or discount
    // changed; true then.
    bool RefreshDiscountIfChanged();

    bool PrintString(const QString &aText);
    // Raises "В принтере закончилась бумага" when the printing register
    // reports paper out afterwards; false (nothing printed) without live rows.
    bool PrintNonFiscalCheck(int FRNumber, TNonFiscalChequeType ChequeType, const QString &HeaderText,
                             const TCheck *aFromCheck = nullptr);

    bool Closed = false;
    TPayList PayList;

private:
    bool applyDiscount();
    TCheck *first() const { return m_items.empty() ? nullptr : m_items.front()->Check.get(); }
    std::vector<std::unique_ptr<TFR>> m_items;
};
