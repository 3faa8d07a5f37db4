#pragma once

#include <QDateTime>
#include <QString>

// A period in which kinds of goods may not be sold; one from the cloud back
// office carries its object id.
class TCloudSaleRestrictDate {
public:
    // A new period: both ends now, no kind forbidden.
    void Clear();
    bool FromCloud() const { return !fobjectId.isEmpty(); }

    int Cod = 0;
    QString fobjectId;
    QDateTime fFromDate;
    QDateTime fToDate;
    // '0'/'1' for marked alcohol, alcohol without marks, goods that are not alcohol.
    QString fProductTypes = QStringLiteral("000");
    QString falcCode;
    QString fMessage;
};
