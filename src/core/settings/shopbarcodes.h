#pragma once

#include <QString>
#include <cstdint>

// The shop's own barcodes: the code rules of core/barcodeutils.h with the
// prefix and the weight template of the global Options.

// With KASSA/ProductBarcodePrefix.
QString MakeEAN13(int64_t number);
// With KASSA/ProductWeightBarcodeShablon and its leading-zeros flag.
bool ParseWeightBarcode(const QString &barcode, QString &productCode, double &weight);
