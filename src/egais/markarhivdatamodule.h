#pragma once

#include "catalog/product.h"
#include "core/db/connection.h"

#include <QDateTime>
#include <QString>

class TCheck;

// The archive of sold excise marks (ArhivDB.db, or the table MarksArhiv on
// PostgreSQL): a mark sold once is refused the second time. One instance
// per thread or window, each with its own connection.
class TMarkArhivDataModule {
public:
    TMarkArhivDataModule() = default;
    TMarkArhivDataModule(const TMarkArhivDataModule &) = delete;
    TMarkArhivDataModule &operator=(const TMarkArhivDataModule &) = delete;

    // Connection errors propagate.
    void ConnectDB(bool aCreate);
    // True when the mark may be sold; else CheckData is the stored reference.
    bool ValidateAM(const QString &AM, QString &CheckData);
    // False for an empty mark. A second add keeps the first reference.
    bool AddMarkToArhiv(const QString &AM, bool Delete, const QString &CheckData);
    void AddCheckMarksToArhiv(TProductTypes ProductType, const TCheck &Check, bool Remove);
    // The current cheque of each register (a list of TFR pointers), in order.
    template <class FRList>
    void AddCheckMarksToArhiv(TProductTypes ProductType, const FRList &FRs, bool Remove)
    {
        for (const auto &fr : FRs)
            if (fr && fr->Check)
                AddCheckMarksToArhiv(ProductType, *fr->Check, Remove);
    }

    // "3-7 05.01.24 09.05": shift, cheque number, date and time.
    static QString CheckDataText(int Smena, qint64 DocNumber, const QDateTime &DocDate);

    db::Connection ArhivDatabase;
};
