/*
 * Writes one product through a fixed chain of key and value calls, so the order of the calls is
 * the order of the members in the text. It opens and closes only its own object on the caller's
 * writer, which lets a caller put it in an array, after a key or on a line by itself.
 */
#include "backoffice/productobjectwriter.h"

#include "backoffice/jsontextwriter.h"
#include "catalog/productinfo.h"

namespace {
// An empty list still writes its key, with an empty array as the value.
void strings(TJsonTextWriter &out, const char *key, const QStringList &list)
{
    out.Key(key).BeginArray();
    for (const QString &s : list)
        out.String(s);
    out.EndArray();
}
} // namespace

void TProductObjectWriter::Write(TJsonTextWriter &out, const TProductInfo &p)
{
    out.BeginObject();
    out.Key("cod").Integer(p.fCod);
    out.Key("extCod").String(p.fExtCod);
    out.Key("exchangeCod").String(p.fExchangeCod);
    out.Key("shortName").String(p.fShortName);
    out.Key("weightCod").Integer(p.fWeightCod);
    out.Key("fullName").String(p.fFullName);
    out.Key("productType").Integer(p.fProductType);
    out.Key("hot").Boolean(p.fhot);
    out.Key("tara").Number(p.fTara);
    out.Key("weight").Boolean(p.fWeight);
    out.Key("department").Integer(p.fDepartment);
    out.Key("freePrice").Boolean(p.fFreePrice);
    out.Key("nalog").Integer(p.fNalog);
    out.Key("price").Number(p.fPrice.toDouble());
    out.Key("minPrice").Number(p.fMinPrice.toDouble());
    out.Key("deleted").Boolean(p.fDeleted);
    out.Key("capacity").String(p.fCapacity);
    out.Key("alcVolume").String(p.fAlcVolume);
    out.Key("restrictDiscount").Boolean(p.fRestrictDiscount);
    out.Key("openBottleQuantity").Number(p.fOpenBottleQuantity);
    out.Key("freeName").Boolean(p.fFreeName);
    out.Key("zeroPrice").Boolean(p.fZeroPrice);
    out.Key("groupCod").Integer(p.fGroupCod);
    out.Key("groupObjectID").String(p.fGroupObjectID);
    out.Key("itsGroup").Boolean(p.fitsGroup);
    out.Key("dontCheckRests").Boolean(p.fDontCheckRests);
    out.Key("maxDiscountProc").Number(p.fMaxDiscountProc);
    out.Key("marginProc").Number(p.fMarginProc);
    out.Key("itemType").Integer(p.fItemType);
    out.Key("markedType").Integer(p.fMarkedType);
    out.Key("article").String(p.fArticle);
    out.Key("sNO").Integer(p.fSNO);
    out.Key("composition").String(p.fComposition);
    out.Key("expirationDays").Integer(p.fExpirationDays);
    // A stored 10:30 goes out as 10:30 with the mark, not shifted by the zone's offset; a reader
    // that converts it from UTC would get another time.
    out.Key("updateDate").String(TJsonTextWriter::WallTimeAsUtcText(p.fUpdateDate));
    out.Key("userID").String(p.fUserID);
    strings(out, "barcodes", p.fBarcodes);
    strings(out, "alcCodes", p.fAlcCodes);
    out.Key("objectId").String(p.fObjectId);
    // The product list sets fRest from its own stock query; the stock document and the sales files
    // pass on what ProductToProductInfo left in it.
    out.Key("rest").Number(p.fRest);
    out.EndObject();
}
