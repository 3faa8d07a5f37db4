#pragma once

#include "fiscal/checkstore.h"
#include "fiscal/fr.h"

#include <QString>
#include <QStringList>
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
    void Z() override { Calls << QStringLiteral("Z"); }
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
