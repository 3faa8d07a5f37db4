/*
 * Fills in the shop's values from Options at each call; the extra arguments select the other
 * overloads, so these functions don't call themselves.
 */
#include "core/settings/shopbarcodes.h"

#include "core/barcodeutils.h"
#include "core/settings/options.h"

QString MakeEAN13(int64_t number)
{
    return MakeEAN13(Options->ProductBarcodePrefix(), number);
}

bool ParseWeightBarcode(const QString &barcode, QString &productCode, double &weight)
{
    return ParseWeightBarcode(Options->ProductWeightBarcodeShablon(), barcode,
                              Options->ProductWeightBarcodeClearLeadZeros(), productCode, weight);
}
