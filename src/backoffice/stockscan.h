#pragma once

#include "catalog/product.h"
#include "core/barcodeutils.h"

#include <QString>
#include <functional>

class TDBKassaDataModule;

// One scanned code of the stock screens turned into a goods card: an excise
// mark by its alcohol code, a tobacco or other marking code by its GTIN (the
// latter with its weight), a weight label by its product code and weight,
// then by barcode or external code.
class TStockScan {
public:
    // Several cards with the barcode: the picker chooses one (false: none).
    using Picker = std::function<bool(const QString &code, TProduct &product)>;

    explicit TStockScan(TDBKassaDataModule &db) : m_db(db) {}

    // Empty when found, else the message for the user. Without a picker the
    // first card with the barcode is taken; a cancelled picker gives
    // Cancelled() and an empty message.
    QString Find(const QString &data, TProduct &product, const Picker &picker = Picker());

    // The code after cleaning and classification (the mark itself for marks).
    QString Code() const { return m_code; }
    TBarcodeType Type() const { return m_type; }
    double Weight() const { return m_weight; }
    bool Cancelled() const { return m_cancelled; }

    // CR, LF and NUL removed.
    static QString Clean(const QString &data);
    // Alcohol code of an excise mark through the program's EGAIS module.
    static std::function<QString(const QString &mark)> AlcCodeOfMark;

private:
    TDBKassaDataModule &m_db;
    QString m_code;
    TBarcodeType m_type = btUnknown;
    double m_weight = 0;
    bool m_cancelled = false;
};
