#pragma once

#include "fiscal/fr.h"

#include <nlohmann/json.hpp>

#include <memory>

class TRestDataModule;

// The register of the maker's own fiscal driver service: numbered requests
// posted under a request id and polled until "ready" or "ready_offline".
// A receipt's id is kept in the check before it is posted, so a lost reply
// never registers the receipt twice.
class TMirvaltFR : public TFR {
public:
    explicit TMirvaltFR(int FRNum);
    ~TMirvaltFR() override;

    void UpdateFRStatus(bool aFastUpdate) override;
    bool PrintCheck(TCheck &aCheck) override;
    using TFR::PrintQR;
    bool PrintQR(TCheck &aCheck, bool noQR) override;
    bool PrintNonFiscalCheck(TCheck &, TNonFiscalChequeType, const QString &) override { return true; }
    bool PrintString(const QString &, bool) override { return true; }
    void ShowProperties() override;
    void X() override;
    void Z() override;
    void CashInCome(Currency aSumma) override;
    void CashOutCome(Currency aSumma) override;
    QString GetLastError() override { return fLastError; }
    bool OpenSession() override;
    bool NewDocument() override { return true; }
    void PrintOFDStatus() override {}
    void OpenDrawer() override;
    bool PrintHeader() override { return true; }
    void Connect() override;
    void DisConnect() override;

    // The receipt request of a check (request type 1).
    nlohmann::ordered_json BuildReceipt(const TCheck &aCheck) const;
    // {"money_bills", "money_coins"}, both truncated towards zero.
    static nlohmann::ordered_json MoneyJSON(Currency aAmount);
    nlohmann::ordered_json TaxJSON(Currency aAmount, int aSNO, int aNDSIndex) const;
    // The text of an X or Z report result; empty without "zx_report".
    static QString ZXReportText(const QString &aTitle, const nlohmann::ordered_json &aResult, int aWidth,
                                const TFRSerial &aSerial, const QString &aKassaName, const QString &aKassaINN);
    static QString FormatLine(const QString &aLeft, const QString &aRight, int aWidth,
                              const QString *aMiddle = nullptr);

private:
    enum class PollEnd { Ready, Error, Failed, NotFound };

    bool PostRequest(int aType, const nlohmann::ordered_json *aRequest, nlohmann::ordered_json &aResult);
    bool Post(const QString &aUUID, int aType, const nlohmann::ordered_json *aRequest);
    PollEnd PollResult(const QString &aUUID, nlohmann::ordered_json &aResult);
    [[noreturn]] void RaiseError(const QString &aText);
    void CashOperation(Currency aSumma, int aOperation, const QString &aLabel);
    nlohmann::ordered_json CashierJSON() const;

    std::unique_ptr<TRestDataModule> Rest;
    QString fLastError;
};
