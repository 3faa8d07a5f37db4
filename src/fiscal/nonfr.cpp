#include "fiscal/nonfr.h"

#include "core/settings/options.h"

TNonFR::TNonFR(int FRNum)
    : TFR(FRNum)
{
    FRParams.FRType = frVirtual;
}

void TNonFR::UpdateFRStatus(bool aFastUpdate)
{
    TFR::UpdateFRStatus(aFastUpdate);
    Status.SessionNumber = Options->LastSmenaNumber();   // a stored 0 reads 1
    Status.CheckNumber = Options->LastCheckNumber() + 1;
    Status.FRSerial.FRSerialNumber = QStringLiteral("Виртуальная касса № ") + QString::number(FRParams.FRNumber);
    Status.FRSerial.FNSerialNumber = QStringLiteral("-");
}

bool TNonFR::PrintCheck(TCheck &aCheck)
{
    TFR::PrintCheck(aCheck);
    return true;
}

void TNonFR::ShowProperties() {}
void TNonFR::X() {}
void TNonFR::CashInCome(Currency) {}
void TNonFR::CashOutCome(Currency) {}

void AdvanceVirtualShift()
{
    Options->Lock();
    try {
        Options->SetLastSmenaNumber(Options->LastSmenaNumber() + 1);
        Options->SetLastCheckNumber(0);
    } catch (...) {
        Options->Unlock();
        throw;
    }
    Options->Unlock();
    Options->UpdateFile();
}

void TNonFR::Z()
{
    AdvanceVirtualShift();
}

bool TNonFR::OpenSession()
{
    AdvanceVirtualShift();
    return true;
}

QString TNonFR::GetDeviceInfo(QStringList &strings)
{
    strings.append(QStringLiteral("Без использования фискального регистратора"));
    return QString();
}
