#pragma once

#include "core/datetimeutils.h"

#include "core/currency.h"

#include <QDateTime>
#include <QString>

// Records the cloud sync hands the register database; plain data, so the
// catalogue needs nothing of the services library.

// A minimum retail price of alcohol.
class TAlcoMRCInfo {
public:
    QString objectId;
    QString AlcCode;        // may be empty
    QString ProductVCode;   // EGAIS product kind code
    QString extProductVCode;
    Currency Price;
    double Capacity = 0;    // litres
    double AlcVolume = 0;   // percent
    QDateTime StartDate;
};

// A partner message.
class TCloudMessage {
public:
    QString fobjectId;
    QString fpartnerCod;
    QString fuserCod;
    QString fmessage;
    QDateTime fmessageDate;
};

// A period in which some goods may not be sold; local rows have no object id.
class TCloudSaleRestrictDate {
public:
    // A new period: both ends now, no kind forbidden; the alcohol codes stay,
    // so the next period can be started for the same goods.
    void Clear()
    {
        const QString codes = falcCode;
        *this = TCloudSaleRestrictDate();
        fFromDate = fToDate = DateTimeUtils::Now();
        falcCode = codes;
    }
    bool FromCloud() const { return !fobjectId.isEmpty(); }

    int Cod = 0;
    QString fobjectId;
    QString fPartnerCod;
    QString fUserCod;
    QDateTime fFromDate;
    QDateTime fToDate;
    QString fProductTypes = QStringLiteral("000");   // alcohol with marks, beer, other goods
    QString falcCode;                                  // codes separated by ";"
    QString fMessage;
};

// A price action on an alcohol code.
class TCloudAction {
public:
    QString fobjectId;
    QString fpartnerCod;
    QString fuserCod;
    QString fname;
    QString falcCode;
    QDateTime ffromDate;
    QDateTime ftoDate;
    Currency fminPrice;
    Currency fprice;
    Currency fmaxPrice;
};
