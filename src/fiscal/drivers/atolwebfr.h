#pragma once

#include "fiscal/fr.h"

#include <nlohmann/json.hpp>

#include <memory>

class TRestDataModule;

// The register behind the ATOL web server: every fiscal operation is a task
// posted under a task id and polled until it is done; device queries are
// direct calls. A receipt's task id is kept in the check before the task is
// posted, so a lost reply never registers the receipt twice.
class TAtolWebFR : public TFR {
public:
    explicit TAtolWebFR(int FRNum);
    ~TAtolWebFR() override;

    void CashierLogin(const QString &) override {}
    void UpdateFRStatus(bool aFastUpdate) override;
    bool PrintCheck(TCheck &aCheck) override;
    using TFR::PrintQR;
    bool PrintQR(TCheck &aCheck, bool noQR) override;
    bool PrintNonFiscalCheck(TCheck &, TNonFiscalChequeType, const QString &) override { return true; }
    bool PrintString(const QString &aString, bool aNeedConnect) override;
    void ShowProperties() override;
    void X() override;
    void Z() override;
    void CashInCome(Currency aSumma) override;
    void CashOutCome(Currency aSumma) override;
    QString GetLastError() override { return fLastError; }
    bool OpenSession() override;
    bool NewDocument() override { return true; }
    void PrintOFDStatus() override;
    void OpenDrawer() override;
    bool PrintHeader() override { return true; }
    void Connect() override;
    void DisConnect() override;
    void PrintTaxReport() override {}
    void PrintDepartmentReport() override;
    void PrintCashierReport() override {}
    bool SendCRPT(TCheck &aCheck, bool IgnoreErrors, QString &ErrorMessage) override;

    // The receipt task of a check, members in the server's order.
    nlohmann::ordered_json BuildCheckTask(TCheck &aCheck);
    // "code: description" of an error object with both members, else empty.
    static QString FormatError(const nlohmann::ordered_json &aErrorObject);
    // The first task entry of a poll reply: false when the reply is not
    // shaped as one; aStatus "" while the entry has no status.
    static bool ReadTaskEntry(const nlohmann::ordered_json &aReply, QString &aStatus,
                              nlohmann::ordered_json &aResult, QString &aError);

    QString DeviceID;

private:
    enum class TaskEnd { Ready, Error, Failed, NotFound };

    bool SendOperation(const QString &aPath, bool aPost, nlohmann::ordered_json &aValue);
    // Posts aTask under aUUID; false when the server did not take it.
    bool PostTask(const QString &aUUID, const nlohmann::ordered_json &aTask);
    TaskEnd WaitRequestResult(const QString &aUUID, nlohmann::ordered_json &aResult);
    // A task under a fresh id that is not kept; true when it ended "ready".
    bool SendTask(const nlohmann::ordered_json &aTask, nlohmann::ordered_json &aResult);
    void RunTask(const nlohmann::ordered_json &aTask, const QString &aFailure);
    [[noreturn]] void RaiseError(const QString &aText);
    void Prepare();
    nlohmann::ordered_json GetOperator(const TCheck &aCheck) const;

    std::unique_ptr<TRestDataModule> Rest;
    QString fLastError;
};
