#pragma once

#include "catalog/contragent.h"
#include "core/currency.h"
#include "core/settings/settingstypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

// The five extra prices of a card: Price0 purchase, Price1..Price4 further
// sale prices chosen by number (a discount card type names one).
struct TProductPrices {
    Currency Price0;
    Currency Price1;
    Currency Price2;
    Currency Price3;
    Currency Price4;
};

// A goods card: one row of Products with its barcodes, alcohol codes and extra
// prices. Plain data, one object per thread. A copy is whole; Assign keeps
// the target's key (the key is the caller's business).
class TProduct {
public:
    TProduct();

    void Clear();
    void Assign(const TProduct &Source);

    void AddBarcode(const QString &Code);
    void AddAlcCode(const QString &Code);
    // Comma or line separated codes.
    void AddBarcodes(const QString &Text);
    void AddAlcCodes(const QString &Text);
    void AddAlcCodes(const QStringList &List);
    QString GetBarcodes() const;   // "a, b"
    QString GetAlcCodes() const;

    Currency DopPrice(int N) const;
    // A barcode the program made up itself (KASSA/ProductBarcodePrefix).
    bool HasCreatedBarcode() const;
    // The fiscal register (1..3) that sells these goods.
    int GetFRNumber() const;

    QString Name() const { return ShortName.isEmpty() ? FullName : ShortName; }
    TProductTypes ProductType() const;
    void SetProductType(TProductTypes Value);
    bool itsBeer() const { return ProductType() == ptBeer; }
    bool itsAlc() const { return ProductType() != ptNotAlcohol; }
    int ItemType() const { return fNotAlc ? fItemType : 2; }
    TMarkedTypes MarkedType() const { return fMarkedType; }
    // A marked type other than none makes the card non-alcohol.
    void SetMarkedType(TMarkedTypes Value);

    QString FullName;
    bool FreePrice = false;
    int Nalog = 0;
    bool fNotAlc = false;
    bool fNoAM = false;
    TProductPrices ProductPrices;
    bool RestrictDiscount = false;
    double MaxDiscountProc = 0;
    double MarginProc = 0;
    int Cod = 0;   // 0 not stored; -1 free sum; -2 payment
    QString ExtCod;
    QString ExchangeCod;
    QString fAlcCode;
    QString ProductVCode;
    QString ShortName;
    QString Capacity;
    QString AlcVolume;
    bool Hot = false;
    Currency Price;
    Currency MinPrice;
    bool Weight = false;
    int WeightCod = 0;
    bool DontUseScale = false;
    bool FreeName = false;
    bool ZeroPrice = false;
    int Department = 0;
    double Tara = 0;
    double OpenBottleQuantity = 0;
    QString ObjectId;
    bool Deleted = false;
    QDateTime LastEditDate;
    int GroupCod = 0;
    QString GroupExchangeCod;
    QString Article;
    bool itsGroup = false;
    QString GroupName;
    bool DontCheckRests = false;
    bool Imported = false;
    int ImportedOptionsCod = 0;
    QString CustomsDeclaration;
    QString CountryOfOrigin;
    int ShipperCod = 0;
    TContragent Shipper;
    int AgentTypeCod = 0;
    int8_t SNO = -1;   // -1 the register's default, 0..5 tax systems
    QString Producer;
    double Score = 0;
    QString Composition;
    int ExpirationDays = 0;
    int fItemType = 1;
    QStringList Barcodes;
    QStringList AlcCodes;
    double Rest = 0;

private:
    TMarkedTypes fMarkedType = mtNotMarked;
};
