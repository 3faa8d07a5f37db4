#pragma once

#include <QHash>

// The back-office stock as the sale screen reads it. For now a stand-in
// that holds the rests it is given, until the stock tables come with the
// back office; a product it does not know has no rest.
class TDBBackDataModule {
public:
    double GetProductRest(int ProductCod) const;
    void SetProductRest(int ProductCod, double Rest) { m_rests[ProductCod] = Rest; }

private:
    QHash<int, double> m_rests;
};
