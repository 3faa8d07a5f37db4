#pragma once

#include <QDateTime>
#include <QHash>
#include <vector>

class TCheck;

// The back-office stock as the sale screen reads it. For now a stand-in
// that holds the rests it is given, until the stock tables come with the
// back office; a product it does not know has no rest.
class TDBBackDataModule {
public:
    double GetProductRest(int ProductCod) const;
    void SetProductRest(int ProductCod, double Rest) { m_rests[ProductCod] = Rest; }

    // ---- stock movements of closed receipts (a stand-in that records them)
    struct TRestsChange {
        int ProductCod = 0;
        QDateTime AcceptDate;
        double Quantity = 0;
    };
    // The receipt's movements replace those stored for it before, so a
    // repeated call changes nothing: a sale moves its goods out, a return in.
    void SaveRestsChange(const QDateTime &aDate, const TCheck &aCheck);
    // The movements stored for a receipt (by its Cod) and how often it was saved.
    std::vector<TRestsChange> RestsChanges(int CheckCod) const { return m_changes.value(CheckCod); }
    int RestsChangeCalls() const { return m_calls; }

private:
    QHash<int, double> m_rests;
    QHash<int, std::vector<TRestsChange>> m_changes;
    int m_calls = 0;
};
