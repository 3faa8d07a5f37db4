#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TCheck;
class TEGAISProduct;
class TEGAISQueryBarcode;
namespace db {
class Query;
}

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

    // ---- row editor: the EGAIS reference as a picker
    // Alcohol code and full name of each EGAIS product with a rest, by name.
    virtual QList<QPair<QString, QString>> ProductsOnRests(const QString &FSRARID)
    {
        (void)FSRARID;
        return {};
    }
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

// ---- requests for unreadable excise marks (querymarksform)
// What the requests need of EGAIS: the UTM's state, the query document and
// the stored requests and marks of one UTM.
class ISaleMarkQueries {
public:
    virtual ~ISaleMarkQueries() = default;
    // The UTM is in demo or offline mode: nothing may be sent.
    virtual bool UTMOffline() = 0;
    virtual QString FSRARID() = 0;
    // False with the reason in LastErrorMessage.
    virtual bool queryBarcode(const QString &MarkType, const QString &Rank, const QString &Number) = 0;
    virtual QString LastErrorMessage() = 0;
    // By Cod, or by type, series and number when Cod is 0.
    virtual void LoadQueryBarcode(TEGAISQueryBarcode &Query, int Cod) = 0;
    // The one stored mark that contains the text, else empty.
    virtual QString GetNewMarkOnNumber(const QString &Number) = 0;
    // The stored requests of the UTM, newest first.
    virtual db::Query GetQueryBarcodesQuery() = 0;
};
