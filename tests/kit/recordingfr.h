#pragma once

#include "fiscal/checkstore.h"
#include "fiscal/fr.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace kit {

// A register that records its slot calls in order and answers from a script:
// results of the Boolean slots and the paper state after a printout. Links
// mv_fiscal.
class RecordingFR : public TFR {
public:
    explicit RecordingFR(int FRNum, TFRTypes type = frATOL)
        : TFR(FRNum)
    {
        FRParams.FRType = type;
    }

    QStringList Calls;
    QStringList Printed;          // texts given to PrintString
    bool PrintStringResult = true;
    bool PrintCheckResult = true;
    bool PaperOutAfterPrint = false;

    void UpdateFRStatus(bool fast) override
    {
        Calls << QStringLiteral("UpdateFRStatus");
        TFR::UpdateFRStatus(fast);
        Status.OutOfPaper = PaperOutAfterPrint && !Printed.isEmpty();
    }
    bool PrintCheck(TCheck &c) override
    {
        Calls << QStringLiteral("PrintCheck");
        TFR::PrintCheck(c);
        return PrintCheckResult;
    }
    bool PrintNonFiscalCheck(TCheck &, TNonFiscalChequeType, const QString &) override
    {
        Calls << QStringLiteral("PrintNonFiscalCheck");
        return true;
    }
    bool PrintString(const QString &s, bool) override
    {
        Calls << QStringLiteral("PrintString");
        Printed << s;
        return PrintStringResult;
    }
    bool PrintHeader() override
    {
        Calls << QStringLiteral("PrintHeader");
        return true;
    }
    void CutPaper() override { Calls << QStringLiteral("CutPaper"); }
    void Z() override
    {
        Calls << QStringLiteral("Z");
        if (!ZError.isEmpty())
            throw std::runtime_error(ZError.toStdString());
        ReportToPrint = ReportText;
    }
    // Service operations: recorded with the amount; each leaves ReportText
    // for printing by other means, as some drivers do.
    void X() override
    {
        Calls << QStringLiteral("X");
        ReportToPrint = ReportText;
    }
    void CashInCome(Currency s) override
    {
        Calls << QStringLiteral("CashInCome ") + s.toString();
        ReportToPrint = ReportText;
    }
    void CashOutCome(Currency s) override
    {
        Calls << QStringLiteral("CashOutCome ") + s.toString();
        ReportToPrint = ReportText;
    }
    QString ReportText;
    QString ZError;               // Z raises it when set
    bool OpenSession() override
    {
        Calls << QStringLiteral("OpenSession");
        return true;
    }
};

// Stands for the register database's SaveCheck: records what was stored.
class RecordingCheckStore : public ICheckStore {
public:
    RecordingCheckStore() { m_old = SetCheckStore(this); }
    ~RecordingCheckStore() override { SetCheckStore(m_old); }

    struct Saved {
        TCheck *check;
        bool onlyStatus;
        TCheckStatus status;
        Currency summa;
    };
    std::vector<Saved> saved;
    bool result = true;

    bool SaveCheck(TCheck &check, bool onlyStatus) override
    {
        saved.push_back({&check, onlyStatus, check.Status, check.Summa()});
        return result;
    }

private:
    ICheckStore *m_old = nullptr;
};

} // namespace kit
