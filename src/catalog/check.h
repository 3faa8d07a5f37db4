#pragma once

#include "catalog/card.h"
#include "catalog/checkrow.h"
#include "catalog/frserial.h"
#include "catalog/paylist.h"
#include "core/currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// Stored as CheckData.StatusCod; csAll is only a query filter.
enum TCheckStatus { csNew = 0, csCanceled = 1, csDone = 2, csLayOff = 3, csAll = 4, csInOrder = 5 };

// Stored as CheckData.CheckTypeCod.
enum TCheckType {
    ctSale = 0, ctReturn, ctOpenBottle, ctOpenSession, ctCloseSession, ctBuy, ctReturnBuy, ctCorrectSale,
    ctCorrectSaleReturn, ctCorrectBuy, ctCorrectBuyReturn
};

QString CheckTypeDisplayName(TCheckType Type);

// A receipt in memory. Owns its rows (deleted rows stay in place, flagged),
// its payments and its card. Belongs to one thread at a time.
class TCheck {
public:
    TCheck();
    TCheck(const TCheck &) = delete;
    TCheck &operator=(const TCheck &) = delete;

    // A new receipt's header; the rows are the caller's to empty.
    void Clear();
    // The header only.
    void Assign(const TCheck &Source);

    // Takes ownership; false (and nothing changes) for a row already here.
    bool AddRow(TCheckRow *Row);
    bool DeleteRow(TCheckRow *Row);
    void DeleteRow(int Index);
    // The N-th row that is not deleted, or nullptr.
    TCheckRow *GetRow(int N) const;
    int RowsCount() const;

    bool isAMPresent(const QString &AM) const;
    bool HaveMarked() const;
    bool HaveAMProducts() const;
    bool HaveNotAMProducts() const;
    bool HaveAlcohol() const;
    bool HaveBeer() const;
    bool HaveNonSummaRows() const;

    void SetDiscount(double Proc);
    int GetRowsSNO() const;
    bool LoadFromJSON() { return false; }   // reserved

    // This receipt's share of the payments of a larger sale.
    void AssignPayList(const TPayList &Source);
    // Takes a part's payments out of this receipt's.
    void MinusPay(const TPayList &Source);

    int PaymentMode() const { return fPaymentMode; }
    // Also on every row that is not deleted.
    void SetPaymentMode(int Value);

    Currency Summa() const;
    Currency FullSumma() const;
    Currency DiscountSumma() const;
    Currency NalogSumma() const;
    double Quantity() const;
    bool isCorrection() const { return CheckType >= ctCorrectSale && CheckType <= ctCorrectBuyReturn; }
    bool Paid() const;
    // The UTM's error in Response (ParseResporseError); False when empty.
    bool GetResponseError(QString &Text) const;
    bool isReadOnly() const { return SendedEGAIS || FRPrinted || Paid(); }
    int PayMethod() const;
    Currency PaySumma() const { return PayList.Summa(); }

    int ContragentCod = 0;
    int OrderNumber = 0;
    int ParentCheckSmena = 0;
    int ParentCheckCod = 0;
    QString CorrectionDocNumber;
    QString Response;
    QString ContragentName;
    QString CardNumber;
    QString FSRARID;
    QString FDNumber;
    int64_t DocNumber = 0;
    int CorrectionType = 0;
    QString AuthCode;
    double DiscountProc = 0;
    QString ContragentINN;
    QString ID;
    bool SendedEGAIS = false;
    bool FRPrinted = false;
    // Committed before the register is asked to register the receipt and
    // kept until its later effects (Effects, bits of the closing) are done.
    bool PrintIntent = false;
    int Effects = 0;
    // The cheque's EGAIS answer: lost after the post (re-posted as the very
    // same document), or lost and then accepted; both kept for the shop to
    // reconcile, since the UTM may hold the cheque twice.
    enum { egaisAnswered = 0, egaisAnswerLost = 1, egaisAcceptedAfterLoss = 2 };
    int EGAISState = egaisAnswered;
    bool EGAISAnswerLost() const { return EGAISState != egaisAnswered; }
    // How the archive and the shift close name that state.
    static QString EGAISAnswerLostText() { return QStringLiteral("ответ УТМ не получен"); }
    QString CorrectionText;
    QString RRN;
    QDateTime CorrectionDocDate;
    TCheckStatus Status = csNew;
    bool Print = true;
    QString Kassir;
    Currency ParentCheckSumma;
    int FRNumber = 0;
    TCheckType CheckType = ctSale;
    QString ClientContact;
    int Cod = 0;
    int Smena = 0;
    QString KassirINN;
    QDateTime DocDate;
    QString XML;
    bool QRPrinted = false;
    int8_t SNO = -1;
    std::vector<std::unique_ptr<TCheckRow>> Rows;
    TFRSerial FRSerial;
    QString FRSerialNumber;
    QString FNSerialNumber;
    QString QRCode;
    TDiscountType DiscountType = dtDiscountProc;
    bool Ofline = false;
    TPayList PayList;
    bool FromLayOff = false;
    QString TaskID;
    bool SendedCRPT = false;
    int KassaNumber = 0;
    QString url;
    QString sign;
    int oldPayMethod = 0;
    TCard Card;

private:
    int fPaymentMode = 4;
};

void SetCheckSNO(TCheck &Check, int8_t Value);

// One restaurant table of the sale screen with the sum of its open orders.
class TTable {
public:
    int TableNumber = 0;
    Currency Summa;
};
