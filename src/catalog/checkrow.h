#pragma once

#include "catalog/product.h"
#include "core/currency.h"
#include "core/settings/settingstypes.h"

#include <QString>

// Discount or markup, as a percent or as a sum; carried for the fiscal
// register and the storage.
enum TDiscountType { dtDiscountProc = 0, dtDiscountSumma = 1, dtMarginProc = 2, dtMarginSumma = 3 };

// One receipt row with its own copy of the goods card. The writers keep
// price, quantity and discount consistent with the card's limits; every sum
// follows the rounding rules of ReceiptMath.
class TCheckRow {
public:
    TCheckRow();
    TCheckRow(const TCheckRow &) = delete;
    TCheckRow &operator=(const TCheckRow &) = delete;

    // Stored values as they are, the card, and its key.
    void Assign(const TCheckRow &Source);

    double DiscountProc() const { return fDiscountProc; }
    void SetDiscountProc(double Value);
    // Of the whole row; negative is a markup.
    Currency DiscountSumma() const { return fDiscountSumma; }
    void SetDiscountSumma(Currency Value);
    Currency Price() const;   // rounded to kopecks
    void SetPrice(Currency Value);
    double Quantity() const { return fQuantity; }
    void SetQuantity(double Value);
    // Values as stored, without the writers' rules (loading a receipt).
    void SetStored(Currency aPrice, double aQuantity, double aDiscountProc, Currency aDiscountSumma)
    {
        fPrice = aPrice;
        fQuantity = aQuantity;
        fDiscountProc = aDiscountProc;
        fDiscountSumma = aDiscountSumma;
    }

    QString Name() const;
    Currency DiscountPrice() const;
    Currency Summa() const;
    Currency FullSumma() const;
    // VAT included in Summa; raises std::out_of_range for a VAT code outside
    // the settings' table.
    Currency NalogSumma() const;

    // RestrictDiscount off and KASSA/DiscountProductType admits the kind.
    bool AdmitsDiscount() const;

    TProduct Product;
    TDiscountType DiscountType = dtDiscountProc;
    bool Deleted = false;
    int Order = 0;
    QString Barcode;
    QString AM;
    QString ExtCod;
    int Cod = 0;
    QString AlcCode;
    QString ExchangeCod;
    QString ProductName;
    int Department = 0;
    TProductTypes ProductType = ptNotAlcohol;
    int CRPTValidationResult = 0;
    int Nalog = 0;
    int PaymentMode = 4;
    bool WithoutAM = false;

private:
    double fDiscountProc = 0;
    Currency fDiscountSumma;
    Currency fPrice;
    double fQuantity = 0;
};
