#pragma once

#include "fiscal/drivers/fptr10api.h"
#include "fiscal/fr.h"

#include <memory>

class TAtollLibraryV10;

// An ATOL register driven through the vendor's library libfptr10.so, looked
// for in DRIVERS next to the executable. Every device failure raises with the
// library's error text; in shared mode each operation connects and always
// disconnects, also when it fails.
class TAtolDLLFR : public TFR {
public:
    explicit TAtolDLLFR(int FRNum);
    ~TAtolDLLFR() override;

    void CashierLogin(const QString &aName) override;
    void UpdateFRStatus(bool aFastUpdate) override;
    bool PrintCheck(TCheck &aCheck) override;
    using TFR::PrintQR;
    bool PrintQR(TCheck &aCheck, bool noQR) override;
    bool PrintNonFiscalCheck(TCheck &aCheck, TNonFiscalChequeType ChequeType, const QString &HeaderText) override;
    bool PrintString(const QString &aString, bool aNeedConnect) override;
    void ShowProperties() override;
    void X() override;
    void Z() override;
    void CashInCome(Currency aSumma) override;
    void CashOutCome(Currency aSumma) override;
    QString GetLastError() override;
    bool OpenSession() override;
    bool NewDocument() override;
    void PrintOFDStatus() override;
    void Beep() override;
    void OpenDrawer() override;
    bool PrintHeader() override;
    void CutPaper() override;
    void Connect() override;
    void DisConnect() override;
    void PrintTaxReport() override;
    void PrintDepartmentReport() override;
    void PrintCashierReport() override;
    void PrintOFDExchangeStatus() override;
    bool ContinuePrint() override;
    bool SendCRPT(TCheck &aCheck, bool IgnoreErrors, QString &ErrorMessage) override;

    // The prefix of a check's ID while the device has not confirmed whether
    // its receipt closed; the next PrintCheck asks before registering again.
    static QString UnconfirmedMark();

protected:
    bool CheckResult(int aResult);
    int CheckLastError();
    [[noreturn]] void RaiseError(const QString &aText);
    void CheckReceiptClosed();

    std::unique_ptr<TAtollLibraryV10> FLibrary;
    libfptr_handle FHandle = nullptr;

private:
    // Connects in shared mode for the outermost operation and disconnects
    // when it ends, however it ends; raises when there is no connection.
    class SharedScope {
    public:
        SharedScope(TAtolDLLFR &fr, bool needed = true);
        ~SharedScope();
        SharedScope(const SharedScope &) = delete;
        SharedScope &operator=(const SharedScope &) = delete;

    private:
        TAtolDLLFR &m_fr;
        bool m_active = false;
    };

    TAtollLibraryV10 &lib() { return *FLibrary; }
    void requireHandle();
    void report(int type, bool checkClosed, bool ignoreResult = false);
    void printLine(const QString &text);
    void printQRCode(const QString &data);
    // The answers of CheckDocumentClosed; false when the device gave none.
    bool askDocumentClosed(bool &closed, bool &printed);
    bool resolveUnconfirmed(TCheck &aCheck);
    void registerPositions(TCheck &aCheck);
    void printDiscountTotals(Currency full, Currency discount);

    int m_sharedDepth = 0;
};
