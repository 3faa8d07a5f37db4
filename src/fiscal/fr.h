#pragma once

#include "catalog/check.h"
#include "core/currency.h"
#include "core/settings/deviceparams.h"
#include "fiscal/frstatus.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The abstract fiscal register of one register number (1, 2; 3 is the
// virtual register of goods sold without a fiscal receipt). Drivers override
// a subset of the virtual operations; the base does what a register without
// a device would. One object belongs to one thread at a time.
class TFR {
public:
    explicit TFR(int FRNum);
    virtual ~TFR();
    TFR(const TFR &) = delete;
    TFR &operator=(const TFR &) = delete;

    // ---- the virtual operations, in slot order
    virtual void CashierLogin(const QString &aName);
    virtual void UpdateFRStatus(bool aFastUpdate);
    virtual bool PrintCheck(TCheck &aCheck);
    virtual bool PrintQR(bool noQR);
    virtual bool PrintQR(TCheck &aCheck, bool noQR);
    virtual bool PrintNonFiscalCheck(TCheck &aCheck, TNonFiscalChequeType ChequeType, const QString &HeaderText);
    virtual bool PrintString(const QString &aString, bool aNeedConnect);
    virtual void ShowProperties();
    virtual void X();
    virtual void Z();
    virtual void CashInCome(Currency aSumma);
    virtual void CashOutCome(Currency aSumma);
    virtual QString GetLastError();
    virtual bool OpenSession();
    virtual bool NewDocument();
    virtual void PrintOFDStatus();
    virtual void Beep();
    virtual void OpenDrawer();
    virtual bool PrintHeader();
    virtual void CutPaper();
    virtual void Connect();
    virtual void DisConnect();
    virtual void PrintTaxReport();
    virtual void PrintDepartmentReport();
    virtual void PrintCashierReport();
    virtual void PrintOFDExchangeStatus();
    virtual bool ContinuePrint();
    virtual bool SendCRPT(TCheck &aCheck, bool IgnoreErrors, QString &ErrorMessage);

    // Device information lines for the settings frame; the base adds none.
    virtual QString GetDeviceInfo(QStringList &strings);

    // ---- the operations common to every driver
    void NewCheck();
    void CancelCheck();
    void LayOffCheck();
    // Stores aCheck, or the own check when null; false when it was not stored.
    bool SaveCheck(bool onLyStatus, TCheck *aCheck = nullptr);
    // The receipt after `row` alone was added or changed in it.
    bool SaveCheckRow(TCheckRow &row);

    bool isMultiSNOCheck() const;
    bool isNDSCheck(const TCheck &aCheck) const;

    // Every live row of Rows copied into Output, rows whose sum is not
    // quantity x discounted price split in two; true when any was split.
    static bool SplitCheckRows(const std::vector<std::unique_ptr<TCheckRow>> &Rows,
                               std::vector<std::unique_ptr<TCheckRow>> &Output);
    static QString PadINN(const QString &INN);

    bool Connected() const { return fConnected; }

    bool FRSharedMode = false;
    TFRStatus Status;
    TFRParams FRParams;
    std::unique_ptr<TCheck> Check;
    QString ReportToPrint;

protected:
    // The status of a register without a device, with an open shift.
    void SetBaseStatus();

    bool fConnected = false;
};
