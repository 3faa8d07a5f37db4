#pragma once

#include "catalog/product.h"
#include "core/currency.h"

#include <QString>
#include <vector>

namespace BackU {
// A marking code of a stock document row (not the marking client's mark).
class TCRPTMark {
public:
    QString Mark;
    QString BoxId;
    bool Checked = false;
};
} // namespace BackU

// One row of a stock document: its own product card, quantities, prices and
// the marking codes that came with it or were scanned.
class TRestDocRow {
public:
    void SetChecked(bool aValue) { fChecked = aValue; }
    // A printed code loses the brackets of its application identifiers; a
    // stored code found inside it is updated (never unchecked), else the code
    // is added.
    void AddMark(const QString &aMark, bool aChecked);
    // Some stored code occurs inside aMark (a scan may carry a crypto tail).
    bool isMarkPresent(const QString &aMark) const;
    // The first stored code equal to aMark is checked.
    bool isMarkChecked(const QString &aMark) const;

    bool WithMarks() const { return !Marks.empty(); }
    int CheckedMarks() const;
    // Quantity times the price, rounded to kopecks, halves away from zero.
    Currency SummaZak() const;
    Currency SummaRoz() const;

    bool fChecked = false;
    int Cod = 0;
    int Order = 0;
    TProduct Product;
    double Quantity = 0;
    double RealQuantity = 0;
    Currency PriceZak;
    Currency PriceRoz;
    Currency MarginProc;
    bool Checked = false;
    std::vector<BackU::TCRPTMark> Marks;
};

// A quantity times a price, rounded to kopecks with halves away from zero.
Currency RoundedRowSum(double quantity, Currency price);
