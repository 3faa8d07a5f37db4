#pragma once

#include "backoffice/restdocrow.h"
#include "catalog/contragent.h"
#include "core/currency.h"
#include "egais/egaisdocs.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// Stored as its ordinal in RestDocs.DocType and RestsChanges.DocType.
enum TRestsDocType { rdtTTNPlus = 0, rdtSkladPlus = 1, rdtSkladMinus = 2, rdtCheck = 3, rdtTTNMinus = 4 };

// The kind of a stored ordinal; an unknown one reads as an incoming waybill.
TRestsDocType RestsDocTypeOf(int ordinal);
// Rows of outgoing documents take goods out of the stock.
inline bool RestsDocTypeSubtracts(TRestsDocType t) { return t == rdtSkladMinus || t == rdtTTNMinus; }

// A stock document (waybill or warehouse order) with its rows; plain data.
// Its marks are checked by scanner through ITTN, which never owns it.
class TRestDoc : public ITTN {
public:
    TRestDoc() = default;
    TRestDoc(const TRestDoc &) = delete;
    TRestDoc &operator=(const TRestDoc &) = delete;
    virtual ~TRestDoc() = default;

    // Each row's sum rounded to kopecks before adding.
    Currency Summa() const;
    double Quantity() const;

    int CheckedMarks() const override;
    int MarksCount() const override;
    bool isMarkPresent(const QString &aMark) const override;

    int Cod = 0;
    QString ObjectID;
    TRestsDocType DocType = rdtTTNPlus;
    QDateTime DocDate;
    QString TTNNumber;
    QDateTime TTNDate;
    QString EDIID;
    TContragent supplier;
    TContragent recipient;
    bool Accepted = false;
    QDateTime AcceptDate;
    QString Notes;
    QString LoadPoint;
    QString UnLoadPoint;
    bool SendedOffice = false;
    std::vector<std::unique_ptr<TRestDocRow>> Rows;
};
