#pragma once

#include <QString>
#include <QStringList>

// What a look-up of a barcode tells about unknown goods: from the reference
// catalogue Goods.db or the cloud directory. Only the fields the goods
// screens read for now; the product-information thread of the background
// services fills it.
class TCloudProductInfo {
public:
    QString name;
    int productType = 0;   // 2: beer
    QStringList AlcCodes;
    QString barcode;
    QString objectId;
};
