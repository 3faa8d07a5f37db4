/*
 * Keeps a receipt row's price, quantity and discount in step and derives its sums from them.
 * SetPrice and SetQuantity both end in SetDiscountProc with the stored percent, and that hands the
 * resulting sum to SetDiscountSumma, so a new price or quantity refreshes the discount where the
 * goods admit one. The limits come from the row's own Product and from Options, so the card has to
 * be filled before a writer is called for its limits to count.
 */
#include "catalog/checkrow.h"

#include "catalog/receiptmath.h"
#include "core/settings/options.h"

#include <cmath>
#include <stdexcept>

using namespace ReceiptMath;

TCheckRow::TCheckRow()
{
    // The writer reads Options, which therefore has to exist before a row is built.
    SetQuantity(1);
    PaymentMode = 4;
    WithoutAM = false;
}

void TCheckRow::Assign(const TCheckRow &Source)
{
    if (&Source == this)
        return;
    // Cod, Deleted and Order are not copied: they stay the target's own.
    fDiscountProc = Source.fDiscountProc;
    fDiscountSumma = Source.fDiscountSumma;
    fPrice = Source.fPrice;
    fQuantity = Source.fQuantity;
    Barcode = Source.Barcode;
    AM = Source.AM;
    ExtCod = Source.ExtCod;
    ExchangeCod = Source.ExchangeCod;
    AlcCode = Source.AlcCode;
    ProductName = Source.ProductName;
    PaymentMode = Source.PaymentMode;
    Department = Source.Department;
    Nalog = Source.Nalog;
    WithoutAM = Source.WithoutAM;
    CRPTValidationResult = Source.CRPTValidationResult;
    Product.Assign(Source.Product);
    Product.Cod = Source.Product.Cod;
}

bool TCheckRow::AdmitsDiscount() const
{
    if (Product.RestrictDiscount)
        return false;
    int position;   // from 1
    switch (Product.ProductType()) {
    case ptAlcohol: position = 1; break;
    case ptBeer: position = 2; break;
    default: position = 3; break;
    }
    // With "010" only beer passes, as position 2 reads flags[1]; a string too short for the
    // position refuses the discount.
    const QString flags = Options->DiscountProductType();
    return flags.size() >= position && flags[position - 1] == u'1';
}

Currency TCheckRow::Price() const
{
    return C(R2(X(fPrice)));
}

void TCheckRow::SetPrice(Currency Value)
{
    fPrice = Value;
    // With MinPrice 100 a Value of 80 is stored as 100.
    if (Product.MinPrice > Currency() && Product.MinPrice > Value)
        fPrice = Product.MinPrice;
    SetDiscountProc(fDiscountProc);
}

void TCheckRow::SetQuantity(double Value)
{
    fQuantity = double(R3(Value));
    const bool checkWeight = Options->CheckWeightQuantity();
    // With the setting on, a known product not sold by weight cannot have a fraction: 2.5 becomes
    // 1.
    if (Product.Cod > 0 && checkWeight && !Product.Weight && std::trunc(Value) != Value)
        fQuantity = 1;
    // Rounding can give zero too (0.0004 becomes 0), and the discount methods divide by the
    // quantity.
    if (fQuantity == 0)
        fQuantity = 1;
    SetDiscountProc(fDiscountProc);
}

void TCheckRow::SetDiscountSumma(Currency Value)
{
    if (!AdmitsDiscount())
        return;
    fDiscountSumma = Value;
    const Currency minPrice = Product.MinPrice;
    // Price 100, quantity 2, minimum 90 and discount 30 would leave 85 a unit, so the discount is
    // cut to (100 - 90) * 2 = 20.
    if (minPrice > Currency() && X(minPrice) > X(fPrice) - X(fDiscountSumma) / Ext(fQuantity))
        fDiscountSumma = C(R2((X(fPrice) - X(minPrice)) * Ext(fQuantity)));
}

void TCheckRow::SetDiscountProc(double Value)
{
    if (!AdmitsDiscount() || Value > 100)
        return;
    fDiscountProc = Value;
    if (Product.MaxDiscountProc > 0 && Value > Product.MaxDiscountProc)
        fDiscountProc = Product.MaxDiscountProc;
    const Ext pr = X(Price());
    // Rounded per unit, then multiplied: 10% of 0.99 is 0.10, so ten units get 1.00 off, not 0.99.
    const Ext unitDiscount = R2(pr * Ext(fDiscountProc) / 100);
    const Currency discounted = C(pr - unitDiscount);
    SetDiscountSumma(C(R2((pr - X(discounted)) * Ext(fQuantity))));
}

Currency TCheckRow::DiscountPrice() const
{
    const Currency v = C(X(Price()) - R2(X(fDiscountSumma) / Ext(fQuantity)));
    return v < Currency() ? Currency() : v;
}

Currency TCheckRow::FullSumma() const
{
    return C(R2(X(Price()) * Ext(fQuantity)));
}

Currency TCheckRow::Summa() const
{
    const Currency gross = C(X(Price()) * Ext(fQuantity));
    const Currency v = C(R2(X(gross)) - X(fDiscountSumma));
    return v < Currency() ? Currency() : v;
}

Currency TCheckRow::NalogSumma() const
{
    const int index = Product.Nalog;
    if (index < 0 || index >= int(Options->NDSList.size()))
        throw std::out_of_range("Неизвестная ставка НДС товара: " + std::to_string(index));
    const Ext rate = Options->NDSList[size_t(index)].fValue;
    if (rate <= 0)
        return Currency();
    // Takes the tax out of a sum that includes it: 120 at rate 20 gives 120 * 20 / 120 = 20.
    return C(X(Summa()) * rate / (rate + 100));
}

QString TCheckRow::Name() const
{
    // Goods with a key show the name kept in the row first; goods without one show the card's name
    // first.
    if (Product.Cod > 0) {
        if (!ProductName.isEmpty())
            return ProductName;
        if (!Product.Name().isEmpty())
            return Product.Name();
        if (!Barcode.isEmpty())
            return Barcode;
        return QStringLiteral("Товар");
    }
    return Product.Name().isEmpty() ? ProductName : Product.Name();
}
