#pragma once

#include "fiscal/fr.h"

// A document printer used as a register: receipts are laid out as text of
// the ribbon width and printed through the printer provider; lines of the
// program's own "<QR=" form print as QR codes. Registers nothing fiscally;
// shares the virtual register's counters.
class TPrinterFR : public TFR {
public:
    explicit TPrinterFR(int FRNum);
    ~TPrinterFR() override;

    void CashierLogin(const QString &aName) override;
    void UpdateFRStatus(bool aFastUpdate) override;
    bool PrintCheck(TCheck &aCheck) override;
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

    // The receipt as text lines (a line may look like "<QR=" and is still text).
    QStringList CheckLines(const TCheck &aCheck, TNonFiscalChequeType ChequeType) const;

private:
    // textOnly: every line of body is drawn as text.
    bool PrintLines(const QStringList &body, bool textOnly);
    QString m_lastError;
};
