#pragma once

#include "fiscal/fr.h"

#include <nlohmann/json.hpp>

#include <memory>

class TRestDataModule;

// The register behind a JSON-RPC 2.0 fiscal module: sale and refund
// receipts, the Z report as the shift, the module's counters as status.
class TUZFR : public TFR {
public:
    explicit TUZFR(int FRNum);
    ~TUZFR() override;

    void UpdateFRStatus(bool aFastUpdate) override;
    bool PrintCheck(TCheck &aCheck) override;
    void Z() override;
    QString GetLastError() override { return fLastErrorMessage; }
    bool OpenSession() override;

    // The text of a module error object ("code", "message", the table text).
    static QString ModuleErrorText(const nlohmann::ordered_json &error);
    // Counters and terminal of an "Api.GetInfo" result into aStatus; false
    // (aStatus unchanged) when the result is not shaped as one.
    static bool ReadInfo(const nlohmann::ordered_json &result, TFRStatus &aStatus, long long &aReceiptSeq);
    // VAT in hundredths contained in a sum at a rate in percent.
    static long long VATAmount(Currency aSum, double aRate);

private:
    // False for a stated refusal (fRefused) and for any other answer that
    // is not a result; a transport failure raises.
    bool CallMethod(nlohmann::ordered_json &request, nlohmann::ordered_json &response);
    bool fRefused = false;
    [[noreturn]] void RaiseError(const QString &aText);
    // "Api.GetInfo" into Status; the receipt counter in aReceiptSeq.
    void ReadModuleInfo(long long &aReceiptSeq);
    nlohmann::ordered_json BuildReceipt(const TCheck &aCheck) const;

    std::unique_ptr<TRestDataModule> Rest;
    QString fLastErrorMessage;
};
