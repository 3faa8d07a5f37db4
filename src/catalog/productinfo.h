#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TProduct;

// A goods card in its transfer form: the product object of the exchange files
// and the cloud. Field order is the member order of the product object.
class TProductInfo {
public:
    int fCod = 0;
    QString fExtCod;
    QString fExchangeCod;
    QString fShortName;
    int fWeightCod = 0;
    QString fFullName;
    int fProductType = 0;   // 0 not alcohol, 1 alcohol, 2 beer
    bool fhot = false;
    double fTara = 0;
    bool fWeight = false;
    int fDepartment = 0;
    bool fFreePrice = false;
    int fNalog = 0;
    Currency fPrice;
    Currency fMinPrice;
    bool fDeleted = false;
    QString fCapacity;
    QString fAlcVolume;
    bool fRestrictDiscount = false;
    double fOpenBottleQuantity = 0;
    bool fFreeName = false;
    bool fZeroPrice = false;
    int fGroupCod = 0;
    QString fGroupObjectID;
    bool fitsGroup = false;
    bool fDontCheckRests = false;
    double fMaxDiscountProc = 0;
    double fMarginProc = 0;
    int fItemType = 0;
    int fMarkedType = 0;
    QString fArticle;
    int fSNO = 0;
    QString fComposition;
    int fExpirationDays = 0;
    QDateTime fUpdateDate;
    QString fUserID;
    QStringList fBarcodes;
    QStringList fAlcCodes;
    QString fObjectId;
    double fRest = 0;
};

// The card into its transfer form: names lose their backslashes; the price
// only with withPrice; group and cloud ids are left to the caller.
void ProductToProductInfo(TProductInfo &info, const TProduct &product, bool withPrice);
// The transfer form into the card: Cod, GroupCod and the group id are left
// to the caller; barcodes and alcohol codes are added to those it has.
void ProductInfoToProduct(const TProductInfo &info, TProduct &product, bool withPrice);
