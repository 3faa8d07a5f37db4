#pragma once

#include "fiscal/fr.h"

// The register without a device: prints nothing and keeps the shift and
// receipt counters in the settings (CHECK/LastSmenaNumber, LastCheckNumber),
// shared by every virtual register of the process.
class TNonFR : public TFR {
public:
    explicit TNonFR(int FRNum);

    void UpdateFRStatus(bool aFastUpdate) override;
    bool PrintCheck(TCheck &aCheck) override;
    void ShowProperties() override;
    void X() override;
    void Z() override;
    void CashInCome(Currency aSumma) override;
    void CashOutCome(Currency aSumma) override;
    bool OpenSession() override;
    QString GetDeviceInfo(QStringList &strings) override;
};

// The next shift: both counters change under the settings lock and reach the
// file in one write, so a crash never issues a shift number twice.
void AdvanceVirtualShift();
