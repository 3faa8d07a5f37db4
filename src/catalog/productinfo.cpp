/*
 * Copies a goods card to and from its transfer form, field by field. On the way out enums become
 * plain numbers and derived values are read through the card's methods. On the way in numbers are
 * checked before they become enums or narrower types, and the type and marking go through the
 * setters so that the card's flags agree.
 */
#include "catalog/productinfo.h"

#include "catalog/product.h"

namespace {
QString withoutBackslashes(QString text)
{
    // Each backslash becomes a space, so "A\B" turns into "A B" and the words stay apart.
    return text.replace(QLatin1Char('\\'), QLatin1Char(' '));
}

TMarkedTypes markedTypeOf(int v)
{
    // A number outside the known marked types counts as not marked.
    return v >= mtNotMarked && v <= mtAltTobacco ? TMarkedTypes(v) : mtNotMarked;
}

TProductTypes productTypeOf(int v)
{
    // Any number other than alcohol or beer gives non-alcohol, whereas the settings default in the
    // card falls back to alcohol.
    return v == ptAlcohol || v == ptBeer ? TProductTypes(v) : ptNotAlcohol;
}
} // namespace

void ProductToProductInfo(TProductInfo &info, const TProduct &p, bool withPrice)
{
    info.fCod = p.Cod;
    info.fExtCod = p.ExtCod;
    info.fExchangeCod = p.ExchangeCod;
    info.fShortName = withoutBackslashes(p.ShortName);
    info.fWeightCod = p.WeightCod;
    info.fFullName = withoutBackslashes(p.FullName);
    info.fProductType = int(p.ProductType());
    info.fhot = p.Hot;
    info.fTara = p.Tara;
    info.fWeight = p.Weight;
    info.fDepartment = p.Department;
    info.fFreePrice = p.FreePrice;
    info.fNalog = p.Nalog;
    // Without withPrice the target keeps the price it already had; it is not zeroed.
    if (withPrice)
        info.fPrice = p.Price;
    info.fMinPrice = p.MinPrice;
    info.fDeleted = p.Deleted;
    info.fCapacity = p.Capacity;
    info.fAlcVolume = p.AlcVolume;
    info.fRestrictDiscount = p.RestrictDiscount;
    info.fOpenBottleQuantity = p.OpenBottleQuantity;
    info.fFreeName = p.FreeName;
    info.fZeroPrice = p.ZeroPrice;
    info.fGroupCod = p.GroupCod;
    info.fitsGroup = p.itsGroup;
    info.fDontCheckRests = p.DontCheckRests;
    info.fMaxDiscountProc = p.MaxDiscountProc;
    info.fMarginProc = p.MarginProc;
    // The method, not the raw field: it gives 2 for alcohol and beer whatever fItemType holds.
    info.fItemType = p.ItemType();
    info.fMarkedType = int(p.MarkedType());
    info.fArticle = p.Article;
    info.fSNO = p.SNO;
    info.fComposition = p.Composition;
    info.fExpirationDays = p.ExpirationDays;
    info.fUpdateDate = p.LastEditDate;
    info.fBarcodes = p.Barcodes;
    info.fAlcCodes = p.AlcCodes;
    info.fRest = p.Rest;
}

void ProductInfoToProduct(const TProductInfo &info, TProduct &p, bool withPrice)
{
    p.FullName = info.fFullName;
    p.ShortName = info.fShortName;
    p.Article = info.fArticle;
    p.ExtCod = info.fExtCod;
    p.ExchangeCod = info.fExchangeCod;
    p.WeightCod = info.fWeightCod;
    p.Weight = info.fWeight;
    p.Department = info.fDepartment;
    p.FreePrice = info.fFreePrice;
    p.MinPrice = info.fMinPrice;
    p.LastEditDate = info.fUpdateDate;
    p.Nalog = info.fNalog;
    p.RestrictDiscount = info.fRestrictDiscount;
    p.Tara = info.fTara;
    p.Hot = info.fhot;
    p.OpenBottleQuantity = info.fOpenBottleQuantity;
    p.ObjectId = info.fObjectId;
    p.Deleted = info.fDeleted;
    p.FreeName = info.fFreeName;
    p.ZeroPrice = info.fZeroPrice;
    p.itsGroup = info.fitsGroup;
    p.DontCheckRests = info.fDontCheckRests;
    p.Capacity = info.fCapacity;
    p.AlcVolume = info.fAlcVolume;
    p.MaxDiscountProc = info.fMaxDiscountProc;
    p.MarginProc = info.fMarginProc;
    p.fItemType = info.fItemType;
    // The range is checked before narrowing: 300 would wrap to 44 in eight bits, but here it
    // becomes -1, the register's default.
    p.SNO = int8_t(info.fSNO >= -1 && info.fSNO <= 5 ? info.fSNO : -1);
    p.Composition = info.fComposition;
    p.ExpirationDays = info.fExpirationDays;
    p.Rest = info.fRest;
    if (withPrice)
        p.Price = info.fPrice;
    // Type first, marking second: a record with type 2 (beer) and a marked type ends as
    // non-alcohol. In reverse order the type would overwrite what the marking set.
    p.SetProductType(productTypeOf(info.fProductType));
    p.SetMarkedType(markedTypeOf(info.fMarkedType));
    // AddBarcode skips empty codes and those the card already has, so applying the same record
    // twice adds nothing.
    for (const QString &b : info.fBarcodes)
        p.AddBarcode(b);
    for (const QString &a : info.fAlcCodes)
        p.AddAlcCode(a);
}
