#pragma once

#include "core/currency.h"
#include "egais/egaiscontragent.h"

#include <QString>
#include <memory>
#include <vector>

// An EGAIS product card; owns its producer and importer.
class TEGAISProduct {
public:
    // Prices are not copied.
    void Assign(const TEGAISProduct &Source);

    QString Name() const { return ShortName.isEmpty() ? FullName : ShortName; }
    // "Unpacked" in any case: counted in decalitres.
    bool Weight() const;
    // Sold with excise marks unless the kind code says otherwise.
    bool isMarked() const;
    QString MeasureUnit() const;

    int Cod = 0;
    QString UnitType;
    QString AlcCod;
    QString ShortName;
    QString FullName;
    QString Capacity;
    QString AlcVolume;
    QString ProductVCode;
    TEGAISContragent Producer;
    TEGAISContragent Importer;
    Currency Price;
    Currency PriceZak;
};

using TEGAISProductList = std::vector<std::unique_ptr<TEGAISProduct>>;
