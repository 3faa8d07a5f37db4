#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TCheck;
class TEGAISProduct;

// What the sale needs of the EGAIS database: mark and reference look-ups.
class ISaleEGAISData {
public:
    virtual ~ISaleEGAISData() = default;
    virtual int GetMarksByBoxCount(const QString &BoxCode) = 0;
    // The box's marks in the stored order.
    virtual QStringList LoadMarksByBox(const QString &BoxCode) = 0;
    virtual bool isMarkChecked(const QString &AM) = 0;
    virtual bool isMarkInMarkedParty(const QString &FSRARID, const QString &AM, const QDateTime &RestsDate) = 0;
    virtual bool isMarkInNewTTN(const QString &FSRARID, const QString &AM) = 0;
    // Register 0: both EGAIS registers.
    virtual double GetProductRestInLitres(const QString &FSRARID, const QString &AlcCode, int Register) = 0;
    virtual bool LoadProduct(const QString &AlcCode, TEGAISProduct &Product) = 0;
    // ---- EGAIS cheques (salecontrolleregais.cpp): 1 sold, 0 on stock.
    virtual void SetMarkStatus(const QString &AM, int Status) = 0;
};

// What the sale needs of the archive of sold marks.
class ISaleMarkArhiv {
public:
    virtual ~ISaleMarkArhiv() = default;
    // False when the mark was sold before; CheckData then names that sale.
    virtual bool ValidateAM(const QString &AM, QString &CheckData) = 0;
    virtual void AddCheckMarksToArhiv(const TCheck &Check, bool WriteOff) = 0;
    // ---- EGAIS cheques (salecontrolleregais.cpp): the receipt's alcohol
    // marks go in as sold, or out again (a return, or a sale taken back).
    virtual void MoveCheckMarks(const TCheck &Check, bool Remove) = 0;
};
