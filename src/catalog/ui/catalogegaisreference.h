#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class QWidget;
class TEGAISProduct;

// The EGAIS reference as the goods screens use it. The default reads the
// EGAIS tables beside the register database; the EGAIS data module and the
// EGAIS reference screen replace it, tests fake parts of it.
class TCatalogEGAISReference {
public:
    virtual ~TCatalogEGAISReference() = default;
    // The products with a positive rest of the current organisation.
    virtual void ProductsOnRests(std::vector<std::unique_ptr<TEGAISProduct>> &Products);
    virtual bool LoadProduct(const QString &AlcCode, TEGAISProduct &Product);
    // The current organisation and the date of its last shop-floor rests.
    virtual QString FSRARID();
    virtual QDateTime RestsDate();
    // The organisation's summed shop-floor rest of one product.
    virtual double ProductRest(const QString &AlcCode);
    // The EGAIS reference picker; false when nothing was chosen.
    virtual bool PickProduct(QWidget *Owner, TEGAISProduct &Product, bool OnlyWithRests);
};
// Null gives back the default.
void SetCatalogEGAISReference(TCatalogEGAISReference *reference);
TCatalogEGAISReference &CatalogEGAISReference();
